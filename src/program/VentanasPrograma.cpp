/*
 * Calls the six registration functions of the window groups in turn; it takes no argument and
 * returns nothing, and main runs it before Main builds the window.
 */
#include "program/VentanasPrograma.h"

#include "declaration/ui/RegistroFrm0728.h"
#include "management/import/ui/RegistroVentanaImportacion.h"
#include "management/ui/RegistroVentanasGestion.h"
#include "printing/ui/RegistroVentanasImpresion.h"
#include "registers/payments/ui/RegistroVentanasPagos.h"
#include "registers/withholding/ui/RegistroVentanas.h"

void RegistraVentanasPrograma()
{
    RegistraFrm0728();
    RegistraVentanasGestion();
    RegistraVentanasImpresion();
    RegistraVentanaImportacion();
    RegistraVentanasRetencion();
    RegistraVentanasPagos();
}
