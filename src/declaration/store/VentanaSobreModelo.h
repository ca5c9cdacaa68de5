/*
 * Adapts the declaration's box model to the window interface that the store reads and writes.
 * Calls go straight to the model, with option groups and combo numbers first turned into control
 * names by two static helpers. The adapter's only data is a reference to the model, so a value
 * written through it is at once what other users of the same model see. UsaBase has to be called
 * before anything that needs the co-owner count from the database.
 */
#pragma once

#include "declaration/model/ControlesVentana.h"
#include "declaration/model/Frm0728Modelo.h"
#include "declaration/store/VentanaDeclaracion.h"

namespace db {
class Database;
}

// The declaration window as the store sees it, over the box model: boxes, options, check boxes,
// combos, the birth-date box, the order-number boxes and the payment control are the model's.
// The window actions (tabs, focus, the consistency window, closing) do nothing here; the window
// derives from this class to carry them out.
class VentanaSobreModelo : public VentanaDeclaracion {
public:
    // Only a reference is stored: the caller owns the model and must keep it alive as long as this
    // object.
    explicit VentanaSobreModelo(Frm0728Modelo& modelo) : m_(modelo) {}

    Frm0728Modelo& modelo() { return m_; }
    // The model's co-owner count reads the work copy of this database.
    void UsaBase(db::Database& base);

    [[nodiscard]] bool ExisteCasilla(int n) const override { return m_.existe(n); }
    [[nodiscard]] QString Texto(int n) const override { return m_.texto(n); }
    void PonTexto(int n, const QString& texto) override { m_.setTexto(n, texto); }
    // Vale and Vacio have default versions in the base class; they are overridden so that amounts
    // and emptiness follow the model's own rules.
    [[nodiscard]] rt::Decimal Vale(int n) const override { return m_.Vale(n); }
    [[nodiscard]] bool Vacio(int n) const override { return m_.Vacio(n); }
    void Forma(int n) override { m_.Forma(n); }
    void Calcular(int n) override { m_.Calcular(n); }
    [[nodiscard]] QString Calcular122() const override { return m_.Calcular122(); }

    [[nodiscard]] int OpcionElegida(Opcion grupo) const override { return m_.opcion(Grupo(grupo)); }
    void EligeOpcion(Opcion grupo, int indice) override { m_.setOpcion(Grupo(grupo), indice); }
    // The model holds a check box as a number; any value other than 0 counts as ticked.
    [[nodiscard]] bool Concepto(int i) const override { return m_.chkConcepto(i) != 0; }
    void ActivaBotonesForm(const QString& numCas, const QString& valor) override { m_.ActivaBotonesForm(numCas, valor); }
    [[nodiscard]] QString TextoCombo(int combo) const override { return m_.textoCombo(Combo(combo)); }
    // The 2 is the length of the code asked for, matching the two characters that the interface
    // promises and the save stores.
    [[nodiscard]] QString CodigoCombo(int combo) const override { return m_.codigoCombo(Combo(combo), 2); }
    void SeleccionaEnCombo(int combo, const QString& valor, int largo) override
    {
        m_.seleccionaEnCombo(Combo(combo), valor, largo);
    }
    [[nodiscard]] QString FechaNacimiento() const override;
    // The text goes in as given. Only reading turns an empty text into the blank mask, so a
    // cleared date reads back as "__/__/____".
    void PonFechaNacimiento(const QString& fecha) override { m_.setControlTexto(ctl::kMkeFecNac, fecha); }
    // The declarant's number has two sources: a combo, read through textoCombo, and a text box,
    // read from its control. PonNumRuc writes only the text box.
    [[nodiscard]] QString TextoCmbRuc() const override { return m_.textoCombo(ctl::kCmbRuc); }
    [[nodiscard]] QString TextoNumRuc() const override { return m_.control(ctl::kTxtNumRuc).texto; }
    void PonNumRuc(const QString& ruc) override { m_.setControlTexto(ctl::kTxtNumRuc, ruc); }
    [[nodiscard]] QString TotalFideicomiso() const override { return m_.control(ctl::kLblTotalFid).texto; }

    [[nodiscard]] QString FormaPago() const override { return m_.formaDePago().formapago; }
    [[nodiscard]] QString Banco() const override { return m_.formaDePago().banco; }
    [[nodiscard]] QString NumCheque() const override { return m_.formaDePago().numcheque; }
    [[nodiscard]] QString Importe() const override { return m_.formaDePago().importe; }
    // These three setters assign the field of the payment control directly, while PonImporte goes
    // through the model's setImporte; keep the amount on that path.
    void PonFormaPago(const QString& v) override { m_.formaDePago().formapago = v; }
    void PonBanco(const QString& v) override { m_.formaDePago().banco = v; }
    void PonNumCheque(const QString& v) override { m_.formaDePago().numcheque = v; }
    void PonImporte(const QString& v) override { m_.setImporte(v); }

    [[nodiscard]] QString TextoOrden() const override { return m_.control(ctl::kTxtOrden).texto; }
    [[nodiscard]] QString TextoVerifica() const override { return m_.control(ctl::kTxtVerifica).texto; }
    void PonOrden(const QString& o) override { m_.setControlTexto(ctl::kTxtOrden, o); }

    void PonCambios(bool b) override { m_.bCambios = b; }
    [[nodiscard]] bool CerrarAlGrabar() const override { return m_.bCerrarAlGrabar; }
    // The loading flag lives in the model's state object, unlike bCambios and bCerrarAlGrabar,
    // which are members of the model itself.
    void PonCargando(bool b) override { m_.estado().bCargando = b; }
    [[nodiscard]] bool Cargando() const override { return m_.estado().bCargando; }

    // Control names of the option groups and combos.
    [[nodiscard]] static ctl::Nombre Grupo(Opcion grupo);
    // 25 gives the profession combo; any other number becomes an element of the document-type
    // combos, so 204 gives element 204. The number is not checked here.
    [[nodiscard]] static ctl::Nombre Combo(int combo);

private:
    Frm0728Modelo& m_;
};
