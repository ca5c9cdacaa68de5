#pragma once

#include "platform/db/DbError.h"
#include "platform/runtime/Decimal.h"

#include <QList>
#include <QString>

// What the consistency rules, the opening and the save of a declaration read and write of the
// declaration window Frm0728: its boxes TxtValor(n), option buttons, check boxes, combos, the
// birth-date box and the payment-method control, plus the few window actions they trigger.
// The window (or the box model behind it) implements it; tests use a plain in-memory version.

// Option-button groups of the window. The index of an option is the index of its control:
// OptRectifica 0 No / 1 Si; optSom 0 No / 1 Si; optCondomino 0 No / 1 Si; optPor 1 Personal /
// 2 Sociedad Conyugal; OptElabora 1 Contribuyente / 2 Representante Legal; optExonera 0 No / 1 Si;
// optInafecta 0 No / 1 Si; optInmueble 1 Si / 2 No.
enum class Opcion { Rectifica,
                    Som,
                    Condomino,
                    Por,
                    Elabora,
                    Exonera,
                    Inafecta,
                    Inmueble };

// Combos that are read or set besides the document-type combos cmbtipdoc(n) (n = 204..206,
// 224..227, 235, 301).
constexpr int kComboProfesion = 25; // cboProfesion

class VentanaDeclaracion {
public:
    virtual ~VentanaDeclaracion() = default;

    // ---- boxes
    // True when n is an element of TxtValor.
    [[nodiscard]] virtual bool ExisteCasilla(int n) const = 0;
    // The unaltered text of TxtValor(n); "" for a box the window does not have.
    [[nodiscard]] virtual QString Texto(int n) const = 0;
    // Writes the text of TxtValor(n); raises the window's box-change handling. Ignored for a box
    // the window does not have.
    virtual void PonTexto(int n, const QString& texto) = 0;
    // The box's amount: whole units, 0 when empty, absolute value for the deduction boxes.
    [[nodiscard]] virtual rt::Decimal Vale(int n) const;
    // The trimmed text is empty.
    [[nodiscard]] virtual bool Vacio(int n) const;
    // Display form of a computed or placed box.
    virtual void Forma(int n) = 0;
    // Runs one computation of the window by the number in its name (507 .. 512 are used here).
    virtual void Calcular(int n) = 0;
    // The limit of box 122 as text, "" when it cannot be computed; the limit's text of the exact
    // numbers when it is beyond their range.
    [[nodiscard]] virtual QString Calcular122() const = 0;
    // A box whose computation reached the limit of the exact numbers (598: the amount to pay): it
    // shows no amount and stands beyond the range.
    [[nodiscard]] virtual bool Desbordada(int) const { return false; }
    // An amount box opened with a stored text that is no number, kept as stored until it is changed;
    // the opening marks it (MarcaSinNumero) once it has put the text in.
    [[nodiscard]] virtual bool SinNumero(int) const { return false; }
    virtual void MarcaSinNumero(int) {}
    // The first box the save stores (in its list order, then the amount to pay, 598) whose amount
    // cannot be taken: beyond the range of the exact numbers or wider than its box
    // (casillas::ExcedeCasilla, or Desbordada), 3349, or one opened as no number (SinNumero), 3421;
    // naming the box. ok when none.
    [[nodiscard]] db::DbError CasillaSinImporte() const;

    // ---- options, check boxes, combos
    // The chosen option of a group, -1 when none is chosen.
    [[nodiscard]] virtual int OpcionElegida(Opcion grupo) const = 0;
    // Chooses an option (its click handling runs).
    virtual void EligeOpcion(Opcion grupo, int indice) = 0;
    // chkConcepto(i), i = 1..3, ticked.
    [[nodiscard]] virtual bool Concepto(int i) const = 0;
    // Puts a stored pseudo-box back into option buttons and check boxes.
    virtual void ActivaBotonesForm(const QString& numCas, const QString& valor) = 0;
    // Text of cmbtipdoc(n) or of cboProfesion (kComboProfesion); "" when nothing is chosen.
    [[nodiscard]] virtual QString TextoCombo(int combo) const = 0;
    // Selects the first item whose first `largo` characters, trimmed, equal the trimmed value;
    // when none does, nothing is selected and the value is kept as the combo's code.
    virtual void SeleccionaEnCombo(int combo, const QString& valor, int largo) = 0;
    // The two-character code the combo holds: of the chosen item, else the code kept by
    // SeleccionaEnCombo; "" when there is neither. What the save stores.
    [[nodiscard]] virtual QString CodigoCombo(int combo) const;
    // MkeFecNac: "__/__/____" when empty.
    [[nodiscard]] virtual QString FechaNacimiento() const = 0;
    virtual void PonFechaNacimiento(const QString& fecha) = 0;
    // CmbRuc of a new declaration; TxtNumRUC of an existing one.
    [[nodiscard]] virtual QString TextoCmbRuc() const = 0;
    [[nodiscard]] virtual QString TextoNumRuc() const = 0;
    virtual void PonNumRuc(const QString& ruc) = 0;
    // Caption of the trust total label LblTotalFid.
    [[nodiscard]] virtual QString TotalFideicomiso() const = 0;

    // ---- payment-method control FormaDePagoXDV1
    [[nodiscard]] virtual QString FormaPago() const = 0;
    [[nodiscard]] virtual QString Banco() const = 0;
    [[nodiscard]] virtual QString NumCheque() const = 0;
    [[nodiscard]] virtual QString Importe() const = 0;
    virtual void PonFormaPago(const QString& v) = 0;
    virtual void PonBanco(const QString& v) = 0;
    virtual void PonNumCheque(const QString& v) = 0;
    virtual void PonImporte(const QString& v) = 0;

    // ---- sent declaration: order number and verifier digits
    [[nodiscard]] virtual QString TextoOrden() const { return {}; }
    [[nodiscard]] virtual QString TextoVerifica() const { return {}; }
    virtual void PonOrden(const QString&) {}

    // ---- window flags
    virtual void PonCambios(bool) {}                                    // bCambios
    [[nodiscard]] virtual bool CerrarAlGrabar() const { return false; } // bCerrarAlGrabar
    virtual void PonCargando(bool) {}                                   // bCargando: box writes run no computation
    [[nodiscard]] virtual bool Cargando() const { return false; }

    // ---- window actions (no-ops by default)
    [[nodiscard]] virtual QString Titulo() const;   // the window's caption
    virtual void MuestraPrimeraPestana() {}         // tab0743 back on its first tab
    virtual void PonPeriodoBarra(const QString&) {} // status bar periodo_ejercicio
    virtual void FocoCmbRuc() {}
    virtual void FocoVerifica() {}
    virtual void MuestraConsistencia() {} // FrmConsist, modal
    virtual void CargaIdent() {}
    virtual void HabilitaFraRenta(bool) {} // fraRenta and chkConcepto(1..3)
    virtual void CursorEspera(bool) {}
    virtual void CierraVentana() {}
    // The year's parameters (tax unit); false when they cannot be read (shown).
    [[nodiscard]] virtual bool CargaParametros() { return true; }
};

// The caption the declaration window carries.
[[nodiscard]] QString TituloVentanaDeclaracion();

// Numeric overflow (3349, with the database layer's text) naming the boxes whose amount is beyond
// the range: what the opening, the rules, the save and the detail dialogs report for them.
[[nodiscard]] db::DbError DesbordamientoCasillas(const QList<int>& casillas);
// The same with a conversion error (3421) naming the amount boxes whose stored text is no number.
[[nodiscard]] db::DbError CasillasSinNumero(const QList<int>& casillas);
