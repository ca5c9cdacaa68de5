#include "program/VentanasPrograma.h"

#include "declaration/ui/Registro.h"
#include "management/import/ui/Registro.h"
#include "management/ui/Registro.h"
#include "printing/ui/Registro.h"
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
