#include "shell/ui/Arranque.h"

#include "shell/ModGen.h"
#include "shell/ui/MDIFrm.h"

#include "platform/host/HostWindowProbe.h"
#include "platform/host/SingleInstanceLock.h"
#include "platform/runtime/MessageService.h"

bool cWindows::CorreApp(const QString& sTitulo)
{
    return sonda_.visibleTopLevelWindowTitled(sTitulo);
}

std::unique_ptr<MDIFrm> Main(EstadoAplicacion& estado, host::HostWindowProbe& sonda, host::SingleInstanceLock& bloqueo)
{
    cWindows ventanas(sonda);
    estado.objUtilitario = std::make_unique<ComponenteUtilitario>();
    estado.sEjercicio = QString::fromLatin1(kEjercicio);
    estado.iSemana = 0;

    if (!ventanas.CorreApp(QString::fromLatin1(kTituloHost))) {
        rt::MsgBox(QStringLiteral("Debe ejecutar este módulo desde el Integrador del XDV"), rt::MsgButtons::Ok,
                   rt::MsgIcon::Critical, QStringLiteral("Error al ejecutar el módulo"));
        return nullptr;
    }
    if (!bloqueo.tryLock(QString::fromLatin1(kNombreInstancia))) {
        rt::MsgBox(QStringLiteral("La Aplicación ya se encuentra en ejecución"), rt::MsgButtons::Ok,
                   rt::MsgIcon::Information, QStringLiteral("Declaración Pago Anual Impuesto a la Renta"));
        return nullptr;
    }

    // The database opens on a second thread while the main window is built; Carga takes it.
    LeeConfiguracion(estado);
    AdelantaAperturaBaseDatos(estado);
    auto principal = std::make_unique<MDIFrm>(estado);
    if (!principal->Carga())
        return nullptr;
    return principal;
}
