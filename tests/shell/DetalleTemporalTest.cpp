#include "BaseShell.h"

#include "platform/db/FailureHook.h"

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

// The sum of a column as the lists show it: exact, "0" when empty, only the box's rows
// for a box that is not blank, the table the call names.
TEST_F(DetalleTemporal, SumsAreExactAndRefuseANegativePayment)
{
    auto suma = [this](const char* tabla, const char* casilla) {
        const Lectura<QString> s = SumaCampo(estado.dbBase.get(), QString::fromLatin1(tabla), QStringLiteral("mto_trib"),
                                             QString::fromLatin1(casilla));
        return s.ok() ? *s : QStringLiteral("error ") + QString::number(s.error().number);
    };
    EXPECT_EQ(suma("TMP_F0731PAGOS", ""), QStringLiteral("0"));
    temporal("130", "0.10", 1);
    temporal("130", "0.20", 2);
    temporal("107", "5", 1);
    temporal("131", "20", 1);
    pago("10123456781", "130", "999");
    const struct {
        const char* tabla;
        const char* casilla;
        const char* total;
    } casos[] = {
        {"TMP_F0731PAGOS", "130", "0.3"},
        {"TMP_F0731PAGOS", "107", "5"},
        {"TMP_F0731PAGOS", "999", "0"},
        {"TMP_F0731PAGOS", " ", "25.3"},
        {"TMP_F0731PAGOS", "", "25.3"},
        {"F0731PAGOS", "", "999"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(suma(c.tabla, c.casilla), QString::fromLatin1(c.total)) << c.tabla << " [" << c.casilla << "]";
    EXPECT_EQ(*CuentaFilas(estado.dbBase.get(), QStringLiteral("TMP_F0731PAGOS")), 4);
    EXPECT_TRUE(mensajes.shown.isEmpty());
    // A payment stored negative is an amount the register amount rule refuses: no sum, its error.
    temporal("108", "-5", 1);
    EXPECT_EQ(suma("TMP_F0731PAGOS", "108"), QStringLiteral("error 3349"));
    EXPECT_EQ(suma("TMP_F0731PAGOS", ""), QStringLiteral("error 3349"));
}

// A name that is no identifier never reaches a statement: the program ends on it. A failed read is an
// error, never a count of 0 or a sum of "0".
TEST_F(DetalleTemporal, FailedReadsAreErrorsNotValues)
{
    EXPECT_DEATH((void)SumaCampo(estado.dbBase.get(), QStringLiteral("TMP_F0731PAGOS"), QStringLiteral("1) FROM CONT --"), QString()),
                 "nombre de tabla o campo no válido");
    EXPECT_DEATH((void)CuentaFilas(estado.dbBase.get(), QStringLiteral("CONT; DROP TABLE CONT")), "nombre de tabla o campo no válido");
    EXPECT_EQ(estado.dbBase->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'CONT'")).value().toInt(), 1);
    EXPECT_FALSE(SumaCampo(estado.dbBase.get(), QStringLiteral("NO_EXISTE"), QStringLiteral("mto_trib"), QString()).ok());
    temporal("130", "10");
    db::failure::failAt(1);
    EXPECT_FALSE(SumaCampo(estado.dbBase.get(), QStringLiteral("TMP_F0731PAGOS"), QStringLiteral("mto_trib"), QString()).ok());
    db::failure::reset();
    EXPECT_TRUE(mensajes.shown.isEmpty()); // the sum shows nothing: its caller does
}

TEST_F(DetalleTemporal, CuentaFilasOfAMissingTableShowsTheError)
{
    const Lectura<long> n = CuentaFilas(estado.dbBase.get(), QStringLiteral("NO_EXISTE"));
    EXPECT_FALSE(n.ok());
    ASSERT_EQ(mensajes.shown.size(), 1);
    EXPECT_TRUE(mensajes.shown[0].text.startsWith(QStringLiteral("Error : ")));
    EXPECT_TRUE(mensajes.shown[0].text.contains(QStringLiteral(" Descripción : ")));
    EXPECT_EQ(mensajes.shown[0].title, QStringLiteral("Error"));
    EXPECT_EQ(mensajes.shown[0].icon, rt::MsgIcon::Information);
}

// Taking the value of a failed read ends the program, in the shipped build too.
TEST(Lectura, ValueOfAFailedReadEndsTheProgram)
{
    const Lectura<long> fallida(db::DbError::make(db::jet::DiskError));
    EXPECT_DEATH((void)fallida.value(), "the value of a failed read");
    EXPECT_DEATH((void)Lectura<long>(db::DbError()), "a failure without an error");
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
