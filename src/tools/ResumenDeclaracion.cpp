/*
 * Loads the figures of one declaration and prints them twice, as a short text summary and as a
 * one-sheet spool document, both from the same DatosResumen. EjecutaReporte drives the run: it
 * checks the line, connects, clears leftovers, reads under one snapshot, writes the text to a
 * temporary file, registers the spool file and last makes two copies named after the declaration.
 * Amounts stay as stored text until a row or total is printed, so a bad one surfaces while a
 * report is being built. Errors raised there travel as exceptions to the handler at the end of the
 * run.
 */
#include "tools/ResumenDeclaracion.h"

#include "platform/db/Params.h"
#include "platform/db/Database.h"
#include "platform/hostconfig/HostConfig.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Formulario.h"
#include "platform/runtime/SafeFile.h"
#include "platform/runtime/Strings.h"
#include "printing/ImpLinea.h"
#include "printing/spool/RegistroSpool.h"
#include "tools/Entorno.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

using herramientas::Lanza;
using herramientas::Consulta;
using herramientas::LanzaBase;

namespace {

// Width decides between the grouped and the plain mask. Nine digits with separators take 11
// characters ("999,999,999") and fit a 12-wide cell, ten would take 13; without separators up to
// 12 digits fit.
const QString kMascaraDeuda = QStringLiteral("###,###,###,##0");
const QString kMascaraPagoSpool = QStringLiteral("#,###,###,###,##0");
const QString kMascaraSinGrupos = QStringLiteral("###########0");

QString Blancos(int n) { return QString(n, QLatin1Char(' ')); }

QString TextoNoNulo(const QVariant& v, const QString& campo)
{
    if (v.isNull())
        Lanza(herramientas::kUsoNoValidoNull, campo);
    return v.toString();
}

// The declarant's name from the host's taxpayers; false when there is no row.
bool BuscaDeclarante(db::Database& base, const LineaComandoDeclaracion& linea, QString* nombre)
{
    // The type is fixed at 6 in the query, so the document number alone selects the row. Its
    // padding blanks are cut first.
    auto rs = Consulta(base, QStringLiteral("SELECT Nombre FROM CONT WHERE Doc_id_d = ? AND Tip_doc_d = 6"),
                       {rt::RTrim(linea.docId)});
    if (rs->Eof())
        return false;
    *nombre = TextoNoNulo(rs->Fields(0), QStringLiteral("CONT.Nombre"));
    return true;
}

QString Fecha(const QDateTime& momento) { return momento.toString(QStringLiteral("dd/MM/yyyy")); }

// Cell of a box: only when its text is numeric; an amount the box cannot take (the box rule) is no cell
// but an error.
void AgregaCasilla(QString& linea, int casilla, const QString& valor, const QString& mascara, int ancho)
{
    rt::Decimal d;
    if (!rt::IsNumeric(valor) || !rt::ParseNumber(valor, &d))
        return;
    herramientas::CompruebaCasilla(casilla, valor);
    AgregaImporte(linea, d, mascara, ancho);
}

// The length of the stored text picks the mask: "1234567" is printed as "1,234,567", while
// "1234567890" goes without separators to stay inside its 12-wide cell.
QString MascaraFilaTexto(const QString& valor) { return valor.size() <= 9 ? kMascaraDeuda : kMascaraSinGrupos; }

} // namespace

// ---- figures ----

QString FigurasResumen::Casilla(int n) const
{
    // A number between the two stored ranges, such as 721, gives the same empty text as a box
    // without a row.
    if (n >= 1 && n <= 700)
        return aValor[n];
    if (n >= 800 && n <= 999)
        return aValor800[n - 800];
    return QString();
}

bool FigurasResumen::Rectificatoria() const
{
    const QString v = Casilla(871);
    return v != QLatin1String("0") && !v.trimmed().isEmpty();
}

QString FigurasResumen::TextoPago() const
{
    return bPagoEfectivo ? QStringLiteral("EFECTIVO") : QStringLiteral("CHEQUE");
}

rt::Decimal FigurasResumen::TotalDeuda() const
{
    // Box 171 holds one flag per position: the first for 164, the second for 146, the last for
    // 365. With "101" the total is 164 plus 365, and box 146 is neither added nor checked.
    const QString flags = Casilla(171);
    // The check comes first because MontoCasilla turns text it cannot read into 0, which would
    // hide a bad amount in the total.
    auto monto = [this](int n) {
        herramientas::CompruebaCasilla(n, Casilla(n));
        return MontoCasilla(Casilla(n));
    };
    rt::Decimal total;
    if (rt::Left(flags, 1) == QLatin1String("1"))
        total = monto(164);
    if (rt::Mid(flags, 2, 1) == QLatin1String("1"))
        total += monto(146);
    if (rt::Right(flags, 1) == QLatin1String("1"))
        total += monto(365);
    // A sum beyond the range stops at the limit, so a total standing there is not a true sum and
    // must not be printed.
    if (total.atLimit())
        herramientas::LanzaDesbordamiento(QStringLiteral("total de la deuda: casillas 164, 146 y 365"));
    return total;
}

rt::Decimal MontoCasilla(const QString& valor)
{
    if (valor.trimmed().isEmpty())
        return {};
    // Format makes a whole number of the text, AmountOf reads it, and then the sign goes:
    // "-1234.40" becomes "-1234" and then 1234.
    return rt::AmountOf(rt::Format(valor, QStringLiteral("##############0"))).abs();
}

void AgregaImporte(QString& linea, const rt::Decimal& valor, const QString& mascara, int ancho)
{
    const QString s = rt::Format(valor, mascara);
    // This blank is added even when the amount fills or exceeds the width, so two cells never
    // touch. For 1234567 in a width of 12 with separators: this blank, three of padding, then
    // "1,234,567".
    linea += QLatin1Char(' ');
    if (s.size() < ancho)
        linea += Blancos(ancho - int(s.size()));
    linea += s;
}

QString NombreBanco(db::Database& base, const QString& codigo)
{
    const db::Result<std::optional<QString>> funcion = db::ReadParam(base, QStringLiteral("004"), codigo);
    if (!funcion.ok())
        LanzaBase(funcion.error());
    // The name is taken from the first 36 characters of the parameter. A code without a parameter
    // gives an empty name, not an error.
    return funcion->has_value() ? rt::Trim(rt::Mid(**funcion, 1, 36)) : QString();
}

FigurasResumen CargaFiguras(db::Database& base, const LineaComandoDeclaracion& linea)
{
    FigurasResumen f;
    const QString doc = rt::RTrim(linea.docId);

    // PERIODO is matched with the four-digit year, not with the six-digit period of the line, and
    // the week is passed as a number.
    auto cab = Consulta(base,
                        QStringLiteral("SELECT nrocheque, bcolibrad FROM CAB WHERE DOC_ID_D = ? AND TIP_DOC_D = 6 "
                                       "AND PERIODO = ? AND FORMULARIO = ? AND SEMANA = ?"),
                        {doc, linea.anio, linea.formulario, linea.semanaNumero()});
    f.bExisteCabecera = !cab->Eof();
    if (f.bExisteCabecera) {
        const QVariant cheque = cab->Fields(0);
        f.sNumCheque = cheque.isNull() ? QString() : rt::Trim(cheque.toString());
        // The cheque number decides the form of payment: null and blank both mean cash. The bank
        // code is read for a cheque alone, so a null bcolibrad stops the run in that case and is
        // not looked at in the other.
        if (!f.sNumCheque.trimmed().isEmpty()) {
            f.bPagoEfectivo = false;
            f.sNombreBanco = NombreBanco(base, TextoNoNulo(cab->Fields(1), QStringLiteral("CAB.bcolibrad")));
        } else {
            f.bPagoEfectivo = true;
        }
    }

    auto det = Consulta(base,
                        QStringLiteral("SELECT CASILLA, I_VALOR FROM DET WHERE DOC_ID_D = ? AND PERIODO = ? "
                                       "AND FORMULARIO = ? AND SEMANA = ?"),
                        {doc, linea.anio, linea.formulario, linea.semanaNumero()});
    for (; !det->Eof(); det->MoveNext()) {
        // Val gives 0 for empty or non-numeric text, which lies outside both ranges, so such a row
        // is skipped below.
        const qint64 n = rt::Val(det->Fields(0).toString()).round(0).toInt64();
        if (n == 721 || n == 722 || n == 790)
            continue;
        if (!((n >= 1 && n <= 700) || (n >= 800 && n <= 999)))
            continue; // no place in the summary: skipped
        // Null is tested after the range, so a null in a box the summary does not use does not
        // stop the report. If a box has two rows, the last one read stays.
        const QString valor = TextoNoNulo(det->Fields(1), QStringLiteral("DET.I_VALOR"));
        if (n >= 800)
            f.aValor800[int(n) - 800] = valor;
        else
            f.aValor[int(n)] = valor;
    }
    return f;
}

bool LeeDatosResumen(db::Database& base, const LineaComandoDeclaracion& linea, DatosResumen* datos)
{
    herramientas::Instantanea instantanea(base);
    datos->figuras = CargaFiguras(base, linea);
    if (!datos->figuras.bExisteCabecera)
        return false;
    return BuscaDeclarante(base, linea, &datos->nombreDeclarante);
}

// ---- reports ----

QByteArray ResumenTexto(const DatosResumen& d)
{
    const FigurasResumen& f = d.figuras;
    const LineaComandoDeclaracion& l = d.linea;
    QStringList lineas;
    lineas << QStringLiteral("DOCUMENTO      : RUC ") + l.docId
           << QStringLiteral("RAZÓN SOCIAL   : ") + rt::Left(d.nombreDeclarante, 20)
           << QStringLiteral("FORMULARIO     : ") + l.formulario + QStringLiteral(" XDV RENTA OTRAS RENTAS ") + l.anio
           << QStringLiteral("PERIODO        : ") + l.anio
           << (f.Rectificatoria() ? QStringLiteral("RECTIFICATORIA : SI") : QStringLiteral("RECTIFICATORIA : NO"))
           << QStringLiteral("FORMA DE PAGO  : ") + f.TextoPago();
    if (!f.bPagoEfectivo)
        lineas << QStringLiteral("NÚMERO CHEQUE  : ") + f.sNumCheque
               << QStringLiteral("BANCO          : ") + rt::Left(f.sNombreBanco, 20);
    lineas << QString();

    // The titles fix the columns: a label of 24 characters, then twice a blank and 12 characters,
    // so the amounts end at columns 37 and 50, under the last letters of their titles. A change to
    // a label, a width or this line must keep the three in step.
    lineas << QStringLiteral("TRIBUTO                   TOTAL DEUDA   MONTO PAGO");
    auto fila = [&](const QString& etiqueta, int deuda, int pago) {
        QString s = etiqueta;
        AgregaCasilla(s, deuda, f.Casilla(deuda), MascaraFilaTexto(f.Casilla(deuda)), 12);
        AgregaCasilla(s, pago, f.Casilla(pago), MascaraFilaTexto(f.Casilla(pago)), 12);
        lineas << s;
    };
    fila(QStringLiteral("Rtas. Capital-1era.Cat. "), 164, 166);
    fila(QStringLiteral("Rtas. Capital-2da.Cat.  "), 365, 366);
    fila(QStringLiteral("Rtas. Trabajo           "), 146, 168);
    QString total = QStringLiteral("TOTAL:") + Blancos(18);
    const rt::Decimal deuda = f.TotalDeuda();
    // The digits of the amount are counted here, since a computed total has no stored text to
    // measure: 999999999 has nine and is grouped, 1000000000 has ten and is not.
    AgregaImporte(total, deuda, rt::Format(deuda, QStringLiteral("0")).size() > 9 ? kMascaraSinGrupos : kMascaraDeuda, 12);
    const QString pago = f.Casilla(598);
    AgregaCasilla(total, 598, pago, pago.size() <= 9 ? QStringLiteral("######,###,##0") : kMascaraSinGrupos, 12);
    lineas << total << QString()
           << QStringLiteral("NC ") + l.numeroNC + Blancos(2) + QStringLiteral("Fec.Generación: ") + Fecha(d.momento);

    // One blank for an empty line; a control-15 line after every 80 lines of a sheet.
    QStringList salida;
    int lineasHoja = 1;
    for (const QString& linea : lineas) {
        salida << (linea.trimmed().isEmpty() ? QStringLiteral(" ") : linea);
        if (++lineasHoja == 80) {
            lineasHoja = 0;
            salida << QString(QChar(15));
        }
    }
    return herramientas::TextoConSaltos(salida);
}

QByteArray ResumenSpool(const DatosResumen& d)
{
    const FigurasResumen& f = d.figuras;
    const LineaComandoDeclaracion& l = d.linea;
    // The document is built in memory, so the spool allocation receives finished contents, and an
    // amount that raises an error midway leaves no spool file behind.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ImpLinea imp(&buffer);
    imp.lineasPorHojaFijas = 80;
    // One sheet is declared here, in the NumeroHojas tag and in the printed "Pag. 01/01". The
    // report writes 30 lines with a cheque and 28 without, under the 80 of a sheet; if it grew
    // past that, these three would no longer be true.
    imp.iNroHojas = 1;
    imp.iLineaHoja = 0;
    imp.iPosLinea = 0;
    auto escribe = [&](QString texto) { imp.EscribeLinea(texto); };
    const QString m = Blancos(10);

    imp.EscribeEtiqueta(EtiquetaSpool::Fuente);
    imp.EscribeEtiqueta(EtiquetaSpool::NumeroHojas(1));
    escribe(QString());
    imp.EscribeEtiqueta(EtiquetaSpool::OrientacionVertical);
    imp.EscribeEtiqueta(EtiquetaSpool::ColorVentana);
    imp.iLineaHoja = 1;
    for (int i = 0; i < 4; ++i)
        escribe(QString());
    escribe(m + Fecha(d.momento) + Blancos(56) + QStringLiteral("Pag. 01/01"));
    escribe(m + d.momento.toString(QStringLiteral("HH:mm:ss")));
    escribe(QString());
    escribe(Blancos(16) + QStringLiteral("Resumen de declaración generada - Formulario ") + l.formulario);
    escribe(QString());
    escribe(m + QStringLiteral("DOCUMENTO        : RUC ") + l.docId);
    escribe(m + QStringLiteral("RAZÓN SOCIAL     : ") + d.nombreDeclarante);
    escribe(m + QStringLiteral("FORMULARIO       : ") + l.formulario + QStringLiteral(" XDV RENTA OTRAS RENTAS ") + l.anio);
    escribe(m + QStringLiteral("PERIODO          : ") + l.anio);
    escribe(m + (f.Rectificatoria() ? QStringLiteral("RECTIFICATORIA   : SI") : QStringLiteral("RECTIFICATORIA   : NO")));
    escribe(m + QStringLiteral("FORMA DE PAGO    : ") + f.TextoPago());
    if (!f.bPagoEfectivo) {
        escribe(m + QStringLiteral("NÚMERO DE CHEQUE : ") + f.sNumCheque);
        escribe(m + QStringLiteral("BANCO            : ") + f.sNombreBanco);
    }
    escribe(QString());
    escribe(QString());

    // After the margin of 10 characters, the first amount ends at column 37 and the second, 14
    // wide, at column 52, as their titles do. The wider cell holds ten grouped digits, which take
    // 13 characters.
    escribe(m + QStringLiteral("TRIBUTO                   TOTAL DEUDA     MONTO PAGO"));
    auto fila = [&](const QString& etiqueta, int deuda, int pago) {
        QString s = m + etiqueta;
        AgregaCasilla(s, deuda, f.Casilla(deuda), kMascaraDeuda, 12);
        AgregaCasilla(s, pago, f.Casilla(pago), kMascaraPagoSpool, 14);
        escribe(s);
    };
    fila(QStringLiteral("Rtas. Capital-1era.Cat. "), 164, 166);
    fila(QStringLiteral("Rtas. Capital-2da.Cat.  "), 365, 366);
    fila(QStringLiteral("Rtas. de Trabajo") + Blancos(8), 146, 168);
    QString total = m + QStringLiteral("TOTAL:") + Blancos(18);
    AgregaImporte(total, f.TotalDeuda(), kMascaraDeuda, 12);
    AgregaCasilla(total, 598, f.Casilla(598), kMascaraPagoSpool, 14);
    escribe(total);
    escribe(QString());
    escribe(m + QStringLiteral("NC ") + l.numeroNC + Blancos(8) + QStringLiteral("Fec.Generación: ") + Fecha(d.momento));
    for (int i = 0; i < 3; ++i)
        escribe(QString());
    return buffer.data();
}

// ---- spool allocation ----

QString AsignaArchivoSpool(db::Database& base, const QString& carpeta, const QString& codRep, int tipDoc,
                           const QString& docId, const QString& usuario, const QByteArray& contenido,
                           const QDateTime& momento)
{
    PedidoSpool pedido;
    pedido.carpeta = carpeta;
    pedido.codRep = codRep;
    pedido.tipDoc = tipDoc;
    pedido.docId = docId;
    pedido.usuario = usuario;
    pedido.momento = momento;
    pedido.contenido = contenido;
    const db::Result<QString> r = RegistraArchivoSpool(base, pedido);
    // The database error becomes an exception that EjecutaReporte catches, with its number and
    // text unchanged.
    if (!r.ok())
        throw ErrorTecnico(r.error().number, r.error().description);
    return r.value();
}

// ---- program ----

namespace {

// Temporary names of the text summary: hidden, with eight hexadecimal digits, never the name of a report.
const QRegularExpression& NombreTemporal()
{
    // Anchored at both ends and matched to the names GrabaTemporal makes. The two must change
    // together, or leftovers would stay in the folder.
    static const QRegularExpression patron(QStringLiteral("^\\.resumen-[0-9a-f]{8}\\.tmp$"));
    return patron;
}

// The base name of a copy of this program (see LineaComandoDeclaracion::NombreCopia): this form, the period, the
// week and the NC number. Other programs keep their files in the same folders.
QString NombreCopiaPropio() { return QString::fromLatin1(kFormulario) + QStringLiteral("[0-9]{7}[A-Za-z0-9 ]{8}"); }

// What the copies of a run leave while they are written (a killed run leaves them for good): the
// temporaries of the report's copy in the report folder and of the summary's copy in the work folder,
// by this program's own names only.
const QRegularExpression& CopiaTemporalReporte()
{
    // The pattern describes the finished copy: seven digits are the period and the week, the next
    // eight characters the NC number, and the extension is the one EjecutaReporte gives the spool
    // copy.
    static const QRegularExpression patron = rt::AtomicTemporaryPattern(NombreCopiaPropio() + QStringLiteral("\\.PRN"));
    return patron;
}

const QRegularExpression& CopiaTemporalResumen()
{
    static const QRegularExpression patron = rt::AtomicTemporaryPattern(NombreCopiaPropio() + QStringLiteral("\\.txt"));
    return patron;
}

// The text summary under a new random temporary name in `carpeta`, created exclusively.
void GrabaTemporal(const QString& carpeta, const QByteArray& contenido, herramientas::ArchivoTrabajo* temporal)
{
    if (!QFileInfo(carpeta).isDir())
        Lanza(herramientas::kRutaNoEncontrada, carpeta);
    // A name already taken is the one reason to try again with a new random number; another
    // failure ends the loop at once. After a hundred taken names the error names the folder, not a
    // file.
    for (int intento = 0; intento < 100; ++intento) {
        const QString ruta = carpeta + QStringLiteral("/.resumen-%1.tmp").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        bool existia = false;
        if (temporal->Crea(ruta, contenido, &existia))
            return;
        if (!existia)
            Lanza(herramientas::kErrorAccesoArchivo, ruta);
    }
    Lanza(herramientas::kErrorAccesoArchivo, carpeta);
}

} // namespace

int EjecutaReporte(const QString& lineaComando)
{
    using herramientas::Mensaje;
    const QString titulo = QStringLiteral("Mensaje");
    const LineaComandoDeclaracion linea = LineaComandoDeclaracion::Corta(lineaComando);
    if (const rt::Status valida = linea.Valida(); !valida.ok()) {
        Mensaje(QStringLiteral("La línea de comando no es válida: ") + valida.reason(), titulo, rt::MsgIcon::Critical);
        return 1;
    }

    // Configuration.
    const hostcfg::Options opciones = hostcfg::Options::Read();
    if (!opciones.refusal.isEmpty()) {
        Mensaje(opciones.refusal, titulo, rt::MsgIcon::Critical);
        return 1;
    }
    const QString& rutaBase = opciones.dbPath;
    const QString& usuario = opciones.sysUser;
    const QString carpetaRpt = hostcfg::JoinPath(rutaBase, hostcfg::kReportFolder);
    const QString carpetaTmp = hostcfg::JoinPath(rutaBase, hostcfg::kWorkFolder);

    // Connection.
    const QString grupoTrabajo = hostcfg::WorkgroupFile(rutaBase);
    hostcfg::RecordWorkgroup(opciones.iniPath, grupoTrabajo);
    auto conexion = hostcfg::Connect(opciones.iniPath, opciones.DatabaseFile(), grupoTrabajo);
    if (!conexion.ok()) {
        Mensaje(QStringLiteral("\n") + conexion.error().description + QStringLiteral("\nIntente nuevamente por favor."),
                titulo, rt::MsgIcon::Critical);
        return 1;
    }
    // Declared before the snapshot and the temporary file, so the connection is destroyed after
    // them, whichever way the function ends.
    const std::unique_ptr<db::Database> abierta = conexion.take();
    db::Database& base = *abierta;

    // What runs killed before they could remove it left: their text summaries, the temporaries of their
    // copies, and what remains of a spool allocation. Only the run's own temporary names, never a report.
    (void)herramientas::EliminaRestos(carpetaTmp, NombreTemporal());
    (void)herramientas::EliminaRestos(carpetaTmp, CopiaTemporalResumen());
    (void)herramientas::EliminaRestos(carpetaRpt, CopiaTemporalReporte());
    // A failure here stops the run, unlike the removals above, whose results are ignored.
    if (const db::Result<int> restos = EliminaHuerfanosSpool(base, carpetaRpt); !restos.ok()) {
        Mensaje(QStringLiteral("Error tecnico: %1\n%2\nIntente nuevamente por favor.")
                    .arg(restos.error().number)
                    .arg(restos.error().description),
                titulo, rt::MsgIcon::Critical);
        return 1;
    }

    // Declared outside the try block so that the removal after the handler can still reach it when
    // an error interrupts the run.
    herramientas::ArchivoTrabajo temporal;
    try {
        // Every read of the run from one snapshot; the spool allocation writes after it.
        herramientas::Instantanea instantanea(base);
        DatosResumen datos;
        datos.linea = linea;
        // Taken once, so both reports and the spool registration share one moment even when the
        // run crosses midnight.
        datos.momento = QDateTime::currentDateTime();
        if (!LeeDatosResumen(base, linea, &datos)) {
            Mensaje(QStringLiteral("¡No existe data para generar el reporte de envío!\r\n\n"), QStringLiteral("Error"),
                    rt::MsgIcon::Critical);
            return 1;
        }
        // The text is built and written before the spool allocation, so a refused amount or a
        // folder that cannot be written stops the run with no spool file registered.
        GrabaTemporal(carpetaTmp, ResumenTexto(datos), &temporal);

        if (!BuscaDeclarante(base, linea, &datos.nombreDeclarante)) {
            Mensaje(QStringLiteral("No existe data para Generar Reporte de Envio!!!\r\n\n"), QStringLiteral("Error"),
                    rt::MsgIcon::Critical);
            // This return does not pass the removal at the end of the function, so the file is
            // removed here.
            temporal.Elimina();
            return 1;
        }
        instantanea.Termina();
        const QString archivo = AsignaArchivoSpool(base, carpetaRpt, QStringLiteral("RP0027"), 6,
                                                   linea.docIdSinBlancos(), usuario, ResumenSpool(datos), datos.momento);

        // The numbered spool file stays as registered. The two copies carry a name that depends on
        // form, period, week and NC number alone, so a later run with the same ones replaces them.
        const QString nombreCopia = linea.NombreCopia();
        herramientas::CopiaReemplazando(carpetaRpt + QLatin1Char('/') + archivo,
                                        carpetaRpt + QLatin1Char('/') + nombreCopia + QStringLiteral(".PRN"));
        herramientas::CopiaReemplazando(temporal.ruta(), carpetaTmp + QLatin1Char('/') + nombreCopia + QStringLiteral(".txt"));
        temporal.Elimina();
        return 0;
    } catch (const rt::NumberedError& e) { // ErrorTecnico or ErrorSpool
        Mensaje(QStringLiteral("Error tecnico: %1\n%2\nIntente nuevamente por favor.").arg(e.numero()).arg(e.texto()),
                titulo, rt::MsgIcon::Critical);
    }
    // Reached after an error, whether or not the temporary file had been created. A spool file
    // registered before the error is kept.
    temporal.Elimina();
    return 1;
}
