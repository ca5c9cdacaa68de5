#pragma once

// The windows of the withholding and payer register and of the dividend entry: thin dialogs over
// the window-free models of the folder above.

#include "registers/withholding/CabeceraPagador.h"
#include "registers/withholding/EntradaDividendo.h"
#include "registers/withholding/LineaComprobante.h"
#include "registers/withholding/LineaOtras.h"
#include "registers/withholding/ListaPagadores.h"
#include "registers/withholding/ui/VentanaRegistro.h"

#include <memory>

namespace ui {
class Grid;
}

class QGridLayout;

// The list window of the register pattern over a ListaRegistro: the frame, the grid of the box's
// rows, the count and total labels and the four buttons, named as the instance names them. An
// instance builds it with armaVentana once its list exists and gives the grid its columns.
class VentanaLista : public VentanaRegistro {
    Q_OBJECT
public:
    VentanaLista(ListaRegistro& lista, QWidget* padre);
    ui::Grid* grid() const { return grid_; }
    void refleja() override;

protected:
    // Builds the controls; nombreGrid and etiquetaTotal are the instance's control names.
    void armaVentana(ctl::Nombre nombreGrid, ctl::Nombre etiquetaTotal);
    // The frame's layout (row 0 is free for the instance's own labels).
    QGridLayout* disposicion() const { return disposicion_; }

private:
    ListaRegistro& lista_;
    ui::Grid* grid_ = nullptr;
    QGridLayout* disposicion_ = nullptr;
    int version_ = -1;
};

// frmRet: the payers of one box.
class frmRet : public VentanaLista {
    Q_OBJECT
public:
    frmRet(const ContextoRegistro& ctx, const QString& sCasilla, QWidget* padre = nullptr);
    ListaPagadores& lista() { return lista_; }
    ui::Grid* Grid_Dividendos() const { return grid(); }

private:
    void abreEntrada(ListaPagadores& lista);
    ListaPagadores lista_;
};

// frmRetCab: one payer with its lines.
class frmRetCab : public VentanaRegistro {
    Q_OBJECT
public:
    frmRetCab(ListaPagadores& lista, bool bNuevoCab, QWidget* padre = nullptr);
    CabeceraPagador& cabecera() { return cab_; }
    ui::Grid* gridRet() const { return grid_; }
    void refleja() override;

protected:
    // Escape presses Salir, as the close box does: the payer is left as Salir leaves it.
    void reject() override;

private:
    void abreLinea(CabeceraPagador& cab);
    CabeceraPagador cab_;
    ui::Grid* grid_ = nullptr;
    int version_ = -1;
};

// frmRetDet: one payment voucher of box 107.
class frmRetDet : public VentanaRegistro {
    Q_OBJECT
public:
    frmRetDet(CabeceraPagador& cab, bool bNuevoDet, QWidget* padre = nullptr);
    LineaComprobante& linea() { return linea_; }

private:
    LineaComprobante linea_;
};

// frmOtrasdet: one line of a payer, or one row of boxes 519 and 522.
class frmOtrasdet : public VentanaRegistro {
    Q_OBJECT
public:
    frmOtrasdet(ListaPagadores& lista, CabeceraPagador* cab, ModoEntrada modo, QWidget* padre = nullptr);
    LineaOtras& linea() { return linea_; }

private:
    LineaOtras linea_;
};

// FrmRetenciones: one dividend received.
class FrmRetenciones : public VentanaRegistro {
    Q_OBJECT
public:
    FrmRetenciones(const ContextoRegistro& ctx, ModoEntrada modo, const QVariantList& fila, std::function<void()> refresca,
                   QWidget* padre = nullptr);
    EntradaDividendo& entrada() { return entrada_; }

private:
    EntradaDividendo entrada_;
};
