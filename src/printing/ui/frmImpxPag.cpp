#include "printing/ui/frmImpxPag.h"

#include "platform/runtime/MessageService.h"
#include "platform/runtime/Strings.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Leading number with blanks inside ignored ("1 0" is 10); an empty text is 0.
double ValorPagina(const QString& texto) { return rt::Val(texto).toDouble(); }

bool Falla(const QString& texto, const QString& titulo)
{
    rt::MsgBox(texto, rt::MsgButtons::Ok, rt::MsgIcon::Critical, titulo);
    return false;
}

} // namespace

frmImpxPag::frmImpxPag(int iNroHojas, std::function<void(const print::PageRange&)> previsualiza, QWidget* parent)
    : QDialog(parent), total_(iNroHojas), previsualiza_(std::move(previsualiza))
{
    setObjectName(QStringLiteral("frmImpxPag"));
    setWindowTitle(QStringLiteral("Impresión de %1 páginas").arg(iNroHojas));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* v = new QVBoxLayout(this);
    auto* aviso = new QLabel(this);
    aviso->setObjectName(QStringLiteral("Text1"));
    QFont negrita = aviso->font();
    negrita.setBold(true);
    aviso->setFont(negrita);
    aviso->setText(QStringLiteral("El   reporte   generado   contiene  <b>%1</b>  página(s).<br><br>"
                                  "Si  su  consulta  contiene  más  de  10  páginas  puede<br>"
                                  "ocasionar la caída del programa debido a la saturación<br>"
                                  "de la memoria de la computadora.<br><br>"
                                  "Se  recomienda  imprimir  en  rangos  no  mayores a 10<br>"
                                  "páginas.")
                       .arg(iNroHojas));
    v->addWidget(aviso);
    auto* marco = new QGroupBox(QStringLiteral("Imprimir"), this);
    marco->setObjectName(QStringLiteral("Frame1"));
    auto* g = new QGridLayout(marco);
    auto* validador = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9. ]*")), this);
    txtPagDesde = new QLineEdit(QStringLiteral("1"), marco);
    txtPagDesde->setObjectName(QStringLiteral("txtPagDesde"));
    txtPagDesde->setValidator(validador);
    txtPagHasta = new QLineEdit(QStringLiteral("1"), marco);
    txtPagHasta->setObjectName(QStringLiteral("txtPagHasta"));
    txtPagHasta->setValidator(validador);
    auto* l1 = new QLabel(QStringLiteral("&Desde :"), marco);
    l1->setBuddy(txtPagDesde);
    auto* l2 = new QLabel(QStringLiteral("&Hasta :"), marco);
    l2->setBuddy(txtPagHasta);
    g->addWidget(l1, 0, 0);
    g->addWidget(txtPagDesde, 0, 1);
    g->addWidget(l2, 0, 2);
    g->addWidget(txtPagHasta, 0, 3);
    v->addWidget(marco);
    auto* botones = new QHBoxLayout;
    cmdPreliminar = new QPushButton(QStringLiteral("&Preliminar"), this);
    cmdPreliminar->setObjectName(QStringLiteral("cmdAccion0"));
    cmdPreliminar->setDefault(true);
    cmdPreliminar->setAutoDefault(true);
    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdAccion1"));
    cmdCancelar->setAutoDefault(false);
    botones->addStretch();
    botones->addWidget(cmdPreliminar);
    botones->addWidget(cmdCancelar);
    v->addLayout(botones);
    connect(cmdPreliminar, &QPushButton::clicked, this, &frmImpxPag::Preliminar);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

bool frmImpxPag::ValidaRango(const QString& desde, const QString& hasta, int total, const QString& titulo,
                             print::PageRange* rango)
{
    if (rt::Trim(desde).isEmpty())
        return Falla(QStringLiteral("Ingrese página de inicio"), titulo);
    const double inicio = ValorPagina(desde);
    if (inicio <= 0)
        return Falla(QStringLiteral("Página inicial debe ser a partir de 1"), titulo);
    if (inicio > total)
        return Falla(QStringLiteral("Página inicial no debe ser mayor a total de páginas del reporte"), titulo);
    if (rt::Trim(hasta).isEmpty())
        return Falla(QStringLiteral("Ingrese página de Fin"), titulo);
    const double fin = ValorPagina(hasta);
    if (fin < inicio)
        return Falla(QStringLiteral("Página final no debe ser menor a la página inicial"), titulo);
    rango->active = true;
    rango->from = int(std::nearbyint(std::min(inicio, 32767.0)));
    rango->to = int(std::nearbyint(std::min(fin, 32767.0)));
    return true;
}

void frmImpxPag::Preliminar()
{
    print::PageRange rango;
    if (!ValidaRango(txtPagDesde->text(), txtPagHasta->text(), total_, windowTitle(), &rango))
        return;
    if (previsualiza_)
        previsualiza_(rango);
}
