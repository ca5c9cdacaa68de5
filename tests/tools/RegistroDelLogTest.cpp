// The record of the log (`-walid`) is anyone's who may write the host folder: beside a log left with saves by a
// crash, a record damaged or made by hand stops no program. Each ends with its status and one line naming the
// record, and the database, the log and the record stay as they were.
#include "LineasPrueba.h"

#include "support/Database.h"
#include "support/Host.h"
#include "support/Maquina.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray Lee(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes `bytes` into the file at `ruta` (the same file when there is one: its identity is kept).
bool Escribe(const QString& ruta, const QByteArray& bytes)
{
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    return ::close(fd) == 0 && ok;
}

// What a file is, as far as a program could have changed it: its size, its time of change and its first 64 KiB
// (a record of 2 GiB is not read whole).
QByteArray Estado(const QString& ruta)
{
    struct stat st {};
    if (::stat(QFile::encodeName(ruta).constData(), &st) != 0)
        return "(no está)";
    QFile f(ruta);
    const QByteArray inicio = f.open(QIODevice::ReadOnly) ? f.read(65536) : QByteArray();
    return QByteArray::number(qint64(st.st_size)) + ' ' + QByteArray::number(qint64(st.st_mtim.tv_sec)) + '.'
           + QByteArray::number(qint64(st.st_mtim.tv_nsec)) + ' '
           + QCryptographicHash::hash(inicio, QCryptographicHash::Sha256).toHex();
}

template <typename T>
void Pon(QByteArray& bytes, int en, T valor)
{
    std::memcpy(bytes.data() + en, &valor, sizeof valor);
}

// Where the record's head keeps each field.
constexpr int kEstado = 56;
constexpr int kTamanoPagina = 60;
constexpr int kPaginas = 72;
constexpr int kTamanoArchivo = 80;

struct Corrida {
    int salida = -1;
    QString error;
};

Corrida Corre(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(programa, argumentos);
    EXPECT_TRUE(p.waitForFinished(60000)) << programa.toStdString();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardError())};
}

// The companion programs, each with its usual status when it cannot open the database.
struct Programa {
    const char* programa;
    QStringList argumentos;
    int salida;
};
const Programa kProgramas[] = {
    {TAB744_EXE, {}, 1},
    {REP_EXE, {kLinea}, 1},
    {CNSINF_EXE, {kLinea}, 2},
};

// A crash with saves in the log: a reader keeps three saves from the file; the database file, the log and its
// record as they are then, once every program has closed (the index removed).
struct Caida {
    QByteArray archivo;
    QByteArray cambios;
    QByteArray registro;
};

void DejaCambiosEnElLog(kvtest::HostFolder& anfitrion, Caida* caida)
{
    const QString base = anfitrion.dbPath;
    {
        auto escritor = anfitrion.open();
        auto lector = anfitrion.open();
        ASSERT_TRUE(escritor && lector);
        ASSERT_TRUE(kvtest::Exec(*lector, "BEGIN"));
        ASSERT_FALSE(kvtest::Column(*lector, "SELECT COUNT(*) FROM CONT").isEmpty());
        for (int i = 1; i <= 3; ++i)
            ASSERT_TRUE(kvtest::Exec(*escritor,
                                     "INSERT INTO CONT (Tip_doc_d, Doc_id_d, Nombre, Tipo_Ingreso, Usuario) "
                                     "VALUES (6, ?, 'GUARDADO EN EL LOG', 2, 'ADMIN')",
                                     {QStringLiteral("2099999999%1").arg(i)}));
        caida->archivo = Lee(base);
        caida->cambios = Lee(base + "-wal");
        caida->registro = Lee(base + "-walid");
    }
    ASSERT_GT(caida->cambios.size(), 32) << "nothing left in the log: nothing to show";
    ASSERT_GT(caida->registro.size(), 128);
    QFile::remove(base + "-shm");
}

// This account's name, as a message names the owner of a file.
QString EstaCuenta()
{
    const passwd* pw = ::getpwuid(::geteuid());
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QString::number(::geteuid());
}

// A host folder whose log was left with saves by a crash (DejaCambiosEnElLog).
class RegistroDelLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(anfitrion.ok);
        DejaCambiosEnElLog(anfitrion, &caida);
    }

    // The file and the log as the crash left them, beside a record of `bytes` (extended to `largo` when that is
    // positive): each program ends with its status and one line, which `revisa` reads, and changes none of the three
    // files.
    void correCadaPrograma(const QByteArray& bytes, qint64 largo, const std::function<void(const QString& error)>& revisa)
    {
        ASSERT_TRUE(Escribe(base, caida.archivo));
        ASSERT_TRUE(Escribe(log, caida.cambios));
        ASSERT_TRUE(Escribe(registro, bytes));
        if (largo > 0) {
            ASSERT_TRUE(QFile::resize(registro, largo));
        }
        const QByteArray antes[] = {Estado(base), Estado(log), Estado(registro)};
        for (const auto& p : kProgramas) {
            SCOPED_TRACE(p.programa);
            const Corrida r = Corre(QString::fromUtf8(p.programa), p.argumentos);
            EXPECT_EQ(r.salida, p.salida) << r.error.toStdString();
            EXPECT_EQ(r.error.trimmed().split('\n').size(), 1) << r.error.toStdString();
            revisa(r.error);
            const QByteArray despues[] = {Estado(base), Estado(log), Estado(registro)};
            EXPECT_TRUE(std::equal(std::begin(antes), std::end(antes), std::begin(despues))) << "a file was changed";
        }
        QFile::remove(base + "-shm");
    }

    kvtest::HostFolder anfitrion;
    const QString base = anfitrion.dbPath;
    const QString log = base + "-wal";
    const QString registro = base + "-walid";
    Caida caida;
};

} // namespace

TEST_F(RegistroDelLog, RegistroDanadoJuntoAUnLogConCambiosDetieneCadaProgramaNombrandoloSinCambiarNada)
{
    const QByteArray& archivo = caida.archivo;
    const QByteArray& cambios = caida.cambios;
    const QByteArray& valido = caida.registro;

    const auto conCampo = [&](auto cambia) {
        return [&valido, cambia] {
            QByteArray r = valido;
            cambia(r);
            return r;
        };
    };
    // A record of the programs' earlier form (8-byte digests), as made by hand: a size of 2^61 + 1 pages of one
    // byte, whose digests would fill 136 bytes once the count wraps.
    const auto formaAnterior = [&] {
        QByteArray r = valido.left(136);
        std::memcpy(r.data(), "KVWALID3", 8);
        Pon<std::uint32_t>(r, kEstado, 1);
        Pon<std::uint32_t>(r, kTamanoPagina, 1);
        Pon<std::uint64_t>(r, 96, (std::uint64_t(1) << 61) + 1);
        return r;
    };
    const struct {
        const char* caso;
        std::function<QByteArray()> bytes;
        qint64 largo = -1; // the record extended to this length (the rest reads as zeros)
    } casos[] = {
        {"page size 0", conCampo([](QByteArray& r) { Pon<std::uint32_t>(r, kTamanoPagina, 0); })},
        {"page size 1", conCampo([](QByteArray& r) { Pon<std::uint32_t>(r, kTamanoPagina, 1); })},
        {"page size 3", conCampo([](QByteArray& r) { Pon<std::uint32_t>(r, kTamanoPagina, 3); })},
        {"page size 2^31", conCampo([](QByteArray& r) { Pon<std::uint32_t>(r, kTamanoPagina, 0x80000000u); })},
        {"a page count that wraps to the record's length",
         conCampo([](QByteArray& r) {
             Pon<std::uint64_t>(r, kPaginas, std::uint64_t(1) << 60);
             r.truncate(128);
         })},
        {"a file size past the hashes the record holds",
         conCampo([](QByteArray& r) { Pon<std::uint64_t>(r, kTamanoArchivo, std::uint64_t(1) << 40); })},
        {"a hash table cut short", [&] { return valido.left(valido.size() - 16); }},
        {"2 GiB", [&] { return valido; }, qint64(1) << 31},
        {"an unknown state", conCampo([](QByteArray& r) { Pon<std::uint32_t>(r, kEstado, 7); })},
        {"the earlier form with a count that wraps", formaAnterior},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        correCadaPrograma(c.bytes(), c.largo, [&](const QString& error) { EXPECT_TRUE(error.contains(registro)) << error.toStdString(); });
        if (HasFailure())
            return;
    }
    // The record as the crash left it: the log is the file's own, and its saves are taken.
    ASSERT_TRUE(Escribe(base, archivo));
    ASSERT_TRUE(Escribe(log, cambios));
    ASSERT_TRUE(Escribe(registro, valido));
    db::DbError e;
    auto abierta = kvtest::OpenHost(anfitrion.windir, &e);
    ASSERT_TRUE(abierta) << e.description.toStdString();
    EXPECT_EQ(kvtest::Column(*abierta, "SELECT COUNT(*) FROM CONT WHERE Nombre = 'GUARDADO EN EL LOG'"), QStringList{"3"});
}

// Any byte of the record changed (its head, its pages' hashes, its checksum) beside a log left with saves: the record
// reads as damaged, never as another file's, so the programs say it is damaged, naming it and its account, and give
// the remedy that keeps the log's saves; nothing is changed. The remedy, as the README gives it, brings the saves
// into the file.
TEST_F(RegistroDelLog, UnByteCambiadoEnCualquierParteDelRegistroLoDaPorDanadoYElRemedioConservaLosCambios)
{
    const qsizetype largo = caida.registro.size();
    const struct {
        const char* caso;
        qsizetype en;
    } casos[] = {
        {"the file's inode in the head", 16},
        {"the log's salts in the head", 44},
        {"the file's size in the head", kTamanoArchivo},
        {"the first page's hash", 128},
        {"the last page's hash", largo - 1},
        {"the checksum", 120},
        {"the checksum's last byte", 127},
    };
    const QString danado = registro + QStringLiteral(", de la cuenta ") + EstaCuenta() + QStringLiteral(", está dañado");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QByteArray cambiado = caida.registro;
        cambiado[c.en] = char(cambiado[c.en] ^ 0x01);
        correCadaPrograma(cambiado, -1, [&](const QString& error) {
            EXPECT_TRUE(error.contains(danado)) << error.toStdString();
            EXPECT_TRUE(error.contains(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE);"))) << error.toStdString();
            EXPECT_FALSE(error.contains(QStringLiteral("otro archivo"))) << error.toStdString();
        });
        if (HasFailure())
            return;
    }
    // The README's remedy, in the host folder with every program closed: copies of the file and the log kept, then
    // SQLite itself brings the log into the file.
    const QFileInfo archivo(base);
    const QString nombre = archivo.fileName();
    QProcess remedio;
    remedio.setWorkingDirectory(archivo.absolutePath());
    remedio.start(QStringLiteral("sh"),
                  {QStringLiteral("-c"),
                   QStringLiteral("cp -p %1 %1.antes && cp -p %1-wal %1-wal.antes && sqlite3 %1 \"PRAGMA wal_checkpoint(TRUNCATE);\"")
                       .arg(nombre)});
    ASSERT_TRUE(remedio.waitForFinished(60000));
    ASSERT_EQ(remedio.exitCode(), 0) << remedio.readAllStandardError().toStdString();
    EXPECT_EQ(Lee(base + ".antes"), caida.archivo);
    EXPECT_EQ(Lee(log + ".antes"), caida.cambios);
    db::DbError e;
    auto abierta = kvtest::OpenHost(anfitrion.windir, &e);
    ASSERT_TRUE(abierta) << e.description.toStdString();
    EXPECT_EQ(kvtest::Column(*abierta, "SELECT COUNT(*) FROM CONT WHERE Nombre = 'GUARDADO EN EL LOG'"), QStringList{"3"});
}

// Another program's saves wait in the log (a reader kept them from the file, and the program ended), beside a record
// of another account that this account may not write: no checkpoint can bring them into the file, so none may claim
// that the file alone holds them. Each program, run by an account of its own, says so once, naming the log, the
// record, its account and what to do, and ends with its status for a database error; the file is not written on
// and the log keeps every save.
TEST_F(RegistroDelLog, UnRegistroQueNoSePuedeEscribirDetieneElPuntoDeControlYCadaProgramaLoDiceUnaVez)
{
    if (::geteuid() != 0) {
        kvtest::FaltaEnLaMaquina("needs two accounts: run as root");
        GTEST_SKIP() << "needs two accounts: run as root";
    }
    // A declaration for the verifier and the report, saved before the crash (the file as it was before the
    // crash's saves, without them).
    ASSERT_TRUE(Escribe(base, caida.archivo));
    for (const char* lateral : {"-wal", "-shm", "-walid"})
        QFile::remove(base + QLatin1String(lateral));
    {
        auto abierta = anfitrion.open();
        ASSERT_TRUE(abierta);
        if (kvtest::Column(*abierta, "SELECT COUNT(*) FROM CONT WHERE Doc_id_d = ?", {kRuc}) == QStringList{"0"}) {
            ASSERT_TRUE(kvtest::Exec(*abierta,
                                     "INSERT INTO CONT (Tip_doc_d, Doc_id_d, Nombre, Tipo_Ingreso, Usuario) VALUES (6, ?, ?, 2, 'ADMIN')",
                                     {kRuc, "QUISPE MAMANI ROSA ELENA"}));
        }
        ASSERT_TRUE(kvtest::Exec(*abierta,
                                 "INSERT INTO CAB (tip_doc_d, DOC_ID_D, periodo, Formulario, Semana, fec_pro, bcolibrad, "
                                 "nrocheque, rectifica, estado) VALUES (6, ?, '2012', '0744', 0, '14/03/2013', ' ', ' ', '0', 0)",
                                 {kRuc}));
    }
    DejaCambiosEnElLog(anfitrion, &caida);
    ASSERT_TRUE(Escribe(base, caida.archivo));
    ASSERT_TRUE(Escribe(log, caida.cambios));
    ASSERT_TRUE(Escribe(registro, caida.registro));
    // Everything is the program's account's but the record, which root left (mode 0644).
    const uid_t cuenta = kvtest::CuentaPropia(0);
    QDirIterator todo(anfitrion.root.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                      QDirIterator::Subdirectories);
    ASSERT_EQ(::chown(QFile::encodeName(anfitrion.root.path()).constData(), cuenta, cuenta), 0);
    while (todo.hasNext()) {
        const QString ruta = todo.next();
        if (ruta != registro) {
            ASSERT_EQ(::lchown(QFile::encodeName(ruta).constData(), cuenta, cuenta), 0);
        }
    }
    ASSERT_EQ(::chmod(QFile::encodeName(registro).constData(), 0644), 0);
    const QByteArray archivo = Estado(base);

    const struct {
        const char* programa;
        int salida;
    } casos[] = {{CNSINF_EXE, 2}, {REP_EXE, 1}, {TAB744_EXE, 1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.programa);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.setChildProcessModifier([cuenta] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(cuenta) != 0 || ::setuid(cuenta) != 0)
                ::_exit(100);
        });
        p.start(QString::fromUtf8(c.programa), QString::fromUtf8(c.programa) == QLatin1String(TAB744_EXE) ? QStringList() : QStringList{kLinea});
        ASSERT_TRUE(p.waitForFinished(60000));
        const QString error = QString::fromUtf8(p.readAllStandardError());
        EXPECT_EQ(p.exitCode(), c.salida) << error.toStdString();
        EXPECT_EQ(error.count(QStringLiteral("no pasaron a")), 1) << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("3043"))) << error.toStdString();
        EXPECT_TRUE(error.contains(log + QStringLiteral(" guarda cambios grabados que no pasaron a ") + base)) << error.toStdString();
        EXPECT_TRUE(error.contains(registro + QStringLiteral(" sea de la cuenta root y esta cuenta no pueda escribirlo: una copia de ")
                                   + base + QStringLiteral(" sola no los tiene. La cuenta root debe darle el grupo y los permisos")))
            << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("chgrp \"$(stat -c %G ") + base + QStringLiteral(")\" ") + registro
                                   + QStringLiteral(" && chmod --reference=") + base + u' ' + registro))
            << error.toStdString();
        EXPECT_EQ(Estado(base), archivo) << "the file was written on";
        EXPECT_GT(QFileInfo(log).size(), caida.cambios.size() - 1) << "the log was emptied";
    }
    // Once the record may be written, the saves of every program are in the log, the crashed one's too.
    ASSERT_EQ(::chown(QFile::encodeName(registro).constData(), cuenta, cuenta), 0);
    db::DbError e;
    auto abierta = kvtest::OpenHost(anfitrion.windir, &e);
    ASSERT_TRUE(abierta) << e.description.toStdString();
    EXPECT_EQ(kvtest::Column(*abierta, "SELECT COUNT(*) FROM CONT WHERE Nombre = 'GUARDADO EN EL LOG'"), QStringList{"3"});
    EXPECT_EQ(kvtest::Column(*abierta, "SELECT COUNT(*) FROM SPOOL WHERE CodRep = 'RP0027'"), QStringList{"1"});
}
