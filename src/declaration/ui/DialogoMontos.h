#pragma once

// The pattern of the box detail dialogs of the declaration window: a modal window over it that
// loads a few amounts from its boxes, edits them as whole amounts (bare digits while a field has
// the focus, thousands separators after), keeps a live total, and writes back on Aceptar; for a
// sent declaration the typed amounts are read-only and the only way out is "&Salir".

#include "declaration/ui/Controles.h"

#include <QDialog>
#include <QList>
#include <QMap>

#include "platform/runtime/Decimal.h"

class Frm0728;
class Frm0728Modelo;
class QGridLayout;
class QLabel;
class QPushButton;

class DialogoMontos : public QDialog {
    Q_OBJECT
public:
    DialogoMontos(Frm0728& ventana, QWidget* padre);

    CajaFoco* TxtMonto(int i) const { return montos_.value(i); }
    QLineEdit* TxtTotal() const { return total_; }
    QPushButton* CmdGrabar() const { return grabar_; }
    QPushButton* cmdCancelar() const { return cancelar_; }

    // Presses a button or types a key into an amount as the user would (tests and the keys of
    // the fields come here).
    virtual void CmdGrabar_Click() = 0;
    virtual void cmdCancelar_Click();
    virtual void TxtMonto_KeyPress(int i, int& tecla);
    virtual void TxtMonto_GotFocus(int i);
    virtual void TxtMonto_LostFocus(int i);
    virtual void TxtMonto_DblClick(int) {}

protected:
    // Escape is the cancel button: the dialog closes the way that button closes it.
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Adds a row: a bold box-number label lblNumero(i) (may be empty), the row caption lblFila(i) and
    // the amount TxtMonto(i).
    CajaFoco* agregaFila(int i, const QString& numero, const QString& texto);
    // Hides row i: its caption and its amount.
    void ocultaFila(int i);
    // Adds the total row and the two buttons under the rows.
    void agregaPie(const QString& etiquetaTotal);
    // Read-only mode of a sent declaration: the typed amounts disabled and grey, Aceptar off.
    void soloLectura(const QList<int>& indices);
    virtual void calculaTotal() = 0;
    // The one way a dialog shows the total its rows make: the total box shows the text, unless the
    // total is beyond the range of the exact numbers (an amount beyond it, or their sum) or wider than
    // the box, which then shows no number.
    void ponTotal(const QString& texto);
    // The total the rows make, as ponTotal was given it (what Aceptar writes).
    [[nodiscard]] const QString& textoTotal() const { return textoTotal_; }
    // A total the box shows no number for is refused aloud as numeric overflow naming the box it goes
    // into, and nothing is written; true when it was.
    [[nodiscard]] bool rehusaDesbordamiento(int casilla) const;
    Frm0728Modelo& modelo() const;

    Frm0728& ventana_;
    QGridLayout* filas_;
    QMap<int, CajaFoco*> montos_;
    QMap<int, QLabel*> etiquetas_;
    QLineEdit* total_ = nullptr;
    QPushButton* grabar_ = nullptr;
    QPushButton* cancelar_ = nullptr;
    int filaSiguiente_ = 1;

private:
    [[nodiscard]] bool totalSinMostrar() const;
    QString textoTotal_;
};
