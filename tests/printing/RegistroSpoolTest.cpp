// The one spool allocation of the programs, on the host's own SPOOL table.
#include "printing/spool/RegistroSpool.h"

#include "support/Host.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

#include <thread>

namespace {

// The host tables and a spool folder beside them.
struct Spool {
    kvtest::TableDatabase base{kvtest::Tables::Host};
    QTemporaryDir& dir = base.dir;
    QString rpt = dir.filePath("RPT");

    Spool() { QDir().mkpath(rpt); }
    PedidoSpool Pedido(const QByteArray& contenido = "informe") const
    {
        PedidoSpool p;
        p.carpeta = rpt;
        p.codRep = "RP0026";
        p.docId = "10123456781";
        p.usuario = "ADMIN";
        p.momento = QDateTime(QDate(2013, 3, 14), QTime(10, 0));
        p.contenido = contenido;
        return p;
    }
    void Fila(const QString& codRep, const QString& secuencia, const QString& archivo)
    {
        ASSERT_TRUE(kvtest::Exec(base.db(),
                                 "INSERT INTO SPOOL (CodRep, Secuencia, Archivo, Usuario, tip_doc_d, DOC_ID_D) "
                                 "VALUES (?, ?, ?, 'ADMIN', 6, 'x')",
                                 {codRep, secuencia, archivo}));
    }
    int Filas() { return base->scalar("SELECT COUNT(*) FROM SPOOL").toInt(); }
    QStringList Archivos() const { return QDir(rpt).entryList(QDir::Files | QDir::System, QDir::Name); }
};

} // namespace

TEST(RegistroSpool, HighestValuesThatAreNoNumberOrAtTheirLimitAreErrorsNotANewStart)
{
    const struct {
        const char* codRep;
        const char* secuencia;
        const char* archivo;
        int numero;
        const char* enTexto;
    } casos[] = {
        {"RP0026", "000003", "ABC.PRN", db::jet::TypeConversion, "\"ABC.PRN\""},
        {"RP0026", "00000A", "00000007.PRN", db::jet::TypeConversion, "\"00000A\""},
        {"RP0027", "000001", "99999999.PRN", 6, "99999999.PRN es el último"},
        {"RP0026", "999999", "00000007.PRN", 6, "la secuencia 999999 es la última"},
    };
    for (const auto& c : casos) {
        Spool s;
        s.Fila("RP0026", "000001", "00000005.PRN");
        s.Fila(c.codRep, c.secuencia, c.archivo);
        const ResultadoSpool r = RegistraArchivoSpool(s.base.db(), s.Pedido());
        EXPECT_EQ(r.numero, c.numero) << c.archivo;
        EXPECT_TRUE(r.archivo.isEmpty()) << r.archivo.toStdString();
        EXPECT_TRUE(r.texto.contains(QString::fromUtf8(c.enTexto))) << r.texto.toStdString();
        EXPECT_EQ(s.Filas(), 2);
        EXPECT_EQ(s.Archivos(), QStringList());
    }
    // The last number itself is still given.
    Spool s;
    s.Fila("RP0026", "999998", "99999998.PRN");
    const ResultadoSpool r = RegistraArchivoSpool(s.base.db(), s.Pedido());
    EXPECT_EQ(r.archivo, "99999999.PRN") << r.texto.toStdString();
    EXPECT_EQ(s.base->scalar("SELECT Secuencia FROM SPOOL WHERE Archivo = '99999999.PRN'").toString(), "999999");
}

TEST(RegistroSpool, ALinkAtTheNextNameIsPassedOverAndItsTargetKept)
{
    Spool s;
    const QString ajeno = s.dir.filePath("ajeno.txt");
    QFile f(ajeno);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("ajeno");
    f.close();
    ASSERT_TRUE(QFile::link(ajeno, s.rpt + "/00000001.PRN"));
    ASSERT_TRUE(QFile::link(s.dir.filePath("no-existe"), s.rpt + "/00000002.PRN"));

    const ResultadoSpool r = RegistraArchivoSpool(s.base.db(), s.Pedido("nuevo"));
    ASSERT_TRUE(r.ok()) << r.texto.toStdString();
    EXPECT_EQ(r.archivo, "00000003.PRN");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "ajeno");
    EXPECT_FALSE(QFile::exists(s.dir.filePath("no-existe")));
    QFile nuevo(s.rpt + "/00000003.PRN");
    ASSERT_TRUE(nuevo.open(QIODevice::ReadOnly));
    EXPECT_EQ(nuevo.readAll(), "nuevo");

    // An empty request leaves an empty file for its caller.
    const ResultadoSpool vacio = RegistraArchivoSpool(s.base.db(), s.Pedido(QByteArray()));
    ASSERT_TRUE(vacio.ok());
    EXPECT_EQ(QFileInfo(s.rpt + "/" + vacio.archivo).size(), 0);
}

TEST(RegistroSpool, TwoProgramsAtOnceNeverShareANumber)
{
    Spool s;
    constexpr int kPorPrograma = 25;
    QStringList nombres[2];
    std::thread programas[2];
    for (int i = 0; i < 2; ++i) {
        programas[i] = std::thread([&, i] {
            auto base = s.base.openAnother();
            for (int n = 0; n < kPorPrograma; ++n) {
                PedidoSpool p = s.Pedido();
                p.codRep = i == 0 ? "RP0026" : "RP0027";
                const ResultadoSpool r = RegistraArchivoSpool(*base, p);
                if (r.ok())
                    nombres[i] << r.archivo;
            }
        });
    }
    for (auto& t : programas)
        t.join();
    const QStringList todos = nombres[0] + nombres[1];
    EXPECT_EQ(todos.size(), 2 * kPorPrograma);
    EXPECT_EQ(QSet<QString>(todos.begin(), todos.end()).size(), todos.size());
    EXPECT_EQ(s.Filas(), todos.size());
    EXPECT_EQ(s.Archivos().size(), todos.size());
    EXPECT_EQ(s.base->scalar("SELECT max(Secuencia) FROM SPOOL WHERE CodRep = 'RP0027'").toString(), "000025");
}
