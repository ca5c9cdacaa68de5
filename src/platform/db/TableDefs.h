#pragma once

#include "platform/db/DbError.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>

namespace db {

class Database;

// Field types with their declared type text: Byte "BYTE" (0 to 255), Integer "INT" and
// Long "LONG" (32-bit), Double "DOUBLE", Text "TEXT(n)", Date "DATE" (ISO text), Memo "LONGTEXT".
// Integer is declared "INT" so that a one-field integer key never turns into SQLite's rowid;
// Memo "LONGTEXT" so that SQLite keeps its values as text.
enum class FieldType { Byte,
                       Integer,
                       Long,
                       Double,
                       Text,
                       Date,
                       Memo };

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int size = 0; // text width; 0 means 255 for Text
    bool allowZeroLength = false;
    bool required = false;
};

struct TableDef {
    QString name;
    QList<FieldDef> fields;
    QString primaryKeyName; // empty: no key
    QStringList primaryKey; // field names of the key, in key order
};

// Table definitions of one database. Names are matched without regard to case.
//
// Field rules (width, byte and integer ranges, Null in key or required fields, zero-length text,
// DATE values) are enforced by triggers that the layer owns; they raise "JET<number>:<table>.<field>"
// and the layer reports the number. The key is created inline with the table (SQLite cannot
// add one later); createPrimaryKey rebuilds a key-less table with its key.
class TableDefs {
public:
    explicit TableDefs(Database& db) : db_(db) {}

    [[nodiscard]] bool tableExists(const QString& name) const;
    [[nodiscard]] QStringList tableNames() const;                // user tables, as stored, in creation order
    [[nodiscard]] QString storedName(const QString& name) const; // the table's own spelling, "" when missing

    [[nodiscard]] DbError createTable(const TableDef& def); // 3010 when present
    [[nodiscard]] DbError dropTable(const QString& name);   // 3376 when missing

    // Installs (again) the rules of a table made with raw SQL; zero-length text is refused in
    // every text field unless `allowZeroLength`. Keeps the zero-length settings already made.
    [[nodiscard]] DbError applyRules(const QString& table, bool allowZeroLength = false);

    [[nodiscard]] DbError setAllowZeroLength(const QString& table, const QString& field, bool allow);
    [[nodiscard]] bool allowZeroLength(const QString& table, const QString& field) const;

    [[nodiscard]] QList<FieldDef> fields(const QString& table) const; // empty when the table is missing
    [[nodiscard]] QStringList primaryKey(const QString& table) const; // key fields in key order
    [[nodiscard]] QString primaryKeyName(const QString& table) const;

    // 3283 when the table already has a key; otherwise the table is rebuilt with the key
    // (rows, order and rules kept; 3022/3058 when the rows do not fit it, nothing changed).
    [[nodiscard]] DbError createPrimaryKey(const QString& table, const QString& name, const QStringList& fields);

    // Rebuilds a table in the layer's form: Jet type names, text columns NOCASE, key fields
    // NOT NULL, the rules installed (zero-length settings kept; refused everywhere on a table
    // that had no rules). Rows, their order, defaults, unique constraints and other indexes are
    // kept. Used after a CREATE TABLE run through Database::execute. A table with checks,
    // references, generated columns, AUTOINCREMENT or an INTEGER PRIMARY KEY is left as it is
    // and only gets the rules.
    [[nodiscard]] DbError normalize(const QString& table);

private:
    struct Column {
        QString name;
        QString declared;
        bool notNull = false;
        QVariant defaultSql; // the DEFAULT expression as written, null when none
        int pk = 0;          // 1-based position in the key, 0 outside it
    };
    // False (with the reason) for tables a rebuild would change: checks, references, generated
    // columns, AUTOINCREMENT, WITHOUT ROWID, an INTEGER PRIMARY KEY rowid.
    [[nodiscard]] bool rebuildable(const QString& T, QString* why) const;
    [[nodiscard]] QList<Column> columns(const QString& storedTable) const;
    [[nodiscard]] bool hasRules(const QString& storedTable) const;
    [[nodiscard]] QStringList zeroLengthAllowed(const QString& storedTable) const;
    [[nodiscard]] DbError installRules(const QString& T, const QStringList& allowZeroLength);
    // The statements that make the rules pair: the insert one, then the update one.
    [[nodiscard]] std::pair<QString, QString> ruleTriggerTexts(const QString& T, const QStringList& allowZeroLength) const;
    // The rules pair written anew (the update one only when missing: it holds no zero-length check).
    [[nodiscard]] DbError writeRuleTriggers(const QString& T, const QStringList& allowZeroLength);
    [[nodiscard]] static QString zeroLengthTriggerText(const QString& T, const QString& field);
    [[nodiscard]] DbError writeZeroLengthTrigger(const QString& T, const QString& field);
    [[nodiscard]] bool triggerExists(const QString& name) const;
    [[nodiscard]] DbError rebuild(const QString& T, const QString& keyName, const QStringList& key,
                                  const QStringList& allowZeroLength);

    Database& db_;
};

[[nodiscard]] QString DeclaredType(const FieldDef& f);
[[nodiscard]] FieldDef FieldFromDeclared(const QString& name, const QString& declaredType);

} // namespace db
