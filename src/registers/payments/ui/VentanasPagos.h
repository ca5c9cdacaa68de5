#pragma once

// The windows of the payment, credit and other registers: one list window for every register over
// the pattern's list, and thin entry dialogs over the window-free entries of the folder above.

#include "registers/payments/Condominio.h"
#include "registers/payments/Creditos.h"
#include "registers/payments/Fideicomiso.h"
#include "registers/payments/Pagos.h"
#include "registers/payments/Predios.h"

#include "registers/withholding/ui/VentanaRegistro.h"
#include "registers/withholding/ui/VentanasRetencion.h"

#include "platform/ui/Grid.h"

#include <QMap>

#include <array>
#include <optional>
#include <utility>
#include <vector>

class QGridLayout;
class QGroupBox;

// A register's list over the pattern's list window: Frame6 with the grid, the count and total
// labels (a second total for box 133), and CmdITF 0 to 3.
// What a list window changes over its design: the captions it writes and the controls, hidden by
// design, that it shows.
struct TextosLista {
    TextosLista() = default;
    TextosLista(std::vector<std::pair<ctl::Nombre, QString>> c) : captions(std::move(c)) {}

    std::vector<std::pair<ctl::Nombre, QString>> captions;
    std::vector<ctl::Nombre> muestra;
};

class VentanaListaPagos : public VentanaLista {
    Q_OBJECT
public:
    // abrir: shows the entry window for a new row (true) or the current one (false) over `padre`.
    using AbreEntrada = std::function<void(ListaRegistro&, bool nuevo, QWidget* padre)>;
    VentanaListaPagos(const QString& nombre, const ContextoRegistro& ctx, DescripcionLista d, const QString& sCasilla,
                      const QList<ui::GridColumn>& columnas, const TextosLista& textos, const AbreEntrada& abrir,
                      QWidget* padre = nullptr);
    ListaRegistro& lista() { return lista_; }
    ui::Grid* Grid_ITF() const { return grid(); }

private:
    ListaRegistro lista_;
};

// The list windows of each register.
[[nodiscard]] std::unique_ptr<VentanaListaPagos> frmPagos(const ContextoRegistro& ctx, const QString& sCasilla, QWidget* padre);
[[nodiscard]] std::unique_ptr<VentanaListaPagos> frmPagCta(const ContextoRegistro& ctx, QWidget* padre);
[[nodiscard]] std::unique_ptr<VentanaListaPagos> frmFext(const ContextoRegistro& ctx, QWidget* padre);
[[nodiscard]] std::unique_ptr<VentanaListaPagos> frmNorma(const ContextoRegistro& ctx, const QString& sCasilla,
                                                          const std::function<void(const QString&)>& escribeInafectas, QWidget* padre);
[[nodiscard]] std::unique_ptr<VentanaListaPagos> FrmAmazonia(const ContextoRegistro& ctx, QWidget* padre);
[[nodiscard]] std::unique_ptr<VentanaListaPagos> frmPredios(const ContextoRegistro& ctx, QWidget* padre);

// Shared building blocks of the entry dialogs.
class VentanaEntrada : public VentanaRegistro {
    Q_OBJECT
public:
    using VentanaRegistro::VentanaRegistro;

protected:
    // A caption and a control on one row of a grid layout.
    void fila(QGridLayout* g, int r, std::optional<ctl::Nombre> etiquetaNombre, QWidget* w);
    // A single amount box wired to the model; cambio runs after a typed change.
    ui::TextBox* montoSimple(ctl::Nombre nombre, QWidget* padre, const std::function<void()>& cambio = {});
    // Enter moves on in a masked box or a plain box.
    void enterSigue(ctl::Nombre nombre);
    void botones(ctl::Nombre arreglo, const std::function<void(int)>& clic);
    // The period, the form, the order number and the date of a payment entry (Frame2 inside f1) and
    // Frame3 for its amounts, whose grid is returned.
    QGridLayout* clavePago(EntradaPagoBase& e, QGroupBox* f1, QGridLayout* g1, const std::array<ctl::Nombre, 4>& etiquetas);
};

class frmPagosDet : public VentanaEntrada {
    Q_OBJECT
public:
    frmPagosDet(ListaRegistro& lista, bool nuevo, QWidget* padre = nullptr);
    EntradaPago& entrada() { return e_; }
    void refleja() override;

private:
    EntradaPago e_;
    QWidget* gravado_ = nullptr;
    int lugarGravado_ = -1;
};

class frmPagCtaDet : public VentanaEntrada {
    Q_OBJECT
public:
    frmPagCtaDet(ListaRegistro& lista, bool nuevo, QWidget* padre = nullptr);
    EntradaPagoCuenta& entrada() { return e_; }

private:
    EntradaPagoCuenta e_;
};

class frmFextdet : public VentanaEntrada {
    Q_OBJECT
public:
    frmFextdet(ListaRegistro& lista, bool nuevo, QWidget* padre = nullptr);
    EntradaFext& entrada() { return e_; }

private:
    EntradaFext e_;
};

class frmNormaDet : public VentanaEntrada {
    Q_OBJECT
public:
    frmNormaDet(ListaRegistro& lista, bool nuevo, QWidget* padre = nullptr);
    EntradaNorma& entrada() { return e_; }

private:
    EntradaNorma e_;
};

class FrmDetAmazonia : public VentanaEntrada {
    Q_OBJECT
public:
    FrmDetAmazonia(ListaRegistro& lista, bool nuevo, QWidget* padre = nullptr);
    EntradaAmazonia& entrada() { return e_; }

private:
    EntradaAmazonia e_;
};

class frmPrediosdet : public VentanaEntrada {
    Q_OBJECT
public:
    frmPrediosdet(ListaRegistro& lista, bool nuevo, QWidget* padre = nullptr);
    EntradaPredio& entrada() { return e_; }

private:
    EntradaPredio e_;
};

class FrmFide731 : public VentanaEntrada {
    Q_OBJECT
public:
    FrmFide731(const ContextoRegistro& ctx, bool nuevo, const QVariantMap& fila, std::function<void()> refresca,
               QWidget* padre = nullptr);
    EntradaFideicomiso& entrada() { return e_; }

private:
    EntradaFideicomiso e_;
};

class frmCondominio : public VentanaEntrada {
    Q_OBJECT
public:
    frmCondominio(const ContextoRegistro& ctx, GridCondominos grid, QWidget* padre = nullptr);
    EntradaCondominio& entrada() { return e_; }

private:
    EntradaCondominio e_;
};
