#pragma once

// The rented-property register (frmPredios / frmPrediosdet, box 100) without widgets, over the work
// table TMP_F0731PREDIO that the installer creates. Nothing in the declaration opens it or stores
// its rows with the declaration; its total goes into box 100 when the list closes.

#include "registers/payments/Comun.h"
#include "registers/payments/NombresPagos.h"

#include "registers/withholding/EntradaRegistro.h"
#include "registers/withholding/ListaRegistro.h"

#include <QVariantMap>

inline constexpr const char* kTablaPredios = "TMP_F0731PREDIO";

[[nodiscard]] DescripcionLista DescripcionPredios();

class EntradaPredio : public EntradaRegistro {
public:
    EntradaPredio(ListaRegistro& lista, bool nuevo);

    void Form_Load();
    void CboFideicomitente_Click();
    // A typed change of TxtMonto(0) or TxtMonto(1).
    void TxtMonto_Change(int i);
    void CalcularMontoTotal();
    void CalcularMontoPago();
    [[nodiscard]] int TxtNumDoc1_KeyPress(int tecla, bool* siguiente);
    // TxtFormulario and txtOrden: a full box or Enter moves on.
    [[nodiscard]] int Codigo_KeyPress(ctl::Nombre campo, int tecla, bool* siguiente);
    void CmdITF_Click(int indice) { BotonEntrada(*this, indice, false); }

    void Captura_Datos() override;
    [[nodiscard]] bool Valida_Datos() override;
    [[nodiscard]] bool grabaEntrada() override;
    void Limpia_variables() override;

    static ctl::Nombre monto(int i) { return ctl::pag::kTxtMonto.en(i); }

protected:
    void refrescaLista() override { lista_.Get_RET(); }

private:
    ListaRegistro& lista_;
    QVariantMap fila_;
};
