// What the store reads and writes of the window (VentanaDeclaracion), over the box model.

#include "declaration/ui/Frm0728.h"
#include "declaration/ui/Frm0728Interno.h"

// Gives the store access to the window's data without exposing its widgets. Most calls pass
// straight to modelo_, with the interface's option groups and combo numbers first translated to
// control names by VentanaSobreModelo. The birth date, the RUC and the order number are instead
// read from or written to the widgets themselves, so the pages must exist before those calls. The
// loading flag lives in estado_, where the event handlers also see it.
bool Frm0728::ExisteCasilla(int n) const { return modelo_.existe(n); }
bool Frm0728::Desbordada(int n) const { return modelo_.Desbordada(n); }
bool Frm0728::SinNumero(int n) const { return modelo_.SinNumero(n); }
void Frm0728::MarcaSinNumero(int n) { modelo_.marcaSinNumero(n); }

QString Frm0728::Texto(int n) const { return modelo_.texto(n); }

void Frm0728::PonTexto(int n, const QString& texto) { modelo_.setTexto(n, texto); }

rt::Decimal Frm0728::Vale(int n) const { return modelo_.Vale(n); }

bool Frm0728::Vacio(int n) const { return modelo_.Vacio(n); }

void Frm0728::Forma(int n) { modelo_.Forma(n); }

QString Frm0728::Calcular122() const { return modelo_.Calcular122(); }

void Frm0728::Calcular(int n) { modelo_.Calcular(n); }

int Frm0728::OpcionElegida(Opcion grupo) const { return modelo_.opcion(VentanaSobreModelo::Grupo(grupo)); }

void Frm0728::EligeOpcion(Opcion grupo, int indice) { modelo_.setOpcion(VentanaSobreModelo::Grupo(grupo), indice); }

bool Frm0728::Concepto(int i) const { return modelo_.chkConcepto(i) != 0; }

void Frm0728::ActivaBotonesForm(const QString& numCas, const QString& valor) { modelo_.ActivaBotonesForm(numCas, valor); }

QString Frm0728::TextoCombo(int combo) const { return modelo_.textoCombo(VentanaSobreModelo::Combo(combo)); }

QString Frm0728::CodigoCombo(int combo) const { return modelo_.codigoCombo(VentanaSobreModelo::Combo(combo), 2); }

void Frm0728::SeleccionaEnCombo(int combo, const QString& valor, int largo)
{
    // A code no item carries selects nothing and is kept for the save.
    if (modelo_.seleccionaEnCombo(VentanaSobreModelo::Combo(combo), valor, largo) < 0)
        return;
    // A selection made by code does not raise the combo's activated signal, so the follow-up is
    // run by hand: the profession's name is shown, or the document type's rules are applied. Any
    // combo other than the profession is passed on as the k of cmbtipdoc_Click.
    if (combo == kComboProfesion)
        cboProfesion_Click();
    else
        cmbtipdoc_Click(combo);
}

QString Frm0728::FechaNacimiento() const { return mkeFecNac_->text(); }

void Frm0728::PonFechaNacimiento(const QString& fecha) { mkeFecNac_->setMaskedText(fecha); }

QString Frm0728::TextoCmbRuc() const { return cmbRuc_->currentText(); }

QString Frm0728::TextoNumRuc() const { return txtNumRuc_->text(); }

void Frm0728::PonNumRuc(const QString& ruc) { txtNumRuc_->setText(ruc); }

// This is the label's text as last set by Cuenta_y_Suma_Fideicomiso0731; if the trusts could not
// be read then, it is still the earlier total.
QString Frm0728::TotalFideicomiso() const { return modelo_.control(ctl::kLblTotalFid).texto; }

QString Frm0728::FormaPago() const { return modelo_.formaDePago().formapago; }

QString Frm0728::Banco() const { return modelo_.formaDePago().banco; }

QString Frm0728::NumCheque() const { return modelo_.formaDePago().numcheque; }

QString Frm0728::Importe() const { return modelo_.formaDePago().importe; }

// The field is written directly into the model's payment data, so reflejaControl must follow to
// bring the payment control up to date. The bank and cheque setters work the same way.
void Frm0728::PonFormaPago(const QString& v)
{
    modelo_.formaDePago().formapago = v;
    reflejaControl(ctl::kFormaDePago);
}

void Frm0728::PonBanco(const QString& v)
{
    modelo_.formaDePago().banco = v;
    reflejaControl(ctl::kFormaDePago);
}

void Frm0728::PonNumCheque(const QString& v)
{
    modelo_.formaDePago().numcheque = v;
    reflejaControl(ctl::kFormaDePago);
}

// The amount goes through the model's own setter, so no reflejaControl call is made here.
void Frm0728::PonImporte(const QString& v) { modelo_.setImporte(v); }

QString Frm0728::TextoOrden() const
{
    return static_cast<QLineEdit*>(Control(ctl::kTxtOrden))->text();
}

QString Frm0728::TextoVerifica() const
{
    return static_cast<QLineEdit*>(Control(ctl::kTxtVerifica))->text();
}

void Frm0728::PonOrden(const QString& orden)
{
    static_cast<QLineEdit*>(Control(ctl::kTxtOrden))->setText(orden);
}

void Frm0728::PonCambios(bool v) { modelo_.bCambios = v; }

// While this is true, chkConcepto_Click leaves out its notice that the income type cannot be
// changed later, so restoring saved ticks does not stop for messages.
void Frm0728::PonCargando(bool v)
{
    estado_.bCargando = v;
}

bool Frm0728::Cargando() const { return estado_.bCargando; }

QString Frm0728::Titulo() const { return windowTitle(); }

void Frm0728::MuestraPrimeraPestana() { tab0743_->forceTab(ctl::kIdentificacion); }

void Frm0728::PonPeriodoBarra(const QString& periodo) { BarradeEstadoXDV1().setPeriodo_ejercicio(periodo); }

void Frm0728::FocoCmbRuc() { cmbRuc_->setFocus(); }

// The search covers tab controls at any depth, and in each one the page that contains the box is
// brought forward. With one tab control nested in another, both are switched.
void Frm0728::FocoVerifica()
{
    QWidget* v = Control(ctl::kTxtVerifica);
    if (!v)
        return;
    // The tabs that hold the box shown first (a box on a hidden tab takes no focus), from wherever
    // the save was asked.
    for (auto* t : findChildren<ui::TabControl*>())
        for (int i = 0; i < t->count(); ++i)
            if (t->widget(i)->isAncestorOf(v))
                t->forceTab(i);
    // Called once the tabs have settled, so that it works from the page now in front; the focus
    // comes last.
    ayudaPestana();
    v->setFocus(Qt::OtherFocusReason);
}

void Frm0728::HabilitaFraRenta(bool v)
{
    ventana::HabilitaFraRenta(modelo_, v);
}

// Qt keeps override cursors on a stack, so each call with true needs its own call with false:
// after two with true, a single false still leaves the wait cursor showing.
void Frm0728::CursorEspera(bool v)
{
    if (v)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void Frm0728::CierraVentana()
{
    cierra();
}

bool Frm0728::CargaParametros()
{
    // A year without its tax unit keeps the one in force; one that cannot be read is shown, and the
    // tax unit in force stays.
    if (const db::DbError e = ::CargaParametros(estado_); !e.ok()) {
        // The leading :: in the condition above picks the free function; inside the class the
        // member of the same name would hide it.
        MuestraErrorTecnico(e);
        return false;
    }
    return true;
}
