/*
 * Checks the declaration lists against a small set of working and sent rows: which rows each user
 * and list shows, which columns are visible, and what choosing a row puts in the application
 * state. A test sets bListaEnviadas, builds the SQL from the state, reads it with LeeLista and
 * then looks at the rows or hands one to a Toma function. One test makes the read fail at each
 * statement in turn.
 */
#include "HostGestion.h"

#include "management/ListasDeclaracion.h"

#include "platform/db/FailureHook.h"

namespace {

// Reduces a list to one text per row, such as 10123456781/2012, so that content and order are
// compared together.
QStringList rucs(const FilasLista& l)
{
    QStringList r;
    for (int i = 0; i < l.filas.size(); ++i)
        r << l.valor(i, QStringLiteral("doc_id_d")).toString() + QLatin1Char('/')
                 + l.valor(i, QStringLiteral("periodo")).toString();
    return r;
}

class ListasTest : public HostGestion {
protected:
    // Expected row positions in the tests depend on these rows, so adding a declaration here
    // shifts them.
    void SetUp() override
    {
        HostGestion::SetUp();
        // A declarant of another user and one of ADMIN, each with a working declaration; two sent
        // versions of the first, the second changed to state 0.
        ejecuta(QStringLiteral("INSERT INTO CONT (Tip_doc_d, Doc_id_d, Nombre, Tipo_Ingreso, Usuario) VALUES (6, ?, 'OTRO USUARIO', 2, 'PEPE')"),
                {QStringLiteral("20100070970")});
        fila(QStringLiteral("CAB"), kRuc, QStringLiteral("2012"), 0, QStringLiteral("A"), {{QStringLiteral("estado"), 9}});
        fila(QStringLiteral("CAB"), kRuc, QStringLiteral("2011"), 0, QStringLiteral("A"), {{QStringLiteral("estado"), 0}});
        fila(QStringLiteral("CAB"), QStringLiteral("20100070970"), QStringLiteral("2012"), 0, QStringLiteral("A"));
        // Both sendings use the default period 2012, so the 2011 declaration has no sent version.
        envia(kRuc);
        envia(kRuc);
        ejecuta(QStringLiteral("UPDATE HCAB SET estado = 0 WHERE Correl = '002'"));
    }
};

// Tipo 0 lifts the filter; Tipo 1 and a missing CLAVES row both limit the list to the user's own
// declarants.
TEST_F(ListasTest, UserFilterAppliesUnlessTheUserSeesEveryDeclarant)
{
    struct Caso {
        const char* claves; // CLAVES Tipo of ADMIN, nullptr: no row
        QStringList trabajo;
    };
    const QString propio = kRuc;
    // The order counts: for one declarant the later period comes first.
    const QList<Caso> casos = {
        {"0", {propio + "/2012", propio + "/2011", "20100070970/2012"}},
        {"1", {propio + "/2012", propio + "/2011"}},
        {nullptr, {propio + "/2012", propio + "/2011"}},
    };
    for (const Caso& c : casos) {
        // Clears the row of the previous case, so that the nullptr case really runs without one.
        ejecuta(QStringLiteral("DELETE FROM CLAVES"));
        if (c.claves)
            ejecuta(QStringLiteral("INSERT INTO CLAVES VALUES ('ADMIN', ?)"), {QString::fromLatin1(c.claves)});
        estado.bListaEnviadas = false;
        const Lectura<FilasLista> l = LeeLista(estado, SqlListaDeclaraciones(estado));
        ASSERT_TRUE(l.ok()) << l.error().description.toStdString();
        EXPECT_EQ(rucs(*l), c.trabajo) << (c.claves ? c.claves : "sin fila");
    }
}

// Each statement of a list's read fails in turn: the read gives the error, never a shorter list.
TEST_F(ListasTest, AFailedReadOfAListIsItsErrorNeverRows)
{
    for (const bool enviadas : {false, true}) {
        estado.bListaEnviadas = enviadas;
        // A clean read first, so that an error in the loop can only come from the injected
        // failure.
        ASSERT_TRUE(LeeLista(estado, SqlListaDeclaraciones(estado)).ok());
        // Declared outside the loop because the final check needs it: n above 1 means at least one
        // failure was injected and reported.
        long long n = 1;
        for (;; ++n) {
            db::failure::failAt(n);
            const Lectura<FilasLista> l = LeeLista(estado, SqlListaDeclaraciones(estado));
            const bool fallo = db::failure::fired();
            db::failure::reset();
            if (!fallo)
                break;
            ASSERT_FALSE(l.ok()) << n;
            EXPECT_EQ(l.error().number, db::jet::DiskError) << n;
        }
        EXPECT_GT(n, 1);
    }
}

TEST_F(ListasTest, SentListsShowStateOneForDeletionAndEveryVersionForTheOrderNumber)
{
    estado.bListaEnviadas = true;
    const Lectura<FilasLista> leidaBorrar = LeeLista(estado, SqlListaDeclaraciones(estado));
    ASSERT_TRUE(leidaBorrar.ok());
    const FilasLista& borrar = *leidaBorrar;
    // Version 002 was set to state 0 in SetUp, which leaves only 001 to offer for deletion.
    ASSERT_EQ(borrar.filas.size(), 1);
    EXPECT_EQ(borrar.valor(0, QStringLiteral("correl")).toString(), QStringLiteral("001"));

    const Lectura<FilasLista> leidaEnviadas = LeeLista(estado, SqlListaEnviadas(estado));
    ASSERT_TRUE(leidaEnviadas.ok());
    const FilasLista& enviadas = *leidaEnviadas;
    // This list does not filter by state, so the version with state 0 appears as well, in second
    // place.
    ASSERT_EQ(enviadas.filas.size(), 2);
    EXPECT_EQ(enviadas.valor(1, QStringLiteral("correl")).toString(), QStringLiteral("002"));
    EXPECT_EQ(enviadas.valor(1, QStringLiteral("Periodof")).toString(), QStringLiteral("2012"));

    // The chosen row's version goes to the state.
    estado.bOrdenModificado = true;
    // Written before the list is read again, so that the chosen row carries this order number.
    ejecuta(QStringLiteral("UPDATE HCAB SET norden = '12345678' WHERE Correl = '002'"));
    TomaFilaAbrirEnv(estado, LeeLista(estado, SqlListaEnviadas(estado)).value(), 1);
    EXPECT_EQ(estado.sRucDeclarante, kRuc);
    EXPECT_EQ(estado.sCorrel, QStringLiteral("002"));
    EXPECT_EQ(estado.sNroOrden, QStringLiteral("12345678"));
    EXPECT_EQ(estado.sNroControl.size(), 8);
    // It was set to true just before, so false here shows that choosing the row cleared it.
    EXPECT_FALSE(estado.bOrdenModificado);
}

TEST_F(ListasTest, ColumnsShowAndHideByList)
{
    const QList<ColumnaLista> trabajo = ColumnasListaDeclaraciones(false);
    const QList<ColumnaLista> enviadas = ColumnasListaDeclaraciones(true);
    ASSERT_EQ(trabajo.size(), 12);
    QList<bool> vt, ve;
    for (int i = 0; i < 12; ++i) {
        vt << trabajo[i].visible;
        ve << enviadas[i].visible;
    }
    // Position 4 shows only in the working list and positions 5 to 9 only in the sent one; 10 is
    // hidden in both, the rest visible in both.
    EXPECT_EQ(vt, (QList<bool>{true, true, true, true, true, false, false, false, false, false, false, true}));
    EXPECT_EQ(ve, (QList<bool>{true, true, true, true, false, true, true, true, true, true, false, true}));
    // A twip is 1/1440 of an inch, so this is about 2.3 inches.
    EXPECT_EQ(trabajo[colModFor::Nombre].anchoTwips, 3300);
}

TEST_F(ListasTest, ChosenWorkingRowGivesTheDeclarationInHand)
{
    estado.bListaEnviadas = false;
    const Lectura<FilasLista> leida = LeeLista(estado, SqlListaDeclaraciones(estado));
    ASSERT_TRUE(leida.ok());
    const FilasLista& l = *leida;
    ASSERT_FALSE(l.filas.isEmpty());
    // A year that no row has, so finding 2012 afterwards proves that the call set it.
    estado.sEjercicio = QStringLiteral("1999");
    const ClaveDeclaracion clave = TomaFilaModFor(estado, l, 0);
    EXPECT_EQ(estado.sRucDeclarante, kRuc);
    EXPECT_EQ(estado.sRazonSocial, QStringLiteral("QUISPE MAMANI ROSA ELENA"));
    EXPECT_EQ(estado.sEjercicio, QStringLiteral("2012"));
    EXPECT_EQ(estado.iSemana, 0);
    // A working declaration has no version, so choosing one must leave the Correl empty.
    EXPECT_TRUE(estado.sCorrel.isEmpty());
    EXPECT_EQ(clave.formulario, QStringLiteral("0744"));
    EXPECT_EQ(clave.periodo, QStringLiteral("2012"));

    // The row of another period: the key keeps the stored period, the state the program's year.
    ASSERT_EQ(l.valor(1, QStringLiteral("periodo")).toString(), QStringLiteral("2011"));
    EXPECT_EQ(PeriodoFila(l, 1), QStringLiteral("2011"));
    // A key built from the state's year would carry 2012 and point to the same declarant's other
    // declaration.
    EXPECT_EQ(TomaFilaModFor(estado, l, 1).periodo, QStringLiteral("2011"));
    EXPECT_EQ(estado.sEjercicio, QStringLiteral("2012"));
}

} // namespace
