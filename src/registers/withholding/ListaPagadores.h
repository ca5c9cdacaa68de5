#pragma once

// frmRet without widgets: the payers, withholding agents or donees of one box, their count and the
// box total, the buttons that open the payer header (or the row entry of boxes 519 and 522), the
// delete of a payer with its lines, and the total written into the box after every button.

#include "registers/withholding/ListaRegistro.h"
#include "registers/withholding/TablasRetencion.h"

#include <QMap>

class ListaPagadores : public ListaRegistro {
public:
    // How the list opens its entry windows (modal; the call returns when the window closed).
    using AbreEntrada = std::function<void(ListaPagadores&)>;

    ListaPagadores(const ContextoRegistro& ctx, const QString& sCasilla, AbreEntrada abrir = {});

    const CasillaRetencion& datosCasilla() const { return *datos_; }
    [[nodiscard]] bool conFuente() const { return ConFuente(casilla()); }
    [[nodiscard]] bool sinLineas() const { return SinLineas(casilla()); }

    // The buttons of the list (CmdDividendos 0 to 3) and the grid's double click.
    void CmdDividendos_Click(int indice) { CmdITF_Click(indice); }
    void Grid_Dividendos_DblClick() { Grid_DblClick(); }

    // Deletes the payer of the box with its lines, as one transaction; box 519 only the current
    // donation; boxes 350 and 355 only the header and lines of the source sFuente. False (and
    // nothing deleted) when a statement fails; the failure has been shown.
    [[nodiscard]] bool eliminar_RetPer(int iTipDoc, const QString& sRuc, const QString& sFuente = {});
    // Reopens the rows (the labels are written by the caller).
    void RefrescargridCab(const QString& NumRuc = QString());

    // Value items of the grid: document types (column 7) and income sources (column 10).
    [[nodiscard]] QMap<QString, QString> CargarDesDoc() const;
    [[nodiscard]] QMap<QString, QString> CargarDesFuente() const;

    // Texts by box.
    [[nodiscard]] QString captionFrame6() const;
    [[nodiscard]] QString captionColumnaMonto() const;
    [[nodiscard]] QString captionTotal() const;

    // Modes of the entry window about to open (set by Nuevo and Modificar).
    bool bNuevoCab = false;
    bool bNuevoDet = false;

private:
    const CasillaRetencion* datos_;
    AbreEntrada abrir_;
};

// The fields of a payer list row (the query of the box).
[[nodiscard]] QString SeleccionPagadores(int casilla);
