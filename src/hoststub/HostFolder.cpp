/*
 * Sets up the folder, INI, logon, database and workgroup that the module runs against, and plays
 * the host's sending of a declaration. InitHostFolder works in a fixed order: folders, load file,
 * INI keys, logon, tables and rows, and last a test connection that also decides whether a
 * workgroup has to be made. SendDeclaration opens the same database through the workgroup and, in
 * one transaction, copies the working rows into the history tables under the next version number,
 * then stamps the new headers with RecordControlCode. Both gather progress in a HostResult and
 * leave through failure() when a step goes wrong.
 */
#include "hoststub/HostFolder.h"

#include "hoststub/HostTables.h"
#include "platform/db/Database.h"
#include "platform/hostconfig/HostConfig.h"
#include "platform/ini/Profile.h"
#include "platform/runtime/SafeFile.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

#include <cmath>

namespace hoststub {

namespace {

const QString kOptions = hostcfg::kSection;

// Asked for on each call, not cached. The logon file is read and written in this file's folder
// (iniDir), so INI and logon stay together.
QString iniPath() { return hostcfg::IniPath(); }
QString iniDir() { return QFileInfo(iniPath()).absolutePath(); }

// The INI's DBName wins over the default. InitHostFolder and SendDeclaration both build the
// database path from it, so they agree on the file even when the name was changed by hand.
QString dbNameFromIni()
{
    const QString name = hostcfg::ReadOption(iniPath(), hostcfg::key::DBName);
    return name.isEmpty() ? HostDefaults::dbName() : name;
}

// A fresh logon password: eight characters, none that the INI syntax treats specially.
QString newPassword()
{
    // Has no I, O, l, 0 or 1, which are easily mistaken for one another in print.
    static const QString alphabet =
        QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789!#%*+-");
    QString out;
    // system() draws from the operating system's random source. bounded() excludes its limit, so
    // the index stays between 0 and size - 1.
    auto* rng = QRandomGenerator::system();
    for (int i = 0; i < 8; ++i)
        out.append(alphabet.at(int(rng->bounded(quint32(alphabet.size())))));
    return out;
}

// Refuses the empty string and names such as "1A" or "A B". Table and column names cannot be bound
// as parameters, so copyToHistory checks them here before they become part of the SQL text.
bool isIdentifier(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

// Does not double a quote inside the name, so a name read from the database has to pass
// isIdentifier first.
QString quoted(const QString& identifier) { return u'"' + identifier + u'"'; }

QString describe(const db::DbError& e) { return QStringLiteral("%1 - %2").arg(e.number).arg(e.description); }

// Takes the result by value: the notes gathered so far travel with the error and tell the caller
// which steps were already done.
HostResult failure(HostResult r, const QString& message)
{
    r.ok = false;
    r.error = message;
    return r;
}

// A folder of the host, made with the database's group and mode (one of this account's that is already there gets
// them too).
bool ensureDir(const QString& path, HostResult& r)
{
    // Must be read before MakeHostFolder, after which the folder is there either way and a new one
    // could not be told from an old one.
    const bool existed = QFileInfo(path).isDir();
    if (!rt::MakeHostFolder(path).ok())
        return false;
    if (!existed)
        r.notes << QStringLiteral("created %1").arg(path);
    return true;
}

// Writes the [Options] keys that are missing or empty; keeps every other value.
bool completeIni(const QString& hostPath, HostResult& r)
{
    const QString file = iniPath();
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return false;
    const QList<QPair<QString, QString>> keys = {
        {hostcfg::key::SysPath, hostPath},
        {hostcfg::key::SysVersion, HostDefaults::sysVersion()},
        {hostcfg::key::DBPath, hostPath},
        {hostcfg::key::DBName, HostDefaults::dbName()},
        {hostcfg::key::SysMenu, HostDefaults::sysMenu()},
        {hostcfg::key::SysUser, HostDefaults::sysUser()},
    };
    for (const auto& [key, value] : keys) {
        const QString current = ini::ReadProfileString(file, kOptions, key);
        // A value of blanks alone counts as missing and is replaced.
        if (!current.trimmed().isEmpty()) {
            // A SysPath that points elsewhere is reported, not corrected. Both sides are cleaned
            // first, so "/srv/host" and "/srv/host/" count as equal.
            if (key == hostcfg::key::SysPath && QDir::cleanPath(current) != QDir::cleanPath(hostPath))
                r.notes << QStringLiteral("%1 keeps SysPath=%2").arg(file, current);
            continue;
        }
        if (!ini::WriteProfileString(file, kOptions, key, value))
            return false;
        r.notes << QStringLiteral("%1: [Options] %2=%3").arg(file, key, value);
    }
    return true;
}

// The logon the module will present; written beside the INI when there is none yet.
bool ensureLogon(db::Logon& logon, HostResult& r)
{
    // Half a logon counts as none: if the user or the password is empty, both are replaced.
    // InitHostFolder returns before this call when a workgroup file exists and the logon is
    // incomplete, so a new password is meant for a workgroup still to be made.
    logon = db::LoadLogon(iniDir());
    if (!logon.user.isEmpty() && !logon.password.isEmpty())
        return true;
    logon.user = HostDefaults::logonUser();
    logon.password = newPassword();
    if (!db::WriteLogonFile(iniDir(), logon.user, logon.password))
        return false;
    r.notes << QStringLiteral("%1: logon of user %2").arg(QDir(iniDir()).filePath(hostcfg::kLogonFile), logon.user);
    return true;
}

db::DbError createTablesAndRows(db::Database& base, const QString& sysUser, HostResult& r)
{
    // Tables, index and demo rows share one transaction; each early return below leaves it
    // uncommitted.
    db::Transaction tx(base);
    if (!tx.beginError().ok())
        return tx.beginError();
    db::TableDefs& defs = base.tableDefs();
    for (const db::TableDef& t : HostTables()) {
        // An existing table is skipped as a whole; its columns are not compared with the
        // definition.
        if (defs.tableExists(t.name))
            continue;
        db::DbError e = defs.createTable(t);
        if (!e.ok())
            return e;
        r.notes << QStringLiteral("table %1").arg(t.name);
    }
    // Two allocations racing for one report instance number must collide.
    if (db::DbError e = base.execute(QStringLiteral(
            "CREATE UNIQUE INDEX IF NOT EXISTS SPOOL_CodRep_Secuencia ON SPOOL (CodRep, Secuencia)"));
        !e.ok())
        return e;

    int added = 0;
    for (const DemoRow& row : DemoRows(sysUser)) {
        // May point into the list after the loop because HostTables() returns a reference to one
        // static list, not a temporary.
        const db::TableDef* def = nullptr;
        for (const db::TableDef& t : HostTables())
            if (t.name.compare(row.table, Qt::CaseInsensitive) == 0)
                def = &t;
        if (!def)
            continue;
        // Looks the row up by primary key. For a CONT row this gives "Tip_doc_d" = ? AND
        // "Doc_id_d" = ?, bound to 6 and the RUC. The value is taken at the column's own index, so
        // row.values must follow the order of def->fields.
        QStringList where;
        QVariantList keyValues;
        for (const QString& k : def->primaryKey) {
            for (int i = 0; i < def->fields.size(); ++i)
                if (def->fields.at(i).name.compare(k, Qt::CaseInsensitive) == 0) {
                    where << quoted(def->fields.at(i).name) + QStringLiteral(" = ?");
                    keyValues << row.values.at(i);
                }
        }
        const db::Result<QVariant> count = base.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2")
                                                           .arg(quoted(def->name), where.join(QStringLiteral(" AND "))),
                                                       keyValues);
        if (!count.ok())
            return count.error();
        // A row whose key is present stays as it is, even if its other values differ. The user
        // comes from the INI, so a run after SysUser was changed adds another CLAVES row, while
        // the CONT rows keep their old Usuario.
        if (count->toInt() > 0)
            continue;
        QStringList columns, marks;
        for (const db::FieldDef& f : def->fields) {
            columns << quoted(f.name);
            marks << QStringLiteral("?");
        }
        db::DbError e = base.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                         .arg(quoted(def->name), columns.join(u','), marks.join(u',')),
                                     row.values);
        if (!e.ok())
            return e;
        ++added;
    }
    if (added > 0)
        r.notes << QStringLiteral("%1 demo rows").arg(added);
    return tx.commit();
}

// Windows-1252 code of a character (the code page the control code is defined on).
int ansiCode(QChar c)
{
    const ushort u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    // The entry at index i is the character with code 0x80 + i, so 0x20AC at index 0 gives 128. A
    // zero marks a slot without a character. Whatever is not found here counts as '?', that is 63.
    static const ushort high[32] = {0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
                                    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};
    for (int i = 0; i < 32; ++i)
        if (high[i] && high[i] == u)
            return 0x80 + i;
    return '?';
}

QString numberText(const QVariant& v)
{
    if (v.typeId() == QMetaType::Double) {
        // Fifteen significant digits, and no zero before the point: 0.5 becomes ".5" and -0.5
        // becomes "-.5". The text matters because non-key columns are summed character by
        // character, where an extra "0" would change the code.
        QString t = QString::number(v.toDouble(), 'g', 15);
        if (t.startsWith(QLatin1String("0.")))
            t.remove(0, 1);
        else if (t.startsWith(QLatin1String("-0.")))
            t.remove(1, 1);
        return t;
    }
    return QString::number(v.toLongLong());
}

// Null and types not listed give empty text, which adds nothing to either sum of
// RecordControlCode. Dates lose their time (5 March 2024 is "20240305") and strings their outer
// blanks, so padding in the database does not alter the code.
QString fieldText(const QVariant& v)
{
    if (v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return numberText(v);
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyyMMdd"));
    case QMetaType::QDateTime:
        return v.toDateTime().date().toString(QStringLiteral("yyyyMMdd"));
    case QMetaType::QString:
        return v.toString().trimmed();
    default:
        return QString();
    }
}

// Accepts an optional sign and a plain decimal such as "0744", "5." or ".5"; empty text, exponents
// and commas are refused. *value is set only when the result is true.
bool numericText(const QString& t, long double* value)
{
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    if (!re.match(t).hasMatch())
        return false;
    *value = std::strtold(t.toLatin1().constData(), nullptr);
    return true;
}

QString lastThreeDigits(long double sum)
{
    // The remainder is taken before the cast, so the integer only has to hold 0 to 999 however
    // large the sum is. 10123459555 gives "555", 1000 gives "000" and -7 gives "007".
    const long double rounded = std::fabs(std::round(sum));
    const long long tail = static_cast<long long>(std::fmod(rounded, 1000.0L));
    return QStringLiteral("%1").arg(tail, 3, 10, QChar(u'0'));
}

// The tables of the submission: CAB and DET always, then the catalogue's rows of the form. The failure's
// text, empty when the list was read.
QString submissionTables(db::Database& base, const QString& formKey, QStringList* tables)
{
    *tables = {QStringLiteral("CAB"), QStringLiteral("DET")};
    // DemoRows adds nothing to envio_t, so until that table is filled the list stays at CAB and
    // DET.
    const db::Result<std::unique_ptr<db::Recordset>> listed =
        base.openRecordset(QStringLiteral("SELECT tabla_o FROM envio_t WHERE formulario = ? ORDER BY indice"), {formKey});
    if (!listed.ok())
        return describe(listed.error());
    db::Recordset* rs = listed->get();
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString name = rs->Fields(0).toString().trimmed();
        if (name.isEmpty() || name.compare(QLatin1String("CONTROL"), Qt::CaseInsensitive) == 0)
            continue;
        // Compared without case, so a catalogue row "cab" does not list CAB again. A table copied
        // twice would insert the same keys twice into its history twin and fail the whole sending.
        if (!tables->contains(name, Qt::CaseInsensitive))
            *tables << name;
    }
    return {};
}

// What a sent version's rows carry besides their own columns.
struct HistoryCopy {
    // The first three select the rows to copy; correl, control and today are written into the
    // copies. All are texts, today in the form yyyy-MM-dd.
    QString ruc, periodo, formulario, correl, control, today;
};

// Copies the declaration's rows of one table of the catalogue into its history twin as version `envio.correl`
// (the header as sent: state 1, its control number and date); adds the rows to `copied`. The failure's
// text, empty when the rows were copied.
QString copyToHistory(db::Database& base, const QString& listed, const HistoryCopy& envio, int* copied)
{
    db::TableDefs& defs = base.tableDefs();
    // Names come from the catalogue: only tables that exist, under their own spelling, are used.
    const QString source = defs.storedName(listed);
    // The twin's name is "H" plus the listed name: CAB goes to HCAB, DET to HDET. A table added to
    // the catalogue needs a twin named this way, or the sending stops here.
    const QString history = defs.storedName(u'H' + listed);
    if (source.isEmpty() || history.isEmpty() || !isIdentifier(source) || !isIdentifier(history))
        return QStringLiteral("La tabla %1 del catálogo de envío no tiene tabla de historia.").arg(listed);
    QStringList sourceColumns;
    for (const db::FieldDef& f : defs.fields(source))
        sourceColumns << f.name;
    // Finds a source column regardless of case and returns it as the table spells it; an empty
    // result means there is no such column.
    auto sourceColumn = [&](const QString& name) {
        for (const QString& c : sourceColumns)
            if (c.compare(name, Qt::CaseInsensitive) == 0)
                return c;
        return QString();
    };
    const QString rucColumn = sourceColumn(QStringLiteral("DOC_ID_D"));
    if (rucColumn.isEmpty() || !isIdentifier(rucColumn))
        return QStringLiteral("La tabla %1 no tiene la columna DOC_ID_D.").arg(source);

    // Only the header twin gets a new state, control number and date. In other tables a column
    // called estado is copied like the rest.
    const bool isHeader = history.compare(QLatin1String("HCAB"), Qt::CaseInsensitive) == 0;
    QStringList targets, expressions;
    QVariantList params;
    // Builds the column list and the SELECT list side by side, one expression per history column.
    // A column the source lacks becomes NULL, so the twin may have more columns than its source.
    // cNumero of HCAB is copied here too and replaced later by SendDeclaration.
    for (const db::FieldDef& f : defs.fields(history)) {
        if (!isIdentifier(f.name))
            return QStringLiteral("Nombre de columna no válido en %1.").arg(history);
        targets << quoted(f.name);
        const QString name = f.name.toLower();
        if (name == QLatin1String("correl")) {
            expressions << QStringLiteral("?");
            params << envio.correl;
        } else if (isHeader && name == QLatin1String("estado")) {
            expressions << QStringLiteral("?");
            params << 1;
        } else if (isHeader && name == QLatin1String("control")) {
            expressions << QStringLiteral("?");
            params << envio.control;
        } else if (isHeader && name == QLatin1String("fec_env")) {
            expressions << QStringLiteral("?");
            params << envio.today;
        } else if (isHeader && name == QLatin1String("norden")) {
            expressions << QStringLiteral("NULL");
        } else if (const QString c = sourceColumn(f.name); !c.isEmpty() && isIdentifier(c)) {
            expressions << quoted(c);
        } else {
            expressions << QStringLiteral("NULL");
        }
    }
    // The WHERE values go in after those of the SELECT list because parameters bind in the order
    // of the "?" marks. For HCAB that is correl, 1, control, today, then RUC, periodo, formulario.
    QString where = QStringLiteral(" WHERE rtrim(%1) = ?").arg(quoted(rucColumn));
    params << envio.ruc;
    // Filters on periodo and formulario only if the source has them. A table without these columns
    // has its rows chosen by RUC alone.
    if (const QString c = sourceColumn(QStringLiteral("periodo")); !c.isEmpty() && isIdentifier(c)) {
        where += QStringLiteral(" AND rtrim(%1) = ?").arg(quoted(c));
        params << envio.periodo;
    }
    if (const QString c = sourceColumn(QStringLiteral("formulario")); !c.isEmpty() && isIdentifier(c)) {
        where += QStringLiteral(" AND %1 = ?").arg(quoted(c));
        params << envio.formulario;
    }
    const db::DbError e = base.execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4%5")
                                           .arg(quoted(history), targets.join(u','), expressions.join(u','), quoted(source), where),
                                       params);
    if (!e.ok())
        return QStringLiteral("%1 → %2: %3").arg(source, history, describe(e));
    *copied += base.rowsAffected();
    return {};
}

} // namespace

// Callers append file names directly, so the closing "/" is required. cleanPath drops it except
// for the root, and the test keeps "/" from becoming "//".
QString HostPath(const QString& dir)
{
    QString p = QDir::cleanPath(QDir(dir).absolutePath());
    if (!p.endsWith(u'/'))
        p += u'/';
    return p;
}

// Adds up the key values as numbers and the remaining texts as position times character code, with
// positions restarting at 1 in each field: "AB" adds 1*65 + 2*66 = 197. Each sum supplies three
// digits. Key values that are not numeric are passed over, and the last value, the old code, is
// left out so that it cannot influence the new one.
QString RecordControlCode(const QList<QVariant>& values, int n)
{
    long double s1 = 0, s2 = 0;
    for (int i = 0; i + 1 < values.size(); ++i) {
        const QString t = fieldText(values.at(i));
        if (i < n) {
            long double v = 0;
            if (numericText(t, &v))
                s1 += v;
        } else {
            for (int j = 0; j < t.size(); ++j)
                s2 += (j + 1) * ansiCode(t.at(j));
        }
    }
    return lastThreeDigits(s1) + lastThreeDigits(s2);
}

HostResult InitHostFolder(const QString& dir)
{
    HostResult r;
    if (dir.trimmed().isEmpty())
        return failure(r, QStringLiteral("Falta la carpeta del sistema."));
    const QString hostPath = HostPath(dir);
    if (QFileInfo(hostPath).exists() && !QFileInfo(hostPath).isDir())
        return failure(r, QStringLiteral("%1 no es una carpeta.").arg(QDir::cleanPath(hostPath)));
    // What is made takes the group and the mode of a database that is already there.
    rt::SetHostDatabase(hostPath + dbNameFromIni());
    // The empty name comes first and stands for the host folder itself, which has to exist before
    // its subfolders.
    for (const QString& sub : {QString(), QString(hostcfg::kReportFolder), QString(hostcfg::kWorkFolder),
                               QString(hostcfg::kLoadFolder)})
        if (!ensureDir(hostPath + sub, r))
            return failure(r, QStringLiteral("No se pudo crear la carpeta %1.").arg(hostPath + sub));

    const QString loadFile = hostPath + QStringLiteral("tmp/env744.txt");
    if (!QFileInfo::exists(loadFile) && !QFileInfo(loadFile).isSymLink()) {
        // Only where nothing is: a link at the name, even one to nowhere, is kept and never written through.
        if (!rt::WriteFileAtomically(loadFile, Env744Contents(), rt::kHostMode).ok())
            return failure(r, QStringLiteral("No se pudo escribir %1.").arg(loadFile));
        r.notes << QStringLiteral("created %1").arg(loadFile);
    }

    if (!completeIni(hostPath, r))
        return failure(r, QStringLiteral("No se pudo escribir %1.").arg(iniPath()));

    // A workgroup that is there already is another account's as well: its accounts and passwords are kept, and a
    // newcomer presents the logon of the accounts that use it (never a new password for them).
    const QString workgroup = hostcfg::WorkgroupFile(hostPath);
    // exists() is false for a link whose target is gone, so isSymLink() is asked as well; such a
    // link also counts as a workgroup that must not be replaced.
    const bool sharedWorkgroup = QFileInfo::exists(workgroup) || QFileInfo(workgroup).isSymLink();
    const QString joining = QStringLiteral("La carpeta %1 ya tiene su archivo de grupo de trabajo %2, que no se "
                                           "cambia: copie en %3 el archivo %4 de una cuenta que ya usa la carpeta "
                                           "(o defina KV744_LOGON_USER y KV744_LOGON_PASSWORD) y ejecute de nuevo "
                                           "velquora init.")
                                .arg(QDir::cleanPath(hostPath), workgroup, iniDir(), QString(hostcfg::kLogonFile));
    // Has to come before ensureLogon, which would otherwise invent a password that the existing
    // workgroup does not know. Folders and INI keys made up to here remain, and the next run goes
    // on from them.
    if (sharedWorkgroup) {
        const db::Logon present = db::LoadLogon(iniDir());
        if (present.user.isEmpty() || present.password.isEmpty())
            return failure(r, joining);
    }
    db::Logon logon;
    if (!ensureLogon(logon, r))
        return failure(r, QStringLiteral("No se pudo escribir el archivo de acceso en %1.").arg(iniDir()));

    const QString dbPath = hostPath + dbNameFromIni();
    QString sysUser = hostcfg::ReadOption(iniPath(), hostcfg::key::SysUser);
    if (sysUser.isEmpty())
        sysUser = HostDefaults::sysUser();
    {
        auto creada = db::Database::create(dbPath);
        if (!creada.ok())
            return failure(r,
                           QStringLiteral("No se pudo crear la base de datos %1: %2").arg(dbPath, describe(creada.error())));
        // Lives only inside this block, so this connection is gone before Connect opens the same
        // database through the workgroup.
        std::unique_ptr<db::Database> base = creada.take();
        const db::DbError e = createTablesAndRows(*base, sysUser, r);
        if (!e.ok())
            return failure(r, QStringLiteral("Error en la base de datos %1: %2").arg(dbPath, describe(e)));
    }

    // The workgroup must accept the logon; it is made, with its account, only where there is none.
    auto check = hostcfg::Connect(iniPath(), dbPath, workgroup);
    if (!check.ok()) {
        const db::DbError e = check.error();
        if (e.number == db::jet::BadLogon && sharedWorkgroup)
            return failure(r, QStringLiteral("%1: %2").arg(describe(e), joining));
        // Past this test the workgroup is missing, or it refused the logon although no file was
        // there at the start. Other errors would not be cured by making a workgroup.
        if (e.number != db::jet::WorkgroupMissing && e.number != db::jet::BadLogon)
            return failure(r, QStringLiteral("No se pudo abrir %1: %2").arg(dbPath, describe(e)));
        const db::DbError alta = db::Database::createWorkgroup(workgroup, logon.user, logon.password);
        if (!alta.ok())
            return failure(r, QStringLiteral("No se pudo escribir %1: %2").arg(workgroup, describe(alta)));
        r.notes << QStringLiteral("%1: account %2").arg(workgroup, logon.user);
        // Tries again with the new account, so success is reported only after a connection has
        // really been opened.
        check = hostcfg::Connect(iniPath(), dbPath, workgroup);
        if (!check.ok())
            return failure(r, QStringLiteral("No se pudo abrir %1: %2").arg(dbPath, describe(check.error())));
    }
    r.ok = true;
    return r;
}

HostResult SendDeclaration(const QString& dir, const QString& ruc, const QString& periodo, const QString& formulario)
{
    HostResult r;
    const QString rucKey = ruc.trimmed();
    const QString periodoKey = periodo.trimmed();
    const QString formKey = formulario.trimmed();
    if (rucKey.isEmpty())
        return failure(r, QStringLiteral("Falta el número de RUC."));
    if (dir.trimmed().isEmpty())
        return failure(r, QStringLiteral("Falta la carpeta del sistema."));
    const QString hostPath = HostPath(dir);
    const QString dbPath = hostPath + dbNameFromIni();
    auto conexion = hostcfg::Connect(iniPath(), dbPath, hostcfg::WorkgroupFile(hostPath));
    if (!conexion.ok())
        return failure(r, QStringLiteral("No se pudo abrir %1: %2").arg(dbPath, describe(conexion.error())));
    std::unique_ptr<db::Database> base = conexion.take();
    db::DbError e;

    // Declared after base and therefore destroyed before it. Every return ahead of tx.commit()
    // leaves the copies uncommitted, so a sending that fails halfway adds no version.
    db::Transaction tx(*base);
    if (!tx.beginError().ok())
        return failure(r, describe(tx.beginError()));

    const QVariantList declKey = {rucKey, periodoKey, formKey};
    // Serves CAB and HCAB alike, since both have these three columns; declKey holds the values in
    // the same order. rtrim lets padded columns match the trimmed input.
    const QString cabWhere = QStringLiteral(
        " WHERE rtrim(DOC_ID_D) = ? AND rtrim(periodo) = ? AND Formulario = ?");
    const db::Result<QVariant> headers = base->scalar(QStringLiteral("SELECT COUNT(*) FROM CAB") + cabWhere, declKey);
    if (!headers.ok())
        return failure(r, describe(headers.error()));
    if (headers->toInt() == 0)
        return failure(r, QStringLiteral("No hay declaración de trabajo del RUC %1, periodo %2, formulario %3.")
                              .arg(rucKey, periodoKey, formKey));

    // MAX compares text, which agrees with the number only because Correl is padded to three
    // digits: "010" sorts after "009".
    const db::Result<QVariant> last = base->scalar(QStringLiteral("SELECT MAX(Correl) FROM HCAB") + cabWhere, declKey);
    if (!last.ok())
        return failure(r, describe(last.error()));
    // With no earlier version MAX is null and numbering starts at 1; after "007" the next is 8,
    // stored as "008". Correl is three characters wide, hence the limit of 999.
    const int next = last->isNull() ? 1 : last->toString().trimmed().toInt() + 1;
    if (next > 999)
        return failure(r, QStringLiteral("No quedan números de envío para esta declaración."));
    const QString correl = QStringLiteral("%1").arg(next, 3, 10, QChar(u'0'));
    // bounded() gives 0 to 89999999, so the sum runs from 10000000 to 99999999 and has eight
    // digits, the width of HCAB.control.
    const QString control = QString::number(10000000 + QRandomGenerator::system()->bounded(90000000));
    const QString today = QDate::currentDate().toString(Qt::ISODate);

    QStringList tables;
    if (const QString problem = submissionTables(*base, formKey, &tables); !problem.isEmpty())
        return failure(r, problem);

    int copied = 0;
    const HistoryCopy version{rucKey, periodoKey, formKey, correl, control, today};
    for (const QString& listed : tables)
        if (const QString problem = copyToHistory(*base, listed, version, &copied); !problem.isEmpty())
            return failure(r, problem);

    // The sent header's control code covers the version number too.
    {
        // Reads back just the headers copied above. This must follow the copying, because the code
        // is computed from the stored history row.
        const QVariantList keyWithCorrel = {rucKey, periodoKey, formKey, correl};
        const db::Result<std::unique_ptr<db::Recordset>> sentHeaders =
            base->openRecordset(QStringLiteral("SELECT * FROM HCAB") + cabWhere + QStringLiteral(" AND Correl = ?"), keyWithCorrel);
        if (!sentHeaders.ok())
            return failure(r, describe(sentHeaders.error()));
        db::Recordset* rs = sentHeaders->get();
        for (; !rs->Eof(); rs->MoveNext()) {
            QList<QVariant> values;
            for (int i = 0; i < rs->FieldCount(); ++i)
                values << rs->Fields(i);
            // The 6 covers the key columns that open HCAB, Correl among them. With 6, 10123456781,
            // 2023, 0744, 001 and 0 the key sum is 10123459555, so the code starts with 555;
            // version 002 would give 556. Semana is in the condition because a declaration may
            // have several header rows, each with its own code.
            e = base->execute(QStringLiteral("UPDATE HCAB SET cNumero = ?") + cabWhere + QStringLiteral(" AND Correl = ? AND Semana = ?"),
                              {RecordControlCode(values, 6), rucKey, periodoKey, formKey, correl,
                               rs->Fields(QStringLiteral("Semana"))});
            if (!e.ok())
                return failure(r, describe(e));
        }
    }

    e = tx.commit();
    if (!e.ok())
        return failure(r, describe(e));
    r.ok = true;
    // The bare Correl goes first since callers read it as the first element.
    r.notes << correl << QStringLiteral("control %1").arg(control)
            << QStringLiteral("%1 rows copied").arg(copied);
    return r;
}

} // namespace hoststub
