// The kind of every register amount column, written out here as the entries and the forms give it, and
// held against the rule's own table both ways and through what the rule reads; and the reader that sums a
// column row by row, which must read every stored form as the rule reads a value.
#include "TestSupport.h"

#include "platform/db/Amounts.h"
#include "platform/db/Statement.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

namespace {

struct ClaseEsperada {
    const char* tabla;   // the saved table
    const char* trabajo; // its work copy
    const char* columna;
    const char* fila; // the row's value of the field that tells the kinds apart, or nullptr
    int enteros;      // whole digits
    int decimales;
    bool negativo; // may be negative, its sign then taking one of the whole digits
};

// Typed amounts: ten whole digits and cents. Sums an entry computes from two or more of them: eleven.
// A dividend and its withholding: twelve whole units. A voucher of box 107: twelve and cents, negative
// for a credit note (type 7) only. A header's total (the sum of its lines): twelve and cents, box 107's
// negative when its credit notes outweigh the rest; a header that is the whole record (boxes 117, 519,
// 522) is typed: ten and cents.
const ClaseEsperada kClases[] = {
    {"F0724DIVIDEND", "TMP_F0724DIVID", "mto_distribuido", nullptr, 12, 0, false},
    {"F0724DIVIDEND", "TMP_F0724DIVID", "mto_retenido", nullptr, 12, 0, false},
    {"F0724EXTRANJ", "TMP_F0724EXTRA", "mto_saldo", nullptr, 10, 2, false},
    {"F0724FIDEICOM", "TMP_F0724FIDEI", "mto_saldo", nullptr, 10, 2, false},
    {"F0728ITF", "TMP_F0728ITF", "mto_retenido", nullptr, 10, 2, false},
    {"F0728RET", "TMP_F0728RET", "mto_retenido", nullptr, 10, 2, false},
    {"F0731DETRTA", "TMP_F0731DETRTA", "mto_retenido", nullptr, 10, 2, false},
    {"F0731FEXT", "TMP_F0731FEXT", "mto_retenido", nullptr, 10, 2, false},
    {"F0731NORMAS", "TMP_F0731NORMAS", "mto_retenido", nullptr, 10, 2, false},
    // Direct payments: the tax, the interest and the taxable income typed; the total paid their sum.
    {"F0731PAGOS", "TMP_F0731PAGOS", "mto_trib", nullptr, 10, 2, false},
    {"F0731PAGOS", "TMP_F0731PAGOS", "mto_int", nullptr, 10, 2, false},
    {"F0731PAGOS", "TMP_F0731PAGOS", "mto_gravado", nullptr, 10, 2, false},
    {"F0731PAGOS", "TMP_F0731PAGOS", "mto_tot_pag", nullptr, 11, 2, false},
    // Payments on account: four amounts typed, the tax their sum, the total paid the tax and the interest.
    {"F0731PAGCTA", "TMP_F0731PAGCTA", "mto_sal", nullptr, 10, 2, false},
    {"F0731PAGCTA", "TMP_F0731PAGCTA", "mto_com", nullptr, 10, 2, false},
    {"F0731PAGCTA", "TMP_F0731PAGCTA", "mto_otr", nullptr, 10, 2, false},
    {"F0731PAGCTA", "TMP_F0731PAGCTA", "mto_sin_int", nullptr, 10, 2, false},
    {"F0731PAGCTA", "TMP_F0731PAGCTA", "mto_int", nullptr, 10, 2, false},
    {"F0731PAGCTA", "TMP_F0731PAGCTA", "mto_trib", nullptr, 11, 2, false},
    {"F0731PAGCTA", "TMP_F0731PAGCTA", "mto_tot_pag", nullptr, 11, 2, false},
    // Rented property: its entry holds each of its four amounts, the computed ones too, to ten and cents.
    {"F0731PREDIO", "TMP_F0731PREDIO", "mto_sin_int", nullptr, 10, 2, false},
    {"F0731PREDIO", "TMP_F0731PREDIO", "mto_int", nullptr, 10, 2, false},
    {"F0731PREDIO", "TMP_F0731PREDIO", "mto_tot_pag", nullptr, 10, 2, false},
    {"F0731PREDIO", "TMP_F0731PREDIO", "mto_trib", nullptr, 10, 2, false},
    {"F0731FIDEI", "TMP_F0731FIDEI", "mto_saldo", nullptr, 10, 2, false},
    // Box 107's vouchers, by type: a credit note (7), an invoice (1), a fee receipt (2), any other.
    {"F0731RETDET", "TMP_F0731RETDET", "mto_imp_cp", "7", 12, 2, true},
    {"F0731RETDET", "TMP_F0731RETDET", "mto_imp_cp", "1", 12, 2, false},
    {"F0731RETDET", "TMP_F0731RETDET", "mto_imp_cp", "2", 12, 2, false},
    {"F0731RETDET", "TMP_F0731RETDET", "mto_imp_cp", "12", 12, 2, false},
    // The payer headers, by box.
    {"F0735RETCAB", "TMP_F0735RETCAB", "mto_total", "107", 12, 2, true},
    {"F0735RETCAB", "TMP_F0735RETCAB", "mto_total", "108", 12, 2, false},
    {"F0735RETCAB", "TMP_F0735RETCAB", "mto_total", "111", 12, 2, false},
    {"F0735RETCAB", "TMP_F0735RETCAB", "mto_total", "130", 12, 2, false},
    {"F0735RETCAB", "TMP_F0735RETCAB", "mto_total", "131", 12, 2, false},
    {"F0735RETCAB", "TMP_F0735RETCAB", "mto_total", "359", 12, 2, false},
    {"F0735RETCAB", "TMP_F0735RETCAB", "mto_total", "117", 10, 2, false},
    {"F0735RETCAB", "TMP_F0735RETCAB", "mto_total", "519", 10, 2, false},
    {"F0735RETCAB", "TMP_F0735RETCAB", "mto_total", "522", 10, 2, false},
    // Capital gains: the lines typed, each source's header their sum (boxes 350 and 355).
    {"F0741DETRTA", "TMPF0741DETRTA", "mto_retenido", nullptr, 10, 2, false},
    {"F0741RETCAB", "TMPF0741RETCAB", "mto_total", nullptr, 12, 2, false},
};

QVariant Fila(const ClaseEsperada& c) { return c.fila ? QVariant(QString::fromLatin1(c.fila)) : QVariant(); }

QString Nueves(int n) { return QString(qMax(n, 0), u'9'); }

// Every row of the table has that kind in the rule's table, and every kind of the rule's table is the
// kind of some row: a column, a row value or a width the rule added or changed is caught here.
TEST(RegisterAmountKinds, EveryColumnHasTheKindItsFormGivesIt)
{
    for (const ClaseEsperada& c : kClases) {
        SCOPED_TRACE(std::string(c.tabla) + "." + c.columna + (c.fila ? std::string(" ") + c.fila : std::string()));
        for (const QString& tabla : {QString::fromLatin1(c.tabla), QString::fromLatin1(c.trabajo), QStringLiteral("H") + QLatin1String(c.tabla)}) {
            const db::RegisterAmountKind* k = db::FindRegisterAmountKind(tabla, QString::fromLatin1(c.columna), Fila(c));
            ASSERT_NE(k, nullptr) << tabla.toStdString();
            EXPECT_STREQ(k->table, c.tabla);
            EXPECT_STREQ(k->workTable, c.trabajo);
            EXPECT_EQ(k->whole, c.enteros);
            EXPECT_EQ(k->decimals, c.decimales);
            EXPECT_EQ(k->negative, c.negativo);
            EXPECT_EQ(k->rowColumn != nullptr, c.fila != nullptr);
        }
    }
    for (const db::RegisterAmountKind& k : db::RegisterAmountKinds()) {
        SCOPED_TRACE(std::string(k.table) + "." + k.column + (k.rowValues ? std::string(" ") + k.rowValues : std::string()));
        int filas = 0;
        for (const ClaseEsperada& c : kClases)
            if (qstrcmp(c.tabla, k.table) == 0 && qstrcmp(c.columna, k.column) == 0
                && db::FindRegisterAmountKind(QString::fromLatin1(c.tabla), QString::fromLatin1(c.columna), Fila(c)) == &k)
                ++filas;
        EXPECT_GT(filas, 0) << "a kind of the rule that no form gives";
        // Each row value a kind names is a row of the table.
        if (k.rowValues)
            for (const QString& v : QString::fromLatin1(k.rowValues).split(QLatin1Char('|'))) {
                bool hallada = false;
                for (const ClaseEsperada& c : kClases)
                    hallada = hallada || (qstrcmp(c.tabla, k.table) == 0 && qstrcmp(c.columna, k.column) == 0 && c.fila && v == QLatin1String(c.fila));
                EXPECT_TRUE(hallada) << v.toStdString();
            }
    }
    // A column that is no register amount has no kind.
    EXPECT_EQ(db::FindRegisterAmountKind(QStringLiteral("TMP_F0731DETRTA"), QStringLiteral("per_tri")), nullptr);
    EXPECT_EQ(db::FindRegisterAmountKind(QStringLiteral("DET"), QStringLiteral("I_VALOR")), nullptr);
}

// What the rule reads of each row of the table, under the saved, work and history names: the widest
// amount taken, one that rounds one digit wider or is one digit wider refused, and a negative refused
// unless the kind has a sign (then its widest, the sign taking a digit, is taken and one digit more not).
TEST(RegisterAmountKinds, EachColumnTakesAmountsToItsWidthAndSignOnly)
{
    for (const ClaseEsperada& c : kClases) {
        const QString columna = QString::fromLatin1(c.columna);
        const QString cents = c.decimales > 0 ? QLatin1Char('.') + Nueves(c.decimales) : QString();
        // Half of the last place kept, past the widest amount: it rounds up to one digit more.
        const QString redondeaMas = Nueves(c.enteros) + QLatin1Char('.') + Nueves(c.decimales) + QLatin1Char('5');
        struct Caso {
            QString guardado;
            bool lee;
        };
        std::vector<Caso> casos = {
            {Nueves(c.enteros) + cents, true},
            {QStringLiteral("1") + QString(c.enteros, u'0'), false},
            {redondeaMas, false},
            {QStringLiteral("-5.00"), c.negativo},
            {QStringLiteral("-0.01"), c.negativo},
        };
        if (c.negativo) {
            casos.push_back({QLatin1Char('-') + Nueves(c.enteros - 1) + cents, true});
            casos.push_back({QLatin1Char('-') + Nueves(c.enteros), false});
        }
        for (const QString& tabla : {QString::fromLatin1(c.tabla), QString::fromLatin1(c.trabajo), QStringLiteral("H") + QLatin1String(c.tabla)})
            for (const Caso& caso : casos) {
                SCOPED_TRACE((tabla + QLatin1Char('.') + columna + QLatin1Char(' ') + QString::fromLatin1(c.fila ? c.fila : "") + QLatin1Char(' ')
                              + caso.guardado)
                                 .toStdString());
                const db::Result<std::optional<rt::Decimal>> leido = db::ReadRegisterAmount(tabla, columna, caso.guardado, Fila(c));
                EXPECT_EQ(leido.ok(), caso.lee);
                if (leido.ok() != caso.lee)
                    continue;
                if (caso.lee) {
                    ASSERT_TRUE(leido->has_value());
                    EXPECT_EQ(**leido, rt::Decimal::parse(caso.guardado).value());
                } else {
                    EXPECT_EQ(leido.error().number, 3349);
                    EXPECT_TRUE(leido.error().description.endsWith(QStringLiteral("(%1.%2 = \"%3\")").arg(tabla, columna, caso.guardado)))
                        << leido.error().description.toStdString();
                }
            }
    }
}

// A column summed row by row reads each stored form, text in any shape, integer, real or Null, as the
// rule reads it: the value, none, or the refusal naming the stored text.
class RegisterAmountReaderTest : public DbFixture {};

TEST_F(RegisterAmountReaderTest, EveryStoredFormReadsAsTheRuleReadsIt)
{
    struct Caso {
        QVariant guardado;
        QVariant tipo;     // the voucher's type
        int error;         // 0: read
        const char* leido; // the value read, "" for none
    };
    const QVariant factura(1);
    const QVariant nota(7);
    const Caso casos[] = {
        {QStringLiteral("12.50"), factura, 0, "12.5"},
        {QStringLiteral("007.50"), factura, 0, "7.5"},
        {QStringLiteral("-0"), factura, 0, "0"},
        {QStringLiteral("-0.00"), factura, 0, "0"},
        {QStringLiteral(" 12.50 "), factura, 0, "12.5"},
        {QStringLiteral("12."), factura, 0, "12"},
        {QStringLiteral(".5"), factura, 0, "0.5"},
        {QStringLiteral("+5"), factura, 0, "5"},
        {QStringLiteral("1,234.50"), factura, 0, "1234.5"},
        {QStringLiteral("12.1234567"), factura, 0, "12.123457"},
        {QStringLiteral("12.50000000000000000000001"), factura, 0, "12.5"},
        {QStringLiteral("999999999999.994"), factura, 0, "999999999999.994"},
        {QStringLiteral("999999999999.995"), factura, 3349, ""},
        {QStringLiteral("999999999999999999"), factura, 3349, ""},
        {QStringLiteral("1234567890123456789"), factura, 3349, ""},
        {QString(40, u'9'), factura, 3349, ""},
        {QStringLiteral("-5.00"), factura, 3349, ""},
        {QStringLiteral("(5)"), factura, 3349, ""},
        {QStringLiteral("-5.00"), nota, 0, "-5"},
        {QStringLiteral("(5)"), nota, 0, "-5"},
        {QStringLiteral("-5.00"), QStringLiteral(" 7 "), 0, "-5"},
        {QStringLiteral("-99999999999.99"), nota, 0, "-99999999999.99"},
        {QStringLiteral("-999999999999"), nota, 3349, ""},
        {QStringLiteral("1e5"), factura, 3421, ""},
        {QStringLiteral("1,50"), factura, 3421, ""},
        {QStringLiteral("abc"), factura, 3421, ""},
        {QStringLiteral("-"), factura, 3421, ""},
        {QStringLiteral("."), factura, 3421, ""},
        {QString::fromUtf8("１２"), factura, 3421, ""},
        {QString(), factura, 0, ""},
        {QStringLiteral("   "), factura, 0, ""},
        {QVariant(), factura, 0, ""},
        {QVariant(qlonglong(1500)), factura, 0, "1500"},
        {QVariant(qlonglong(-1)), factura, 3349, ""},
        {QVariant(qlonglong(-1)), nota, 0, "-1"},
        // A voucher of no type (Null or blank) is no credit note: its negative is refused.
        {QStringLiteral("-5.00"), QVariant(), 3349, ""},
        {QStringLiteral("-5.00"), QStringLiteral(""), 3349, ""},
        {QStringLiteral("-5.00"), QStringLiteral("  "), 3349, ""},
        {QVariant(qlonglong(-1)), QVariant(), 3349, ""},
        {QVariant(-1.5), QVariant(), 3349, ""},
        {QStringLiteral("999999999999.99"), QVariant(), 0, "999999999999.99"},
        {QVariant(qlonglong(1000000000000)), factura, 3349, ""},
        {QVariant(12.5), factura, 0, "12.5"},
        {QVariant(1e12), factura, 3349, ""},
        {QVariant(1e40), factura, 3349, ""},
    };
    const db::RegisterAmountReader lector(QStringLiteral("TMP_F0731RETDET"), QStringLiteral("mto_imp_cp"));
    ASSERT_STREQ(lector.rowColumn(), "tip_cp");
    for (const Caso& c : casos) {
        SCOPED_TRACE((c.guardado.toString() + QStringLiteral(" / ") + c.tipo.toString()).toStdString());
        // A row as the database gives it: each value keeps its kind (text, integer, real, Null).
        db::Statement st(*db, QStringLiteral("SELECT ?1 AS mto_imp_cp, ?2 AS tip_cp"));
        ASSERT_TRUE(st.bind({c.guardado, c.tipo}).ok());
        ASSERT_TRUE(st.next());
        // Read from the row, and from the value as stored: the same.
        for (const db::Result<std::optional<rt::Decimal>>& leido : {lector.read(st, 0, 1), lector.read(st.value(0), st.value(1))}) {
            if (c.error != 0) {
                ASSERT_FALSE(leido.ok());
                EXPECT_EQ(leido.error().number, c.error);
                EXPECT_TRUE(leido.error().description.endsWith(
                    QStringLiteral("(TMP_F0731RETDET.mto_imp_cp = \"%1\")").arg(st.value(0).toString())))
                    << leido.error().description.toStdString();
                continue;
            }
            ASSERT_TRUE(leido.ok()) << leido.error().description.toStdString();
            EXPECT_EQ(leido->has_value() ? (**leido).toString() : QString(), QString::fromLatin1(c.leido));
        }
        st.reset();
    }
}

// A row whose field that tells the column's kinds apart is Null or blank is read by the kind for every other
// row, never by the column's first kind; on the row as the database gives it and on its values alike, and
// as the rule reads a row value not given.
TEST_F(RegisterAmountReaderTest, ARowOfNoKindIsReadByTheKindForEveryOtherRow)
{
    struct Caso {
        const char* tabla;
        const char* columna;
        QVariant guardado;
        QVariant fila;     // the row's value of the field that tells the kinds apart
        int error;         // 0: read
        const char* leido; // the value read
    };
    const QVariant nulo;
    const Caso casos[] = {
        // A voucher: a credit note (7) may be negative, one of no type may not.
        {"TMP_F0731RETDET", "mto_imp_cp", QStringLiteral("-5.00"), nulo, 3349, ""},
        {"F0731RETDET", "mto_imp_cp", QStringLiteral("-5.00"), QStringLiteral(""), 3349, ""},
        {"HF0731RETDET", "mto_imp_cp", QStringLiteral("-5.00"), QStringLiteral(" "), 3349, ""},
        {"TMP_F0731RETDET", "mto_imp_cp", QStringLiteral("-5.00"), QStringLiteral("7"), 0, "-5"},
        {"TMP_F0731RETDET", "mto_imp_cp", QStringLiteral("-5.00"), QVariant(7), 0, "-5"},
        {"TMP_F0731RETDET", "mto_imp_cp", QStringLiteral("-5.00"), QVariant(1), 3349, ""},
        // A payer header: one of no box is a header that sums its lines, twelve whole digits and no sign;
        // never the typed kind of ten digits (boxes 117, 519, 522) nor box 107's signed one.
        {"TMP_F0735RETCAB", "mto_total", QStringLiteral("99999999999.99"), nulo, 0, "99999999999.99"},
        {"F0735RETCAB", "mto_total", QStringLiteral("999999999999.99"), QStringLiteral(""), 0, "999999999999.99"},
        {"HF0735RETCAB", "mto_total", QStringLiteral("99999999999.99"), QStringLiteral("   "), 0, "99999999999.99"},
        {"TMP_F0735RETCAB", "mto_total", QStringLiteral("1000000000000"), nulo, 3349, ""},
        {"TMP_F0735RETCAB", "mto_total", QStringLiteral("-5.00"), nulo, 3349, ""},
        {"TMP_F0735RETCAB", "mto_total", QStringLiteral("99999999999.99"), QStringLiteral("519"), 3349, ""},
        {"TMP_F0735RETCAB", "mto_total", QStringLiteral("-5.00"), QStringLiteral("107"), 0, "-5"},
    };
    for (const Caso& c : casos) {
        const QString tabla = QString::fromLatin1(c.tabla);
        const QString columna = QString::fromLatin1(c.columna);
        SCOPED_TRACE((tabla + QLatin1Char('.') + columna + QLatin1Char(' ') + c.guardado.toString() + QStringLiteral(" / [")
                      + c.fila.toString() + QStringLiteral("]") + (c.fila.isValid() ? QString() : QStringLiteral(" Null")))
                         .toStdString());
        db::Statement st(*db, QStringLiteral("SELECT ?1, ?2"));
        ASSERT_TRUE(st.bind({c.guardado, c.fila}).ok());
        ASSERT_TRUE(st.next());
        ASSERT_EQ(st.value(1).isValid(), c.fila.isValid()) << "the row's Null reaches the rule as it is";
        const db::RegisterAmountReader lector(tabla, columna);
        std::vector<db::Result<std::optional<rt::Decimal>>> lecturas = {
            db::ReadRegisterAmount(tabla, columna, c.guardado, c.fila), lector.read(st, 0, 1), lector.read(st.value(0), st.value(1))};
        // A row value not given is read as a Null one.
        if (!c.fila.isValid())
            lecturas.insert(lecturas.end(), {db::ReadRegisterAmount(tabla, columna, c.guardado), lector.read(st, 0)});
        for (const db::Result<std::optional<rt::Decimal>>& leido : lecturas) {
            if (c.error != 0) {
                ASSERT_FALSE(leido.ok()) << (**leido).toString().toStdString();
                EXPECT_EQ(leido.error().number, c.error);
                continue;
            }
            ASSERT_TRUE(leido.ok()) << leido.error().description.toStdString();
            ASSERT_TRUE(leido->has_value());
            EXPECT_EQ((**leido).toString(), QString::fromLatin1(c.leido));
        }
        st.reset();
        // The kind the rule names for the row is the one every other row has.
        if (!c.fila.isValid() || c.fila.toString().trimmed().isEmpty()) {
            const db::RegisterAmountKind* k = db::FindRegisterAmountKind(tabla, columna, c.fila);
            ASSERT_NE(k, nullptr);
            EXPECT_EQ(k->whole, 12);
            EXPECT_FALSE(k->negative);
            EXPECT_EQ(k->rowValues, nullptr);
        }
    }
}

// A column summed over stored rows (the verifier's and the lists' totals) reads a row whose field that tells
// the kinds apart is Null or blank by the kind for every other row. The key columns of the program's own tables
// never hold a Null; a table another tool made, without them, may (a voucher's type, a number, is never blank).
TEST_F(RegisterAmountReaderTest, ASumReadsARowOfNoKindByTheKindForEveryOtherRow)
{
    exec(QStringLiteral("CREATE TABLE TMP_F0731RETDET (n INTEGER, tip_cp INTEGER, mto_imp_cp TEXT)"));
    exec(QStringLiteral("CREATE TABLE TMP_F0735RETCAB (n INTEGER, casilla TEXT, mto_total TEXT)"));
    struct Caso {
        const char* tabla;
        const char* columna;
        const char* filaColumna;
        QVariant fila;
        QString guardado;
        int error; // 0: summed
        const char* suma;
    };
    const Caso casos[] = {
        {"TMP_F0731RETDET", "mto_imp_cp", "tip_cp", QVariant(), QStringLiteral("-5.00"), 3349, ""},
        {"TMP_F0731RETDET", "mto_imp_cp", "tip_cp", QVariant(7), QStringLiteral("-5.00"), 0, "-5"},
        {"TMP_F0735RETCAB", "mto_total", "casilla", QVariant(), QStringLiteral("99999999999.99"), 0, "99999999999.99"},
        {"TMP_F0735RETCAB", "mto_total", "casilla", QStringLiteral("   "), QStringLiteral("99999999999.99"), 0, "99999999999.99"},
        {"TMP_F0735RETCAB", "mto_total", "casilla", QVariant(), QStringLiteral("-5.00"), 3349, ""},
        {"TMP_F0735RETCAB", "mto_total", "casilla", QStringLiteral("519"), QStringLiteral("99999999999.99"), 3349, ""},
    };
    int n = 0;
    for (const Caso& c : casos) {
        ++n;
        SCOPED_TRACE((QString::fromLatin1(c.tabla) + QStringLiteral(" [") + c.fila.toString() + QStringLiteral("] ") + c.guardado).toStdString());
        exec(QStringLiteral("INSERT INTO %1 VALUES (?, ?, ?)").arg(QLatin1String(c.tabla)), {n, c.fila, c.guardado});
        const db::Result<db::AmountTotal> total = db::SumRegisterAmounts(*db, QString::fromLatin1(c.tabla), QString::fromLatin1(c.columna),
                                                                         QStringLiteral(" FROM %1 WHERE n = ?").arg(QLatin1String(c.tabla)), {n});
        if (c.error != 0) {
            ASSERT_FALSE(total.ok()) << total->sum.toString().toStdString();
            EXPECT_EQ(total.error().number, c.error);
            EXPECT_TRUE(total.error().description.contains(
                QStringLiteral("%1.%2 = \"%3\"").arg(QLatin1String(c.tabla), QLatin1String(c.columna), c.guardado)))
                << total.error().description.toStdString();
            continue;
        }
        ASSERT_TRUE(total.ok()) << total.error().description.toStdString();
        EXPECT_TRUE(total->anyAmount);
        EXPECT_EQ(total->sum.toString(), QString::fromLatin1(c.suma));
    }
}

// An amount given to be stored (a field of the personalised file) is read as a stored one is, and refused as
// well when it has more decimals than its column keeps, however far they go: the column would round it. A
// zero past the last decimal kept rounds nothing. A value worked out to be stored (a total) is held the same
// way. A reader of a kind no column holds names the text alone.
TEST(RegisterAmountGiven, AnAmountTheColumnWouldRoundIsRefused)
{
    struct Caso {
        const char* tabla;
        const char* columna;
        QString dado;
        QVariant fila;
        int error;         // 0: read
        const char* leido; // the value read, "" for none
    };
    const QVariant ninguna;
    const Caso casos[] = {
        {"TMP_F0731DETRTA", "mto_retenido", QStringLiteral("1.005"), ninguna, 3349, ""},
        {"TMP_F0731DETRTA", "mto_retenido", QStringLiteral("0.045"), ninguna, 3349, ""},
        {"TMP_F0731DETRTA", "mto_retenido", QStringLiteral("1,234.567"), ninguna, 3349, ""},
        {"TMP_F0731DETRTA", "mto_retenido", QStringLiteral("5.0000001"), ninguna, 3349, ""},
        {"TMP_F0731DETRTA", "mto_retenido", QStringLiteral("9999999999.994"), ninguna, 3349, ""},
        {"TMP_F0731DETRTA", "mto_retenido", QStringLiteral("1.000"), ninguna, 0, "1"},
        {"TMP_F0731DETRTA", "mto_retenido", QStringLiteral("1,234.50"), ninguna, 0, "1234.5"},
        {"TMP_F0731DETRTA", "mto_retenido", QStringLiteral("9999999999.99"), ninguna, 0, "9999999999.99"},
        {"TMP_F0731DETRTA", "mto_retenido", QStringLiteral("10000000000"), ninguna, 3349, ""},
        {"TMP_F0731DETRTA", "mto_retenido", QStringLiteral("-5"), ninguna, 3349, ""},
        {"TMP_F0731DETRTA", "mto_retenido", QStringLiteral("abc"), ninguna, 3421, ""},
        {"TMP_F0731DETRTA", "mto_retenido", QStringLiteral("  "), ninguna, 0, ""},
        {"TMP_F0731RETDET", "mto_imp_cp", QStringLiteral("(1.005)"), QVariant(7), 3349, ""},
        {"TMP_F0731RETDET", "mto_imp_cp", QStringLiteral("-1.50"), QVariant(7), 0, "-1.5"},
        {"TMP_F0724DIVID", "mto_distribuido", QStringLiteral("1.5"), ninguna, 3349, ""},
        {"TMP_F0724DIVID", "mto_distribuido", QStringLiteral("15.00"), ninguna, 0, "15"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE((QLatin1String(c.tabla) + QLatin1Char('.') + QLatin1String(c.columna) + QLatin1Char(' ') + c.dado).toStdString());
        const db::RegisterAmountReader lector(QString::fromLatin1(c.tabla), QString::fromLatin1(c.columna));
        const db::Result<std::optional<rt::Decimal>> leido = lector.readGiven(c.dado, c.fila);
        if (c.error != 0) {
            ASSERT_FALSE(leido.ok()) << (**leido).toString().toStdString();
            EXPECT_EQ(leido.error().number, c.error);
            EXPECT_TRUE(leido.error().description.endsWith(
                QStringLiteral("(%1.%2 = \"%3\")").arg(QLatin1String(c.tabla), QLatin1String(c.columna), c.dado)))
                << leido.error().description.toStdString();
            continue;
        }
        ASSERT_TRUE(leido.ok()) << leido.error().description.toStdString();
        EXPECT_EQ(leido->has_value() ? (**leido).toString() : QString(), QString::fromLatin1(c.leido));
    }

    const db::RegisterAmountReader total(QStringLiteral("TMP_F0735RETCAB"), QStringLiteral("mto_total"));
    const struct {
        const char* valor;
        const char* casilla;
        int error;
    } valores[] = {
        {"2.01", "108", 0},
        {"2.010", "108", 0},
        {"2.015", "108", 3349},
        {"-2.01", "108", 3349},
        {"-2.01", "107", 0},
        {"-2.015", "107", 3349},
        {"0.45", "108", 0},
        {"999999999999.99", "108", 0},
        {"1000000000000", "108", 3349},
        {"0.000001", "108", 3349},
    };
    for (const auto& v : valores) {
        SCOPED_TRACE(std::string(v.valor) + " " + v.casilla);
        EXPECT_EQ(total.refusalGiven(rt::Decimal::parse(QString::fromLatin1(v.valor)).value(), QString::fromLatin1(v.casilla)), v.error);
    }

    // A kind no column holds: ten whole digits and cents, no sign.
    static constexpr db::RegisterAmountKind kSinColumna{"", "", "", 10, 2};
    const db::RegisterAmountReader importe(kSinColumna);
    EXPECT_EQ(importe.readGiven(QStringLiteral("1,234.50")).value(), rt::Decimal::parse(QStringLiteral("1234.5")));
    for (const auto& [dado, error] : {std::pair{"1.005", 3349}, {"-5", 3349}, {"12345678901", 3349}, {"ABC", 3421}}) {
        const db::Result<std::optional<rt::Decimal>> leido = importe.readGiven(QString::fromLatin1(dado));
        ASSERT_FALSE(leido.ok()) << dado;
        EXPECT_EQ(leido.error().number, error);
        EXPECT_TRUE(leido.error().description.endsWith(QStringLiteral("(\"%1\")").arg(QLatin1String(dado))))
            << leido.error().description.toStdString();
    }
}

} // namespace
