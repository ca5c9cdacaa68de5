#pragma once

// Small widgets and helpers shared by the declaration window and its box dialogs.

#include "shell/ui/Ventanas.h" // help topics (ayudas::)

#include "platform/ui/TextBox.h"

#include <QString>
#include <QtGlobal>

#include <functional>

class QAbstractButton;

class QWidget;

// Text box that reports entering and leaving it as the old GotFocus / LostFocus events (a change
// of the active window is neither) and shows its whole text selected once entered. A box filled only
// by its register or dialog is written by the program alone (ui::TextBox::setProgramOnly).
class CajaFoco : public ui::TextBox {
    Q_OBJECT
public:
    explicit CajaFoco(QWidget* parent = nullptr);

    // Enter as Tab: the focus goes to the next control in tab order.
    void siguienteCampo() { focusNextPrevChild(true); }
    // Refuses a comma the box holds that is no thousands separator (its message shown once) and
    // takes the focus back to the box, its text as typed.
    void rehusaComaDecimal();
    // True from that refusal until the focus is back: the box is neither left nor entered.
    [[nodiscard]] bool vuelve() const { return vuelve_; }
    // The focus leaves for an exit of the window (ui::leavesForExit, the role its description gives
    // the button): a refused edit is discarded (the text the box had when entered is back), so that
    // it is left as any box is. True when the box was left so.
    bool descartaSiSale();
    // The refused edit discarded, and no refusal pending. A text the user typed that goes so is
    // remembered until the window's exit tells it (DescartaLoRehusado) or the box is entered again.
    void descarta();
    // Whether a typed text was discarded since the box was last entered or this was asked; asking
    // forgets it.
    [[nodiscard]] bool tomaDescartado();

signals:
    void entro();
    void salio();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool vuelve_ = false;
    bool descartado_ = false;
};

// A box of the window (not of a window over it) holding a comma that is no thousands separator is
// refused as when it is left, and true: the button pressed meanwhile does nothing, never reading
// the text as a larger amount.
bool RehusaComaDecimal(QWidget* ventana);

// A button of `ventana` that acts on what its boxes hold, pressed by its key with the keyboard in a box
// or clicked: the box is left first, as Tab leaves it (ui::leaveBoxFor), then a decimal comma left in
// a box is refused (RehusaComaDecimal). True when the button may act: neither refused (each told then).
[[nodiscard]] bool BotonPuedeActuar(QAbstractButton* boton, QWidget* ventana);

// Leaving a window without saving, the one way out of every window (its exit button, Escape where it
// closes the window, its close box): each box of it that holds a refused text (a decimal comma, an
// amount the window refused as the box was left) gets back the text it had when entered; nothing
// reads, stores or refuses the edit, and a question about changes sees only what was accepted. A
// typed text so dropped (here, or as its box was left for the exit) is told once, kTextoNoConservado
// with the window's caption, before the window's exit runs and asks anything; `avisa` false for an
// exit that keeps nothing of the window (a dialog's Cancelar), where nothing is told.
void DescartaLoRehusado(QWidget* ventana, bool avisa = true);
inline const QString kTextoNoConservado = QStringLiteral("El valor ingresado no es válido y no fue conservado. Se mantiene el valor anterior.");
// The window's close box, and Escape where the window closes with it: its exit pressed (the button its
// description gave that role), as a user presses it. False when the window has none to press now.
bool PulsaSalida(QWidget* ventana);

// Runs a modal dialog: exec() unless a test has put its own runner in place (which may inspect
// the dialog, press its buttons and return the result).
class QDialog;
using EjecutorDialogo = std::function<int(QDialog&)>;
void FijaEjecutorDialogo(EjecutorDialogo ejecutor);
int EjecutaDialogo(QDialog& dialogo);

// Background colour of a control from a colour value (&H00BBGGRR; system colours &H800000xx as
// the palette has them).
void PonColorFondo(QWidget* w, qint64 color);

// Model -> widget: shows a control's state (shell/EstadoControles.h) on its widget,
// the one mirror of the declaration window and the registers. Enabled, visible and colour (unless
// as designed); a label's text; a button's or frame's caption (an empty one keeps the designed
// caption); a check box's or option's value; a combo's items and selection; a text box's typing
// limit (unless as designed) and, when the window leaves the text of its boxes to the model, their
// text. Raises no change of the widget's own. The widgets of other kinds are the window's.
struct EstadoControl;
struct OpcionesReflejo {
    bool textoCajas = true;  // the model holds the text of the text boxes
    bool anchoListas = true; // a combo's list opens at least as wide as its widest item
};
void ReflejaControl(QWidget* w, const EstadoControl& c, OpcionesReflejo opciones = {});

// Twips of the window's design to pixels.
[[nodiscard]] int Tw(int twips);

// Width of an amount box of the widget's font that shows the widest amount a box holds whole,
// computed ones included: thirteen whole digits with their separators, between parentheses (lists
// total up to twelve digits each, and a balance adds or takes several of them).
int AnchoMonto(const QWidget* caja);
// Width of the declaration window's amount box n (of the widget's font) that shows whole the
// widest amount that box can reach (edicion::MontoMasAncho).
int AnchoCasilla(const QWidget* caja, int n);

// A closed drop-down list shows the whole of whichever item is chosen (as the list shows it, codes
// kept after the name hidden): it is made at least as wide as its widest item with its frame and
// arrow; a list of fixed width keeps a fixed width, the wider one.
class QComboBox;
void MuestraItemsEnteros(QComboBox* combo);
