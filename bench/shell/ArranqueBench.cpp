// Start-up of the main program until its main window is shown, against a minimal Qt program that
// shows one window, measured in the same run. Two levels:
//  - in process (offscreen): Main() with the host test, the single-instance lock, the
//    configuration, the database and the Load of the main window, against creating and showing one
//    window;
//  - as programs on a virtual X server (Xvfb): from the start of the process until its window is
//    viewable, KV744 beside the host stand-in against the minimal program.
// Each pair reports "ratio" (ours / baseline) on the line of our benchmark.
// The host folder's account is written at the key derivation's minimum cost, so that the start-up
// figures measure the program; the logon's own cost (a deliberate tenth of a second at the cost new
// accounts get) is measured apart: the opening of the database with such an account against the
// same opening with a minimum-cost one. The start-up is measured once more on a second host folder
// whose account has the real cost (…CosteReal), with "vsMinimo", its ratio to the same start-up at the
// minimum cost: what the shipped program's key derivation adds.
#include "shell/ModGen.h"
#include "shell/ui/MDIFrm.h"
#include "shell/ui/Arranque.h"

#include "hoststub/HostFolder.h"
#include "platform/db/Database.h"
#include "platform/host/HostWindowProbe.h"
#include "platform/host/SingleInstanceLock.h"
#include "platform/runtime/MessageService.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

namespace {

double gBaseEnProceso = 0;
double gBaseProgramas = 0;

double media(const benchmark::State& state, double total)
{
    return state.iterations() ? total / double(state.iterations()) : 0;
}

// The host folder and KV000.INI of every benchmark, made once; WINDIR is left on this one.
struct Anfitrion {
    QTemporaryDir windir, host, runtime;
    bool listo = false;
    Anfitrion()
    {
        qputenv("WINDIR", windir.path().toUtf8());
        qputenv("KV744_PASSWORD_COST", "minimum");
        listo = hoststub::InitHostFolder(host.path()).ok;
        qunsetenv("KV744_PASSWORD_COST");
    }
};

Anfitrion& anfitrion()
{
    static Anfitrion a;
    return a;
}

// A second host folder whose account has the cost new accounts get (Argon2id "interactive"), with its own
// KV000.INI: the start-up the shipped program has.
struct AnfitrionCosteReal {
    QTemporaryDir windir, host;
    bool listo = false;
    AnfitrionCosteReal()
    {
        const QByteArray previo = qgetenv("WINDIR");
        qputenv("WINDIR", windir.path().toUtf8());
        qunsetenv("KV744_PASSWORD_COST");
        listo = hoststub::InitHostFolder(host.path()).ok;
        qputenv("WINDIR", previo);
    }
};

AnfitrionCosteReal& anfitrionCosteReal()
{
    static AnfitrionCosteReal a;
    return a;
}

double gMainEnProceso = 0;
double gKV744Programa = 0;

void BM_VentanaMinimaEnProceso(benchmark::State& state)
{
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        auto ventana = std::make_unique<QLabel>(QStringLiteral("Ventana"));
        ventana->resize(648, 488);
        ventana->show();
        QApplication::processEvents();
        total += double(t.nsecsElapsed());
        ventana.reset();
    }
    gBaseEnProceso = media(state, total);
}
BENCHMARK(BM_VentanaMinimaEnProceso)->Unit(benchmark::kMillisecond);

// Main() until the main window is shown, on the host folder of `windir`.
void mainEnProceso(benchmark::State& state, const QString& windir, bool listo, double* propio, double minimo)
{
    if (!listo) {
        state.SkipWithError("no host folder");
        return;
    }
    rt::ScriptedMessageService mensajes;
    rt::setMessageService(&mensajes);
    host::FakeHostWindowProbe sonda;
    sonda.addWindow(QStringLiteral("Velquora"));
    const QByteArray previo = qgetenv("WINDIR");
    qputenv("WINDIR", windir.toUtf8());
    double total = 0;
    EstadoAplicacion estado;
    for (auto _ : state) {
        host::SingleInstanceLock bloqueo(anfitrion().runtime.path());
        QElapsedTimer t;
        t.start();
        std::unique_ptr<MDIFrm> principal = Main(estado, sonda, bloqueo);
        QApplication::processEvents();
        total += double(t.nsecsElapsed());
        if (!principal) {
            state.SkipWithError("the main window did not open");
            break;
        }
        principal.reset();
        estado.Reinicia();
    }
    qputenv("WINDIR", previo);
    rt::setMessageService(nullptr);
    if (gBaseEnProceso > 0)
        state.counters["ratio"] = media(state, total) / gBaseEnProceso;
    if (propio)
        *propio = media(state, total);
    else if (minimo > 0)
        state.counters["vsMinimo"] = media(state, total) / minimo;
}

void BM_MainEnProceso(benchmark::State& state)
{
    mainEnProceso(state, anfitrion().windir.path(), anfitrion().listo, &gMainEnProceso, 0);
}
BENCHMARK(BM_MainEnProceso)->Unit(benchmark::kMillisecond);

void BM_MainEnProcesoCosteReal(benchmark::State& state)
{
    mainEnProceso(state, anfitrionCosteReal().windir.path(), anfitrionCosteReal().listo, nullptr, gMainEnProceso);
}
BENCHMARK(BM_MainEnProcesoCosteReal)->Unit(benchmark::kMillisecond);

// A private X server with the host window on it.
struct Pantalla {
    QProcess servidor, velquora;
    QString nombre;
    QProcessEnvironment entorno;
    QString bin = QCoreApplication::applicationDirPath();
    bool lista = false;

    Pantalla()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty() || !QFileInfo::exists(QDir(bin).filePath(QStringLiteral("velquora")))
            || !anfitrion().listo)
            return;
        servidor.setStandardErrorFile(QProcess::nullDevice());
        servidor.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                              QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                              QStringLiteral("1280x1024x24")});
        QByteArray numero;
        const QDeadlineTimer limite(15000);
        while (servidor.waitForStarted(100) && !numero.contains('\n') && !limite.hasExpired()) {
            servidor.waitForReadyRead(100);
            numero += servidor.readAllStandardOutput();
        }
        if (!numero.contains('\n'))
            return;
        nombre = QStringLiteral(":") + QString::fromLatin1(numero.trimmed());
        entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("DISPLAY"), nombre);
        entorno.remove(QStringLiteral("QT_QPA_PLATFORM"));
        entorno.insert(QStringLiteral("XDG_RUNTIME_DIR"), anfitrion().runtime.path());
        velquora.setProcessEnvironment(entorno);
        velquora.setStandardOutputFile(QProcess::nullDevice());
        velquora.setStandardErrorFile(QProcess::nullDevice());
        velquora.start(QDir(bin).filePath(QStringLiteral("velquora")), {});
        lista = espera(QStringLiteral("Velquora"), 30000) >= 0;
    }
    ~Pantalla()
    {
        for (QProcess* p : {&velquora, &servidor}) {
            p->kill();
            p->waitForFinished(3000);
        }
    }
    // Milliseconds until a viewable window has the title; -1 on timeout.
    qint64 espera(const QString& titulo, int ms)
    {
        host::X11HostWindowProbe sonda(nombre);
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            if (sonda.visibleTopLevelWindowTitled(titulo))
                return t.nsecsElapsed();
            QThread::usleep(2000);
        }
        return -1;
    }
    // Nanoseconds from the start of the program until its window is shown; -1 on failure. `windir`: the
    // KV000.INI to use, when not the benchmarks' own.
    qint64 arranca(const QString& programa, const QString& titulo, const QString& windir = {})
    {
        QProcess p;
        QProcessEnvironment e = entorno;
        if (!windir.isEmpty())
            e.insert(QStringLiteral("WINDIR"), windir);
        p.setProcessEnvironment(e);
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
        host::X11HostWindowProbe sonda(nombre);
        QElapsedTimer t;
        t.start();
        p.start(QDir(bin).filePath(programa), {});
        qint64 resultado = -1;
        while (t.elapsed() < 30000) {
            if (sonda.visibleTopLevelWindowTitled(titulo)) {
                resultado = t.nsecsElapsed();
                break;
            }
            QThread::usleep(2000);
        }
        p.kill();
        p.waitForFinished(5000);
        return resultado;
    }
};

Pantalla& pantalla()
{
    static Pantalla p;
    return p;
}

void programa(benchmark::State& state, const QString& ejecutable, const QString& titulo, double* base,
              const QString& windir = {}, double* propio = nullptr, double minimo = 0)
{
    if (!pantalla().lista || !QFileInfo::exists(QDir(pantalla().bin).filePath(ejecutable))) {
        state.SkipWithError("Xvfb, velquora or the program is not available");
        return;
    }
    double total = 0;
    for (auto _ : state) {
        const qint64 ns = pantalla().arranca(ejecutable, titulo, windir);
        if (ns < 0) {
            state.SkipWithError("the window did not show");
            return;
        }
        state.SetIterationTime(double(ns) / 1e9);
        total += double(ns);
    }
    if (base)
        *base = media(state, total);
    else if (gBaseProgramas > 0)
        state.counters["ratio"] = media(state, total) / gBaseProgramas;
    if (propio)
        *propio = media(state, total);
    else if (minimo > 0)
        state.counters["vsMinimo"] = media(state, total) / minimo;
}

void BM_VentanaMinimaPrograma(benchmark::State& state)
{
    programa(state, QStringLiteral("ventana_minima"), QStringLiteral("Ventana minima"), &gBaseProgramas);
}
BENCHMARK(BM_VentanaMinimaPrograma)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_KV744Programa(benchmark::State& state)
{
    programa(state, QStringLiteral("KV744"),
             QStringLiteral("0744 Renta Anual 2012 - Persona Natural - Otras Rentas - v 1.0"), nullptr, {},
             &gKV744Programa);
}
BENCHMARK(BM_KV744Programa)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_KV744ProgramaCosteReal(benchmark::State& state)
{
    if (!anfitrionCosteReal().listo) {
        state.SkipWithError("no host folder");
        return;
    }
    programa(state, QStringLiteral("KV744"),
             QStringLiteral("0744 Renta Anual 2012 - Persona Natural - Otras Rentas - v 1.0"), nullptr,
             anfitrionCosteReal().windir.path(), nullptr, gKV744Programa);
}
BENCHMARK(BM_KV744ProgramaCosteReal)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Opening a database with an account of the given cost.
double gBaseApertura = 0;

void apertura(benchmark::State& state, bool minimo)
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("KV000.db"));
    const QString grupo = dir.filePath(QStringLiteral("KV000.MDW"));
    if (minimo)
        qputenv("KV744_PASSWORD_COST", "minimum");
    const bool listo = db::Database::create(base).ok()
                       && db::Database::createWorkgroup(grupo, QStringLiteral("kv744usr"), QStringLiteral("clave744")).ok();
    qunsetenv("KV744_PASSWORD_COST");
    if (!listo) {
        state.SkipWithError("no database");
        return;
    }
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        auto abierta = db::Database::open(base, grupo, QStringLiteral("kv744usr"), QStringLiteral("clave744"));
        total += double(t.nsecsElapsed());
        if (!abierta.ok()) {
            state.SkipWithError("the database did not open");
            return;
        }
    }
    if (minimo)
        gBaseApertura = media(state, total);
    else if (gBaseApertura > 0)
        state.counters["ratio"] = media(state, total) / gBaseApertura;
}

void BM_AperturaCuentaCosteMinimo(benchmark::State& state) { apertura(state, true); }
BENCHMARK(BM_AperturaCuentaCosteMinimo)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_AperturaCuentaCosteInteractivo(benchmark::State& state) { apertura(state, false); }
BENCHMARK(BM_AperturaCuentaCosteInteractivo)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
