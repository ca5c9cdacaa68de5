// The main program's save, the verifier, the report tool, the table installer and a plain writer
// run at once, for some rounds, on one host database: no row is lost, the verifier finds nothing
// in declarations that are consistent at every commit, and no program fails but with the
// documented busy errors (3260 while writing, 3186 at commit).

#include "support/Database.h"
#include "support/Host.h"
#include "support/Maquina.h"

#include "installer/TablasModulo.h"
#include "platform/db/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMap>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <memory>

namespace {

// Two taxpayers of the host stand-in's demo rows: A is saved by the store, B by the plain writer.
const QString kRucA = QStringLiteral("10123456781");
const QString kRucB = QStringLiteral("10456789124");

int NumeroDeRondas()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("KV744_CONCURRENCY_ROUNDS", &ok);
    return ok && n > 0 ? n : 40;
}

// The command line the host gives the verifier and the report tool for a working declaration.
QString Linea(const QString& ruc) { return QStringLiteral("06") + ruc + QStringLiteral("    07442012000") + QStringLiteral("00001234"); }

bool Ocupado(const QString& texto) { return texto.contains(QRegularExpression(QStringLiteral("\\b(3260|3186)\\b"))); }

struct Corrida {
    QString programa;
    QStringList argumentos;
    int salida = -1;
    QString salidaEstandar;
    QString error;
    QString descripcion() const
    {
        return QStringLiteral("%1 %2 -> %3\n%4%5").arg(QFileInfo(programa).fileName(), argumentos.join(QLatin1Char(' '))).arg(salida).arg(salidaEstandar, error);
    }
};

// A lane runs its programs one after the other; the lanes run side by side.
class Carril {
public:
    Carril(const QProcessEnvironment& env) : env_(env) {}
    void agrega(const QString& programa, const QStringList& argumentos)
    {
        Corrida c;
        c.programa = programa;
        c.argumentos = argumentos;
        cola_.push_back(c);
    }
    // Starts the next program when none runs; false when the lane is done.
    bool avanza()
    {
        if (proceso_) {
            if (proceso_->state() != QProcess::NotRunning && !proceso_->waitForFinished(5))
                return true;
            Corrida c = actual_;
            c.salida = proceso_->exitStatus() == QProcess::NormalExit ? proceso_->exitCode() : -1;
            c.salidaEstandar = QString::fromUtf8(proceso_->readAllStandardOutput());
            c.error = QString::fromUtf8(proceso_->readAllStandardError());
            hechas.push_back(c);
            proceso_.reset();
        }
        if (cola_.empty())
            return false;
        actual_ = cola_.front();
        cola_.pop_front();
        proceso_ = std::make_unique<QProcess>();
        proceso_->setProcessEnvironment(env_);
        proceso_->start(actual_.programa, actual_.argumentos);
        return true;
    }
    std::vector<Corrida> hechas;

private:
    QProcessEnvironment env_;
    std::deque<Corrida> cola_;
    Corrida actual_;
    std::unique_ptr<QProcess> proceso_;
};

// Results of an actor's rounds ("ok <amount>", "busy <amount> <number>", "error <amount> <what>").
struct ResultadoActor {
    int ok = 0;
    int ocupadas = 0;
    QString ultimoMonto;
    QStringList errores;
};

ResultadoActor LeeRondas(const Corrida& c)
{
    ResultadoActor r;
    for (const QString& linea : c.salidaEstandar.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList partes = linea.split(QLatin1Char(' '));
        if (partes.value(0) == QLatin1String("ok")) {
            ++r.ok;
            r.ultimoMonto = partes.value(1);
        } else if (partes.value(0) == QLatin1String("busy")) {
            ++r.ocupadas;
        } else {
            r.errores << linea;
        }
    }
    if (c.salida != 0)
        r.errores << c.descripcion();
    return r;
}

class ProgramasConcurrentes : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.ok);
        env.insert(QStringLiteral("WINDIR"), host.windir);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("KV744_LOGON_USER"));
        env.remove(QStringLiteral("KV744_LOGON_PASSWORD"));
    }

    Corrida corre(const QString& programa, const QStringList& argumentos)
    {
        Carril carril(env);
        carril.agrega(programa, argumentos);
        while (carril.avanza()) {
        }
        return carril.hechas.front();
    }

    kvtest::HostFolder host;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
};

TEST_F(ProgramasConcurrentes, SaveVerifierReportInstallerAndWriterKeepEveryRowAndFindNothing)
{
    const int rondas = NumeroDeRondas();
    // Both declarations exist and are consistent before the programs start.
    for (const QString& ruc : {kRucA, kRucB}) {
        const ResultadoActor r = LeeRondas(corre(QStringLiteral(ACTOR_EXE), {QStringLiteral("save"), QStringLiteral("1"), ruc}));
        ASSERT_EQ(r.ok, 1) << r.errores.join(QLatin1Char('\n')).toStdString();
    }
    {
        const Corrida v = corre(QStringLiteral(CNSINF_EXE), {Linea(kRucA)});
        ASSERT_EQ(v.salida, 0) << "the saved declaration must pass the verifier alone: " << v.descripcion().toStdString();
    }

    // The save and the writer go on until the programs' rounds are over.
    const QString parada = host.root.filePath(QStringLiteral("stop"));
    QProcessEnvironment actores = env;
    actores.insert(QStringLiteral("KV744_ACTOR_STOP"), parada);
    Carril guardado(actores), escritor(actores), verificador(env), reporte(env), instalador(env);
    guardado.agrega(QStringLiteral(ACTOR_EXE), {QStringLiteral("save"), QStringLiteral("100000"), kRucA});
    escritor.agrega(QStringLiteral(ACTOR_EXE), {QStringLiteral("write"), QStringLiteral("100000"), kRucB});
    for (int i = 0; i < rondas; ++i) {
        verificador.agrega(QStringLiteral(CNSINF_EXE), {Linea(i % 2 ? kRucB : kRucA)});
        reporte.agrega(QStringLiteral(REP_EXE), {Linea(kRucA)});
        if (i % 3 == 0)
            instalador.agrega(QStringLiteral(TAB744_EXE), {});
    }
    for (bool programas = true, siguen = true; programas || siguen;) {
        programas = false;
        for (Carril* c : {&verificador, &reporte, &instalador})
            programas = c->avanza() || programas;
        if (!programas && !QFile::exists(parada))
            QFile(parada).open(QIODevice::WriteOnly);
        siguen = guardado.avanza();
        siguen = escritor.avanza() || siguen;
    }

    // The programs: nothing but the documented busy errors.
    QStringList fallas;
    int ocupadas = 0;
    for (const Carril* c : {&verificador, &reporte, &instalador}) {
        for (const Corrida& corrida : c->hechas) {
            if (corrida.salida == 0)
                continue;
            if (Ocupado(corrida.error)) {
                ++ocupadas;
                std::printf("concurrency: busy: %s\n", qPrintable(corrida.descripcion().simplified().left(300)));
                continue;
            }
            QString falla = corrida.descripcion();
            // The verifier's findings are in the .ERR file its message names.
            static const QRegularExpression informe(QStringLiteral("(\\S+\\.ERR)"));
            const QRegularExpressionMatch m = informe.match(corrida.error);
            QFile err(m.captured(1));
            if (m.hasMatch() && err.open(QIODevice::ReadOnly))
                falla += QString::fromUtf8(err.readAll());
            fallas << falla;
        }
    }
    const ResultadoActor a = LeeRondas(guardado.hechas.front());
    const ResultadoActor b = LeeRondas(escritor.hechas.front());
    // Of a failing actor, its first failures and how many there were.
    for (const ResultadoActor* r : {&a, &b}) {
        fallas << r->errores.mid(0, 5);
        if (r->errores.size() > 5)
            fallas << QStringLiteral("... %1 failed rounds in all").arg(r->errores.size());
    }
    EXPECT_TRUE(fallas.isEmpty()) << fallas.size() << " failed runs:\n"
                                  << fallas.join(QLatin1Char('\n')).toStdString();
    std::printf("concurrency: %d rounds; saves %d stored, %d busy; writes %d stored, %d busy; "
                "verifier %zu runs, report %zu runs, installer %zu runs, %d busy\n",
                rondas, a.ok, a.ocupadas, b.ok, b.ocupadas, verificador.hechas.size(), reporte.hechas.size(),
                instalador.hechas.size(), ocupadas);

    // The rows: the last save and the last write are stored, every writer row is there, every
    // report run has its spool row.
    auto base = host.open();
    ASSERT_TRUE(base);
    for (const QString& tabla : TablasTemporalesBorradas())
        EXPECT_TRUE(base->tableDefs().storedName(tabla).size()) << "work table missing after the runs: " << tabla.toStdString();
    EXPECT_EQ(kvtest::IntegrityCheck(*base), QStringLiteral("ok"));
    ASSERT_GT(a.ok, 0);
    ASSERT_GT(b.ok, 0);
    for (const auto& [ruc, monto] : {std::pair{kRucA, a.ultimoMonto}, std::pair{kRucB, b.ultimoMonto}}) {
        EXPECT_EQ(kvtest::Column(*base, QStringLiteral("SELECT I_VALOR FROM DET WHERE DOC_ID_D = ? AND CASILLA = '133'"), {ruc}),
                  QStringList{monto})
            << ruc.toStdString();
        EXPECT_EQ(kvtest::Column(*base, QStringLiteral("SELECT mto_trib FROM F0731PAGOS WHERE doc_id_d = ? AND casilla = '133'"),
                                 {ruc}),
                  QStringList{monto})
            << ruc.toStdString();
    }
    EXPECT_EQ(kvtest::Count(*base, QStringLiteral("SELECT COUNT(*) FROM CONT WHERE Doc_id_d LIKE '209%'")), b.ok);
    int reportes = 0;
    for (const Corrida& c : reporte.hechas)
        reportes += c.salida == 0;
    EXPECT_EQ(kvtest::Count(*base, QStringLiteral("SELECT COUNT(*) FROM SPOOL WHERE DOC_ID_D = ?"), {kRucA}), reportes);

    // The verifier does compare box 133 with its payment rows: a difference is found.
    ASSERT_TRUE(kvtest::Exec(*base, QStringLiteral("UPDATE DET SET I_VALOR = '1' WHERE DOC_ID_D = ? AND CASILLA = '133'"),
                             {kRucB}));
    base.reset();
    EXPECT_EQ(corre(QStringLiteral(CNSINF_EXE), {Linea(kRucB)}).salida, 1);
}

// An actor left running in a process of its own, whose lines are read as they come.
class ActorEnMarcha {
public:
    ActorEnMarcha(const QProcessEnvironment& env, const QStringList& argumentos)
    {
        proceso_.setProcessEnvironment(env);
        proceso_.start(QStringLiteral(ACTOR_EXE), argumentos);
    }
    // Waits (at most `ms`) for a line that contains `texto`; true when one came.
    bool espera(const QString& texto, int ms)
    {
        QElapsedTimer reloj;
        reloj.start();
        for (;;) {
            salida_ += QString::fromUtf8(proceso_.readAllStandardOutput());
            if (salida_.contains(texto))
                return true;
            if (reloj.elapsed() >= ms || proceso_.state() == QProcess::NotRunning)
                return false;
            proceso_.waitForReadyRead(50);
        }
    }
    Corrida termina()
    {
        Corrida c;
        c.programa = QStringLiteral(ACTOR_EXE);
        EXPECT_TRUE(proceso_.waitForFinished(30000));
        c.salida = proceso_.exitStatus() == QProcess::NormalExit ? proceso_.exitCode() : -1;
        c.salidaEstandar = salida_ + QString::fromUtf8(proceso_.readAllStandardOutput());
        c.error = QString::fromUtf8(proceso_.readAllStandardError());
        return c;
    }

private:
    QProcess proceso_;
    QString salida_;
};

int RondasDeReemplazo()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("KV744_REPLACED_ROUNDS", &ok);
    return ok && n > 0 ? n : 3;
}

// The database renamed over the host's in the tests below: a copy of it with a taxpayer row of its own and a box 133
// of declaration A that differs from its payment rows (which the verifier finds).
const QString kMarca = QStringLiteral("20888888888");

void PreparaNueva(const kvtest::HostFolder& host, const QString& nueva)
{
    QFile::remove(nueva);
    ASSERT_TRUE(QFile::copy(host.dbPath, nueva));
    auto otra = db::Database::create(nueva);
    ASSERT_TRUE(otra.ok()) << otra.error().description.toStdString();
    ASSERT_TRUE(kvtest::Exec(**otra, QStringLiteral("UPDATE DET SET I_VALOR = '777' WHERE DOC_ID_D = ? AND CASILLA = '133'"), {kRucA}));
    ASSERT_TRUE(kvtest::Exec(**otra, QStringLiteral("INSERT INTO CONT (Tip_doc_d, Doc_id_d, Nombre, Tipo_Ingreso, Usuario) "
                                                    "VALUES (6, ?, 'ARCHIVO NUEVO', 2, 'ADMIN')"),
                             {kMarca}));
}

// The file at the name holds its own rows, and nothing of the old file's writers.
void CompruebaNueva(const kvtest::HostFolder& host)
{
    auto base = host.open();
    ASSERT_TRUE(base);
    EXPECT_EQ(kvtest::IntegrityCheck(*base), QStringLiteral("ok"));
    EXPECT_EQ(kvtest::Column(*base, QStringLiteral("SELECT I_VALOR FROM DET WHERE DOC_ID_D = ? AND CASILLA = '133'"), {kRucA}),
              QStringList{QStringLiteral("777")});
    EXPECT_EQ(kvtest::Count(*base, QStringLiteral("SELECT COUNT(*) FROM CONT WHERE Doc_id_d = ?"), {kMarca}), 1);
    EXPECT_EQ(kvtest::Count(*base, QStringLiteral("SELECT COUNT(*) FROM CONT WHERE Doc_id_d LIKE '209%'")), 0);
}

// The old file, under the name `vieja`: whole, with the last save of `ruc` reported done (and, for the plain
// writer, each of its rows).
void CompruebaVieja(const QString& vieja, const QString& ruc, const ResultadoActor& r, bool escritor)
{
    auto antigua = db::Database::create(vieja);
    ASSERT_TRUE(antigua.ok()) << antigua.error().description.toStdString();
    db::Database& a = **antigua;
    EXPECT_EQ(kvtest::IntegrityCheck(a), QStringLiteral("ok"));
    EXPECT_EQ(kvtest::Column(a, QStringLiteral("SELECT I_VALOR FROM DET WHERE DOC_ID_D = ? AND CASILLA = '133'"), {ruc}),
              QStringList{r.ultimoMonto});
    EXPECT_EQ(kvtest::Count(a, QStringLiteral("SELECT COUNT(*) FROM CONT WHERE Doc_id_d = ?"), {kMarca}), 0);
    if (escritor) {
        EXPECT_EQ(kvtest::Count(a, QStringLiteral("SELECT COUNT(*) FROM CONT WHERE Doc_id_d LIKE '209%'")), r.ok);
    }
}

// Renames `nueva` over the host's database, the old file keeping the name `vieja`.
void Reemplaza(const kvtest::HostFolder& host, const QString& nueva, const QString& vieja)
{
    QFile::remove(vieja);
    ASSERT_EQ(::link(QFile::encodeName(host.dbPath).constData(), QFile::encodeName(vieja).constData()), 0);
    ASSERT_EQ(::rename(QFile::encodeName(nueva).constData(), QFile::encodeName(host.dbPath).constData()), 0);
}

// A program saving in a loop holds the database while another database is renamed over its name (a backup put
// back, a host tool that writes a new file and renames it); the verifier and the report tool then run on the
// file at the name. The two files never mix: the file at the name keeps its own rows and its planted
// difference, which the verifier finds or refuses to read through the side files the saving program still uses;
// the old file is whole and holds every save reported done; the saving program reports the replacement.
TEST_F(ProgramasConcurrentes, ADatabaseRenamedOverTheOneAProgramHoldsMixesNothing)
{
    for (const QString& ruc : {kRucA, kRucB}) {
        const ResultadoActor r = LeeRondas(corre(QStringLiteral(ACTOR_EXE), {QStringLiteral("save"), QStringLiteral("1"), ruc}));
        ASSERT_EQ(r.ok, 1) << r.errores.join(QLatin1Char('\n')).toStdString();
    }
    host.keep();
    const QString parada = host.root.filePath(QStringLiteral("stop"));
    const QString nueva = host.root.filePath(QStringLiteral("nueva.db"));
    const QString vieja = host.root.filePath(QStringLiteral("vieja.db"));
    QProcessEnvironment actores = env;
    actores.insert(QStringLiteral("KV744_ACTOR_STOP"), parada);
    const int rondas = RondasDeReemplazo();
    QMap<QString, int> salidas;           // what each program ended with, over the rounds
    QMap<QString, int> hechas, rehusadas; // per writer: saves reported done, and refused as replaced
    for (int ronda = 0; ronda < 2 * rondas; ++ronda) {
        const QString modo = ronda % 2 ? QStringLiteral("write") : QStringLiteral("save");
        const QString ruc = ronda % 2 ? kRucB : kRucA;
        SCOPED_TRACE(QStringLiteral("round %1, %2").arg(ronda).arg(modo).toStdString());
        host.restore();
        for (const QString& f : {parada, nueva, vieja})
            QFile::remove(f);
        PreparaNueva(host, nueva);
        if (HasFatalFailure())
            return;
        ActorEnMarcha actor(actores, {modo, QStringLiteral("100000"), ruc});
        // Renamed over while the program saves in a loop, some saves done, at a moment of its save that changes
        // from round to round.
        ASSERT_TRUE(actor.espera(QStringLiteral("ok 1005"), 20000));
        QThread::usleep(static_cast<unsigned long>(ronda * 3001 % 15000));
        // The old file keeps a name of its own, to be looked at afterwards.
        Reemplaza(host, nueva, vieja);
        if (HasFatalFailure())
            return;
        const bool avisado = actor.espera(QStringLiteral("fue reemplazada mientras estaba abierta"), 5000);
        const Corrida verificacion = corre(QStringLiteral(CNSINF_EXE), {Linea(kRucA)});
        const Corrida informe = corre(QStringLiteral(REP_EXE), {Linea(kRucA)});
        QFile(parada).open(QIODevice::WriteOnly);
        const Corrida corrida = actor.termina();
        const ResultadoActor r = LeeRondas(corrida);
        // Alone on the file now: the verifier finds the difference.
        const Corrida sola = corre(QStringLiteral(CNSINF_EXE), {Linea(kRucA)});
        ++salidas[QStringLiteral("%1: verifier %2, report %3, then verifier %4").arg(modo).arg(verificacion.salida).arg(informe.salida).arg(sola.salida)];
        hechas[modo] += r.ok;
        rehusadas[modo] += int(r.errores.size());

        EXPECT_TRUE(avisado) << corrida.descripcion().toStdString();
        EXPECT_TRUE(verificacion.salida == 1 || (verificacion.salida == 2 && verificacion.error.contains(QStringLiteral("en uso por otro archivo"))))
            << verificacion.descripcion().toStdString();
        EXPECT_TRUE(informe.salida == 0 || (informe.salida == 1 && informe.error.contains(QStringLiteral("en uso por otro archivo"))))
            << informe.descripcion().toStdString();
        EXPECT_EQ(sola.salida, 1) << sola.descripcion().toStdString();
        ASSERT_GT(r.ok, 0);
        for (const QString& e : r.errores)
            EXPECT_TRUE(e.contains(QStringLiteral("fue reemplazada mientras estaba abierta"))) << e.toStdString();

        CompruebaNueva(host);
        CompruebaVieja(vieja, ruc, r, modo == QLatin1String("write"));
    }
    for (auto it = salidas.cbegin(); it != salidas.cend(); ++it)
        std::printf("replaced database: %s: %d rounds\n", qPrintable(it.key()), it.value());
    for (auto it = hechas.cbegin(); it != hechas.cend(); ++it)
        std::printf("replaced database: %s: %d saves done, %d refused as replaced\n", qPrintable(it.key()), it.value(),
                    rehusadas.value(it.key()));
}

class ArchivoReemplazado : public ProgramasConcurrentes {
protected:
    void SetUp() override
    {
        ProgramasConcurrentes::SetUp();
        for (const QString& ruc : {kRucA, kRucB}) {
            const ResultadoActor r = LeeRondas(corre(QStringLiteral(ACTOR_EXE), {QStringLiteral("save"), QStringLiteral("1"), ruc}));
            ASSERT_EQ(r.ok, 1) << r.errores.join(QLatin1Char('\n')).toStdString();
        }
        host.keep();
        actores = env;
        actores.insert(QStringLiteral("KV744_ACTOR_STOP"), parada);
    }
    // Back to the kept host database, no program running.
    void Inicia()
    {
        host.restore();
        QFile::remove(parada);
        PreparaNueva(host, nueva);
    }
    const QString parada = host.root.filePath(QStringLiteral("stop"));
    const QString nueva = host.root.filePath(QStringLiteral("nueva.db"));
    const QString vieja = host.root.filePath(QStringLiteral("vieja.db"));
    QProcessEnvironment actores;
};

// A slow reader of the old file keeps the writer's last commits in the log (no checkpoint can take them while it
// reads); the writer ends, another database is renamed over the name, and the reader ends. Its pages went into
// the old file: the verifier and an opening on the new file find the new file's own rows and its planted
// difference.
TEST_F(ArchivoReemplazado, AReaderOfTheOldFileDuringTheLastCommitsLeavesNoPageForTheFileRenamedOverIt)
{
    for (int ronda = 0; ronda < RondasDeReemplazo(); ++ronda) {
        SCOPED_TRACE(QStringLiteral("round %1").arg(ronda).toStdString());
        Inicia();
        ActorEnMarcha lector(actores, {QStringLiteral("read"), QStringLiteral("100000"), kRucA});
        ASSERT_TRUE(lector.espera(QStringLiteral("reading"), 20000));
        const ResultadoActor w = LeeRondas(corre(QStringLiteral(ACTOR_EXE), {QStringLiteral("write"), QStringLiteral("3"), kRucB}));
        ASSERT_EQ(w.ok, 3) << w.errores.join(QLatin1Char('\n')).toStdString();
        Reemplaza(host, nueva, vieja);
        QFile(parada).open(QIODevice::WriteOnly);
        const Corrida leida = lector.termina();
        EXPECT_EQ(leida.salida, 0) << leida.descripcion().toStdString();

        const Corrida verificacion = corre(QStringLiteral(CNSINF_EXE), {Linea(kRucA)});
        EXPECT_EQ(verificacion.salida, 1) << verificacion.descripcion().toStdString();
        CompruebaNueva(host);
        CompruebaVieja(vieja, kRucB, w, true);
    }
}

// The declaration store and a plain writer both save into the old file when another database is renamed over
// it: each is refused at its next save, and the pages of their last commits go into the old file, none into the
// new one.
TEST_F(ArchivoReemplazado, TwoWritersOnTheOldFileLeaveNothingForTheFileRenamedOverIt)
{
    // Few renames meet a commit on its way (some one in ten): more rounds than the others.
    const int rondas = 6 * RondasDeReemplazo();
    for (int ronda = 0; ronda < rondas; ++ronda) {
        SCOPED_TRACE(QStringLiteral("round %1").arg(ronda).toStdString());
        Inicia();
        ActorEnMarcha guarda(actores, {QStringLiteral("save"), QStringLiteral("100000"), kRucA});
        ActorEnMarcha escribe(actores, {QStringLiteral("write"), QStringLiteral("100000"), kRucB});
        ASSERT_TRUE(guarda.espera(QStringLiteral("ok 1003"), 20000));
        ASSERT_TRUE(escribe.espera(QStringLiteral("ok 1003"), 20000));
        QThread::usleep(static_cast<unsigned long>(ronda * 3001 % 15000));
        Reemplaza(host, nueva, vieja);
        EXPECT_TRUE(guarda.espera(QStringLiteral("fue reemplazada mientras estaba abierta"), 5000));
        EXPECT_TRUE(escribe.espera(QStringLiteral("fue reemplazada mientras estaba abierta"), 5000));
        QFile(parada).open(QIODevice::WriteOnly);
        const ResultadoActor a = LeeRondas(guarda.termina());
        const ResultadoActor b = LeeRondas(escribe.termina());
        for (const ResultadoActor* r : {&a, &b})
            for (const QString& e : r->errores)
                EXPECT_TRUE(e.contains(QStringLiteral("fue reemplazada mientras estaba abierta"))) << e.toStdString();

        const Corrida verificacion = corre(QStringLiteral(CNSINF_EXE), {Linea(kRucA)});
        EXPECT_EQ(verificacion.salida, 1) << verificacion.descripcion().toStdString();
        CompruebaNueva(host);
        CompruebaVieja(vieja, kRucA, a, false);
        CompruebaVieja(vieja, kRucB, b, true);
    }
}

// A program in a pid namespace of its own (a container, a sandbox) is not told which process outside holds the
// log's index: such a holder is not shown to hold the file it opens, and the verifier and the report tool refuse
// the side files a writer outside holds for the old file.
TEST_F(ArchivoReemplazado, AnOpeningInItsOwnPidNamespaceRefusesTheSideFilesOfAHolderOutside)
{
    const QStringList aparte{QStringLiteral("--pid"), QStringLiteral("--fork"), QStringLiteral("--mount-proc")};
    const Corrida prueba = corre(QStringLiteral("unshare"), aparte + QStringList{QStringLiteral("true")});
    if (prueba.salida != 0) {
        const std::string falta = "no pid namespace can be made here (unshare needs root): " + prueba.descripcion().toStdString();
        kvtest::FaltaEnLaMaquina(falta);
        GTEST_SKIP() << falta;
    }
    Inicia();
    ActorEnMarcha escribe(actores, {QStringLiteral("write"), QStringLiteral("100000"), kRucB});
    ASSERT_TRUE(escribe.espera(QStringLiteral("ok 1003"), 20000));
    Reemplaza(host, nueva, vieja);
    const Corrida verificacion = corre(QStringLiteral("unshare"), aparte + QStringList{QStringLiteral(CNSINF_EXE), Linea(kRucA)});
    const Corrida informe = corre(QStringLiteral("unshare"), aparte + QStringList{QStringLiteral(REP_EXE), Linea(kRucA)});
    QFile(parada).open(QIODevice::WriteOnly);
    const ResultadoActor b = LeeRondas(escribe.termina());
    EXPECT_EQ(verificacion.salida, 2) << verificacion.descripcion().toStdString();
    EXPECT_TRUE(verificacion.error.contains(QStringLiteral("en uso por otro archivo"))) << verificacion.descripcion().toStdString();
    EXPECT_EQ(informe.salida, 1) << informe.descripcion().toStdString();
    EXPECT_TRUE(informe.error.contains(QStringLiteral("en uso por otro archivo"))) << informe.descripcion().toStdString();
    CompruebaNueva(host);
    CompruebaVieja(vieja, kRucB, b, true);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
