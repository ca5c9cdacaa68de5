// The hold on a working declaration refused for what the system says, not told as another program's hold.

#include "shell/BloqueoDeclaracion.h"
#include "shell/ModGen.h"

#include "support/Maquina.h"
#include "support/Printers.h"
#include "support/WorkFolder.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <thread>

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
    EXPECT_EQ(e.number, 3000);
    EXPECT_EQ(e.description, archivo + QStringLiteral(": no se puede bloquear: el sistema no tiene bloqueos disponibles"));
    EXPECT_EQ(TextoErrorDatos(e.number, e.description),
              QStringLiteral("Error tecnico:  3000\n") + archivo
                  + QStringLiteral(": no se puede bloquear: el sistema no tiene bloqueos disponibles\nIntente nuevamente por favor."));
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
        EXPECT_EQ(e.number, 3000);
        EXPECT_EQ(e.description, c.motivo);
        EXPECT_FALSE(bloqueo.Tomada());
    }
    EXPECT_TRUE(QFileInfo(archivo).isFile());
}

} // namespace
