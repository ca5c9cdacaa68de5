#pragma once

// FrmRetenciones without widgets: one dividend received (the paying company, the payment date, the
// dividend and the tax withheld on it) in TMP_F0724DIVID, whose list is the dividend grid of the
// declaration window.

#include "registers/withholding/EntradaRegistro.h"

#include <QVariantList>

#include <functional>

class EntradaDividendo : public EntradaRegistro {
public:
    // filaActual: the current row of the dividend grid (RUC, name, date, dividend, withholding),
    // read when modifying; refrescaLista: the declaration window's Get_Dividendos.
    EntradaDividendo(const ContextoRegistro& ctx, ModoEntrada modoDetalle, QVariantList filaActual,
                     std::function<void()> refrescaLista);

    bool modifica() const { return modoDetalle_ == ModoEntrada::Modifica; }

    void Form_Load();
    void Captura_Datos() override;
    [[nodiscard]] bool Valida_Datos() override;
    [[nodiscard]] bool Valida_FechadeRetencion(const QString& MskFecEmi, bool bOpc);
    [[nodiscard]] bool Graba_Datos();
    void Limpia_variables() override;

    // Buttons: 0 Aceptar, 1 Salir. Closing asks when the data changed; true when the window closes.
    void CmdRetenciones_Click(int indice);
    [[nodiscard]] bool Form_Unload();

    // The withholding proposed from the dividend.
    void TxtMontoDistribuido_Change();
    void Monto_GotFocus(ctl::Nombre campo);
    void Monto_LostFocus(ctl::Nombre campo);
    // Keys; every key counts as a change. *siguiente: the focus moves on.
    [[nodiscard]] int Numero_KeyPress(int tecla, bool* siguiente);
    // The dividend and its withholding keep whole units: a decimal point is refused aloud.
    int Monto_KeyPress(ctl::Nombre campo, int tecla, bool* siguiente);
    [[nodiscard]] int TxtEntidad_KeyPress(int tecla, bool* siguiente);
    [[nodiscard]] int MskFec_Retencion_KeyPress(int tecla, bool* siguiente);

protected:
    [[nodiscard]] bool grabaEntrada() override { return Graba_Datos(); }
    [[nodiscard]] std::optional<FilaRegistro> filaEntrada() const override;
    void refrescaLista() override;

private:
    ModoEntrada modoDetalle_;
    QVariantList fila_;
    std::function<void()> refresca_;
};
