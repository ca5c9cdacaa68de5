/*
 * Checks how parameters, document types, declarants and combo lists are read from the database
 * through the application state. Each test plants rows in PARAM, CONT or CLAVES with param and
 * sql, then calls a reader that takes estado, whose year selects the amounts and whose user
 * selects the declarants. Readers return either a value or an error; a missing row is an error for
 * the tax unit, but an empty text, a zero or a default for others. Combo items are fixed-width
 * texts, so their checks count character positions.
 */
#include "BaseShell.h"

#include "support/CasosMontos.h"

#include "platform/runtime/Strings.h"

class Parametros : public BaseShell {
protected:
    // Plants three document types whose differences the tests rely on: 6 and 1 carry the flags 1
    // and 1, 7 carries 0 and 0. List 96 names all three, 101 just type 1, and 81 none.
    void tiposDocumento()
    {
        // Stored as the installer writes them: one-digit codes with a trailing blank.
        param(QStringLiteral("044"), QStringLiteral("6 "),
              funcion044(QStringLiteral("REG. UNICO DE CONTRIBUYENTES"), QStringLiteral("RUC"), 11, 1, {78, 95, 96}, '1', '1'));
        param(QStringLiteral("044"), QStringLiteral("1 "),
              funcion044(QStringLiteral("DOC. NACIONAL DE IDENTIDAD"), QStringLiteral("DNI"), 8, 2, {96, 101}, '1', '1'));
        param(QStringLiteral("044"), QStringLiteral("7 "),
              funcion044(QStringLiteral("PASAPORTE"), QStringLiteral("PASAPORTE"), 12, 3, {96}, '0', '0'));
    }
};

TEST_F(Parametros, TaxUnitOfTheYear)
{
    // A year without its row is no tax unit: nothing built in stands in for it.
    const auto ninguna = UitDelEjercicio(estado);
    ASSERT_FALSE(ninguna.ok());
    EXPECT_EQ(ninguna.error().number, 3021);
    EXPECT_TRUE(ninguna.error().description.endsWith(QStringLiteral("(PARAM 404, ejercicio 2012)"))) << ninguna.error().description.toStdString();
    // The row of 2012 is neither the first nor the last, so taking the oldest or newest one would
    // not give 3650.
    const char* filas[][2] = {{"20040101", "00003200.00"}, {"20110101", "00003600.00"}, {"20120101", "00003650.00"}, {"20130101", "00003700.00"}};
    for (auto& f : filas)
        param(QStringLiteral("404"), QString::fromLatin1(f[0]), QString::fromLatin1(f[1]));
    EXPECT_EQ(UitDelEjercicio(estado).value(), rt::Decimal(3650));
    ASSERT_TRUE(CargaParametros(estado).ok());
    EXPECT_EQ(estado.dUit, rt::Decimal(3650));
    // The year is taken from the state at each call, so changing it selects 3600 without a reload.
    estado.sEjercicio = QStringLiteral("2011");
    EXPECT_EQ(UitDelEjercicio(estado).value(), rt::Decimal(3600));
}

// The row in force that cannot be read as a tax unit (no number, beyond the range, wider than the
// eight whole digits of its list) is refused naming the row; the tax unit in force stays. A row of
// another year is not read.
TEST_F(Parametros, ATaxUnitThatCannotBeReadIsRefusedNamingItsRow)
{
    // The rows of 2011 and 2013 are unreadable throughout, so reading either of them would spoil
    // the one case that must succeed.
    param(QStringLiteral("404"), QStringLiteral("20110101"), QStringLiteral("abc"));
    param(QStringLiteral("404"), QStringLiteral("20130101"), QString(40, u'9'));
    param(QStringLiteral("404"), QStringLiteral("20120101"), QStringLiteral("00003650.00"));
    // A well-formed number that is too large gives 3349, and text not accepted as a number, the
    // exponent form included, gives 3421. 99999999.99 is the largest amount with eight whole
    // digits; 100000000.00 has nine.
    const struct {
        QString funcion;
        int numero; // 0: read
    } casos[] = {
        {QString(40, u'9'), 3349},
        {QStringLiteral("-") + QString(40, u'9'), 3349},
        {QStringLiteral("1.0e+40"), 3421},
        {QStringLiteral("100000000.00"), 3349},
        {QStringLiteral("abc"), 3421},
        {QStringLiteral("1,50"), 3421},
        {QStringLiteral("1.2.3"), 3421},
        {QStringLiteral("99999999.99"), 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.funcion.toStdString());
        sql(QStringLiteral("UPDATE PARAM SET Funcion = ? WHERE Numero = '404' AND Argumento = '20120101'"), {c.funcion});
        // A known value before each load: after a refusal it must still be 3650, which shows that
        // CargaParametros stores nothing when the read fails.
        estado.dUit = rt::Decimal(3650);
        const auto uit = UitDelEjercicio(estado);
        const db::DbError e = CargaParametros(estado);
        if (c.numero == 0) {
            ASSERT_TRUE(uit.ok());
            EXPECT_EQ(*uit, rt::Decimal::parse(c.funcion).value());
            EXPECT_TRUE(e.ok());
            continue;
        }
        ASSERT_FALSE(uit.ok());
        EXPECT_EQ(uit.error().number, c.numero);
        EXPECT_TRUE(uit.error().description.endsWith(QStringLiteral("(PARAM 404, Argumento 20120101, Funcion = \"%1\")").arg(c.funcion)))
            << uit.error().description.toStdString();
        EXPECT_EQ(e.number, c.numero);
        EXPECT_EQ(estado.dUit, rt::Decimal(3650));
    }
}

TEST_F(Parametros, DividendRateWalk)
{
    struct Caso {
        QList<QPair<const char*, const char*>> filas;
        const char* tasa;
    };
    // The year is 2012. No rows give 0 without an error. Of 2003 and 2010 the later one wins, and
    // a row of 2013 is ignored. A row dated 20120101 does not displace the one of 2003, giving
    // 0.041, yet it is used when it stands alone, giving 0.05.
    const QList<Caso> casos = {
        {{}, "0"},
        {{{"20030101", "000.04100"}}, "0.041"},
        {{{"20030101", "000.04100"}, {"20120101", "000.05000"}}, "0.041"},
        {{{"20120101", "000.05000"}}, "0.05"},
        {{{"20030101", "000.04100"}, {"20100101", "000.04500"}}, "0.045"},
        {{{"20030101", "000.04100"}, {"20130101", "000.09000"}}, "0.041"},
    };
    for (const Caso& c : casos) {
        // Rows of the previous case would otherwise take part in the walk.
        sql(QStringLiteral("DELETE FROM PARAM"));
        for (const auto& f : c.filas)
            param(QStringLiteral("916"), QString::fromLatin1(f.first), QString::fromLatin1(f.second));
        EXPECT_EQ(TasaPorPeriodo(estado, QStringLiteral("916")).value(), rt::Decimal::parse(QString::fromLatin1(c.tasa)).value());
    }
}

// A rate that is no number is never taken as none: the dividend withheld would be computed as 0.
TEST_F(Parametros, ADividendRateThatCannotBeReadIsRefusedNamingItsRow)
{
    for (const char* funcion : {"0ab.c4100", "01.2.3000", "01,50000"}) {
        SCOPED_TRACE(funcion);
        sql(QStringLiteral("DELETE FROM PARAM"));
        param(QStringLiteral("916"), QStringLiteral("20030101"), QString::fromLatin1(funcion));
        const auto tasa = TasaPorPeriodo(estado, QStringLiteral("916"));
        ASSERT_FALSE(tasa.ok());
        EXPECT_EQ(tasa.error().number, 3421);
        EXPECT_TRUE(tasa.error().description.endsWith(
            QStringLiteral("(PARAM 916, Argumento 20030101, Funcion = \"%1\")").arg(QString::fromLatin1(funcion))))
            << tasa.error().description.toStdString();
    }
}

// The rules of the tax unit and of the dividend rate over every planted case: the value read, or
// the error naming the row in force, with nothing standing in for it.
class ReglaDeMontosParametros : public BaseShell, public ::testing::WithParamInterface<CasoMonto> {};

TEST_P(ReglaDeMontosParametros, EachStoredParameterAmountIsReadOrRefusedNamingItsRow)
{
    const CasoMonto& c = GetParam();
    // The class of the case picks the rule: the tax unit needs a row of the year itself, while the
    // rate accepts its single row of 2003 for 2012.
    const bool uit = c.clase == ClaseMonto::Uit;
    const QString numero = uit ? QStringLiteral("404") : QStringLiteral("916");
    const QString argumento = uit ? QStringLiteral("20120101") : QStringLiteral("20030101");
    param(numero, argumento, c.guardado);
    // No load has run yet, so a 1 found at the end proves that the refused row left the state
    // alone.
    estado.dUit = rt::Decimal(1);
    const Lectura<rt::Decimal> leida = uit ? UitDelEjercicio(estado) : TasaPorPeriodo(estado, numero);
    if (c.error == 0) {
        ASSERT_TRUE(leida.ok()) << leida.error().description.toStdString();
        EXPECT_EQ(leida->toString(), QString::fromLatin1(c.leido));
        return;
    }
    // The streamed text is evaluated only when the check fails, that is, when there is a value to
    // print; taking the value of a failed read would end the program.
    ASSERT_FALSE(leida.ok()) << leida->toString().toStdString();
    EXPECT_EQ(leida.error().number, c.error);
    EXPECT_TRUE(leida.error().description.endsWith(QStringLiteral("(PARAM %1, Argumento %2, Funcion = \"%3\")").arg(numero, argumento, c.guardado)))
        << leida.error().description.toStdString();
    if (uit) {
        // The program's tax unit is never replaced by a row that cannot be read.
        EXPECT_EQ(CargaParametros(estado).number, c.error);
        EXPECT_EQ(estado.dUit, rt::Decimal(1));
    }
}

// Just these two classes are requested, which lets the test treat whatever is not Uit as a rate
// under 916.
INSTANTIATE_TEST_SUITE_P(Montos, ReglaDeMontosParametros, ::testing::ValuesIn(CasosMontos({ClaseMonto::Uit, ClaseMonto::Tasa})),
                         NombreCasoMonto());

TEST_F(Parametros, DocumentTypesAreFoundWithTheirTrailingBlank)
{
    tiposDocumento();
    EXPECT_EQ(DescripcionDocumento(estado, QStringLiteral("6"), 1).value(), QStringLiteral("REG. UNICO DE CONTRIBUYENTES"));
    EXPECT_EQ(DescripcionDocumento(estado, QStringLiteral("6"), 2).value(), QStringLiteral("RUC"));
    EXPECT_EQ(DescripcionDocumento(estado, QStringLiteral("9"), 1).value(), QString());
    EXPECT_EQ(LongitudDocumento(estado, QStringLiteral("1")).value(), 8);
    EXPECT_EQ(LongitudDocumento(estado, QStringLiteral("7")).value(), 12);
    // Type 9 has no row: its description is empty and its length falls back to 8, neither being an
    // error.
    EXPECT_EQ(LongitudDocumento(estado, QStringLiteral("9")).value(), 8);
    EXPECT_TRUE(ExisteParametro(estado, QStringLiteral("044"), QStringLiteral(" 6 ")).value());
    EXPECT_FALSE(ExisteParametro(estado, QStringLiteral("044"), QStringLiteral("61")).value());
}

TEST_F(Parametros, ValidaNumeroDocumento)
{
    tiposDocumento();
    struct Caso {
        const char* tipo;
        const char* numero;
        bool valido;
    };
    // A refusal is a false value, not an error. "06" finds the same type as "6", and type 9 is
    // refused although LongitudDocumento gives it a length.
    const Caso casos[] = {
        {"6", "10123456781", true},
        {"06", "10123456781", true},
        {"6", "1012345678", false}, // length kind 1: exactly 11
        {"6", "101234567812", false},
        {"6", "1012345678A", false}, // numeric kind
        {"7", "AB12", true},         // length kind 0: at most 12, alphanumeric
        {"7", "ABCDEFGHIJKLM", false},
        {"7", "AB-12", false},
        {"6", "   ", false},
        {" ", "10123456781", false},
        {"9", "123", false}, // no row
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ValidaNumeroDocumento(estado, QString::fromLatin1(c.tipo), QString::fromLatin1(c.numero)).value(), c.valido)
            << c.tipo << "/" << c.numero;
}

TEST_F(Parametros, LeeParametroComparesTheCodeAsPassed)
{
    // The last two arguments are length and starting position, counted from 1. Sixty characters
    // from 1 keep the trailing blanks and stop before the X at 61; ten from 5 skip "2.1 " and give
    // the date.
    param(QStringLiteral("976"), QStringLiteral("9589"), QStringLiteral("PERU") + QString(56, QLatin1Char(' ')) + QStringLiteral("X"));
    param(QStringLiteral("856"), QStringLiteral("0744"), QStringLiteral("2.1 30/11/2012     790"));
    EXPECT_EQ(LeeParametro(estado, QStringLiteral("976"), QStringLiteral("9589"), 60, 1).value(), QStringLiteral("PERU") + QString(56, QLatin1Char(' ')));
    EXPECT_EQ(LeeParametro(estado, QStringLiteral("856"), QStringLiteral("0744"), 10, 5).value(), QStringLiteral("30/11/2012"));
    // Unlike ExisteParametro, which accepts " 6 ", this read does not trim the code. A quote in it
    // is plain data and matches nothing.
    EXPECT_EQ(LeeParametro(estado, QStringLiteral("976"), QStringLiteral(" 9589"), 60, 1).value(), QString());
    EXPECT_EQ(LeeParametro(estado, QStringLiteral("976"), QStringLiteral("' OR '1'='1"), 60, 1).value(), QString());
}

TEST_F(Parametros, SqlContribuyentes)
{
    // No RUC row: built-in length 11, kind 0; user without CLAVES row: own rows only.
    SentenciaSql s = SqlContribuyentes(estado, QStringLiteral("0744")).value();
    EXPECT_EQ(s.sql, QStringLiteral(" SELECT * FROM CONT  WHERE Tip_doc_d=6  AND Tipo_Ingreso=2  AND Usuario = ? Order by Tip_doc_d, doc_id_d "));
    EXPECT_EQ(s.valores, QVariantList{QStringLiteral("ADMIN")});

    tiposDocumento();
    // Type 0 in CLAVES lifts the restriction to the user's own rows, so no value is left to bind.
    // The planted RUC row adds the length condition.
    sql(QStringLiteral("INSERT INTO CLAVES VALUES ('ADMIN', '0')"));
    s = SqlContribuyentes(estado, QStringLiteral("0744")).value();
    EXPECT_TRUE(s.sql.contains(QStringLiteral("length(trim(Doc_id_d))=11")));
    EXPECT_TRUE(s.sql.endsWith(QStringLiteral(" ORDER BY Tip_doc_d, doc_id_d ")));
    EXPECT_TRUE(s.valores.isEmpty());
    EXPECT_FALSE(SqlContribuyentes(estado, QStringLiteral("0728")).value().sql.contains(QStringLiteral("Tipo_Ingreso")));
}

TEST_F(Parametros, DeclarantItemsAreReadBackByPosition)
{
    // Four rows give two items: the third belongs to another user and the fourth has Tipo_Ingreso
    // 1.
    sql(QStringLiteral("INSERT INTO CONT VALUES (6, '10123456781', 'QUISPE MAMANI ROSA ELENA', 2, 'QUISPE', 'MAMANI', 'ROSA', 'ELENA', 'ADMIN')"));
    sql(QStringLiteral("INSERT INTO CONT VALUES (6, '12345678', 'LUNA ANA', 2, 'LUNA', NULL, 'ANA', NULL, 'ADMIN')"));
    sql(QStringLiteral("INSERT INTO CONT VALUES (6, '20999999991', 'OTRO', 2, 'OTRO', 'X', 'Y', NULL, 'OTRO')"));
    sql(QStringLiteral("INSERT INTO CONT VALUES (6, '20888888881', 'EMPLEO', 1, 'EMP', 'X', 'Y', NULL, 'ADMIN')"));
    const QStringList items = ItemsComboContribuyentes(estado).value();
    ASSERT_EQ(items.size(), 2);
    const QString& ruc = items[0];
    // An item is the number padded to 13, then the three name parts, each followed by a blank, and
    // at the end their lengths in two digits each. With 6, 6 and 10 the second part starts at 6 +
    // 14 = 20 and the third at 6 + 6 + 15 = 27, counted from 0.
    EXPECT_EQ(ruc.left(13), QStringLiteral("10123456781  "));
    EXPECT_EQ(ruc.mid(13, 6), QStringLiteral("QUISPE"));
    EXPECT_EQ(ruc.right(6), QStringLiteral("060610"));
    EXPECT_EQ(ruc.mid(6 + 14, 6), QStringLiteral("MAMANI"));
    // Box 803 gets both given names, as the identification tab reads them from CONT.
    EXPECT_EQ(ruc.mid(6 + 6 + 15, 10), QStringLiteral("ROSA ELENA"));
    const QString& dni = items[1];
    EXPECT_EQ(dni.left(13), QStringLiteral("12345678     "));
    // A null surname still takes its place with length 00 and its blank, hence the two blanks
    // between LUNA and ANA.
    EXPECT_EQ(dni.right(6), QStringLiteral("040003"));
    EXPECT_EQ(dni.mid(13, 10), QStringLiteral("LUNA  ANA "));
    EXPECT_FALSE(estado.rsContribuyentes);
}

TEST_F(Parametros, CodeComboItems)
{
    param(QStringLiteral("979"), QStringLiteral("02"), QStringLiteral("CONTADOR"));
    param(QStringLiteral("979"), QStringLiteral("99"), QStringLiteral("OTROS"));
    param(QStringLiteral("979"), QStringLiteral("01"), QStringLiteral("ABOGADO"));
    param(QStringLiteral("979"), QStringLiteral("03"), QString(20, QLatin1Char(' ')));
    // Four rows give five items, since an empty one leads the list. The rest are sorted by
    // description, not by code, which puts 01 before 02 here and the blank 03 ahead of both.
    const QStringList p = ItemsComboParametro(estado, QStringLiteral("979"), QStringLiteral("*"), 60, 1).value();
    ASSERT_EQ(p.size(), 5);
    EXPECT_EQ(p[0], QString());
    EXPECT_EQ(p[1], QStringLiteral("03     ")); // blank description sorts first and shows nothing
    EXPECT_EQ(p[2], QStringLiteral("01     ABOGADO"));
    EXPECT_EQ(p[4], QStringLiteral("99     OTROS"));

    // Without code 99 the list ends in an empty item.
    sql(QStringLiteral("DELETE FROM PARAM WHERE Argumento = '99'"));
    EXPECT_EQ(ItemsComboParametro(estado, QStringLiteral("979"), QStringLiteral("*"), 60, 1).value().last(), QString());

    // This list is sorted by code. The description is cut to five characters, and the first item
    // is a line of 75 blanks.
    const QStringList c = ItemsComboCodigo(estado, QStringLiteral("979"), QStringLiteral("0?"), 5, 1, true).value();
    ASSERT_EQ(c.size(), 4);
    EXPECT_EQ(c[0], QString(75, QLatin1Char(' ')));
    EXPECT_EQ(c[1], QStringLiteral("01") + QString(15, QLatin1Char(' ')) + QStringLiteral("ABOGA"));
    EXPECT_EQ(c[2].left(12).trimmed(), QStringLiteral("02"));
}

TEST_F(Parametros, CodeComboFilterOnFuncion)
{
    // The flag sits at index 69, which is position 70 for the filter. Both names have eight
    // letters, so replacing them keeps the length and the flag in place.
    QString conBandera(70, QLatin1Char(' '));
    conBandera.replace(0, 8, QStringLiteral("ACCIONES"));
    conBandera[69] = QLatin1Char('1');
    QString sinBandera = conBandera;
    sinBandera.replace(0, 8, QStringLiteral("INMUEBLE"));
    sinBandera[69] = QLatin1Char('0');
    param(QStringLiteral("678"), QStringLiteral("01"), conBandera);
    param(QStringLiteral("678"), QStringLiteral("02"), sinBandera);
    const QStringList items = ItemsComboCodigo(estado, QStringLiteral("678"), QStringLiteral("*"), 65, 1, false, false,
                                               FiltroFuncion{70, QStringLiteral("1")})
                                  .value();
    ASSERT_EQ(items.size(), 1);
    EXPECT_TRUE(items[0].contains(QStringLiteral("ACCIONES")));
}

TEST_F(Parametros, DocumentTypeComboItems)
{
    tiposDocumento();
    const QStringList items = ItemsComboTipoDoc(estado, 96, true).value();
    // Three types plus the blank line. The order is not by code: 06 comes first and 07 last, in
    // agreement with the 1, 2 and 3 planted for them.
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0], QString(75, QLatin1Char(' ')));
    const QString& ruc = items[1];
    EXPECT_EQ(ruc.size(), 73);
    EXPECT_EQ(ruc.left(2), QStringLiteral("06"));
    EXPECT_EQ(ruc.mid(7, 40).trimmed(), QStringLiteral("REG. UNICO DE CONTRIBUYENTES"));
    EXPECT_EQ(ruc.mid(67, 2), QStringLiteral("11"));
    EXPECT_EQ(ruc.mid(70, 1), QStringLiteral("1"));
    EXPECT_EQ(items[3].left(2), QStringLiteral("07"));
    EXPECT_EQ(items[3].mid(70, 1), QStringLiteral("0"));

    // Without the blank line a list holds just its types, so one that no type names is empty.
    EXPECT_EQ(ItemsComboTipoDoc(estado, 101, false).value().size(), 1);
    EXPECT_TRUE(ItemsComboTipoDoc(estado, 81, false).value().isEmpty());
}

TEST(CumplePatron, LikeOperator)
{
    // The pattern must cover the whole text, so "0?" refuses "011". Letter case is ignored, #
    // takes one digit, and a point is a plain character, not a wildcard.
    EXPECT_TRUE(CumplePatron(QStringLiteral("anything"), QStringLiteral("*")));
    EXPECT_TRUE(CumplePatron(QStringLiteral("01"), QStringLiteral("0?")));
    EXPECT_FALSE(CumplePatron(QStringLiteral("011"), QStringLiteral("0?")));
    EXPECT_TRUE(CumplePatron(QStringLiteral("A7"), QStringLiteral("a#")));
    EXPECT_FALSE(CumplePatron(QStringLiteral("AB"), QStringLiteral("A#")));
    EXPECT_TRUE(CumplePatron(QStringLiteral("B1"), QStringLiteral("[A-C]1")));
    EXPECT_FALSE(CumplePatron(QStringLiteral("B1"), QStringLiteral("[!A-C]1")));
    EXPECT_TRUE(CumplePatron(QStringLiteral("a.b"), QStringLiteral("a.b")));
    EXPECT_FALSE(CumplePatron(QStringLiteral("axb"), QStringLiteral("a.b")));
}
