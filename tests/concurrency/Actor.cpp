// One of the programs of the concurrency test, in a process of its own, on the host folder that
// WINDIR's KV000.INI names:
//   concurrency_actor save <rounds> <ruc>   saves the declaration of <ruc> through the main program's
//                                           store, box 133 and its payment row set to a new amount
//                                           each time;
//   concurrency_actor write <rounds> <ruc>  a plain writer: sets box 133 in DET and mto_trib in
//                                           F0731PAGOS of <ruc>'s declaration to a new amount in one
//                                           transaction, and adds one taxpayer row.
//   concurrency_actor read <rounds> <ruc>   a slow reader: reads box 133 of <ruc>'s declaration in a
//                                           transaction it keeps open, prints "reading <amount>", and ends
//                                           when KV744_ACTOR_STOP's file exists (or after <rounds> times
//                                           10 ms).
//   concurrency_actor validate <rounds> <ruc>  Validar on the declaration window of <ruc>: the inconsistency
//                                           list written into SysPath (Mens.txt);
//   concurrency_actor print <rounds> <ruc>  Preliminar of the declaration of <ruc>: its spool file in RPT/.
//   concurrency_actor edit <amount> <ruc>   the declaration window on the stored declaration of <ruc>: opened
//                                           (its work copies filled), its box-133 payment set to <amount> in
//                                           the work copy, "ready" printed; its events handled until
//                                           KV744_ACTOR_STOP's file exists, then saved ("ok <amount>", or
//                                           "error <messages>"). An opening refused
//                                           prints "refused <messages>".
//   concurrency_actor delete <ignored> <ruc>  Eliminar of the lists on the working declaration of <ruc> (2012,
//                                           week 0), both questions answered yes: "ok", or "refused <messages>".
//   concurrency_actor hold <folder> <ruc>   holds the working declaration of <ruc> (2012, the window's week) in
//                                           the work folder <folder>, as the programs' roads hold it: "held", or
//                                           "refused <messages>"; kept, its events handled (as an idle program's),
//                                           until its standard input closes or it is killed.
//   concurrency_actor restore <correl> <ruc>  Recuperar of the restore window: sent version <correl> of <ruc>'s
//                                           2012 declaration over its working declaration, the overwrite question
//                                           answered yes: "ok", or "refused <messages>".
//   concurrency_actor import <zip> <ruc>    Aceptar of the import window: the personalised file <zip> loaded into
//                                           the work tables of <ruc>'s 2012 declaration, every income type ticked:
//                                           "ok", or "refused <the message it closes with>".
// Each goes on for <rounds> rounds, or, with KV744_ACTOR_STOP naming a file, until that file
// exists (at most <rounds> rounds).
// One line per round on standard output: "ok <amount>", "busy <amount> <error number>" (the
// documented busy errors: nothing was written), or "error <amount> <what>"; the exit status is 0
// unless the database could not be opened.

#include "declaration/store/AlmacenDeclaracion.h"
#include "declaration/store/ReglasConsistencia.h"
#include "management/EliminaDeclaracion.h"
#include "management/ModRecuperar.h"
#include "management/import/ArchivoPersonalizado.h"
#include "management/import/ImportaPersonalizado.h"
#include "printing/TrabajoImpresion.h"
#include "printing/ui/RegistroVentanasImpresion.h"
#include "shell/AppState.h"
#include "shell/BloqueoDeclaracion.h"
#include "shell/ModGen.h"

#include "../declaration/store/VentanaPrueba.h"

#include "platform/db/Database.h"
#include "platform/runtime/MessageService.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>
#include <QThread>

#include <cstdio>
#include <poll.h>
#include <unistd.h>

namespace {

QTextStream out(stdout);

bool EsOcupado(int numero) { return numero == 3260 || numero == 3186; }

// The busy error a message of the save tells (its own text or one naming the number), 0 for none.
int OcupadoEn(const QStringList& textos)
{
    static const QRegularExpression numero(QStringLiteral("\\b(3260|3186)\\b"));
    for (const QString& t : textos) {
        for (int n : {3260, 3186})
            if (t == TextoErrorDatos(n, QString()).simplified())
                return n;
        const QRegularExpressionMatch m = numero.match(t);
        if (m.hasMatch())
            return m.captured(1).toInt();
    }
    return 0;
}

QString Monto(int ronda) { return QString::number(1000 + ronda); }

// True when the next round is to run. Rounds after the first come at a user's pace, a few milliseconds
// apart: SQLite's busy wait polls with growing sleeps, and a writer that takes the lock again the moment it
// lets it go starves every other program past its busy timeout (some 250 commits a second did).
bool Sigue(int ronda, int rondas)
{
    static const QString parada = qEnvironmentVariable("KV744_ACTOR_STOP");
    if (ronda > 1)
        QThread::msleep(10);
    return ronda <= rondas && (parada.isEmpty() || !QFile::exists(parada));
}

// The declaration window of `ruc` with its identification complete, as every verb opens it.
void PreparaVentana(VentanaPrueba& v, EstadoAplicacion& estado, const QString& ruc)
{
    v.identificacionCompleta();
    v.cmbRuc = ruc;
    v.numRuc = ruc;
    for (int i = 1; i <= 3; ++i)
        v.conceptos[i] = true;
    v.opciones[Opcion::Por] = 1;
    v.importe = QStringLiteral("0");
    estado.sEjercicio = QStringLiteral("2012");
    estado.iSemana = 0;
    estado.bEnviada = false;
    CargaListasCasillas(estado);
}

// The payment register's work copy as the save finds it: one box-133 payment of `monto`.
db::DbError PonPago(db::Database& base, const QString& monto)
{
    db::DbError e = base.execute(QStringLiteral("DELETE FROM TMP_F0731PAGOS"));
    if (e.ok())
        e = base.execute(QStringLiteral("INSERT INTO TMP_F0731PAGOS (casilla, per_tri, num_for, num_ord, "
                                        "fec_pago, mto_trib, mto_int, mto_tot_pag, mto_gravado, ind_importa) "
                                        "VALUES ('133', '201201', '1683', '12345678', '2012-02-10', ?, '0', ?, "
                                        "'0', '0')"),
                         {monto, monto});
    return e;
}

int Guarda(EstadoAplicacion& estado, int rondas, const QString& ruc, rt::ScriptedMessageService& mensajes)
{
    VentanaPrueba v;
    PreparaVentana(v, estado, ruc);
    db::Database& base = *estado.dbBase;
    for (int ronda = 1; Sigue(ronda, rondas); ++ronda) {
        const QString monto = Monto(ronda);
        mensajes.shown.clear();
        const db::DbError e = PonPago(base, monto);
        if (!e.ok()) {
            if (EsOcupado(e.number))
                out << "busy " << monto << ' ' << e.number << Qt::endl;
            else
                out << "error " << monto << " work copy: " << e.number << ' ' << e.description << Qt::endl;
            continue;
        }
        v.cajas[133] = monto;
        estado.sRucDeclarante = ruc;
        estado.iOperacion = ronda == 1 && base.scalar(QStringLiteral("SELECT COUNT(*) FROM CAB WHERE DOC_ID_D = ?"), {ruc}).value().toInt() == 0
                                ? Operacion::Nueva
                                : Operacion::Modifica;
        AlmacenDeclaracion almacen(estado, v);
        QStringList textos;
        const bool grabo = almacen.GrabarForm();
        for (const rt::MessageRequest& m : mensajes.shown)
            textos << m.text.simplified();
        if (grabo)
            out << "ok " << monto << Qt::endl;
        else if (const int n = OcupadoEn(textos))
            out << "busy " << monto << ' ' << n << Qt::endl;
        else
            out << "error " << monto << ' ' << textos.join(QStringLiteral(" / ")) << Qt::endl;
    }
    return 0;
}

int Escribe(db::Database& base, int rondas, const QString& ruc)
{
    for (int ronda = 1; Sigue(ronda, rondas); ++ronda) {
        const QString monto = Monto(ronda);
        db::DbError e;
        {
            db::Transaction t(base);
            e = t.beginError();
            if (e.ok())
                e = base.execute(QStringLiteral("UPDATE DET SET I_VALOR = ? WHERE DOC_ID_D = ? AND CASILLA = '133'"),
                                 {monto, ruc});
            if (e.ok())
                e = base.execute(QStringLiteral("UPDATE F0731PAGOS SET mto_trib = ? WHERE doc_id_d = ? AND "
                                                "casilla = '133'"),
                                 {monto, ruc});
            if (e.ok())
                e = base.execute(QStringLiteral("INSERT INTO CONT (Tip_doc_d, Doc_id_d, Nombre, Tipo_Ingreso, "
                                                "Usuario) VALUES (6, ?, 'ESCRITOR CONCURRENTE', 2, 'ADMIN')"),
                                 {QStringLiteral("209%1").arg(ronda, 8, 10, QLatin1Char('0'))});
            if (e.ok())
                e = t.commit();
        }
        if (e.ok())
            out << "ok " << monto << Qt::endl;
        else if (EsOcupado(e.number))
            out << "busy " << monto << ' ' << e.number << Qt::endl;
        else
            out << "error " << monto << ' ' << e.number << ' ' << e.description << Qt::endl;
    }
    return 0;
}

int Lee(db::Database& base, int rondas, const QString& ruc)
{
    db::DbError e = base.execute(QStringLiteral("BEGIN DEFERRED"));
    const auto monto = e.ok() ? base.scalar(QStringLiteral("SELECT I_VALOR FROM DET WHERE DOC_ID_D = ? AND CASILLA = '133'"), {ruc})
                              : db::Result<QVariant>(e);
    if (!monto.ok()) {
        out << "error 0 " << monto.error().number << ' ' << monto.error().description << Qt::endl;
        return 0;
    }
    out << "reading " << monto.value().toString() << Qt::endl;
    for (int ronda = 1; Sigue(ronda, rondas); ++ronda) {
    }
    return 0;
}

// The messages of a run, as one line.
QString Textos(const rt::ScriptedMessageService& mensajes)
{
    QStringList textos;
    for (const rt::MessageRequest& m : mensajes.shown)
        textos << m.text.simplified();
    return textos.join(QStringLiteral(" / "));
}

int Valida(EstadoAplicacion& estado, int rondas, const QString& ruc, rt::ScriptedMessageService& mensajes)
{
    VentanaPrueba v;
    PreparaVentana(v, estado, ruc);
    estado.sRucDeclarante = ruc;
    for (int ronda = 1; Sigue(ronda, rondas); ++ronda) {
        mensajes.shown.clear();
        ReglasConsistencia reglas(v, ServiciosDelEstado(estado));
        (void)reglas.ValidaTodo(ModoValidacion::Informa);
        const QString lista = estado.sArchivoReporte;
        const bool escrita = !lista.isEmpty() && QFileInfo(lista).isFile()
                             && QFileInfo(lista).lastModified().secsTo(QDateTime::currentDateTime()) < 60;
        const QString textos = Textos(mensajes);
        if (escrita && !textos.contains(QStringLiteral("No se pudo")))
            out << "ok " << lista << Qt::endl;
        else
            out << "error " << textos << Qt::endl;
    }
    return 0;
}

int Imprime(EstadoAplicacion& estado, int rondas, const QString& ruc, rt::ScriptedMessageService& mensajes)
{
    estado.sEjercicio = QStringLiteral("2012");
    DeclaracionImpresa declaracion;
    declaracion.ruc = ruc;
    declaracion.formulario = QStringLiteral("0744");
    declaracion.periodo = QStringLiteral("2012");
    OpcionesImpresion opciones;
    for (int ronda = 1; Sigue(ronda, rondas); ++ronda) {
        mensajes.shown.clear();
        const ResultadoImpresion r = EjecutaImpresion(EntornoDelEstado(estado), declaracion, opciones);
        if (r.ok && !r.archivo.isEmpty())
            out << "ok " << r.archivo << Qt::endl;
        else
            out << "error " << Textos(mensajes) << Qt::endl;
    }
    return 0;
}

int Edita(EstadoAplicacion& estado, const QString& monto, const QString& ruc, rt::ScriptedMessageService& mensajes)
{
    VentanaPrueba v;
    PreparaVentana(v, estado, ruc);
    estado.sRucDeclarante = ruc;
    estado.iOperacion = Operacion::Modifica;
    AlmacenDeclaracion almacen(estado, v);
    if (!almacen.CargaDetalles()) {
        out << "refused " << Textos(mensajes) << Qt::endl;
        return 0;
    }
    if (const db::DbError e = PonPago(*estado.dbBase, monto); !e.ok()) {
        out << "error work copy: " << e.number << ' ' << e.description << Qt::endl;
        return 0;
    }
    v.cajas[133] = monto;
    out << "ready" << Qt::endl;
    const QString parada = qEnvironmentVariable("KV744_ACTOR_STOP");
    // Meanwhile its events are handled, as the program's loop handles them while its window waits: its idle looks
    // (the declaration's hold among them) run.
    while (!parada.isEmpty() && !QFile::exists(parada)) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    mensajes.shown.clear();
    if (almacen.GrabarForm())
        out << "ok " << monto << Qt::endl;
    else
        out << "error " << Textos(mensajes) << Qt::endl;
    return 0;
}

int Elimina(EstadoAplicacion& estado, const QString& ruc, rt::ScriptedMessageService& mensajes)
{
    ClaveDeclaracion clave;
    clave.ruc = ruc;
    clave.formulario = QStringLiteral("0744");
    clave.periodo = QStringLiteral("2012");
    clave.semana = 0;
    mensajes.queue(rt::MsgAnswer::Ok);
    mensajes.queue(rt::MsgAnswer::Yes);
    if (EliminaConfirmada(estado, clave, false, QStringLiteral("Eliminar Formularios")) == Eliminacion::Hecha)
        out << "ok" << Qt::endl;
    else
        out << "refused " << Textos(mensajes) << Qt::endl;
    return 0;
}

int Recupera(EstadoAplicacion& estado, const QString& correl, const QString& ruc, rt::ScriptedMessageService& mensajes)
{
    estado.sEjercicio = QStringLiteral("2012");
    mensajes.queue(rt::MsgAnswer::Yes);
    const db::Result<Recuperacion> r =
        RecuperaDeclaracion(estado, QString::fromLatin1(kFormulario), ruc, estado.sEjercicio, correl);
    MuestraResultadoRecuperacion(r, QStringLiteral("Recuperar Declaración"));
    if (r.ok() && *r == Recuperacion::Hecha)
        out << "ok" << Qt::endl;
    else
        out << "refused " << Textos(mensajes) << Qt::endl;
    return 0;
}

int Importa(EstadoAplicacion& estado, const QString& zip, const QString& ruc)
{
    estado.sRucDeclarante = ruc;
    estado.sEjercicio = QStringLiteral("2012");
    estado.iSemana = kSemanaVentana;
    const MiembrosPersonalizado miembros = LeeArchivoPersonalizado(zip);
    if (miembros.resultado == MiembrosPersonalizado::Resultado::ErrorDescompresion) {
        out << "error " << MsgDescomprimir().simplified() << Qt::endl;
        return 0;
    }
    ImportaPersonalizado importa(EntornoDesdeEstado(estado));
    const db::Result<Importacion> r = importa.Transferencia(miembros, MascaraTipos(true, true, true));
    if (r.ok() && *r == Importacion::Hecha)
        out << "ok" << Qt::endl;
    else
        out << "refused " << AvisoDeImportacion(r, miembros).texto.simplified() << Qt::endl;
    return 0;
}

int Retiene(const QString& carpeta, const QString& ruc)
{
    BloqueoDeclaracion bloqueo;
    const db::DbError e = bloqueo.Toma(carpeta, ruc, QStringLiteral("2012"), kSemanaVentana);
    if (!e.ok())
        out << "refused " << TextoErrorDatos(e.number, e.description).simplified() << Qt::endl;
    else if (!bloqueo.Tomada())
        out << "error nothing held in " << carpeta << Qt::endl;
    else
        out << "held" << Qt::endl;
    // Its events handled meanwhile, as an idle program's loop handles them: its idle looks (the hold's among them)
    // run.
    for (;;) {
        QCoreApplication::processEvents();
        pollfd entrada{STDIN_FILENO, POLLIN, 0};
        if (::poll(&entrada, 1, 10) > 0) {
            char c;
            if (::read(STDIN_FILENO, &c, 1) <= 0)
                break;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    static const QStringList verbos = {QStringLiteral("save"), QStringLiteral("write"), QStringLiteral("read"),
                                       QStringLiteral("validate"), QStringLiteral("print"), QStringLiteral("edit"),
                                       QStringLiteral("hold"), QStringLiteral("delete"),
                                       QStringLiteral("restore"), QStringLiteral("import")};
    if (args.size() != 4 || !verbos.contains(args[1])) {
        std::fprintf(stderr, "usage: concurrency_actor save|write|read|validate|print <rounds> <ruc>\n"
                             "       concurrency_actor edit <amount> <ruc>\n"
                             "       concurrency_actor hold <folder> <ruc>\n"
                             "       concurrency_actor delete - <ruc>\n"
                             "       concurrency_actor restore <correl> <ruc>\n"
                             "       concurrency_actor import <zip> <ruc>\n");
        return 64;
    }
    if (args[1] == QLatin1String("hold"))
        return Retiene(args[2], args[3]);
    rt::ScriptedMessageService mensajes;
    rt::setMessageService(&mensajes);
    EstadoAplicacion estado;
    LeeConfiguracion(estado);
    if (!AbreBaseDatos(estado)) {
        for (const rt::MessageRequest& m : mensajes.shown)
            std::fprintf(stderr, "%s\n", qPrintable(m.text));
        return 2;
    }
    const int rondas = args[2].toInt();
    const QString& verbo = args[1];
    const int status = verbo == QLatin1String("save")       ? Guarda(estado, rondas, args[3], mensajes)
                       : verbo == QLatin1String("read")     ? Lee(*estado.dbBase, rondas, args[3])
                       : verbo == QLatin1String("validate") ? Valida(estado, rondas, args[3], mensajes)
                       : verbo == QLatin1String("print")    ? Imprime(estado, rondas, args[3], mensajes)
                       : verbo == QLatin1String("edit")     ? Edita(estado, args[2], args[3], mensajes)
                       : verbo == QLatin1String("delete")   ? Elimina(estado, args[3], mensajes)
                       : verbo == QLatin1String("restore")  ? Recupera(estado, args[2], args[3], mensajes)
                       : verbo == QLatin1String("import")   ? Importa(estado, args[2], args[3])
                                                            : Escribe(*estado.dbBase, rondas, args[3]);
    CierraBaseDatos(estado);
    rt::setMessageService(nullptr);
    return status;
}
