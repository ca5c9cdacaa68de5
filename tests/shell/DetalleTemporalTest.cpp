#include "BaseShell.h"

// The payments detail, its sent twin and its work copy (and those of the foreign investments) as the
// installer makes them. A payment row copies from its box (position 4; 5 in the sent twin, after
// Correl) to its import mark (13; 14) into the work copy's ten fields.
class DetalleTemporal : public BaseShell {
protected:
    DetalleTemporal() : BaseShell(kvtest::Tables::HostAndModule) {}

    void SetUp() override
    {
        BaseShell::SetUp();
        estado.sRucDeclarante = QStringLiteral("10123456781");
    }

    void pago(const char* ruc, const char* casilla, const char* monto)
    {
        sql(QStringLiteral("INSERT INTO F0731PAGOS (tip_doc_d, doc_id_d, periodo, formulario, casilla, per_tri, num_for, "
                           "num_ord, mto_trib, ind_importa, cnumero) "
                           "VALUES (6, ?, '2012', '0744', ?, '201201', '1662', '1', ?, '0', '000000')"),
            {QString::fromLatin1(ruc), QString::fromLatin1(casilla), QString::fromLatin1(monto)});
    }
    // A row of the work copy; `orden` tells rows of one box apart.
    void temporal(const char* casilla, const char* monto, int orden = 1)
    {
        sql(QStringLiteral("INSERT INTO TMP_F0731PAGOS (casilla, per_tri, num_for, num_ord, mto_trib, ind_importa) "
                           "VALUES (?, '201201', '1662', ?, ?, '0')"),
            {QString::fromLatin1(casilla), QString::number(orden), QString::fromLatin1(monto)});
    }
};

TEST_F(DetalleTemporal, CopiesTheDeclarationsRowsByPosition)
{
    pago("10123456781", "130", "100.50");
    pago("10123456781", "131", "20");
    pago("20999999991", "130", "999");
    temporal("107", "1"); // rows already there stay
    db::DbError e;
    ASSERT_TRUE(CopiaDetalleTemporal(estado, QStringLiteral("F0731PAGOS"), QStringLiteral("HF0731PAGOS"),
                                     QStringLiteral("TMP_F0731PAGOS"), 4, 13, &e))
        << e.description.toStdString();
    EXPECT_EQ(CuentaFilas(estado.dbBase.get(), QStringLiteral("TMP_F0731PAGOS")), 3);
    EXPECT_EQ(SumaCampo(estado.dbBase.get(), QStringLiteral("TMP_F0731PAGOS"), QStringLiteral("mto_trib"), QStringLiteral("130")),
              QStringLiteral("100.5"));
    EXPECT_EQ(SumaCampo(estado.dbBase.get(), QStringLiteral("TMP_F0731PAGOS"), QStringLiteral("mto_trib"), QStringLiteral(" ")),
              QStringLiteral("121.5"));
    // The sums read the table they name: the declaration's own rows sum otherwise.
    EXPECT_EQ(SumaCampo(estado.dbBase.get(), QStringLiteral("F0731PAGOS"), QStringLiteral("mto_trib"), QString()), QStringLiteral("1119.5"));
}

TEST_F(DetalleTemporal, SentDeclarationReadsOnlyItsCorrel)
{
    const char* filas[][3] = {{"001", "130", "5"}, {"002", "130", "7"}, {"002", "131", "8"}};
    for (auto& f : filas)
        sql(QStringLiteral("INSERT INTO HF0731PAGOS (tip_doc_d, doc_id_d, periodo, formulario, Correl, casilla, per_tri, "
                           "num_for, num_ord, mto_trib, ind_importa, cnumero) "
                           "VALUES (6, '10123456781', '2012', '0744', ?, ?, '201201', '1662', '1', ?, '1', '000000')"),
            {QString::fromLatin1(f[0]), QString::fromLatin1(f[1]), QString::fromLatin1(f[2])});
    pago("10123456781", "130", "1000");
    estado.bEnviada = true;
    estado.sCorrel = QStringLiteral("002");
    ASSERT_TRUE(CopiaDetalleTemporal(estado, QStringLiteral("F0731PAGOS"), QStringLiteral("HF0731PAGOS"),
                                     QStringLiteral("TMP_F0731PAGOS"), 5, 14));
    EXPECT_EQ(CuentaFilas(estado.dbBase.get(), QStringLiteral("TMP_F0731PAGOS")), 2);
    EXPECT_EQ(SumaCampo(estado.dbBase.get(), QStringLiteral("TMP_F0731PAGOS"), QStringLiteral("mto_trib"), QString()), QStringLiteral("15"));
}

TEST_F(DetalleTemporal, NoRowsLeavesTheWorkCopyAsItWas)
{
    ASSERT_TRUE(CopiaDetalleTemporal(estado, QStringLiteral("F0731PAGOS"), QStringLiteral("HF0731PAGOS"),
                                     QStringLiteral("TMP_F0731PAGOS"), 4, 13));
    EXPECT_EQ(CuentaFilas(estado.dbBase.get(), QStringLiteral("TMP_F0731PAGOS")), 0);
    EXPECT_TRUE(mensajes.shown.isEmpty());
}

TEST_F(DetalleTemporal, NamesThatAreNotIdentifiersAreRefused)
{
    db::DbError e;
    EXPECT_FALSE(CopiaDetalleTemporal(estado, QStringLiteral("F0731PAGOS; DROP TABLE CONT"), QStringLiteral("HF0731PAGOS"),
                                      QStringLiteral("TMP_F0731PAGOS"), 4, 13, &e));
    EXPECT_FALSE(e.ok());
    EXPECT_EQ(SumaCampo(estado.dbBase.get(), QStringLiteral("TMP_F0731PAGOS"), QStringLiteral("1) FROM CONT --"), QString()), QStringLiteral("0"));
    EXPECT_EQ(estado.dbBase->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'CONT'")).toInt(), 1);
}

TEST_F(DetalleTemporal, ForeignInvestmentsGetTheirDescriptions)
{
    param(QStringLiteral("976"), QStringLiteral("9249"), QStringLiteral("ESTADOS UNIDOS"));
    param(QStringLiteral("913"), QStringLiteral("01"), QStringLiteral("GERENTE"));
    param(QStringLiteral("919"), QStringLiteral("02"), QStringLiteral("COMPRA"));
    sql(QStringLiteral("INSERT INTO F0724EXTRANJ VALUES (6, '10123456781', '2012', '0744', 'ACME', '9249', '01', '02', '10', '0')"));
    sql(QStringLiteral("INSERT INTO F0724EXTRANJ VALUES (6, '10123456781', '2012', '0744', 'OTRA', '0000', '01', '02', '20', '0')"));
    ASSERT_TRUE(CopiaDetalleTemporal(estado, QStringLiteral("F0724EXTRANJ"), QStringLiteral("HF0724EXTRANJ"),
                                     QStringLiteral("TMP_F0724EXTRA"), 4, 8));
    auto rs = estado.dbBase->openRecordset(QStringLiteral("SELECT Des_pais, Des_cargo, Des_operacion FROM TMP_F0724EXTRA ORDER BY mto_saldo"));
    ASSERT_TRUE(rs && !rs->Eof());
    EXPECT_EQ(rs->Fields(0).toString(), QStringLiteral("ESTADOS UNIDOS"));
    EXPECT_EQ(rs->Fields(1).toString(), QStringLiteral("GERENTE"));
    EXPECT_EQ(rs->Fields(2).toString(), QStringLiteral("COMPRA"));
    rs->MoveNext();
    EXPECT_TRUE(rs->Fields(0).toString().isEmpty()); // country missing from list 976
}

TEST_F(DetalleTemporal, SumsAreExactAndNeverNegative)
{
    temporal("130", "0.10", 1);
    temporal("130", "0.20", 2);
    temporal("107", "-5", 1);
    EXPECT_EQ(SumaCampo(estado.dbBase.get(), QStringLiteral("TMP_F0731PAGOS"), QStringLiteral("mto_trib"), QStringLiteral("130")), QStringLiteral("0.3"));
    EXPECT_EQ(SumaCampo(estado.dbBase.get(), QStringLiteral("TMP_F0731PAGOS"), QStringLiteral("mto_trib"), QStringLiteral("107")), QStringLiteral("0"));
    EXPECT_EQ(SumaCampo(estado.dbBase.get(), QStringLiteral("TMP_F0731PAGOS"), QStringLiteral("mto_trib"), QStringLiteral("999")), QStringLiteral("0"));
    EXPECT_EQ(SumaCampoCasilla(estado.dbBase.get(), QStringLiteral("TMP_F0731PAGOS"), QStringLiteral("mto_trib"), 130), QStringLiteral("0.3"));
    // Boxes other than 130 and 131 sum the whole table.
    EXPECT_EQ(SumaCampoCasilla(estado.dbBase.get(), QStringLiteral("TMP_F0731PAGOS"), QStringLiteral("mto_trib"), 107), QStringLiteral("0"));
    temporal("107", "10", 2);
    EXPECT_EQ(SumaCampoCasilla(estado.dbBase.get(), QStringLiteral("TMP_F0731PAGOS"), QStringLiteral("mto_trib"), 107), QStringLiteral("5.3"));
}

TEST_F(DetalleTemporal, CuentaFilasOfAMissingTableShowsTheError)
{
    EXPECT_EQ(CuentaFilas(estado.dbBase.get(), QStringLiteral("NO_EXISTE")), 0);
    ASSERT_EQ(mensajes.shown.size(), 1);
    EXPECT_TRUE(mensajes.shown[0].text.startsWith(QStringLiteral("Error : ")));
    EXPECT_TRUE(mensajes.shown[0].text.contains(QStringLiteral(" Descripción : ")));
    EXPECT_EQ(mensajes.shown[0].title, QStringLiteral("Error"));
    EXPECT_EQ(mensajes.shown[0].icon, rt::MsgIcon::Information);
}

TEST(CargaListasCasillas, ListsOfTheIncomeTypes)
{
    EstadoAplicacion estado;
    CargaListasCasillas(estado);
    CargaListasCasillas(estado);
    ASSERT_EQ(estado.aCasillasPrimera.size(), 300);
    ASSERT_EQ(estado.aCasillasTrabajo.size(), 300);
    ASSERT_EQ(estado.aCasillasSegunda.size(), 300);
    EXPECT_EQ(estado.aCasillasPrimera.first(), QStringLiteral("100"));
    EXPECT_EQ(estado.aCasillasPrimera[25], QStringLiteral("370"));
    EXPECT_EQ(estado.aCasillasPrimera[26], QString());
    EXPECT_EQ(estado.aCasillasTrabajo[37], QStringLiteral("167"));
    EXPECT_EQ(estado.aCasillasTrabajo[38], QString());
    for (const char* c : {"144", "145", "146"})
        EXPECT_TRUE(estado.aCasillasTrabajo.contains(QString::fromLatin1(c)));
    EXPECT_EQ(estado.aCasillasSegunda[16], QStringLiteral("366"));
    EXPECT_EQ(estado.aCasillasSegunda[17], QString());
}
