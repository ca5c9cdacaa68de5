// The hold on a working declaration: refused for what the system says, not told as another program's hold; and
// taken again at its name when its lock file is removed while it is held.

#include "shell/BloqueoDeclaracion.h"
#include "shell/ModGen.h"

#include "support/EntradasAjenas.h"
#include "support/Maquina.h"
#include "support/Printers.h"
#include "support/WorkFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

namespace {

const QString kRucBloqueo = QStringLiteral("10123456789");

// From now on the system refuses every flock of the calling thread, and of that thread alone, with `err`, as it
// refuses one for which no lock is left (ENOLCK: a network folder whose lock service does not answer). False when
// the system does not let the thread be filtered.
bool RehusaFlockEnEsteHilo(int err)
{
#if defined(__x86_64__)
    constexpr unsigned arquitectura = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
    constexpr unsigned arquitectura = AUDIT_ARCH_AARCH64;
#else
    return false;
#endif
    sock_filter filtro[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, arquitectura, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_flock, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (unsigned(err) & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog programa{static_cast<unsigned short>(sizeof filtro / sizeof filtro[0]), filtro};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &programa) == 0;
}

// A lock the system refuses for another reason than another holder (no lock left for it) is no "Registro bloqueado":
// waiting does not mend it. The hold is refused naming the lock file and the system's reason, nothing is held, and
// once the system gives locks again the declaration is taken.
TEST(BloqueoDeclaracion, ALockTheSystemRefusesForAnotherReasonNamesTheFileAndTheError)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString carpeta = dir.filePath(QStringLiteral("TMP"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    bool filtrado = false;
    db::DbError e;
    bool tomada = true;
    // The program's own hold, on a thread whose flock the system refuses (the filter cannot be taken off a thread).
    std::thread hilo([&] {
        filtrado = RehusaFlockEnEsteHilo(ENOLCK);
        if (!filtrado)
            return;
        BloqueoDeclaracion bloqueo;
        e = bloqueo.Toma(carpeta, kRucBloqueo, QStringLiteral("2012"), kSemanaVentana);
        tomada = bloqueo.Tomada();
    });
    hilo.join();
    if (!filtrado) {
        kvtest::FaltaEnLaMaquina("the system does not filter a thread's calls (seccomp)");
        GTEST_SKIP() << "the system does not filter a thread's calls (seccomp)";
    }
    const QString archivo = carpeta + QStringLiteral("/0744-10123456789-2012-0.lck");
    const QString motivo = archivo + QStringLiteral(": no se puede bloquear: el sistema no tiene bloqueos disponibles: el "
                                                    "sistema de archivos de la carpeta de trabajo debe dar bloqueos de "
                                                    "archivos; pida que lo revisen e intente de nuevo");
    EXPECT_EQ(e.number, kBloqueoImposible);
    EXPECT_EQ(e.description, motivo);
    EXPECT_EQ(TextoErrorDatos(e.number, e.description), motivo);
    EXPECT_FALSE(tomada);

    BloqueoDeclaracion bloqueo;
    EXPECT_TRUE(bloqueo.Toma(carpeta, kRucBloqueo, QStringLiteral("2012"), kSemanaVentana).ok());
    EXPECT_TRUE(bloqueo.Tomada());
}

// Without a work folder it can use the hold is refused, naming the folder and what to do, and nothing is held: none
// given, a file at its name, a folder that cannot be made.
TEST(BloqueoDeclaracion, WithoutAWorkFolderItCanUseTheHoldIsRefusedNamingTheFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString archivo = dir.filePath(QStringLiteral("TMP"));
    ASSERT_TRUE(kvtest::TakeAwayWorkFolder(archivo, kvtest::WorkFolderGone::File));
    struct Caso {
        QString carpeta;
        QString motivo;
    };
    const Caso casos[] = {
        {QString(), QStringLiteral("No se conoce la carpeta de trabajo: revise SysPath en KV000.INI e intente de nuevo")},
        {archivo, QStringLiteral("La carpeta de trabajo %1 no es una carpeta: borre o cambie de nombre lo que hay con ese "
                                 "nombre e intente de nuevo")
                      .arg(archivo)},
        {archivo + QStringLiteral("/TMP"),
         QStringLiteral("No se puede crear la carpeta %1/TMP: %1 no es una carpeta: cree la carpeta de trabajo con el grupo "
                        "y los permisos de la carpeta del sistema, como la crea velquora init, e intente de nuevo")
             .arg(archivo)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.carpeta.toStdString());
        BloqueoDeclaracion bloqueo;
        const db::DbError e = bloqueo.Toma(c.carpeta, kRucBloqueo, QStringLiteral("2012"), kSemanaVentana);
        EXPECT_EQ(e.number, kBloqueoImposible);
        EXPECT_EQ(e.description, c.motivo);
        // Shown as it is: no retry line, which could not help before the folder is mended.
        EXPECT_EQ(TextoErrorDatos(e.number, e.description), c.motivo);
        EXPECT_FALSE(bloqueo.Tomada());
    }
    EXPECT_TRUE(QFileInfo(archivo).isFile());
}

// A declaration held in a work folder the hold made.
class BloqueoTomado : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(bloqueo.Toma(carpeta, kRucBloqueo, QStringLiteral("2012"), kSemanaVentana).ok());
    }
    QTemporaryDir dir;
    const QString carpeta = dir.filePath(QStringLiteral("TMP"));
    const QString archivo = BloqueoDeclaracion::Archivo(carpeta, kRucBloqueo, QStringLiteral("2012"), kSemanaVentana);
    BloqueoDeclaracion bloqueo;
};

// The lock file removed, or the whole work folder, while the declaration is held: the next look takes it again at
// its name (the folder made again), so another program is refused from then on; the takers are told the hold was
// broken until they have seen it (Reanuda). A hold nobody touched is no break.
TEST_F(BloqueoTomado, ALockFileRemovedWhileHeldIsTakenAgainAtItsNameAndTheBreakIsTold)
{
    EXPECT_EQ(bloqueo.Archivos(), QStringList{archivo});
    EXPECT_TRUE(bloqueo.Comprueba().ok());
    EXPECT_FALSE(bloqueo.Interrumpida());
    for (const bool carpetaEntera : {false, true}) {
        SCOPED_TRACE(carpetaEntera ? "work folder removed" : "lock file removed");
        ASSERT_TRUE(carpetaEntera ? QDir(carpeta).removeRecursively() : QFile::remove(archivo));
        EXPECT_TRUE(kvtest::LockFileFree(archivo));
        EXPECT_TRUE(bloqueo.Comprueba().ok());
        EXPECT_TRUE(QFileInfo(archivo).isFile());
        EXPECT_FALSE(kvtest::LockFileFree(archivo));
        EXPECT_TRUE(bloqueo.Interrumpida());
        bloqueo.Reanuda();
        EXPECT_FALSE(bloqueo.Interrumpida());
    }
    // The program's idle look does the same for every hold it has.
    ASSERT_TRUE(QFile::remove(archivo));
    BloqueoDeclaracion::Vigila();
    EXPECT_FALSE(kvtest::LockFileFree(archivo));
    EXPECT_TRUE(bloqueo.Interrumpida());
}

// The lock file replaced by one another program holds before this one looks again: the hold is lost, and a look
// says so as Toma does (3260) rather than share it; another taker of this program is refused too. Once the other
// program lets it go, the next look takes it again, and the break is told.
TEST_F(BloqueoTomado, AHoldAnotherProgramTookMeanwhileIsRefusedUntilThatProgramLetsItGo)
{
    ASSERT_TRUE(QFile::remove(archivo));
    const int otro = ::open(QFile::encodeName(archivo).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(otro, 0);
    ASSERT_EQ(::flock(otro, LOCK_EX | LOCK_NB), 0);
    for (int vez = 0; vez < 2; ++vez)
        EXPECT_EQ(bloqueo.Comprueba().number, 3260);
    EXPECT_TRUE(bloqueo.Tomada());
    BloqueoDeclaracion segundo;
    EXPECT_EQ(segundo.Toma(carpeta, kRucBloqueo, QStringLiteral("2012"), kSemanaVentana).number, 3260);
    EXPECT_FALSE(segundo.Tomada());
    ::close(otro);
    EXPECT_TRUE(bloqueo.Comprueba().ok());
    EXPECT_TRUE(bloqueo.Interrumpida());
    EXPECT_FALSE(kvtest::LockFileFree(archivo));
}

// A work folder this account cannot make files in is refused naming the folder, its owner and what that account
// must do, shown without a retry line.
TEST(BloqueoDeclaracion, AWorkFolderThisAccountCannotWriteInNamesItsOwner)
{
    if (::geteuid() != 0) {
        kvtest::FaltaEnLaMaquina("needs root to act as two other accounts");
        GTEST_SKIP() << "needs root to act as two other accounts";
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString carpeta = dir.filePath(QStringLiteral("TMP"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    const uid_t duena = kvtest::CuentaPropia(0);
    const uid_t otra = kvtest::CuentaPropia(1);
    ASSERT_EQ(::chown(QFile::encodeName(carpeta).constData(), duena, duena), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(carpeta).constData(), 0755), 0);
    const std::optional<QString> r = kvtest::EnUnHijo(
        [&] {
            if (::setgid(otra) != 0 || ::setuid(otra) != 0)
                return QStringLiteral("setuid failed");
            BloqueoDeclaracion bloqueo;
            const db::DbError e = bloqueo.Toma(carpeta, kRucBloqueo, QStringLiteral("2012"), kSemanaVentana);
            return QStringLiteral("%1 %2 %3").arg(e.number).arg(bloqueo.Tomada()).arg(TextoErrorDatos(e.number, e.description));
        },
        10000);
    ASSERT_TRUE(r) << "the hold waited";
    EXPECT_EQ(*r, QStringLiteral("%1 0 %2/0744-10123456789-2012-0.lck: permiso denegado: esta cuenta no puede crear "
                                 "archivos en la carpeta %2, que es de la cuenta %3: la cuenta %3 debe darle el grupo y "
                                 "los permisos de la base de datos, o borrarla para que se cree de nuevo")
                      .arg(kBloqueoImposible)
                      .arg(carpeta)
                      .arg(duena));
}

} // namespace
