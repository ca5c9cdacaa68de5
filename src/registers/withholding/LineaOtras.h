#pragma once

// frmOtrasdet without widgets: one line of a payer of the boxes 108, 111, 130, 131, 359, 350 and
// 355 (a month and an amount under the payer of the header window), or one whole row of the boxes
// 519 (a donation) and 522 (a bank's tax withheld) under the payer list: set-up per box, the
// existing line, the checks in order, the save with its duplicate rules and the refresh of the
// windows behind.

#include "registers/withholding/CabeceraPagador.h"
#include "registers/withholding/ListaPagadores.h"
#include "registers/withholding/EntradaRegistro.h"

class LineaOtras : public EntradaRegistro {
public:
    // cabecera: the header window of a header box; nullptr for 519 and 522. modoDetalle: a new line
    // or the line in hand changed.
    LineaOtras(ListaPagadores& lista, CabeceraPagador* cabecera, ModoEntrada modoDetalle);

    [[nodiscard]] int casilla() const { return Casilla.toInt(); }
    [[nodiscard]] bool sinLineas() const { return SinLineas(casilla()); }

    void Form_Load();
    void Captura_Datos() override;
    void Limpia_variables() override;
    void refrescargrid(const QString& iTipDoc, const QString& NumRuc);
    [[nodiscard]] bool Valida_Datos() override;
    [[nodiscard]] bool Valida_FechadeDonacion(const QString& MskFecEmi);
    [[nodiscard]] bool Graba_Datos(const QString& sTabla, const QString& nCasilla);

    // Buttons: 0 Aceptar, 1 Salir.
    void CmdITF_Click(int indice);

    // Keys (character codes); *siguiente: the focus moves to the next field.
    [[nodiscard]] int TxtNumRUC_KeyPress(int tecla, bool* siguiente);
    [[nodiscard]] int TxtRazon_KeyPress(int tecla, bool* siguiente);
    [[nodiscard]] int MskFec_donacion_KeyPress(int tecla, bool* siguiente);
    [[nodiscard]] int TxtMtoRetenido_KeyPress(int tecla, const QString& seleccion, bool* siguiente);
    void TxtMtoRetenido_GotFocus();
    [[nodiscard]] bool TxtMtoRetenido_Change(); // true when the text was replaced
    void TxtMtoRetenido_LostFocus();

    // Empty masks of the period and the date.
    [[nodiscard]] QString periodoVacio() const;
    [[nodiscard]] QString fechaVacia() const;

    QString Casilla;

protected:
    [[nodiscard]] bool grabaEntrada() override { return Graba_Datos(tablaLinea(), Casilla); }
    void refrescaLista() override;

private:
    [[nodiscard]] QString tablaLinea() const;
    [[nodiscard]] int tipoDoc() const;
    [[nodiscard]] QString numeroDoc() const;
    [[nodiscard]] QString fechaDeLista() const;

    ListaPagadores& lista_;
    CabeceraPagador* cab_;
    ModoEntrada modoDetalle_;
};
