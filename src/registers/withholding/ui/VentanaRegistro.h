#pragma once

// The window side of a register: a modal dialog that mirrors a window-free model (ModeloVentana)
// control by control, hands the user's keys, clicks and focus changes to it, and closes when the
// model says so. The registers' windows only lay out their controls and wire them to the model.

#include "registers/withholding/ModeloVentana.h"

#include <QDialog>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QSet>

#include <functional>

class QAbstractButton;
class QCloseEvent;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace ui {
class Grid;
class MaskedBox;
class TextBox;
} // namespace ui

class VentanaRegistro : public QDialog {
    Q_OBJECT
public:
    VentanaRegistro(ModeloVentana& modelo, QWidget* padre);

    // The control of that name (ctl::ret::kTxtNumRUC, ctl::pag::kCmdITF.en(0)).
    QWidget* control(ctl::Nombre nombre) const { return controles_.value(nombre.texto()); }
    // Runs an action of the model, then shows its state and that of the register windows behind it,
    // moves the focus it asks for and closes when it unloaded.
    void actua(const std::function<void()>& accion);
    // Model -> widgets.
    virtual void refleja();
    // Names that the model or the window's wiring used and this window has no control of: each is
    // a fault in the code of the window (a misspelt or foreign name), reported when met and kept
    // (also as the property "controlesDesconocidos", which the window tests check).
    const QStringList& controlesDesconocidos() const { return desconocidos_; }

protected:
    ui::TextBox* caja(ctl::Nombre nombre, QWidget* padre);
    ui::MaskedBox* mascara(ctl::Nombre nombre, const QString& mascara, QWidget* padre);
    QLabel* etiqueta(ctl::Nombre nombre, QWidget* padre);
    QGroupBox* marco(ctl::Nombre nombre, QWidget* padre);
    // What a button is to the window: an action, or its exit (Salir, Cancelar), which leaves it
    // whatever its boxes hold (DescartaLoRehusado) and which its close box presses.
    enum class Papel { Accion,
                       Salida };
    QPushButton* boton(ctl::Nombre nombre, QWidget* padre, std::function<void()> clic, Papel papel = Papel::Accion);
    QComboBox* combo(ctl::Nombre nombre, QWidget* padre, std::function<void()> clic);
    // Key filter of a box: the model's handler gives the key to keep and whether Enter moves on.
    void teclas(ctl::Nombre nombre, std::function<int(int tecla, bool* siguiente)> filtro);
    // The box keeps amounts: a comma in it is a thousands separator or is refused on leaving; given
    // its whole digits and decimals, a key past either is refused at once (ui::TextBox::setAmountDigits).
    void monto(ctl::Nombre nombre, int enteros = 0, int decimales = 0);
    // The window computes the box's value from others (ui::markComputed): leaving the box never
    // refuses it; its limits are checked at Enter and Aceptar.
    void calculada(ctl::Nombre nombre);
    // Enter in a combo box moves to the next control.
    void enterSigueCombo(ctl::Nombre nombre);
    // Entering and leaving a control (a change of the active window is neither).
    void alEntrar(ctl::Nombre nombre, const std::function<void()>& accion);
    void alSalir(ctl::Nombre nombre, const std::function<void()>& accion);
    // A typed change of a box's text.
    void alCambiar(ctl::Nombre nombre, const std::function<void()>& accion);
    // A label or read-only box that shows the description of the item chosen in a combo box keeps,
    // from the start, the room of the widest item: the window does not grow once an item is chosen,
    // and the box shows the whole description.
    void reservaDescripcion(ctl::Nombre etiqueta, ctl::Nombre lista);

    [[nodiscard]] bool eventFilter(QObject* objeto, QEvent* evento) override;
    // Esc does nothing: the windows leave only through their exit.
    void reject() override;
    // The close box (where the desktop shows one) presses the window's exit.
    void closeEvent(QCloseEvent* evento) override;

    ModeloVentana& modelo_;

private:
    void desconocido(const QString& nombre);
    // Moves the focus to the control the model asks for, its text selected, and forgets the request.
    void muestraFoco();
    // Runs the leave of a box without a word to the user (a refusal's message is not shown); true
    // when the window refused its text (it asked the focus back to it).
    bool dejaCallada(QWidget* caja);
    // The box is left for the window's exit (or holds the focus as the window is left): its leave
    // runs without a word, and a text it refuses is dropped (DescartaLoRehusado).
    void dejaParaSalir(ui::TextBox* caja);
    // The window's exit: the box that holds the focus left for it, every refused edit dropped, then
    // the exit's own action.
    void sale(QAbstractButton* salida, const std::function<void()>& clic);

    QMap<QString, QWidget*> controles_;
    QStringList desconocidos_;
    QMap<QWidget*, std::function<void()>> entrar_;
    QMap<QWidget*, std::function<void()>> salir_;
    QMap<QString, std::function<void()>> cambiar_;
    QList<QWidget*> combosEnter_;
    // The boxes whose text the user typed since the window last wrote it.
    QSet<QWidget*> tecleadas_;
    bool reflejando_ = false;
    // The control that lost the focus to another window or a drop-down list.
    QPointer<QWidget> focoPrestado_;
};

// Shows a register window modally (a test may run it instead).
int MuestraVentana(QDialog& ventana);
