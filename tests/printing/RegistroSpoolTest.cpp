// The one spool allocation of the programs, on the host's own SPOOL table.
#include "printing/spool/RegistroSpool.h"

#include "support/Host.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

#include <sys/file.h>
#include <thread>
#include <unistd.h>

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
    int Filas() { return base->scalar("SELECT COUNT(*) FROM SPOOL").value().toInt(); }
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
        {"RP0027", "000001", "99999999.PRN", 6, "99999999.PRN es el último"},
        {"RP0026", "999999", "00000007.PRN", 6, "la secuencia 999999 es la última"},
    };
    for (const auto& c : casos) {
        Spool s;
        s.Fila("RP0026", "000001", "00000005.PRN");
        s.Fila(c.codRep, c.secuencia, c.archivo);
        const db::Result<QString> r = RegistraArchivoSpool(s.base.db(), s.Pedido());
        ASSERT_FALSE(r.ok()) << r.value().toStdString();
        EXPECT_EQ(r.error().number, c.numero) << c.archivo;
        EXPECT_TRUE(r.error().description.contains(QString::fromUtf8(c.enTexto))) << r.error().description.toStdString();
        EXPECT_EQ(s.Filas(), 2);
        EXPECT_EQ(s.Archivos(), QStringList());
    }
    // The last number itself is still given.
    Spool s;
    s.Fila("RP0026", "999998", "99999998.PRN");
    const db::Result<QString> r = RegistraArchivoSpool(s.base.db(), s.Pedido());
    EXPECT_EQ(r.valueOr(QString()), "99999999.PRN") << r.error().description.toStdString();
    EXPECT_EQ(s.base->scalar("SELECT Secuencia FROM SPOOL WHERE Archivo = '99999999.PRN'").value().toString(), "999999");
}

// Rows of a form the allocation never writes (a Secuencia that is not six digits, a name that is not eight
// digits and ".PRN"), whoever wrote them, neither stop the numbering nor end it: they are left out.
TEST(RegistroSpool, ForeignRowsOfAnotherFormNeitherStopNorEndTheNumbering)
{
    const struct {
        const char* codRep;
        const char* secuencia;
        const char* archivo;
        const char* siguiente;
    } casos[] = {
        {"RP0026", "00000A", "00000007.PRN", "00000008.PRN"},
        {"RP0026", " 12", "ABC", "00000006.PRN"},
        {"RP0026", "99 999", "00000009.prn", "00000010.PRN"},
        {"RP0027", "000001", "99999999.txt", "00000006.PRN"},
        {"RP0030", "000003", "99999999X", "00000006.PRN"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.archivo);
        Spool s;
        s.Fila("RP0026", "000001", "00000005.PRN");
        s.Fila(c.codRep, c.secuencia, c.archivo);
        const db::Result<QString> r = RegistraArchivoSpool(s.base.db(), s.Pedido());
        ASSERT_TRUE(r.ok()) << r.error().number << " " << r.error().description.toStdString();
        EXPECT_EQ(r.value(), c.siguiente);
        EXPECT_EQ(s.base->scalar("SELECT Secuencia FROM SPOOL WHERE Archivo = ?", {r.value()}).value().toString(), "000002");
        EXPECT_EQ(s.Filas(), 3);
    }
}

// A row whose file name does not begin with eight digits, of any report code, takes no part in the
// numbering and stays as it is: the next number follows the highest eight-digit one.
TEST(RegistroSpool, RowsOfOtherNamesAreLeftOutOfTheNumbering)
{
    const struct {
        const char* codRep;
        const char* archivo;
    } otras[] = {{"RP0026", "ABC.PRN"}, {"RP0099", "informe.PRN"}, {"RP0027", "1234567.PRN"}, {"RP0027", "1234567X.PRN"}, {"RP0028", " 0000099.PRN"}, {"RP0028", "ZZZZZZZZ.PRN"}};
    for (const bool conNumeradas : {false, true}) {
        Spool s;
        int secuencia = 0;
        for (const auto& o : otras)
            s.Fila(o.codRep, QStringLiteral("%1").arg(++secuencia, 6, 10, QLatin1Char('0')), o.archivo);
        if (conNumeradas) {
            s.Fila("RP0030", "000001", "00000041.PRN");
            s.Fila("RP0026", "000009", "00000007.TXT");
        }
        const db::Result<QString> r = RegistraArchivoSpool(s.base.db(), s.Pedido());
        ASSERT_TRUE(r.ok()) << r.error().number << " " << r.error().description.toStdString();
        EXPECT_EQ(r.value(), conNumeradas ? "00000042.PRN" : "00000001.PRN");
        EXPECT_EQ(s.Archivos(), QStringList({r.value()}));
        EXPECT_EQ(s.Filas(), int(std::size(otras)) + (conNumeradas ? 3 : 1));
        for (const auto& o : otras)
            EXPECT_EQ(s.base->scalar("SELECT COUNT(*) FROM SPOOL WHERE Archivo = ?", {QString::fromLatin1(o.archivo)}).value().toInt(), 1)
                << o.archivo;
        // The Secuencia of the code still counts every row of its code.
        EXPECT_EQ(s.base->scalar("SELECT Secuencia FROM SPOOL WHERE Archivo = ?", {r.value()}).value().toString(),
                  conNumeradas ? "000010" : "000002");
    }
}

// What a killed allocation can leave: its contents under their temporary name, or a numbered file
// whose row was never committed. The clean-up removes those (a minute old, not held) and nothing else.
TEST(RegistroSpool, OnlyWhatKilledAllocationsLeftIsRemoved)
{
    Spool s;
    s.Fila("RP0026", "000001", "00000003.PRN");
    s.Fila("RP0027", "000001", "00000004.prn");
    const QDir rpt(s.rpt);
    auto crea = [&](const QString& nombre, qint64 edadSeg) {
        QFile f(rpt.filePath(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << nombre.toStdString();
        f.write("resto");
        f.flush();
        f.setFileTime(QDateTime::currentDateTime().addSecs(-edadSeg), QFileDevice::FileModificationTime);
    };
    auto segundoNombre = [&](const QString& temporal, const QString& numerado) {
        ASSERT_EQ(::link(QFile::encodeName(rpt.filePath(temporal)).constData(), QFile::encodeName(rpt.filePath(numerado)).constData()), 0);
    };
    crea("00000004.PRN", 3600); // its row is there, in other letters
    crea("00000007.PRN", 3600); // no row (a database restored from an older backup): never the clean-up's
    crea("00000008.PRN", 0);
    crea("informe.PRN", 3600);
    crea("0744201200000001234.PRN", 3600);
    crea(".spool-0123abcd.tmp", 3600); // contents never numbered
    crea(".spool-aaaaaaaa.tmp", 3600); // numbered, killed before its row was committed
    segundoNombre(".spool-aaaaaaaa.tmp", "00000010.PRN");
    crea(".spool-bbbbbbbb.tmp", 3600); // numbered and committed, killed before it removed its temporary
    segundoNombre(".spool-bbbbbbbb.tmp", "00000003.PRN");
    crea(".spool-89abcdef.tmp", 3600); // held by a running allocation (below), numbered without a row yet
    segundoNombre(".spool-89abcdef.tmp", "00000011.PRN");
    crea(".spool-00000001.tmp", 0);
    crea("../ajeno.PRN", 3600);
    ASSERT_TRUE(QFile::link(s.dir.filePath("ajeno.PRN"), rpt.filePath("00000009.PRN")));
    QFile enUso(rpt.filePath(".spool-89abcdef.tmp"));
    ASSERT_TRUE(enUso.open(QIODevice::ReadOnly));
    ASSERT_EQ(::flock(enUso.handle(), LOCK_EX | LOCK_NB), 0);

    const db::Result<int> eliminados = EliminaHuerfanosSpool(s.base.db(), s.rpt);
    ASSERT_TRUE(eliminados.ok()) << eliminados.error().description.toStdString();
    EXPECT_EQ(*eliminados, 4);
    EXPECT_EQ(rpt.entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name),
              QStringList({".spool-00000001.tmp", ".spool-89abcdef.tmp", "00000003.PRN", "00000004.PRN", "00000007.PRN",
                           "00000008.PRN", "00000009.PRN", "00000011.PRN", "0744201200000001234.PRN", "informe.PRN"}));
    EXPECT_TRUE(QFile::exists(s.dir.filePath("ajeno.PRN")));
    EXPECT_EQ(s.Filas(), 2);

    // An allocation leaves its numbered file, readable by its owner only, and nothing else beside it.
    const db::Result<QString> r = RegistraArchivoSpool(s.base.db(), s.Pedido("contenido"));
    ASSERT_TRUE(r.ok()) << r.error().description.toStdString();
    EXPECT_EQ(r.value(), "00000005.PRN");
    QFile nuevo(rpt.filePath(r.value()));
    ASSERT_TRUE(nuevo.open(QIODevice::ReadOnly));
    EXPECT_EQ(nuevo.readAll(), "contenido");
    EXPECT_EQ(nuevo.permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(rpt.entryList({".spool-*"}, QDir::Files | QDir::Hidden, QDir::Name),
              QStringList({".spool-00000001.tmp", ".spool-89abcdef.tmp"}));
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

    const db::Result<QString> r = RegistraArchivoSpool(s.base.db(), s.Pedido("nuevo"));
    ASSERT_TRUE(r.ok()) << r.error().description.toStdString();
    EXPECT_EQ(r.value(), "00000003.PRN");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "ajeno");
    EXPECT_FALSE(QFile::exists(s.dir.filePath("no-existe")));
    QFile nuevo(s.rpt + "/00000003.PRN");
    ASSERT_TRUE(nuevo.open(QIODevice::ReadOnly));
    EXPECT_EQ(nuevo.readAll(), "nuevo");

    // An empty request leaves an empty file for its caller.
    const db::Result<QString> vacio = RegistraArchivoSpool(s.base.db(), s.Pedido(QByteArray()));
    ASSERT_TRUE(vacio.ok());
    EXPECT_EQ(QFileInfo(s.rpt + "/" + vacio.value()).size(), 0);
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
                const db::Result<QString> r = RegistraArchivoSpool(*base, p);
                if (r.ok())
                    nombres[i] << r.value();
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
    EXPECT_EQ(s.base->scalar("SELECT max(Secuencia) FROM SPOOL WHERE CodRep = 'RP0027'").value().toString(), "000025");
}
