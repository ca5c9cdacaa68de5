#pragma once

// The box dialogs of the declaration window: the start-up hint, the exempt and non-taxable
// income breakdowns (boxes 200 and 201), the previous-year balance (boxes 125 and 156) and the
// imputed rent (box 102).

#include "declaration/ui/DialogoMontos.h"

#include <QDialog>

// Start-up hint shown before the window of a working declaration.
class Dialog_Inicial : public QDialog {
    Q_OBJECT
public:
    // ejercicio: the year the caption names.
    explicit Dialog_Inicial(const QString& ejercicio, QWidget* padre = nullptr);
    QPushButton* OKButton() const { return ok_; }
    // " 744 Renta Anual " & sEjercicio & " Persona Natural - Otras Rentas - v 1.0 "
    [[nodiscard]] static QString Titulo(const QString& ejercicio);

private:
    QPushButton* ok_;
};

// An income breakdown with a row that shows the total of a norm register (the box casillaNorma):
// that row takes no typing; Enter or a digit opens the register.
class DialogoConNorma : public DialogoMontos {
    Q_OBJECT
public:
    DialogoConNorma(Frm0728& ventana, QWidget* padre, int filaNorma, int casillaNorma);
    void TxtMonto_KeyPress(int i, int& tecla) override;

protected:
    // Opens the norm register; with copiar its total comes back into the row.
    void abreNorma(bool copiar);

    const int filaNorma_;
    const int casillaNorma_;
};

// Box 200: exempt income as boxes 535, 536, 537 and 386 (the last from the norm register).
class FrmExoneradas : public DialogoConNorma {
    Q_OBJECT
public:
    FrmExoneradas(Frm0728& ventana, QWidget* padre);
    void CmdGrabar_Click() override;
    void cmdCancelar_Click() override;
    void TxtMonto_GotFocus(int i) override;
    void TxtMonto_LostFocus(int i) override;
    void TxtMonto_DblClick(int i) override;

protected:
    void calculaTotal() override;

private:
    void cierra();
};

// Box 201: non-taxable income as boxes 530 to 534, 387 (typed) and 540 (the norm register).
class FrmInafectas : public DialogoConNorma {
    Q_OBJECT
public:
    FrmInafectas(Frm0728& ventana, QWidget* padre);
    ~FrmInafectas() override;
    void CmdGrabar_Click() override;
    void TxtMonto_DblClick(int i) override;
    // The dialog shown at the moment (the norm register of box 540 writes its total into
    // TxtMonto(5) too); nullptr when none is open.
    static FrmInafectas* Abierta();

protected:
    void calculaTotal() override;
};

// Boxes 125 and 156: the previous-year balance and the parts of it applied.
class frmEjercicioAnt : public DialogoMontos {
    Q_OBJECT
public:
    // sCasillaEjer: "125" or "156".
    frmEjercicioAnt(Frm0728& ventana, QWidget* padre, const QString& sCasillaEjer);
    void CmdGrabar_Click() override;
    void TxtMonto_GotFocus(int i) override;
    [[nodiscard]] QString sCasillaEjer() const { return casilla_; }

protected:
    void calculaTotal() override;

private:
    [[nodiscard]] QList<int> cajas() const;
    QString casilla_;
};

// Box 102: imputed rent as boxes 557 and 558.
class frmFicta : public DialogoMontos {
    Q_OBJECT
public:
    frmFicta(Frm0728& ventana, QWidget* padre);
    void CmdGrabar_Click() override;

protected:
    void calculaTotal() override;
};
