// Nothing another account leaves in the host folder makes a program wait: at each name the programs open, lock or
// clear away, a FIFO, a folder, a symbolic link, a device node and a file another process holds locked for a minute.
// Each program ends within seconds with its usual status (or, where the entry stops it, with a message naming the
// file), and the entry is left as it was.

#include "CorridaAcotada.h"
#include "LineasPrueba.h"

#include "support/DeclaranteDemo.h"
#include "support/Database.h"
#include "support/EntradasAjenas.h"
#include "support/Host.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A program run on the host folder, ended after `ms`.
CorridaAcotada CorreAcotado(const kvtest::HostFolder& anfitrion, const QString& programa, const QStringList& argumentos, int ms = 20000)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("WINDIR", anfitrion.windir);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return CorreConLimite(env, programa, argumentos, ms);
}

// The entry's times put a day back, so that no clean-up passes it over as just made.
void Envejece(const QString& ruta)
{
    struct timespec t[2];
    ::clock_gettime(CLOCK_REALTIME, &t[0]);
    t[0].tv_sec -= 86400;
    t[1] = t[0];
    (void)::utimensat(AT_FDCWD, QFile::encodeName(ruta).constData(), t, AT_SYMLINK_NOFOLLOW);
}

const QString kClaveDeLaLinea = QStringLiteral("06") + kRuc + "07442012000";

struct ProgramaDelTest {
    const char* nombre;
    const char* ejecutable;
    QStringList argumentos;
};

const ProgramaDelTest kProgramasDelTest[] = {
    {"the verifier", CNSINF_EXE, {kLinea}},
    {"the report tool", REP_EXE, {kLinea}},
    {"the installer", TAB744_EXE, {}},
};

void PonDeclaracionConHallazgo(db::Database& base)
{
    ASSERT_TRUE(kvtest::Exec(base,
                             "INSERT INTO CAB (tip_doc_d, DOC_ID_D, periodo, Formulario, Semana, fec_pro, bcolibrad, "
                             "nrocheque, rectifica, estado) VALUES (6, ?, '2012', '0744', 0, '14/03/2013', ' ', ' ', '0', 0)",
                             {kRuc}));
    if (kvtest::Column(base, "SELECT COUNT(*) FROM CONT WHERE Doc_id_d = '" + kRuc + "'") == QStringList{"0"}) {
        ASSERT_TRUE(kvtest::Exec(base,
                                 "INSERT INTO CONT (Tip_doc_d, Doc_id_d, Nombre, Tipo_Ingreso, Usuario) VALUES (6, ?, ?, 2, "
                                 "'ADMIN')",
                                 {kRuc, "QUISPE MAMANI ROSA ELENA"}));
    }
    // One finding: the verifier writes its report and its marker.
    ASSERT_TRUE(kvtest::Exec(base,
                             "INSERT INTO DET (tip_doc_d, DOC_ID_D, periodo, Formulario, Semana, CASILLA, I_VALOR, "
                             "idcasilla, estado, cNumero) VALUES (6, ?, '2012', '0744', 0, '107', '10', '01', 0, '000000')",
                             {kRuc}));
}

} // namespace

TEST(CarpetaSinEsperas, NadaQueOtraCuentaDejeHaceEsperarAUnPrograma)
{
    kvtest::HostFolder anfitrion;
    ASSERT_TRUE(anfitrion.ok);
    {
        const std::unique_ptr<db::Database> base = anfitrion.open();
        ASSERT_TRUE(base);
        PonDeclaracionConHallazgo(*base);
    }
    const QString carpeta = anfitrion.sysPath;
    const QFileInfo datos(anfitrion.dbPath);
    const QString bloqueoVerificador = carpeta + "0744CNSINF.lck";
    const QString fuera = anfitrion.root.filePath("fuera.txt");
    {
        QFile f(fuera);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    // Each program's usual status on this folder.
    QHash<QString, int> usual;
    for (const ProgramaDelTest& p : kProgramasDelTest) {
        const CorridaAcotada r = CorreAcotado(anfitrion, p.ejecutable, p.argumentos);
        ASSERT_GE(r.salida, 0) << p.nombre << ": " << r.error.toStdString();
        usual.insert(p.nombre, r.salida);
    }
    EXPECT_EQ(usual.value("the verifier"), 1);
    EXPECT_EQ(usual.value("the report tool"), 0);

    const QString nombres[] = {
        datos.absolutePath() + "/." + datos.fileName() + "-walid.0badf00d.tmp", // the log record's temporary
        carpeta + "TMP/." + kClaveDeLaLinea + ".ERR.0badf00d.tmp",              // the verifier's report, half written
        carpeta + "TMP/.resumen-0badf00d.tmp",                                  // the report tool's summary
        carpeta + "RPT/.spool-0badf00d.tmp",                                    // a spool file being numbered
        bloqueoVerificador,                                                     // the verifier's one-copy lock
    };
    for (const kvtest::Entrada e : kvtest::kEntradas) {
        SCOPED_TRACE(kvtest::NombreDe(e));
        for (const QString& ruta : nombres) {
            SCOPED_TRACE(ruta.toStdString());
            kvtest::EntradaPuesta puesta = kvtest::PonEntrada(e, ruta, fuera);
            if (kvtest::FaltaLaEntrada(puesta))
                continue;
            ASSERT_TRUE(puesta.hecha);
            Envejece(ruta);
            const QByteArray antes = kvtest::Huella(ruta);
            for (const ProgramaDelTest& p : kProgramasDelTest) {
                SCOPED_TRACE(p.nombre);
                const CorridaAcotada r = CorreAcotado(anfitrion, p.ejecutable, p.argumentos);
                ASSERT_NE(r.salida, -2) << "it waited: " << r.error.toStdString();
                if (ruta == bloqueoVerificador && p.ejecutable == std::string(CNSINF_EXE)) {
                    if (e == kvtest::Entrada::Bloqueado) {
                        EXPECT_EQ(r.salida, 3) << r.error.toStdString();
                    } else {
                        EXPECT_EQ(r.salida, 2) << r.error.toStdString();
                        EXPECT_TRUE(r.error.contains("No se pudo crear el archivo de bloqueo " + ruta
                                                     + ": no es un archivo común sino " + kvtest::PalabrasDe(e)))
                            << r.error.toStdString();
                    }
                } else {
                    EXPECT_EQ(r.salida, usual.value(p.nombre)) << r.error.toStdString();
                }
                EXPECT_EQ(kvtest::Huella(ruta), antes);
            }
            ASSERT_TRUE(kvtest::QuitaEntrada(e, ruta, puesta));
            if (HasFatalFailure())
                return;
        }
    }
    EXPECT_EQ(QFile(fuera).size(), 7);
}

// In folders that keep each account's files (sticky), the outputs another account left are rewritten in place under
// their lock. A program of that account holding the lock for a minute stops the run within seconds: the verifier's
// marker ends it with 2, the report's copy with 1, each naming the file, its owner and what to do; the file keeps
// its bytes.
TEST(CarpetaSinEsperas, UnaSalidaQueOtroProgramaTieneBloqueadaSeDejaEnSegundos)
{
    if (::geteuid() != 0) {
        kvtest::FaltaEnLaMaquina("needs root to give the folders and files to other accounts");
        GTEST_SKIP() << "needs root to give the folders and files to other accounts";
    }
    kvtest::HostFolder anfitrion;
    ASSERT_TRUE(anfitrion.ok);
    {
        const std::unique_ptr<db::Database> base = anfitrion.open();
        ASSERT_TRUE(base);
        PonDeclaracionConHallazgo(*base);
    }
    const uid_t duenaCarpeta = kvtest::CuentaPropia(0);
    const uid_t otra = kvtest::CuentaPropia(1);
    const QString carpeta = anfitrion.sysPath;
    const struct {
        const char* ejecutable;
        QString salida;
        int estado;
    } casos[] = {
        {CNSINF_EXE, carpeta + "TMP/" + kClaveDeLaLinea + ".TXT", 2},
        {REP_EXE, carpeta + "RPT/0744201200000001234.PRN", 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ejecutable);
        const QByteArray sub = QFile::encodeName(QFileInfo(c.salida).absolutePath());
        ASSERT_EQ(::chown(sub.constData(), duenaCarpeta, duenaCarpeta), 0);
        ASSERT_EQ(::chmod(sub.constData(), 01777), 0);
        {
            QFile f(c.salida);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("ajeno\n");
        }
        const QByteArray nombre = QFile::encodeName(c.salida);
        ASSERT_EQ(::chown(nombre.constData(), otra, otra), 0);
        ASSERT_EQ(::chmod(nombre.constData(), 0666), 0);
        const kvtest::BloqueoAjeno bloqueo(c.salida, 60);
        ASSERT_TRUE(bloqueo.ok());
        const QByteArray antes = kvtest::Huella(c.salida);
        const CorridaAcotada r = CorreAcotado(anfitrion, c.ejecutable, {kLinea}, 30000);
        ASSERT_NE(r.salida, -2) << "it waited for the lock";
        EXPECT_EQ(r.salida, c.estado) << r.error.toStdString();
        EXPECT_TRUE(r.error.contains(c.salida + QStringLiteral(" está bloqueado por otro programa (el archivo es de la "
                                                               "cuenta %1): cierre el programa que lo usa, o espere a que "
                                                               "termine, e intente de nuevo")
                                                    .arg(otra)))
            << r.error.toStdString();
        EXPECT_EQ(kvtest::Huella(c.salida), antes);
    }
}
