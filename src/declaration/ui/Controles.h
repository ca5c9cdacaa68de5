#pragma once

// Small widgets and helpers shared by the declaration window and its box dialogs.

#include "platform/ui/TextBox.h"

#include <QtGlobal>

#include <functional>

class QWidget;

// Text box that reports entering and leaving it as the old GotFocus / LostFocus events (a change
// of the active window is neither), and can refuse the Delete key and the editing shortcuts that
// change its text without typing (cut, undo, redo), so that a box filled only by its register
// keeps its amount.
class CajaFoco : public ui::TextBox {
    Q_OBJECT
public:
    explicit CajaFoco(QWidget* parent = nullptr);

    void setSinSuprimir(bool v) { sinSuprimir_ = v; }
    // Enter as Tab: the focus goes to the next control in tab order.
    void siguienteCampo() { focusNextPrevChild(true); }
    bool sinSuprimir() const { return sinSuprimir_; }

signals:
    void entro();
    void salio();
    void suprimirRechazado();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool sinSuprimir_ = false;
};

// Runs a modal dialog: exec() unless a test has put its own runner in place (which may inspect
// the dialog, press its buttons and return the result).
class QDialog;
using EjecutorDialogo = std::function<int(QDialog&)>;
void FijaEjecutorDialogo(EjecutorDialogo ejecutor);
int EjecutaDialogo(QDialog& dialogo);

// Background colour of a control from a colour value (&H00BBGGRR; system colours &H800000xx as
// the palette has them).
void PonColorFondo(QWidget* w, qint64 color);

// Twips of the window's design to pixels.
int Tw(int twips);

// Help topics (F1) of the window's tabs and dialogs.
namespace ayudas {
inline constexpr int kIdentificacion = 1049;
inline constexpr int kPrimera = 1066;
inline constexpr int kSegunda = 1090;
inline constexpr int kTrabajo = 1065;
inline constexpr int kDeuda = 1042;
inline constexpr int kComplementaria = 1050;
// Tabs of the complementary information.
inline constexpr int kDatos = 1068;
inline constexpr int kOtrosIngresos = 1059;
inline constexpr int kAlquileres = 1007;
inline constexpr int kFideicomiso = 1053;
inline constexpr int kDividendos = 1045;
// Dialogs: the previous-year balance and the imputed rent share their tab's topic.
inline constexpr int kEjercicioAnterior = kDeuda;
inline constexpr int kFicta = kPrimera;
} // namespace ayudas
