/*
 * Reads table structure out of SQLite's catalogue and changes it, with Jet's field rules enforced
 * by generated triggers. Lookups start at storedName(), which finds the catalogue's spelling, and
 * go on to columns(), whose declared types are turned into field types. The triggers are also the
 * record of the zero-length setting: a text field refuses "" when a trigger of its own says so,
 * and zeroLengthAllowed() reads the setting back from trigger names. Hence the settings must be
 * read before triggers or tables are dropped. Changes to rules, keys and new tables run in a
 * Transaction, and installRules() or writeRuleTriggers() brings the triggers in line before the
 * commit.
 */
#include "platform/db/TableDefs.h"
#include "platform/db/Database.h"
#include "platform/db/SqlUtil.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <sqlite3.h>

#include <algorithm>

namespace db {

using detail::Column;
using detail::Quote;
using detail::QuoteLiteral;
using detail::Prepared;

namespace {

// Trigger names of the layer: "jetrule:<table>:ins|upd" (types, widths, ranges, Null, and on insert
// zero-length text refused) and "jetzl:<table>:<field>:upd" (zero-length text written into a field
// that refuses it: a trigger of its own, so that it fires only when the field is written, as Jet
// checks it). Files made by earlier versions also hold "jetzl:<table>:<field>:ins"; they are read,
// and go when the table's rules are next installed.
// Where the catalogue holds the layer's triggers of the table bound to the one parameter.
constexpr const char* kLayerTriggersOf = "FROM sqlite_master WHERE type = 'trigger' AND tbl_name = ? "
                                         "AND (name LIKE 'jetrule:%' OR name LIKE 'jetzl:%')";

// For table Clientes and "ins" this gives jetrule:Clientes:ins. The prefix is what
// kLayerTriggersOf searches for, so the two must change together.
QString RuleTrigger(const QString& table, const char* op)
{
    return QStringLiteral("jetrule:%1:%2").arg(table, QLatin1String(op));
}

// zeroLengthAllowed() cuts the field name out by position and takes the last four characters to be
// a colon and `op`, so `op` must have three letters.
QString ZeroLengthTrigger(const QString& table, const QString& field, const char* op)
{
    return QStringLiteral("jetzl:%1:%2:%3").arg(table, field, QLatin1String(op));
}

bool IsTextType(FieldType t) { return t == FieldType::Text || t == FieldType::Memo; }

// Recognises the Jet type names (and their usual synonyms) in a declared type.
bool KnownType(const QString& declared, FieldDef* out)
{
    // Accepts one word with an optional size: TEXT(50) gives TEXT and 50, and NUMBER(10,2) gives
    // NUMBER with the scale ignored. A name of two words, such as DOUBLE PRECISION, does not match
    // and is left to the affinity rules in FieldFromDeclared().
    static const QRegularExpression re(QStringLiteral(R"(^\s*([A-Za-z0-9_]+)\s*(?:\(\s*(\d+)\s*(?:,\s*\d+\s*)?\))?\s*$)"));
    const auto m = re.match(declared);
    if (!m.hasMatch())
        return false;
    const QString t = m.captured(1).toUpper();
    // A size too large for an int also becomes 0, which the text branch below replaces with 255.
    const int size = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
    auto set = [out](FieldType type, int sz = 0) {
        out->type = type;
        out->size = sz;
        return true;
    };
    static const QSet<QString> text{QStringLiteral("TEXT"), QStringLiteral("VARCHAR"), QStringLiteral("CHAR"),
                                    QStringLiteral("NVARCHAR"), QStringLiteral("NCHAR"), QStringLiteral("STRING"),
                                    QStringLiteral("ALPHANUMERIC"), QStringLiteral("CHARACTER")};
    static const QSet<QString> memo{QStringLiteral("LONGTEXT"), QStringLiteral("MEMO"), QStringLiteral("NOTE"),
                                    QStringLiteral("CLOB"), QStringLiteral("LONGCHAR")};
    static const QSet<QString> byte{QStringLiteral("BYTE"), QStringLiteral("TINYINT"), QStringLiteral("INTEGER1")};
    // INTEGER and INT end up as the same field type, which DeclaredType() writes back as INT. That
    // matters for keys: SQLite makes a rowid alias of INTEGER PRIMARY KEY but not of INT PRIMARY
    // KEY, so rebuildable() refuses such a table.
    static const QSet<QString> integer{QStringLiteral("INT"), QStringLiteral("INTEGER"), QStringLiteral("SHORT"),
                                       QStringLiteral("SMALLINT"), QStringLiteral("INTEGER2")};
    static const QSet<QString> lng{QStringLiteral("LONG"), QStringLiteral("INTEGER4")};
    static const QSet<QString> dbl{QStringLiteral("DOUBLE"), QStringLiteral("FLOAT"), QStringLiteral("REAL"),
                                   QStringLiteral("SINGLE"), QStringLiteral("NUMBER"), QStringLiteral("FLOAT8"),
                                   QStringLiteral("FLOAT4"), QStringLiteral("IEEEDOUBLE"), QStringLiteral("IEEESINGLE")};
    static const QSet<QString> date{QStringLiteral("DATE"), QStringLiteral("DATETIME"), QStringLiteral("TIMESTAMP")};
    if (text.contains(t))
        return set(FieldType::Text, size > 0 ? size : 255);
    if (memo.contains(t))
        return set(FieldType::Memo);
    if (byte.contains(t))
        return set(FieldType::Byte);
    if (integer.contains(t))
        return set(FieldType::Integer);
    if (lng.contains(t))
        return set(FieldType::Long);
    if (dbl.contains(t))
        return set(FieldType::Double);
    if (date.contains(t))
        return set(FieldType::Date);
    // `out` has not been touched at this point, so the caller may fill it in by other means.
    return false;
}

bool HasTextAffinity(const QString& declared)
{
    // Searches inside the whole declared type, so NATIONAL CHARACTER(20) counts as text although
    // KnownType() does not recognise it.
    const QString t = declared.toUpper();
    return t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("TEXT"));
}

// Checks of one field for the rules trigger, in the order they are tested.
// `v` is the NEW value; each entry is (condition, error number).
QList<QPair<QString, int>> FieldChecks(const FieldDef& f, bool inKey, const QString& v)
{
    QList<QPair<QString, int>> out;
    // A field gets one Null check at most, and being in the key decides the error number. The
    // checks that follow let Null pass, because typeof() then gives 'null'.
    if (inKey)
        out.append({v + QStringLiteral(" IS NULL"), jet::NullInKey});
    else if (f.required)
        out.append({v + QStringLiteral(" IS NULL"), jet::RequiredNull});
    const QString badType = QStringLiteral("typeof(%1) IN ('text','blob')").arg(v);
    const QString number = QStringLiteral("typeof(%1) IN ('integer','real')").arg(v);
    switch (f.type) {
    case FieldType::Byte:
        out.append({badType, jet::TypeConversion});
        // 0 and 255 pass, -1 and 256 overflow. The type check stands first in the list, so text is
        // reported as a conversion error and not as a number out of range.
        out.append({QStringLiteral("%1 AND (%2 < 0 OR %2 > 255)").arg(number, v), jet::NumericOverflow});
        break;
    // Both types share the 32-bit range: 2147483647 passes and 2147483648 is refused.
    case FieldType::Integer:
    case FieldType::Long:
        out.append({badType, jet::TypeConversion});
        out.append({QStringLiteral("%1 AND (%2 < -2147483648 OR %2 > 2147483647)").arg(number, v),
                    jet::NumericOverflow});
        break;
    case FieldType::Double:
        out.append({badType, jet::TypeConversion});
        break;
    case FieldType::Date:
        // GLOB fixes the shape, and date() then checks the calendar. The '+0 days' makes SQLite
        // normalise the day: 2023-02-30 becomes 2023-03-02, which differs from the first ten
        // characters and is refused. 2023-13-01, or an hour of 25, makes date() give Null and is
        // refused too. Numbers fail on typeof(), since dates are stored as text.
        out.append({QStringLiteral("%1 IS NOT NULL AND (typeof(%1) <> 'text' OR NOT ("
                                   "%1 GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]' OR "
                                   "%1 GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]')"
                                   " OR date(%1, '+0 days') IS NULL OR date(%1, '+0 days') <> substr(%1, 1, 10))")
                        .arg(v),
                    jet::TypeConversion});
        break;
    case FieldType::Text:
        // length() counts characters and not bytes: TEXT(10) takes ten accented letters and
        // refuses an eleventh. A field without a size is held to 255, the same default that
        // DeclaredType() writes.
        out.append({QStringLiteral("typeof(%1) = 'text' AND length(%1) > %2").arg(v).arg(f.size > 0 ? f.size : 255),
                    jet::TextTooLong});
        break;
    case FieldType::Memo:
        break;
    }
    return out;
}

// The typeof() test limits the condition to text, so an empty blob does not match.
QString ZeroLengthCondition(const QString& v) { return QStringLiteral("typeof(%1) = 'text' AND length(%1) = 0").arg(v); }

// Appends one check to a trigger body. The SELECT yields a row, and so raises, only when the
// condition holds; ABORT then undoes the statement that fired the trigger. The message has the
// form JET<number>:<table>.<field>, quoted as a literal because a name may contain an apostrophe.
// Both parts go in through a single arg() call, so a percent sign in a name is not taken for a
// placeholder.
int AddRaise(QString* body, const QString& condition, int number, const QString& where)
{
    *body += QStringLiteral("  SELECT RAISE(ABORT, %1) WHERE %2;\n")
                 .arg(QuoteLiteral(QStringLiteral("JET%1:%2").arg(number).arg(where)), condition);
    return 1;
}

} // namespace

QString DeclaredType(const FieldDef& f)
{
    // The declared type is where the catalogue keeps a field's type and size, so each name written
    // here must be one that KnownType() maps back to the same type. TEXT(50), for example, is read
    // back as Text with size 50.
    switch (f.type) {
    case FieldType::Byte:
        return QStringLiteral("BYTE");
    case FieldType::Integer:
        return QStringLiteral("INT");
    case FieldType::Long:
        return QStringLiteral("LONG");
    case FieldType::Double:
        return QStringLiteral("DOUBLE");
    case FieldType::Text:
        return QStringLiteral("TEXT(%1)").arg(f.size > 0 ? f.size : 255);
    case FieldType::Date:
        return QStringLiteral("DATE");
    case FieldType::Memo:
        return QStringLiteral("LONGTEXT");
    }
    return {};
}

FieldDef FieldFromDeclared(const QString& name, const QString& declaredType)
{
    FieldDef f;
    f.name = name;
    // BIGINT becomes Long because it contains INT, and a column declared without a type becomes
    // Double. The size is then 0, as it has no meaning for the types chosen here.
    if (!KnownType(declaredType, &f)) {
        // Anything else by SQLite's affinity rules.
        const QString t = declaredType.toUpper();
        if (HasTextAffinity(t))
            f.type = FieldType::Memo;
        else if (t.contains(QLatin1String("INT")))
            f.type = FieldType::Long;
        else
            f.type = FieldType::Double;
        f.size = 0;
    }
    return f;
}

QList<TableDefs::Column> TableDefs::columns(const QString& storedTable) const
{
    QList<Column> out;
    Prepared st(db_.handle(), QStringLiteral("PRAGMA table_info(%1)").arg(Quote(storedTable)), detail::Counting::Uncounted);
    if (!st.ok())
        return out;
    while (sqlite3_step(st.get()) == SQLITE_ROW) {
        Column c;
        c.name = detail::ColumnValue(st.get(), 1).toString();
        c.declared = detail::ColumnValue(st.get(), 2).toString();
        c.notNull = detail::ColumnValue(st.get(), 3).toInt() != 0;
        c.defaultSql = detail::ColumnValue(st.get(), 4);
        c.pk = detail::ColumnValue(st.get(), 5).toInt();
        out.append(c);
    }
    return out;
}

QString TableDefs::storedName(const QString& name) const
{
    if (name.isEmpty())
        return {};
    // Matches without regard to case and returns the catalogue's own spelling: "clientes" finds
    // Clientes. Callers need that spelling because other queries here compare tbl_name and trigger
    // names exactly. The underscore is escaped since a bare one in LIKE stands for any character,
    // and would hide a table named sqliteX.
    const QVariantList r = detail::Column(
        db_.handle(),
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE "
                       "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"),
        {name});
    return r.isEmpty() ? QString() : r.first().toString();
}

bool TableDefs::tableExists(const QString& name) const { return !storedName(name).isEmpty(); }

QStringList TableDefs::tableNames() const
{
    QStringList out;
    for (const QVariant& v : detail::Column(db_.handle(),
                                            QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                           "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid")))
        out.append(v.toString());
    return out;
}

QList<FieldDef> TableDefs::fields(const QString& table) const
{
    QList<FieldDef> out;
    const QString stored = storedName(table);
    if (stored.isEmpty())
        return out;
    // Read once for the whole table; asking for each field would repeat the catalogue query.
    const QStringList allowed = zeroLengthAllowed(stored);
    for (const Column& c : columns(stored)) {
        FieldDef f = FieldFromDeclared(c.name, c.declared);
        // createTable() puts NOT NULL on key columns as well, so on a key column the flag does not
        // tell that the field was marked as required.
        f.required = c.notNull && c.pk == 0;
        f.allowZeroLength = IsTextType(f.type) && allowed.contains(c.name, Qt::CaseInsensitive);
        out.append(f);
    }
    return out;
}

QStringList TableDefs::primaryKey(const QString& table) const
{
    const QString stored = storedName(table);
    if (stored.isEmpty())
        return {};
    QList<Column> cols = columns(stored);
    cols.erase(std::remove_if(cols.begin(), cols.end(), [](const Column& c) { return c.pk == 0; }), cols.end());
    // table_info lists columns in table order, while pk holds the place in the key. For PRIMARY
    // KEY (B, A) on columns A and B the places are 2 and 1, and the sort gives B, A.
    std::sort(cols.begin(), cols.end(), [](const Column& a, const Column& b) { return a.pk < b.pk; });
    QStringList out;
    for (const Column& c : cols)
        out.append(c.name);
    return out;
}

QString TableDefs::primaryKeyName(const QString& table) const
{
    const QString stored = storedName(table);
    if (stored.isEmpty())
        return {};
    const QVariantList r = detail::Column(
        db_.handle(), QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"), {stored});
    if (r.isEmpty())
        return {};
    // table_info does not give the constraint's name, so it is taken from the stored CREATE TABLE
    // text. The alternatives cover [name], "name" with doubled inner quotes, `name` and a bare
    // word. A key written without CONSTRAINT does not match and gives an empty name, which
    // rebuild() takes as a key without one.
    static const QRegularExpression re(
        QStringLiteral(R"(CONSTRAINT\s+(\[[^\]]+\]|"(?:[^"]|"")+"|`[^`]+`|[^\s(\[\]"`;,]+)\s+PRIMARY\s+KEY)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(r.first().toString());
    if (!m.hasMatch())
        return {};
    QString n = m.captured(1);
    // Double quotes are the one form in which the pattern lets the closing mark appear doubled, so
    // they are halved here: "a""b" becomes a"b. The other forms just lose their outer marks.
    if (n.startsWith(QLatin1Char('"')))
        return n.mid(1, n.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    if (n.startsWith(QLatin1Char('[')) || n.startsWith(QLatin1Char('`')))
        return n.mid(1, n.size() - 2);
    return n;
}

bool TableDefs::hasRules(const QString& storedTable) const
{
    // One trigger of either kind is enough. The answer separates a table whose zero-length
    // settings have been made from one the layer has not yet given rules, where the absence of
    // refusing triggers says nothing.
    return !detail::Column(db_.handle(), QStringLiteral("SELECT 1 ") + QLatin1String(kLayerTriggersOf), {storedTable}).isEmpty();
}

QStringList TableDefs::zeroLengthAllowed(const QString& storedTable) const
{
    // A field refuses "" when it has a zero-length trigger (":upd", or ":ins" of earlier files).
    QSet<QString> refusedFields;
    const int prefix = QStringLiteral("jetzl:%1:").arg(storedTable).size();
    for (const QVariant& v : detail::Column(
             db_.handle(),
             QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' AND tbl_name = ? AND name LIKE ?"),
             {storedTable, QStringLiteral("jetzl:%1:%").arg(storedTable)})) {
        const QString n = v.toString();
        // For jetzl:Clientes:Nombre:upd the prefix is 15 characters long and the whole name 25, so
        // mid(15, 25 - 15 - 4) gives the six letters of Nombre. Lower case makes the comparison
        // below independent of spelling.
        refusedFields.insert(n.mid(prefix, n.size() - prefix - 4).toLower());
    }
    QStringList out;
    // The result is the complement of the refused set, limited to text fields. A table without
    // such triggers therefore gives all its text fields.
    for (const Column& c : columns(storedTable)) {
        const FieldDef f = FieldFromDeclared(c.name, c.declared);
        if (IsTextType(f.type) && !refusedFields.contains(c.name.toLower()))
            out.append(c.name);
    }
    return out;
}

bool TableDefs::allowZeroLength(const QString& table, const QString& field) const
{
    const QString stored = storedName(table);
    if (stored.isEmpty())
        return false;
    // An unknown field, or one that is not text, is missing from the list and so gives false as
    // well.
    return zeroLengthAllowed(stored).contains(field, Qt::CaseInsensitive);
}

DbError TableDefs::installRules(const QString& T, const QStringList& allowZeroLength)
{
    // The layer's triggers of the table as they are to be: the rules pair, then a zero-length trigger for each
    // text field that refuses "".
    const auto [ins, upd] = ruleTriggerTexts(T, allowZeroLength);
    // Maps trigger name to full CREATE text, to be compared with what the catalogue holds. SQLite
    // keeps the text as written, so a change in the generated wording, even in blanks, makes the
    // next installation replace the triggers of a table whose rules are otherwise the same.
    QMap<QString, QString> wanted{{RuleTrigger(T, "ins"), ins}, {RuleTrigger(T, "upd"), upd}};
    for (const Column& c : columns(T)) {
        const FieldDef f = FieldFromDeclared(c.name, c.declared);
        if (IsTextType(f.type) && !allowZeroLength.contains(c.name, Qt::CaseInsensitive))
            wanted.insert(ZeroLengthTrigger(T, c.name, "upd"), zeroLengthTriggerText(T, c.name));
    }
    // Rules that stand as they are to be are left alone: a schema change costs every connection a new reading
    // of the schema, and an installation run again over a complete one changes nothing.
    // A catalogue that cannot be read is the error: rules written over triggers not seen would fail or be lost.
    QMap<QString, QString> standing;
    const QString read = QStringLiteral("SELECT name, sql ") + QLatin1String(kLayerTriggersOf);
    Prepared found(db_.handle(), read, detail::Counting::Uncounted);
    if (!found.ok())
        return db_.mapError(found.prepareResult(), read);
    if (DbError e = detail::BindAll(found.get(), {T}); !e.ok())
        return e;
    int rc = 0;
    while ((rc = sqlite3_step(found.get())) == SQLITE_ROW)
        standing.insert(detail::ColumnValue(found.get(), 0).toString(), detail::ColumnValue(found.get(), 1).toString());
    // The loop also ends on an error; going on would compare against a partial list.
    if (rc != SQLITE_DONE)
        return db_.mapError(rc, read);
    // Equal means the same names with the same texts: a missing, extra or differing trigger leads
    // to the rewrite below.
    if (standing == wanted)
        return {};
    // Otherwise the table's triggers of the layer are dropped and written afresh.
    for (auto it = standing.cbegin(); it != standing.cend(); ++it) {
        // Drops come before creates because a trigger kept under a wanted name would make its
        // CREATE fail. The callers hold a Transaction, so the table is not committed with half its
        // rules.
        DbError e = db_.run(QStringLiteral("DROP TRIGGER %1").arg(Quote(it.key())), {});
        if (!e.ok())
            return e;
    }
    for (const QString& sql : wanted) {
        DbError e = db_.run(sql, {});
        if (!e.ok())
            return e;
    }
    return {};
}

// Builds the texts of the insert and update triggers without running them, so that installRules()
// can compare them first. The checks are the same in both, but on update they look at changed
// values alone, and the zero-length check is in the insert text only, since updates have a trigger
// per field for it.
std::pair<QString, QString> TableDefs::ruleTriggerTexts(const QString& T, const QStringList& allowZeroLength) const
{
    const QList<Column> cols = columns(T);
    // SQLite fills a Null INTEGER PRIMARY KEY itself: no Null check for it.
    int keyFields = 0;
    for (const Column& c : cols)
        keyFields += c.pk > 0 ? 1 : 0;
    QString ins;
    QString upd;
    for (const Column& c : cols) {
        const FieldDef f = FieldFromDeclared(c.name, c.declared);
        const QString where = T + QLatin1Char('.') + c.name;
        const QString n = QStringLiteral("NEW.") + Quote(c.name);
        const QString o = QStringLiteral("OLD.") + Quote(c.name);
        FieldDef checked = f;
        checked.required = c.notNull;
        // Holds for a key of one column declared exactly INTEGER; a column declared INT, or an
        // INTEGER that is part of a longer key, keeps its Null check.
        const bool rowidAlias =
            keyFields == 1 && c.pk > 0 && c.declared.trimmed().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
        for (const auto& [cond, number] : FieldChecks(checked, c.pk > 0 && !rowidAlias, n)) {
            AddRaise(&ins, cond, number, where);
            // IS NOT compares Null like an ordinary value. Because unchanged values are skipped, a
            // row that already breaks a rule, say 60 characters in a TEXT(50), can still have its
            // other fields edited. The parentheses keep the condition together whatever operators
            // it contains.
            AddRaise(&upd, QStringLiteral("%1 IS NOT %2 AND (%3)").arg(n, o, cond), number, where);
        }
        if (IsTextType(f.type) && !allowZeroLength.contains(c.name, Qt::CaseInsensitive))
            AddRaise(&ins, ZeroLengthCondition(n), jet::ZeroLengthRefused, where);
    }
    // The rules pair is always there, even with nothing to check: it marks a table whose
    // zero-length settings are made (see hasRules).
    if (ins.isEmpty())
        ins = QStringLiteral("  SELECT 1 WHERE 0;\n");
    // SQLite requires at least one statement in a trigger body. A table with nothing but optional
    // Memo fields, for example, has no update checks and gets this one, which does nothing.
    if (upd.isEmpty())
        upd = QStringLiteral("  SELECT 1 WHERE 0;\n");
    return {QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 BEGIN\n%3END").arg(Quote(RuleTrigger(T, "ins")), Quote(T), ins),
            QStringLiteral("CREATE TRIGGER %1 BEFORE UPDATE ON %2 BEGIN\n%3END").arg(Quote(RuleTrigger(T, "upd")), Quote(T), upd)};
}

DbError TableDefs::writeRuleTriggers(const QString& T, const QStringList& allowZeroLength)
{
    const auto [ins, upd] = ruleTriggerTexts(T, allowZeroLength);
    // The insert trigger is replaced because it contains the zero-length checks, which depend on
    // the allowed list. The update trigger does not depend on that list, so it is written only
    // when missing.
    DbError e = db_.run(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(Quote(RuleTrigger(T, "ins"))), {});
    if (e.ok())
        e = db_.run(ins, {});
    if (e.ok() && !triggerExists(RuleTrigger(T, "upd")))
        e = db_.run(upd, {});
    return e;
}

QString TableDefs::zeroLengthTriggerText(const QString& T, const QString& field)
{
    const QString n = QStringLiteral("NEW.") + Quote(field);
    const QString raise = QStringLiteral("SELECT RAISE(ABORT, %1);")
                              .arg(QuoteLiteral(QStringLiteral("JET%1:%2.%3").arg(jet::ZeroLengthRefused).arg(T, field)));
    // UPDATE OF fires when the statement names the field, whether or not its value changes. A row
    // that already holds "" can thus be updated in its other fields, while writing "" into this
    // one again is refused.
    return QStringLiteral("CREATE TRIGGER %1 BEFORE UPDATE OF %2 ON %3 WHEN %4 BEGIN %5 END")
        .arg(Quote(ZeroLengthTrigger(T, field, "upd")), Quote(field), Quote(T), ZeroLengthCondition(n), raise);
}

DbError TableDefs::writeZeroLengthTrigger(const QString& T, const QString& field)
{
    return db_.run(zeroLengthTriggerText(T, field), {});
}

bool TableDefs::triggerExists(const QString& name) const
{
    return !detail::Column(db_.handle(), QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'trigger' AND name = ?"), {name})
                .isEmpty();
}

// Switches the setting of one text field by rewriting its triggers. Both zero-length triggers of
// the field are dropped; refusing then writes the update trigger again, and the insert check goes
// into the table's insert rule if there is one, or else into a trigger of its own. Returning
// before commit() leaves the change uncommitted.
DbError TableDefs::setAllowZeroLength(const QString& table, const QString& field, bool allow)
{
    // Nothing to do when the field is as asked already (read without the write lock, which programs changing
    // other tables need meanwhile).
    if (const QString stored = storedName(table); !stored.isEmpty()) {
        for (const Column& c : columns(stored)) {
            if (c.name.compare(field, Qt::CaseInsensitive) != 0 || !IsTextType(FieldFromDeclared(c.name, c.declared).type))
                continue;
            // A field with an ":ins" trigger does not take this short way even if the setting is
            // right, so that the trigger can be folded into the table's rules below.
            if (zeroLengthAllowed(stored).contains(c.name, Qt::CaseInsensitive) == allow
                && !triggerExists(ZeroLengthTrigger(stored, c.name, "ins")))
                return {};
        }
    }
    // Otherwise everything is read again inside the transaction: the allowed list written into the insert rule
    // must be the one of this moment, not one that another program changes before the write lock is ours.
    Transaction tx(db_);
    if (!tx.beginError().ok())
        return tx.beginError();
    const QString T = storedName(table);
    if (T.isEmpty())
        return DbError::make(jet::ItemNotFound, table);
    QString name;
    FieldDef f;
    for (const Column& c : columns(T)) {
        if (c.name.compare(field, Qt::CaseInsensitive) == 0) {
            // The stored spelling is kept because trigger names are built from it and looked up
            // exactly.
            name = c.name;
            f = FieldFromDeclared(c.name, c.declared);
        }
    }
    if (name.isEmpty())
        return DbError::make(jet::ItemNotFound, table + QLatin1Char('.') + field);
    if (!IsTextType(f.type))
        return DbError::make(jet::InvalidOperation, T + QLatin1Char('.') + name);

    // These three answers come from the triggers themselves and must be taken before the drops
    // below change them.
    const bool rules = triggerExists(RuleTrigger(T, "ins"));
    QStringList allowed = zeroLengthAllowed(T);
    const bool legacy = triggerExists(ZeroLengthTrigger(T, name, "ins"));
    if (allowed.contains(name, Qt::CaseInsensitive) == allow && !legacy)
        return {}; // nothing to change
    // The exact comparison is enough, as both the list and `name` carry the catalogue's spelling.
    allowed.removeAll(name);
    if (allow)
        allowed.append(name);

    // IF EXISTS because a field may have both triggers, one or none.
    DbError e = db_.run(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(Quote(ZeroLengthTrigger(T, name, "ins"))), {});
    if (e.ok())
        e = db_.run(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(Quote(ZeroLengthTrigger(T, name, "upd"))), {});
    if (e.ok() && !allow)
        e = writeZeroLengthTrigger(T, name);
    if (e.ok() && rules)
        e = writeRuleTriggers(T, allowed); // the insert check is part of the table's rules
    else if (e.ok() && !allow) {
        // A table without the layer's rules gets the insert check alone.
        const QString n = QStringLiteral("NEW.") + Quote(name);
        const QString raise = QStringLiteral("SELECT RAISE(ABORT, %1);")
                                  .arg(QuoteLiteral(QStringLiteral("JET%1:%2.%3").arg(jet::ZeroLengthRefused).arg(T, name)));
        e = db_.run(QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 WHEN %3 BEGIN %4 END")
                        .arg(Quote(ZeroLengthTrigger(T, name, "ins")), Quote(T), ZeroLengthCondition(n), raise),
                    {});
    }
    if (!e.ok())
        return e;
    return tx.commit();
}

DbError TableDefs::applyRules(const QString& table, bool allowZeroLength)
{
    // The settings kept are read under the write lock, so none that another program makes meanwhile is lost.
    Transaction tx(db_);
    if (!tx.beginError().ok())
        return tx.beginError();
    const QString T = storedName(table);
    if (T.isEmpty())
        return DbError::make(jet::TableNotFound, table);
    QStringList allowed;
    // On a table that already has rules the argument has no effect: the settings found are kept
    // and the triggers brought up to date. It decides only the first installation, where true
    // allows "" in all text fields and false refuses it in all of them.
    if (hasRules(T)) {
        allowed = zeroLengthAllowed(T);
    } else if (allowZeroLength) {
        // Fields that are not text get into the list too, without effect, since it is consulted
        // for text fields alone.
        for (const Column& c : columns(T))
            allowed.append(c.name);
    }
    DbError e = installRules(T, allowed);
    if (!e.ok())
        return e;
    return tx.commit();
}

DbError TableDefs::createTable(const TableDef& def)
{
    // The definition is checked in full before the transaction starts, so a wrong one does not
    // take the write lock.
    if (def.name.trimmed().isEmpty() || def.fields.isEmpty())
        return DbError::make(jet::SyntaxError, QStringLiteral("CREATE TABLE"));
    QStringList seen;
    QStringList allowed;
    QStringList cols;
    for (const FieldDef& f : def.fields) {
        // SQLite compares column names without regard to case, so Nombre and NOMBRE would clash;
        // the error here names the field.
        if (f.name.isEmpty() || seen.contains(f.name, Qt::CaseInsensitive))
            return DbError::make(jet::SyntaxError, def.name + QLatin1Char('.') + f.name);
        seen.append(f.name);
        if (f.allowZeroLength)
            allowed.append(f.name);
        const bool inKey = def.primaryKey.contains(f.name, Qt::CaseInsensitive);
        // Key fields get NOT NULL explicitly because SQLite otherwise accepts Null in a primary
        // key that is not an INTEGER one. NOCASE makes comparisons, and so keys and unique indexes
        // on the field, treat 'ana' and 'ANA' as equal; SQLite folds ASCII letters only.
        cols.append(Quote(f.name) + QLatin1Char(' ') + DeclaredType(f)
                    + ((inKey || f.required) ? QStringLiteral(" NOT NULL") : QString())
                    + (IsTextType(f.type) ? QStringLiteral(" COLLATE NOCASE") : QString()));
    }
    if (!def.primaryKey.isEmpty()) {
        QStringList key;
        for (const QString& k : def.primaryKey) {
            // A key field must be among the fields defined above; it may be spelt in another case.
            if (!seen.contains(k, Qt::CaseInsensitive))
                return DbError::make(jet::ItemNotFound, def.name + QLatin1Char('.') + k);
            key.append(Quote(k));
        }
        cols.append((def.primaryKeyName.isEmpty() ? QString()
                                                  : QStringLiteral("CONSTRAINT ") + Quote(def.primaryKeyName) + QLatin1Char(' '))
                    + QStringLiteral("PRIMARY KEY (") + key.join(QStringLiteral(", ")) + QLatin1Char(')'));
    }
    Transaction tx(db_);
    if (!tx.beginError().ok())
        return tx.beginError();
    if (tableExists(def.name)) // under the write lock: another program may have made it a moment ago
        return DbError::make(jet::TableExists, def.name);
    DbError e = db_.run(QStringLiteral("CREATE TABLE %1 (%2)").arg(Quote(def.name), cols.join(QStringLiteral(", "))), {});
    // The table was just made under def.name, so that is its stored name and needs no lookup.
    if (e.ok())
        e = installRules(def.name, allowed);
    if (!e.ok())
        return e;
    return tx.commit();
}

DbError TableDefs::dropTable(const QString& name)
{
    const QString T = storedName(name);
    if (T.isEmpty())
        return DbError::make(jet::TableDoesNotExist, name);
    // SQLite removes the table's indexes and triggers along with it, so the layer's rules need no
    // step of their own.
    return db_.run(QStringLiteral("DROP TABLE %1").arg(Quote(T)), {});
}

// Changes what ALTER TABLE cannot, the primary key and declared types, by copying the rows into a
// new table that then takes the old name. T must be the stored name and must have passed
// rebuildable(), since clauses that table_info does not report are not carried over. The allowed
// list has to be read beforehand, because the old triggers go with the old table.
DbError TableDefs::rebuild(const QString& T, const QString& keyName, const QStringList& key,
                           const QStringList& allowZeroLength)
{
    const QList<Column> cols = columns(T);
    QStringList defs;
    QStringList names;
    for (const Column& c : cols) {
        FieldDef f;
        // Recognised types are rewritten in the layer's own names, so VARCHAR(30) becomes
        // TEXT(30); others keep their declared text. Not null and default are carried over from
        // the old column.
        const bool known = KnownType(c.declared, &f);
        const bool inKey = key.contains(c.name, Qt::CaseInsensitive);
        const bool text = known ? IsTextType(f.type) : HasTextAffinity(c.declared);
        defs.append(Quote(c.name) + QLatin1Char(' ') + (known ? DeclaredType(f) : c.declared)
                    + ((inKey || c.notNull) ? QStringLiteral(" NOT NULL") : QString())
                    + (c.defaultSql.isValid() ? QStringLiteral(" DEFAULT ") + c.defaultSql.toString() : QString())
                    + (text ? QStringLiteral(" COLLATE NOCASE") : QString()));
        names.append(Quote(c.name));
    }
    if (!key.isEmpty()) {
        QStringList k;
        for (const QString& f : key)
            k.append(Quote(f));
        defs.append((keyName.isEmpty() ? QString() : QStringLiteral("CONSTRAINT ") + Quote(keyName) + QLatin1Char(' '))
                    + QStringLiteral("PRIMARY KEY (") + k.join(QStringLiteral(", ")) + QLatin1Char(')'));
    }
    const QString tmp = QStringLiteral("kv_rebuild_") + T;
    // Collected now because dropping the old table removes its indexes. The texts name T, so they
    // can run only after the copy has taken that name.
    const QStringList indexes = [&] {
        QStringList out;
        // Unique constraints become unique indexes of their own.
        int n = 0;
        Prepared list(db_.handle(), QStringLiteral("PRAGMA index_list(%1)").arg(Quote(T)), detail::Counting::Uncounted);
        while (list.ok() && sqlite3_step(list.get()) == SQLITE_ROW) {
            // Column 3 tells where an index comes from: "u" is a UNIQUE constraint. Those made by
            // CREATE INDEX are collected from their own text further down, and the key's index
            // comes with the new PRIMARY KEY.
            if (detail::ColumnValue(list.get(), 3).toString() != QLatin1String("u"))
                continue;
            QStringList ucols;
            // Sorted by place in the index, since the order of its columns decides which lookups
            // it can serve.
            for (const QVariant& v : detail::Column(db_.handle(), QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"),
                                                    {detail::ColumnValue(list.get(), 1)}))
                ucols.append(Quote(v.toString()));
            // Names are numbered per table: kv_uq_Clientes_1, kv_uq_Clientes_2. At a later rebuild
            // these are ordinary indexes with a text of their own and are copied under the same
            // names.
            out.append(QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)")
                           .arg(Quote(QStringLiteral("kv_uq_%1_%2").arg(T).arg(++n)), Quote(T), ucols.join(QStringLiteral(", "))));
        }
        // Indexes that SQLite makes for constraints have no text in the catalogue, which is why
        // Null is left out; the loop above has dealt with the unique ones.
        for (const QVariant& v : detail::Column(db_.handle(),
                                                QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' "
                                                               "AND tbl_name = ? AND sql IS NOT NULL"),
                                                {T}))
            out.append(v.toString());
        return out;
    }();

    Transaction tx(db_);
    if (!tx.beginError().ok())
        return tx.beginError();
    DbError e = db_.run(QStringLiteral("CREATE TABLE %1 (%2)").arg(Quote(tmp), defs.join(QStringLiteral(", "))), {});
    // The row ids are copied explicitly, as SQLite would otherwise number the rows afresh and
    // close the gaps: rows 1, 2 and 5 would become 1, 2 and 3.
    if (e.ok())
        e = db_.run(QStringLiteral("INSERT INTO %1 (_rowid_, %2) SELECT _rowid_, %2 FROM %3 ORDER BY _rowid_")
                        .arg(Quote(tmp), names.join(QStringLiteral(", ")), Quote(T)),
                    {});
    if (e.ok())
        e = db_.run(QStringLiteral("DROP TABLE %1").arg(Quote(T)), {});
    if (e.ok()) {
        detail::ExecRaw(db_.handle(), QStringLiteral("PRAGMA legacy_alter_table = ON"), {}, detail::Counting::Uncounted);
        e = db_.run(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(Quote(tmp), Quote(T)), {});
        detail::ExecRaw(db_.handle(), QStringLiteral("PRAGMA legacy_alter_table = OFF"), {}, detail::Counting::Uncounted);
    }
    for (const QString& sql : indexes) {
        if (e.ok())
            e = db_.run(sql, {});
    }
    // The layer's triggers went with the old table, so installRules() writes the whole set anew.
    if (e.ok())
        e = installRules(T, allowZeroLength);
    if (!e.ok()) {
        // The copy's errors name the work table; report them on the real one.
        e.description.replace(tmp, T);
        return e;
    }
    return tx.commit();
}

// Tells whether rebuild() would keep the table's meaning, and puts the obstacle into *why if not.
// `why` must not be null; it is left alone when the answer is true.
bool TableDefs::rebuildable(const QString& T, QString* why) const
{
    const QVariantList sql = detail::Column(
        db_.handle(), QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"), {T});
    // These clauses are in the CREATE text but not in what columns() reads, so a rebuilt table
    // would lose them. The words are looked for anywhere in the text, so a field named Check also
    // blocks the rebuild.
    static const QRegularExpression special(
        QStringLiteral(R"(\b(CHECK|REFERENCES|GENERATED|AUTOINCREMENT|WITHOUT\s+ROWID)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = special.match(sql.value(0).toString());
    if (m.hasMatch()) {
        *why = m.captured(1).toUpper();
        return false;
    }
    const QList<Column> cols = columns(T);
    int keyFields = 0;
    bool integerKey = false;
    for (const Column& c : cols) {
        if (c.pk > 0) {
            ++keyFields;
            // Holds the answer for the last key column seen, which is why it is used only together
            // with a count of one.
            integerKey = c.declared.trimmed().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
        }
    }
    // Such a key is an alias of the row id and numbers new rows itself. The rebuild would declare
    // it INT and that would be lost.
    if (keyFields == 1 && integerKey) {
        *why = QStringLiteral("INTEGER PRIMARY KEY");
        return false;
    }
    return true;
}

DbError TableDefs::normalize(const QString& table)
{
    Transaction tx(db_); // the settings read and rewritten under one write lock
    if (!tx.beginError().ok())
        return tx.beginError();
    const QString T = storedName(table);
    if (T.isEmpty())
        return DbError::make(jet::TableNotFound, table);
    // A table without rules starts with an empty list, so its text fields will refuse "".
    // createPrimaryKey() differs here and keeps "" allowed on such a table.
    const QStringList allowed = hasRules(T) ? zeroLengthAllowed(T) : QStringList();
    QString why;
    // A table that cannot be rebuilt keeps its columns and key as they are and gets the rules
    // alone; the reason in `why` is not reported. The key's name and fields are read back and
    // passed on, so the rebuild keeps the key.
    DbError e = rebuildable(T, &why) ? rebuild(T, primaryKeyName(T), primaryKey(T), allowed) : installRules(T, allowed);
    if (!e.ok())
        return e;
    return tx.commit();
}

// Gives a table without a primary key one by rebuilding it. Rows with Null in a key field, or with
// repeated key values, make the copy fail and the error is returned without a commit. Text fields
// are compared without regard to ASCII case there, so 'ana' and 'ANA' count as repeated.
DbError TableDefs::createPrimaryKey(const QString& table, const QString& name, const QStringList& fields)
{
    Transaction tx(db_); // the key and the settings read and rewritten under one write lock
    if (!tx.beginError().ok())
        return tx.beginError();
    const QString T = storedName(table);
    if (T.isEmpty())
        return DbError::make(jet::TableNotFound, table);
    if (!primaryKey(T).isEmpty())
        return DbError::make(jet::PrimaryKeyExists, T);
    if (fields.isEmpty())
        return DbError::make(jet::SyntaxError, QStringLiteral("PRIMARY KEY"));
    const QList<Column> cols = columns(T);
    QStringList key;
    for (const QString& f : fields) {
        // Fields may be given in another case; the stored spelling goes into the key, in the order
        // of the request.
        auto it = std::find_if(cols.begin(), cols.end(),
                               [&](const Column& c) { return c.name.compare(f, Qt::CaseInsensitive) == 0; });
        if (it == cols.end())
            return DbError::make(jet::ItemNotFound, T + QLatin1Char('.') + f);
        key.append(it->name);
    }
    QString why;
    // The obstacle becomes part of the message, for example "Clientes: CHECK".
    if (!rebuildable(T, &why))
        return DbError::make(jet::Generic, T + QStringLiteral(": ") + why);
    // A table without rules allows "" everywhere; zeroLengthAllowed says so.
    DbError e = rebuild(T, name, key, zeroLengthAllowed(T));
    if (!e.ok())
        return e;
    return tx.commit();
}

} // namespace db
