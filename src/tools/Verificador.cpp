/*
 * Checks the stored boxes of a declaration against their detail tables, against the boxes that
 * compose them and against the imported amounts, and lists the differences in a numbered text
 * file. VerificacionCasillas loads the boxes once and hands findings to a callback;
 * EjecutaVerificador passes them to InformeInconsistencias, which puts the file in place on
 * Cierra. A finding lets the checks go on, while an unreadable amount or a failed query ends them
 * with an exception. The program returns 0 without findings, 1 with findings, 2 on failure and 3
 * when another run holds the lock.
 */
#include "tools/Verificador.h"

#include "declaration/model/DetalleCasillas.h"

#include "platform/db/Amounts.h"
#include "platform/db/Database.h"
#include "platform/hostconfig/HostConfig.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/Formulario.h"
#include "platform/runtime/SafeFile.h"
#include "platform/runtime/Strings.h"
#include "tools/Entorno.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

using herramientas::Lanza;
using herramientas::Consulta;
using herramientas::LanzaBase;

namespace {

const QString sFormulario = QString::fromLatin1(kFormulario);

// A box that must equal the sum of `suma` less the sum of `resta`. For box 156, with 1000 in 368,
// 200 in 369 and 50 in 370, the expected amount is 750.
struct Grupo {
    int total;
    QList<int> suma;
    QList<int> resta;
};

const Grupo kGrupos[] = {
    {102, {557, 558}, {}},
    {156, {368}, {369, 370}},
    {125, {563}, {564, 565}},
};

// Box of the box-difference table -> box in which the save stores its imported amount.
int CasillaImportada(int casilla)
{
    // 0 stands for a box without a counterpart, which the caller skips. A new imported box needs
    // its pair here, or its row in the difference table is passed over without a finding.
    switch (casilla) {
    case 100:
        return 371;
    case 133:
        return 372;
    case 350:
        return 374;
    case 358:
        return 375;
    case 359:
        return 376;
    case 107:
        return 377;
    case 108:
        return 378;
    case 111:
        return 379;
    case 522:
        return 380;
    case 127:
        return 381;
    case 130:
        return 382;
    case 131:
        return 383;
    case 128:
        return 384;
    default:
        return 0;
    }
}

rt::Decimal NumeroDeCasilla(const QString& valor, int casilla)
{
    rt::Decimal d;
    const QString donde = herramientas::CasillaConValor(casilla, valor);
    // Text that is no number is reported as a type mismatch before the rule of the box is applied.
    // The sign is kept in the result, and the callers decide whether it counts.
    if (!rt::ParseNumber(valor, &d))
        Lanza(herramientas::kTiposNoCoinciden, donde);
    herramientas::CompruebaCasilla(casilla, valor);
    return d;
}

// The detail total as the database hands it over, a number written with at most 15 significant
// digits: a total with more integer digits than that leaves its last places rounded.
rt::Decimal QuinceCifras(const rt::Decimal& total)
{
    // abs() keeps the minus sign from being counted as a digit, and an amount below 1 has no
    // integer digits. With 16 integer digits the total is rounded to 15 - 16 = -1 places, that is
    // to tens: 1234567890123456 becomes 1234567890123460.
    const int enteras = total.abs() < rt::Decimal(1) ? 0 : int(total.abs().truncate().toString().size());
    if (enteras + rt::Decimal::kScaleDigits <= 15)
        return total;
    return total.round(15 - enteras);
}

// A stored amount the register amount rule refuses, as the checks end on it: one that is no number as a type
// mismatch, any other as its own error, each naming where it is stored.
ErrorTecnico ErrorDeMonto(const db::DbError& e)
{
    if (e.number == db::jet::TypeConversion)
        return herramientas::Error(herramientas::kTiposNoCoinciden, e.description);
    return herramientas::ErrorBase(e);
}

QString TextoHallazgoComparacion(int casilla, const QString& tabla)
{
    // The texts begin with ")" because GrabaHallazgo puts the number in front, as in "007) El
    // valor". Boxes 386 and 540 have a wording of their own that names neither box nor table.
    if (casilla == 386)
        return QStringLiteral(") El valor de otras rentas exoneradas  no coincide con el detalle del asistente "
                              "(Información complementaria).");
    if (casilla == 540)
        return QStringLiteral(") El valor de otras rentas Inafectas  no coincide con el detalle del asistente "
                              "(Información complementaria).");
    return QStringLiteral(") El valor de la casilla %1 no coincide con el detalle del asistente. (TABLA %2)")
        .arg(casilla)
        .arg(tabla);
}

} // namespace

ClaveVerificacion ClaveVerificacion::DeLinea(const LineaComandoDeclaracion& linea)
{
    ClaveVerificacion c;
    // The type becomes a number, so "06", " 6" and "6 " select the same rows. The week and the
    // last two digits of the period are left out: the checks select by year.
    c.tipDoc = linea.tipDocNumero();
    c.docId = linea.docIdSinBlancos();
    c.formulario = linea.formulario;
    c.anio = linea.anio;
    return c;
}

// ---- report file ----

InformeInconsistencias::InformeInconsistencias() = default;
InformeInconsistencias::~InformeInconsistencias() = default;

bool InformeInconsistencias::abierto() const { return archivo_ && archivo_->isOpen(); }

void InformeInconsistencias::Abre(const QString& ruta, const QDateTime& momento)
{
    archivo_ = std::make_unique<rt::AtomicFile>(ruta, herramientas::kModoSalida);
    hallazgos_ = 0;
    // The file object is dropped before the error is raised, so abierto() answers false and a
    // later call can start again. The folder is tested to tell a missing path from a file that
    // cannot be opened.
    if (!archivo_->open().ok()) {
        archivo_.reset();
        const bool carpeta = QFileInfo(ruta).absoluteDir().exists();
        Lanza(carpeta ? herramientas::kErrorAccesoArchivo : herramientas::kRutaNoEncontrada, ruta);
    }
    GrabaLinea(momento.toString(QStringLiteral("dd/MM/yyyy")) + QString(70, QLatin1Char(' ')) + momento.toString(QStringLiteral("HH:mm:ss")));
    GrabaLinea(QStringLiteral(" "));
    GrabaLinea(QStringLiteral(" "));
    GrabaLinea(QString(11, QLatin1Char(' ')) + QStringLiteral("Resumen de Inconsistencias en Información a Enviar - Formulario ") + sFormulario);
}

void InformeInconsistencias::GrabaLinea(const QString& texto)
{
    const QString linea = texto.trimmed().isEmpty() ? QStringLiteral(" ") : texto;
    if (!abierto() || !archivo_->write(linea.toUtf8() + "\r\n"))
        Lanza(herramientas::kErrorAccesoArchivo, archivo_ ? archivo_->path() : QString());
}

void InformeInconsistencias::GrabaHallazgo(const QString& texto)
{
    // Numbers start at 1 and are padded to three digits; from 1000 on they take the width they
    // need. The same counter tells EjecutaVerificador whether there is anything to report.
    hallazgos_ += 1;
    GrabaLinea(QStringLiteral("%1").arg(hallazgos_, 3, 10, QLatin1Char('0')) + texto);
}

// Nothing is committed here, so a file already at the final path is left as it was.
void InformeInconsistencias::Descarta() { archivo_.reset(); }

rt::Status InformeInconsistencias::Cierra()
{
    // A report that is not open closes with success, so the failure path can call this without
    // asking. The file object goes even when the commit fails, and the returned status is what
    // tells the caller.
    if (!abierto())
        return {};
    rt::Status hecho = archivo_->commit();
    archivo_.reset();
    return hecho;
}

// ---- checks ----

void VerificacionCasillas::CargaCasillas()
{
    if (cargadas_)
        return;
    auto rs = Consulta(base_,
                       QStringLiteral("SELECT CASILLA, I_VALOR FROM DET WHERE tip_doc_d = ? AND DOC_ID_D = ? "
                                      "AND periodo = ? AND Formulario = ? ORDER BY Semana"),
                       {clave_.tipDoc, clave_.docId, clave_.anio, clave_.formulario});
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString casilla = rs->Fields(0).toString().trimmed();
        bool ok = false;
        const int n = casilla.toInt(&ok);
        // Rows come ordered by week and the first one of a box is kept, so with weeks 1 and 2 the
        // value of week 1 counts. A box text that is no whole number is skipped. A null value is
        // stored as it is and becomes an error when LeeCasilla is asked for that box.
        if (!ok || casillas_.contains(n))
            continue;
        casillas_.insert(n, rs->Fields(1));
    }
    // Set after the loop, so a read that fails is not taken for a complete load.
    cargadas_ = true;
}

bool VerificacionCasillas::ExisteDeclaracion()
{
    CargaCasillas();
    // Boxes alone prove the declaration. The header is counted when there are none, so a header
    // without boxes is still verified.
    if (!casillas_.isEmpty())
        return true;
    const db::Result<QVariant> n = base_.scalar(QStringLiteral("SELECT COUNT(*) FROM CAB WHERE tip_doc_d = ? AND DOC_ID_D = ? "
                                                               "AND periodo = ? AND Formulario = ?"),
                                                {clave_.tipDoc, clave_.docId, clave_.anio, clave_.formulario});
    if (!n.ok())
        LanzaBase(n.error());
    return n->toInt() > 0;
}

QString VerificacionCasillas::LeeCasilla(int casilla)
{
    CargaCasillas();
    const auto it = casillas_.constFind(casilla);
    // No row gives empty text, while a row with a null is an error. As a row may also hold empty
    // text, whether a box has a row must be asked of ExisteCasilla.
    if (it == casillas_.constEnd())
        return QString();
    if (it->isNull())
        Lanza(herramientas::kUsoNoValidoNull, QStringLiteral("DET.I_VALOR de la casilla %1").arg(casilla));
    return it->toString();
}

bool VerificacionCasillas::ExisteCasilla(int casilla)
{
    CargaCasillas();
    return casillas_.contains(casilla);
}

QString VerificacionCasillas::SumaDetalleTexto(const QString& tabla, const QString& campo, int casilla)
{
    // Table and field names come from the fixed tables above, never from outside.
    const db::Result<db::AmountTotal> total =
        db::SumRegisterAmounts(base_, tabla, campo,
                               QStringLiteral(" FROM %1 WHERE tip_doc_d = ? AND doc_id_d = ? AND periodo = ? "
                                              "AND formulario = ? AND casilla = ?")
                                   .arg(tabla),
                               {clave_.tipDoc, clave_.docId, clave_.anio, clave_.formulario, NumeroCasilla(casilla)});
    // A refused amount raises an error, so no partial total is returned. The total travels as text
    // and Ejecuta parses it back.
    if (!total.ok())
        throw ErrorDeMonto(total.error());
    return total->sum.toString();
}

void VerificacionCasillas::CompruebaMontosDeRegistros()
{
    // The values must follow the order of the four placeholders in the filter below. The filter is
    // the same for each register table, and the callback varies just the table name.
    const QVariantList clave = {clave_.tipDoc, clave_.docId, clave_.anio, clave_.formulario};
    const db::Result<QList<casillas::RehusadoDeRegistro>> rehusados =
        casillas::MontosRehusadosDeRegistros(base_, [&clave](const db::RegisterAmountKind& k) {
            return casillas::FilasDeRegistro{QString::fromLatin1(k.table),
                                             QStringLiteral("tip_doc_d = ? AND doc_id_d = ? AND periodo = ? AND formulario = ?"), clave};
        });
    if (!rehusados.ok())
        LanzaBase(rehusados.error());
    if (rehusados->isEmpty())
        return;
    // The refused amounts are gathered into one exception, so the report can list them together
    // and does not stop at the first.
    std::vector<ErrorTecnico> errores;
    for (const casillas::RehusadoDeRegistro& m : *rehusados)
        errores.push_back(ErrorDeMonto(m.error));
    throw MontosRehusados(std::move(errores));
}

// Findings are handed over as they are found, so some may already be in the report when a later
// check throws. A finding in one check does not keep the next from running.
void VerificacionCasillas::Ejecuta(const std::function<void(const QString&)>& hallazgo)
{
    // Every stored register amount read by its rule: no total is compared over one it refuses.
    CompruebaMontosDeRegistros();

    // 1. Boxes against their detail tables.
    for (const casillas::DetalleCasilla& c : casillas::DetallesDeCasillas()) {
        const QString tabla = QString::fromLatin1(c.tabla);
        rt::Decimal total = rt::Decimal::parse(SumaDetalleTexto(tabla, QString::fromLatin1(c.campo), c.casilla)).value();
        // Box 107 is not compared below zero: a detail total of -300 counts as 0.
        if (c.casilla == 107 && total.isNegative())
            total = rt::Decimal();
        const QString valor = LeeCasilla(c.casilla);
        bool pasa;
        if (!valor.isEmpty()) {
            // The total is brought to 15 digits and then to a whole number, so 1499.60 matches a
            // box of 1500. The sign is taken off the box alone: a box of -1500 passes too, while a
            // detail total of -1500 does not.
            pasa = QuinceCifras(total).round(0) == NumeroDeCasilla(valor, c.casilla).abs();
        } else {
            // An empty box passes when its table has no rows for it. Rows are counted, not added,
            // so details that cancel out to 0 are still a finding.
            const db::Result<QVariant> filas = base_.scalar(
                QStringLiteral("SELECT COUNT(*) FROM %1 WHERE tip_doc_d = 6 AND doc_id_d = ? AND periodo = ? "
                               "AND formulario = ? AND casilla = ?")
                    .arg(tabla),
                {clave_.docId, clave_.anio, sFormulario, NumeroCasilla(c.casilla)});
            if (!filas.ok())
                LanzaBase(filas.error());
            pasa = filas->toInt() == 0;
        }
        if (!pasa)
            hallazgo(TextoHallazgoComparacion(c.casilla, tabla));
    }

    // 2. Boxes against the boxes that make them up.
    for (const Grupo& g : kGrupos) {
        // An empty total without parts passes and one with parts is reported. A total without
        // parts is reported even when it is "0"; otherwise the amounts are compared. Parts are
        // judged by their rows, not by their amounts.
        const QString valor = LeeCasilla(g.total);
        bool algunaParte = false;
        for (int p : g.suma + g.resta)
            algunaParte = algunaParte || ExisteCasilla(p);
        if (valor.isEmpty()) {
            if (algunaParte)
                hallazgo(QStringLiteral(") La casilla %1 esta vacia y tiene detalle.").arg(g.total));
            continue;
        }
        const QString noCoincide = QStringLiteral(") El valor de la casilla %1 no coincide con el detalle.").arg(g.total);
        if (!algunaParte) {
            hallazgo(noCoincide);
            continue;
        }
        const rt::Decimal declarado = NumeroDeCasilla(valor, g.total);
        // A part without a row adds nothing. With 500 in 563, 100 in 564 and no row for 565, box
        // 125 must hold 400; as signs are dropped on both sides, -400 passes too.
        rt::Decimal suma;
        for (int p : g.suma)
            if (ExisteCasilla(p))
                suma += NumeroDeCasilla(LeeCasilla(p), p);
        for (int p : g.resta)
            if (ExisteCasilla(p))
                suma -= NumeroDeCasilla(LeeCasilla(p), p);
        // A sum at the limit has lost its true value and could match or differ by accident, so it
        // ends the checks with an error.
        if (suma.atLimit())
            herramientas::LanzaDesbordamiento(QStringLiteral("suma del detalle de la casilla %1").arg(g.total));
        if (declarado.abs() != suma.abs())
            hallazgo(noCoincide);
    }

    // 3. Imported amounts recorded at save against the boxes that hold them.
    auto rs = Consulta(base_,
                       QStringLiteral("SELECT Casilla, Mto_importa FROM F0735DIFCAS WHERE tip_doc_d = ? "
                                      "AND doc_id_d = ? AND periodo = ? AND formulario = ?"),
                       {clave_.tipDoc, clave_.docId, clave_.anio, clave_.formulario});
    for (; !rs->Eof(); rs->MoveNext()) {
        const QVariant casilla = rs->Fields(0);
        const QVariant importe = rs->Fields(1);
        if (casilla.isNull() || importe.isNull())
            Lanza(herramientas::kUsoNoValidoNull, QStringLiteral("F0735DIFCAS"));
        bool ok = false;
        const int n = casilla.toString().trimmed().toInt(&ok);
        const int destino = ok ? CasillaImportada(n) : 0;
        if (destino == 0)
            continue;
        // Compared as text and not as numbers, so "100" and "100.00" differ. A target box without
        // a row reads as empty, which makes a recorded amount without its box a finding.
        if (LeeCasilla(destino) != importe.toString())
            hallazgo(QStringLiteral(") El valor grabado en la tabla de diferencia de casillas no coincide con el "
                                    "monto grabado en la casilla %1")
                         .arg(destino));
    }
}

bool VerificaDeclaracion(db::Database& base, const ClaveVerificacion& clave,
                         const std::function<void(const QString&)>& hallazgo)
{
    // Covers the existence test and the three checks, so they judge the same state of the
    // declaration.
    herramientas::Instantanea instantanea(base);
    VerificacionCasillas verificacion(base, clave);
    if (!verificacion.ExisteDeclaracion())
        return false;
    verificacion.Ejecuta(hallazgo);
    return true;
}

// ---- program ----

namespace {

const QString kTituloValidacion = QStringLiteral("Validación");
const QString kTituloEjecucion = QStringLiteral("Error de Ejecución");

// The failure marker: exactly "0744 ERROR", replacing any older file (or link). The reason when not written.
rt::Status GrabaMarcaError(const QString& ruta)
{
    return rt::WriteFileAtomically(ruta, (sFormulario + QStringLiteral(" ERROR\r\n")).toUtf8(), herramientas::kModoSalida);
}

// The message of a file that could not be written, with the reason (which names its owner and what to do).
QString NoSeGrabo(const QString& ruta, const rt::Status& motivo)
{
    return QStringLiteral("No se pudo grabar el archivo ") + ruta + QLatin1Char('\n') + motivo.reason();
}

} // namespace

int EjecutaVerificador(const QString& lineaComando)
{
    using herramientas::Mensaje;
    const LineaComandoDeclaracion linea = LineaComandoDeclaracion::Corta(lineaComando);
    if (const rt::Status valida = linea.Valida(); !valida.ok()) {
        Mensaje(QStringLiteral("La línea de comando no es válida: ") + valida.reason(), kTituloValidacion,
                rt::MsgIcon::Critical);
        return 2;
    }

    const hostcfg::Options opciones = hostcfg::Options::Read();
    if (!opciones.refusal.isEmpty()) {
        Mensaje(opciones.refusal, kTituloEjecucion, rt::MsgIcon::Critical);
        return 2;
    }
    const QString& sysPath = opciones.sysPath;
    // The tests run from left to right and share one message. setCurrent also makes the system
    // folder the base of relative paths for the rest of the run.
    if (sysPath.isEmpty() || !QFileInfo(sysPath).isDir() || !QDir::setCurrent(sysPath)) {
        Mensaje(QStringLiteral("No existe la carpeta del sistema indicada en KV000.INI: ") + sysPath,
                kTituloEjecucion, rt::MsgIcon::Critical);
        return 2;
    }

    // The lock is taken before leftovers are removed or a report is opened, and `bloqueo` lives
    // until this function returns, so two runs on the same system folder do not work on these
    // files at once.
    const QString rutaBloqueo = QDir(sysPath).filePath(QStringLiteral("0744CNSINF.lck"));
    herramientas::BloqueoEjecucion bloqueo;
    const rt::Result<herramientas::BloqueoEjecucion::Estado> tomado = bloqueo.Toma(rutaBloqueo);
    if (!tomado.ok()) {
        Mensaje(QStringLiteral("No se pudo crear el archivo de bloqueo ") + rutaBloqueo + QStringLiteral(": ") + tomado.reason(),
                kTituloEjecucion, rt::MsgIcon::Critical);
        return 2;
    }
    if (tomado.value() == herramientas::BloqueoEjecucion::Ocupado) {
        Mensaje(QStringLiteral("La aplicación ya se encuentra en Ejecución"), QStringLiteral("Presentación Telemática"),
                rt::MsgIcon::Information);
        return 3;
    }

    const QString carpetaTrabajo = hostcfg::JoinPath(sysPath, hostcfg::kWorkFolder) + QLatin1Char('/');
    // Report and marker are named by the full key, with period and week, although the checks
    // select by year. The leftovers pattern below mirrors this key: two characters of type, up to
    // 15 digits of number, the form, and seven digits for period and week.
    const QString clave = linea.ClaveVerificador();
    const QString rutaInforme = carpetaTrabajo + clave + QStringLiteral(".ERR");
    const QString rutaMarca = carpetaTrabajo + clave + QStringLiteral(".TXT");
    // The temporaries of the report and the marker that killed runs left (a running copy holds its own): only
    // those of this program's own names (a verification key of this form, see ClaveVerificador), never those
    // of another program that shares the folder.
    static const QRegularExpression restos = rt::AtomicTemporaryPattern(
        QStringLiteral("[0-9 ]{2}[0-9]{1,15}%1[0-9]{7}\\.(?:ERR|TXT)").arg(sFormulario));
    (void)herramientas::EliminaRestos(carpetaTrabajo, restos);

    InformeInconsistencias informe;
    // A failed verification: the error lines in the report (created when not yet open), the marker.
    auto falla = [&](const QStringList& lineasError) {
        // The report may be closed at this point or already hold findings; in the second case the
        // error lines continue their numbering. Trouble with the report is shown but does not keep
        // the marker from being written, so the failure is still signalled.
        try {
            if (!informe.abierto())
                informe.Abre(rutaInforme, QDateTime::currentDateTime());
            for (const QString& lineaError : lineasError)
                informe.GrabaHallazgo(lineaError);
        } catch (const ErrorTecnico& e) {
            Mensaje(QStringLiteral("No se pudo grabar el archivo ") + rutaInforme + QLatin1Char('\n') + e.texto(),
                    kTituloEjecucion, rt::MsgIcon::Critical);
        }
        if (const rt::Status cerrado = informe.Cierra(); !cerrado.ok())
            Mensaje(NoSeGrabo(rutaInforme, cerrado), kTituloEjecucion, rt::MsgIcon::Critical);
        if (const rt::Status marca = GrabaMarcaError(rutaMarca); !marca.ok())
            Mensaje(NoSeGrabo(rutaMarca, marca), kTituloEjecucion, rt::MsgIcon::Critical);
        return 2;
    };

    // Connection: the workgroup key, the logon (a setting), the database.
    const QString grupoTrabajo = hostcfg::WorkgroupFile(sysPath);
    hostcfg::RecordWorkgroup(opciones.iniPath, grupoTrabajo);
    auto conexion = hostcfg::Connect(opciones.iniPath, opciones.DatabaseFile(), grupoTrabajo);
    if (!conexion.ok()) {
        rt::MsgBox(hostcfg::ConnectionMessage(conexion.error(), QStringLiteral("- Base esta bloqueda")),
                   rt::MsgButtons::Ok, rt::MsgIcon::None, QStringLiteral("Error de Conección"));
        return falla({QStringLiteral(") Error de conexión con la base de datos: %1").arg(conexion.error().number)});
    }
    const std::unique_ptr<db::Database> abierta = conexion.take();
    db::Database& base = *abierta;

    try {
        informe.Abre(rutaInforme, QDateTime::currentDateTime());
    } catch (const ErrorTecnico& e) {
        Mensaje(QStringLiteral("Error en la validación de las casillas"), kTituloValidacion, rt::MsgIcon::Critical);
        // When the opening itself failed, `falla` tries it once more before it goes on to the
        // marker.
        return falla({QStringLiteral(") Error en la validación de las casillas: ") + e.texto()});
    }

    try {
        if (!VerificaDeclaracion(base, ClaveVerificacion::DeLinea(linea),
                                 [&](const QString& h) { informe.GrabaHallazgo(h); })) {
            Mensaje(QStringLiteral("No existe la declaración a verificar."), kTituloValidacion, rt::MsgIcon::Critical);
            return falla({QStringLiteral(") No existe la declaración a verificar.")});
        }
    } catch (const ErrorTecnico& e) {
        Mensaje(QStringLiteral("Error en la validación de las casillas"), kTituloValidacion, rt::MsgIcon::Critical);
        // Each refused stored amount is named on a line of its own.
        const auto* montos = dynamic_cast<const MontosRehusados*>(&e);
        QStringList lineas;
        // An error of another kind becomes a list of one, so both cases share this loop.
        for (const ErrorTecnico& error : montos ? montos->Errores() : std::vector<ErrorTecnico>{e})
            lineas << QStringLiteral(") Error en la validación de las casillas: %1 - %2").arg(QString::number(error.numero()), error.texto());
        return falla(lineas);
    }
    if (informe.hallazgos() == 0) {
        // Nothing to report: the new report is dropped and an older one removed.
        informe.Descarta();
        const QFileInfo anterior(rutaInforme);
        // exists() follows links, so a link whose target is gone is caught by isSymLink(). An old
        // report left in place would pass for the result of this run, so a failed removal counts
        // as a failure.
        if ((anterior.exists() || anterior.isSymLink()) && !QFile::remove(rutaInforme)) {
            Mensaje(QStringLiteral("No se pudo eliminar el archivo ") + rutaInforme, kTituloEjecucion,
                    rt::MsgIcon::Critical);
            return 2;
        }
        return 0;
    }

    // The report is put in place before the message sends the user to it.
    if (const rt::Status cerrado = informe.Cierra(); !cerrado.ok()) {
        Mensaje(NoSeGrabo(rutaInforme, cerrado), kTituloEjecucion, rt::MsgIcon::Critical);
        return 2;
    }
    Mensaje(QStringLiteral("Existen datos inconsistentes en la información a enviar. Revisar el archivo ") + rutaInforme,
            QStringLiteral("Error en la información a enviar"), rt::MsgIcon::Critical);
    // The marker is written for findings too, not just for failures. If it cannot be written, the
    // result is 2 and not 1.
    if (const rt::Status marca = GrabaMarcaError(rutaMarca); !marca.ok()) {
        Mensaje(NoSeGrabo(rutaMarca, marca), kTituloEjecucion, rt::MsgIcon::Critical);
        return 2;
    }
    return 1;
}
