#pragma once

// frmRetCab without widgets: one payer (or withholding agent, or source of a capital gain) of a
// box with the grid of its lines: the document type and its rules, the generated SIN RUC numbers,
// the header checks, the repeat test, the line count and total, the five buttons with their
// questions, the save of the header row and the labels it writes into the payer list.

#include "registers/withholding/ListaPagadores.h"
#include "registers/withholding/ModeloVentana.h"
#include "registers/withholding/SentenciasRegistro.h"

#include "platform/db/DbError.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class CabeceraPagador : public ModeloVentana {
public:
    // Opens the line window of the box (frmRetDet for 107, frmOtrasdet otherwise), modal.
    using AbreLinea = std::function<void(CabeceraPagador&)>;

    CabeceraPagador(ListaPagadores& lista, bool bNuevoCab, AbreLinea abrir = {});

    ListaPagadores& lista() { return lista_; }
    const ContextoRegistro& contexto() const { return lista_.contexto(); }
    QString sCasilla() const { return lista_.sCasilla(); }
    // The heading of the amount column of the lines' grid.
    QString columnaMonto = QStringLiteral("Ingreso Atribuido");
    [[nodiscard]] int casilla() const { return lista_.casilla(); }
    [[nodiscard]] bool nuevoCab() const { return bNuevoCab_; }

    void Form_Load();
    void CboTipo_Click();
    void cboFuente_Click();
    void txtrucdes_Change();
    // Key filters of the number box (by the data kind of the type) and the name boxes.
    [[nodiscard]] int txtrucdes_KeyPress(int tecla);
    [[nodiscard]] int txtNombre_KeyPress(int tecla);

    // The document type chosen: the two-digit code ("" when none) and its number ("0" for 99).
    [[nodiscard]] QString codigoTipo() const;
    [[nodiscard]] int tipo() const { return codigoTipo().toInt(); }
    [[nodiscard]] QString numero() const;
    [[nodiscard]] QString codigoFuente() const;

    // The payer's line count, also shown in lblnumcom; a failed count is shown and returned.
    [[nodiscard]] Lectura<long> CanDet(int iTipDoc, QString& NumRuc);
    // True when the box has the header already, or when that could not be read (the error shown).
    [[nodiscard]] bool Repetido(bool Mensaje);
    [[nodiscard]] bool ValidaCab(bool NuevoDecla);
    // The next number of a payer without RUC ("C" and seven digits, past the box's counter and the
    // numbers its headers hold), stored as the counter with bGraba; or the error of a read or write.
    [[nodiscard]] Lectura<QString> GeneraNumeroDeDocumento(bool bGraba);
    void CargoDetalle(int iTipDoc, const QString& NumRuc, const QString& sFuente);
    // Total of the payer's lines (of its source in boxes 350 and 355); "" without lines.
    [[nodiscard]] Lectura<QString> SumaMontoDet();
    [[nodiscard]] bool GrabarDet();
    [[nodiscard]] bool GrabarDetSal();
    [[nodiscard]] bool Eliminar();
    // The payer list's rows, count and total read again as they are stored, after the window changed them:
    // the list's refusal then is that of the rows as they stand (ListaRegistro::releeTrasCambio).
    void SumaTotal();

    // Buttons: 0 Nuevo, 1 Modificar (also the grid's double click), 2 Eliminar (lines), 3 Aceptar,
    // 4 Salir.
    void cmdDetalle_Click(int indice);
    void gridRet_DblClick();

    // The payer's lines (gridRet).
    const QStringList& camposLineas() const { return camposLineas_; }
    const QList<QVariantList>& lineas() const { return lineas_; }
    [[nodiscard]] int posicionLinea() const { return posicionLinea_; }
    void setPosicionLinea(int p);
    [[nodiscard]] QVariant valorLinea(const QString& campo) const;
    [[nodiscard]] int versionLineas() const { return versionLineas_; }
    // Reloads the payer's lines into the grid (after a line window stored one).
    void recargaLineas(int iTipDoc, const QString& NumRuc);
    // What the grid shows in the amount column for a line of voucher type `tipo`, the stored amount read by
    // its column's rule (db::ReadRegisterAmount): above 0 "###,###,##0.#0", else "(##,###,##0.#0)"; a stored
    // text the rule refuses exactly as it is.
    [[nodiscard]] QString TextoMontoLinea(const QVariant& valor, const QVariant& tipo) const;
    // Value items of the voucher-type column (PARAM 233).
    [[nodiscard]] QMap<QString, QString> CargarTipDocRet() const;

    // After a line was stored: the payer's identity can no longer change.
    void fijaIdentidad();

    bool bNuevoDet = false;
    bool bCabModificada = false;

private:
    // Element i of the name boxes and of the detail buttons.
    static ctl::Nombre nombre(int i);
    static ctl::Nombre boton(int i);
    // Whether the box has the header already, or the error of that count (shown); Repetido's read.
    Lectura<bool> leeRepetido(bool mensaje);
    // Writes the header row; without conTotal an existing row's total is left as stored.
    [[nodiscard]] bool grabaCabecera(bool conContador, bool conTotal = true);
    // Salir of a changed payer whose lines give no total (`rechazo`): the question whether to keep the
    // changes. No puts the lines back as they were before the window changed them and closes; Sí is
    // aceptaSinTotal.
    void saleSinTotal(const db::DbError& rechazo);
    // Aceptar of such a payer: an existing header stored with its total as stored (a new one not
    // written), the lines as the line windows left them, the refusal told, the window closed.
    void aceptaSinTotal(const db::DbError& rechazo);
    // The conditions of the payer's lines (those of its source in boxes 350 and 355).
    [[nodiscard]] Condiciones claveLineas(int iTipDoc, const QString& NumRuc) const;
    // The payer's lines as stored, every field as it is: when the window loads an existing payer, and for
    // a new one when a line button first meets its type and number (lines stored without a header).
    void copiaLineas();
    // The lines of the copy's payer put back as copiaLineas found them (a new payer that never reached a
    // line button has nothing to put back); false when that failed (the error shown).
    [[nodiscard]] bool restauraLineas();
    void refrescaLista();
    void salir();
    // The payer stored with its lines: the payer list refreshed, the window closed.
    void cierraGrabada();
    // The payer dropped with its lines; false when the delete failed (its message shown).
    [[nodiscard]] bool descartaCabecera();
    [[nodiscard]] bool totalCabe(bool mensaje);
    [[nodiscard]] QString tablaCab() const;
    [[nodiscard]] QString tablaLin() const;
    void fijaFrames(bool razon);

    ListaPagadores& lista_;
    bool bNuevoCab_;
    AbreLinea abrir_;
    QStringList camposLineas_;
    QList<QVariantList> lineas_;
    int posicionLinea_ = -1;
    int versionLineas_ = 0;
    // The lines copied when the window loaded an existing payer, or the error of that read.
    bool copiadas_ = false;
    Condiciones claveCopia_;
    QStringList camposCopia_;
    QList<QVariantList> filasCopia_;
    db::DbError errorCopia_;
};
