#include "declaration/model/Frm0728Modelo.h"

void Frm0728Modelo::Habcasilla(int n) {}
void Frm0728Modelo::HabcasillaAsis(int n) {}
void Frm0728Modelo::Descasilla(int n) {}
void Frm0728Modelo::DescasillaRec(int n, int iBorra) {}
void Frm0728Modelo::DescasillaAsis(int n) {}
void Frm0728Modelo::Descasilla2(int n) {}
void Frm0728Modelo::BorraCas(int n) {}
void Frm0728Modelo::HabDeuda(int iTipo) {}
void Frm0728Modelo::DesDeuda(int iTipo) {}
void Frm0728Modelo::DesDeudaRec(int iTipo) {}
void Frm0728Modelo::HabAmazonia() {}
void Frm0728Modelo::DesAmazonia() {}
void Frm0728Modelo::HabCuarta() {}
void Frm0728Modelo::DesCuarta() {}
void Frm0728Modelo::HabAlquiler() {}
void Frm0728Modelo::DesAlquiler() {}
void Frm0728Modelo::HabTipDec() {}
void Frm0728Modelo::DesTipDec() {}
void Frm0728Modelo::DesTodo() {}
void Frm0728Modelo::ActivaBotonesForm(const QString& numCas, const QString& valor) {}
void Frm0728Modelo::OrdenaDeuda(int valor) {}
void Frm0728Modelo::Arregla(int valor) {}
void Frm0728Modelo::Calcular501() {}
void Frm0728Modelo::Calcular502() {}
void Frm0728Modelo::Calcular503() {}
void Frm0728Modelo::Calcular515() {}
void Frm0728Modelo::Calcular153() {}
void Frm0728Modelo::Calcular159161() {}
void Frm0728Modelo::Calcular164() {}
void Frm0728Modelo::Calcular352() {}
void Frm0728Modelo::Calcular353() {}
void Frm0728Modelo::Calcular354() {}
void Frm0728Modelo::Calcular356() {}
void Frm0728Modelo::Calcular357() {}
void Frm0728Modelo::Calcular360362() {}
void Frm0728Modelo::Calcular365() {}
void Frm0728Modelo::Calcular507() {}
void Frm0728Modelo::Calcular508() {}
void Frm0728Modelo::Calcular509() {}
void Frm0728Modelo::Calcular510() {}
void Frm0728Modelo::Calcular511() {}
void Frm0728Modelo::Calcular512() {}
void Frm0728Modelo::Calcular513() {}
void Frm0728Modelo::Calcular517() {}
void Frm0728Modelo::Calcular518() {}
void Frm0728Modelo::Calcular120() {}
void Frm0728Modelo::Calcular158() {}
void Frm0728Modelo::Calcular141142() {}
void Frm0728Modelo::Calcular146() {}
void Frm0728Modelo::Calcular200() {}
void Frm0728Modelo::Calcular201() {}
void Frm0728Modelo::CalcularImporteTotal() {}
QString Frm0728Modelo::Calcular122() const { return {}; }
rt::Decimal Frm0728Modelo::Uit() const { return rt::Decimal(3650); }
edicion::ResultadoTecla Frm0728Modelo::TxtValor_KeyPress(int, int) { return {}; }
void Frm0728Modelo::TxtValor_DblClick(int) {}
bool Frm0728Modelo::TxtValor_GotFocus(int) { return true; }
void Frm0728Modelo::TxtValor_LostFocus(int) {}
void Frm0728Modelo::TxtValor_Change(int) { bCambios = true; }
