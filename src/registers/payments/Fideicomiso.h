#pragma once

// FrmFide731 without widgets: one trust investment in TMP_F0731FIDEI, whose list is the trust grid
// of the declaration window (its total goes to pseudo-box 553 when the declaration is saved).

#include "registers/payments/Comun.h"
#include "registers/payments/NombresPagos.h"

#include "registers/withholding/EntradaRegistro.h"

#include <QVariantMap>

#include <functional>

inline constexpr const char* kTablaFideicomisos = "TMP_F0731FIDEI";

class EntradaFideicomiso : public EntradaRegistro {
public:
    // filaActual: the current row of the trust grid by field name ("MODIFICA"); refrescaLista: the
    // declaration window's Get_Fideicomiso.
    EntradaFideicomiso(const ContextoRegistro& ctx, bool nuevo, const QVariantMap& filaActual, std::function<void()> refrescaLista);

    void Form_Load();
    // Document types: 0 the fiduciary, 1 the settlor.
    void TipoDoc_Click(int parte);
    // Patrimony (0) and trust (1) types.
    void Tipo_Click(int parte);
    [[nodiscard]] int TxtNumDoc_KeyPress(int parte, int tecla, bool* siguiente);
    [[nodiscard]] int txtDesOtros_KeyPress(int tecla, bool* siguiente);
    // Any typed change of a field.
    void Cambio() { bModificado = true; }

    void Captura_Datos() override;
    [[nodiscard]] bool Valida_Datos() override;
    [[nodiscard]] bool grabaEntrada() override;
    [[nodiscard]] std::optional<FilaRegistro> filaEntrada() const override;
    void Limpia_variables() override;

    // Buttons (CmdFideicomiso): 0 Aceptar, 1 Salir.
    void CmdFideicomiso_Click(int indice) { BotonEntrada(*this, indice, true); }
    [[nodiscard]] bool Form_Unload();

    static ctl::Nombre comboDoc(int parte) { return parte == 0 ? ctl::pag::kCboFiduciario : ctl::pag::kCboFideicomitente; }
    static ctl::Nombre numeroDoc(int parte) { return parte == 0 ? ctl::pag::kTxtNumDoc : ctl::pag::kTxtNumDoc1; }
    static ctl::Nombre comboTipo(int parte) { return parte == 0 ? ctl::pag::kCboPatrimonio : ctl::pag::kCboFideicomiso; }
    static ctl::Nombre descripcion(int parte) { return ctl::pag::kTxtDesOtros.en(parte); }

protected:
    void refrescaLista() override
    {
        if (refresca_)
            refresca_();
    }

private:
    // The document of one party: 1 accepted, 0 refused (message shown, validation ends).
    [[nodiscard]] bool validaDocumento(int parte, bool* bien);

    QVariantMap fila_;
    std::function<void()> refresca_;
};
