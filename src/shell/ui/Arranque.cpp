#include "shell/ui/Arranque.h"

#include "shell/ModGen.h"
#include "shell/ui/MDIFrm.h"

#include "platform/db/Database.h"
#include "platform/host/HostWindowProbe.h"
#include "platform/host/SingleInstanceLock.h"
#include "platform/runtime/MessageService.h"

#include <cstdio>
#include <optional>

namespace {

// The messages of the start, shown as every message is; the last one is also why the start failed.
class MensajesArranque : public rt::ScopedMessageService {
public:
    [[nodiscard]] rt::MsgAnswer show(const rt::MessageRequest& request) override
    {
        ultimo_ = request.text;
        return previous().show(request);
    }

    // The start failed: its reason in one line on standard error.
    std::nullptr_t falla() const
    {
        const QString texto = ultimo_.value_or(QStringLiteral("no se pudo cargar la ventana principal"));
        std::fprintf(stderr, "%s: %s\n", kNombreInstancia, qPrintable(texto.simplified()));
        std::fflush(stderr);
        return nullptr;
    }

private:
    std::optional<QString> ultimo_;
};

} // namespace

bool cWindows::CorreApp(const QString& sTitulo)
{
    return sonda_.visibleTopLevelWindowTitled(sTitulo);
}

std::unique_ptr<MDIFrm> Main(EstadoAplicacion& estado, host::HostWindowProbe& sonda, host::SingleInstanceLock& bloqueo)
{
    MensajesArranque mensajes;
    cWindows ventanas(sonda);
    estado.objUtilitario = std::make_unique<ComponenteUtilitario>();
    estado.sEjercicio = QString::fromLatin1(kEjercicio);
    estado.iSemana = 0;

    if (!ventanas.CorreApp(QString::fromLatin1(kTituloHost))) {
        rt::MsgBox(QStringLiteral("Debe ejecutar este módulo desde el Integrador del XDV"), rt::MsgButtons::Ok,
                   rt::MsgIcon::Critical, QStringLiteral("Error al ejecutar el módulo"));
        return mensajes.falla();
    }
    if (!bloqueo.tryLock(QString::fromLatin1(kNombreInstancia))) {
        // A lock file that cannot be used is no other copy: named, with what to do.
        if (!bloqueo.refusal().isEmpty()) {
            rt::MsgBox(bloqueo.refusal(), rt::MsgButtons::Ok, rt::MsgIcon::Critical,
                       QStringLiteral("Declaración Pago Anual Impuesto a la Renta"));
            return mensajes.falla();
        }
        rt::MsgBox(QStringLiteral("La Aplicación ya se encuentra en ejecución"), rt::MsgButtons::Ok,
                   rt::MsgIcon::Information, QStringLiteral("Declaración Pago Anual Impuesto a la Renta"));
        return mensajes.falla();
    }

    // A checkpoint the log's record stops is told at once, by the event loop, once.
    db::SetStoppedCheckpointNotice([] { AvisaPuntoDeControlDetenido(); });
    // The database opens on a second thread while the main window is built; Carga takes it.
    LeeConfiguracion(estado);
    AdelantaAperturaBaseDatos(estado);
    auto principal = std::make_unique<MDIFrm>(estado);
    if (!principal->Carga())
        return mensajes.falla();
    return principal;
}
