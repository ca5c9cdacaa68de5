#pragma once

// frmRetDet without widgets: one payment voucher of a payer of box 107: the voucher types of
// parameter list 233, the consolidated payer (document type 99) without vouchers, the typing
// rules of series, number, date and amount, the thirteen checks in order and the save (a credit
// note stored negative).

#include "registers/withholding/CabeceraPagador.h"
#include "registers/withholding/ModeloVentana.h"
#include "registers/withholding/SentenciasRegistro.h"

class LineaComprobante : public ModeloVentana {
public:
    LineaComprobante(CabeceraPagador& cabecera, bool nuevoDet);

    const ContextoRegistro& contexto() const { return cab_.contexto(); }
    [[nodiscard]] bool nuevo() const { return bNuevoDet_; }

    void Form_Load();
    // Items of the voucher-type list: PARAM 233 rows flagged at position 68.
    [[nodiscard]] QStringList CargaCombo233(const QString& sNumParm, int iLenFuncion, int iDesde, bool pbElementoBlanco) const;
    void CmbRetencion_Click();
    void LimpiaTextos();
    void refrescargrid(int iTipDoc, const QString& NumRuc);
    [[nodiscard]] bool ValidaDet(bool nuevo);
    [[nodiscard]] bool GrabarDet(bool Nuevo);
    // The row GrabarDet would write now, read from the fields.
    [[nodiscard]] FilaRegistro filaDet(bool Nuevo) const;
    // What Salir asks about: something was typed or chosen (bLineaModificada) and the line would now be
    // written otherwise than as it was loaded or last cleared; a refused edit discarded by Salir is no
    // change.
    [[nodiscard]] bool HayCambios() const;

    // Buttons: 0 Aceptar, 1 Salir.
    void cmddetalle_Click(int indice);

    // Keys (character codes); *siguiente: the focus moves on.
    [[nodiscard]] int MkePeriodo_KeyPress(int tecla, bool* siguiente);
    [[nodiscard]] int TxtSerOri_KeyPress(int tecla, bool* siguiente);
    void TxtSerOri_LostFocus();
    [[nodiscard]] int txtNumOri_KeyPress(int tecla, bool* siguiente);
    void txtNumOri_LostFocus();
    [[nodiscard]] int mskFecEmiOri_KeyPress(int tecla, bool* siguiente);
    void txtImporte_GotFocus();
    // The amount, `seleccion` selected: a digit past the integer digits of the voucher kind (12, 11
    // for a credit note; separators aside) is refused aloud (RehusaDigitosDeMas), the text kept.
    [[nodiscard]] int txtImporte_KeyPress(int tecla, const QString& seleccion, bool* siguiente);
    void txtImporte_LostFocus();
    // The amount (no separators) fits the column: at most 2 decimals, and its integer part within
    // the length of the voucher kind.
    bool ImporteCabe(const QString& importe) const;

    // The voucher type chosen ("" when none) and the payer's type code.
    [[nodiscard]] QString tipoComprobante() const;
    [[nodiscard]] QString tipoPagador() const;

    bool bLineaModificada = false;

private:
    void aceptar();
    [[nodiscard]] QString periodo() const;
    [[nodiscard]] QString periodoAlmacenado() const;

    CabeceraPagador& cab_;
    bool bNuevoDet_;
    FilaRegistro cargada_;
};
