// Loading the members into the work tables, the agent rows, the totals, all or nothing, and Salir.

#include "BaseImporta.h"

#include "support/CasosMontos.h"

#include "platform/db/FailureHook.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Strings.h"

namespace {

// The boxes of the declaration window as the posting sees them.
class CasillasPrueba : public CasillasImporta {
public:
    std::map<int, QString> texto;
    bool condominios = false;
    QString Texto(int n) const override { return texto.count(n) ? texto.at(n) : QString(); }
    void PonTexto(int n, const QString& t) override { texto[n] = t; }
    rt::Decimal Vale(int n) const override
    {
        QString t = Texto(n);
        t.remove(QLatin1Char(',')).remove(QLatin1Char('(')).remove(QLatin1Char(')'));
        return rt::Val(t).abs();
    }
    void HabilitaCondominios() override { condominios = true; }
};

// The message of an import refused for an amount (3349 or 3421) at `lugar`.
QString Rehusada(int error, const QString& lugar)
{
    return QStringLiteral("Error tecnico: %1\n%2 (%3)\nIntente nuevamente por favor.")
        .arg(error)
        .arg(error == 3421 ? QStringLiteral("Error de conversión del tipo de datos.") : QStringLiteral("Desbordamiento del campo numérico."),
             lugar);
}

class Carga : public BaseImporta {
protected:
    // The members as they stand, imported with the income types `tipos` ticked, refused at the load with the message
    // of `error` at `lugar`, and every table as it was.
    void rehusada(const QString& tipos, int error, const QString& lugar)
    {
        const QStringList antes = todasLasTablas();
        ImportaPersonalizado imp(entorno());
        const MiembrosPersonalizado leidos = LeeArchivoPersonalizado(zip(), nombreZip());
        const db::Result<Importacion> r = imp.Transferencia(leidos, tipos);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(AvisoDeImportacion(r, leidos).texto, Rehusada(error, lugar));
        EXPECT_EQ(todasLasTablas(), antes);
    }
};

TEST_F(Carga, EveryIncomeTypeWritesItsMembersWithTheirValueConventions)
{
    ImportaPersonalizado imp(entorno());
    const MiembrosPersonalizado leidos = LeeArchivoPersonalizado(zip(), nombreZip());
    const db::Result<Importacion> r = imp.Transferencia(leidos, QStringLiteral("111"));
    ASSERT_TRUE(hecha(r));
    EXPECT_TRUE(AvisoDeImportacion(r, leidos).texto.startsWith(QStringLiteral("Su Archivo Personalizado contiene información declarada")));
    const QString a = rucA, b = rucB;
    EXPECT_EQ(filas(QStringLiteral("SELECT * FROM TMP_F0731PAGOS ORDER BY rowid")),
              QStringList({"133|201203|5703|45|2012-04-15|100.00|5.00|105.00|2000.00|1",
                           "133|201204|5751|46|2012-05-15|50.00|0.00|50.00|1000.00|1",
                           "128|201209|5703|88|2012-09-20|40.00|0.00|40.00|<null>|1"}));
    EXPECT_EQ(filas(QStringLiteral("SELECT * FROM TMP_F0731PAGCTA")),
              QStringList({"127|201208|0746|77|2012-08-20|10.00|||20.00|30.00|0.00|30.00|1"}));
    EXPECT_EQ(filas(QStringLiteral("SELECT * FROM TMPF0741DETRTA")), QStringList({"350|01|6|" + a + "|201205|30.50|1"}));
    EXPECT_EQ(filas(QStringLiteral("SELECT * FROM TMP_F0731RETDET ORDER BY rowid")),
              QStringList({"107|6|" + a + "|201206|2|0001|00000123|2012-06-10|75.00|1",
                           "107|6|" + a + "|201206|7|0001|00000124|2012-06-11|-15.00|1"}));
    EXPECT_EQ(filas(QStringLiteral("SELECT casilla, tip_doc_ret, num_RUC, per_tri, mto_retenido FROM TMP_F0731DETRTA ORDER BY rowid")),
              QStringList({"108|6|" + a + "|201207|200.00", "108|6|" + b + "|201207|10.00", "111|6|" + a + "|201207|111.00",
                           "359|6|" + a + "|201209|9.00", "130|6|" + a + "|201210|13.00", "131|6|" + a + "|201211|14.00"}));
    EXPECT_EQ(filas(QStringLiteral("SELECT * FROM TMP_F0735RETCAB ORDER BY rowid")),
              QStringList({"107|6|" + a + "|AGENTE TRES||||60.00|1899-01-01|1",
                           "108|6|" + a + "|AGENTE CUATRO||||200.00|1899-01-01|1",
                           "108|6|" + b + "|AGENTE B||||10.00|1899-01-01|1",
                           "111|6|" + a + "|AGENTE CINCO||||111.00|1899-01-01|1",
                           "522|6|" + b + "|DONATARIO||||500.00|1899-01-01|1",
                           "359|6|" + a + "|AGENTE NUEVE||||9.00|1899-01-01|1",
                           "130|6|" + a + "|AGENTE DIEZ||||13.00|1899-01-01|1",
                           "131|6|" + a + "|AGENTE ONCE||||14.00|1899-01-01|1"}));
    EXPECT_EQ(filas(QStringLiteral("SELECT * FROM TMPF0741RETCAB")), QStringList({"350|01|6|" + a + "|AGENTE DOS|30.50|1"}));
    EXPECT_EQ(filas(QStringLiteral("SELECT * FROM TMP_F0731IMPORTA")), QStringList({"6|" + estado.sRucDeclarante + "|2012|0744"}));

    const std::map<int, QString> totales = {{1, "3000"}, {2, "30.5"}, {3, "60"}, {4, "210"}, {5, "111"}, {6, "500"}, {7, ""}, {8, "30"}, {9, "9"}, {10, "13"}, {11, "14"}, {12, "40"}, {13, ""}, {14, "300"}, {15, "150"}};
    for (const auto& [m, t] : totales)
        EXPECT_EQ(imp.aTotales[m][2], t) << m;
    EXPECT_EQ(imp.aTotales[13][1], QStringLiteral("152"));
    EXPECT_EQ(imp.dImporte3072, rt::Decimal(500));
    EXPECT_EQ(imp.dImporte3073, rt::Decimal(300));
    EXPECT_TRUE(imp.bCargar367 && imp.bCargar167);
}

TEST_F(Carga, UntickedMembersAreCountedButNotWrittenAndGiveNoAgentRows)
{
    ImportaPersonalizado imp(entorno());
    ASSERT_TRUE(hecha(importa(imp, zip(), QStringLiteral("001"))));
    EXPECT_EQ(filas(QStringLiteral("SELECT casilla FROM TMP_F0731DETRTA")), QStringList({"359"}));
    EXPECT_EQ(filas(QStringLiteral("SELECT casilla FROM TMPF0741DETRTA")), QStringList({"350"}));
    EXPECT_EQ(filas(QStringLiteral("SELECT casilla, mto_total FROM TMP_F0735RETCAB")), QStringList({"359|9.00"}));
    EXPECT_EQ(filas(QStringLiteral("SELECT casilla FROM TMPF0741RETCAB")), QStringList({"350"}));
    for (const char* t : {"TMP_F0731PAGOS", "TMP_F0731PAGCTA", "TMP_F0731RETDET"})
        EXPECT_TRUE(filas(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(t))).isEmpty()) << t;
    EXPECT_EQ(imp.aTotales[3][2], QStringLiteral("60"));
    EXPECT_EQ(imp.aTotales[1][2], QStringLiteral("3000"));
    EXPECT_FALSE(imp.bCargar367);
    EXPECT_FALSE(imp.bCargar167);
    EXPECT_EQ(imp.aCargar[14], 0);
}

TEST_F(Carga, EachIncomeTypeAloneWritesOnlyItsMembers)
{
    // Rows written, as "table:box", for the good file under one income type at a time.
    const QString filasEscritas = QStringLiteral(
        "SELECT 'PAGOS:' || casilla FROM TMP_F0731PAGOS UNION ALL SELECT 'PAGCTA:' || casilla FROM TMP_F0731PAGCTA "
        "UNION ALL SELECT 'DETRTA:' || casilla FROM TMP_F0731DETRTA UNION ALL SELECT 'DETRTA741:' || casilla FROM TMPF0741DETRTA "
        "UNION ALL SELECT 'RETDET:' || casilla FROM TMP_F0731RETDET UNION ALL SELECT 'RETCAB:' || casilla FROM TMP_F0735RETCAB "
        "UNION ALL SELECT 'RETCAB741:' || casilla FROM TMPF0741RETCAB ORDER BY 1");
    struct Caso {
        const char* tipos;
        QStringList filas;
        bool cargar367, cargar167;
    } casos[] = {
        {"100", {"PAGOS:133", "PAGOS:133"}, true, false},
        {"010",
         {"DETRTA:108", "DETRTA:108", "DETRTA:111", "DETRTA:130", "DETRTA:131", "PAGCTA:127", "PAGOS:128", "RETCAB:107",
          "RETCAB:108", "RETCAB:108", "RETCAB:111", "RETCAB:130", "RETCAB:131", "RETCAB:522", "RETDET:107", "RETDET:107"},
         false,
         true},
        {"001", {"DETRTA741:350", "DETRTA:359", "RETCAB741:350", "RETCAB:359"}, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipos);
        vaciaTablas();
        ImportaPersonalizado imp(entorno());
        ASSERT_TRUE(hecha(importa(imp, zip(), QString::fromLatin1(c.tipos))));
        EXPECT_EQ(filas(filasEscritas), c.filas);
        // Every member is counted whatever is ticked.
        EXPECT_EQ(imp.aTotales[3][2], QStringLiteral("60"));
        EXPECT_EQ(imp.aTotales[2][2], QStringLiteral("30.5"));
        EXPECT_EQ(imp.bCargar367, c.cargar367);
        EXPECT_EQ(imp.bCargar167, c.cargar167);
    }
}

// Thousands separators are read whole in a fee receipt's amount and in a credit note's; a decimal
// comma in either refuses the file, naming the amount, never loaded as the digits around the comma.
TEST_F(Carga, AVoucherWithADecimalCommaRefusesTheFileAsACreditNoteDoes)
{
    const QByteArray agente = "6|" + rucA.toLatin1() + "|AGENTE TRES|201206|";
    miembros[3] = agente + "02|0001|123|20120610|2,000.00|\r\n" + agente + "07|0001|124|20120611|-1,500.00|\r\n";
    {
        ImportaPersonalizado imp(entorno());
        ASSERT_TRUE(hecha(importa(imp, zip(), QStringLiteral("010"))));
        EXPECT_EQ(filas(QStringLiteral("SELECT num_cp, mto_imp_cp FROM TMP_F0731RETDET ORDER BY rowid")),
                  QStringList({"00000123|2000.00", "00000124|-1500.00"}));
        EXPECT_EQ(filas(QStringLiteral("SELECT mto_total FROM TMP_F0735RETCAB WHERE casilla = '107'")), QStringList({"500.00"}));
        EXPECT_EQ(imp.aTotales[3][2], QStringLiteral("500"));
    }
    const struct {
        QByteArray linea;
        const char* lugar;
    } casos[] = {
        {"02|0001|121|20120610|1,50|", "miembro .003, línea 2, campo 9 = \"1,50\": TMP_F0731RETDET.mto_imp_cp = \"1,50\""},
        {"07|0001|122|20120611|-1,50|", "miembro .003, línea 2, campo 9 = \"-1,50\": TMP_F0731RETDET.mto_imp_cp = \"-1,50\""},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.lugar);
        vaciaTablas();
        miembros[3] = agente + "02|0001|123|20120610|2,000.00|\r\n" + agente + caso.linea + "\r\n";
        ASSERT_NO_FATAL_FAILURE(rehusada(QStringLiteral("010"), 3421, QString::fromUtf8(caso.lugar)));
    }
}

TEST_F(Carga, TheLastAmountOfEachTaxCodeWins)
{
    miembros[14] = "500|3072|\r\n700|3072|\r\n9|3074|\r\n";
    ImportaPersonalizado imp(entorno());
    ASSERT_TRUE(hecha(importa(imp, zip())));
    EXPECT_EQ(imp.dImporte3072, rt::Decimal(700));
    EXPECT_EQ(imp.dImporte3073, rt::Decimal(0));
    EXPECT_EQ(imp.aTotales[14][2], QStringLiteral("700"));
}

TEST_F(Carga, TrailingBlanksAfterTheLastSeparatorLoadAndABlankLineEndsTheMember)
{
    miembros[4] = "6|" + rucA.toLatin1() + "|UNO|201207|1|   \r\n6|" + rucB.toLatin1() + "|DOS|201207|2|  \r\n  \r\n6|"
                  + rucB.toLatin1() + "|TRES|201208|4|\r\n";
    ImportaPersonalizado imp(entorno());
    ASSERT_TRUE(hecha(importa(imp, zip())));
    EXPECT_EQ(filas(QStringLiteral("SELECT mto_retenido FROM TMP_F0731DETRTA WHERE casilla = '108' ORDER BY rowid")),
              QStringList({"1.00", "2.00"}));
    EXPECT_EQ(imp.aTotales[4][2], QStringLiteral("3"));
}

// The taxable base of forms 5712 and 5751 is written as the file gives it: one that is no number
// refuses the file, naming it, before any of its rows stays; an empty one stays empty.
TEST_F(Carga, ATaxableBaseThatIsNoNumberRefusesTheFile)
{
    miembros[1] = "201203|5703|1|20120415|100.00|5.00|0|\r\n201204|5751|2|20120515|50|0||\r\n"
                  "201204|5751|3|20120515|50|0|1X|\r\n";
    const QStringList antes = todasLasTablas();
    ImportaPersonalizado imp(entorno());
    const MiembrosPersonalizado leidos = LeeArchivoPersonalizado(zip(), nombreZip());
    const db::Result<Importacion> r = imp.Transferencia(leidos, QStringLiteral("111"));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(AvisoDeImportacion(r, leidos).texto,
              Rehusada(3421, QStringLiteral("miembro .001, línea 3, campo 7 = \"1X\": TMP_F0731PAGOS.mto_gravado = \"1X\"")));
    EXPECT_EQ(todasLasTablas(), antes);
    EXPECT_TRUE(imp.aTotales[1][2].isEmpty());

    miembros[1] = "201203|5703|1|20120415|100.00|5.00|0|\r\n201204|5751|2|20120515|50|0||\r\n";
    ASSERT_TRUE(hecha(importa(imp, zip())));
    EXPECT_EQ(filas(QStringLiteral("SELECT num_ord, mto_gravado FROM TMP_F0731PAGOS WHERE casilla = '133'")),
              QStringList({"1|2000.00", "2|"}));
    EXPECT_EQ(imp.aTotales[1][2], QStringLiteral("2000"));
    EXPECT_EQ(imp.aTotales[15][2], QStringLiteral("150"));
}

TEST_F(Carga, KeyRefusalsDropTheRecordAndExistingAgentRowsAccumulate)
{
    filaPrevia(); // box 108, agent rucA, 5.00, typed by hand
    const QByteArray a = rucA.toLatin1();
    miembros[4] = "6|" + a + "|X|201207|200|\r\n6|" + a + "|X|201207|50|\r\n0|" + "12345678" + "|null|201207|7|\r\n";
    miembros[3] = "6|" + a + "|T|201206|02|0001|1|20120610|10|\r\n6|" + a + "|T|201206|02|0001|2|20120610|20|\r\n6|" + a
                  + "|T|201206|7|0001|3|20120610|-5|\r\n";
    miembros[2] = "01|6|" + a + "|D|201205|1|\r\n02|6|" + a + "|D|201205|1|\r\n03|06|" + a + "|D|201206|2|\r\n";
    ImportaPersonalizado imp(entorno());
    ASSERT_TRUE(hecha(importa(imp, zip())));
    // The duplicate of the same agent and period is neither stored nor counted.
    EXPECT_EQ(imp.aTotales[4][2], QStringLiteral("207"));
    EXPECT_EQ(filas(QStringLiteral("SELECT tip_doc_ret, num_doc_ret, des_razon, mto_total, ind_importa FROM TMP_F0735RETCAB "
                                   "WHERE casilla = '108' ORDER BY rowid")),
              QStringList({"6|" + rucA + "|PREVIO|205.00|0", "80|12345678|SIN RUC|7.00|1"}));
    // Three vouchers of one agent: one row, the credit note subtracting.
    EXPECT_EQ(filas(QStringLiteral("SELECT mto_total FROM TMP_F0735RETCAB WHERE casilla = '107'")), QStringList({"25.00"}));
    EXPECT_EQ(imp.aTotales[3][2], QStringLiteral("25"));
    // Sources "02" and "03" are refused; one agent under one source.
    EXPECT_EQ(filas(QStringLiteral("SELECT fuente, mto_total FROM TMPF0741RETCAB")), QStringList({"01|1.00"}));
}

// The authority's line for an agent and period the preparer typed in the register meets the typed line under the
// table's key: the typed line is kept, the file's line dropped without a word, and the import is done.
TEST_F(Carga, AFileLineForATypedAgentAndPeriodKeepsTheTypedLine)
{
    filaPrevia(); // box 108, agent rucA, 5.00, typed by hand
    ejecuta(QStringLiteral("INSERT INTO TMP_F0731DETRTA (casilla, tip_doc_ret, num_RUC, per_tri, mto_retenido, ind_importa) "
                           "VALUES ('108', 6, ?, '201207', '5.00', '0')"),
            {rucA});
    const QByteArray a = rucA.toLatin1();
    miembros[4] = "6|" + a + "|X|201207|200|\r\n6|" + a + "|X|201208|30|\r\n";
    ImportaPersonalizado imp(entorno());
    ASSERT_TRUE(hecha(importa(imp, zip())));
    EXPECT_EQ(filas(QStringLiteral("SELECT per_tri, mto_retenido, ind_importa FROM TMP_F0731DETRTA WHERE casilla = '108' "
                                   "ORDER BY per_tri")),
              QStringList({"201207|5.00|0", "201208|30.00|1"}));
    EXPECT_EQ(imp.aTotales[4][2], QStringLiteral("30"));
    EXPECT_EQ(filas(QStringLiteral("SELECT mto_total FROM TMP_F0735RETCAB WHERE casilla = '108'")), QStringList({"35.00"}));
}

// An agent's total already stored (typed, or written by another program) is read as every stored
// amount is: its thousands separators whole; a text that is no amount refuses the file, naming it,
// the row left as it was, never added to as the digits around its comma.
TEST_F(Carga, AnAgentsStoredTotalIsReadByTheAmountRule)
{
    const struct {
        const char* previo;
        const char* queda;
        const char* mensaje; // "" when the file loads
    } casos[] = {{"1,500.00", "1700.00", ""},
                 {"1,50", "1,50",
                  "Error tecnico: 3421\nError de conversión del tipo de datos. (miembro .004, línea 1: "
                  "TMP_F0735RETCAB.mto_total = \"1,50\")\nIntente nuevamente por favor."}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.previo);
        vaciaTablas();
        filaPrevia(); // box 108, agent rucA
        ejecuta(QStringLiteral("UPDATE TMP_F0735RETCAB SET mto_total = ?"), {QString::fromLatin1(caso.previo)});
        const QStringList antes = todasLasTablas();
        ImportaPersonalizado imp(entorno());
        const MiembrosPersonalizado leidos = LeeArchivoPersonalizado(zip(), nombreZip());
        const db::Result<Importacion> r = imp.Transferencia(leidos, QStringLiteral("111"));
        EXPECT_EQ(filas(QStringLiteral("SELECT mto_total FROM TMP_F0735RETCAB WHERE casilla = '108' AND num_doc_ret = ?"), {rucA}),
                  QStringList({QString::fromLatin1(caso.queda)}));
        if (*caso.mensaje) {
            ASSERT_FALSE(r.ok());
            EXPECT_EQ(AvisoDeImportacion(r, leidos).texto, QString::fromUtf8(caso.mensaje));
            EXPECT_EQ(todasLasTablas(), antes);
        } else {
            ASSERT_TRUE(hecha(r));
            EXPECT_EQ(filas(QStringLiteral("SELECT count(*) FROM TMP_F0731DETRTA WHERE casilla = '108'")), QStringList({"2"}));
        }
    }
}

TEST_F(Carga, AValueTheTableCannotTakeEndsItsMemberOnly)
{
    // A 20-character document number passes the checks of box 108 but not the 15-character column.
    miembros[4] = "6|" + rucA.toLatin1() + "|UNO|201207|1|\r\n0|12345678901234567890|DOS|201207|2|\r\n6|" + rucB.toLatin1()
                  + "|TRES|201207|4|\r\n";
    ImportaPersonalizado imp(entorno());
    ASSERT_TRUE(hecha(importa(imp, zip())));
    EXPECT_EQ(filas(QStringLiteral("SELECT mto_retenido FROM TMP_F0731DETRTA WHERE casilla = '108'")), QStringList({"1.00"}));
    EXPECT_EQ(imp.aTotales[4][2], QStringLiteral("1"));
    EXPECT_EQ(imp.aTotales[5][2], QStringLiteral("111")); // the next member loads
}

// Vouchers of one agent at the largest amount a record may carry: the agent's total outgrows its
// column (twelve whole digits) with 101 of them, or with 100 when the agent already had a row typed by
// hand. The file is refused, naming the agent's last record and the total it would make, and nothing
// of it stays; the largest total the column holds loads.
TEST_F(Carga, AnAgentTotalItsColumnCannotHoldRefusesTheFile)
{
    struct Caso {
        int vales;
        const char* previo; // the hand-typed total of the agent, "" for none
        const char* lugar;  // "" when the file loads
    } casos[] = {
        {101, "", "miembro .003, línea 101, campo 9 = \"9999999999\": TMP_F0735RETCAB.mto_total = \"1009999999899.00\""},
        {101, "100.00", "miembro .003, línea 101, campo 9 = \"9999999999\": TMP_F0735RETCAB.mto_total = \"1009999999999.00\""},
        {100, "100.00", "miembro .003, línea 100, campo 9 = \"9999999999\": TMP_F0735RETCAB.mto_total = \"1000000000000.00\""},
        {100, "", ""},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.lugar);
        vaciaTablas();
        QByteArray vales;
        for (int i = 1; i <= caso.vales; ++i)
            vales += "6|" + rucA.toLatin1() + "|T|201206|02|0001|" + QByteArray::number(i) + "|20120610|9999999999|\r\n";
        miembros[3] = vales;
        if (*caso.previo)
            ejecuta(QStringLiteral("INSERT INTO TMP_F0735RETCAB (casilla, tip_doc_ret, num_doc_ret, des_razon, mto_total, "
                                   "fec_donacion, ind_importa) VALUES ('107', 6, ?, 'PREVIO', ?, '1899-12-30', '0')"),
                    {rucA, QString::fromLatin1(caso.previo)});
        const QStringList antes = todasLasTablas();
        ImportaPersonalizado imp(entorno());
        const MiembrosPersonalizado leidos = LeeArchivoPersonalizado(zip(), nombreZip());
        const db::Result<Importacion> r = imp.Transferencia(leidos, QStringLiteral("111"));
        if (!*caso.lugar) {
            ASSERT_TRUE(hecha(r));
            EXPECT_EQ(filas(QStringLiteral("SELECT count(*) FROM TMP_F0731RETDET")), QStringList({"100"}));
            EXPECT_EQ(filas(QStringLiteral("SELECT mto_total FROM TMP_F0735RETCAB WHERE casilla = '107'")),
                      QStringList({"999999999900.00"}));
            continue;
        }
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(AvisoDeImportacion(r, leidos).texto, Rehusada(3349, QString::fromUtf8(caso.lugar)));
        EXPECT_EQ(todasLasTablas(), antes);
    }
}

TEST_F(Carga, DocumentNumbersWithANulAreRefused)
{
    // A NUL in a document number would reach the table, which compares texts only up to a NUL in both:
    // such records are refused by the validation, and nothing of them is stored.
    const QByteArray nul(1, '\0');
    miembros[4] = "0|AB" + nul + nul + "CD|UNO|201207|10|\r\n0|AB" + nul + nul + "EF|DOS|201208|5|\r\n";
    ImportaPersonalizado imp(entorno());
    ASSERT_TRUE(hecha(importa(imp, zip())));
    EXPECT_EQ(filas(QStringLiteral("SELECT count(*) FROM TMP_F0731DETRTA WHERE casilla = '108'")), QStringList({"0"}));
    EXPECT_EQ(imp.aTotales[4][2], QString());
    EXPECT_EQ(filas(QStringLiteral("SELECT des_razon, mto_total FROM TMP_F0735RETCAB WHERE casilla = '108'")),
              QStringList());
}

TEST_F(Carga, AFailureAtAnyStatementLeavesTheWorkTablesAsTheyWere)
{
    filaPrevia();
    const QString antes = volcado();
    const MiembrosPersonalizado m = LeeArchivoPersonalizado(zip(), nombreZip());
    ASSERT_TRUE(m.correcto());
    for (db::failure::Phase fase : {db::failure::Phase::Step, db::failure::Phase::Prepare, db::failure::Phase::Commit}) {
        db::failure::reset();
        {
            ImportaPersonalizado limpio(entorno());
            ASSERT_TRUE(hecha(limpio.Transferencia(m, QStringLiteral("111"))));
        }
        const long long total = db::failure::counts().of(fase);
        ASSERT_GT(total, 0);
        const QString despues = volcado();
        // Back to the state before, through a rollback of our own.
        {
            db::failure::reset();
            ejecuta(QStringLiteral("DELETE FROM TMP_F0731PAGOS; DELETE FROM TMP_F0731PAGCTA; DELETE FROM TMP_F0731DETRTA; "
                                   "DELETE FROM TMPF0741DETRTA; DELETE FROM TMP_F0731RETDET; DELETE FROM TMPF0741RETCAB; "
                                   "DELETE FROM TMP_F0731IMPORTA; DELETE FROM TMP_F0735RETCAB WHERE ind_importa = '1'; "
                                   "UPDATE TMP_F0735RETCAB SET mto_total = '5.00'; DELETE FROM TMP_F0735DIFCAS"));
        }
        for (long long n = 1; n <= total; ++n) {
            db::failure::failAt(n, fase);
            ImportaPersonalizado imp(entorno());
            const db::Result<Importacion> r = imp.Transferencia(m, QStringLiteral("111"));
            ASSERT_TRUE(db::failure::fired()) << n;
            ASSERT_FALSE(r.ok()) << n;
            EXPECT_EQ(r.error().number, db::jet::DiskError) << n;
            EXPECT_TRUE(AvisoDeImportacion(r, m).texto.startsWith(QStringLiteral("Error tecnico: 3043"))) << n;
            EXPECT_TRUE(imp.aTotales[1][2].isEmpty() && imp.aTotales[15][2].isEmpty()) << n;
            db::failure::reset();
            ASSERT_EQ(volcado(), antes) << "statement " << n;
        }
        EXPECT_NE(despues, antes);
    }
}

TEST_F(Carga, SalirPostsTheTotalsAndRecordsTheImportedAmounts)
{
    ImportaPersonalizado imp(entorno());
    ASSERT_TRUE(hecha(importa(imp, zip(), QStringLiteral("111"))));
    CasillasPrueba c;
    c.texto[108] = QStringLiteral("1,000");
    c.texto[128] = QStringLiteral("(5)");
    c.texto[367] = QStringLiteral("99");
    ASSERT_TRUE(imp.Salir(c).ok());
    const std::map<int, QString> esperado = {
        {100, "3,000"}, {133, "(150)"}, {350, "31"}, {107, "60"}, {108, "1,210"}, {111, "111"}, {522, "(500)"}, {127, "(30)"}, {359, "(9)"}, {130, "(13)"}, {131, "(14)"}, {128, "(45)"}, {367, "500"}, {167, "300"}};
    EXPECT_EQ(c.texto, esperado);
    EXPECT_TRUE(c.condominios);
    EXPECT_EQ(filas(QStringLiteral("SELECT casilla, Mto_importa, Mto_declar, Ind_diferen FROM TMP_F0735DIFCAS ORDER BY casilla")),
              QStringList({"100|3000|<null>|<null>", "107|60|<null>|<null>", "108|210|<null>|<null>", "111|111|<null>|<null>",
                           "127|30|<null>|<null>", "128|40|<null>|<null>", "130|13|<null>|<null>", "131|14|<null>|<null>",
                           "133|150|<null>|<null>", "167|300|<null>|0", "350|31|<null>|<null>", "359|9|<null>|<null>",
                           "367|500|<null>|0", "522|500|<null>|<null>"}));
}

TEST_F(Carga, SalirOfUntickedMembersRecordsWithoutPosting)
{
    ImportaPersonalizado imp(entorno());
    ASSERT_TRUE(hecha(importa(imp, zip(), QStringLiteral("001"))));
    CasillasPrueba c;
    ASSERT_TRUE(imp.Salir(c).ok());
    const std::map<int, QString> esperado = {{350, "31"}, {359, "(9)"}};
    EXPECT_EQ(c.texto, esperado);
    EXPECT_EQ(filas(QStringLiteral("SELECT count(*) FROM TMP_F0735DIFCAS")), QStringList({"14"}));
}

TEST_F(Carga, SalirAfterARefusedImportPostsNothingButBox107)
{
    auto sin = miembros;
    sin.erase(13);
    ImportaPersonalizado imp(entorno());
    EXPECT_EQ(importa(imp, ConstruyeZip(entradas(sin)), QStringLiteral("010")).valueOr(Importacion::Hecha), Importacion::ArchivoRechazado);
    CasillasPrueba c;
    ASSERT_TRUE(imp.Salir(c).ok());
    EXPECT_EQ(c.texto, (std::map<int, QString>{{107, ""}}));
    EXPECT_TRUE(filas(QStringLiteral("SELECT * FROM TMP_F0735DIFCAS")).isEmpty());
    // Salir without any import changes nothing.
    ImportaPersonalizado nada(entorno());
    CasillasPrueba c2;
    ASSERT_TRUE(nada.Salir(c2).ok());
    EXPECT_TRUE(c2.texto.empty());
}

// After a load that committed, Salir neither writes nor reads: the imported amounts and the sum of
// box 107 were recorded with the load, in its transaction, so no failure can come between a load
// and the boxes it posts. Armed to fail at its first statement of each phase, Salir fires nothing
// and posts as a clean run.
TEST_F(Carga, SalirAfterALoadRunsNoStatementAndPostsAsACleanRun)
{
    ImportaPersonalizado imp(entorno());
    ASSERT_TRUE(hecha(importa(imp, zip(), QStringLiteral("111"))));
    const QString tablas = volcado();
    EXPECT_EQ(filas(QStringLiteral("SELECT count(*) FROM TMP_F0735DIFCAS")), QStringList({"14"}));
    db::failure::reset();
    CasillasPrueba limpia;
    ASSERT_TRUE(imp.Salir(limpia).ok());
    for (db::failure::Phase fase : {db::failure::Phase::Step, db::failure::Phase::Prepare, db::failure::Phase::Commit})
        EXPECT_EQ(db::failure::counts().of(fase), 0);
    ASSERT_EQ(limpia.texto.count(107), 1U);
    EXPECT_EQ(limpia.texto[107], QStringLiteral("60"));
    for (db::failure::Phase fase : {db::failure::Phase::Step, db::failure::Phase::Prepare, db::failure::Phase::Commit}) {
        CasillasPrueba c;
        db::failure::failAt(1, fase);
        EXPECT_TRUE(imp.Salir(c).ok());
        EXPECT_FALSE(db::failure::fired());
        db::failure::reset();
        EXPECT_EQ(c.texto, limpia.texto);
    }
    EXPECT_EQ(volcado(), tablas);
}

// A total its box cannot hold once added to what the box shows (twelve digits), whether a member's
// total or the sum of box 107's agents, is refused naming the box: the load is rolled back, with the
// amounts it would record, and Salir, also when the load was checked without the boxes, posts nothing.
TEST_F(Carga, ATotalItsBoxCannotHoldIsRefusedBeforeAnythingIsPostedOrWritten)
{
    const MiembrosPersonalizado m = LeeArchivoPersonalizado(zip(), nombreZip());
    struct Caso {
        int casilla, muestra; // the box and what it shows before the import
        const char* texto;
        const char* agente107; // a hand-typed agent total of box 107, "" for none
        int rehusada;          // the box named, 0 when the import posts
    } casos[] = {
        {108, 108, "999,999,999,999", "", 108},
        {133, 133, "(999,999,999,900)", "", 133},
        {107, 108, "", "999999999999.00", 107},
        {108, 108, "999,999,999,789", "", 0}, // 210 more: the largest amount the box holds
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.casilla);
        vaciaTablas();
        ejecuta(QStringLiteral("DELETE FROM TMP_F0735DIFCAS"));
        if (*caso.agente107)
            ejecuta(QStringLiteral("INSERT INTO TMP_F0735RETCAB (casilla, tip_doc_ret, num_doc_ret, des_razon, mto_total, "
                                   "fec_donacion, ind_importa) VALUES ('107', 6, ?, 'PREVIO', ?, '1899-12-30', '0')"),
                    {rucB, QString::fromLatin1(caso.agente107)});
        CasillasPrueba c;
        c.texto[caso.muestra] = QString::fromLatin1(caso.texto);
        const auto antes = c.texto;
        const QString tablas = volcado();

        ImportaPersonalizado imp(entorno());
        const db::Result<Importacion> r = imp.Transferencia(m, QStringLiteral("111"), &c);
        if (caso.rehusada == 0) {
            ASSERT_TRUE(hecha(r));
            ASSERT_TRUE(imp.Salir(c).ok());
            EXPECT_EQ(c.texto[108], QStringLiteral("999,999,999,999"));
            continue;
        }
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().number, db::jet::NumericOverflow);
        EXPECT_EQ(AvisoDeImportacion(r, m).texto,
                  QStringLiteral("Error tecnico: 3349\nDesbordamiento del campo numérico. (casilla %1)\nIntente nuevamente por favor.")
                      .arg(caso.rehusada));
        EXPECT_EQ(volcado(), tablas);
        EXPECT_TRUE(imp.Salir(c).ok());
        EXPECT_EQ(c.texto, antes);
        EXPECT_FALSE(c.condominios);
        EXPECT_EQ(volcado(), tablas);

        // Loaded without the boxes (the window always gives them), the same totals are refused by Salir
        // before it posts anything.
        vaciaTablas();
        if (*caso.agente107)
            ejecuta(QStringLiteral("INSERT INTO TMP_F0735RETCAB (casilla, tip_doc_ret, num_doc_ret, des_razon, mto_total, "
                                   "fec_donacion, ind_importa) VALUES ('107', 6, ?, 'PREVIO', ?, '1899-12-30', '0')"),
                    {rucB, QString::fromLatin1(caso.agente107)});
        ImportaPersonalizado sinCasillas(entorno());
        if (*caso.agente107) {
            // The sum of box 107 is checked against a blank box as well.
            EXPECT_EQ(sinCasillas.Transferencia(m, QStringLiteral("111")).error().number, db::jet::NumericOverflow);
            continue;
        }
        ASSERT_TRUE(hecha(sinCasillas.Transferencia(m, QStringLiteral("111"))));
        const db::DbError e = sinCasillas.Salir(c);
        EXPECT_EQ(e.number, db::jet::NumericOverflow);
        EXPECT_EQ(e.description, QStringLiteral("Desbordamiento del campo numérico. (casilla %1)").arg(caso.rehusada));
        EXPECT_EQ(c.texto, antes);
    }
}

TEST_F(Carga, SumOfAColumnChecksItsNames)
{
    ImportaPersonalizado imp(entorno());
    EXPECT_EQ(imp.SumaColumna(QStringLiteral("TMP_F0735RETCAB"), QStringLiteral("mto_total"), QStringLiteral("107")).value(), std::nullopt);
    filaPrevia();
    EXPECT_EQ(imp.SumaColumna(QStringLiteral("TMP_F0735RETCAB"), QStringLiteral("mto_total"), QString()).value(), rt::Decimal(5));
    EXPECT_EQ(imp.SumaColumna(QStringLiteral("CAB; DROP TABLE CAB"), QStringLiteral("mto_total"), QString()).error().number,
              db::jet::TableNotFound);
    EXPECT_EQ(imp.SumaColumna(QStringLiteral("TMP_F0735RETCAB"), QStringLiteral("1) FROM CAB --"), QString()).error().number,
              db::jet::TableNotFound);
    // Box 358 has no imported amount to record: nothing is written, and nothing failed.
    const QStringList antes = filas(QStringLiteral("SELECT * FROM TMP_F0735DIFCAS"));
    EXPECT_TRUE(imp.GrabarMontos(QStringLiteral("358"), QStringLiteral("10")).ok());
    EXPECT_EQ(filas(QStringLiteral("SELECT * FROM TMP_F0735DIFCAS")), antes);
}

// An agent's stored total, planted with every case of its column under each kind of agent total the
// import adds to (box 108's, box 107's, where credit notes may leave it negative, and box 350's), read
// before the import adds to it by the register amount rule of the column: one the rule refuses (a
// negative total of a box that has none, a wider one, no number) refuses the file naming it, with the
// row and every table left as they were; one it reads gets the file's amounts on top, and the widest
// one no longer fits once they are added.
struct TotalDeAgente {
    const char* tabla;
    const char* signo; // the row's kind, as the cases give it
    const char* casilla;
    int miembro, linea, campo; // the agent's last record and its amount field
    const char* texto;         // that field, as the file gives it
    const char* delFile;       // what the file adds to the agent
    const char* masAncho;      // the total the widest stored one would make with the file's amounts
};
const TotalDeAgente kTotalesDeAgente[] = {
    {"TMP_F0735RETCAB", "108", "108", 4, 1, 5, "200", "200", "1000000000199.99"},
    {"TMP_F0735RETCAB", "107", "107", 3, 2, 9, "-15", "60", "1000000000059.99"},
    {"TMPF0741RETCAB", "", "350", 2, 1, 6, "30.50", "30.5", "1000000000030.49"},
};

class TotalesDeAgente : public Carga, public ::testing::WithParamInterface<CasoMonto> {};

TEST_P(TotalesDeAgente, AnAgentsStoredTotalIsReadByTheRuleOfItsColumn)
{
    const CasoMonto& c = GetParam();
    const TotalDeAgente* t = nullptr;
    for (const TotalDeAgente& k : kTotalesDeAgente)
        if (c.tabla == QLatin1String(k.tabla) && c.signo.toString() == QLatin1String(k.signo))
            t = &k;
    ASSERT_TRUE(t);
    vaciaTablas();
    if (c.tabla == QLatin1String("TMPF0741RETCAB"))
        ejecuta(QStringLiteral("INSERT INTO TMPF0741RETCAB (casilla, fuente, tip_doc_ret, num_doc_ret, des_razon, mto_total, "
                               "ind_importa) VALUES ('350', '01', 6, ?, 'PREVIO', ?, '0')"),
                {rucA, c.guardado});
    else
        ejecuta(QStringLiteral("INSERT INTO TMP_F0735RETCAB (casilla, tip_doc_ret, num_doc_ret, des_razon, des_ape_pat, "
                               "des_ape_mat, des_nombres, mto_total, fec_donacion, ind_importa) "
                               "VALUES (?, 6, ?, 'PREVIO', '', '', '', ?, '1899-12-30', '0')"),
                {QString::fromLatin1(t->casilla), rucA, c.guardado});
    const QString total = QStringLiteral("SELECT mto_total FROM %1 WHERE casilla = ? AND num_doc_ret = ?").arg(c.tabla);
    const QStringList antes = todasLasTablas();
    ImportaPersonalizado imp(entorno());
    const MiembrosPersonalizado leidos = LeeArchivoPersonalizado(zip(), nombreZip());
    const db::Result<Importacion> r = imp.Transferencia(leidos, QStringLiteral("111"));
    const QString miembro = QStringLiteral("miembro .%1, línea 1").arg(t->miembro, 3, 10, QLatin1Char('0'));
    const QString ultimo = QStringLiteral("miembro .%1, línea %2").arg(t->miembro, 3, 10, QLatin1Char('0')).arg(t->linea);
    const bool masAncho = QString::fromLatin1(c.nombre).endsWith(QLatin1String("_MasAncho"));
    if (c.error != 0 || masAncho) {
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(AvisoDeImportacion(r, leidos).texto,
                  c.error != 0 ? Rehusada(c.error, QStringLiteral("%1: %2.mto_total = \"%3\"").arg(miembro, c.tabla, c.guardado))
                               : Rehusada(3349, QStringLiteral("%1, campo %2 = \"%3\": %4.mto_total = \"%5\"")
                                                    .arg(ultimo)
                                                    .arg(t->campo)
                                                    .arg(QLatin1String(t->texto), c.tabla, QLatin1String(t->masAncho))));
        EXPECT_EQ(todasLasTablas(), antes);
        return;
    }
    ASSERT_TRUE(hecha(r));
    const rt::Decimal esperado = rt::Val(QString::fromLatin1(c.leido)) + rt::Val(QString::fromLatin1(t->delFile));
    EXPECT_EQ(filas(total, {QString::fromLatin1(t->casilla), rucA}), QStringList({rt::Format(esperado, QStringLiteral("#########0.#0"))}));
}

std::vector<CasoMonto> CasosDeTotalDeAgente()
{
    std::vector<CasoMonto> r;
    for (const CasoMonto& c : CasosMontos({ClaseMonto::Columna}))
        for (const TotalDeAgente& k : kTotalesDeAgente)
            if (c.tabla == QLatin1String(k.tabla) && c.signo.toString() == QLatin1String(k.signo))
                r.push_back(c);
    return r;
}

INSTANTIATE_TEST_SUITE_P(Columnas, TotalesDeAgente, ::testing::ValuesIn(CasosDeTotalDeAgente()), NombreCasoMonto());

// Every amount column the import writes from a field of the file, the field planted with every case of
// the column: an amount the column's rule refuses (no number, wider than the column, negative where
// the column has no sign) refuses the file, naming the member, the line, the field and its text and
// the column with what it would hold, and every table stays as it was; one it reads is stored as
// read, one more digit than the import's own field test once let through included. A blank required
// amount drops its record as before. A credit note is stored negative whatever its sign in the file,
// so the widest positive amount of its column is no case of the file.
struct CampoDeColumna {
    const char* tabla;
    const char* columna;
    const char* signo; // the row's kind, as the cases give it
    const char* casilla;
    int miembro, campo;
    const char* antes; // the record around the field
    const char* despues;
};
const CampoDeColumna kCamposDeColumna[] = {
    {"TMP_F0731PAGOS", "mto_trib", "", "128", 12, 5, "201209|5703|88|20120920|", "|0|"},
    {"TMP_F0731PAGOS", "mto_int", "", "128", 12, 6, "201209|5703|88|20120920|40|", "|"},
    {"TMP_F0731PAGOS", "mto_gravado", "", "133", 1, 7, "201204|5751|46|20120515|50|0|", "|"},
    {"TMP_F0731PAGCTA", "mto_sal", "", "127", 8, 5, "201208|0746|77|20120820|", "|||20||"},
    {"TMP_F0731PAGCTA", "mto_com", "", "127", 8, 6, "201208|0746|77|20120820|10|", "||20||"},
    {"TMP_F0731PAGCTA", "mto_otr", "", "127", 8, 7, "201208|0746|77|20120820|10||", "|20||"},
    {"TMP_F0731PAGCTA", "mto_sin_int", "", "127", 8, 8, "201208|0746|77|20120820|10|||", "||"},
    {"TMP_F0731DETRTA", "mto_retenido", "", "108", 4, 5, "6|RUC|AGENTE CUATRO|201207|", "|"},
    {"TMPF0741DETRTA", "mto_retenido", "", "350", 2, 6, "01|6|RUC|AGENTE DOS|201205|", "|"},
    {"TMP_F0731RETDET", "mto_imp_cp", "7", "107", 3, 9, "6|RUC|AGENTE TRES|201206|07|0001|124|20120611|", "|"},
    {"TMP_F0731RETDET", "mto_imp_cp", "1", "107", 3, 9, "6|RUC|AGENTE TRES|201206|02|0001|123|20120610|", "|"},
    {"TMP_F0735RETCAB", "mto_total", "519", "522", 6, 5, "6|RUC|DONATARIO|X|", "|"},
};

const CampoDeColumna* CampoDe(const CasoMonto& c)
{
    for (const CampoDeColumna& k : kCamposDeColumna)
        if (c.tabla == QLatin1String(k.tabla) && c.columna == QLatin1String(k.columna) && c.signo.toString() == QLatin1String(k.signo))
            return &k;
    return nullptr;
}

class MontosImportados : public Carga, public ::testing::WithParamInterface<CasoMonto> {};

TEST_P(MontosImportados, AnImportedAmountIsReadByTheRuleOfItsColumn)
{
    const CasoMonto& c = GetParam();
    const CampoDeColumna* k = CampoDe(c);
    ASSERT_TRUE(k);
    const bool notaDeCredito = QLatin1String(k->signo) == QLatin1String("7");
    miembros[k->miembro] = (QString::fromLatin1(k->antes).replace(QStringLiteral("RUC"), rucA) + c.guardado
                            + QString::fromLatin1(k->despues) + QStringLiteral("\r\n"))
                               .toLatin1();
    vaciaTablas();
    const QStringList antes = todasLasTablas();
    ImportaPersonalizado imp(entorno());
    const MiembrosPersonalizado leidos = LeeArchivoPersonalizado(zip(), nombreZip());
    const db::Result<Importacion> r = imp.Transferencia(leidos, QStringLiteral("111"));
    if (QLatin1String(k->signo) == QLatin1String("1") && QString::fromLatin1(c.nombre).endsWith(QLatin1String("_MasAncho"))) {
        // The widest voucher its column takes rounds to thirteen whole digits in box 107, which refuses it.
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(AvisoDeImportacion(r, leidos).texto, Rehusada(3349, QStringLiteral("casilla 107")));
        EXPECT_EQ(todasLasTablas(), antes);
        return;
    }
    if (c.error != 0) {
        // What the column would hold: the amount with its cents, a credit note's made negative; a text
        // that is no number as it is. The record's fields are read upper-cased.
        QString escrito = c.guardado.toUpper();
        if (c.error != 3421) {
            if (!escrito.contains(QLatin1Char('.')))
                escrito += QStringLiteral(".00");
            if (notaDeCredito && !escrito.startsWith(QLatin1Char('-')))
                escrito.prepend(QLatin1Char('-'));
        }
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(AvisoDeImportacion(r, leidos).texto,
                  Rehusada(c.error, QStringLiteral("miembro .%1, línea 1, campo %2 = \"%3\": %4.%5 = \"%6\"")
                                        .arg(k->miembro, 3, 10, QLatin1Char('0'))
                                        .arg(k->campo)
                                        .arg(c.guardado.toUpper(), c.tabla, c.columna, escrito)));
        EXPECT_EQ(todasLasTablas(), antes);
        return;
    }
    ASSERT_TRUE(hecha(r));
    const QStringList guardados =
        filas(QStringLiteral("SELECT %1 FROM %2 WHERE casilla = ?").arg(c.columna, c.tabla), {QString::fromLatin1(k->casilla)});
    if (QString::fromLatin1(c.leido).isEmpty())
        return; // a blank amount: its record's own rule says whether the record is kept
    ASSERT_EQ(guardados.size(), 1);
    EXPECT_EQ(rt::Val(guardados[0]), rt::Val(QString::fromLatin1(c.leido))) << guardados[0].toStdString();
}

std::vector<CasoMonto> CasosDeMontoImportado()
{
    std::vector<CasoMonto> r;
    for (const CasoMonto& c : CasosMontos({ClaseMonto::Columna}))
        if (const CampoDeColumna* k = CampoDe(c))
            if (!(QLatin1String(k->signo) == QLatin1String("7") && QString::fromLatin1(c.nombre).endsWith(QLatin1String("_MasAncho"))))
                r.push_back(c);
    return r;
}

INSTANTIATE_TEST_SUITE_P(Columnas, MontosImportados, ::testing::ValuesIn(CasosDeMontoImportado()), NombreCasoMonto());

// An amount of more decimals than its column keeps, in any field the import writes into a column, or making
// an agent's total with the total stored under the agent, is never stored rounded: it refuses the file,
// naming the member, the line, the field and its text and the column with the amount in full (a credit
// note's negative), and every table stays as it was. A zero past the cents rounds nothing and is stored.
TEST_F(Carga, AnAmountItsColumnWouldRoundRefusesTheFile)
{
    for (const CampoDeColumna& k : kCamposDeColumna) {
        SCOPED_TRACE(std::string(k.tabla) + "." + k.columna + " " + k.signo);
        const bool notaDeCredito = QLatin1String(k.signo) == QLatin1String("7");
        miembros = MiembrosBuenos(rucA, rucB);
        auto registro = [&](const char* monto) {
            return (QString::fromLatin1(k.antes).replace(QStringLiteral("RUC"), rucA) + QLatin1String(monto) + QString::fromLatin1(k.despues)
                    + QStringLiteral("\r\n"))
                .toLatin1();
        };
        miembros[k.miembro] = registro("1.005");
        vaciaTablas();
        ASSERT_NO_FATAL_FAILURE(rehusada(QStringLiteral("111"), 3349,
                                         QStringLiteral("miembro .%1, línea 1, campo %2 = \"1.005\": %3.%4 = \"%5\"")
                                             .arg(k.miembro, 3, 10, QLatin1Char('0'))
                                             .arg(k.campo)
                                             .arg(QLatin1String(k.tabla), QLatin1String(k.columna),
                                                  notaDeCredito ? QStringLiteral("-1.005") : QStringLiteral("1.005"))));
        miembros[k.miembro] = registro("1.000");
        ImportaPersonalizado imp(entorno());
        ASSERT_TRUE(hecha(importa(imp, zip())));
        EXPECT_EQ(filas(QStringLiteral("SELECT %1 FROM %2 WHERE casilla = ?").arg(QLatin1String(k.columna), QLatin1String(k.tabla)),
                        {QString::fromLatin1(k.casilla)}),
                  QStringList{notaDeCredito ? QStringLiteral("-1.00") : QStringLiteral("1.00")});
    }

    // An agent whose stored total has a third decimal: the file's amounts on top of it would be stored rounded.
    miembros = MiembrosBuenos(rucA, rucB);
    vaciaTablas();
    ejecuta(QStringLiteral("INSERT INTO TMP_F0735RETCAB (casilla, tip_doc_ret, num_doc_ret, des_razon, des_ape_pat, des_ape_mat, "
                           "des_nombres, mto_total, fec_donacion, ind_importa) VALUES ('108', 6, ?, 'PREVIO', '', '', '', '5.005', "
                           "'1899-12-30', '0')"),
            {rucA});
    ASSERT_NO_FATAL_FAILURE(rehusada(QStringLiteral("111"), 3349,
                                     QStringLiteral("miembro .004, línea 1, campo 5 = \"200\": TMP_F0735RETCAB.mto_total = \"205.005\"")));
}

} // namespace
