#pragma once

#include <QString>

namespace db {

// Error numbers of the database layer. They keep the numbering the module's code tests for.
namespace jet {
constexpr int None = 0;
constexpr int TableExists = 3010;          // CREATE TABLE of a table that is there
constexpr int NoAddNewOrEdit = 3020;       // row gone: update or delete of a row another user removed
constexpr int NoCurrentRecord = 3021;      // no current row (EOF/BOF)
constexpr int DuplicateKey = 3022;         // duplicate primary key or unique value
constexpr int FileNotFound = 3024;         // database file missing
constexpr int ReadOnly = 3027;             // object or recordset cannot be updated
constexpr int WorkgroupMissing = 3028;     // workgroup file missing or unreadable
constexpr int SideFileUnusable = 3045;     // a side file of a database (journal, log, index) that cannot be used, or a file swapped while it was opened
constexpr int BadLogon = 3029;             // account or password refused
constexpr int DiskError = 3043;            // disk or network error (I/O failure, disk full, injected failure)
constexpr int DatabaseLocked = 3051;       // file held exclusively, unreadable, or busy at opening
constexpr int NullInKey = 3058;            // Null in a key field
constexpr int TooFewParameters = 3061;     // unknown column name in a statement
constexpr int SyntaxError = 3075;          // statement syntax error
constexpr int TableNotFound = 3078;        // input table not found
constexpr int TextTooLong = 3163;          // text wider than the field
constexpr int RecordDeleted = 3167;        // the current row was deleted by another user
constexpr int CouldNotSaveLocked = 3186;   // could not save: locked by another user
constexpr int DataChanged = 3197;          // another user changed the row since it was read
constexpr int CouldNotUpdateLocked = 3260; // could not update: locked by another user
constexpr int ItemNotFound = 3265;         // field name not in the collection
constexpr int PrimaryKeyExists = 3283;     // the table already has a primary key
constexpr int RequiredNull = 3314;         // Null in a required field
constexpr int ValidationRule = 3317;       // a value the table's check refuses
constexpr int ZeroLengthRefused = 3315;    // "" in a field that does not allow it
constexpr int NumericOverflow = 3349;      // number out of the field's range
constexpr int TableDoesNotExist = 3376;    // DROP TABLE of a missing table
constexpr int IndexExists = 3375;          // an index of that name is there
constexpr int UnrecognizedFormat = 3343;   // the file is not a database
constexpr int ObjectInvalid = 3420;        // the database of a statement is closed
constexpr int TypeConversion = 3421;       // value of the wrong type for the field
constexpr int InvalidOperation = 3219;     // operation not allowed (e.g. write on a snapshot)
constexpr int Generic = 3000;              // any other engine failure
} // namespace jet

// The fixed text of an error number ("" for 0).
[[nodiscard]] QString ErrorText(int number);

struct DbError {
    int number = 0;
    QString description;

    [[nodiscard]] bool ok() const { return number == 0; }

    // An error with the number's fixed text, with `detail` (table.field, SQLite message) appended
    // in parentheses when given.
    [[nodiscard]] static DbError make(int number, const QString& detail = {});
};

} // namespace db
