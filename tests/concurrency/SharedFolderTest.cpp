// A host folder shared by two real accounts of one group, made as the README says (the folder with the group's
// mode, then velquora init): after the first account has made every file and folder
// (a save, a validation, a print job, the report, the verifier, and a verifier killed while it held its lock, a
// second account's verifier meanwhile being told another copy runs),
// the second account joins (its own INI and the first account's logon) and saves, validates, prints, runs the
// report tool and the verifier. Everything the programs made is the group's.
//
// The accounts and their group are made for the test (groupadd, useradd) under names of their own and removed
// at its end; it needs root. Outside CI without root it is skipped, naming why; under CI it fails instead.

#include "support/Maquina.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <tuple>

namespace {

const QString kRucPrimera = QStringLiteral("10123456781");
const QString kRucSegunda = QStringLiteral("10456789124");

QString Linea(const QString& ruc) { return QStringLiteral("06") + ruc + QStringLiteral("    074420120000") + QStringLiteral("0001234"); }

struct Cuenta {
    QString nombre;
    uid_t uid = 0;
    gid_t gid = 0;
    QString windir;
};

struct Salida {
    int codigo = -1;
    QString salida;
    QString error;
    std::string describe(const QString& que) const
    {
        return QStringLiteral("%1 -> %2\n%3%4").arg(que).arg(codigo).arg(salida, error).toStdString();
    }
};

int Sistema(const QStringList& orden)
{
    QProcess p;
    p.start(orden.first(), orden.mid(1));
    if (!p.waitForFinished(60000))
        return -1;
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// A group and two accounts of it, each with its own primary group (a folder that does not give its files its
// own group leaves them the account's): made by the test, removed when it ends.
class Grupo {
public:
    Grupo()
    {
        const QString sufijo = QString::number(::getpid());
        nombre_ = QStringLiteral("kv744g") + sufijo;
        if (Sistema({QStringLiteral("groupadd"), nombre_}) != 0)
            return;
        grupoHecho_ = true;
        const struct group* g = ::getgrnam(qPrintable(nombre_));
        if (!g)
            return;
        gid = g->gr_gid;
        for (Cuenta* c : {&primera, &segunda}) {
            c->nombre = QStringLiteral("kv744%1%2").arg(c == &primera ? QLatin1Char('a') : QLatin1Char('b')).arg(sufijo);
            if (Sistema({QStringLiteral("useradd"), QStringLiteral("-M"), QStringLiteral("-U"), QStringLiteral("-G"),
                         nombre_, QStringLiteral("-s"), QStringLiteral("/usr/sbin/nologin"), c->nombre})
                != 0)
                return;
            hechas_ << c->nombre;
            const struct passwd* p = ::getpwnam(qPrintable(c->nombre));
            if (!p)
                return;
            c->uid = p->pw_uid;
            c->gid = p->pw_gid;
        }
        ok = true;
    }
    ~Grupo()
    {
        for (const QString& c : hechas_)
            (void)Sistema({QStringLiteral("userdel"), c});
        if (grupoHecho_)
            (void)Sistema({QStringLiteral("groupdel"), nombre_});
    }
    QString nombre() const { return nombre_; }

    bool ok = false;
    gid_t gid = 0;
    Cuenta primera;
    Cuenta segunda;

private:
    QString nombre_;
    bool grupoHecho_ = false;
    QStringList hechas_;
};

// Starts `programa` as the account (its own group, a member of the shared one, umask 077: the programs give
// their files the database's mode whatever the umask), with its WINDIR.
std::unique_ptr<QProcess> Inicia(const Cuenta& c, gid_t grupo, const QString& programa, const QStringList& args,
                                 const QString& parada = {})
{
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("WINDIR"), c.windir);
    env.insert(QStringLiteral("HOME"), c.windir);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), c.windir);
    env.insert(QStringLiteral("TMPDIR"), c.windir);
    env.insert(QStringLiteral("KV744_PASSWORD_COST"), QStringLiteral("minimum"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("KV744_LOGON_USER"));
    env.remove(QStringLiteral("KV744_LOGON_PASSWORD"));
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    if (!parada.isEmpty())
        env.insert(QStringLiteral("KV744_ACTOR_STOP"), parada);
    p->setProcessEnvironment(env);
    p->setWorkingDirectory(c.windir);
    const uid_t uid = c.uid;
    const gid_t gid = c.gid;
    p->setChildProcessModifier([uid, gid, grupo] {
        const gid_t miembro = grupo;
        if (::setgroups(1, &miembro) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
            ::_exit(120);
        ::umask(077);
    });
    p->start(programa, args);
    return p;
}

Salida Corre(const Cuenta& c, gid_t grupo, const QString& programa, const QStringList& args)
{
    auto p = Inicia(c, grupo, programa, args);
    Salida s;
    if (!p->waitForFinished(120000)) {
        p->kill();
        p->waitForFinished();
        s.error = QStringLiteral("did not end");
        return s;
    }
    s.codigo = p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1;
    s.salida = QString::fromUtf8(p->readAllStandardOutput());
    s.error = QString::fromUtf8(p->readAllStandardError());
    return s;
}

QByteArray Lee(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The account's verifier stopped (SIGSTOP) once it holds its lock (the lock file names its process), or null when
// it never was.
std::unique_ptr<QProcess> VerificadorDetenidoConSuBloqueo(const Cuenta& c, gid_t grupo, const QString& host)
{
    const QString bloqueo = host + QStringLiteral("/0744CNSINF.lck");
    for (int intento = 0; intento < 50; ++intento) {
        auto p = Inicia(c, grupo, QStringLiteral(CNSINF_EXE), {Linea(kRucPrimera)});
        if (!p->waitForStarted())
            return nullptr;
        const QByteArray suyo = QByteArray::number(qint64(p->processId())) + '\n';
        while (p->state() == QProcess::Running) {
            if (Lee(bloqueo) == suyo && ::kill(pid_t(p->processId()), SIGSTOP) == 0)
                return p;
            (void)p->waitForFinished(1);
        }
    }
    return nullptr;
}

// Every file and folder under `carpeta` that is not the group's, or that the group may not read and write.
QStringList AjenosAlGrupo(const QString& carpeta, gid_t grupo)
{
    QStringList ajenos;
    QDirIterator it(carpeta, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = it.next();
        struct stat st {};
        if (::lstat(QFile::encodeName(ruta).constData(), &st) != 0)
            continue;
        const mode_t quiere = S_ISDIR(st.st_mode) ? 070 : 060;
        if (st.st_gid != grupo || (st.st_mode & quiere) != quiere)
            ajenos << QStringLiteral("%1 (%2, grupo %3)").arg(ruta).arg(st.st_mode & 07777, 4, 8, QLatin1Char('0')).arg(st.st_gid);
    }
    return ajenos;
}

bool DaA(const QString& ruta, const Cuenta& c, mode_t modo)
{
    const QByteArray n = QFile::encodeName(ruta);
    return ::chown(n.constData(), c.uid, c.gid) == 0 && ::chmod(n.constData(), modo) == 0;
}

// Why the test's accounts cannot be had here: the test is skipped naming it (a failure under CI).
const char* const kSinRoot = "needs root to make two accounts of one group (useradd, groupadd)";
const char* const kSinCuentas = "useradd/groupadd could not make the accounts";

// A host folder in `raiz` made by the first account as the README says (the folder with the group and mode `modo`,
// then velquora init), with the module installed: each account's windows folder made (the second's without its INI yet). The host folder, or
// empty after a failure.
QString PreparaCarpeta(Grupo& grupo, const QTemporaryDir& raiz, const char* modo)
{
    const gid_t g = grupo.gid;
    Cuenta& a = grupo.primera;
    Cuenta& b = grupo.segunda;
    EXPECT_EQ(::chmod(QFile::encodeName(raiz.path()).constData(), 0755), 0);
    a.windir = raiz.filePath(QStringLiteral("windows-a"));
    b.windir = raiz.filePath(QStringLiteral("windows-b"));
    const QString host = raiz.filePath(QStringLiteral("host"));
    for (const Cuenta* c : {&a, &b})
        if (!QDir().mkpath(c->windir) || !DaA(c->windir, *c, 0700))
            return {};
    // The folder that holds the host folder is the first account's.
    if (!DaA(raiz.path(), a, 0755))
        return {};
    Salida s = Corre(a, g, QStringLiteral("/bin/sh"),
                     {QStringLiteral("-c"), QStringLiteral("mkdir %2 && chgrp %1 %2 && chmod %3 %2")
                                                .arg(grupo.nombre(), host, QString::fromLatin1(modo))});
    EXPECT_EQ(s.codigo, 0) << s.describe("mkdir/chgrp/chmod");
    if (s.codigo != 0)
        return {};
    s = Corre(a, g, QStringLiteral(VELQUORA_EXE), {QStringLiteral("init"), host});
    EXPECT_EQ(s.codigo, 0) << s.describe("velquora init (first account)");
    if (s.codigo != 0)
        return {};
    s = Corre(a, g, QStringLiteral(TAB744_EXE), {});
    EXPECT_EQ(s.codigo, 0) << s.describe("TAB744");
    return s.codigo == 0 ? host : QString();
}

// The second account joins as the README says: the first account's logon beside its own INI, then velquora init.
bool UneSegunda(Grupo& grupo, const QString& host)
{
    Cuenta& b = grupo.segunda;
    const QString logon = b.windir + QStringLiteral("/KV000.LOGON");
    QFile::remove(logon);
    if (!QFile::copy(grupo.primera.windir + QStringLiteral("/KV000.LOGON"), logon) || !DaA(logon, b, 0600))
        return false;
    const Salida s = Corre(b, grupo.gid, QStringLiteral(VELQUORA_EXE), {QStringLiteral("init"), host});
    EXPECT_EQ(s.codigo, 0) << s.describe("velquora init (second account)");
    return s.codigo == 0;
}

} // namespace

// The account saves, validates and prints the declaration of `ruc` (Grabar, Validar, Preliminar), then runs the
// report tool and the verifier on it: each works.
void UsaCadaPrograma(const Cuenta& c, gid_t g, const QString& ruc)
{
    for (const char* verbo : {"save", "validate", "print"}) {
        const Salida s = Corre(c, g, QStringLiteral(ACTOR_EXE), {QString::fromLatin1(verbo), QStringLiteral("1"), ruc});
        EXPECT_TRUE(s.codigo == 0 && s.salida.startsWith(QStringLiteral("ok"))) << s.describe(verbo);
    }
    Salida s = Corre(c, g, QStringLiteral(REP_EXE), {Linea(ruc)});
    EXPECT_EQ(s.codigo, 0) << s.describe("0744REP");
    s = Corre(c, g, QStringLiteral(CNSINF_EXE), {Linea(ruc)});
    EXPECT_TRUE(s.codigo == 0 || s.codigo == 1) << s.describe("0744CNSINF");
}

// The accounts of each test, made for it; without them it is skipped naming why (a failure under CI).
class SharedHostFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0) {
            kvtest::FaltaEnLaMaquina(kSinRoot);
            GTEST_SKIP() << kSinRoot;
        }
        grupo_.emplace();
        if (!grupo_->ok) {
            kvtest::FaltaEnLaMaquina(kSinCuentas);
            GTEST_SKIP() << kSinCuentas;
        }
    }
    // A host folder of mode `modo` in `raiz` (PreparaCarpeta), which the second account has joined (UneSegunda).
    ::testing::AssertionResult carpetaUnida(const QTemporaryDir& raiz, const char* modo, QString* host)
    {
        if (!raiz.isValid())
            return ::testing::AssertionFailure() << "no temporary folder";
        *host = PreparaCarpeta(*grupo_, raiz, modo);
        if (host->isEmpty())
            return ::testing::AssertionFailure() << "no host folder";
        if (!UneSegunda(*grupo_, *host))
            return ::testing::AssertionFailure() << "the second account did not join";
        return ::testing::AssertionSuccess();
    }
    std::optional<Grupo> grupo_;
};

TEST_F(SharedHostFolder, ASecondAccountOfTheGroupUsesEveryProgramAfterTheFirst)
{
    Grupo& grupo = *grupo_;
    const gid_t g = grupo.gid;
    Cuenta& a = grupo.primera;
    Cuenta& b = grupo.segunda;

    for (const char* modo : {"2770", "1770"}) {
        SCOPED_TRACE(std::string("host folder mode ") + modo);
        QTemporaryDir raiz;
        ASSERT_TRUE(raiz.isValid());
        const QString host = PreparaCarpeta(grupo, raiz, modo);
        ASSERT_FALSE(host.isEmpty());

        // The first account uses every program.
        {
            SCOPED_TRACE("first account");
            UsaCadaPrograma(a, g, kRucPrimera);
        }
        Salida s;

        // The second account joins: without a logon its init changes nothing and says what to do.
        const QByteArray grupoDeTrabajo = Lee(host + QStringLiteral("/KV000.MDW"));
        s = Corre(b, g, QStringLiteral(VELQUORA_EXE), {QStringLiteral("init"), host});
        EXPECT_EQ(s.codigo, 1) << s.describe("velquora init without a logon (second account)");
        EXPECT_TRUE(s.error.contains(QStringLiteral("KV000.LOGON"))) << s.describe("velquora init without a logon");
        EXPECT_EQ(Lee(host + QStringLiteral("/KV000.MDW")), grupoDeTrabajo);
        // With the first account's logon beside its INI it joins, and the first account still connects.
        EXPECT_TRUE(UneSegunda(grupo, host));
        s = Corre(a, g, QStringLiteral(ACTOR_EXE), {QStringLiteral("save"), QStringLiteral("1"), kRucPrimera});
        EXPECT_TRUE(s.codigo == 0 && s.salida.startsWith(QStringLiteral("ok"))) << s.describe("save (first account, after the join)");

        // While the first account's verifier holds its lock, the second's is another copy (3); killed, it leaves its
        // lock file, which stops nobody.
        std::unique_ptr<QProcess> detenido = VerificadorDetenidoConSuBloqueo(a, g, host);
        ASSERT_TRUE(detenido) << "the first account's verifier was never seen holding its lock";
        s = Corre(b, g, QStringLiteral(CNSINF_EXE), {Linea(kRucSegunda)});
        EXPECT_EQ(s.codigo, 3) << s.describe("0744CNSINF (second account, the first's running)");
        EXPECT_TRUE(s.error.contains(QStringLiteral("ya se encuentra en Ejecución"))) << s.describe("0744CNSINF");
        ::kill(pid_t(detenido->processId()), SIGKILL);
        (void)detenido->waitForFinished();
        detenido.reset();
        ASSERT_TRUE(QFileInfo::exists(host + QStringLiteral("/0744CNSINF.lck")));

        // The second account: every program works.
        {
            SCOPED_TRACE("second account");
            UsaCadaPrograma(b, g, kRucSegunda);
        }

        // And the first account again, over what the second made.
        s = Corre(a, g, QStringLiteral(ACTOR_EXE), {QStringLiteral("validate"), QStringLiteral("1"), kRucPrimera});
        EXPECT_TRUE(s.codigo == 0 && s.salida.startsWith(QStringLiteral("ok"))) << s.describe("validate (first account, again)");
        s = Corre(a, g, QStringLiteral(CNSINF_EXE), {Linea(kRucPrimera)});
        EXPECT_TRUE(s.codigo == 0 || s.codigo == 1) << s.describe("0744CNSINF (first account, again)");

        const QStringList ajenos = AjenosAlGrupo(host, g);
        EXPECT_TRUE(ajenos.isEmpty()) << ajenos.join(QLatin1Char('\n')).toStdString();
    }
}

namespace {

// One account's declaration window held open on a declaration (the actor's "edit"), saved when the stop file
// appears.
class Edicion {
public:
    Edicion(const Cuenta& c, gid_t grupo, const QString& monto, const QString& ruc, const QString& parada)
        : proceso_(Inicia(c, grupo, QStringLiteral(ACTOR_EXE), {QStringLiteral("edit"), monto, ruc}, parada))
    {
    }
    // The first line it prints ("ready", "refused …"), once it is printed.
    QString primera()
    {
        while (!proceso_->canReadLine() && proceso_->state() != QProcess::NotRunning)
            (void)proceso_->waitForReadyRead(1000);
        return QString::fromUtf8(proceso_->readLine()).trimmed();
    }
    // What it printed after its first line, once it has ended.
    QString resto()
    {
        (void)proceso_->waitForFinished(120000);
        return QString::fromUtf8(proceso_->readAllStandardOutput()).trimmed();
    }

private:
    std::unique_ptr<QProcess> proceso_;
};

// The stored direct payments of box 133 of `ruc`'s declaration ("amount" each), read by the first account.
QStringList PagosGuardados(const Cuenta& a, gid_t g, const QString& host, const QString& ruc)
{
    const Salida s = Corre(a, g, QStringLiteral("sqlite3"),
                           {QStringLiteral("-readonly"), host + QStringLiteral("/KV000.db"),
                            QStringLiteral("SELECT mto_trib FROM F0731PAGOS WHERE rtrim(doc_id_d) = '%1' AND casilla = '133' "
                                           "ORDER BY mto_trib")
                                .arg(ruc)});
    EXPECT_EQ(s.codigo, 0) << s.describe("sqlite3");
    return s.salida.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

// Each account's declaration window on its own declaration at the same time stores exactly its own work; on one
// declaration, the second window is told it is in use and nothing of it is stored.
TEST_F(SharedHostFolder, TwoAccountsEditingAtOnceStoreOnlyTheirOwnDeclaration)
{
    Grupo& grupo = *grupo_;
    const gid_t g = grupo.gid;
    Cuenta& a = grupo.primera;
    Cuenta& b = grupo.segunda;
    QTemporaryDir raiz;
    QString host;
    ASSERT_TRUE(carpetaUnida(raiz, "2770", &host));
    for (const auto& [cuenta, ruc] : {std::pair<Cuenta*, QString>{&a, kRucPrimera}, {&b, kRucSegunda}}) {
        const Salida s = Corre(*cuenta, g, QStringLiteral(ACTOR_EXE), {QStringLiteral("save"), QStringLiteral("1"), ruc});
        ASSERT_TRUE(s.codigo == 0 && s.salida.startsWith(QStringLiteral("ok"))) << s.describe("save");
    }

    {
        SCOPED_TRACE("two declarations");
        const QString parada = raiz.filePath(QStringLiteral("parada-1"));
        Edicion primera(a, g, QStringLiteral("7001"), kRucPrimera, parada);
        ASSERT_EQ(primera.primera(), QStringLiteral("ready"));
        Edicion segunda(b, g, QStringLiteral("7002"), kRucSegunda, parada);
        ASSERT_EQ(segunda.primera(), QStringLiteral("ready"));
        QFile(parada).open(QIODevice::WriteOnly);
        EXPECT_EQ(primera.resto(), QStringLiteral("ok 7001"));
        EXPECT_EQ(segunda.resto(), QStringLiteral("ok 7002"));
        EXPECT_EQ(PagosGuardados(a, g, host, kRucPrimera), QStringList{QStringLiteral("7001")});
        EXPECT_EQ(PagosGuardados(a, g, host, kRucSegunda), QStringList{QStringLiteral("7002")});
    }
    {
        SCOPED_TRACE("one declaration");
        const QString parada = raiz.filePath(QStringLiteral("parada-2"));
        Edicion primera(a, g, QStringLiteral("8001"), kRucPrimera, parada);
        ASSERT_EQ(primera.primera(), QStringLiteral("ready"));
        Edicion segunda(b, g, QStringLiteral("8002"), kRucPrimera, parada);
        EXPECT_EQ(segunda.primera(), QStringLiteral("refused Registro bloqueado. Intente luego"));
        QFile(parada).open(QIODevice::WriteOnly);
        EXPECT_EQ(primera.resto(), QStringLiteral("ok 8001"));
        (void)segunda.resto();
        EXPECT_EQ(PagosGuardados(a, g, host, kRucPrimera), QStringList{QStringLiteral("8001")});
        EXPECT_EQ(PagosGuardados(a, g, host, kRucSegunda), QStringList{QStringLiteral("7002")});
    }
}

// While one account's declaration window has a declaration open, the other account's Eliminar is told it is held
// and deletes nothing, and the first account's save stores its work; once that window is gone, the deletion goes.
TEST_F(SharedHostFolder, ADeclarationOneAccountHasOpenIsNotDeletedByTheOther)
{
    Grupo& grupo = *grupo_;
    const gid_t g = grupo.gid;
    Cuenta& a = grupo.primera;
    Cuenta& b = grupo.segunda;
    QTemporaryDir raiz;
    QString host;
    ASSERT_TRUE(carpetaUnida(raiz, "2770", &host));
    Salida s = Corre(a, g, QStringLiteral(ACTOR_EXE), {QStringLiteral("save"), QStringLiteral("1"), kRucPrimera});
    ASSERT_TRUE(s.codigo == 0 && s.salida.startsWith(QStringLiteral("ok"))) << s.describe("save");

    const QString parada = raiz.filePath(QStringLiteral("parada"));
    Edicion primera(a, g, QStringLiteral("9001"), kRucPrimera, parada);
    ASSERT_EQ(primera.primera(), QStringLiteral("ready"));
    s = Corre(b, g, QStringLiteral(ACTOR_EXE), {QStringLiteral("delete"), QStringLiteral("-"), kRucPrimera});
    EXPECT_EQ(s.salida.trimmed(), QStringLiteral("refused Registro bloqueado. Intente luego")) << s.describe("delete (second account)");
    QFile(parada).open(QIODevice::WriteOnly);
    EXPECT_EQ(primera.resto(), QStringLiteral("ok 9001"));
    EXPECT_EQ(PagosGuardados(a, g, host, kRucPrimera), QStringList{QStringLiteral("9001")});

    s = Corre(b, g, QStringLiteral(ACTOR_EXE), {QStringLiteral("delete"), QStringLiteral("-"), kRucPrimera});
    EXPECT_EQ(s.salida.trimmed(), QStringLiteral("ok")) << s.describe("delete (second account, the window closed)");
    EXPECT_TRUE(PagosGuardados(a, g, host, kRucPrimera).isEmpty());
}

// In a folder that keeps each account's files (1770), the second account's Validar rewrites the first account's
// inconsistency list in place, under its lock. While a program of the first account holds that lock for a minute,
// the second account's Validar gives up within seconds, naming the list, its owner and what to do, and the list
// keeps its bytes; once the lock is let go, Validar writes it.
TEST_F(SharedHostFolder, AListTheOtherAccountHoldsStopsValidarForSecondsNotForTheWholeHold)
{
    Grupo& grupo = *grupo_;
    const gid_t g = grupo.gid;
    Cuenta& a = grupo.primera;
    Cuenta& b = grupo.segunda;
    QTemporaryDir raiz;
    QString host;
    ASSERT_TRUE(carpetaUnida(raiz, "1770", &host));
    for (const auto& [cuenta, ruc, verbo] : {std::tuple<Cuenta*, QString, const char*>{&a, kRucPrimera, "save"},
                                             {&a, kRucPrimera, "validate"},
                                             {&b, kRucSegunda, "save"}}) {
        const Salida s = Corre(*cuenta, g, QStringLiteral(ACTOR_EXE), {QString::fromLatin1(verbo), QStringLiteral("1"), ruc});
        ASSERT_TRUE(s.codigo == 0 && s.salida.startsWith(QStringLiteral("ok"))) << s.describe(verbo);
    }
    const QString lista = host + QStringLiteral("/Mens.txt");
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(lista).constData(), &st), 0);
    ASSERT_EQ(st.st_uid, a.uid);
    const QByteArray antes = Lee(lista);

    // The first account's program holds the list's lock for a minute.
    std::unique_ptr<QProcess> retiene =
        Inicia(a, g, QStringLiteral("flock"), {QStringLiteral("-n"), QStringLiteral("-o"), lista, QStringLiteral("sleep"), QStringLiteral("60")});
    bool retenida = false;
    for (int vez = 0; vez < 500 && !retenida && retiene->state() != QProcess::NotRunning; ++vez) {
        const int fd = ::open(QFile::encodeName(lista).constData(), O_RDONLY | O_CLOEXEC);
        retenida = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0;
        if (fd >= 0)
            ::close(fd);
        if (!retenida)
            (void)retiene->waitForFinished(20);
    }
    ASSERT_TRUE(retenida) << "the first account's program never held the list";

    QElapsedTimer reloj;
    reloj.start();
    Salida s = Corre(b, g, QStringLiteral(ACTOR_EXE), {QStringLiteral("validate"), QStringLiteral("1"), kRucSegunda});
    EXPECT_LT(reloj.elapsed(), 20000) << s.describe("validate (second account, the list held)");
    EXPECT_TRUE(s.salida.startsWith(QStringLiteral("error"))
                && s.salida.contains(lista + QStringLiteral(" está bloqueado por otro programa (el archivo es de la cuenta %1): "
                                                            "cierre el programa que lo usa, o espere a que termine, e "
                                                            "intente de nuevo")
                                                 .arg(a.nombre)))
        << s.describe("validate (second account, the list held)");
    EXPECT_EQ(Lee(lista), antes);

    retiene->kill();
    (void)retiene->waitForFinished();
    s = Corre(b, g, QStringLiteral(ACTOR_EXE), {QStringLiteral("validate"), QStringLiteral("1"), kRucSegunda});
    EXPECT_TRUE(s.codigo == 0 && s.salida.startsWith(QStringLiteral("ok"))) << s.describe("validate (second account, let go)");
    struct stat despues {};
    ASSERT_EQ(::lstat(QFile::encodeName(lista).constData(), &despues), 0);
    EXPECT_TRUE(despues.st_mtim.tv_sec != st.st_mtim.tv_sec || despues.st_mtim.tv_nsec != st.st_mtim.tv_nsec)
        << "the list was not written";
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
