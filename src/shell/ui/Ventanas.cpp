/*
 * Keeps one table of window factories by name and one pointer to the main window, both shared by
 * the whole process. Registration fills the table; AbreVentana then looks a name up and runs its
 * factory on the caller's state.
 */
#include "shell/ui/Ventanas.h"

#include "platform/runtime/MessageService.h"

#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QWidget>

namespace {

QHash<QString, std::function<void(EstadoAplicacion&)>>& registro()
{
    // Built on first use, so registration does not depend on the order in which static objects
    // start.
    static QHash<QString, std::function<void(EstadoAplicacion&)>> r;
    return r;
}

QPointer<QWidget>& principal()
{
    // QPointer becomes null by itself when the widget is destroyed.
    static QPointer<QWidget> p;
    return p;
}

} // namespace

bool RegistraVentana(const QString& sNombre, const std::function<void(EstadoAplicacion&)>& abrir)
{
    registro().insert(sNombre, abrir);
    return true;
}

bool RegistraVentana(const QString& sNombre, std::function<void()> abrir)
{
    // An empty function is stored as it is: wrapped in the lambda it would look callable, and
    // AbreVentana would throw instead of returning false.
    if (!abrir)
        return RegistraVentana(sNombre, std::function<void(EstadoAplicacion&)>());
    return RegistraVentana(sNombre, [abrir = std::move(abrir)](EstadoAplicacion&) { abrir(); });
}

void QuitaVentana(const QString& sNombre)
{
    registro().remove(sNombre);
}

bool VentanaRegistrada(const QString& sNombre)
{
    return registro().contains(sNombre);
}

QStringList VentanasRegistradas()
{
    QStringList nombres = registro().keys();
    // QHash gives its keys in no fixed order.
    nombres.sort();
    return nombres;
}

bool AbreVentana(const QString& sNombre, EstadoAplicacion& estado)
{
    const auto it = registro().constFind(sNombre);
    if (it == registro().constEnd() || !it.value())
        return false;
    // A copy: the factory may register windows itself.
    const std::function<void(EstadoAplicacion&)> abrir = it.value();
    abrir(estado);
    return true;
}

void AvisaVentanaNoDisponible()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    rt::MsgBox(QString::fromUtf8(kMensajeVentanaNoDisponible), rt::MsgButtons::Ok, rt::MsgIcon::Information,
               QString::fromUtf8(kTituloVentanaNoDisponible));
}

QWidget* VentanaPrincipal()
{
    return principal().data();
}

void FijaVentanaPrincipal(QWidget* ventana)
{
    principal() = ventana;
}
