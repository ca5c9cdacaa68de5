/*
 * Exercises a payment list and the row writer against a real table while a chosen database
 * statement is made to fail. Each test plants or describes rows of TMP_F0731PAGOS, arms the
 * failure, performs one action, then checks the result, the messages shown and what the table
 * holds. The same action is then repeated with no failure armed, which shows that the earlier
 * outcome came from the failure alone. Whether the failure fired is noted before the reset, and
 * the reset comes before any further query.
 */
#include "BaseRegistros.h"

#include "registers/withholding/ListaRegistro.h"

#include "platform/db/FailureHook.h"
#include "registers/withholding/NombresRetencion.h"

namespace {

class ListaRegistroTest : public BaseRegistros {
protected:
    // A list of payment lines of one box, deleted by its key.
    static DescripcionLista pagos()
    {
        DescripcionLista d;
        d.titulo = QStringLiteral("Pagos");
        d.tabla = QStringLiteral("TMP_F0731PAGOS");
        d.campoSuma = QStringLiteral("mto_trib");
        // Box 128 order 1 and box 358 order 1, as planted below, have equal values in all three of
        // these columns and differ only in casilla.
        d.claveBorrado = {QStringLiteral("per_tri"), QStringLiteral("num_for"), QStringLiteral("num_ord")};
        return d;
    }
    // Period, form number and date are fixed, so within one box only `orden` tells two rows apart.
    void pago(const QString& casilla, const QString& orden, const QString& monto)
    {
        ejecuta(QStringLiteral("INSERT INTO TMP_F0731PAGOS (casilla, per_tri, num_for, num_ord, fec_pago, mto_trib, ind_importa) "
                               "VALUES (?, '201203', '1662', ?, '2012-04-10', ?, '0')"),
                {casilla, orden, monto});
    }
};

TEST_F(ListaRegistroTest, AFailingDeleteIsReportedAsAFailedStatementAndKeepsTheRow)
{
    pago(QStringLiteral("128"), QStringLiteral("1"), QStringLiteral("100.00"));
    pago(QStringLiteral("128"), QStringLiteral("2"), QStringLiteral("50.00"));
    pago(QStringLiteral("358"), QStringLiteral("1"), QStringLiteral("7.00"));
    ListaRegistro lista(ctx, pagos(), QStringLiteral("128"));
    lista.Form_Load();
    ASSERT_EQ(lista.cantidadFilas(), 2);
    // Positions count from 0, so this is order 2. Starting away from 0 also lets the later check
    // on the position show that the list was read again.
    lista.setPosicion(1);

    // The answer must be queued before the click, because the deletion asks its question during
    // the call.
    mensajes.queue(rt::MsgAnswer::Yes);
    db::failure::failAt(1);
    lista.CmdITF_Click(2);
    // Disarming before the assertion matters: a failed ASSERT leaves the test at once and would
    // otherwise leave the failure armed.
    const bool fallo = db::failure::fired();
    db::failure::reset();
    ASSERT_TRUE(fallo);
    ASSERT_EQ(mensajes.shown.size(), 2); // the question, then the statement's failure
    const rt::MessageRequest& m = mensajes.shown.last();
    EXPECT_EQ(m.title, QStringLiteral("Error al Ejecutar Sentencia SQL"));
    EXPECT_EQ(m.icon, rt::MsgIcon::Critical);
    EXPECT_TRUE(m.text.startsWith(QStringLiteral("Error Número : 3043\n"))) << m.text.toStdString();
    // Two rows of box 128 and one of box 358.
    EXPECT_EQ(escalar(QStringLiteral("SELECT count(*) FROM TMP_F0731PAGOS")).toInt(), 3);
    // The list is read again: both rows, the first one current.
    EXPECT_EQ(lista.cantidadFilas(), 2);
    EXPECT_EQ(lista.posicion(), 0);
    // 100.00 + 50.00; the 7.00 of box 358 stays out of the total.
    EXPECT_EQ(lista.texto(ctl::ret::kLblTotal_ITF), QStringLiteral("150"));

    // Without the failure the selected row goes, and only it.
    lista.setPosicion(1);
    mensajes.shown.clear();
    mensajes.queue(rt::MsgAnswer::Yes);
    lista.CmdITF_Click(2);
    EXPECT_EQ(mensajes.shown.size(), 1);
    EXPECT_EQ(filas(QStringLiteral("SELECT casilla, num_ord FROM TMP_F0731PAGOS ORDER BY casilla")),
              (QStringList{QStringLiteral("128|1"), QStringLiteral("358|1")}));
    EXPECT_EQ(lista.texto(ctl::ret::kLblCtd_ITF), QStringLiteral("Cantidad de registros: 1"));
}

TEST_F(ListaRegistroTest, ACountThatFailsIsNoAnswerToTheDuplicateTestAndWritesNothing)
{
    FilaRegistro fila;
    fila.tabla = QStringLiteral("TMP_F0731PAGOS");
    fila.clave = {{QStringLiteral("casilla"), QStringLiteral("128")}, {QStringLiteral("per_tri"), QStringLiteral("201203")}, {QStringLiteral("num_for"), QStringLiteral("1662")}, {QStringLiteral("num_ord"), QStringLiteral("9")}};
    fila.datos = {{QStringLiteral("fec_pago"), QStringLiteral("2012-04-10")}, {QStringLiteral("mto_trib"), QStringLiteral("5.00")}, {QStringLiteral("ind_importa"), QStringLiteral("0")}};
    // The count is the first statement of the write.
    db::failure::failAt(1);
    const ResultadoGrabacion r = GrabaFila(ctx, fila, true, true, QStringLiteral("Pagos"), textos::kDuplicado);
    const bool fallo = db::failure::fired();
    db::failure::reset();
    ASSERT_TRUE(fallo);
    EXPECT_EQ(r, ResultadoGrabacion::Fallo);
    // An empty table shows that the insert was not attempted on the strength of a count that gave
    // no answer.
    EXPECT_EQ(escalar(QStringLiteral("SELECT count(*) FROM TMP_F0731PAGOS")).toInt(), 0);
    EXPECT_FALSE(mostro(textos::kGrabada));
    EXPECT_FALSE(mostro(textos::kDuplicado));
    ASSERT_EQ(mensajes.shown.size(), 1);
    EXPECT_NE(mensajes.shown.first().text.indexOf(QStringLiteral("3043")), -1) << mensajes.shown.first().text.toStdString();

    // The same row without the failure is written, and the second time it is a duplicate.
    EXPECT_EQ(GrabaFila(ctx, fila, true, true, QStringLiteral("Pagos"), textos::kDuplicado), ResultadoGrabacion::Grabado);
    // The key with order 9 is now stored, so this count succeeds and finds it.
    EXPECT_EQ(GrabaFila(ctx, fila, true, true, QStringLiteral("Pagos"), textos::kDuplicado), ResultadoGrabacion::Duplicado);
    EXPECT_EQ(escalar(QStringLiteral("SELECT count(*) FROM TMP_F0731PAGOS")).toInt(), 1);
}

TEST_F(ListaRegistroTest, ACountOrTotalThatCannotBeReadLeavesTheLabelsAndTheBoxAsTheyWere)
{
    pago(QStringLiteral("128"), QStringLiteral("1"), QStringLiteral("100.00"));
    pago(QStringLiteral("128"), QStringLiteral("2"), QStringLiteral("50.00"));
    ListaRegistro lista(ctx, pagos(), QStringLiteral("128"));
    lista.Form_Load();
    ASSERT_EQ(lista.texto(ctl::ret::kLblTotal_ITF), QStringLiteral("150"));
    // Inserted behind the list's back: the table now gives 3 rows and 175 while the labels still
    // say 2 and 150, so a label that was updated would show.
    pago(QStringLiteral("128"), QStringLiteral("3"), QStringLiteral("25.00"));
    // The count, then the total, failing.
    for (long long n : {1, 2}) {
        mensajes.shown.clear();
        db::failure::failAt(n);
        lista.Cuenta_y_Suma_Ret();
        const bool fallo = db::failure::fired();
        db::failure::reset();
        ASSERT_TRUE(fallo) << n;
        EXPECT_EQ(lista.texto(ctl::ret::kLblCtd_ITF), QStringLiteral("Cantidad de registros: 2")) << n;
        EXPECT_EQ(lista.texto(ctl::ret::kLblTotal_ITF), QStringLiteral("150")) << n;
        ASSERT_EQ(mensajes.shown.size(), 1) << n;
        EXPECT_EQ(mensajes.shown.first().title, QStringLiteral("Error")) << n;
    }
    // Salir writes no box from a total it could not read: it names the failure once more and closes.
    mensajes.shown.clear();
    // No failure is armed here, so leaving relies on the outcome of the last reading, not on a new
    // successful one.
    lista.CmdITF_Click(3);
    EXPECT_TRUE(lista.cerrada);
    // The box must have no entry at all; an empty text written to it would fail this too.
    EXPECT_FALSE(casillas.textos.contains(128));
    ASSERT_EQ(mensajes.shown.size(), 1);
    EXPECT_EQ(mensajes.shown.first().title, QStringLiteral("Error"));
    // Read again, the third row counts, and Salir writes the total.
    lista.Cuenta_y_Suma_Ret();
    // 100.00 + 50.00 + 25.00.
    EXPECT_EQ(lista.texto(ctl::ret::kLblTotal_ITF), QStringLiteral("175"));
    lista.CmdITF_Click(3);
    EXPECT_EQ(casillas.textos.value(128), QStringLiteral("175"));
}

} // namespace
