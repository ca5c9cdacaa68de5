#pragma once

// The direct payments register (frmPagos / frmPagosDet, boxes 128, 133 and 358) and the advance
// payments register (frmPagCta / frmPagCtaDet, box 127), without widgets. Both entries share the
// payment key (tax period, payment form, order number), the payment date and the amount array.

#include "registers/payments/Comun.h"
#include "registers/payments/NombresPagos.h"

#include "registers/withholding/EntradaRegistro.h"
#include "registers/withholding/ListaRegistro.h"

#include <QVariantMap>

inline constexpr const char* kTablaPagos = "TMP_F0731PAGOS";
inline constexpr const char* kTablaPagCta = "TMP_F0731PAGCTA";

// frmPagos of box "128", "133" or "358": captions, the rows of the box, the total of payments
// without interest (box 133 also the taxable income, written into box 100 by Salir).
[[nodiscard]] DescripcionLista DescripcionPagos(const QString& sCasilla);
// frmPagCta, box "127".
[[nodiscard]] DescripcionLista DescripcionPagCta();

// The shared half of frmPagosDet and frmPagCtaDet.
class EntradaPagoBase : public EntradaRegistro {
public:
    EntradaPagoBase(ListaRegistro& lista, bool nuevo, int montos);

    ListaRegistro& lista() { return lista_; }
    QString Casilla;

    void Form_Load();
    void Carga_Combo_Formulario(const QString& sCasillaF);
    [[nodiscard]] QString formulario() const;
    void Limpia_variables() override;
    [[nodiscard]] bool grabaEntrada() override;
    // Buttons: 0 Aceptar, 1 Salir.
    void CmdITF_Click(int indice) { BotonEntrada(*this, indice, false); }

    // Keys (character codes); *siguiente: Enter moves on.
    [[nodiscard]] int txtOrden_KeyPress(int tecla, bool* siguiente);
    void txtOrden_LostFocus();
    [[nodiscard]] int MskFecPag_KeyPress(int tecla, bool* siguiente);
    // The amount array.
    void TxtMonto_GotFocus(int i);
    void TxtMonto_LostFocus(int i);
    [[nodiscard]] int TxtMonto_KeyPress(int i, int tecla, bool* siguiente);
    virtual void TxtMonto_Change(int i) = 0;
    virtual void CboFormulario_Click() {}

    [[nodiscard]] bool Vacio(int i) const;
    [[nodiscard]] rt::Decimal Vale(int i) const;
    static ctl::Nombre monto(int i) { return ctl::pag::kTxtMonto.en(i); }

protected:
    [[nodiscard]] virtual QStringList formularios(const QString& sCasillaF) const = 0;
    virtual void preparaCasilla() = 0;
    [[nodiscard]] virtual QString tabla() const = 0;
    // The amount fields of the row (the date before them, ind_importa after them).
    [[nodiscard]] virtual Condiciones montosDatos() const = 0;
    [[nodiscard]] virtual QString mensajePeriodo() const = 0;
    // The duplicate test of a new row counts the rows of its box only (the advance payments count
    // every row of their table).
    [[nodiscard]] virtual bool duplicadoPorCasilla() const { return true; }
    // The rules of the key ("NUEVO" only) and of the date.
    [[nodiscard]] bool validaClaveYFecha();
    [[nodiscard]] bool validaClave();
    [[nodiscard]] bool validaFecha();
    // The key, period, form, order and date of the selected row into the fields, locked.
    void capturaClave(qint64 color);
    void refrescaLista() override { lista_.Get_RET(); }

    ListaRegistro& lista_;
    int montos_;
    QVariantMap fila_; // the selected row ("MODIFICA")
};

class EntradaPago : public EntradaPagoBase {
public:
    EntradaPago(ListaRegistro& lista, bool nuevo);

    void Captura_Datos() override;
    [[nodiscard]] bool Valida_Datos() override;
    void TxtMonto_Change(int i) override;
    void TxtMonto_GotFocus133(int i);
    void CboFormulario_Click() override;
    void CalcularMontoTotal();
    void CalcularMontoPago();
    void CalcularPagoSinIntereses();
    // Forms 5751 and 5712: the taxable income is typed and the payment follows.
    [[nodiscard]] bool gravadoPrimero() const;
    [[nodiscard]] bool conGravado() const { return Casilla == QLatin1String("133"); }

    bool bCapturando = false;
    rt::Decimal dPagoAlEntrar;
    rt::Decimal dGravadoAlEntrar;

protected:
    [[nodiscard]] QStringList formularios(const QString& sCasillaF) const override;
    void preparaCasilla() override;
    [[nodiscard]] QString tabla() const override { return QString::fromLatin1(kTablaPagos); }
    [[nodiscard]] Condiciones montosDatos() const override;
    [[nodiscard]] QString mensajePeriodo() const override;
};

class EntradaPagoCuenta : public EntradaPagoBase {
public:
    EntradaPagoCuenta(ListaRegistro& lista, bool nuevo);

    void Captura_Datos() override;
    [[nodiscard]] bool Valida_Datos() override;
    void TxtMonto_Change(int i) override;
    void CboFormulario_Click() override;
    void CalcularMontoTotal();
    void CalcularMontoPago();
    // Forms 0746 and 0747 take the three credits.
    [[nodiscard]] bool conCreditos() const;

protected:
    [[nodiscard]] QStringList formularios(const QString& sCasillaF) const override;
    void preparaCasilla() override;
    [[nodiscard]] QString tabla() const override { return QString::fromLatin1(kTablaPagCta); }
    [[nodiscard]] Condiciones montosDatos() const override;
    [[nodiscard]] QString mensajePeriodo() const override;
    [[nodiscard]] bool duplicadoPorCasilla() const override { return false; }
    void habilitaCreditos(bool vaciar);
};
