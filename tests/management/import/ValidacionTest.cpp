// The validation groups as tables of cases: a good record of each group with one field changed.

#include "BaseImporta.h"

#include <QStringList>

namespace {

// One row of a table: the change made to the good record, the verdict expected and, optionally,
// what a field must hold afterwards. {5, "1,234.56", true, 5, "1234.56"} puts 1,234.56 in field 5,
// expects acceptance and then expects the comma gone.
struct Caso {
    int campo; // field changed (0: none)
    // A bare pointer, so its bytes must outlive the call to prueba: a literal does, and so does a
    // temporary built inside the call's own argument list.
    const char* valor;
    bool acepta;
    int revisa = 0; // field whose normalised value is checked (0: none)
    const char* queda = "";
};

class Validacion : public ::testing::Test {
protected:
    ComponenteUtilitario util;
    ReglasImporta reglas;
    const QString rucA = Ruc(QStringLiteral("2010000001"));
    void SetUp() override
    {
        reglas.util = &util;
        reglas.sRucDeclarante = Ruc(QStringLiteral("1012345678"));
        // A fixed today keeps the date limits stable: a payment dated 20130301 passes and one
        // dated 20130302 is refused as later than today.
        reglas.hoy = QDate(2013, 3, 1);
        // Stands in for the lookup of sources: with 01, 02 and 03 known, source 04 in the second
        // category table is refused.
        reglas.existeFuente = [](const QString& f) { return f == "01" || f == "02" || f == "03"; };
    }
    // Runs each case on its own copy of the base record, since ValImporta may rewrite the fields
    // it is given. Fields count from 1, so base[0] becomes campos[1].
    void prueba(int grupo, const QString& cas, const QStringList& base, const QList<Caso>& casos)
    {
        for (const Caso& c : casos) {
            CamposImporta campos;
            for (int i = 0; i < base.size(); ++i)
                campos[i + 1] = base[i];
            if (c.campo)
                campos[c.campo] = QString::fromUtf8(c.valor);
            SCOPED_TRACE(QStringLiteral("grupo %1 campo %2 = '%3'").arg(grupo).arg(c.campo).arg(QString::fromUtf8(c.valor)).toStdString());
            EXPECT_EQ(ValImporta(grupo, cas, campos, reglas), c.acepta);
            if (c.revisa) {
                // Reads the same map that was passed to ValImporta, so this checks the value left
                // in place by the validation.
                EXPECT_EQ(campos[c.revisa], QString::fromUtf8(c.queda));
            }
        }
    }
};

TEST_F(Validacion, Payments)
{
    const QStringList base = {"201203", "5703", "000045", "20120415", "100.00", "5.00", "0"};
    // The limits come in pairs. Document number 2147483647, the largest signed 32-bit integer,
    // passes and one more is refused; period 201113 has no such month, while 201112 is a real
    // month outside the year.
    prueba(1, "133", base,
           {{0, "", true},
            {1, "201113", false},
            {1, "201112", false},
            {1, "20123", false},
            {1, "201301", false},
            {2, "5712", false},
            {2, "0746", false},
            {3, "0", false},
            {3, "12345678901", false},
            {3, "2147483648", false},
            {3, "2147483647", true},
            {3, "12.5", false},
            {3, "", false},
            {4, "20121301", false},
            {4, "18991231", false},
            {4, "20130302", false},
            {4, "20130301", true},
            {5, "", false},
            {5, "0", false},
            {5, "1,234.56", true, 5, "1234.56"},
            // An amount's number, width and sign are its column's to judge when the record is loaded: the
            // record's test leaves them as they are.
            {5, "12345678901", true, 5, "12345678901"},
            {5, "1.234", true},
            {5, "abc", true},
            {5, "1,50", true, 5, "1,50"},
            {6, "", true},
            {6, "0", true},
            {6, "x", true}});
    prueba(1, "133", {"201203", "5751", "1", "20120415", "1", "", "5"}, {{0, "", true}});
    // Unlike the record above, this one stops at field 6, so campos has no entry 7 at all, and the
    // box is another.
    prueba(1, "128", {"201203", "5751", "1", "20120415", "1", ""}, {{0, "", false}});
}

TEST_F(Validacion, WithholdingsByPeriod)
{
    const QStringList base = {"6", rucA, "agente", "201207", "200"};
    // The two long names have 40 and 41 characters, which fixes the limit at 40. A name made up of
    // characters that the cleaner blanks out is refused just as an empty one is.
    prueba(2, "111", base,
           {{0, "", true},
            {1, "7", false},
            {1, "06", true},
            {2, "20100000010", false},                          // RUC check refused outside box 108
            {2, Ruc("1012345678").toUtf8().constData(), false}, // the declarant himself
            {3, "", false},
            {3, "\"/|", false},
            {3, "ÁLVAREZ Ñ", true, 3, "LVAREZ Ñ"},
            {3, "A234567890123456789012345678901234567890", true},
            {3, "A2345678901234567890123456789012345678901", false},
            {4, "201213", false},
            {5, "0", false},
            {5, "-3", true}});
    prueba(2, "108", base,
           {{2, "20100000010", true, 1, "80"}, // type 6 with a refused RUC becomes 80
            {1, "0", true, 1, "80"}});
    // Eight letters keep type 0 or 00 as written, where the RUC under type 0 above turned into 80;
    // under type 06 the same letters are refused.
    prueba(2, "108", {"0", "ABCDEFGH", "x", "201207", "1"}, {{0, "", true, 1, "0"}, {1, "00", true, 1, "00"}, {1, "06", false}});
    // For box 522 the fourth field is free text and may be empty, whereas box 111 demands a valid
    // period there.
    prueba(2, "522", {"6", rucA, "D", "cualquiera", "500"}, {{0, "", true}, {4, "", true}});
}

TEST_F(Validacion, Vouchers)
{
    const QStringList base = {"6", rucA, "A", "201206", "02", "0001", "123", "20120610", "75"};
    // A letter may lead the series (E001) but not stand inside it (0E01). 20120631 fails because
    // June has 30 days.
    prueba(3, "107", base,
           {{0, "", true},
            {1, "0", false}, // type 0 needs 8 characters
            {5, "3", false},
            {5, "07", true},
            {5, "X", true},
            {6, "001", false},
            {6, "E001", true},
            {6, "0E01", false},
            {7, "123456789", false},
            {7, "12A", false},
            {8, "20120710", false}, // issued after its period
            {8, "20120631", false},
            {9, "0", false}});
    // Under type 0 the content decides: eight digits change the type to 80, while the eight
    // letters of the next record leave it at 0.
    prueba(3, "107", {"0", "12345678", "A", "201206", "2", "0001", "1", "20120610", "1"}, {{0, "", true, 1, "80"}});
    prueba(3, "107", {"0", "ABCDEFGH", "A", "201206", "2", "0001", "1", "20120610", "1"}, {{0, "", true, 1, "0"}});
    // Before 20/10/2008 the series must be digits (the period then lies outside the year anyway).
    prueba(3, "107", {"6", rucA, "A", "201206", "7", "0001", "1", "20120610", "-150"}, {{0, "", true, 9, "150"}});
    // A credit note's amount is read as a fee receipt's is: thousands separators whole; a decimal comma
    // is left as it is, for the column's rule to refuse when the record is loaded.
    prueba(3, "107", base, {{9, "1,500.00", true, 9, "1500.00"}, {9, "1,50", true, 9, "1,50"}, {9, "2500,50", true, 9, "2500,50"}});
    // A readable credit note amount loses its sign and is written anew as a number: -1,500.00
    // becomes 1500, not 1500.00 as for a fee receipt. The forms with a decimal comma or
    // parentheses pass unchanged.
    prueba(3, "107", {"6", rucA, "A", "201206", "07", "0001", "1", "20120610", "-150"},
           {{9, "-1,500.00", true, 9, "1500"}, {9, "-1,50", true, 9, "-1,50"}, {9, "(1,50)", true, 9, "(1,50)"}, {9, "", false}});
}

TEST_F(Validacion, AdvancePayments)
{
    prueba(4, "127", {"201208", "0746", "77", "20120820", "10", "", "", "", ""},
           {{0, "", true, 8, "0"}, {2, "5751", false}, {5, "x", true, 5, "x"}});
    // With code 5703 acceptance empties field 5, so the 10 given here ends as an empty string, and
    // field 8 must then hold a nonzero value. Under 0746 above, field 5 stays and an empty field 8
    // becomes 0.
    prueba(4, "127", {"201208", "5703", "77", "20120820", "10", "5", "6", "20", ""},
           {{0, "", true, 5, ""}, {8, "", false}, {8, "0", false}, {9, "x", false}});
}

TEST_F(Validacion, AmountsUnderATaxCode)
{
    prueba(7, "367", {"500", "3072"}, {{0, "", true}, {2, "3073", true}, {2, "3074", false}, {1, "0", false}});
}

TEST_F(Validacion, SecondCategoryWithholdings)
{
    const QStringList base = {"01", "6", rucA, "agente", "201205", "30.50"};
    // Source 02 exists for the stub, yet it is refused here with document type 6, so a known
    // source is not enough by itself.
    prueba(8, "350", base,
           {{0, "", true}, {1, "04", false}, {2, "0", false}, {1, "02", false}, {3, "20100000010", false}, {5, "201206", true}, {6, "", false}});
    prueba(8, "350", {"02", "0", rucA, "agente", "201205", "1"}, {{0, "", false}});
}

// A control character anywhere in a good record refuses it, whichever field carries it and wherever in
// the field it stands: a NUL in a document number must never reach the stored rows.
TEST_F(Validacion, ControlCharactersRefusedInEveryField)
{
    struct Registro {
        int grupo;
        const char* cas;
        QStringList campos;
    };
    const QList<Registro> registros = {
        {1, "133", {"201203", "5703", "000045", "20120415", "100.00", "5.00", "0"}},
        {2, "111", {"6", rucA, "agente", "201207", "200"}},
        {2, "108", {"0", "ABCDEFGH", "x", "201207", "1"}},
        {3, "107", {"6", rucA, "A", "201206", "02", "0001", "123", "20120610", "75"}},
        {4, "127", {"201208", "5703", "77", "20120820", "10", "5", "6", "20", ""}},
        {7, "367", {"500", "3072"}},
        {8, "350", {"01", "6", rucA, "agente", "201205", "30.50"}},
    };
    const QList<QChar> controles = {QChar(0), QChar(0x09), QChar(0x0D), QChar(0x1F), QChar(0x7F), QChar(0x85)};
    for (const Registro& r : registros) {
        // Rebuilds the record on each call, so that neither an earlier control character nor a
        // value normalised by ValImporta carries over to the next check.
        auto carga = [&r] {
            CamposImporta campos;
            for (int i = 0; i < r.campos.size(); ++i)
                campos[i + 1] = r.campos[i];
            return campos;
        };
        CamposImporta bueno = carga();
        // The untouched record has to pass first; otherwise the refusals below could come from
        // some other fault and would prove nothing.
        ASSERT_TRUE(ValImporta(r.grupo, r.cas, bueno, reglas)) << r.grupo << " " << r.cas;
        // Tries each field with each control character at its end and at its start: the seven
        // fields of the first record give 7 x 6 x 2 = 84 checks. An empty field ends up holding
        // the control character alone.
        for (int k = 1; k <= r.campos.size(); ++k)
            for (const QChar ch : controles)
                for (const bool delante : {false, true}) {
                    CamposImporta campos = carga();
                    campos[k] = delante ? QString(ch) + campos[k] : campos[k] + ch;
                    EXPECT_FALSE(ValImporta(r.grupo, r.cas, campos, reglas))
                        << "grupo " << r.grupo << " campo " << k << " control " << int(ch.unicode());
                }
    }
    // A field past the record's own ones counts too.
    CamposImporta campos;
    const QStringList base = {"500", "3072"};
    campos[1] = base[0];
    campos[2] = base[1];
    // Fields 1 and 2 form the group 7 record accepted in the loop above, so the NUL in field 40 is
    // the sole cause of refusal.
    campos[40] = QString(QChar(0));
    EXPECT_FALSE(ValImporta(7, "367", campos, reglas));
}

TEST(Digitos, DecimalCountsAndCleaner)
{
    // The minus sign uses up one of the integer places: with 10 allowed, -1234567890 is refused
    // though 1234567890 passes. A decimal count of 0 still lets two through, as 1.12 passes and
    // 1.123 does not. Empty text is accepted.
    struct {
        const char* valor;
        int enteros;
        int decimales;
        bool bien;
    } casos[] = {{"", 10, 2, true}, {"1234567890", 10, 2, true}, {"12345678901", 10, 2, false}, {"1.123", 10, 0, false}, {"1.12", 10, 0, true}, {"-123456789.5", 10, 2, true}, {"-1234567890", 10, 2, false}};
    for (const auto& c : casos) {
        QString v = QString::fromLatin1(c.valor);
        EXPECT_EQ(Valida_Decimal_S(v, c.enteros, c.decimales), c.bien) << c.valor;
    }
    QString s = QStringLiteral("a|b\\c/d\"e~fñÑ^_`");
    // Each replaced character becomes exactly one blank, so the length stays the same and the last
    // blank is not trimmed; the underscore, ñ and Ñ survive.
    EXPECT_EQ(Cadena_Todos_rem742(s, true), QStringLiteral("a b c d e fñÑ _ "));
}

} // namespace
