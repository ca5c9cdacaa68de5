// The two programs run as the host runs them, on host folders made by the host stand-in and the
// table installer.

#include "platform/db/Database.h"
#include "platform/ini/Profile.h"
#include "platform/runtime/SafeFile.h"

#include "support/CasosMontos.h"

#include "platform/db/Amounts.h"
#include "support/Database.h"
#include "support/Host.h"
#include "support/DeclaranteDemo.h"
#include "support/Maquina.h"
#include "CorridaAcotada.h"
#include "LineasPrueba.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Resultado {
    int salida = -1;
    QString error;
};

QByteArray Lee(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// Permission bits of a file.
unsigned Modo(const QString& ruta)
{
    struct stat st {};
    return ::stat(QFile::encodeName(ruta).constData(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0u;
}

// Date and time of the run replaced by placeholders.
QString SinFechas(const QByteArray& bytes)
{
    QString t = QString::fromUtf8(bytes);
    t.replace(QRegularExpression("\\d\\d/\\d\\d/\\d\\d\\d\\d"), "dd/mm/aaaa");
    t.replace(QRegularExpression("\\d\\d:\\d\\d:\\d\\d"), "hh:mm:ss");
    return t;
}

// A host folder of the shared test support (laid out by the host stand-in, installed by the table
// installer) with the environment the programs run in, and its database open.
class Host {
public:
    kvtest::HostFolder anfitrion;
    const QString& windir = anfitrion.windir;
    const QString& carpeta = anfitrion.sysPath; // SysPath and DBPath, with its trailing "/"
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    std::unique_ptr<db::Database> base;

    Host()
    {
        EXPECT_TRUE(anfitrion.ok);
        env.insert("WINDIR", windir);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        base = anfitrion.open();
        if (base && base->scalar("SELECT COUNT(*) FROM CONT WHERE Doc_id_d = ?", {kRuc}).value().toInt() == 0)
            Ejecuta("INSERT INTO CONT (Tip_doc_d, Doc_id_d, Nombre, Tipo_Ingreso, Usuario) VALUES (6, ?, ?, 2, 'ADMIN')",
                    {kRuc, "QUISPE MAMANI ROSA ELENA"});
    }

    Resultado Corre(const QString& programa, const QStringList& argumentos)
    {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(programa, argumentos);
        EXPECT_TRUE(p.waitForFinished(60000)) << programa.toStdString();
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardError())};
    }

    void Ejecuta(const QString& sql, const QVariantList& valores = {}) { ASSERT_TRUE(kvtest::Exec(*base, sql, valores)); }

    void Cabecera(const QVariant& banco = QStringLiteral(" "), const QVariant& cheque = QStringLiteral(" "))
    {
        Ejecuta("INSERT INTO CAB (tip_doc_d, DOC_ID_D, periodo, Formulario, Semana, fec_pro, bcolibrad, nrocheque, "
                "rectifica, estado) VALUES (6, ?, '2012', '0744', 0, '14/03/2013', ?, ?, '0', 0)",
                {kRuc, banco, cheque});
    }

    void Casilla(int n, const QString& valor)
    {
        Ejecuta("INSERT INTO DET (tip_doc_d, DOC_ID_D, periodo, Formulario, Semana, CASILLA, I_VALOR, idcasilla, "
                "estado, cNumero) VALUES (6, ?, '2012', '0744', 0, ?, ?, '01', 0, '000000')",
                {kRuc, QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')), valor});
    }

    void Agente(int casilla, const QString& ruc, const QString& total)
    {
        Ejecuta("INSERT INTO F0735RETCAB (tip_doc_d, doc_id_d, periodo, formulario, casilla, tip_doc_ret, num_doc_ret, "
                "des_razon, mto_total, fec_donacion, ind_importa) VALUES (6, ?, '2012', '0744', ?, 6, ?, 'AGENTE', ?, "
                "'2012-12-31', '0')",
                {kRuc, QString::number(casilla), ruc, total});
    }

    void Retencion(int casilla, const QString& ruc, const QString& periodo, const QString& monto)
    {
        Ejecuta("INSERT INTO F0731DETRTA (tip_doc_d, doc_id_d, periodo, formulario, casilla, tip_doc_ret, num_RUC, "
                "per_tri, mto_retenido, ind_importa) VALUES (6, ?, '2012', '0744', ?, 6, ?, ?, ?, '0')",
                {kRuc, QString::number(casilla), ruc, periodo, monto});
    }

    QString Tmp(const QString& nombre) const { return carpeta + "TMP/" + nombre; }
    QString Rpt(const QString& nombre) const { return carpeta + "RPT/" + nombre; }
    int FilasSpool() { return base->scalar("SELECT COUNT(*) FROM SPOOL").value().toInt(); }
    QStringList Archivos(const QString& sub) const
    {
        return QDir(carpeta + sub).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    }
};

const QString kClave = QStringLiteral("06") + kRuc + "07442012000";

} // namespace

TEST(Verificador0744, DiferenciaEnCasilla108DejaInformeYMarca)
{
    Host h;
    h.Cabecera();
    h.Casilla(108, "1500");
    h.Agente(108, "20100000001", "1500");
    h.Retencion(108, "20100000001", "201201", "1000");
    h.Retencion(108, "20100000001", "201202", "400");
    QFile viejo(h.Tmp(kClave + ".TXT"));
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    viejo.write("marca anterior mucho mas larga\r\n");
    viejo.close();

    const Resultado r = h.Corre(CNSINF_EXE, {kLinea});
    EXPECT_EQ(r.salida, 1) << r.error.toStdString();
    EXPECT_EQ(SinFechas(Lee(h.Tmp(kClave + ".ERR"))),
              "dd/mm/aaaa" + QString(70, ' ') + "hh:mm:ss\r\n \r\n \r\n" + QString(11, ' ') + "Resumen de Inconsistencias en Información a Enviar - Formulario 0744\r\n"
                                                                                              "001) El valor de la casilla 108 no coincide con el detalle del asistente. (TABLA F0731DETRTA)\r\n");
    EXPECT_EQ(Lee(h.Tmp(kClave + ".TXT")), "0744 ERROR\r\n");
    EXPECT_TRUE(r.error.contains("Existen datos inconsistentes en la información a enviar. Revisar el archivo " + h.Tmp(kClave + ".ERR")))
        << r.error.toStdString();
    // Both hold declaration data: readable by their owner only, the replaced marker included.
    for (const char* extension : {".ERR", ".TXT"})
        EXPECT_EQ(Modo(h.Tmp(kClave + extension)), 0600u) << extension;
}

// Boxes whose sum would leave the range of the exact numbers are wider than their boxes: the verification
// fails with numeric overflow naming the box, never compares a wrapped sum (which matched the 102 holding
// it) nor passes.
TEST(Verificador0744, SumaDeCasillasFueraDelRangoEsError)
{
    const QString nueves(32, '9'); // inside the range; twice it is not
    struct Caso {
        const char* caso;
        QString valor102;
        const char* motivo;
    };
    const Caso casos[] = {
        {"the sum as it wrapped", "-140282366920938463463374607431770.211456",
         "(casilla 102 = \"-140282366920938463463374607431770.211456\")"},
        {"the true sum", "199999999999999999999999999999998", "(casilla 102 = \"199999999999999999999999999999998\")"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        Host h;
        h.Cabecera();
        h.Casilla(557, nueves);
        h.Casilla(558, nueves);
        h.Casilla(102, c.valor102);
        const Resultado r = h.Corre(CNSINF_EXE, {kLinea});
        EXPECT_EQ(r.salida, 2) << r.error.toStdString();
        const QString informe = SinFechas(Lee(h.Tmp(kClave + ".ERR")));
        EXPECT_TRUE(informe.endsWith("001) Error en la validación de las casillas: 3349 - Desbordamiento del campo numérico. "
                                     + QString::fromLatin1(c.motivo) + "\r\n"))
            << informe.toStdString();
        EXPECT_EQ(Lee(h.Tmp(kClave + ".TXT")), "0744 ERROR\r\n");
    }
}

// A verifier killed while it wrote its report leaves the report's temporary; the next run removes it, and
// leaves what a copy still writing holds and every name it does not make.
TEST(Verificador0744, TemporalesDeCorridasInterrumpidasSeEliminan)
{
    Host h;
    h.Cabecera();
    h.Casilla(108, "1400");
    h.Agente(108, "20100000001", "1400");
    h.Retencion(108, "20100000001", "201201", "1000");
    h.Retencion(108, "20100000001", "201202", "400");
    auto crea = [&](const QString& nombre, qint64 edadSeg) {
        QFile f(h.Tmp(nombre));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << nombre.toStdString();
        f.setFileTime(QDateTime::currentDateTime().addSecs(-edadSeg), QFileDevice::FileModificationTime);
    };
    crea("." + kClave + ".ERR.0123abcd.tmp", 3600);
    crea("." + kClave + ".TXT.89abcdef.tmp", 3600);
    crea(".062010000000107442012000.ERR.01234567.tmp", 3600); // of another declaration
    crea("." + kClave + ".ERR.11111111.tmp", 3600);           // held (below)
    crea("." + kClave + ".ERR.22222222.tmp", 0);              // just made
    crea("." + kClave + ".ERR.tmp", 3600);                    // not a temporary's name
    crea(".OTRO0728.ERR.0badc0de.tmp", 7200);                 // another program's, in the same folder
    crea(".OTRO0728.TXT.0badc0de.tmp", 7200);
    QFile enUso(h.Tmp("." + kClave + ".ERR.11111111.tmp"));
    ASSERT_TRUE(enUso.open(QIODevice::ReadOnly));
    ASSERT_EQ(::flock(enUso.handle(), LOCK_EX | LOCK_NB), 0);

    const Resultado r = h.Corre(CNSINF_EXE, {kLinea});
    EXPECT_EQ(r.salida, 0) << r.error.toStdString();
    EXPECT_EQ(QDir(h.carpeta + "TMP").entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
              QStringList({"." + kClave + ".ERR.11111111.tmp", "." + kClave + ".ERR.22222222.tmp", "." + kClave + ".ERR.tmp",
                           ".OTRO0728.ERR.0badc0de.tmp", ".OTRO0728.TXT.0badc0de.tmp"}));
}

TEST(Verificador0744, DeclaracionLimpiaNoDejaArchivos)
{
    Host h;
    h.Cabecera();
    h.Casilla(108, "1400");
    h.Agente(108, "20100000001", "1400");
    h.Retencion(108, "20100000001", "201201", "1000");
    h.Retencion(108, "20100000001", "201202", "400");
    QFile viejo(h.Tmp(kClave + ".TXT"));
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    viejo.write("de otra corrida\r\n");
    viejo.close();

    // The NC number has no effect on the verifier.
    const Resultado r = h.Corre(CNSINF_EXE, {kLinea.left(28) + "ABCDEFGH"});
    EXPECT_EQ(r.salida, 0) << r.error.toStdString();
    EXPECT_EQ(r.error, "");
    EXPECT_FALSE(QFile::exists(h.Tmp(kClave + ".ERR")));
    EXPECT_EQ(Lee(h.Tmp(kClave + ".TXT")), "de otra corrida\r\n"); // left as it was
}

TEST(Verificador0744, ErroresSonVerificacionFallida)
{
    {
        // A declaration that does not exist.
        Host h;
        const Resultado r = h.Corre(CNSINF_EXE, {kLinea});
        EXPECT_EQ(r.salida, 2);
        EXPECT_TRUE(SinFechas(Lee(h.Tmp(kClave + ".ERR"))).endsWith("001) No existe la declaración a verificar.\r\n"));
        EXPECT_EQ(Lee(h.Tmp(kClave + ".TXT")), "0744 ERROR\r\n");
    }
    {
        // A table the checks need is missing: the findings so far and the error line stay.
        Host h;
        h.Cabecera();
        h.Casilla(107, "10");
        h.Ejecuta("DROP TABLE F0735DIFCAS");
        const Resultado r = h.Corre(CNSINF_EXE, {kLinea});
        EXPECT_EQ(r.salida, 2);
        EXPECT_TRUE(r.error.contains("Validación: Error en la validación de las casillas")) << r.error.toStdString();
        const QString informe = SinFechas(Lee(h.Tmp(kClave + ".ERR")));
        EXPECT_TRUE(informe.contains("\r\n001) El valor de la casilla 107 no coincide con el detalle del asistente. "
                                     "(TABLA F0735RETCAB)\r\n002) El valor de la casilla 107 no coincide con el detalle del "
                                     "asistente. (TABLA F0731RETDET)\r\n003) Error en la validación de las casillas: "))
            << informe.toStdString();
        EXPECT_EQ(Lee(h.Tmp(kClave + ".TXT")), "0744 ERROR\r\n");
    }
    {
        // The database cannot be opened.
        Host h;
        const QString ruta = h.base->path();
        h.base.reset();
        ASSERT_TRUE(QFile::remove(ruta));
        const Resultado r = h.Corre(CNSINF_EXE, {kLinea});
        EXPECT_EQ(r.salida, 2);
        EXPECT_TRUE(r.error.contains("Error de Conección:")) << r.error.toStdString();
        EXPECT_TRUE(SinFechas(Lee(h.Tmp(kClave + ".ERR"))).contains("001) Error de conexión con la base de datos: 3024"));
        EXPECT_EQ(Lee(h.Tmp(kClave + ".TXT")), "0744 ERROR\r\n");
    }
    {
        // A marker that cannot be written is reported.
        Host h;
        h.Cabecera();
        h.Casilla(107, "10");
        ASSERT_TRUE(QDir().mkpath(h.Tmp(kClave + ".TXT")));
        const Resultado r = h.Corre(CNSINF_EXE, {kLinea});
        EXPECT_EQ(r.salida, 2);
        EXPECT_TRUE(r.error.contains("No se pudo grabar el archivo " + h.Tmp(kClave + ".TXT"))) << r.error.toStdString();
    }
}

TEST(Programas0744, LineasMalFormadasNoEscribenNada)
{
    Host h;
    h.Cabecera();
    h.Casilla(107, "10");
    const QStringList lineas = {
        "",
        "06",
        kLinea.left(35),
        "  " + kLinea.mid(2),
        "06" + QString("1' OR '1'='1").leftJustified(15) + kLinea.mid(17),
        kLinea.left(28) + "/../../x",
        kLinea.left(27) + " " + kLinea.mid(28),
    };
    const QStringList antesTmp = h.Archivos("TMP");
    const QStringList antesRpt = h.Archivos("RPT");
    for (const QString& l : lineas) {
        for (const char* programa : {CNSINF_EXE, REP_EXE}) {
            const Resultado r = h.Corre(programa, {l});
            EXPECT_NE(r.salida, 0) << programa << " [" << l.toStdString() << "]";
            EXPECT_TRUE(r.error.contains("La línea de comando no es válida")) << r.error.toStdString();
        }
    }
    EXPECT_EQ(h.Archivos("TMP"), antesTmp);
    EXPECT_EQ(h.Archivos("RPT"), antesRpt);
    EXPECT_EQ(h.FilasSpool(), 0);
}

TEST(Reporte0744, ResumenEnSpoolYTextoComoLosModelos)
{
    Host h;
    h.Cabecera();
    for (const auto& [n, v] : {std::pair<int, QString>{171, "111"}, {164, "-1200"}, {166, "0"}, {365, "300"}, {366, "300"}, {146, "15000"}, {168, "15000"}, {598, "15300"}, {871, "0"}, {790, "07/01/2013"}})
        h.Casilla(n, v);

    const Resultado r = h.Corre(REP_EXE, {kLinea});
    ASSERT_EQ(r.salida, 0) << r.error.toStdString();
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(h.FilasSpool(), 1);
    EXPECT_EQ(h.Archivos("RPT"), QStringList({"00000001.PRN", "0744201200000001234.PRN"}));
    EXPECT_EQ(h.Archivos("TMP").filter(QRegularExpression("^\\d{8}$")), QStringList()); // temporary file gone
    const QByteArray spool = Lee(h.Rpt("00000001.PRN"));
    EXPECT_EQ(Lee(h.Rpt("0744201200000001234.PRN")), spool);
    EXPECT_EQ(SinFechas(spool), SinFechas(Lee(GOLDEN_DIR "/resumen_efectivo.PRN")));
    EXPECT_EQ(SinFechas(Lee(h.Tmp("0744201200000001234.txt"))), SinFechas(Lee(GOLDEN_DIR "/resumen_efectivo.txt")));

    auto rs = h.base->openRecordset("SELECT CodRep, Secuencia, Archivo, Usuario, tip_doc_d, DOC_ID_D FROM SPOOL").take();
    ASSERT_TRUE(rs && !rs->Eof());
    EXPECT_EQ(rs->Fields(0).toString(), "RP0027");
    EXPECT_EQ(rs->Fields(1).toString(), "000001");
    EXPECT_EQ(rs->Fields(2).toString(), "00000001.PRN");
    EXPECT_EQ(rs->Fields(3).toString(), "ADMIN");
    EXPECT_EQ(rs->Fields(4).toInt(), 6);
    EXPECT_EQ(rs->Fields(5).toString(), kRuc);

    // A second run adds a row and a file and replaces the copies.
    const Resultado otra = h.Corre(REP_EXE, {kLinea});
    ASSERT_EQ(otra.salida, 0) << otra.error.toStdString();
    EXPECT_EQ(h.FilasSpool(), 2);
    EXPECT_EQ(h.Archivos("RPT"), QStringList({"00000001.PRN", "00000002.PRN", "0744201200000001234.PRN"}));
}

TEST(Reporte0744, ChequeYContribuyenteInexistente)
{
    Host h;
    h.Ejecuta("INSERT INTO PARAM (Numero, Argumento, Funcion, Correl_Param) VALUES ('004', '77', ?, '000')",
              {QStringLiteral("BANCO DE PRUEBA CON NOMBRE BIEN LARGO").leftJustified(36).left(36) + " B. PRUEBA"});
    h.Cabecera("77", "00458812");
    const Resultado r = h.Corre(REP_EXE, {kLinea});
    ASSERT_EQ(r.salida, 0) << r.error.toStdString();
    EXPECT_EQ(SinFechas(Lee(h.Rpt("0744201200000001234.PRN"))), SinFechas(Lee(GOLDEN_DIR "/resumen_cheque.PRN")));
    EXPECT_EQ(SinFechas(Lee(h.Tmp("0744201200000001234.txt"))), SinFechas(Lee(GOLDEN_DIR "/resumen_cheque.txt")));

    const QString otro = "06" + QString("20999999999").leftJustified(15) + kLinea.mid(17);
    const QStringList antes = h.Archivos("TMP");
    const Resultado sinDatos = h.Corre(REP_EXE, {otro});
    EXPECT_EQ(sinDatos.salida, 1);
    EXPECT_TRUE(sinDatos.error.contains("¡No existe data para generar el reporte de envío!")) << sinDatos.error.toStdString();
    EXPECT_EQ(h.FilasSpool(), 1);
    EXPECT_EQ(h.Archivos("TMP"), antes);
}

// A box whose debt total would leave the range of the exact numbers (it is wider than its box), or a box
// beyond the range, is an error naming the box: no report, no wrapped or cut total, nothing registered.
TEST(Reporte0744, TotalDeDeudaFueraDelRangoEsError)
{
    const QString nueves(32, '9');
    struct Caso {
        const char* caso;
        QList<std::pair<int, QString>> casillas;
        const char* motivo;
    };
    const Caso casos[] = {
        {"three boxes inside the range", {{164, nueves}, {146, nueves}, {365, nueves}}, "(casilla 164 = \"99999999999999999999999999999999\")"},
        {"one box beyond the range", {{164, "5"}, {146, QString(40, '9')}}, "(casilla 146 = \"9999999999999999999999999999999999999999\")"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        Host h;
        h.Cabecera();
        h.Casilla(171, "111");
        for (const auto& [n, v] : c.casillas)
            h.Casilla(n, v);
        const QStringList tmp = h.Archivos("TMP");
        const Resultado r = h.Corre(REP_EXE, {kLinea});
        EXPECT_EQ(r.salida, 1);
        EXPECT_TRUE(r.error.contains("Error tecnico: 3349 / Desbordamiento del campo numérico. " + QString::fromLatin1(c.motivo)))
            << r.error.toStdString();
        EXPECT_TRUE(h.Archivos("RPT").isEmpty());
        EXPECT_EQ(h.Archivos("TMP"), tmp);
        EXPECT_EQ(h.FilasSpool(), 0);
    }
}

TEST(Verificador0744, SegundaCopiaNoTocaNada)
{
    Host h;
    h.Cabecera();
    h.Casilla(107, "10"); // would be a finding
    QLockFile enEjecucion(h.carpeta + "0744CNSINF.lck");
    ASSERT_TRUE(enEjecucion.tryLock(0));
    const Resultado r = h.Corre(CNSINF_EXE, {kLinea});
    EXPECT_EQ(r.salida, 3);
    EXPECT_TRUE(r.error.contains("La aplicación ya se encuentra en Ejecución")) << r.error.toStdString();
    EXPECT_FALSE(QFile::exists(h.Tmp(kClave + ".ERR")));
    EXPECT_FALSE(QFile::exists(h.Tmp(kClave + ".TXT")));
}

TEST(Reporte0744, SinCarpetaDeSpoolNoQuedaFilaNiTemporal)
{
    Host h;
    h.Cabecera();
    ASSERT_TRUE(QDir(h.carpeta + "RPT").removeRecursively());
    const QStringList antes = h.Archivos("TMP");
    const Resultado r = h.Corre(REP_EXE, {kLinea});
    EXPECT_EQ(r.salida, 1);
    EXPECT_TRUE(r.error.contains("Mensaje: Error tecnico: 76")) << r.error.toStdString();
    EXPECT_EQ(h.FilasSpool(), 0);
    EXPECT_EQ(h.Archivos("TMP"), antes);
}

TEST(Verificador0744, BloqueoQueNoSePuedeCrearEsErrorYUnoAbandonadoSeRetoma)
{
    Host h;
    h.Cabecera();
    h.Casilla(107, "10"); // one finding: exit 1 when the verification runs
    const QString bloqueo = h.carpeta + "0744CNSINF.lck";

    // Lock files no live process holds: empty, damaged, left by a killed copy.
    for (const QByteArray& contenido : {QByteArray(), QByteArray("\x01\x02"
                                                                 "basura"),
                                        QByteArray("999999\nx\ny\n")}) {
        QFile f(bloqueo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(contenido);
        f.close();
        const Resultado r = h.Corre(CNSINF_EXE, {kLinea});
        EXPECT_EQ(r.salida, 1) << contenido.constData() << r.error.toStdString();
        EXPECT_FALSE(r.error.contains("ya se encuentra en Ejecución")) << r.error.toStdString();
    }
    EXPECT_FALSE(QFile::exists(bloqueo)); // let go at the end

    // A lock file that cannot be created is an error, not another copy: something else at its
    // name, a link, a folder that refuses new files.
    ASSERT_TRUE(QDir().mkpath(bloqueo));
    Resultado r = h.Corre(CNSINF_EXE, {kLinea});
    EXPECT_EQ(r.salida, 2);
    EXPECT_TRUE(r.error.contains("No se pudo crear el archivo de bloqueo")) << r.error.toStdString();
    ASSERT_TRUE(QDir().rmdir(bloqueo));
    ASSERT_TRUE(QFile::link(h.carpeta + "otro", bloqueo));
    r = h.Corre(CNSINF_EXE, {kLinea});
    EXPECT_EQ(r.salida, 2);
    EXPECT_FALSE(QFile::exists(h.carpeta + "otro"));
    ASSERT_TRUE(QFile::remove(bloqueo));
    QFile::setPermissions(h.carpeta, QFile::ReadOwner | QFile::ExeOwner);
    if (!QFile(h.carpeta + "prueba").open(QIODevice::WriteOnly)) { // not for a user who passes over permissions
        r = h.Corre(CNSINF_EXE, {kLinea});
        EXPECT_EQ(r.salida, 2);
        EXPECT_TRUE(r.error.contains("No se pudo crear el archivo de bloqueo")) << r.error.toStdString();
    }
    QFile::setPermissions(h.carpeta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::remove(h.carpeta + "prueba");
}

TEST(Programas0744, IniSoloSeEscribeCuandoCambiaYNuncaSeCrea)
{
    Host h;
    h.Cabecera();
    const QString ini = h.windir + "/KV000.INI";
    Resultado r = h.Corre(REP_EXE, {kLinea});
    ASSERT_EQ(r.salida, 0) << r.error.toStdString();
    const QString grupo = ini::ReadProfileString(ini, "Options", "SystemDB");
    EXPECT_EQ(grupo, h.carpeta + "KV000.MDW");

    // Later runs of both tools find the same value and leave the file alone.
    const QByteArray antes = Lee(ini);
    QFile::setPermissions(ini, QFile::ReadOwner);
    QFile::setPermissions(h.windir, QFile::ReadOwner | QFile::ExeOwner);
    r = h.Corre(REP_EXE, {kLinea});
    EXPECT_EQ(r.salida, 0) << r.error.toStdString();
    r = h.Corre(CNSINF_EXE, {kLinea});
    EXPECT_EQ(r.salida, 0) << r.error.toStdString();
    QFile::setPermissions(h.windir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(Lee(ini), antes);

    // Without an INI the tools stop and create none.
    ASSERT_TRUE(QFile::remove(ini));
    for (const char* programa : {REP_EXE, CNSINF_EXE}) {
        r = h.Corre(programa, {kLinea});
        EXPECT_NE(r.salida, 0) << programa;
        EXPECT_FALSE(QFile::exists(ini)) << programa;
    }
}

// A KV000.INI that cannot be read, is not there or has no [Options] is named with what is wrong, by both
// programs, at once: never taken for a missing workgroup file or a missing system folder.
TEST(Programas0744, IniIlegibleSeNombraConElMotivo)
{
    Host h;
    h.Cabecera();
    const QString ini = h.windir + "/KV000.INI";
    const QByteArray nombre = QFile::encodeName(ini);
    const QByteArray original = Lee(ini);
    ASSERT_FALSE(original.isEmpty());
    QByteArray utf16("\xFF\xFE");
    const QString texto = QString::fromUtf8(original);
    utf16.append(reinterpret_cast<const char*>(texto.utf16()), texto.size() * 2);
    const struct {
        const char* caso;
        std::function<void()> prepara;
        const char* motivo;
    } casos[] = {
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(nombre.constData(), 0600), 0); }, "no es un archivo común"},
        {"dispositivo", [&] { ASSERT_EQ(::symlink("/dev/zero", nombre.constData()), 0); }, "no es un archivo común"},
        {"carpeta", [&] { ASSERT_TRUE(QDir().mkdir(ini)); }, "no es un archivo común"},
        {"UTF-16", [&] { ASSERT_TRUE(rt::WriteFileAtomically(ini, utf16).ok()); }, "no es un texto en UTF-8 ni en Windows-1252"},
        {"vacío", [&] { ASSERT_TRUE(rt::WriteFileAtomically(ini, QByteArray()).ok()); }, "está vacío"},
        {"más de 1 MiB", [&] { ASSERT_TRUE(rt::WriteFileAtomically(ini, original + QByteArray(1024 * 1024, ';')).ok()); },
         "pasa de 1048576 bytes"},
        {"un byte cero", [&] { ASSERT_TRUE(rt::WriteFileAtomically(ini, original + QByteArray(1, '\0')).ok()); },
         "no es un texto en UTF-8 ni en Windows-1252"},
        {"no está", [] {}, "No se encuentra el archivo"},
        {"sin [Options]", [&] { ASSERT_TRUE(rt::WriteFileAtomically(ini, QByteArray(original).replace("[Options]", "[Opciones]")).ok()); },
         "no tiene la sección [Options]"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ASSERT_TRUE(QFile::remove(ini));
        c.prepara();
        for (const char* programa : {REP_EXE, CNSINF_EXE}) {
            const Resultado r = h.Corre(programa, {kLinea});
            EXPECT_NE(r.salida, 0) << programa;
            EXPECT_TRUE(r.error.contains(ini) && r.error.contains(QString::fromUtf8(c.motivo)))
                << programa << ": " << r.error.toStdString();
            EXPECT_FALSE(r.error.contains("falta el archivo de grupo de trabajo") || r.error.contains("No existe la carpeta"))
                << programa << ": " << r.error.toStdString();
        }
        if (QFileInfo(ini).isDir())
            ASSERT_TRUE(QDir().rmdir(ini));
        else
            (void)::unlink(nombre.constData()); // nothing there when it was missing
        ASSERT_TRUE(rt::WriteFileAtomically(ini, original).ok());
    }
    EXPECT_TRUE(h.Archivos("RPT").isEmpty());
    EXPECT_EQ(h.Corre(REP_EXE, {kLinea}).salida, 0);
}

// The report of a declaration without its header row, whose declarant exists, is no report: the program says
// so, ends with an error and writes nothing.
TEST(Reporte0744, DeclaracionSinCabeceraNoSeReporta)
{
    Host h;
    h.Casilla(108, "1400");
    const QStringList tmp = h.Archivos("TMP");
    const Resultado r = h.Corre(REP_EXE, {kLinea});
    EXPECT_EQ(r.salida, 1);
    EXPECT_TRUE(r.error.contains("¡No existe data para generar el reporte de envío!")) << r.error.toStdString();
    EXPECT_TRUE(h.Archivos("RPT").isEmpty());
    EXPECT_EQ(h.Archivos("TMP"), tmp);
    EXPECT_EQ(h.FilasSpool(), 0);
}

TEST(Reporte0744, SoloSeEliminanLosTemporalesPropiosDeCorridasInterrumpidas)
{
    Host h;
    h.Cabecera();
    auto crea = [&](const QString& ruta, qint64 edadSeg) {
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << ruta.toStdString();
        f.write("resto");
        f.flush();
        f.setFileTime(QDateTime::currentDateTime().addSecs(-edadSeg), QFileDevice::FileModificationTime);
    };
    // Left by killed runs: the text summary, the copy of the text and the copy of the report, half written.
    crea(h.Tmp(".resumen-0123abcd.tmp"), 3600);
    crea(h.Tmp(".0744201200000001234.txt.89abcdef.tmp"), 3600);
    crea(h.Rpt(".0744201200000001234.PRN.01234567.tmp"), 3600);
    // Kept: a summary held by a run still going on (below), one just made, and every file of a name the tool
    // does not make, numbered reports without their row (a database restored from a backup) included.
    crea(h.Tmp(".resumen-11111111.tmp"), 3600);
    crea(h.Tmp(".resumen-22222222.tmp"), 0);
    crea(h.Tmp("12345678"), 3600);
    crea(h.Tmp("45678901.txt"), 3600);
    crea(h.Rpt("00000007.PRN"), 3600);
    crea(h.Rpt("55555555"), 3600);
    crea(h.Rpt(".LIBRO.PRN.0badc0de.tmp"), 7200); // other programs' temporaries
    crea(h.Tmp(".notas.txt.0badc0de.tmp"), 7200);
    crea(h.carpeta + "ajeno", 3600);
    ASSERT_TRUE(QFile::link(h.carpeta + "ajeno", h.Tmp(".resumen-33333333.tmp")));
    QFile enUso(h.Tmp(".resumen-11111111.tmp"));
    ASSERT_TRUE(enUso.open(QIODevice::ReadOnly));
    ASSERT_EQ(::flock(enUso.handle(), LOCK_EX | LOCK_NB), 0);

    const Resultado r = h.Corre(REP_EXE, {kLinea});
    ASSERT_EQ(r.salida, 0) << r.error.toStdString();
    const auto todos = [&](const QString& sub) {
        return QDir(h.carpeta + sub).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    };
    EXPECT_EQ(todos("TMP"), QStringList({".notas.txt.0badc0de.tmp", ".resumen-11111111.tmp", ".resumen-22222222.tmp",
                                         ".resumen-33333333.tmp", "0744201200000001234.txt", "12345678", "45678901.txt"}));
    EXPECT_EQ(todos("RPT"), QStringList({".LIBRO.PRN.0badc0de.tmp", "00000001.PRN", "00000007.PRN", "0744201200000001234.PRN",
                                         "55555555"}));
    EXPECT_TRUE(QFile::exists(h.carpeta + "ajeno"));
    // The outputs hold declaration data: readable by their owner only.
    for (const QString& salida : {h.Rpt("00000001.PRN"), h.Rpt("0744201200000001234.PRN"), h.Tmp("0744201200000001234.txt")})
        EXPECT_EQ(Modo(salida), 0600u) << salida.toStdString();
}

// A run killed between numbering its report and adding its row leaves a numbered file that no row
// names; the next run removes it, as it removes the text summaries of killed runs.
TEST(Reporte0744, NumeradoSinFilaSeConservaYSuNumeroSeSalta)
{
    Host h;
    h.Cabecera();
    // A report written before the database was restored from an older backup: no row names it any more.
    const QByteArray anterior = "pPos|10|175|reporte anterior|False|8|0|\r\n";
    {
        QFile f(h.Rpt("00000001.PRN"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(anterior);
        f.flush();
        f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
    }
    const Resultado r = h.Corre(REP_EXE, {kLinea});
    ASSERT_EQ(r.salida, 0) << r.error.toStdString();
    EXPECT_EQ(Lee(h.Rpt("00000001.PRN")), anterior);
    EXPECT_EQ(h.FilasSpool(), 1);
    EXPECT_EQ(h.base->scalar("SELECT Archivo FROM SPOOL").value().toString(), "00000002.PRN");
    EXPECT_EQ(Lee(h.Rpt("00000002.PRN")), Lee(h.Rpt("0744201200000001234.PRN"))); // the new report
    EXPECT_EQ(QDir(h.carpeta + "RPT").entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
              QStringList({"00000001.PRN", "00000002.PRN", "0744201200000001234.PRN"}));
}

TEST(Programas0744, ArchivosSeEscribenSinSeguirEnlaces)
{
    Host h;
    h.Cabecera();
    h.Casilla(107, "10"); // a finding: the report and the marker are written
    const QString victima = h.anfitrion.root.filePath("victima");
    {
        QFile v(victima);
        ASSERT_TRUE(v.open(QIODevice::WriteOnly));
        v.write("intacto");
    }
    const QStringList salidas = {h.Tmp(kClave + ".ERR"), h.Tmp(kClave + ".TXT"), h.Rpt("0744201200000001234.PRN"),
                                 h.Tmp("0744201200000001234.txt")};
    for (const QString& s : salidas)
        ASSERT_TRUE(QFile::link(victima, s));

    Resultado r = h.Corre(CNSINF_EXE, {kLinea});
    EXPECT_EQ(r.salida, 1) << r.error.toStdString();
    r = h.Corre(REP_EXE, {kLinea});
    EXPECT_EQ(r.salida, 0) << r.error.toStdString();

    EXPECT_EQ(Lee(victima), "intacto");
    for (const QString& s : salidas) {
        EXPECT_FALSE(QFileInfo(s).isSymLink()) << s.toStdString();
        EXPECT_FALSE(Lee(s).isEmpty()) << s.toStdString();
    }
    EXPECT_EQ(Lee(h.Tmp(kClave + ".TXT")), "0744 ERROR\r\n");
}

TEST(Programas0744, WindirRelativoDesdeLaCarpetaDeArriba)
{
    // Run as the README shows it: from the folder above, WINDIR naming the INI's folder relatively.
    // The programs change to the host folder; the INI and the logon file beside it stay found.
    Host h;
    h.Cabecera();
    h.Casilla(108, "1400");
    h.Agente(108, "20100000001", "1400");
    h.Retencion(108, "20100000001", "201201", "1400");
    const QFileInfo windir(h.windir);
    auto corre = [&](const char* programa) {
        QProcess p;
        QProcessEnvironment env = h.env;
        env.insert("WINDIR", windir.fileName());
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(windir.absolutePath()); // the folder that holds the INI's folder
        p.start(programa, {kLinea});
        EXPECT_TRUE(p.waitForFinished(60000));
        return Resultado{p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                         QString::fromUtf8(p.readAllStandardError())};
    };
    const Resultado verificador = corre(CNSINF_EXE);
    EXPECT_EQ(verificador.salida, 0) << verificador.error.toStdString();
    EXPECT_FALSE(QFile::exists(h.Tmp(kClave + ".TXT")));
    const Resultado reporte = corre(REP_EXE);
    EXPECT_EQ(reporte.salida, 0) << reporte.error.toStdString();
    EXPECT_TRUE(QFile::exists(h.Rpt("0744201200000001234.PRN")));

    // Without the logon file the verifier names it; it never speaks of a wrong password.
    ASSERT_TRUE(QFile::remove(windir.absoluteFilePath() + "/KV000.LOGON"));
    const Resultado sinLogon = corre(CNSINF_EXE);
    EXPECT_EQ(sinLogon.salida, 2);
    EXPECT_TRUE(sinLogon.error.contains("KV000.LOGON")) << sinLogon.error.toStdString();
    EXPECT_FALSE(sinLogon.error.contains("3029")) << sinLogon.error.toStdString();
    EXPECT_FALSE(sinLogon.error.contains("contraseña")) << sinLogon.error.toStdString();
}

namespace {

// Moves the file into `carpeta` and leaves a symbolic link to it at its name. Its new name.
QString DetrasDeUnEnlace(const QString& ruta, const QString& carpeta)
{
    QString destino = carpeta + "/" + QFileInfo(ruta).fileName();
    if (!QDir().mkpath(carpeta) || !QFile::rename(ruta, destino) || !QFile::link(destino, ruta))
        return {};
    return destino;
}

} // namespace

// The database and the workgroup file reached through symbolic links: SQLite keeps the side files beside the
// files the links lead to, and those are the ones both programs check. A FIFO there, or a second name of another
// file, is refused by its name at once (a program that waits is ended and fails the test); the other file keeps
// its bytes. Then the programs work through the links.
TEST(Programas0744, BaseEnlazadaSeRevisaJuntoASuDestino)
{
    Host h;
    h.Cabecera();
    h.base.reset();
    const QString base = DetrasDeUnEnlace(h.anfitrion.dbPath, h.anfitrion.root.filePath("datos"));
    const QString grupo = DetrasDeUnEnlace(h.anfitrion.workgroupPath, h.anfitrion.root.filePath("grupo"));
    ASSERT_FALSE(base.isEmpty());
    ASSERT_FALSE(grupo.isEmpty());
    const QString carta = h.anfitrion.root.filePath("carta.txt");
    ASSERT_TRUE(rt::WriteFileAtomically(carta, "Una carta que no es de la base.\n").ok());
    enum class Clase { Fifo,
                       SegundoNombre };
    const struct {
        QString lateral;
        Clase clase;
    } casos[] = {
        {base + "-journal", Clase::Fifo},
        {base + "-wal", Clase::Fifo},
        {grupo + "-journal", Clase::Fifo},
        {base + "-wal", Clase::SegundoNombre},
        {base + "-shm", Clase::SegundoNombre},
        {base + "-journal", Clase::SegundoNombre},
        {grupo + "-wal", Clase::SegundoNombre},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.lateral.toStdString() + (c.clase == Clase::Fifo ? " FIFO" : " segundo nombre"));
        const QByteArray nombre = QFile::encodeName(c.lateral);
        if (c.clase == Clase::Fifo)
            ASSERT_EQ(::mkfifo(nombre.constData(), 0600), 0);
        else
            ASSERT_EQ(::link(QFile::encodeName(carta).constData(), nombre.constData()), 0);
        for (const char* programa : {REP_EXE, CNSINF_EXE}) {
            const CorridaAcotada r = CorreConLimite(h.env, programa, {kLinea}, 20000);
            EXPECT_NE(r.salida, -2) << programa << " waited on the side file";
            EXPECT_NE(r.salida, 0) << programa;
            EXPECT_TRUE(r.error.contains(c.lateral)) << programa << ": " << r.error.toStdString();
        }
        EXPECT_EQ(Lee(carta), "Una carta que no es de la base.\n");
        ASSERT_EQ(::unlink(nombre.constData()), 0);
    }
    EXPECT_EQ(h.Archivos("RPT"), QStringList());
    const Resultado r = h.Corre(REP_EXE, {kLinea});
    EXPECT_EQ(r.salida, 0) << r.error.toStdString();
    EXPECT_TRUE(QFileInfo(h.anfitrion.dbPath).isSymLink());
}

// The read-only leftovers of a reader of another account (the -wal and -shm files it could not remove) lie beside
// the file a link at the database's name leads to: the owner's report still writes its row.
TEST(Programas0744, LateralesDeOtraCuentaJuntoAlDestinoNoDetienenAlDueno)
{
    if (::geteuid() != 0) {
        kvtest::FaltaEnLaMaquina("needs two accounts: run as root");
        GTEST_SKIP() << "needs two accounts: run as root";
    }
    // Accounts of the test's own: no other process of the machine runs as them.
    const uid_t dueno = kvtest::CuentaPropia(0);
    const uid_t otra = kvtest::CuentaPropia(1);
    Host h;
    h.Cabecera();
    h.base.reset();
    const QString base = DetrasDeUnEnlace(h.anfitrion.dbPath, h.anfitrion.root.filePath("datos"));
    ASSERT_FALSE(base.isEmpty());
    // Everything the owner's programs use is the owner's; the database may be read by the other account, in a
    // folder every account may write.
    QDirIterator todo(h.anfitrion.root.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                      QDirIterator::Subdirectories);
    ASSERT_EQ(::chown(QFile::encodeName(h.anfitrion.root.path()).constData(), dueno, dueno), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(h.anfitrion.root.path()).constData(), 0755), 0);
    while (todo.hasNext()) {
        const QByteArray ruta = QFile::encodeName(todo.next());
        ASSERT_EQ(::lchown(ruta.constData(), dueno, dueno), 0);
        if (todo.fileInfo().isDir() && !todo.fileInfo().isSymLink()) {
            ASSERT_EQ(::chmod(ruta.constData(), 0755), 0);
        }
    }
    for (const QString& archivo : {base, h.anfitrion.workgroupPath})
        ASSERT_EQ(::chmod(QFile::encodeName(archivo).constData(), 0644), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(QFileInfo(base).absolutePath()).constData(), 0777), 0);

    // The other account reads through the link and leaves its files.
    const db::Logon logon = db::LoadLogon(h.windir);
    const pid_t lector = ::fork();
    ASSERT_GE(lector, 0);
    if (lector == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(otra) != 0 || ::setuid(otra) != 0)
            ::_exit(100);
        auto conexion = db::Database::open(h.anfitrion.dbPath, h.anfitrion.workgroupPath, logon.user, logon.password);
        const bool leidas = conexion.ok() && (*conexion)->openRecordset("SELECT count(*) FROM CAB").ok();
        ::_exit(leidas ? 0 : 1);
    }
    int estado = 0;
    ASSERT_EQ(::waitpid(lector, &estado, 0), lector);
    ASSERT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << "the other account could not read: " << estado;
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(base + "-shm").constData(), &st), 0) << "the reader left nothing: nothing to show";
    ASSERT_EQ(st.st_uid, otra);

    const CorridaAcotada r = CorreConLimite(h.env, REP_EXE, {kLinea}, 60000, [dueno] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(dueno) != 0 || ::setuid(dueno) != 0)
            ::_exit(100);
    });
    EXPECT_EQ(r.salida, 0) << r.error.toStdString();
    EXPECT_FALSE(h.Archivos("RPT").isEmpty());
}

namespace {

// The box cases of the stored amounts read by both programs: the report from box 164 (the debt of the first
// row, in the total by box 171), the verifier from box 557 (a part of box 102). Every box they read takes
// thirteen whole digits, one more than the typed box of the cases: each case is planted with one more
// leading 9, which keeps it legal, wider or no number alike.
class CasillasEnHerramientas : public ::testing::TestWithParam<CasoMonto> {
protected:
    static QString Plantado() { return "9" + GetParam().guardado; }
    static QString Rehusado(const char* numero, const char* texto, int casilla)
    {
        return QStringLiteral("%1 - %2 (casilla %3 = \"%4\")").arg(numero, texto).arg(casilla).arg(Plantado());
    }
};

// The box cases of one box.
std::vector<CasoMonto> CasosDeCasilla(int casilla)
{
    std::vector<CasoMonto> r;
    for (const CasoMonto& c : CasosMontos({ClaseMonto::Casilla}))
        if (c.casilla == casilla)
            r.push_back(c);
    return r;
}

} // namespace

// The report prints the box exactly, or refuses a box the declaration window refuses, naming it, with nothing
// spooled nor copied; a box that is no number leaves its cell blank.
TEST_P(CasillasEnHerramientas, ElReporteLeeLaCasillaComoLaVentana)
{
    const CasoMonto& c = GetParam();
    Host h;
    h.Cabecera();
    h.Casilla(171, "100");
    h.Casilla(164, Plantado());
    const QStringList tmp = h.Archivos("TMP");
    const Resultado r = h.Corre(REP_EXE, {kLinea});
    const QString texto = QString::fromUtf8(Lee(h.Tmp("0744201200000001234.txt")));
    if (c.error == 3349) {
        EXPECT_EQ(r.salida, 1);
        EXPECT_TRUE(r.error.contains("Error tecnico: " + Rehusado("3349", "Desbordamiento del campo numérico.", 164).replace(" - ", " / ")))
            << r.error.toStdString();
        EXPECT_TRUE(h.Archivos("RPT").isEmpty());
        EXPECT_EQ(h.Archivos("TMP"), tmp);
        EXPECT_EQ(h.FilasSpool(), 0);
    } else if (c.error == 0) {
        ASSERT_EQ(r.salida, 0) << r.error.toStdString();
        EXPECT_TRUE(texto.contains("\r\nRtas. Capital-1era.Cat.  " + Plantado() + "\r\n")) << texto.toStdString();
        EXPECT_TRUE(texto.contains("\r\nTOTAL:" + QString(19, ' ') + Plantado() + "\r\n")) << texto.toStdString();
        EXPECT_EQ(h.FilasSpool(), 1);
    } else {
        ASSERT_EQ(r.salida, 0) << r.error.toStdString();
        EXPECT_TRUE(texto.contains("\r\nRtas. Capital-1era.Cat. \r\n")) << texto.toStdString();
    }
}

// The verifier compares the box exactly, or ends as for any error, naming the box in its report.
TEST_P(CasillasEnHerramientas, ElVerificadorLeeLaCasillaComoLaVentana)
{
    const CasoMonto& c = GetParam();
    Host h;
    h.Cabecera();
    h.Casilla(102, c.error == 0 ? Plantado() : "1");
    h.Casilla(557, Plantado());
    const Resultado r = h.Corre(CNSINF_EXE, {kLinea});
    if (c.error == 0) {
        EXPECT_EQ(r.salida, 0) << r.error.toStdString();
        EXPECT_FALSE(QFile::exists(h.Tmp(kClave + ".ERR")));
        EXPECT_FALSE(QFile::exists(h.Tmp(kClave + ".TXT")));
        return;
    }
    EXPECT_EQ(r.salida, 2) << r.error.toStdString();
    const QString motivo = c.error == 3349 ? Rehusado("3349", "Desbordamiento del campo numérico.", 557)
                                           : Rehusado("13", "No coinciden los tipos", 557);
    const QString informe = QString::fromUtf8(Lee(h.Tmp(kClave + ".ERR")));
    EXPECT_TRUE(informe.endsWith("\r\n001) Error en la validación de las casillas: " + motivo + "\r\n")) << informe.toStdString();
    EXPECT_EQ(Lee(h.Tmp(kClave + ".TXT")), "0744 ERROR\r\n");
}

INSTANTIATE_TEST_SUITE_P(Montos, CasillasEnHerramientas, ::testing::ValuesIn(CasosDeCasilla(116)), NombreCasoMonto());

namespace {

class ImporteAPagarEnReporte : public ::testing::TestWithParam<CasoMonto> {};

} // namespace

// The amount to pay (box 598) is read by the box rule as the declaration window reads it: wider than the
// sum of the amounts to pay reaches, or negative, the report refuses it naming the box, with nothing
// spooled; otherwise it prints it (a text that is no number as a blank cell).
TEST_P(ImporteAPagarEnReporte, ElReporteLeeElImporteAPagarComoLaVentana)
{
    const CasoMonto& c = GetParam();
    Host h;
    h.Cabecera();
    h.Casilla(171, "100");
    h.Casilla(164, "1");
    h.Casilla(598, c.guardado);
    const Resultado r = h.Corre(REP_EXE, {kLinea});
    if (c.error == 3349) {
        EXPECT_EQ(r.salida, 1) << r.error.toStdString();
        EXPECT_TRUE(r.error.contains(QStringLiteral("3349 / Desbordamiento del campo numérico. (casilla 598 = \"%1\")").arg(c.guardado)))
            << r.error.toStdString();
        EXPECT_EQ(h.FilasSpool(), 0);
        return;
    }
    EXPECT_EQ(r.salida, 0) << r.error.toStdString();
    EXPECT_EQ(h.FilasSpool(), 1);
}

INSTANTIATE_TEST_SUITE_P(Montos, ImporteAPagarEnReporte, ::testing::ValuesIn(CasosDeCasilla(598)), NombreCasoMonto());

namespace {

// The register amount columns the verifier adds up against their boxes, and the box of each.
int CasillaQueVerifica(const QString& tabla)
{
    const struct {
        const char* tabla;
        int casilla;
    } columnas[] = {{"F0735RETCAB", 108}, {"F0741RETCAB", 350}, {"F0731FEXT", 122}, {"F0731NORMAS", 386}, {"F0731PAGOS", 133}, {"F0731PAGCTA", 127}, {"F0741DETRTA", 350}, {"F0731RETDET", 107}, {"F0731DETRTA", 108}};
    for (const auto& c : columnas)
        if (tabla == QLatin1String(c.tabla))
            return c.casilla;
    return 0;
}

std::vector<CasoMonto> CasosDelVerificador()
{
    std::vector<CasoMonto> r;
    for (const CasoMonto& c : CasosMontos({ClaseMonto::Columna})) {
        const db::RegisterAmountKind* k = db::FindRegisterAmountKind(c.tabla, c.columna);
        const QString columna = c.columna.toLower();
        if (k && CasillaQueVerifica(QString::fromLatin1(k->table)) != 0
            && (columna == QLatin1String("mto_total") || columna == QLatin1String("mto_retenido") || columna == QLatin1String("mto_trib")
                || columna == QLatin1String("mto_imp_cp")))
            r.push_back(c);
    }
    return r;
}

class ColumnasEnVerificador : public ::testing::TestWithParam<CasoMonto> {};

} // namespace

// Every register amount the verifier adds up, planted in the saved declaration's detail table: one the
// register amount rule reads is compared as always (a finding at most), one it refuses ends the run
// with 2, naming the table, the column and the stored text, as the entries name it.
TEST_P(ColumnasEnVerificador, ElVerificadorLeeCadaMontoDeRegistroConSuRegla)
{
    const CasoMonto& c = GetParam();
    const db::RegisterAmountKind* k = db::FindRegisterAmountKind(c.tabla, c.columna);
    ASSERT_TRUE(k);
    const QString tabla = QString::fromLatin1(k->table);
    // A header's row is of its case's box; a voucher is one of box 107.
    const int casilla = tabla == QLatin1String("F0735RETCAB")   ? c.signo.toInt()
                        : tabla == QLatin1String("F0731RETDET") ? 107
                                                                : CasillaQueVerifica(tabla);
    Host h;
    h.Cabecera();
    h.Casilla(casilla, QStringLiteral("5"));
    ASSERT_EQ(PlantaColumna(*h.base, c, kRuc, casilla), QString());
    const Resultado r = h.Corre(CNSINF_EXE, {kLinea});
    const QString informe = QString::fromUtf8(Lee(h.Tmp(kClave + ".ERR")));
    if (c.error == 0) {
        EXPECT_NE(r.salida, 2) << r.error.toStdString() << informe.toStdString();
        return;
    }
    EXPECT_EQ(r.salida, 2) << r.error.toStdString();
    const QString nombrado = QStringLiteral("%1.%2 = \"%3\"").arg(tabla, QString::fromLatin1(k->column), c.guardado);
    EXPECT_TRUE(informe.contains(QStringLiteral("Error en la validación de las casillas: ")) && informe.contains(nombrado))
        << informe.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Columnas, ColumnasEnVerificador, ::testing::ValuesIn(CasosDelVerificador()), NombreCasoMonto());

// One host folder, two declarations: one holds a stored amount the register amount rule refuses ("-5.00", a
// negative where the row's kind takes none) in every register amount column a declaration stores, the other
// a legal one. The verifier ends the first with 2 before it compares any box, naming each refused amount on
// a line of the report of its own, by its saved table, its column and the stored text, in the order of the
// columns; the second it reads without an error.
TEST(Verificador0744, CadaMontoDeRegistroRehusadoSeNombraPorSuTabla)
{
    Host h;
    const QString empresa = QStringLiteral("20123456789");
    for (const auto& [ruc, guardado] : {std::pair{kRuc, QStringLiteral("-5.00")}, std::pair{empresa, QStringLiteral("5.00")}}) {
        h.Ejecuta("INSERT INTO CAB (tip_doc_d, DOC_ID_D, periodo, Formulario, Semana, fec_pro, bcolibrad, nrocheque, "
                  "rectifica, estado) VALUES (6, ?, '2012', '0744', 0, '14/03/2013', ' ', ' ', '0', 0)",
                  {ruc});
        // One row of each register, every column of it holding the amount.
        QStringList plantadas;
        for (const ColumnaDeRegistro& c : kColumnasDeRegistro) {
            if (!c.deLaDeclaracion)
                continue;
            const QString tabla = QLatin1String(c.tabla), columna = QLatin1String(c.columna);
            if (plantadas.contains(tabla)) {
                h.Ejecuta(QStringLiteral("UPDATE %1 SET %2 = ? WHERE doc_id_d = ?").arg(tabla, columna), {guardado, ruc});
                continue;
            }
            plantadas << tabla;
            CasoMonto caso{ClaseMonto::Columna, c.columna, guardado, 0, ""};
            caso.tabla = tabla;
            caso.columna = columna;
            caso.signo = c.signo;
            ASSERT_EQ(PlantaColumna(*h.base, caso, ruc, c.casilla), QString()) << c.tabla;
        }
    }

    QStringList esperadas;
    for (const ColumnaDeRegistro& c : kColumnasDeRegistro)
        if (c.deLaDeclaracion)
            esperadas << QStringLiteral("%1) Error en la validación de las casillas: 3349 - Desbordamiento del campo numérico. "
                                        "(%2.%3 = \"-5.00\")")
                             .arg(esperadas.size() + 1, 3, 10, QLatin1Char('0'))
                             .arg(QLatin1String(c.tabla), QLatin1String(c.columna));
    Resultado r = h.Corre(CNSINF_EXE, {kLinea});
    EXPECT_EQ(r.salida, 2) << r.error.toStdString();
    QStringList informe = QString::fromUtf8(Lee(h.Tmp(kClave + ".ERR"))).split("\r\n");
    ASSERT_GT(informe.size(), 4);
    EXPECT_EQ(informe.mid(4, informe.size() - 5), esperadas);
    EXPECT_EQ(Lee(h.Tmp(kClave + ".TXT")), "0744 ERROR\r\n");

    r = h.Corre(CNSINF_EXE, {kLineaEmpresa});
    EXPECT_NE(r.salida, 2) << r.error.toStdString();
    const QString clave = QStringLiteral("06") + empresa + "07442012000";
    EXPECT_FALSE(QString::fromUtf8(Lee(h.Tmp(clave + ".ERR"))).contains("Error en la validación")) << Lee(h.Tmp(clave + ".ERR")).toStdString();
}
