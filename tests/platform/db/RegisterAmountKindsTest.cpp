// The reader that sums a register amount column row by row, which must read every stored form as the
// rule reads a value.
#include "TestSupport.h"

#include "platform/db/Amounts.h"
#include "platform/db/Statement.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

namespace {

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

} // namespace
