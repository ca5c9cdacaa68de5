// The data steps of opening the declaration window and the data of its lists, over the box model
// and a host database, without widgets.

#include "declaration/model/ControlesVentana.h"
#include "declaration/store/AlmacenDeclaracion.h"
#include "declaration/store/AperturaVentana.h"
#include "declaration/store/VentanaSobreModelo.h"

#include "BaseDePrueba.h"

#include "platform/db/FailureHook.h"

namespace {

using AperturaVentanaTest = BaseDePrueba;

// Operation 1 is a new declaration and 2 a stored one. Both lose the stale year and week, but the
// declarant is cleared for operation 1 alone.
TEST_F(AperturaVentanaTest, NewDeclarationStartsWithoutDeclarantAndAnExistingOneKeepsIt)
{
    // PreparaEstado overwrites the state, so the stale values are set again on each pass;
    // otherwise the second pass would start from what the first one left.
    for (int operacion : {1, 2}) {
        SCOPED_TRACE(operacion);
        estado.iOperacion = Operacion(operacion);
        estado.sRucDeclarante = QStringLiteral("10123456789");
        estado.sEjercicio = QStringLiteral("2011");
        estado.iSemana = 3;
        ASSERT_TRUE(apertura::PreparaEstado(estado).ok());
        EXPECT_EQ(estado.sEjercicio, QStringLiteral("2012"));
        EXPECT_EQ(estado.iSemana, 0);
        EXPECT_EQ(estado.sRucDeclarante.isEmpty(), operacion == 1);
    }
}

// The fixture leaves the state as an unsent declaration being changed, so this opening takes the
// names from the CONT row stored under the declarant's document.
TEST_F(AperturaVentanaTest, ExistingDeclarationGetsItsNamesAndFrozenAnswers)
{
    ejecuta(QStringLiteral("INSERT INTO CONT (tip_doc_d, Doc_id_d, Apellido_p, Apellido_m, Nombre_1, nombre_2) "
                           "VALUES (6, ?, 'QUISPE', 'MAMANI', 'ROSA', 'ELENA')"),
            {estado.sRucDeclarante});
    Frm0728Modelo m(estado);
    VentanaSobreModelo v(m);
    v.UsaBase(base());
    AlmacenDeclaracion almacen(estado, v);
    // Both answers are given before the opening, which then disables their frames so that they
    // can't be changed in the window.
    m.setOpcion(ctl::kOptSom, ctl::kSi);
    m.setOpcion(ctl::kOptRectifica, ctl::kNo);
    // The returned text is the verifier of the order number, which is empty here because the
    // declaration isn't sent.
    EXPECT_TRUE(apertura::ConcluyeApertura(estado, m, almacen).isEmpty());
    EXPECT_EQ(m.texto(801), QStringLiteral("QUISPE"));
    EXPECT_EQ(estado.sRazonSocial, QStringLiteral("QUISPE MAMANI, ROSA ELENA"));
    EXPECT_FALSE(m.control(ctl::kFraPersonalizado).habilitado);
    EXPECT_FALSE(m.control(ctl::kFraRenta).habilitado);
    // No rents and no co-owners: the co-owner question stays closed.
    EXPECT_FALSE(m.control(ctl::kFraCondominios).habilitado);
    // The same model is opened a second time. The co-owner rows are counted again on each opening,
    // so one new row is enough to enable the frame.
    ejecuta(QStringLiteral("INSERT INTO TMP_F0731CONDOMI VALUES (1, '12345678')"));
    (void)apertura::ConcluyeApertura(estado, m, almacen);
    EXPECT_TRUE(m.control(ctl::kFraCondominios).habilitado);
}

// A co-owner count that fails is no count of 0: the opening and a box left keep the co-owner
// question open, with its answer, and the error is shown.
TEST_F(AperturaVentanaTest, AFailedCoOwnerCountClosesNothing)
{
    ejecuta(QStringLiteral("INSERT INTO TMP_F0731CONDOMI VALUES (1, '12345678')"));
    Frm0728Modelo m(estado);
    VentanaSobreModelo v(m);
    v.UsaBase(base());
    AlmacenDeclaracion almacen(estado, v);
    // The counters start from zero here, so the steps read below are those of one undisturbed
    // opening. The loop then repeats that opening once per step, failing step 1, then step 2, up
    // to the last.
    db::failure::reset();
    (void)apertura::ConcluyeApertura(estado, m, almacen);
    const long long lecturas = db::failure::counts().steps;
    // With no steps counted, the loop would run zero times and the test would pass without trying
    // a failure.
    ASSERT_GE(lecturas, 1);
    for (long long n = 1; n <= lecturas; ++n) {
        SCOPED_TRACE(n);
        // The frame is closed by hand first, so finding it enabled afterwards proves that the
        // failed opening opened it and didn't just leave it alone.
        m.setControlHabilitado(ctl::kFraCondominios, false);
        db::failure::failAt(n);
        (void)apertura::ConcluyeApertura(estado, m, almacen);
        db::failure::reset();
        EXPECT_TRUE(m.control(ctl::kFraCondominios).habilitado);
    }

    m.setOpcion(ctl::kOptCondomino, ctl::kSi);
    // The box is emptied while a co-owner is listed (its change runs the rule too), then the list.
    m.setTexto(102, QStringLiteral("0"));
    // With the table empty, a successful count would give 0 and close the question. An open frame
    // below can therefore come only from the failed count.
    ejecuta(QStringLiteral("DELETE FROM TMP_F0731CONDOMI"));
    // The failed openings above may have left messages; they are dropped so that the last check
    // sees just the one from leaving the box.
    mensajes.shown.clear();
    db::failure::failAt(1);
    m.TxtValor_LostFocus(102);
    // Without this, the checks below could pass on a run in which no read failed.
    ASSERT_TRUE(db::failure::fired());
    db::failure::reset();
    EXPECT_TRUE(m.control(ctl::kFraCondominios).habilitado);
    EXPECT_EQ(m.opcion(ctl::kOptCondomino), ctl::kSi);
    EXPECT_FALSE(mensajes.shown.isEmpty());
}

TEST_F(AperturaVentanaTest, SentDeclarationShowsTheVerifierOfAStoredOrderNumber)
{
    estado.bEnviada = true;
    estado.sNroControl = QStringLiteral("1234");
    // An order number needs at least 8 characters to get a verifier: the 7-digit one gives an
    // empty text, the 8-digit one a computed value.
    for (const char* orden : {"1234567", "12345678"}) {
        SCOPED_TRACE(orden);
        estado.sNroOrden = QString::fromLatin1(orden);
        Frm0728Modelo m(estado);
        VentanaSobreModelo v(m);
        AlmacenDeclaracion almacen(estado, v);
        const QString verificador = apertura::ConcluyeApertura(estado, m, almacen);
        // The expected value comes from CalculaVerificador itself, so this pins when the verifier
        // is given and from which two numbers, not its digits.
        EXPECT_EQ(verificador, estado.sNroOrden.size() >= 8 ? CalculaVerificador(estado.sNroControl, estado.sNroOrden) : QString());
        EXPECT_TRUE(m.control(ctl::kTxtOrden).visible);
        EXPECT_FALSE(m.habilitado(811));
        EXPECT_TRUE(estado.sRazonSocial.isEmpty()); // a sent declaration keeps the name it was opened with
    }
}

TEST_F(AperturaVentanaTest, ListTotalsAndDeletesByKey)
{
    // Empty tables give blank texts instead of zero amounts; the row count of the trusts is the
    // exception, with "0".
    EXPECT_TRUE(listas::Dividendos(estado)->cantidad.isEmpty());
    EXPECT_TRUE(listas::Dividendos(estado)->distribuido.isEmpty());
    EXPECT_EQ(listas::Fideicomisos(estado)->filas, QStringLiteral("0"));
    EXPECT_TRUE(listas::Fideicomisos(estado)->total.isEmpty());
    EXPECT_TRUE(listas::CantidadCondominos(estado)->isEmpty());

    // Two rows of the same payer that differ just in the date: 1000 + 1000 shows as "2,000" and 41
    // + 41 as "82". The delete below must use the date as well as the number, or it would remove
    // both.
    for (const char* fecha : {"2012-05-10", "2012-06-10"})
        ejecuta(QStringLiteral("INSERT INTO TMP_F0724DIVID VALUES ('20100047218', 'X', ?, '1000', '41')"),
                {QString::fromLatin1(fecha)});
    const listas::TotalesDividendos d = *listas::Dividendos(estado);
    EXPECT_EQ(d.cantidad, QStringLiteral("Cantidad de Retenciones: 2"));
    EXPECT_EQ(d.distribuido, QStringLiteral("2,000"));
    EXPECT_EQ(d.retenido, QStringLiteral("82"));
    // The list shows a thousands separator, which the box value must not carry: "2,000" becomes
    // "2000".
    EXPECT_EQ(listas::Casilla118(d.distribuido), QStringLiteral("2000"));
    EXPECT_TRUE(listas::BorraDividendo(estado, QStringLiteral("20100047218"), QStringLiteral("2012-06-10")).ok());
    EXPECT_EQ(escalar(QStringLiteral("SELECT count(*) FROM TMP_F0724DIVID")).toInt(), 1);

    // The rows differ only in the bound trust type, and 100.50 twice totals 201.00. The doubled
    // quote is SQL escaping, so the stored text is O'BRIEN.
    for (int tipo : {1, 2})
        ejecuta(QStringLiteral("INSERT INTO TMP_F0731FIDEI VALUES (6, '20100047218', 1, 'O''BRIEN', 1, 'X', ?, 'Y', "
                               "'100.50')"),
                {tipo});
    EXPECT_EQ(listas::Fideicomisos(estado)->cantidad, QStringLiteral("Cantidad de registros: 2"));
    EXPECT_EQ(listas::Fideicomisos(estado)->total, QStringLiteral("201.00"));
    // The key holds a plain quote, which the delete has to pass through intact to find its row.
    // Its last value, 2, is the trust type, so the row of type 1 remains.
    EXPECT_TRUE(listas::BorraFideicomiso(estado, {6, QStringLiteral("20100047218"), 1, QStringLiteral("O'BRIEN"), 1, 2}).ok());
    EXPECT_EQ(escalar(QStringLiteral("SELECT tip_fideicomiso FROM TMP_F0731FIDEI")).toInt(), 1);

    for (const char* numero : {"12345678", "87654321"})
        ejecuta(QStringLiteral("INSERT INTO TMP_F0731CONDOMI VALUES (1, ?)"), {QString::fromLatin1(numero)});
    // CuentaCondominos gives the number, and CantidadCondominos the text for the window, which is
    // blank when there are no rows.
    EXPECT_EQ(*listas::CuentaCondominos(estado), 2);
    EXPECT_EQ(*listas::CantidadCondominos(estado), QStringLiteral("2 Registro(s)"));
    EXPECT_TRUE(listas::BorraCondomino(estado, 1, QStringLiteral("87654321")).ok());
    EXPECT_EQ(*listas::CuentaCondominos(estado), 1);
    EXPECT_TRUE(listas::BorraCondominos(estado).ok());
    EXPECT_EQ(*listas::CuentaCondominos(estado), 0);

    // The two rows share all but the box and the amount, so deleting by box 386 must leave the one
    // of 540.
    ejecuta(QStringLiteral("INSERT INTO TMP_F0731NORMAS VALUES ('386', 1, '27', '1996', '19', '700')"));
    ejecuta(QStringLiteral("INSERT INTO TMP_F0731NORMAS VALUES ('540', 1, '27', '1996', '19', '50')"));
    EXPECT_TRUE(listas::BorraAsistente(estado, QStringLiteral("386")).ok());
    EXPECT_EQ(escalar(QStringLiteral("SELECT CASILLA FROM TMP_F0731NORMAS")).toString(), QStringLiteral("540"));
}

} // namespace

// A list of the window whose rows cannot be read gives the error, never an empty list.
TEST_F(AperturaVentanaTest, AListWhoseRowsCannotBeReadGivesItsError)
{
    // A read without a failure comes first, to show that the query itself is good and that the
    // errors below come from the hook.
    ASSERT_TRUE(listas::LeeLista(estado, listas::kCondominos).ok());
    // The failure is tried both when the query is prepared and when its first row is fetched. The
    // table has no rows, so an error lost in the second case would look just like a good, empty
    // list.
    for (const auto fase : {db::failure::Phase::Prepare, db::failure::Phase::Step}) {
        db::failure::failAt(1, fase);
        const Lectura<std::unique_ptr<db::Recordset>> l = listas::LeeLista(estado, listas::kCondominos);
        EXPECT_TRUE(db::failure::fired());
        // The hook is disarmed before the assertions, since a failed ASSERT leaves the test at
        // once and would keep it armed for whatever runs next.
        db::failure::reset();
        ASSERT_FALSE(l.ok());
        EXPECT_EQ(l.error().number, db::jet::DiskError);
    }
}
