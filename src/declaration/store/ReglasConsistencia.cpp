/*
 * Checks the boxes and answers of a declaration window against the rules of the form and turns
 * each broken rule into a finding. ValidaTodo drives a run: it first refuses amounts that cannot
 * be read, then goes through the rule groups in a fixed order, handing them a Ronda that carries
 * the mode, the declarant, the co-owner count and the result so far. In silent mode the first
 * finding ends the run and stays in mensaje_; in report mode findings become lines of a list file
 * that is put in place at the end. A failed read is no finding: it is kept in errorLectura_ and
 * ends the run. ValIdent checks the identification section and, for a new declaration, sets the
 * declarant in the application state that the later rules compare documents with.
 */
#include "declaration/store/ReglasConsistencia.h"

#include "declaration/model/Casillas.h"
#include "declaration/store/TablasDeclaracion.h"

#include "platform/db/Amounts.h"

#include "shell/AppState.h"
#include "shell/ModGen.h"

#include "platform/runtime/Dates.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/MessageService.h"
#include "platform/runtime/Strings.h"

#include <QDir>
#include <QTextStream>

using rt::Decimal;
using rt::Left;
using rt::Trim;

namespace {

// Endings of the findings: the rubric of the window where the box or datum lies.
const QString kA = QStringLiteral(" (casilla ubicada en el rubro Determinación de la deuda) ");
const QString kB = QStringLiteral(" (casilla ubicada en el rubro Información Complementaria  - Alquileres Pagados/Condóminos)");
const QString kC = QStringLiteral("(dato ubicado en el rubro Identificación)");
const QString kD = QStringLiteral(" (casillas ubicadas en el rubro Rentas de Trabajo y/o Fuente Extranjera)");
const QString kE = QStringLiteral(" (casilla ubicada en el rubro Rentas de Trabajo y/o Fuente Extranjera) ");
const QString kF = QStringLiteral(" (casilla ubicada en el rubro Información complementaria - Datos Contri./Rep. Legal/Cónyuge) ");
const QString kG = QStringLiteral(" (casilla ubicada en el rubro Información Complementaria  - Datos Contri./Rep. Legal/Cónyuge)");
const QString kH = QStringLiteral(" (dato ubicado en el rubro: Información complementaria - Otros ingresos) ");
const QString kI = QStringLiteral(" (casilla ubicada en el rubro: Información complementaria - Otros ingresos) ");
const QString kJ = QStringLiteral("(dato ubicado en el rubro de Información Complementaria)");
const QString kK = QStringLiteral(" (casilla ubicada en el rubro Información Complementaria  - Detalle de alquileres pagados.)");
const QString kL = QStringLiteral(" (casilla ubicada en el rubro Información Complementaria  - Datos del Representante legal / Cónyuge)");
const QString kM = QStringLiteral(" (dato ubicado en el rubro Determinación de la Deuda)");

// Begins with a blank because ValIdent appends it to texts that mostly end without one; kC, with
// the same words, is for a text that already ends in a blank.
const QString kSufijoIdent = QStringLiteral(" (dato ubicado en el rubro Identificación)");
// Carries its own ending, so ValIdent writes it with conSufijo false; with true the list would
// name the place twice.
const QString kTipoRenta = QStringLiteral("Indique el tipo de renta (s) a declarar (dato ubicado en el rubro Identificación)");
const QString kYaExiste = QStringLiteral(
    "El formulario que desea ingresar ya existe, elija la opción Modificar formularios o elija otro RUC");
// The text of a date entry nobody has typed in. reglasConyuge compares with it exactly, so a
// half-typed date already counts as spouse data and sets off the spouse rules.
const QString kFechaVacia = QStringLiteral("__/__/____");
// Lower end of the range for the spouse's birth date, used both by the age notice of ValidaTodo
// and by the finding of reglasConyuge; the upper end is s_.hoy.
const QString kFechaMinima = QStringLiteral("01/01/1850");

// A text read through a whole-unit mask and back as a number by the amount rule: a text the rule
// does not take counts as none.
Decimal valMascara(const QString& texto, const QString& mascara)
{
    return rt::AmountOf(rt::Format(texto, mascara));
}

// A text in the box format (separators, parentheses) read as a number; false when not numeric.
bool leeMonto(const QString& texto, Decimal* out)
{
    return rt::ParseNumber(texto, out);
}

} // namespace

QString TituloVentanaDeclaracion()
{
    return QString::fromLatin1(kFormulario) + QStringLiteral(" XDV Renta Anual ") + QString::fromLatin1(kEjercicio)
           + QStringLiteral(" - Persona Natural - Otras Rentas - v 1.0");
}

QString VentanaDeclaracion::Titulo() const { return TituloVentanaDeclaracion(); }

// Blanks alone count as empty, while a typed "0" does not: rules that refuse a zero have to test
// the value as well.
bool VentanaDeclaracion::Vacio(int n) const { return Trim(Texto(n)).isEmpty(); }

// The combo texts begin with a two-character code. The rules compare that code, for example "06"
// for a RUC, and not the wording after it.
QString VentanaDeclaracion::CodigoCombo(int combo) const { return rt::Left(TextoCombo(combo), 2); }

// Returns the first box that cannot be used as an amount, or no error. ValidaTodo calls it before
// the rules because Vale counts a text it cannot read as no amount, so a rule would otherwise
// judge the box as if it were 0. The range is tested before the number, so a box with both
// troubles is reported as an overflow.
db::DbError VentanaDeclaracion::CasillaSinImporte() const
{
    for (int n : casillas::ListaCasillas()) {
        if (!ExisteCasilla(n))
            continue;
        if (Desbordada(n) || casillas::ExcedeCasilla(n, Texto(n)))
            return DesbordamientoCasillas({n});
        if (SinNumero(n))
            return CasillasSinNumero({n});
    }
    // Box 598 takes its text from Importe() and not from Texto(), so the loop above cannot cover
    // it and the same tests are made here apart.
    if (Desbordada(598) || casillas::ExcedeCasilla(598, Importe()))
        return DesbordamientoCasillas({598});
    // The amount to pay as its opening found it, no number, until the boxes it sums give another.
    if (rt::Decimal d; !Trim(Importe()).isEmpty() && !rt::ParseNumber(Importe(), &d))
        return CasillasSinNumero({598});
    return {};
}

namespace {
// The description names the boxes: {122} gives "casilla 122" and {100, 102} gives "casillas 100,
// 102". The error number tells the two callers apart, overflow or failed conversion.
db::DbError errorDeCasillas(int numero, const QList<int>& casillas)
{
    QStringList numeros;
    for (int n : casillas)
        numeros << QString::number(n);
    return db::DbError::make(numero, (casillas.size() == 1 ? QStringLiteral("casilla ") : QStringLiteral("casillas "))
                                         + numeros.join(QStringLiteral(", ")));
}
} // namespace

db::DbError DesbordamientoCasillas(const QList<int>& casillas)
{
    return errorDeCasillas(db::jet::NumericOverflow, casillas);
}

db::DbError CasillasSinNumero(const QList<int>& casillas)
{
    return errorDeCasillas(db::jet::TypeConversion, casillas);
}

// The value the rules compare: blank is 0, other text is read in whole units. The boxes listed in
// absolutas lose their sign, so 141 holding -250 gives 250, while a box outside the list, such as
// 164 or 146, keeps it. A rule that needs to know whether a listed box is negative must read
// Texto() itself, as ValidaTodo does for 141, 159 and 360.
rt::Decimal VentanaDeclaracion::Vale(int n) const
{
    static const int absolutas[] = {110, 114, 115, 117, 122, 124, 125, 127, 128, 129, 130, 131, 132,
                                    133, 141, 144, 151, 154, 156, 157, 159, 162, 351, 353, 355, 358,
                                    359, 360, 363, 388, 502, 505, 507, 511, 519, 522, 523, 529};
    const QString t = Texto(n);
    if (Trim(t).isEmpty())
        return Decimal(0);
    Decimal v = valMascara(t, QStringLiteral("##############0"));
    for (int a : absolutas)
        if (a == n)
            return v.abs();
    return v;
}

// The callbacks in servicios may be left unset. The small wrappers below then supply a fixed
// answer, so the rules call the wrappers and do not test the callbacks themselves.
ReglasConsistencia::ReglasConsistencia(VentanaDeclaracion& ventana, ServiciosReglas servicios)
    : v_(ventana), s_(std::move(servicios))
{
}

ReglasConsistencia::~ReglasConsistencia() = default;

QString ReglasConsistencia::ruc() const { return s_.estado ? s_.estado->sRucDeclarante : QString(); }
// Without a state the year falls back to kEjercicio; with one, the year of the state wins even
// when it differs.
QString ReglasConsistencia::periodo() const
{
    return s_.estado ? s_.estado->sEjercicio : QString::fromLatin1(kEjercicio);
}

// Without a state the declaration counts as an existing one, which makes ValIdent and ValIdent2
// skip the search for a form already stored.
bool ReglasConsistencia::nueva() const { return s_.estado && s_.estado->iOperacion == Operacion::Nueva; }

// Three outcomes: valid, not valid, or a failed read, which callers must test first because it has
// to end the run instead of becoming a finding. With no service set the number passes.
Lectura<bool> ReglasConsistencia::validaNumero(const QString& tipo, const QString& numero) const
{
    return s_.ValidaNumeroDocumento ? s_.ValidaNumeroDocumento(tipo, numero) : Lectura<bool>(true);
}

// With no service set the form counts as not stored yet, so a new declaration may go on. A failed
// read comes back as an error and must not be taken for "does not exist".
Lectura<bool> ReglasConsistencia::existeCabecera(const QString& rucCombo) const
{
    return s_.ExisteCabecera ? s_.ExisteCabecera(rucCombo, periodo()) : Lectura<bool>(false);
}

// Returns false so that a rule can end with "return fallaLectura(...)". That false looks the same
// as the one a silent finding gives, so callers look at errorLectura_ to tell them apart. In
// silent mode nothing is shown, and the stored error is the one trace of the failure.
bool ReglasConsistencia::fallaLectura(const db::DbError& error, ModoValidacion modo)
{
    errorLectura_ = error;
    if (modo != ModoValidacion::Silencio)
        MuestraErrorTecnico(error);
    return false;
}

bool ReglasConsistencia::validaRuc(const QString& r) const
{
    return s_.ValidaRuc ? s_.ValidaRuc(r) : true;
}

bool ReglasConsistencia::fechaEnRango(const QString& fecha, const QString& desde, const QString& hasta) const
{
    if (s_.FechaEnRango)
        return s_.FechaEnRango(fecha, desde, hasta);
    return rt::DateInRange(fecha, desde, hasta);
}

// The writer is dropped without a commit, so the unfinished list does not take the place of the
// file; the remove then takes away the list an earlier run left under the same name. Used when a
// run ends on a failed read.
void ReglasConsistencia::descartaLista()
{
    archivo_.reset();
    QFile::remove(archivoReporte_);
}

// The line is kept in hallazgos_ even when no file is open. In the file each finding ends with a
// line feed, in UTF-8.
void ReglasConsistencia::escribeLinea(const QString& linea)
{
    hallazgos_.append(linea);
    if (archivo_ && archivo_->isOpen()) {
        const QByteArray bytes = (linea + QLatin1Char('\n')).toUtf8();
        (void)archivo_->write(bytes); // a failed write fails the commit
    }
}

// The result answers "stop here?": true in silent mode, false once the line is written in report
// mode. This is the reverse of the rule groups, where false means stop. The text is taken from
// mensaje_, so that must be set before the call.
bool ReglasConsistencia::DatoMal(ModoValidacion modo)
{
    if (modo == ModoValidacion::Silencio)
        return true;
    escribeLinea(mensaje_);
    return false;
}

// Gives the notice for one balance and its payment, or an empty text when they match or when
// either is no number. With a balance of 500, a payment of 800 is an excess and one of 300
// announces a payment order for the difference.
QString ReglasConsistencia::SaldoaPagar(const QString& deuda, const QString& pago, const QString& mensaje,
                                        const QString&, const QString&)
{
    const QString exceso = QStringLiteral("El importe a pagar ") + mensaje + QStringLiteral(" tiene un exceso\n");
    QString r;
    Decimal d, p;
    const bool deudaNum = leeMonto(deuda, &d);
    const bool pagoNum = leeMonto(pago, &p);
    // A payment of "0" against a negative balance is left out: with -200 and 0 the test d < p
    // would otherwise report an excess though nothing is paid.
    if (deudaNum && pagoNum && (pago != QLatin1String("0") || d >= Decimal(0))) {
        if (d < p)
            r = exceso;
        else if (p < d)
            r = QStringLiteral("La TAVRO le podrá notificar una Orden de Pago por la diferencia de ")
                + rt::Mid(mensaje, 5) + QStringLiteral(" en su buzón ZEL\n");
    }
    // Only a balance box with no text at all counts as no balance (blanks are not numeric either).
    if (deuda.isEmpty() && pagoNum && p > Decimal(0))
        r = exceso;
    return r;
}

// True when the run finished without a finding. False can mean a finding, a failed read
// (errorLectura_ holds it) or, in report mode, a list that could not be created or written
// (errorArchivo_ holds the reason). The order matters: unreadable amounts first, then notices,
// then the list is opened, then ValIdent and the rules write to it, and the commit comes last.
bool ReglasConsistencia::ValidaTodo(ModoValidacion modo)
{
    errorLectura_ = {};
    // An amount beyond the range, or a text that is no number, is no amount to check: the run ends
    // on it, as on a failed read.
    if (const db::DbError e = v_.CasillaSinImporte(); !e.ok())
        return fallaLectura(e, modo);
    const bool informe = modo != ModoValidacion::Silencio;
    bool resultado = true;
    const bool primera = v_.Concepto(1);
    const bool trabajo = v_.Concepto(2);
    const bool segunda = v_.Concepto(3);

    // Notices on balance against payment, one for each income type that is ticked. They are shown
    // as messages and leave the result alone; an excess becomes a finding later, in the rule group
    // of its income type.
    if (modo == ModoValidacion::Informa) {
        struct {
            bool marcado;
            int saldo;
            int pago;
            const char* frase;
        } avisos[] = {
            {primera, 164, 166, "por Rentas de Capital (Primera Categoría)"},
            {segunda, 365, 366, "por Rentas de Capital (Segunda Categoría)"},
            {trabajo, 146, 168, "por rentas de trabajo y/o fuente extranjera"},
        };
        for (const auto& a : avisos) {
            if (!a.marcado)
                continue;
            const QString texto = SaldoaPagar(v_.Texto(a.saldo), v_.Texto(a.pago), QString::fromUtf8(a.frase),
                                              QString::number(a.pago), QString::number(a.saldo));
            if (!Trim(texto).isEmpty())
                rt::MsgBox(texto, rt::MsgButtons::Ok, rt::MsgIcon::Information, v_.Titulo());
        }
    }

    // A spouse born fewer than fifteen years ago: a warning in both modes.
    const QString nacimiento = v_.FechaNacimiento();
    // The range test comes first so that an empty or impossible date gives no notice here. The age
    // is counted as 15 * 365 = 5475 days without leap days, so the notice stops a few days before
    // the fifteenth birthday: for a birth on 1 March 2000 that day is 5478 days away, three more
    // than the limit. The result is not changed.
    if (fechaEnRango(nacimiento, kFechaMinima, rt::ShowDate(s_.hoy))) {
        QDate fecha;
        if (rt::ParseDate(nacimiento, &fecha) && fecha.daysTo(s_.hoy) < 15 * 365)
            rt::MsgBox(QStringLiteral("Verifique la fecha de nacimiento de su cónyuge"), rt::MsgButtons::Ok,
                       rt::MsgIcon::Information, v_.Titulo());
    }

    // The findings of the previous report are cleared here and not at the top, so a silent run in
    // between leaves them as they were.
    if (modo == ModoValidacion::Informa) {
        hallazgos_.clear();
        errorArchivo_.clear();
        QString carpeta = s_.estado ? s_.estado->sSysPath : QString();
        // The folder may come with or without its final slash: "datos" and "datos/" both give
        // "datos/Mens.txt". An empty folder leaves the bare name, relative to the working
        // directory.
        if (!carpeta.isEmpty() && !carpeta.endsWith(QLatin1Char('/')))
            carpeta += QLatin1Char('/');
        archivoReporte_ = carpeta + QStringLiteral("Mens.txt");
        if (s_.estado)
            s_.estado->sArchivoReporte = archivoReporte_;
        // Written beside the list and put in its place whole: a list of another account of the group is replaced.
        archivo_ = std::make_unique<rt::AtomicFile>(archivoReporte_, rt::kHostMode);
        // Without a list there is nowhere to put the findings, so the run ends before a single
        // rule is checked. errorLectura_ stays clear in this case; errorArchivo_ tells why.
        if (const rt::Status abierto = archivo_->open(); !abierto.ok()) {
            errorArchivo_ = abierto.reason();
            archivo_.reset();
            rt::MsgBox(QStringLiteral("No se pudo crear la lista de inconsistencias ") + archivoReporte_
                           + QStringLiteral(": ") + errorArchivo_,
                       rt::MsgButtons::Ok, rt::MsgIcon::Critical, v_.Titulo());
            return false;
        }
        // Runs inside the open list, so its findings come first. A finding does not stop the
        // report, but a failed read does. It must also precede reglas(), because for a new
        // declaration it stores the declarant that the Ronda takes from ruc(). The silent run does
        // not call it: the identification section is not covered there.
        if (!ValIdent(ModoValidacion::Informa))
            resultado = false;
        if (!errorLectura_.ok()) {
            // Shown by ValIdent; the list of an unfinished run is neither shown nor kept, nor an earlier one.
            descartaLista();
            return false;
        }
    }

    if (modo == ModoValidacion::Silencio) {
        // Reads the text and not Vale, which drops the sign of 141, 360 and 159 and so could not
        // show a value below zero.
        auto bajoCero = [this](int n) {
            return valMascara(v_.Texto(n), QStringLiteral("############0")) < Decimal(0);
        };
        // A balance below zero without "1" in its indicator brings up a reminder: 141 at -300 with
        // 140 at "2" is enough. It appears although the mode is silent, and it does not make the
        // run fail; mensaje_ keeps this text when the rules find nothing after it.
        if ((v_.Texto(140) != QLatin1String("1") && bajoCero(141))
            || (v_.Texto(361) != QLatin1String("1") && bajoCero(360))
            || (v_.Texto(160) != QLatin1String("1") && bajoCero(159))) {
            mensaje_ = QStringLiteral("En caso presente el formulario de devolución (5733-5754) debe seleccionar el "
                                      "indicador 1 en la casilla 160, 361 o 140");
            rt::MsgBox(mensaje_, rt::MsgButtons::Ok, rt::MsgIcon::Information, v_.Titulo());
        }
    }

    // The result is lowered here but not raised, so a finding already made by ValIdent still
    // counts when the rules themselves pass.
    if (!reglas(modo))
        resultado = false;
    if (!errorLectura_.ok()) {
        if (archivo_)
            descartaLista();
        return false;
    }

    // The commit comes before the window is asked to show the findings, so that the whole list is
    // in its place by then. If it fails, the run returns false even without findings.
    if (informe && archivo_) {
        // A list that could not be written whole is not shown as if it were.
        const rt::Status grabado = archivo_->commit();
        const bool escrito = grabado.ok();
        if (!escrito)
            errorArchivo_ = grabado.reason();
        archivo_.reset();
        if (!escrito) {
            rt::MsgBox(QStringLiteral("No se pudo escribir la lista de inconsistencias ") + archivoReporte_
                           + QStringLiteral(": ") + errorArchivo_,
                       rt::MsgButtons::Ok, rt::MsgIcon::Critical, v_.Titulo());
            return false;
        }
        if (resultado)
            rt::MsgBox(QStringLiteral("La información de la declaración no presenta inconsistencias."),
                       rt::MsgButtons::Ok, rt::MsgIcon::Exclamation, v_.Titulo());
        else
            v_.MuestraConsistencia();
    }
    return resultado;
}

// Runs the rules section by section, in order; false when at least one finding was made (silently: at the
// first one).
bool ReglasConsistencia::reglas(ModoValidacion modo)
{
    // The co-owner rows are counted once for the whole round, since two rule groups need the
    // figure. With no service set the count is 0.
    const Lectura<long> condominos = s_.NumSuministros ? s_.NumSuministros() : Lectura<long>(0L);
    if (!condominos.ok())
        return fallaLectura(condominos.error(), modo);
    Ronda r{modo, true, ruc(), int(*condominos)};
    // A group returning true says "go on", not "nothing found": in report mode it returns true
    // after findings too. Hence the two conditions below: completa tells whether the chain ran to
    // its end, r.resultado whether it stayed free of findings. The && keeps later groups from
    // running once one has asked to stop.
    const bool completa = reglasMontosRehusados(r) && reglasPrimeraCategoria(r) && reglasSegundaCategoria(r)
                          && reglasTrabajo(r) && reglasDeclarante(r) && reglasRepresentante(r) && reglasOtrosIngresos(r)
                          && reglasArrendadores(r) && reglasConyuge(r) && reglasAlquileres(r) && reglasFormaPago(r);
    return completa && r.resultado;
}

// Records a finding and says whether to stop. Rules use it as "if (broken && hallazgo(...)) return
// false;": silent mode leaves at that point, report mode falls through to the next rule. After a
// report mensaje_ therefore holds the last finding, after a silent run that stopped on one, the
// first.
bool ReglasConsistencia::hallazgo(Ronda& r, const QString& texto)
{
    r.resultado = false;
    mensaje_ = texto;
    return DatoMal(r.modo);
}

// First-category capital income.
bool ReglasConsistencia::reglasPrimeraCategoria(Ronda& r)
{
    if (!v_.Concepto(1))
        return true;
    const Decimal cero(0);
    if (!lleno(100) && !lleno(102)
        && hallazgo(r, QStringLiteral("Ingrese información por lo menos en una de estas casillas 100 o 102 (casillas "
                                      "ubicadas en el rubro Rentas de Capital - Primera Categoría)")))
        return false;
    if (!lleno(166) && hallazgo(r, QStringLiteral("Ingrese el importe a pagar de Rentas de Capital  - Casilla 166") + kA))
        return false;
    // Neither box is among those whose sign Vale drops, so they are compared as they stand: 800
    // against a balance of 500 is a finding, 500 against 500 is not.
    if (lleno(164) && lleno(166) && v_.Vale(166) > v_.Vale(164)
        && hallazgo(r, QStringLiteral("El Importe a pagar en Rentas de Capital(Primera Categoría) (casilla 166) no "
                                      "puede ser mayor al saldo de la deuda tributaria(casilla 164) (casillas "
                                      "ubicadas en el rubro Determinación de la deuda).")))
        return false;
    if (lleno(159) && !lleno(160) && v_.Vale(159) > cero
        && hallazgo(r, QStringLiteral("Seleccione Indicador de Utilización de Saldo a Favor de Rentas de Capital "
                                      "casilla 160 (casilla ubicada en el rubro Determinación de la deuda - Rentas "
                                      "de Capital (Primera Categoría))")))
        return false;
    // The co-owner question depends on an income above zero and not on a filled box: with 100 at
    // "0" and 102 blank no answer is asked for.
    const bool rentas = v_.Vale(100) > cero || v_.Vale(102) > cero;
    if (rentas && v_.OpcionElegida(Opcion::Condomino) < 0
        && hallazgo(r, QStringLiteral("Debe indicar si las rentas declaradas de primera categoría, incluyen la "
                                      "obtenida en condominio")
                           + kB))
        return false;
    // Answer 1 says there are co-owners, so the list must hold at least one row. The next rule
    // covers the opposite case, rows in the list while neither income box is filled.
    if (rentas && v_.OpcionElegida(Opcion::Condomino) == 1 && !(r.condominos > 0)
        && hallazgo(r, QStringLiteral("Debe indicar los condóminos") + kB))
        return false;
    if (!lleno(100) && !lleno(102) && r.condominos > 0
        && hallazgo(r, QStringLiteral("No debe indicar condóminos ya que no ha ingresado información de primera "
                                      "categoría")
                           + kB))
        return false;
    // Exactly 1 or 2 is accepted. Answer 2 also makes reglasConyuge ask for the spouse's data.
    if (v_.OpcionElegida(Opcion::Por) != 1 && v_.OpcionElegida(Opcion::Por) != 2
        && hallazgo(r, QStringLiteral("Indique si la declaración es personal o sociedad conyugal ")))
        return false;
    return true;
}

// Second-category capital income.
bool ReglasConsistencia::reglasSegundaCategoria(Ronda& r)
{
    if (!v_.Concepto(3))
        return true;
    const Decimal cero(0);
    if (!lleno(350) && !lleno(355) && !lleno(385)
        && hallazgo(r, QStringLiteral("Ingrese información por lo menos en una de estas casillas 350, 355 o 385 "
                                      "(casillas ubicadas en el rubro Rentas de Capital- Segunda Categoría).")))
        return false;
    // A filled 385 is enough for the rule above, so a typed zero has to be refused here; otherwise
    // a "0" would pass as declared income.
    if (lleno(385) && valMascara(v_.Texto(385), QStringLiteral("############")) == cero
        && hallazgo(r, QStringLiteral("El valor de la casilla 385 no puede ser cero (casilla ubicada en el rubro "
                                      "Rentas de Capital-Segunda Categoría).")))
        return false;
    if (!lleno(366)
        && hallazgo(r, QStringLiteral("Ingrese el importe a pagar de Rentas de Capital segunda categoría  - Casilla 366")
                           + kA))
        return false;
    if (lleno(365) && lleno(366) && v_.Vale(366) > v_.Vale(365)
        && hallazgo(r, QStringLiteral("El Importe a pagar en Rentas de Capital(Segunda Categoría) (casilla 366) no "
                                      "puede ser mayor al saldo de la deuda tributaria(casilla 365) (casillas "
                                      "ubicadas en el rubro Determinación de la deuda).")))
        return false;
    if (lleno(360) && !lleno(361) && v_.Vale(360) > cero
        && hallazgo(r, QStringLiteral("Seleccione Indicador de Utilización de Saldo a Favor de Rentas de Capital "
                                      "(Segunda Categoría) casilla 361 (casilla ubicada en el rubro Determinación de "
                                      "la deuda - Rentas de Capital(Segunda Categoría)")))
        return false;
    // Stricter than the first rule of this group: with 358 or 359 filled, 385 alone does not do,
    // one of 350 and 355 must be there.
    if ((lleno(358) || lleno(359)) && !lleno(350) && !lleno(355)
        && hallazgo(r, QStringLiteral("Ingrese información en la casilla 350 o en la casilla 355 (casilla ubicada en "
                                      "el rubro Rentas de Capital - Segunda Categoría)")))
        return false;
    return true;
}

// Work and foreign-source income.
bool ReglasConsistencia::reglasTrabajo(Ronda& r)
{
    if (!v_.Concepto(2))
        return true;
    const Decimal cero(0);
    if ((lleno(107) || lleno(108)) && Trim(v_.TextoCombo(kComboProfesion)).isEmpty()
        && hallazgo(r, QStringLiteral("Ingrese la ocupación del declarante ") + kC))
        return false;
    // Box 116 does not help here, although it satisfies the next rule: 127 and 130 call for 107 or
    // 108.
    if ((lleno(127) || lleno(130)) && !lleno(107) && !lleno(108)
        && hallazgo(r, QStringLiteral("Ingrese información en las casillas 107 o 108 (casillas ubicadas en el rubro "
                                      "Rentas de Trabajo y/o Fuente Extranjera)")))
        return false;
    if (!lleno(107) && !lleno(108) && !lleno(116)
        && hallazgo(r, QStringLiteral("Ingrese información por lo menos en una de estas casillas 107, 108 o 116 "
                                      "(casillas ubicadas en el rubro Rentas de Trabajo y/o Fuente extranjera)")))
        return false;
    if (!lleno(168)
        && hallazgo(r, QStringLiteral("Ingrese el importe a pagar de Rentas de Trabajo y/o Fuente Extranjera - Casilla 168")
                           + kA))
        return false;
    if (lleno(146) && lleno(168) && v_.Vale(168) > v_.Vale(146)
        && hallazgo(r, QStringLiteral("El Importe a pagar en Rentas de Trabajo y/o Fuente extranjera (casilla 168) no "
                                      "puede ser mayor al saldo de la deuda tributaria(casilla 146) (casillas "
                                      "ubicadas en el rubro Determinación de la deuda).")))
        return false;
    // The limit comes from the window as text, and an empty one counts as 0, so that an amount
    // above zero is then a finding. With a limit of 1200, 1500 is refused and 1200 passes. The
    // range test must come before the comparison, which would mean nothing with a limit out of
    // range.
    if (lleno(122)) {
        QString limite = v_.Calcular122();
        if (limite.isEmpty())
            limite = QStringLiteral("0");
        // Readings of the limit that leave the range (wide stored boxes) end the run.
        if (rt::AmountOf(limite).atLimit())
            return fallaLectura(DesbordamientoCasillas({122}), r.modo);
        if (v_.Vale(122) > rt::AmountOf(limite)
            && hallazgo(r, QStringLiteral("El valor de la casilla 122 no puede ser mayor a S/. ") + limite + kA))
            return false;
    }
    if (v_.Vale(122) > cero && !lleno(116)
        && hallazgo(r, QStringLiteral("Si ha ingresado crédito por fuente extranjera debe ingresar un valor en la "
                                      "casilla 116 (casilla ubicada en el rubro Rentas de Trabajo y/o Fuente "
                                      "extranjera) ")))
        return false;
    bool creditoSinRentaExtranjera = false;
    // A typed zero in 116 together with a credit in 122 gives two findings in a report, one for
    // each box. The flag keeps the rule after this block from naming 116 a second time. A blank
    // 116 does not come in here; the rule above has already dealt with it.
    if (!v_.Texto(116).isEmpty() && v_.Vale(116) == cero && v_.Vale(122) > cero) {
        creditoSinRentaExtranjera = true;
        if (hallazgo(r, QStringLiteral("El valor de la casilla 122 no puede ser mayor a  cero  (casilla ubicada en el "
                                       "rubro Determinación de la deuda)")))
            return false;
        if (hallazgo(r, QStringLiteral("El valor de la casilla 116 no puede ser cero  (casilla ubicada en el rubro "
                                       "Rentas de Trabajo y/o Fuente extranjera)")))
            return false;
    }
    if (lleno(116) && v_.Vale(116) == cero && !creditoSinRentaExtranjera
        && hallazgo(r, QStringLiteral("El valor de la casilla 116 no puede ser cero  (casilla ubicada en el rubro "
                                      "Rentas de Trabajo y/o Fuente Extranjera) ")))
        return false;
    if (lleno(141) && !lleno(140) && v_.Vale(141) > cero
        && hallazgo(r, QStringLiteral("Seleccione Indicador de Utilización de Saldo a Favor de Rentas de Trabajo y/o "
                                      "Fuente extranjera casilla 140 (casilla ubicada en el rubro Determinación de "
                                      "la deuda - Rentas de Trabajo y/o Fuente extranjera)")))
        return false;
    if (lleno(519) && v_.Vale(519) > cero && (lleno(512) || lleno(116))) {
        // Ten percent of both boxes, rounded to whole units: 1000 in 116 and 234 in 512 give
        // 123.4, so the cap is 123; 123 passes in box 519 and 124 does not. A blank box adds 0.
        // The factor is parsed from text to stay an exact decimal, which a binary 0.1 is not.
        const Decimal tope = ((v_.Vale(116) + v_.Vale(512)) * Decimal::parse(QStringLiteral("0.1")).value()).round(0);
        if (v_.Vale(519) > tope
            && hallazgo(r, QStringLiteral("El valor ingresado en la casilla 519 no puede ser mayor al 10% del valor "
                                          "consignado por la suma de las casillas 512 + 116 --> S/. ")
                               + rt::Format(tope, QStringLiteral("###,###,##0")) + kD))
            return false;
    }
    if ((lleno(128) || lleno(131)) && !lleno(111)
        && hallazgo(r, QStringLiteral("Ingrese información en la casilla 111(casilla ubicada en el rubro Rentas de "
                                      "Trabajo y/o Fuente extranjera)")))
        return false;
    // A blank 509 counts as 0, so an amount in 522 is then refused whatever its size.
    if (lleno(522) && v_.Vale(522) > v_.Vale(509)
        && hallazgo(r, QStringLiteral("El valor ingresado en la casilla 522(ITF) no puede ser mayor a la Renta Neta "
                                      "de Cuarta Categoría (casilla 509)  --> ")
                           + rt::CStr(v_.Vale(509)) + kE))
        return false;
    return true;
}

// Every declaration: co-owners and who prepares it.
bool ReglasConsistencia::reglasDeclarante(Ronda& r)
{
    // reglasPrimeraCategoria returns at once when that income is not declared, so co-owners left
    // over from it have to be caught here, by the answer or by the rows.
    if (!v_.Concepto(1) && (v_.OpcionElegida(Opcion::Condomino) == 1 || r.condominos > 0)
        && hallazgo(r, QStringLiteral("No debe indicar condóminos") + kB))
        return false;
    // One of the two answers is required; 2 is what makes reglasRepresentante check the
    // representative's data, while with 1 that group is skipped.
    const int elabora = v_.OpcionElegida(Opcion::Elabora);
    if (elabora != 1 && elabora != 2 && hallazgo(r, QStringLiteral("Indique datos del declarante") + kF))
        return false;
    return true;
}

// Legal representative.
bool ReglasConsistencia::reglasRepresentante(Ronda& r)
{
    if (v_.OpcionElegida(Opcion::Elabora) != 2)
        return true;
    const QString combo = v_.TextoCombo(301);
    const QString codigo = Left(combo, 2);
    if (Trim(combo).isEmpty()
        && hallazgo(r, QStringLiteral("Ingrese el tipo de documento del Representante Legal") + kF))
        return false;
    // A chain, so the number gets at most one finding from it: missing, not valid for its type, or
    // not valid as a RUC. Testing for a missing number first keeps a blank from being sent to the
    // validation. A failed read ends the run.
    if (!lleno(302)) {
        if (hallazgo(r, QStringLiteral("Ingrese número de documento del Representante Legal") + kG))
            return false;
    } else if (const Lectura<bool> valido = validaNumero(codigo, v_.Texto(302)); !valido.ok()) {
        return fallaLectura(valido.error(), r.modo);
    } else if (!*valido) {
        if (hallazgo(r, QStringLiteral("El número de documento del Representante Legal no es válido") + kF))
            return false;
    } else if (codigo == QLatin1String("06") && !validaRuc(v_.Texto(302))) {
        if (hallazgo(r, QStringLiteral("El número de RUC del Representante Legal no es válido") + kF))
            return false;
    }
    // Outside the chain above, so a report can list this next to a finding on the same number.
    // Only a RUC is compared, because the declarant is identified by one.
    if (codigo == QLatin1String("06") && Trim(v_.Texto(302)) == r.declarante
        && hallazgo(r, QStringLiteral("El número de documento del representante legal no puede ser igual al del "
                                      "declarante")
                           + kF))
        return false;
    // One surname of the two is enough; the given names are required apart.
    if (!lleno(811) && !lleno(812)
        && hallazgo(r, QStringLiteral("Ingrese Apellido Paterno o Apellido Materno del Representante Legal") + kG))
        return false;
    if (!lleno(813) && hallazgo(r, QStringLiteral("Ingrese Nombres del Representante Legal") + kG))
        return false;
    return true;
}

// Other income and rents paid.
bool ReglasConsistencia::reglasOtrosIngresos(Ronda& r)
{
    // A negative option means that nothing has been chosen. Answer 1 in turn makes box 200 or 201
    // compulsory further down.
    if (v_.OpcionElegida(Opcion::Exonera) < 0 && hallazgo(r, QStringLiteral("Indique si tiene rentas exoneradas") + kH))
        return false;
    if (v_.OpcionElegida(Opcion::Inafecta) < 0 && hallazgo(r, QStringLiteral("Indique si tiene rentas Inafectas") + kH))
        return false;
    if (v_.OpcionElegida(Opcion::Exonera) == 1 && !lleno(200)
        && hallazgo(r, QStringLiteral("Debe ingresar la casilla 200") + kI))
        return false;
    if (v_.OpcionElegida(Opcion::Inafecta) == 1 && !lleno(201)
        && hallazgo(r, QStringLiteral("Debe ingresar la casilla 201") + kI))
        return false;
    // Answer 1 makes reglasAlquileres ask for at least one rental line.
    const int inmueble = v_.OpcionElegida(Opcion::Inmueble);
    if (inmueble != 1 && inmueble != 2
        && hallazgo(r, QStringLiteral("Señale si ha pagado usted alquiler por algún bien mueble o inmueble durante el "
                                      "ejercicio")
                           + kJ))
        return false;
    return true;
}

// Landlords' documents: not the same twice, not the declarant's.
bool ReglasConsistencia::reglasArrendadores(Ronda& r)
{
    // The number is compared only when the type code is "06", so another kind of document with the
    // same digits is not taken for the declarant's RUC.
    auto delDeclarante = [&](int combo, int caja) {
        return Left(v_.TextoCombo(combo), 2) == QLatin1String("06") && v_.Texto(caja) == r.declarante;
    };
    if (lleno(208)) {
        // Type and number must both match, and 208 must be filled, or two blank lines would count
        // as equal. With the same document on all three lines this chain names 208 with 209, the
        // block for 209 names 209 with 211, and the pair 208 and 211 is not listed.
        if (v_.TextoCombo(204) == v_.TextoCombo(205) && v_.Texto(208) == v_.Texto(209)) {
            if (hallazgo(r, QStringLiteral("Los números de documento de la casilla 208 y la casilla 209 no pueden ser "
                                           "iguales")
                                + kK))
                return false;
        } else if (v_.TextoCombo(204) == v_.TextoCombo(206) && v_.Texto(208) == v_.Texto(211)) {
            if (hallazgo(r, QStringLiteral("Los números de documento de la casilla 208 y la casilla 211 no pueden ser "
                                           "iguales")
                                + kK))
                return false;
        }
        if (delDeclarante(204, 208)
            && hallazgo(r, QStringLiteral("El número de RUC de la casilla 208 no puede ser igual al del declarante") + kK))
            return false;
    }
    if (lleno(209)) {
        if (v_.TextoCombo(205) == v_.TextoCombo(206) && v_.Texto(209) == v_.Texto(211)
            && hallazgo(r, QStringLiteral("Los números de documento de la casilla 209 y la casilla 211 no pueden ser "
                                          "iguales")
                               + kK))
            return false;
        if (delDeclarante(205, 209)
            && hallazgo(r, QStringLiteral("El número de RUC de la casilla 209 no puede ser igual al del declarante") + kK))
            return false;
    }
    if (lleno(211) && delDeclarante(206, 211)
        && hallazgo(r, QStringLiteral("El número de RUC de la casilla 211 no puede ser igual al del declarante") + kK))
        return false;
    return true;
}

// Spouse.
bool ReglasConsistencia::reglasConyuge(Ronda& r)
{
    const QString comboConyuge = v_.TextoCombo(235);
    // One piece of spouse data, or the answer for a joint declaration, is enough to require the
    // rest. Typing just the given names in 890 leads to findings for the surname, the document
    // type and its number.
    const bool conyuge = lleno(814) || lleno(815) || lleno(890) || lleno(236) || !Trim(comboConyuge).isEmpty()
                         || v_.FechaNacimiento() != kFechaVacia || v_.OpcionElegida(Opcion::Por) == 2;
    if (!conyuge)
        return true;
    const QString codigo = Left(comboConyuge, 2);
    if (!lleno(814) && !lleno(815)
        && hallazgo(r, QStringLiteral("Ingrese Apellido Paterno o el Apellido Materno del Cónyuge") + kL))
        return false;
    if (!lleno(890) && hallazgo(r, QStringLiteral("Ingrese Nombres del cónyuge") + kL))
        return false;
    if (Trim(comboConyuge).isEmpty() && hallazgo(r, QStringLiteral("Ingrese el tipo de documento del cónyuge") + kL))
        return false;
    if (codigo == QLatin1String("06") && Trim(v_.Texto(236)) == r.declarante
        && hallazgo(r, QStringLiteral("El número de RUC del cónyuge no puede ser igual al del declarante") + kL))
        return false;
    // The same chain as for the representative: missing, not valid for its type, then not valid as
    // a RUC, with a failed read ending the run.
    if (!lleno(236)) {
        if (hallazgo(r, QStringLiteral("Ingrese número de documento del cónyuge") + kL))
            return false;
    } else if (const Lectura<bool> valido = validaNumero(codigo, v_.Texto(236)); !valido.ok()) {
        return fallaLectura(valido.error(), r.modo);
    } else if (!*valido) {
        if (hallazgo(r, (codigo == QLatin1String("06") ? QStringLiteral("El número de RUC del cónyuge no es válido")
                                                       : QStringLiteral("El número de documento del cónyuge no es válido"))
                            + kL))
            return false;
    } else if (codigo == QLatin1String("06") && !validaRuc(v_.Texto(236))) {
        if (hallazgo(r, QStringLiteral("El número de RUC del Cónyuge no es válido") + kL))
            return false;
    }
    // The same range as the age notice of ValidaTodo, but here a date outside it is a finding.
    if (!fechaEnRango(v_.FechaNacimiento(), kFechaMinima, rt::ShowDate(s_.hoy))
        && hallazgo(r, QStringLiteral("La fecha de nacimiento del Cónyuge no es valida") + kL))
        return false;
    return true;
}

namespace {

// A rental line: type combo, document box, annual rent, name.
struct LineaAlquiler {
    // Box numbers of one line. The name boxes are those the window numbers from 819 on.
    int combo, doc, monto, nombre;
};
// The position in this table is the indice that revisaLineaAlquiler takes. The document boxes are
// 208, 209 and 211, so they cannot be worked out from the index and have to be listed.
const LineaAlquiler kLineasAlquiler[3] = {{204, 208, 212, 819}, {205, 209, 213, 820}, {206, 211, 214, 821}};

} // namespace

// The checks of one rental line; false when the run must stop.
bool ReglasConsistencia::revisaLineaAlquiler(Ronda& r, int indice, bool sinSufijoTipo, const char* espacioRuc,
                                             const char* espacioDoc)
{
    // True means go on, even after findings in a report. The last three parameters change nothing
    // but the wording: sinSufijoTipo leaves the place off the missing-type text, and the two
    // espacio strings go between the box number and "no es válido", so they need at least one
    // blank.
    const LineaAlquiler& l = kLineasAlquiler[indice];
    const Decimal cero(0);
    const QString doc = QString::number(l.doc);
    const QString codigo = Left(v_.TextoCombo(l.combo), 2);
    if (!lleno(l.nombre) && hallazgo(r, QStringLiteral("Ingrese el nombre o razón social en detalle de alquileres") + kK))
        return false;
    if (Trim(v_.TextoCombo(l.combo)).isEmpty()
        && hallazgo(r, QStringLiteral("Ingrese el tipo de documento casilla ") + QString::number(l.combo)
                           + (sinSufijoTipo ? QString() : kK)))
        return false;
    if (!lleno(l.doc)) {
        if (hallazgo(r, QStringLiteral("Ingrese el número de documento casilla ") + doc + kK))
            return false;
    } else if (const Lectura<bool> valido = validaNumero(codigo, v_.Texto(l.doc)); !valido.ok()) {
        return fallaLectura(valido.error(), r.modo);
    } else if (!*valido) {
        if (hallazgo(r, QStringLiteral("El número de documento de la casilla ") + doc + QStringLiteral(" no es válido") + kK))
            return false;
    } else if (codigo == QLatin1String("06") && !validaRuc(v_.Texto(l.doc))) {
        if (hallazgo(r, QStringLiteral("El número de RUC de la casilla ") + doc + QString::fromUtf8(espacioRuc)
                            + QStringLiteral("no es válido") + kK))
            return false;
    } else if (codigo != QLatin1String("06") && rt::IsNumeric(v_.Texto(l.doc)) && rt::Val(Trim(v_.Texto(l.doc))) == cero) {
        // Catches documents made of zeros, such as "00000000", that the validation let through.
        // IsNumeric is asked first so that a number with letters is not read as zero by Val.
        if (hallazgo(r, QStringLiteral("El número de documento de la casilla ") + doc + QString::fromUtf8(espacioDoc)
                            + QStringLiteral("no es válido") + kK))
            return false;
    }
    // Missing and zero are told apart so that a line gets one finding about its amount and not
    // both.
    const QString monto = QString::number(l.monto);
    if (!lleno(l.monto)) {
        if (hallazgo(r, QStringLiteral("Ingrese el monto anual del alquiler casilla ") + monto + kK))
            return false;
    } else if (v_.Vale(l.monto) == cero) {
        if (hallazgo(r, QStringLiteral("El Monto anual del alquiler de la casilla ") + monto
                            + QStringLiteral(" debe ser mayor a cero") + kK))
            return false;
    }
    return true;
}

// Rental lines: each one begun is complete; a rented property has at least one.
bool ReglasConsistencia::reglasAlquileres(Ronda& r)
{
    // One filled entry out of four makes a line begun, and a begun line must then be complete.
    auto iniciada = [&](int indice) {
        const LineaAlquiler& l = kLineasAlquiler[indice];
        return !Trim(v_.TextoCombo(l.combo)).isEmpty() || lleno(l.doc) || lleno(l.monto) || lleno(l.nombre);
    };
    // A begun first line is checked whatever the answer on rented property is; that answer matters
    // just for the test that follows.
    if (iniciada(0) && !revisaLineaAlquiler(r, 0, false, "  ", "  "))
        return false;
    if (v_.OpcionElegida(Opcion::Inmueble) == 1) {
        // Looks at the twelve entries of the three lines together, so something typed in a later
        // line is enough to avoid this finding.
        bool todoVacio = true;
        for (int n : {819, 820, 821, 208, 209, 211, 212, 213, 214})
            todoVacio = todoVacio && !lleno(n);
        for (int c : {204, 205, 206})
            todoVacio = todoVacio && Trim(v_.TextoCombo(c)).isEmpty();
        if (todoVacio && hallazgo(r, QStringLiteral("Ingrese detalle de Alquileres de Bienes Inmuebles ") + kK))
            return false;
    }
    if (iniciada(1)) {
        if (!revisaLineaAlquiler(r, 1, false, " ", " "))
            return false;
        if (iniciada(2) && !revisaLineaAlquiler(r, 2, true, "  ", " "))
            return false;
    }
    return true;
}

// Payment method.
bool ReglasConsistencia::reglasFormaPago(Ronda& r)
{
    const QString forma = v_.FormaPago();
    // In a report the negation gives true, so the run goes on with the finding noted in
    // r.resultado. The cheque rules below are skipped, as no cheque has been chosen.
    if (forma != QLatin1String("E") && forma != QLatin1String("C"))
        return !hallazgo(r, QStringLiteral("Ingrese la Forma de pago") + kM);
    if (forma != QLatin1String("C"))
        return true;
    // "XX" is the bank value that counts as no bank chosen.
    if (Trim(v_.Banco()) == QLatin1String("XX") && hallazgo(r, QStringLiteral("Ingrese el banco") + kM))
        return false;
    if (Trim(v_.NumCheque()).isEmpty() && hallazgo(r, QStringLiteral("Ingrese el Número del cheque") + kM))
        return false;
    // Compared as text, since a blank amount has to be refused just as "0" is.
    const QString importe = Trim(v_.Importe());
    if ((importe == QLatin1String("0") || importe.isEmpty())
        && hallazgo(r, QStringLiteral("No puede girar un cheque con monto cero") + kM))
        return false;
    // A blank number was dealt with above. IsNumeric comes first so that a number with letters is
    // not read as zero.
    if (rt::IsNumeric(v_.NumCheque()) && rt::Val(v_.NumCheque()) == Decimal(0)
        && hallazgo(r, QStringLiteral("El número de cheque no puede ser cero") + kM))
        return false;
    return true;
}

// Stored register amounts the rule refuses: a box made up by such rows cannot be checked against them, and
// the verifier refuses the declaration over them. Each is a finding, named as the verifier names it, before
// the rules that read the boxes; the rows of an income type not declared are left out (the save deletes them).
bool ReglasConsistencia::reglasMontosRehusados(Ronda& r)
{
    if (!s_.MontosRehusados)
        return true;
    const Lectura<QList<casillas::RehusadoDeRegistro>> rehusados = s_.MontosRehusados();
    if (!rehusados.ok())
        return fallaLectura(rehusados.error(), r.modo);
    // A row without a box has casilla 0 and is named by its table, which needs m.columna to be
    // set. A row is passed over when two things hold together: its box belongs to an income type
    // not ticked, and the table it was read from is one of that box's work tables.
    for (const casillas::RehusadoDeRegistro& m : *rehusados) {
        // A row of a box of an income type not declared goes with the save: it is no fault of what is stored.
        if (m.casilla != 0 && !deTipoDeclarado(m.casilla)
            && TemporalesDeCasilla(m.casilla).contains(m.tablaLeida, Qt::CaseInsensitive))
            continue;
        const QString donde = m.casilla != 0 ? QStringLiteral("casilla %1").arg(m.casilla)
                                             : QStringLiteral("tabla ") + QString::fromLatin1(m.columna->table);
        // The three texts go into a single arg() call, so a "%1" or "%2" inside the error
        // description is left as it is and not replaced in its turn.
        if (hallazgo(r, QStringLiteral("El monto grabado en el detalle de la %1 no es válido: %2 - %3")
                            .arg(donde, QString::number(m.error.number), m.error.description)))
            return false;
    }
    return true;
}

// A box found in none of the lists counts as declared, and so does each box when there is no
// state. A box in several lists needs the income type of each of them to be ticked.
bool ReglasConsistencia::deTipoDeclarado(int casilla) const
{
    if (!s_.estado)
        return true;
    EstadoAplicacion& e = *s_.estado;
    // The lists are filled on first need, and loaded again if one of the three is empty. This
    // writes to the application state although the method is const.
    if (e.aCasillasPrimera.isEmpty() || e.aCasillasTrabajo.isEmpty() || e.aCasillasSegunda.isEmpty())
        CargaListasCasillas(e);
    const QString n = QString::number(casilla);
    // The order has to follow the numbers of Concepto: first category is 1, work 2, second
    // category 3. A box of the second category is found at i = 2 and asks for Concepto(3).
    const QStringList* listas[] = {&e.aCasillasPrimera, &e.aCasillasTrabajo, &e.aCasillasSegunda};
    for (int i = 0; i < 3; ++i)
        if (listas[i]->contains(n) && !v_.Concepto(i + 1))
            return false;
    return true;
}

// True when there is no finding. Outside report mode the first finding is shown as a message and
// ends the checks, silent mode included. For a new declaration it also writes the year and the
// declarant into the state, so it is more than a test.
bool ReglasConsistencia::ValIdent(ModoValidacion modo)
{
    errorLectura_ = {};
    const bool informe = modo == ModoValidacion::Informa;
    bool resultado = true;
    // The combo text begins with the eleven digits of the RUC; what follows is cut off. An empty
    // result means that no declarant is chosen.
    const QString rucCombo = Trim(Left(v_.TextoCmbRuc(), 11));

    // One finding: in report mode a line of the list, otherwise a message and the end of the checks.
    auto hallazgo = [&](const QString& texto, bool conSufijo) {
        // Stands in for the member of the same name inside this method and keeps its sense, true
        // for stop, but writes to the list directly or shows a message instead of going through
        // DatoMal.
        resultado = false;
        mensaje_ = texto;
        if (informe) {
            escribeLinea(conSufijo ? texto + kSufijoIdent : texto);
            return false;
        }
        v_.MuestraPrimeraPestana();
        rt::MsgBox(texto, rt::MsgButtons::Ok, rt::MsgIcon::Critical, v_.Titulo());
        return true;
    };

    if (nueva()) {
        // Whether the form exists is known, or nothing is decided on it.
        const Lectura<bool> existe = existeCabecera(rucCombo);
        if (!existe.ok()) {
            v_.MuestraPrimeraPestana();
            return fallaLectura(existe.error(), modo);
        }
        // An existing form is shown as a message in both modes and does not become a line of the
        // list. A report still goes on afterwards with its result already false, and the state
        // keeps its former declarant.
        if (*existe) {
            v_.MuestraPrimeraPestana();
            v_.PonPeriodoBarra(periodo());
            mensaje_ = kYaExiste;
            rt::MsgBox(kYaExiste, rt::MsgButtons::Ok, rt::MsgIcon::Critical, v_.Titulo());
            resultado = false;
            if (!informe)
                return false;
        } else {
            // Done only when the form is not stored yet. From here on ruc() gives this declarant,
            // both for Obliga below and for the rules that follow. The period bar is set after it,
            // because periodo() reads the year just stored.
            if (s_.estado) {
                s_.estado->sEjercicio = QString::fromLatin1(kEjercicio);
                s_.estado->sRucDeclarante = rucCombo;
            }
            v_.PonPeriodoBarra(periodo());
            (void)v_.CargaParametros(); // a failure is shown; the tax unit read at the opening stays
        }
        if (rucCombo.isEmpty()) {
            if (!informe)
                v_.FocoCmbRuc();
            if (hallazgo(QStringLiteral("Debe seleccionar un declarante"), true))
                return false;
        }
    }
    const bool algunConcepto = v_.Concepto(1) || v_.Concepto(2) || v_.Concepto(3);
    if (!algunConcepto && hallazgo(kTipoRenta, false))
        return false;
    if (v_.OpcionElegida(Opcion::Som) < 0 && hallazgo(QStringLiteral("Indique si va usar el archivo personalizado "), true))
        return false;
    const int rectifica = v_.OpcionElegida(Opcion::Rectifica);
    if (rectifica < 0 && hallazgo(QStringLiteral("Indique si es rectificatoria"), true))
        return false;
    // Reached without an income type just in report mode, since otherwise the rule above has
    // already returned. A report on a correction thus lists both lines for the same lack.
    if (rectifica == 1 && !algunConcepto && hallazgo(QStringLiteral("Indique el concepto a rectificar"), true))
        return false;
    // The answer to use the personalised file holds only if that file has been imported for this
    // declarant and year. The declarant comes from the state and not from the combo, so for a new
    // declaration the block above must have run first.
    if (v_.OpcionElegida(Opcion::Som) == 1) {
        const Lectura<bool> importado = Obliga(ruc());
        if (!importado.ok()) {
            v_.MuestraPrimeraPestana();
            return fallaLectura(importado.error(), modo);
        }
        if (!*importado
            && hallazgo(QStringLiteral("Si indicó que utilizará la información proporcionada por TAVRO debe importar el "
                                       "archivo personalizado"),
                        true))
            return false;
    }
    return resultado;
}

// Just the search for a stored form, for new declarations; an existing one passes at once. Unlike
// ValIdent it changes neither the state nor mensaje_. False means that the form exists or that the
// read failed, and errorLectura_ tells which.
bool ReglasConsistencia::ValIdent2(ModoValidacion modo)
{
    errorLectura_ = {};
    if (!nueva())
        return true;
    const QString rucCombo = Trim(Left(v_.TextoCmbRuc(), 11));
    const Lectura<bool> existe = existeCabecera(rucCombo);
    if (!existe.ok())
        return fallaLectura(existe.error(), modo);
    if (!*existe)
        return true;
    v_.MuestraPrimeraPestana();
    v_.PonPeriodoBarra(periodo());
    rt::MsgBox(kYaExiste, rt::MsgButtons::Ok, rt::MsgIcon::Critical, v_.Titulo());
    return false;
}

// Whether the personalised file of this RUC has been imported for the year in hand. With no
// service set the answer is no, so ValIdent then makes a finding when its use was chosen.
Lectura<bool> ReglasConsistencia::Obliga(const QString& sRuc)
{
    return s_.Importado ? s_.Importado(sRuc, periodo()) : Lectura<bool>(false);
}
