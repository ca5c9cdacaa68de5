// Table definitions: creation, declared types, keys, zero-length permission and rules.
#include "TestSupport.h"

#include <sqlite3.h>

#include <condition_variable>
#include <mutex>

using db::DbError;
using db::FieldDef;
using db::FieldType;
namespace jet = db::jet;

namespace {

class TableDefsTest : public DbFixture {
protected:
    // Taken from db at each call, so it stays right when a test closes the database and opens it
    // again.
    db::TableDefs& defs() { return db->tableDefs(); }

    QStringList declaredTypes(const QString& table)
    {
        QStringList out;
        auto rs = db->openRecordset(QStringLiteral("SELECT type FROM pragma_table_info(?)"), {table}).take();
        // If the recordset did not open, the list stays empty and the caller's comparison fails
        // instead of a null pointer being used.
        for (; rs && !rs->Eof(); rs->MoveNext())
            out.append(rs->Fields(0).toString());
        return out;
    }
};

TEST_F(TableDefsTest, CreateTableKeepsJetTypesAndReadsThemBack)
{
    // Three fields test details: "Casilla" is named in the key as "casilla", des_razon is the one
    // field that allows zero-length text, and libre is a Text without a size.
    db::TableDef t{QStringLiteral("F0728RET"),
                   {{QStringLiteral("tip_doc_d"), FieldType::Byte},
                    {QStringLiteral("doc_id_d"), FieldType::Text, 15},
                    {QStringLiteral("Casilla"), FieldType::Byte},
                    {QStringLiteral("tip_doc_ret"), FieldType::Integer},
                    {QStringLiteral("num_correl"), FieldType::Long},
                    {QStringLiteral("tasa"), FieldType::Double},
                    {QStringLiteral("fec_env"), FieldType::Date},
                    {QStringLiteral("des_razon"), FieldType::Text, 40, true},
                    {QStringLiteral("nota"), FieldType::Memo},
                    {QStringLiteral("libre"), FieldType::Text}},
                   QStringLiteral("PK_F0728RET"),
                   {QStringLiteral("tip_doc_d"), QStringLiteral("doc_id_d"), QStringLiteral("casilla")}};
    ASSERT_TRUE(defs().createTable(t).ok());
    // The declared names are Jet's own: Integer becomes INT, Memo becomes LONGTEXT, and a Text
    // without a size gets 255.
    EXPECT_EQ(declaredTypes(QStringLiteral("F0728RET")),
              (QStringList{"BYTE", "TEXT(15)", "BYTE", "INT", "LONG", "DOUBLE", "DATE", "TEXT(40)", "LONGTEXT", "TEXT(255)"}));

    // Looked up in lower case, while the table was created in upper case.
    const QList<FieldDef> back = defs().fields(QStringLiteral("f0728ret"));
    ASSERT_EQ(back.size(), t.fields.size());
    for (int i = 0; i < back.size(); ++i) {
        SCOPED_TRACE(back[i].name.toStdString());
        EXPECT_EQ(back[i].name, t.fields[i].name);
        EXPECT_EQ(back[i].type, t.fields[i].type);
        if (back[i].type == FieldType::Text) {
            // A size of 0 in the definition means none was given and reads back as 255. The other
            // types are left out because their size says nothing here.
            EXPECT_EQ(back[i].size, t.fields[i].size ? t.fields[i].size : 255);
        }
        EXPECT_EQ(back[i].allowZeroLength, t.fields[i].allowZeroLength);
    }
    // The key was given as "casilla" but reads back as "Casilla", the spelling of the field
    // itself.
    EXPECT_EQ(defs().primaryKey(QStringLiteral("F0728RET")), (QStringList{"tip_doc_d", "doc_id_d", "Casilla"}));
    EXPECT_EQ(defs().primaryKeyName(QStringLiteral("F0728RET")), QStringLiteral("PK_F0728RET"));
    EXPECT_EQ(defs().createTable(t).number, jet::TableExists);

    // A box number above 255 does not fit a BYTE; a key text compares without regard to case.
    EXPECT_EQ(db->execute(QStringLiteral("INSERT INTO F0728RET (tip_doc_d, doc_id_d, casilla) VALUES (6, 'abc', 256)")).number,
              jet::NumericOverflow);
    // 255 is the largest BYTE, so this row goes in where 256 did not.
    exec(QStringLiteral("INSERT INTO F0728RET (tip_doc_d, doc_id_d, casilla) VALUES (6, 'abc', 255)"));
    // 'ABC' and the stored 'abc' are the same key text, so (6, 'ABC', 255) repeats the row above.
    EXPECT_EQ(db->execute(QStringLiteral("INSERT INTO F0728RET (tip_doc_d, doc_id_d, casilla) VALUES (6, 'ABC', 255)")).number,
              jet::DuplicateKey);
    // A comparison in a WHERE ignores case as the key does. The count of 1 also shows that the
    // refused inserts left nothing behind.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM f0728ret WHERE DOC_ID_D = 'AbC'")).value().toInt(), 1);
}

TEST_F(TableDefsTest, NamesAreFoundWithoutRegardToCase)
{
    exec(QStringLiteral("CREATE TABLE tmp_f0724divid (a TEXT(2))"));
    ASSERT_TRUE(defs().createTable({QStringLiteral("CAB"), {{QStringLiteral("x"), FieldType::Long}}, {}, {}}).ok());
    EXPECT_TRUE(defs().tableExists(QStringLiteral("TMP_F0724DIVID")));
    EXPECT_TRUE(defs().tableExists(QStringLiteral("cab")));
    EXPECT_FALSE(defs().tableExists(QStringLiteral("CAB2")));
    EXPECT_FALSE(defs().tableExists(QString()));
    // Gives the spelling used at creation, whatever the case of the name asked for.
    EXPECT_EQ(defs().storedName(QStringLiteral("Tmp_F0724Divid")), QStringLiteral("tmp_f0724divid"));
    // The list follows the order of creation; sorted by name, CAB would come first.
    EXPECT_EQ(defs().tableNames(), (QStringList{"tmp_f0724divid", "CAB"}));

    EXPECT_TRUE(defs().dropTable(QStringLiteral("TMP_F0724DIVID")).ok());
    // Dropping a missing table has its own number, TableDoesNotExist, while applyRules and
    // createPrimaryKey report TableNotFound. A caller has to test for the right one.
    EXPECT_EQ(defs().dropTable(QStringLiteral("TMP_F0724DIVID")).number, jet::TableDoesNotExist);
    EXPECT_EQ(defs().tableNames(), (QStringList{"CAB"}));
}

TEST_F(TableDefsTest, TwoTablesMayShareAKeyName)
{
    // SQLite index names are unique within a database, so a key name used directly as an index
    // name would make the second table fail. Jet needs it unique only within its table.
    for (const char* name : {"F0731FIDEI", "HF0731FIDEI"}) {
        db::TableDef t{QString::fromLatin1(name),
                       {{QStringLiteral("doc_id_d"), FieldType::Text, 15}, {QStringLiteral("Correl"), FieldType::Text, 3}},
                       QStringLiteral("PK_F0731FIDEI"),
                       {QStringLiteral("doc_id_d")}};
        ASSERT_TRUE(defs().createTable(t).ok()) << name;
        // Compared in upper case, so the name has to match in its letters but not in their case.
        EXPECT_EQ(defs().primaryKeyName(QString::fromLatin1(name)).toUpper(), QStringLiteral("PK_F0731FIDEI"));
    }
    // Each key holds in its own table.
    exec(QStringLiteral("INSERT INTO F0731FIDEI (doc_id_d) VALUES ('1')"));
    exec(QStringLiteral("INSERT INTO HF0731FIDEI (doc_id_d) VALUES ('1')"));
    EXPECT_EQ(db->execute(QStringLiteral("INSERT INTO HF0731FIDEI (doc_id_d) VALUES ('1')")).number, jet::DuplicateKey);
}

TEST_F(TableDefsTest, ZeroLengthPermissionChangesOnATableWithRows)
{
    db::TableDef t{QStringLiteral("F0731PAGOS"),
                   {{QStringLiteral("casilla"), FieldType::Text, 3},
                    {QStringLiteral("mto_trib"), FieldType::Text, 15},
                    {QStringLiteral("mto_int"), FieldType::Text, 15},
                    {QStringLiteral("num"), FieldType::Long}},
                   QStringLiteral("PK_F0731PAGOS"),
                   {QStringLiteral("casilla")}};
    ASSERT_TRUE(defs().createTable(t).ok());
    // Text refuses "" unless its definition allows it, and none of these fields does.
    EXPECT_FALSE(defs().allowZeroLength(QStringLiteral("f0731pagos"), QStringLiteral("MTO_TRIB")));
    exec(QStringLiteral("INSERT INTO F0731PAGOS VALUES ('100', '5', '6', 1)"));
    EXPECT_EQ(db->execute(QStringLiteral("INSERT INTO F0731PAGOS VALUES ('101', '', '6', 1)")).number, jet::ZeroLengthRefused);

    // Granted on the existing table: "" goes in, Null still too; the other field still refuses.
    ASSERT_TRUE(defs().setAllowZeroLength(QStringLiteral("F0731PAGOS"), QStringLiteral("mto_trib"), true).ok());
    ASSERT_TRUE(defs().setAllowZeroLength(QStringLiteral("F0731PAGOS"), QStringLiteral("mto_trib"), true).ok()); // again: no change
    EXPECT_TRUE(defs().allowZeroLength(QStringLiteral("F0731PAGOS"), QStringLiteral("mto_trib")));
    // The same row was refused before the grant. That insert left nothing, so key '101' is still
    // free.
    exec(QStringLiteral("INSERT INTO F0731PAGOS VALUES ('101', '', '6', 1)"));
    exec(QStringLiteral("INSERT INTO F0731PAGOS VALUES ('102', NULL, NULL, 1)"));
    EXPECT_EQ(db->execute(QStringLiteral("UPDATE F0731PAGOS SET mto_int = '' WHERE casilla = '101'")).number,
              jet::ZeroLengthRefused);

    // Withdrawn again: rows already holding "" stay and their other fields can still change.
    ASSERT_TRUE(defs().setAllowZeroLength(QStringLiteral("F0731PAGOS"), QStringLiteral("MTO_TRIB"), false).ok());
    EXPECT_EQ(db->execute(QStringLiteral("UPDATE F0731PAGOS SET mto_trib = '' WHERE casilla = '100'")).number,
              jet::ZeroLengthRefused);
    // Row 101 still holds "" in mto_trib, now refused again. An update rule that looked at the new
    // row's whole content would refuse this change of num, so it must let an untouched field
    // through.
    exec(QStringLiteral("UPDATE F0731PAGOS SET num = 2 WHERE casilla = '101'"));
    // A null QString equals an empty one in Qt, so this matches the stored zero-length text.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT mto_trib FROM F0731PAGOS WHERE casilla = '101'")).value().toString(), QString());
    // Rows 100, 101 and 102; none of the refused statements added or removed one.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM F0731PAGOS")).value().toInt(), 3);

    // An unknown field and an unknown table both give ItemNotFound from this method.
    EXPECT_EQ(defs().setAllowZeroLength(QStringLiteral("F0731PAGOS"), QStringLiteral("nope"), true).number, jet::ItemNotFound);
    EXPECT_EQ(defs().setAllowZeroLength(QStringLiteral("NOPE"), QStringLiteral("mto_trib"), true).number, jet::ItemNotFound);
    // A number field has no zero-length text to permit, so the request is an error. The test does
    // not fix which one.
    EXPECT_NE(defs().setAllowZeroLength(QStringLiteral("F0731PAGOS"), QStringLiteral("num"), true).number, 0);
}

// A file made by an earlier version refuses "" with a trigger pair per field: the refusal is read
// from them, kept when the rules are installed again, and the old triggers go.
TEST_F(TableDefsTest, PerFieldZeroLengthTriggersOfEarlierFilesAreKeptAsOneRuleSet)
{
    db::TableDef t{QStringLiteral("F0724EXTRANJ"),
                   {{QStringLiteral("ind_pais"), FieldType::Text, 4}, {QStringLiteral("des_emp"), FieldType::Text, 40}},
                   {},
                   {}};
    ASSERT_TRUE(defs().createTable(t).ok());
    // Both fields are opened first, so that the triggers made by hand below are the only thing
    // refusing "".
    ASSERT_TRUE(defs().setAllowZeroLength(QStringLiteral("F0724EXTRANJ"), QStringLiteral("ind_pais"), true).ok());
    ASSERT_TRUE(defs().setAllowZeroLength(QStringLiteral("F0724EXTRANJ"), QStringLiteral("des_emp"), true).ok());
    // The earlier form of a refusal of ind_pais.
    exec(QStringLiteral("CREATE TRIGGER \"jetzl:F0724EXTRANJ:ind_pais:ins\" BEFORE INSERT ON F0724EXTRANJ "
                        "WHEN typeof(NEW.ind_pais) = 'text' AND length(NEW.ind_pais) = 0 "
                        "BEGIN SELECT RAISE(ABORT, 'JET3315:F0724EXTRANJ.ind_pais'); END"));
    // The typeof test lets Null and non-text values through; only a text of length 0 raises the
    // error. The update trigger fires just for statements that set ind_pais.
    exec(QStringLiteral("CREATE TRIGGER \"jetzl:F0724EXTRANJ:ind_pais:upd\" BEFORE UPDATE OF ind_pais ON F0724EXTRANJ "
                        "WHEN typeof(NEW.ind_pais) = 'text' AND length(NEW.ind_pais) = 0 "
                        "BEGIN SELECT RAISE(ABORT, 'JET3315:F0724EXTRANJ.ind_pais'); END"));
    // Even before the rules are installed again, the answer has to come from the old triggers: the
    // grant made above no longer counts for ind_pais, while des_emp stays allowed.
    EXPECT_FALSE(defs().allowZeroLength(QStringLiteral("F0724EXTRANJ"), QStringLiteral("ind_pais")));
    EXPECT_TRUE(defs().allowZeroLength(QStringLiteral("F0724EXTRANJ"), QStringLiteral("des_emp")));

    ASSERT_TRUE(defs().applyRules(QStringLiteral("F0724EXTRANJ")).ok());
    // With the old insert triggers gone, the refusals below must come from the newly written
    // rules.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name LIKE 'jetzl:%:ins'")).value().toInt(), 0);
    EXPECT_FALSE(defs().allowZeroLength(QStringLiteral("F0724EXTRANJ"), QStringLiteral("ind_pais")));
    EXPECT_TRUE(defs().allowZeroLength(QStringLiteral("F0724EXTRANJ"), QStringLiteral("des_emp")));
    EXPECT_EQ(db->execute(QStringLiteral("INSERT INTO F0724EXTRANJ VALUES ('', 'x')")).number, jet::ZeroLengthRefused);
    // The row also serves the next check: a row trigger does not fire for an UPDATE that finds no
    // rows, so an empty table would let it pass.
    exec(QStringLiteral("INSERT INTO F0724EXTRANJ VALUES ('9589', '')"));
    EXPECT_EQ(db->execute(QStringLiteral("UPDATE F0724EXTRANJ SET ind_pais = ''")).number, jet::ZeroLengthRefused);
}

TEST_F(TableDefsTest, RawCreateThenAlterAddsTheKey)
{
    // The installer's own statements: bracketed names, Jet types, then the key.
    exec(QStringLiteral("CREATE TABLE F0735CORREL ([casilla] TEXT(3), [num_correl] LONG, [nota] MEMO, [cnumero] TEXT(6))"));
    // MEMO is declared as LONGTEXT. In SQLite a type name containing TEXT gives text affinity,
    // whereas MEMO would give numeric affinity and turn '007' into 7.
    EXPECT_EQ(declaredTypes(QStringLiteral("F0735CORREL")), (QStringList{"TEXT(3)", "LONG", "LONGTEXT", "TEXT(6)"}));
    // A table made by plain SQL gets the same rules as one made by createTable, including the
    // refusal of "" by default.
    EXPECT_FALSE(defs().allowZeroLength(QStringLiteral("F0735CORREL"), QStringLiteral("casilla")));
    EXPECT_EQ(db->execute(QStringLiteral("INSERT INTO F0735CORREL (casilla) VALUES ('')")).number, jet::ZeroLengthRefused);
    // Four characters do not fit a TEXT(3). SQLite alone ignores the declared length, so the
    // layer's rules have to check it.
    EXPECT_EQ(db->execute(QStringLiteral("INSERT INTO F0735CORREL (casilla) VALUES ('1234')")).number, jet::TextTooLong);
    ASSERT_TRUE(defs().setAllowZeroLength(QStringLiteral("F0735CORREL"), QStringLiteral("cnumero"), true).ok());

    // 'b' goes in before 'a' so that a later check can tell insertion order from key order.
    exec(QStringLiteral("INSERT INTO F0735CORREL (casilla, num_correl, nota) VALUES ('b', 1, '007')"));
    exec(QStringLiteral("INSERT INTO F0735CORREL (casilla, num_correl) VALUES ('a', 2)"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT nota FROM F0735CORREL")).value().toString(), QStringLiteral("007")); // memo stays text

    // SQLite cannot add a primary key to an existing table, so the layer takes this statement
    // itself and rebuilds the table with the key.
    exec(QStringLiteral("ALTER TABLE F0735CORREL ADD CONSTRAINT PK_F0735CORREL PRIMARY KEY ([casilla])"));
    EXPECT_EQ(defs().primaryKey(QStringLiteral("F0735CORREL")), QStringList{"casilla"});
    EXPECT_EQ(defs().primaryKeyName(QStringLiteral("F0735CORREL")).toUpper(), QStringLiteral("PK_F0735CORREL"));
    // A second key is refused alike whether it comes as SQL or through createPrimaryKey.
    EXPECT_EQ(db->execute(QStringLiteral("ALTER TABLE F0735CORREL ADD CONSTRAINT PK_X PRIMARY KEY ([casilla])")).number,
              jet::PrimaryKeyExists);
    EXPECT_EQ(defs().createPrimaryKey(QStringLiteral("f0735correl"), QStringLiteral("PK_X"), {QStringLiteral("casilla")}).number,
              jet::PrimaryKeyExists);

    // Rows, their order, the rules and the permission survive the rebuild.
    auto rs = db->openTable(QStringLiteral("F0735CORREL")).take();
    ASSERT_TRUE(rs);
    // 'b' was inserted first; a rebuild that copied the rows in key order would give 'a' here.
    EXPECT_EQ(rs->Fields(0).toString(), QStringLiteral("b"));
    EXPECT_TRUE(defs().allowZeroLength(QStringLiteral("F0735CORREL"), QStringLiteral("cnumero")));
    EXPECT_FALSE(defs().allowZeroLength(QStringLiteral("F0735CORREL"), QStringLiteral("casilla")));
    // The rebuilt key ignores case, so 'B' repeats 'b'.
    EXPECT_EQ(db->execute(QStringLiteral("INSERT INTO F0735CORREL (casilla) VALUES ('B')")).number, jet::DuplicateKey);
    // SQLite by itself accepts Null in a primary key that is not an INTEGER one, so the layer has
    // to refuse it.
    EXPECT_EQ(db->execute(QStringLiteral("INSERT INTO F0735CORREL (casilla) VALUES (NULL)")).number, jet::NullInKey);
    // SQLite would keep 'x' as text in a number column; the rules turn it into a conversion error.
    EXPECT_EQ(db->execute(QStringLiteral("INSERT INTO F0735CORREL (casilla, num_correl) VALUES ('c', 'x')")).number,
              jet::TypeConversion);
}

TEST_F(TableDefsTest, KeyThatTheRowsDoNotFitChangesNothing)
{
    exec(QStringLiteral("CREATE TABLE T (k TEXT(3), v LONG)"));
    exec(QStringLiteral("INSERT INTO T VALUES ('a', 1)"));
    exec(QStringLiteral("INSERT INTO T VALUES ('A', 2)"));
    exec(QStringLiteral("INSERT INTO T VALUES (NULL, 3)"));
    // The values of k could not form a key, with 'a', 'A' and a Null, but v holds 1, 2 and 3. Only
    // the fields of the new key are judged, so this one succeeds.
    EXPECT_EQ(defs().createPrimaryKey(QStringLiteral("T"), QStringLiteral("PK_T"), {QStringLiteral("v")}).number, 0);
    exec(QStringLiteral("CREATE TABLE U (k TEXT(3), v LONG)"));
    exec(QStringLiteral("INSERT INTO U VALUES ('a', 1)"));
    exec(QStringLiteral("INSERT INTO U VALUES ('A', 2)"));
    const DbError dup = defs().createPrimaryKey(QStringLiteral("U"), QStringLiteral("PK_U"), {QStringLiteral("k")});
    EXPECT_EQ(dup.number, jet::DuplicateKey);
    // The caller never wrote the name kv_rebuild, so an error about table U must not show it.
    EXPECT_FALSE(dup.description.contains(QLatin1String("kv_rebuild")));
    // Removes the duplicate and leaves a Null instead, so the next attempt fails for the other
    // reason.
    exec(QStringLiteral("UPDATE U SET k = NULL WHERE v = 2"));
    EXPECT_EQ(defs().createPrimaryKey(QStringLiteral("U"), QStringLiteral("PK_U"), {QStringLiteral("k")}).number, jet::NullInKey);
    // After two failed attempts U still has no key, both its rows and its name, and the list shows
    // no extra table left over.
    EXPECT_TRUE(defs().primaryKey(QStringLiteral("U")).isEmpty());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM U")).value().toInt(), 2);
    EXPECT_EQ(defs().tableNames(), (QStringList{"T", "U"}));
    // Here a missing field and a missing table have different numbers, unlike in
    // setAllowZeroLength.
    EXPECT_EQ(defs().createPrimaryKey(QStringLiteral("U"), QStringLiteral("PK_U"), {QStringLiteral("zz")}).number,
              jet::ItemNotFound);
    EXPECT_EQ(defs().createPrimaryKey(QStringLiteral("NOPE"), QStringLiteral("PK"), {QStringLiteral("k")}).number,
              jet::TableNotFound);
}

// Rules that stand as they are to be are not written again (a schema change makes every connection read the
// schema anew); rules that differ in any trigger, or miss one, are.
TEST_F(TableDefsTest, RulesAreWrittenAgainOnlyWhereTheyDifferFromWhatTheyAreToBe)
{
    db::TableDef t{QStringLiteral("F0731PAGOS"),
                   {{QStringLiteral("casilla"), FieldType::Text, 3},
                    {QStringLiteral("mto_trib"), FieldType::Text, 15},
                    {QStringLiteral("num"), FieldType::Byte}},
                   QStringLiteral("PK_F0731PAGOS"),
                   {QStringLiteral("casilla")}};
    ASSERT_TRUE(defs().createTable(t).ok());
    // The grant makes the rules differ from the default ones, so applyRules has to compare with
    // the permissions in force and not with a fresh table's.
    ASSERT_TRUE(defs().setAllowZeroLength(QStringLiteral("F0731PAGOS"), QStringLiteral("mto_trib"), true).ok());
    // SQLite raises schema_version with each schema change. An equal number therefore proves that
    // nothing was written, even where triggers dropped and made again would look the same.
    const auto version = [&] { return db->scalar(QStringLiteral("PRAGMA schema_version")).value().toInt(); };
    const auto triggers = [&] {
        QStringList out;
        // Name and SQL text together, sorted by name, so the lists compare equal whatever order
        // the triggers were made in.
        auto rs = db->openRecordset(QStringLiteral("SELECT name || ' ' || sql FROM sqlite_master WHERE type = 'trigger' "
                                                   "ORDER BY name"))
                      .take();
        for (; rs && !rs->Eof(); rs->MoveNext())
            out.append(rs->Fields(0).toString());
        return out;
    };
    const QStringList made = triggers();
    const int before = version();
    // The name in another case must not count as a difference in the rules.
    ASSERT_TRUE(defs().applyRules(QStringLiteral("f0731pagos")).ok());
    EXPECT_EQ(version(), before);
    EXPECT_EQ(triggers(), made);

    // A rule changed by hand, and one gone: both are as they are to be again, the grant kept.
    exec(QStringLiteral("DROP TRIGGER \"jetrule:F0731PAGOS:ins\""));
    // The replacement has the right name but checks nothing, so applyRules must look at a
    // trigger's text and not just at its presence.
    exec(QStringLiteral("CREATE TRIGGER \"jetrule:F0731PAGOS:ins\" BEFORE INSERT ON F0731PAGOS BEGIN SELECT 1 WHERE 0; END"));
    exec(QStringLiteral("DROP TRIGGER \"jetrule:F0731PAGOS:upd\""));
    ASSERT_TRUE(defs().applyRules(QStringLiteral("F0731PAGOS")).ok());
    EXPECT_EQ(triggers(), made);
    // "" is allowed in mto_trib by the kept grant, so the 300 in the BYTE field is the one reason
    // for refusal.
    EXPECT_EQ(db->execute(QStringLiteral("INSERT INTO F0731PAGOS VALUES ('1', '', 300)")).number, jet::NumericOverflow);
    exec(QStringLiteral("INSERT INTO F0731PAGOS VALUES ('1', '', 3)"));
    // Proves that the dropped update trigger is back. It needs the row inserted above, since the
    // trigger fires per row.
    EXPECT_EQ(db->execute(QStringLiteral("UPDATE F0731PAGOS SET num = 300")).number, jet::NumericOverflow);
    EXPECT_EQ(db->execute(QStringLiteral("UPDATE F0731PAGOS SET casilla = ''")).number, jet::ZeroLengthRefused);
}

TEST_F(TableDefsTest, ApplyRulesOnATableMadeByAnotherClient)
{
    // The layer's connection is closed so that the table is made wholly outside it, without its
    // rules. The row already holds "" when the rules arrive.
    db.reset();
    {
        RawConnection raw(dbPath);
        ASSERT_EQ(raw.exec("CREATE TABLE ERROR (codigo BYTE, texto TEXT(5)); INSERT INTO ERROR VALUES (1, '');"), SQLITE_OK);
    }
    db = openDb();
    ASSERT_TRUE(db);
    // Without rules the table takes anything; applyRules installs them, "" allowed if asked.
    ASSERT_TRUE(defs().applyRules(QStringLiteral("error"), true).ok());
    // The second argument of applyRules granted "" on the text field, as the table had no rules
    // yet.
    EXPECT_TRUE(defs().allowZeroLength(QStringLiteral("ERROR"), QStringLiteral("texto")));
    EXPECT_EQ(db->execute(QStringLiteral("INSERT INTO ERROR VALUES (300, 'a')")).number, jet::NumericOverflow);
    EXPECT_EQ(db->execute(QStringLiteral("INSERT INTO ERROR VALUES (3, '123456')")).number, jet::TextTooLong);
    exec(QStringLiteral("INSERT INTO ERROR VALUES (3, '')"));
    // Applying again keeps the permission as it is.
    ASSERT_TRUE(defs().setAllowZeroLength(QStringLiteral("ERROR"), QStringLiteral("texto"), false).ok());
    // Passing true again does not bring the permission back: rules already in place decide, so the
    // withdrawal above stands.
    ASSERT_TRUE(defs().applyRules(QStringLiteral("ERROR"), true).ok());
    EXPECT_FALSE(defs().allowZeroLength(QStringLiteral("ERROR"), QStringLiteral("texto")));
    EXPECT_EQ(defs().applyRules(QStringLiteral("NOPE")).number, jet::TableNotFound);
}

} // namespace

namespace {

TEST_F(TableDefsTest, RawCreateKeepsWhatSqliteTablesSay)
{
    // Defaults and unique constraints survive the rebuild into the layer's form.
    exec(QStringLiteral("CREATE TABLE A (k TEXT(3) UNIQUE, n LONG DEFAULT 7, s TEXT(4) DEFAULT 'x')"));
    exec(QStringLiteral("INSERT INTO A (k) VALUES ('a')"));
    // The insert gave only k, so both defaults must have survived: 7 and 'x' join to "7x".
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT n || s FROM A")).value().toString(), QStringLiteral("7x"));
    // The unique constraint also compares without regard to case, so 'A' repeats 'a'.
    EXPECT_EQ(db->execute(QStringLiteral("INSERT INTO A (k) VALUES ('A')")).number, jet::DuplicateKey);

    // A check or an INTEGER PRIMARY KEY keeps its table as written; the rules still apply.
    exec(QStringLiteral("CREATE TABLE B (id INTEGER PRIMARY KEY, n LONG CHECK (n > 0), t TEXT(2))"));
    // In SQLite a Null put into an INTEGER PRIMARY KEY is replaced by a new row number, 1 in an
    // empty table. This works because the column keeps its exact declaration.
    exec(QStringLiteral("INSERT INTO B (id, n, t) VALUES (NULL, 1, 'ab')"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT id FROM B")).value().toInt(), 1);
    // A failed CHECK is SQLite's own refusal, reported under Jet's number for a validation rule.
    EXPECT_EQ(db->execute(QStringLiteral("INSERT INTO B (n) VALUES (0)")).number, jet::ValidationRule);
    EXPECT_EQ(db->execute(QStringLiteral("INSERT INTO B (n, t) VALUES (2, 'abc')")).number, jet::TextTooLong);
    exec(QStringLiteral("CREATE TABLE C (n LONG CHECK (n > 0))"));
    // A table with a check is kept as written, so it cannot be given a key afterwards. The attempt
    // must fail and leave the table without one.
    EXPECT_NE(defs().createPrimaryKey(QStringLiteral("C"), QStringLiteral("PK_C"), {QStringLiteral("n")}).number, 0);
    EXPECT_TRUE(defs().primaryKey(QStringLiteral("C")).isEmpty());
}

} // namespace

namespace {

// A busy handler that records that its connection met a lock, then waits for it a millisecond at a time, up to a
// minute.
struct EsperaDeBloqueo {
    // Guards encontrada, which is set on the other connection's thread and read on the test's.
    std::mutex m;
    std::condition_variable cv;
    bool encontrada = false;

    // Has the form SQLite asks of a busy handler: the pointer given at registration and the number
    // of earlier calls for the same lock. Returning 0 gives up with a busy error; anything else
    // makes SQLite try again.
    static int Espera(void* self, int veces)
    {
        auto* e = static_cast<EsperaDeBloqueo*>(self);
        {
            const std::lock_guard<std::mutex> lock(e->m);
            e->encontrada = true;
        }
        // Notified after the mutex is released, so the waiting thread can take it at once.
        e->cv.notify_all();
        // At about a millisecond a call, 60000 calls come to roughly a minute.
        if (veces >= 60000)
            return 0;
        sqlite3_sleep(1);
        return 1;
    }
    // True once the connection has met the lock, within `limite`.
    bool Aguarda(std::chrono::seconds limite)
    {
        std::unique_lock<std::mutex> lock(m);
        // The predicate covers a lock met before the wait began, when the notification has already
        // gone, and also wake-ups without cause.
        return cv.wait_for(lock, limite, [this] { return encontrada; });
    }
};

} // namespace

// Two programs grant "" on different fields of one table at once. Each writes the table's insert rule from
// the list of allowed fields: a list read before its write lock would drop the other's grant.
TEST_F(TableDefsTest, GrantsMadeAtOnceByTwoConnectionsAreBothKept)
{
    db::TableDef t{QStringLiteral("F0731PAGOS"),
                   {{QStringLiteral("casilla"), FieldType::Text, 3},
                    {QStringLiteral("mto_trib"), FieldType::Text, 15},
                    {QStringLiteral("mto_tot_pag"), FieldType::Text, 15}},
                   QStringLiteral("PK_F0731PAGOS"),
                   {QStringLiteral("casilla")}};
    ASSERT_TRUE(defs().createTable(t).ok());
    // A second connection to the same database, used by the thread below while this one holds the
    // lock.
    auto otra = openDb();
    ASSERT_TRUE(otra);

    // In the first round the other connection grants a field; in the second it only applies the
    // rules again. Both rewrite the insert rule and so could lose this connection's grant.
    for (const bool porReglas : {false, true}) {
        SCOPED_TRACE(porReglas ? "rules applied again" : "grant");
        // Both permissions are withdrawn at the start of each round, so the second does not begin
        // with the grants of the first.
        ASSERT_TRUE(defs().setAllowZeroLength(QStringLiteral("F0731PAGOS"), QStringLiteral("mto_trib"), false).ok());
        ASSERT_TRUE(defs().setAllowZeroLength(QStringLiteral("F0731PAGOS"), QStringLiteral("mto_tot_pag"), false).ok());
        // This connection holds the write lock while the other starts its change and waits for the lock.
        ASSERT_TRUE(kvtest::Exec(*db, QStringLiteral("BEGIN IMMEDIATE")));
        // Atomic because it is read while the thread runs. suyo needs no such care, as it is read
        // only after the join.
        std::atomic<bool> hecho{false};
        DbError suyo;
        // The other connection's busy handler tells when it has met the lock (and waits as its timeout would).
        EsperaDeBloqueo espera;
        // A connection has one busy handler, so this replaces its timeout. It keeps a pointer to
        // espera, which lives only until the end of the round.
        sqlite3_busy_handler(otra->handle(), &EsperaDeBloqueo::Espera, &espera);
        std::thread hilo([&] {
            db::TableDefs& d = otra->tableDefs();
            suyo = porReglas ? d.applyRules(QStringLiteral("F0731PAGOS"))
                             : d.setAllowZeroLength(QStringLiteral("F0731PAGOS"), QStringLiteral("mto_tot_pag"), true);
            hecho = true;
        });
        // From the thread's start to its join the checks are EXPECT and not ASSERT: returning
        // early would destroy a joinable std::thread, which ends the program.
        EXPECT_TRUE(espera.Aguarda(std::chrono::seconds(60))) << "the other connection never met the lock";
        // The write lock is still held here, so the other change cannot have finished.
        EXPECT_FALSE(hecho.load());
        // Made inside the open transaction, while the other waits. The waiting change has to take
        // this grant into account once it gets the lock.
        const DbError mio = defs().setAllowZeroLength(QStringLiteral("F0731PAGOS"), QStringLiteral("mto_trib"), true);
        EXPECT_TRUE(mio.ok()) << mio.description.toStdString();
        // Releases the lock, so it must come before the join; otherwise the thread would wait
        // until its handler gave up.
        EXPECT_TRUE(kvtest::Exec(*db, QStringLiteral("COMMIT")));
        hilo.join();
        // Puts the normal timeout back before espera goes out of scope, or SQLite would keep a
        // pointer to a dead object.
        sqlite3_busy_timeout(otra->handle(), db::Database::kBusyTimeoutMs);
        EXPECT_TRUE(suyo.ok()) << suyo.description.toStdString();

        // This connection granted mto_trib in both rounds, so "" must be accepted there each time.
        EXPECT_TRUE(db->execute(QStringLiteral("INSERT INTO F0731PAGOS VALUES ('1', '', '5')")).ok());
        // mto_tot_pag is granted in the first round alone, so the row goes in there. In the second
        // round nobody granted it, and applying the rules must not open it.
        const DbError otraFila = db->execute(QStringLiteral("INSERT INTO F0731PAGOS VALUES ('2', '5', '')"));
        EXPECT_EQ(otraFila.ok(), !porReglas) << otraFila.description.toStdString();
        // Frees the keys '1' and '2' for the next round.
        exec(QStringLiteral("DELETE FROM F0731PAGOS"));
    }
}
