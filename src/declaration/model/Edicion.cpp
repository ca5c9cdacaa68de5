#include "declaration/model/Edicion.h"

namespace edicion {

int FiltraTeclaNumero(int tecla, bool admiteDecimal) { return 0; }
int FiltraTeclaAlfanumerico(int tecla) { return 0; }
int FiltraTeclaNombre(int tecla) { return 0; }
int TeclaMayuscula(int tecla) { return tecla; }
ResultadoTecla FiltrarTecla(int, int, bool, QChar) { return {}; }
FormatoFoco AlEntrar(int, const QString& texto) { return {texto, 0}; }
FormatoFoco AlSalir(int, const QString& texto, bool, bool) { return {texto, 0}; }

} // namespace edicion
