#include "hoststub/HostFolder.h"
#include "hoststub/HostTables.h"
#include "hoststub/HostWindow.h"
#include "platform/db/Database.h"
#include "platform/ini/Profile.h"

#include "support/Environment.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Reads a host database with SQLite alone, as any outside client would.
class RawDb {
public:
    // Opens read-only, so a missing database is an error and not a new empty file. Check ok()
    // before running queries.
    explicit RawDb(const QString& path)
    {
        // SQLite can hand back a handle even when opening fails, and that handle must still be
        // closed. Setting it to null makes ok() false and leaves the destructor a harmless
        // sqlite3_close(nullptr).
        if (sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(db_);
            db_ = nullptr;
        }
    }
    ~RawDb() { sqlite3_close(db_); }
    bool ok() const { return db_ != nullptr; }

    // Returns each row as text in select order, with params filling the ? marks from left to
    // right. SQL that does not prepare comes back as one row holding "SQL ERROR" and the message,
    // so a failed comparison prints the reason.
    QList<QStringList> rows(const QString& sql, const QStringList& params = {}) const
    {
        QList<QStringList> out;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            return {{QStringLiteral("SQL ERROR"), QString::fromUtf8(sqlite3_errmsg(db_))}};
        for (int i = 0; i < params.size(); ++i) {
            const QByteArray v = params.at(i).toUtf8();
            // SQLite numbers parameters from 1, hence i + 1. SQLITE_TRANSIENT makes SQLite take
            // its own copy, which is needed because v dies at the end of this pass and the
            // statement runs only afterwards.
            sqlite3_bind_text(st, i + 1, v.constData(), v.size(), SQLITE_TRANSIENT);
        }
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList row;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                // The type is asked first because NULL would otherwise become a null QString,
                // which compares equal to empty text. The marker keeps the two apart, as the
                // norden check in the sending test needs.
                if (sqlite3_column_type(st, c) == SQLITE_NULL)
                    row << QStringLiteral("<null>");
                else
                    row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
            }
            out << row;
        }
        sqlite3_finalize(st);
        return out;
    }
    // First cell of the first row. No row at all gives an empty string, so a caller cannot tell it
    // from a stored empty text; the COUNT(*) queries avoid this because they yield a row even for
    // an empty table.
    QString value(const QString& sql, const QStringList& params = {}) const
    {
        const auto r = rows(sql, params);
        return r.isEmpty() || r.first().isEmpty() ? QString() : r.first().first();
    }
    // "name TYPE" per column in table order, key position appended as "#k" for key columns.
    QStringList columns(const QString& table) const
    {
        QStringList out;
        // pk is 0 outside the primary key and otherwise the column's place in it, counted from 1.
        // Key order may differ from column order: DET lists tip_doc_d first but gives "tip_doc_d
        // BYTE #2", because DOC_ID_D leads its key.
        for (const QStringList& r : rows(QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?)"), {table}))
            out << r.at(0) + u' ' + r.at(1) + (r.at(2) == u"0" ? QString() : QStringLiteral(" #") + r.at(2));
        return out;
    }

private:
    sqlite3* db_ = nullptr;
};

class HostFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes the framework skip the test body. host_ is only a path at
        // this point; the folder does not exist until init() or the test itself makes it.
        ASSERT_TRUE(windir_.isValid() && root_.isValid());
        host_ = root_.filePath(QStringLiteral("host"));
    }

    QString ini() const { return windir_.filePath(QStringLiteral("KV000.INI")); }
    QString dbPath() const { return host_ + QStringLiteral("/KV000.db"); }
    QString mdw() const { return host_ + QStringLiteral("/KV000.MDW"); }

    // Can be called again on the same folder, which is how the second run is tested. ASSERT_TRUE
    // leaves only this helper, so the calling test goes on after a failure.
    void init()
    {
        const hoststub::HostResult r = hoststub::InitHostFolder(host_);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
    }

    // Opens the database with the logon stored in the windows folder, so init() must have written
    // it. A failed open is recorded and gives a null pointer, which callers check before use.
    // EXPECT_TRUE is used because the ASSERT macros need a function returning void.
    std::unique_ptr<db::Database> openAsModule()
    {
        const db::Logon logon = db::LoadLogon(windir_.path());
        auto base = db::Database::open(dbPath(), mdw(), logon.user, logon.password);
        EXPECT_TRUE(base.ok()) << base.error().number << " " << base.error().description.toStdString();
        return base.ok() ? base.take() : nullptr;
    }

    // Must stay declared before windirEnv_, whose initializer reads its path: members are built in
    // declaration order. The framework makes a new fixture object for each test, so no folder is
    // shared between tests.
    QTemporaryDir windir_;
    QTemporaryDir root_;
    QString host_;
    // KV000.INI beside the test's own windows folder; the logon comes from the file beside it.
    const kvtest::ScopedEnv windirEnv_{"WINDIR", windir_.path().toLocal8Bit()};
    const kvtest::ScopedEnv logonUser_{"KV744_LOGON_USER", QByteArray()};
    const kvtest::ScopedEnv logonPassword_{"KV744_LOGON_PASSWORD", QByteArray()};
};

// A file that cannot be opened reads as empty, the same as a file without content.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(HostFolderTest, TablesHaveTheHostColumnOrderTypesAndKeys)
{
    init();
    RawDb raw(dbPath());
    ASSERT_TRUE(raw.ok());
    // The eight columns CAB and HCAB share, between Semana and cNumero. The history table differs
    // around them: Correl comes before Semana and joins the key, and norden and fec_env come
    // before cNumero.
    const QStringList headerData = {"fec_pro TEXT(10)", "bcolibrad TEXT(2)", "nrocheque TEXT(15)", "cheque TEXT(15)",
                                    "efectivo TEXT(15)", "rectifica TEXT(1)", "estado BYTE", "control TEXT(8)"};
    // Column order is part of what is checked, not just names and types: the INSERT statements
    // here that give VALUES without a column list fill the tables by position.
    const struct {
        const char* table;
        QStringList columns;
    } expected[] = {
        {"CAB", QStringList{"tip_doc_d BYTE #1", "DOC_ID_D TEXT(15) #2", "periodo TEXT(6) #3", "Formulario TEXT(4) #4",
                            "Semana INT #5"}
                    + headerData + QStringList{"cNumero TEXT(6)"}},
        {"HCAB", QStringList{"tip_doc_d BYTE #1", "DOC_ID_D TEXT(15) #2", "periodo TEXT(6) #3",
                             "Formulario TEXT(4) #4", "Correl TEXT(3) #5", "Semana INT #6"}
                     + headerData + QStringList{"norden TEXT(10)", "fec_env DATE", "cNumero TEXT(6)"}},
        {"DET", {"tip_doc_d BYTE #2", "DOC_ID_D TEXT(15) #1", "periodo TEXT(6) #3", "Formulario TEXT(4) #4", "Semana INT #5", "CASILLA TEXT(3) #6", "I_VALOR TEXT(100)", "idcasilla TEXT(2)", "estado BYTE", "cNumero TEXT(6)"}},
        {"HDET", {"tip_doc_d BYTE #2", "DOC_ID_D TEXT(15) #1", "periodo TEXT(6) #3", "Formulario TEXT(4) #4", "Correl TEXT(3) #5", "Semana INT #6", "CASILLA TEXT(3) #7", "I_VALOR TEXT(100)", "idcasilla TEXT(2)", "estado BYTE", "cNumero TEXT(6)"}},
        {"CONT", {"Tip_doc_d BYTE #1", "Doc_id_d TEXT(15) #2", "Nombre TEXT(100)", "Tipo_Ingreso BYTE", "Apellido_p TEXT(30)", "Apellido_m TEXT(30)", "Nombre_1 TEXT(30)", "nombre_2 TEXT(30)", "Usuario TEXT(20)"}},
        {"PARAM", {"Numero TEXT(3) #1", "Argumento TEXT(15) #2", "Funcion TEXT(255)", "Correl_Param TEXT(3)"}},
        {"SPOOL", {"CodRep TEXT(6)", "Secuencia TEXT(6)", "Archivo TEXT(12) #1", "Fecha DATE", "Usuario TEXT(20)", "tip_doc_d INT", "DOC_ID_D TEXT(15)"}},
        {"reportes", {"codrep TEXT(6) #1", "descripcion TEXT(60)", "tipo BYTE"}},
        {"envio_t", {"formulario TEXT(4) #1", "tabla_o TEXT(30) #2", "tabla_d TEXT(30)", "tabla_ext TEXT(30)", "indice BYTE", "obliga BYTE", "c_tip_doc_d BYTE", "c_doc_id_d DOUBLE", "c_Formulario DOUBLE", "c_periodo DOUBLE", "c_estado DOUBLE", "c_envio DOUBLE", "c_semana DOUBLE"}},
        {"CLAVES", {"Usuario TEXT(20) #1", "Tipo TEXT(1)"}},
        {"ERROR", {"CodError TEXT(4) #1", "DescError TEXT(255)"}},
    };
    for (const auto& t : expected)
        EXPECT_EQ(raw.columns(QString::fromLatin1(t.table)), t.columns) << t.table;

    // Text keys ignore case for any SQLite client; empty text is accepted outside keys.
    EXPECT_EQ(raw.value(QStringLiteral("SELECT COUNT(*) FROM CLAVES WHERE Usuario = ?"), {"admin"}), "1");
    EXPECT_EQ(raw.value(QStringLiteral("SELECT COUNT(*) FROM PARAM WHERE Numero = '976' AND Argumento = ?"), {"9589"}),
              "1");
    // From here on the statements go through the database layer, because the error numbers and the
    // text length limit are checked there; plain SQLite does not enforce the 1 in TEXT(1).
    auto base = openAsModule();
    ASSERT_TRUE(base);
    // The key of PARAM is Numero with Argumento. The second insert changes only Funcion, so it
    // must be refused as a duplicate.
    EXPECT_TRUE(base->execute(QStringLiteral("INSERT INTO PARAM VALUES ('404', '20120101', '00003650.00', '')")).ok());
    EXPECT_EQ(base->execute(QStringLiteral("INSERT INTO PARAM VALUES ('404', '20120101', 'x', '')")).number,
              db::jet::DuplicateKey);
    // Tipo is TEXT(1) and '01' has two characters. The text must be refused, not cut to fit.
    EXPECT_EQ(base->execute(QStringLiteral("INSERT INTO CLAVES VALUES ('X', '01')")).number, db::jet::TextTooLong);
    // Two report instances may not share a number.
    EXPECT_TRUE(base->execute(QStringLiteral("INSERT INTO SPOOL VALUES ('RP0026','000001','00000001.PRN',NULL,'A',6,'1')")).ok());
    // Archivo, the primary key, differs between the two rows, yet the insert must fail. CodRep and
    // Secuencia together therefore have to be unique as well, a rule the column listing above does
    // not show.
    EXPECT_EQ(base->execute(QStringLiteral("INSERT INTO SPOOL VALUES ('RP0026','000001','00000002.PRN',NULL,'A',6,'1')")).number,
              db::jet::DuplicateKey);
}

TEST_F(HostFolderTest, FolderIniLogonAndWorkgroup)
{
    init();
    // TMP and tmp are both asked for, which on a file system that tells case apart means two
    // folders.
    for (const char* sub : {"RPT", "TMP", "tmp"})
        EXPECT_TRUE(QFileInfo(host_ + u'/' + QLatin1String(sub)).isDir()) << sub;
    // The paths in the INI are absolute and end in a slash, so a file name can be appended
    // directly.
    const QString hostPath = QDir(host_).absolutePath() + u'/';
    EXPECT_EQ(ini::ReadProfileString(ini(), "Options", "SysPath"), hostPath);
    EXPECT_EQ(ini::ReadProfileString(ini(), "Options", "DBPath"), hostPath);
    EXPECT_EQ(ini::ReadProfileString(ini(), "Options", "DBName"), "KV000.db");
    EXPECT_EQ(ini::ReadProfileString(ini(), "Options", "SysUser"), "ADMIN");
    EXPECT_FALSE(ini::ReadProfileString(ini(), "Options", "SysVersion").isEmpty());
    EXPECT_FALSE(ini::ReadProfileString(ini(), "Options", "SysMenu").isEmpty());

    // The load file of the installer, byte for byte.
    const QByteArray env = readFile(host_ + QStringLiteral("/tmp/env744.txt"));
    EXPECT_EQ(env, hoststub::Env744Contents());
    // The comparison with the installer's own file runs only where that file exists; the check
    // against Env744Contents() runs everywhere.
    if (QFileInfo::exists(QStringLiteral(INSTALLER_ENV744))) {
        EXPECT_EQ(env, readFile(QStringLiteral(INSTALLER_ENV744)));
    }

    // The logon beside the INI: eight characters each, private to the user, accepted by the workgroup.
    const QString logonFile = windir_.filePath(QStringLiteral("KV000.LOGON"));
    // Masks out the group and other read and write bits and expects none left. The owner's bits
    // are not looked at.
    EXPECT_EQ(QFileInfo(logonFile).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    const db::Logon logon = db::LoadLogon(windir_.path());
    EXPECT_EQ(logon.user.size(), 8);
    EXPECT_EQ(logon.password.size(), 8);
    EXPECT_TRUE(openAsModule());
    // One extra character makes the password wrong while the user stays right, so this shows the
    // workgroup really compares passwords.
    EXPECT_EQ(db::Database::open(dbPath(), mdw(), logon.user, logon.password + u'x').error().number, db::jet::BadLogon);
    // The password stays out of everything the stand-in prints.
    EXPECT_FALSE(readFile(ini()).contains(logon.password.toUtf8()));
}

TEST_F(HostFolderTest, DemoRows)
{
    init();
    RawDb raw(dbPath());
    // The checks below address the columns by position, so the order of this select list must not
    // change alone. Index 5 onwards holds the four name parts.
    const auto taxpayers = raw.rows(QStringLiteral(
        "SELECT Tip_doc_d, Doc_id_d, Tipo_Ingreso, Usuario, Nombre, Apellido_p, Apellido_m, Nombre_1, nombre_2 FROM CONT"));
    ASSERT_GE(taxpayers.size(), 3);
    for (const QStringList& t : taxpayers) {
        EXPECT_EQ(t.at(0), "6");
        ASSERT_EQ(t.at(1).size(), 11) << t.at(1).toStdString();
        // The eleventh digit must be the check digit of the first ten: for 10123456781, the digits
        // 1012345678 give 1, which is the last character.
        EXPECT_EQ(hoststub::RucCheckDigit(t.at(1).left(10)), t.at(1).at(10).digitValue()) << t.at(1).toStdString();
        EXPECT_TRUE(t.at(1).startsWith(u"10"));
        EXPECT_EQ(t.at(2), "2");
        EXPECT_EQ(t.at(3), "ADMIN");
        // Nombre must be the four name parts joined by single spaces, in the order paternal
        // surname, maternal surname, first and second given name.
        EXPECT_EQ(t.at(4), QStringList(t.mid(5)).join(u' '));
    }
    EXPECT_EQ(raw.rows(QStringLiteral("SELECT Usuario, Tipo FROM CLAVES")), (QList<QStringList>{{"ADMIN", "0"}}));
    EXPECT_EQ(raw.rows(QStringLiteral("SELECT CodError FROM ERROR ORDER BY CodError")),
              (QList<QStringList>{{"0001"}, {"0009"}, {"0010"}}));
    EXPECT_EQ(raw.value(QStringLiteral("SELECT DescError FROM ERROR WHERE CodError = '0001'")),
              QStringLiteral("El número de RUC no es válido."));
    // If the query failed, its "SQL ERROR" text would convert to 0 and fail this check too.
    EXPECT_GE(raw.value(QStringLiteral("SELECT COUNT(*) FROM PARAM WHERE Numero = '976'")).toInt(), 4);
    const auto banks = raw.rows(QStringLiteral("SELECT Argumento, Funcion FROM PARAM WHERE Numero = '004' AND Argumento <> '00'"));
    ASSERT_GE(banks.size(), 2);
    for (const QStringList& b : banks) {
        EXPECT_EQ(b.at(0).size(), 2);
        // Funcion is laid out by position for the banks: characters 0 to 35 must hold some visible
        // text and character 36 must be a blank, so the value has to be at least 37 characters
        // long. The '00' row is left out by the query because these checks are for the bank
        // entries alone.
        EXPECT_FALSE(b.at(1).left(36).trimmed().isEmpty());
        EXPECT_EQ(b.at(1).at(36), u' ');
    }
    for (const char* empty : {"CAB", "HCAB", "DET", "HDET", "SPOOL", "reportes", "envio_t"})
        EXPECT_EQ(raw.value(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(empty)), "0") << empty;
}

TEST_F(HostFolderTest, SecondRunKeepsEverythingAndAddsWhatIsMissing)
{
    init();
    // A changed user name tests two things at once: the second run must keep PEPE in the INI and
    // must also add PEPE to CLAVES.
    ASSERT_TRUE(ini::WriteProfileString(ini(), "Options", "SysUser", "PEPE"));
    {
        // The key SysMenu taken out of the INI file, as a hand would.
        QList<QByteArray> lineas = readFile(ini()).split('\n');
        // Trimming and lower-casing only serve the match, so the key is found whatever its case or
        // indent. The other lines go back to the file unchanged.
        lineas.removeIf([](const QByteArray& l) { return l.trimmed().toLower().startsWith("sysmenu"); });
        QFile f(ini());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(lineas.join('\n'));
    }
    // Makes sure the key is really gone; otherwise its presence after the second run would prove
    // nothing.
    ASSERT_TRUE(ini::ReadProfileString(ini(), "Options", "SysMenu").isEmpty());
    {
        // The inner block closes this connection before init() runs again. The edits cover three
        // cases: an added row, a changed value and a deleted row.
        auto base = openAsModule();
        ASSERT_TRUE(base);
        ASSERT_TRUE(base->execute(QStringLiteral("INSERT INTO CAB (tip_doc_d, DOC_ID_D, periodo, Formulario, Semana, estado) "
                                                 "VALUES (6, '10123456781', '2012', '0744', 0, 9)"))
                        .ok());
        ASSERT_TRUE(base->execute(QStringLiteral("UPDATE CLAVES SET Tipo = '1'")).ok());
        ASSERT_TRUE(base->execute(QStringLiteral("DELETE FROM ERROR WHERE CodError = '0009'")).ok());
    }
    const QByteArray logonBefore = readFile(windir_.filePath(QStringLiteral("KV000.LOGON")));
    const QByteArray mdwBefore = readFile(mdw());
    RawDb before(dbPath());
    // Comparing the stored SQL text of tables and indexes catches a second run that drops,
    // rebuilds or adds one.
    const auto schemaBefore = before.rows(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY name"));

    init();

    EXPECT_EQ(ini::ReadProfileString(ini(), "Options", "SysUser"), "PEPE");
    EXPECT_FALSE(ini::ReadProfileString(ini(), "Options", "SysMenu").isEmpty());
    EXPECT_EQ(readFile(windir_.filePath(QStringLiteral("KV000.LOGON"))), logonBefore);
    EXPECT_EQ(readFile(mdw()), mdwBefore);
    RawDb raw(dbPath());
    EXPECT_EQ(raw.rows(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY name")), schemaBefore);
    EXPECT_EQ(raw.value(QStringLiteral("SELECT estado FROM CAB WHERE DOC_ID_D = '10123456781'")), "9");
    // ADMIN keeps the edited '1' while the new user PEPE gets the starting '0'. Existing rows are
    // not reset to their defaults.
    EXPECT_EQ(raw.rows(QStringLiteral("SELECT Usuario, Tipo FROM CLAVES ORDER BY Usuario")),
              (QList<QStringList>{{"ADMIN", "1"}, {"PEPE", "0"}}));
    // The deleted '0009' is back, which makes three again.
    EXPECT_EQ(raw.value(QStringLiteral("SELECT COUNT(*) FROM ERROR")), "3");
    // Still one row for this number: the demo taxpayers are not added twice.
    EXPECT_EQ(raw.value(QStringLiteral("SELECT COUNT(*) FROM CONT WHERE Doc_id_d = '10123456781'")), "1");
}

// Two kinds of unusable path: an empty one, and one that names an ordinary file where a folder is
// needed.
TEST_F(HostFolderTest, BadFolderIsAClearError)
{
    EXPECT_FALSE(hoststub::InitHostFolder(QString()).ok);
    QFile file(root_.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const hoststub::HostResult r = hoststub::InitHostFolder(file.fileName());
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(ini())) << "nothing written for a refused folder";
}

TEST_F(HostFolderTest, LinksInTheFolderAreNeverWrittenThrough)
{
    // Links placed where the stand-in writes its files: the load file and the logon beside the INI.
    ASSERT_TRUE(QDir().mkpath(host_ + QStringLiteral("/tmp")));
    // The target is deliberately absent. Opening the link for writing would create it, so its mere
    // existence afterwards betrays a write through the link.
    const QString nowhere = root_.filePath(QStringLiteral("nowhere.txt"));
    ASSERT_TRUE(QFile::link(nowhere, host_ + QStringLiteral("/tmp/env744.txt")));
    // This target exists with known content, so a write through the link would show as changed or
    // emptied text.
    const QString victim = root_.filePath(QStringLiteral("victim.txt"));
    QFile v(victim);
    ASSERT_TRUE(v.open(QIODevice::WriteOnly));
    v.write("untouched");
    v.close();
    ASSERT_TRUE(QFile::link(victim, windir_.filePath(QStringLiteral("KV000.LOGON"))));

    (void)hoststub::InitHostFolder(host_);
    // InitHostFolder may succeed or fail here; its result is ignored because only the two link
    // targets matter.
    EXPECT_FALSE(QFileInfo::exists(nowhere));
    EXPECT_EQ(readFile(victim), QByteArray("untouched"));
}

// ---------------------------------------------------------------- sending

class SendTest : public HostFolderTest {
protected:
    // The base SetUp has to be called by hand, and first, because it sets host_ for init(). The
    // tables can be created only once init() has made the database.
    void SetUp() override
    {
        HostFolderTest::SetUp();
        init();
        auto base = openAsModule();
        ASSERT_TRUE(base);
        // A detail table of the module with its history twin, and the catalogue rows of the form.
        db::TableDef pagos{"F0731PAGOS",
                           {{"tip_doc_d", db::FieldType::Byte},
                            {"doc_id_d", db::FieldType::Text, 15},
                            {"periodo", db::FieldType::Text, 6},
                            {"formulario", db::FieldType::Text, 4},
                            {"monto", db::FieldType::Text, 15},
                            {"cnumero", db::FieldType::Text, 6}},
                           {},
                           {}};
        ASSERT_TRUE(base->tableDefs().createTable(pagos).ok());
        db::TableDef hpagos = pagos;
        hpagos.name = "HF0731PAGOS";
        // Index 4 puts correl right after formulario, the same place Correl has in HDET. The
        // twin's name is the table's name with H in front.
        hpagos.fields.insert(4, {"correl", db::FieldType::Text, 3});
        ASSERT_TRUE(base->tableDefs().createTable(hpagos).ok());
        // The row names the same table as source and target, without the H. control is listed
        // although this fixture creates no table of that name, and sending must still succeed with
        // that row present.
        for (const char* t : {"CAB", "DET", "F0731PAGOS", "control"})
            ASSERT_TRUE(base->execute(QStringLiteral("INSERT INTO envio_t VALUES ('0744', ?, ?, '', 1, 1, 0, 1, 2, 3, 4, 5, 6)"),
                                      {QString::fromLatin1(t), QString::fromLatin1(t)})
                            .ok());
        // Filled by position. estado 0 and the NULL control are the values to watch: the copy in
        // HCAB must carry 1 and an eight-character code instead.
        ASSERT_TRUE(base->execute(QStringLiteral(
                                      "INSERT INTO CAB VALUES (6, '10123456781', '2012', '0744', 0, '14/03/2013', ' ', ' ', ' ', '500', '0', 0, NULL, '412037')"))
                        .ok());
        for (const char* box : {"100", "171"})
            ASSERT_TRUE(base->execute(QStringLiteral("INSERT INTO DET VALUES (6, '10123456781', '2012', '0744', 0, ?, '1500', '01', 0, '763685')"),
                                      {QString::fromLatin1(box)})
                            .ok());
        ASSERT_TRUE(base->execute(QStringLiteral("INSERT INTO F0731PAGOS VALUES (6, '10123456781', '2012', '0744', '77', '000001')")).ok());
        // Another declarant's rows stay where they are.
        ASSERT_TRUE(base->execute(QStringLiteral("INSERT INTO DET VALUES (6, '10456789124', '2012', '0744', 0, '100', '9', '01', 0, '000000')")).ok());
    }
};

TEST_F(SendTest, CopiesEveryCatalogueTableUnderTheNextCorrel)
{
    // The trailing blanks must not matter: this call and the one without them have to find the
    // same declaration, or the second would not get number 002.
    hoststub::HostResult r = hoststub::SendDeclaration(host_, QStringLiteral("10123456781    "));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // The first note is the Correl given to this sending. value(0) yields an empty string if there
    // are no notes, so the check fails cleanly instead of reading past the end.
    EXPECT_EQ(r.notes.value(0), "001");
    r = hoststub::SendDeclaration(host_, QStringLiteral("10123456781"));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.notes.value(0), "002");

    RawDb raw(dbPath());
    const auto headers = raw.rows(QStringLiteral(
        "SELECT Correl, estado, control, fec_env, norden, efectivo, fec_pro, cNumero FROM HCAB ORDER BY Correl"));
    ASSERT_EQ(headers.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const QStringList& h = headers.at(i);
        EXPECT_EQ(h.at(0), i == 0 ? "001" : "002");
        EXPECT_EQ(h.at(1), "1");
        EXPECT_EQ(h.at(2).size(), 8);
        // The control code has no leading zero, so it keeps its eight characters even when treated
        // as a number.
        EXPECT_NE(h.at(2).at(0), u'0');
        EXPECT_EQ(h.at(3), QDate::currentDate().toString(Qt::ISODate));
        // norden stays NULL after sending, as opposed to an empty text.
        EXPECT_EQ(h.at(4), "<null>");
        EXPECT_EQ(h.at(5), "500");
        EXPECT_EQ(h.at(6), "14/03/2013");
        EXPECT_EQ(h.at(7).size(), 6);
    }
    // Two boxes times two sendings make four rows. The other declarant's box 100 must not appear,
    // and cNumero is expected exactly as it stood in DET.
    EXPECT_EQ(raw.rows(QStringLiteral("SELECT Correl, CASILLA, I_VALOR, cNumero FROM HDET ORDER BY Correl, CASILLA")),
              (QList<QStringList>{{"001", "100", "1500", "763685"},
                                  {"001", "171", "1500", "763685"},
                                  {"002", "100", "1500", "763685"},
                                  {"002", "171", "1500", "763685"}}));
    EXPECT_EQ(raw.rows(QStringLiteral("SELECT correl, monto FROM HF0731PAGOS ORDER BY correl")),
              (QList<QStringList>{{"001", "77"}, {"002", "77"}}));
    // The working declaration stays as it was.
    EXPECT_EQ(raw.value(QStringLiteral("SELECT COUNT(*) FROM DET")), "3");
    // Sending sets estado to 1 in the history copy only, which is also why the same declaration
    // could be sent twice above.
    EXPECT_EQ(raw.value(QStringLiteral("SELECT estado FROM CAB")), "0");
}

TEST_F(SendTest, FailureWritesNothing)
{
    // No CAB row exists for this number, so there is nothing to send.
    EXPECT_FALSE(hoststub::SendDeclaration(host_, QStringLiteral("10999999999")).ok);
    {
        auto base = openAsModule();
        ASSERT_TRUE(base);
        // A catalogue row naming a table without history twin.
        ASSERT_TRUE(base->execute(QStringLiteral("INSERT INTO envio_t VALUES ('0744', 'F0731IMPORTA', ' ', '', 9, 0, 0, 0, 0, 0, 0, 0, 0)")).ok());
    }
    // CAB and DET are good and have their twins; only the added catalogue row is bad. The zero
    // counts below therefore require all or nothing: no row of the good tables may remain when one
    // table cannot be copied.
    const hoststub::HostResult r = hoststub::SendDeclaration(host_, QStringLiteral("10123456781"));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(u"F0731IMPORTA")) << r.error.toStdString();
    RawDb raw(dbPath());
    EXPECT_EQ(raw.value(QStringLiteral("SELECT COUNT(*) FROM HCAB")), "0");
    EXPECT_EQ(raw.value(QStringLiteral("SELECT COUNT(*) FROM HDET")), "0");
}

// ---------------------------------------------------------------- codes

TEST(RucCheckDigit, WeightsFromTheRightWithElevenAndTenFolded)
{
    // The weights are 2 to 7 from the right, then 2 again, and the digit is 11 minus the sum
    // modulo 11. For 1045678912 the sum is 194, the remainder 7 and the digit 4. A sum of 143
    // leaves 0, so 11 becomes 1; a sum of 23 leaves 1, so 10 becomes 0. Input that is too short or
    // holds a letter gives -1.
    const struct {
        const char* first10;
        int digit;
    } cases[] = {
        {"1012345678", 1} /* 11 gives 1 */,
        {"1000000009", 0} /* 10 gives 0 */,
        {"1045678912", 4},
        {"2010000000", 9},
        {"101234567", -1},
        {"10123456a8", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hoststub::RucCheckDigit(QString::fromLatin1(c.first10)), c.digit) << c.first10;
}

// Two three-digit halves, each modulo 1000 and padded with zeros. In the second case the key 1
// gives 001; the date 20130320 weighs 1777 and é adds 233, so 2010 leaves 010 and the code is
// 001010. Character weights start at 1 again for each field.
TEST(RecordControlCode, KeySumAndWeightedCharacterSum)
{
    // The first six values are the key: 6 + 12345678901 + 2012 + 744 + 0 + 100 ends in 763. Then
    // character codes times position: "1500" gives 491, "01" gives 146 and 0 gives 48, together
    // 685. The last value, the place of the code itself, is not counted: its "999999" would add
    // 1197.
    EXPECT_EQ(hoststub::RecordControlCode({6, QStringLiteral("12345678901"), QStringLiteral("2012"), QStringLiteral("0744"), 0,
                                           QStringLiteral("100"), QStringLiteral("1500"), QStringLiteral("01"), 0,
                                           QStringLiteral("999999")},
                                          6),
              QStringLiteral("763685"));
    // Dates count as yyyymmdd, Null as nothing, accented letters by their Western code.
    EXPECT_EQ(hoststub::RecordControlCode({1, QDate(2013, 3, 20), QVariant(), QStringLiteral("é"), QString()}, 1),
              QStringLiteral("001") + QStringLiteral("%1").arg((50 + 2 * 48 + 3 * 49 + 4 * 51 + 5 * 48 + 6 * 51 + 7 * 50 + 8 * 48 + 233) % 1000, 3, 10, QChar(u'0')));
}

// ---------------------------------------------------------------- window

TEST(HostWindow, TitleAndButtonsStartProgramsBesideIt)
{
    QTemporaryDir bin;
    QFile kv(bin.filePath(QStringLiteral("KV744")));
    ASSERT_TRUE(kv.open(QIODevice::WriteOnly));
    kv.write("#!/bin/sh\n");
    kv.close();
    // The file only has to exist and be executable; it is never run, because the callback below
    // takes the place of the real start.
    kv.setPermissions(kv.permissions() | QFile::ExeOwner);

    QStringList started;
    // The callback records the path and reports success. It holds started by reference, so the
    // list is declared before the window and outlives it.
    hoststub::HostWindow w(bin.path(), [&](const QString& p) {
        started << p;
        return true;
    });
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Velquora"));
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.isWindow());
    w.mainProgramButton()->click();
    EXPECT_EQ(started, QStringList{bin.filePath(QStringLiteral("KV744"))});
    w.installerButton()->click(); // not built: said, not started
    EXPECT_EQ(started.size(), 1);
    EXPECT_TRUE(w.statusText().contains(u"TAB744"));
}

// ---------------------------------------------------------------- the program itself

TEST(VelquoraProgram, InitThenSendThroughTheExecutable)
{
    QTemporaryDir windir, root;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("WINDIR"), windir.path());
    env.remove(QStringLiteral("KV744_LOGON_USER"));
    env.remove(QStringLiteral("KV744_LOGON_PASSWORD"));
    // Gives the exit code, or -1 when the program does not start, crashes or runs past 60 seconds,
    // so such a case cannot pass for one of the expected codes 0, 1 or 2.
    auto run = [&](const QStringList& args, QString* err = nullptr) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(VELQUORA_EXE), args);
        if (!p.waitForFinished(60000))
            return -1;
        if (err)
            *err = QString::fromLocal8Bit(p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    };
    const QString host = root.filePath(QStringLiteral("host"));
    QString err;
    ASSERT_EQ(run({QStringLiteral("init"), host}, &err), 0) << err.toStdString();
    // Running init on a folder that is already set up is a success, not an error.
    EXPECT_EQ(run({QStringLiteral("init"), host}), 0);
    RawDb raw(host + QStringLiteral("/KV000.db"));
    EXPECT_EQ(raw.value(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name IN "
                                       "('CAB','HCAB','DET','HDET','CONT','PARAM','SPOOL','reportes','envio_t','CLAVES','ERROR')")),
              "11");
    EXPECT_TRUE(QFileInfo::exists(windir.filePath(QStringLiteral("KV000.INI"))));
    EXPECT_TRUE(QFileInfo::exists(windir.filePath(QStringLiteral("KV000.LOGON"))));

    // init leaves CAB empty, so there is no declaration to send. That is exit code 1 with a
    // message, while an unknown command gives 2.
    EXPECT_EQ(run({QStringLiteral("send"), host, QStringLiteral("10123456781")}, &err), 1);
    EXPECT_FALSE(err.isEmpty());
    EXPECT_EQ(run({QStringLiteral("bogus")}), 2);
}

TEST(VelquoraProgram, WaitThatFindsNoHostWindowSaysWhyOnStandardError)
{
    struct Caso {
        const char* display; // nullptr: DISPLAY unset
        const char* razon;
    };
    // The second case counts on no display server answering at :4987. The reason must name the
    // display that was tried.
    for (const Caso& c : {Caso{nullptr, "DISPLAY is not set"}, Caso{":4987", "cannot open display :4987"}}) {
        SCOPED_TRACE(c.display ? c.display : "no DISPLAY");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Removed first in both cases, so the display of the session running the tests cannot
        // reach the program.
        env.remove(QStringLiteral("DISPLAY"));
        if (c.display)
            env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(c.display));
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(VELQUORA_EXE), {QStringLiteral("wait"), QStringLiteral("0")});
        ASSERT_TRUE(p.waitForFinished(60000));
        // The exit code is the same for both causes; only the text on standard error tells them
        // apart.
        EXPECT_EQ(p.exitCode(), 1);
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        EXPECT_TRUE(err.startsWith(QStringLiteral("velquora: "))) << err.toStdString();
        EXPECT_TRUE(err.contains(QString::fromLatin1(c.razon))) << err.toStdString();
    }
}

} // namespace
