/*
 * Drives the payment lists and their entry dialogs without showing windows: a test sets control
 * texts, calls the event handlers by hand in the order a user would trigger them, then reads back
 * control texts, messages, focus, table rows and declaration boxes. Typed amounts pass from the
 * entry through its change handler to Valida_Datos and the save, from there into TMP_F0731PAGOS or
 * TMP_F0731PAGCTA, and on the list's exit into the recorded boxes. EntradaPago serves boxes 128,
 * 133 and 358, while EntradaPagoCuenta serves box 127 with its credits. Messages, boxes and tables
 * are shared by the steps of a test, so the order of steps matters. The last test checks the
 * amount reading rule directly, with no list or entry.
 */
#include "BasePagos.h"

#include "platform/db/Amounts.h"
#include "registers/payments/Comun.h"
#include "registers/payments/Creditos.h"
#include "registers/payments/Pagos.h"
#include "registers/payments/Predios.h"
#include "registers/withholding/NombresRetencion.h"
#include "registers/payments/NombresPagos.h"
#include "registers/withholding/CampoMonto.h"

namespace {

// The fixture adds one helper to BasePagos. Because paga goes through the entry's handlers instead
// of inserting a row, the tests built on it also exercise the computed amounts, the validation and
// the save.
class PagosTest : public BasePagos {
protected:
    // A new payment typed into the entry of the list and accepted.
    void paga(ListaRegistro& l, const QString& periodo, const QString& forma, const QString& orden, const QString& pago,
              const QString& gravado = QString())
    {
        // The second argument selects a new payment; passing false instead opens the list's
        // current row for editing.
        EntradaPago e(l, true);
        e.Form_Load();
        e.setTexto(ctl::pag::kMkePeriodo, periodo);
        e.seleccionaEnCombo(ctl::pag::kCboFormulario, forma, 4);
        e.CboFormulario_Click();
        e.setTexto(ctl::pag::kTxtOrden, orden);
        e.setTexto(ctl::pag::kMskFecPag, QStringLiteral("15/06/2012"));
        e.setTexto(EntradaPago::monto(0), pago);
        // Setting a text is followed by an explicit call of the change handler, which fills in the
        // amounts derived from it, such as the total paid that ends up in mto_tot_pag.
        e.TxtMonto_Change(0);
        if (!gravado.isEmpty()) {
            // The taxable income goes in after the payment because, for box 133, the payment's
            // change handler computes this amount and would overwrite one typed earlier.
            e.setTexto(EntradaPago::monto(3), gravado);
            e.TxtMonto_Change(3);
        }
        e.CmdITF_Click(0);
        // A fatal assertion in a helper returns from the helper alone, so the calling test carries
        // on; the order number in the output tells which payment failed.
        ASSERT_EQ(ultimo(), QStringLiteral("La información fue grabada satisfactoriamente. ")) << orden.toStdString();
    }
};

TEST_F(PagosTest, Box133WritesItsCreditInParenthesesAndTheTaxableIncomeIntoBox100)
{
    auto l = lista(DescripcionPagos(QStringLiteral("133")), QStringLiteral("133"));
    // Both payments keep the 5 % relation: 120.40 is 5 % of 2,408 and 80 is 5 % of 1,600.
    paga(*l, QStringLiteral("03/2012"), QStringLiteral("5703"), QStringLiteral("11"), QStringLiteral("120.40"), QStringLiteral("2408"));
    paga(*l, QStringLiteral("04/2012"), QStringLiteral("5703"), QStringLiteral("12"), QStringLiteral("80"), QStringLiteral("1600"));
    // The list rounds its total to whole units: 120.40 + 80.00 = 200.40 shows as 200. The taxable
    // incomes are summed apart, 2,408 + 1,600 = 4,008.
    EXPECT_EQ(l->texto(ctl::ret::kLblTotal_ITF), QStringLiteral("200"));
    EXPECT_EQ(l->texto(ctl::pag::kLblTotal_trib), QStringLiteral("4,008"));
    EXPECT_EQ(l->texto(ctl::ret::kLblCtd_ITF), QStringLiteral("Cantidad de registros: 2"));
    // The stored form differs from the typed one: 03/2012 becomes 201203, amounts get two decimals
    // and no thousands separator, interest left blank stays empty instead of 0.00, and a typed row
    // carries ind_importa 0.
    EXPECT_EQ(filas(QStringLiteral("SELECT casilla, per_tri, num_for, num_ord, mto_trib, mto_int, mto_tot_pag, mto_gravado, ind_importa "
                                   "FROM TMP_F0731PAGOS ORDER BY num_ord")),
              (QStringList{QStringLiteral("133|201203|5703|11|120.40||120.40|2408.00|0"),
                           QStringLiteral("133|201204|5703|12|80.00||80.00|1600.00|0")}));
    // Button 3 is the exit, and it is what carries the totals into the declaration boxes.
    l->CmdITF_Click(3);
    EXPECT_TRUE(l->cerrada);
    EXPECT_EQ(casillas.textos.value(133), QStringLiteral("(200)"));
    EXPECT_EQ(casillas.textos.value(100), QStringLiteral("4,008"));
    EXPECT_EQ(casillas.longitudes.value(133), 18);

    // Deleting both payments empties both boxes; box 133 asks its own question.
    auto m = lista(DescripcionPagos(QStringLiteral("133")), QStringLiteral("133"));
    // The reopened list starts with both stored rows, and each call removes one of them.
    elimina(*m);
    EXPECT_TRUE(mensajes.shown.last().text.contains(QStringLiteral("casilla 100")));
    elimina(*m);
    // With no rows left the totals are empty texts, not "0".
    EXPECT_EQ(m->texto(ctl::ret::kLblTotal_ITF), QString());
    EXPECT_EQ(m->texto(ctl::pag::kLblTotal_trib), QString());
    m->CmdITF_Click(3);
    // A lookup of a missing key would also give an empty text, but the first exit left "(200)" and
    // "4,008" here, so an empty result shows that the old values are gone.
    EXPECT_EQ(casillas.textos.value(133), QString());
    EXPECT_EQ(casillas.textos.value(100), QString());
}

TEST_F(PagosTest, Boxes128And358KeepTheirOwnRowsAndLeaveBox100Alone)
{
    auto l128 = lista(DescripcionPagos(QStringLiteral("128")), QStringLiteral("128"));
    paga(*l128, QStringLiteral("03/2012"), QStringLiteral("5703"), QStringLiteral("7"), QStringLiteral("1234.50"));
    auto l358 = lista(DescripcionPagos(QStringLiteral("358")), QStringLiteral("358"));
    // The same key in another box is no duplicate.
    paga(*l358, QStringLiteral("03/2012"), QStringLiteral("5703"), QStringLiteral("7"), QStringLiteral("10"));
    // Both payments lie in the same table by now, so a count of 1 shows that the list restricts
    // its rows to its own box.
    EXPECT_EQ(l128->cantidadFilas(), 1);
    l128->CmdITF_Click(3);
    // Halves round away from zero: 1,234.50 gives 1,235, where rounding to the even neighbour
    // would give 1,234.
    EXPECT_EQ(casillas.textos.value(128), QStringLiteral("1,235"));
    // The test asks for the key itself, since reading the value could not tell a box that was not
    // written from one written empty.
    EXPECT_FALSE(casillas.textos.contains(100));
    EXPECT_EQ(l128->titulo, QStringLiteral("Casilla 128 - Pagos Directos de Impto a la Rta de 5ta Categoría"));

    // A second payment with the same key in the same box is refused; nothing changes.
    EntradaPago e(*l358, true);
    e.Form_Load();
    EXPECT_EQ(e.c(ctl::pag::kCboFormulario).items.size(), 10);
    // The taxable income belongs to box 133's entry; here its amount box is hidden.
    EXPECT_FALSE(e.visible(EntradaPago::monto(3)));
    e.setTexto(ctl::pag::kMkePeriodo, QStringLiteral("03/2012"));
    e.seleccionaEnCombo(ctl::pag::kCboFormulario, QStringLiteral("5703"), 4);
    e.setTexto(ctl::pag::kTxtOrden, QStringLiteral("7"));
    e.setTexto(ctl::pag::kMskFecPag, QStringLiteral("15/06/2012"));
    e.setTexto(EntradaPago::monto(0), QStringLiteral("99"));
    e.CmdITF_Click(0);
    EXPECT_EQ(ultimo(), QStringLiteral("Los datos que desea registrar ya fueron ingresados. "));
    // The refusal sends the focus to the period, the first part of the key, and leaves the typed
    // 99 in place so that the user can correct the key without retyping the rest.
    EXPECT_EQ(e.foco, ctl::pag::kMkePeriodo);
    EXPECT_EQ(e.texto(EntradaPago::monto(0)), QStringLiteral("99"));
    // The stored 10.00 proves that the refused save did not overwrite the row that owns the key.
    EXPECT_EQ(escalar(QStringLiteral("SELECT mto_trib FROM TMP_F0731PAGOS WHERE casilla='358'")).toString(), QStringLiteral("10.00"));
}

// Follows which of the two amounts is the source and which is derived. With 5703 the payment
// yields the taxable income; with 5751 the direction is reversed, and gravadoPrimero tells the two
// cases apart.
TEST_F(PagosTest, TheFivePercentRuleFollowsTheForm)
{
    auto l = lista(DescripcionPagos(QStringLiteral("133")), QStringLiteral("133"));
    EntradaPago e(*l, true);
    e.Form_Load();
    EXPECT_EQ(e.c(ctl::pag::kCboFormulario).items.size(), 11);
    // Entering the box comes before the new text because the change handler depends on what
    // GotFocus133 left behind: a change that merely reformats the amount present on entry must not
    // trigger the 5 % computation.
    auto escribe = [&e](int i, const char* t) {
        e.TxtMonto_GotFocus133(i);
        e.setTexto(EntradaPago::monto(i), QString::fromLatin1(t));
        e.TxtMonto_Change(i);
    };
    e.seleccionaEnCombo(ctl::pag::kCboFormulario, QStringLiteral("5703"), 4);
    e.CboFormulario_Click();
    EXPECT_FALSE(e.gravadoPrimero());
    // 50 / 0.05 = 1,000 fills the taxable income, and the total paid is 50 while there is no
    // interest.
    escribe(0, "50");
    EXPECT_EQ(e.texto(EntradaPago::monto(3)), QStringLiteral("1,000.00"));
    EXPECT_EQ(e.texto(EntradaPago::monto(2)), QStringLiteral("50.00"));
    // Interest raises the total to 50 + 10 = 60 but stays out of the 5 % rule, so the taxable
    // income remains 1,000.
    escribe(1, "10");
    EXPECT_EQ(e.texto(EntradaPago::monto(2)), QStringLiteral("60.00"));
    EXPECT_EQ(e.texto(EntradaPago::monto(3)), QStringLiteral("1,000.00"));

    // 5751: the taxable income first, the payment 5 % of it.
    e.seleccionaEnCombo(ctl::pag::kCboFormulario, QStringLiteral("5751"), 4);
    // Choosing a form that reverses the direction resets payment and interest to 0.00, so amounts
    // typed under the former rule do not linger.
    e.CboFormulario_Click();
    EXPECT_TRUE(e.gravadoPrimero());
    EXPECT_EQ(e.texto(EntradaPago::monto(0)), QStringLiteral("0.00"));
    EXPECT_EQ(e.texto(EntradaPago::monto(1)), QStringLiteral("0.00"));
    // 2,000 x 0.05 = 100 becomes the payment, and with interest at 0.00 also the total.
    escribe(3, "2000");
    EXPECT_EQ(e.texto(EntradaPago::monto(0)), QStringLiteral("100.00"));
    EXPECT_EQ(e.texto(EntradaPago::monto(2)), QStringLiteral("100.00"));
    // An emptied source empties the derived payment instead of setting it to 0.00.
    escribe(3, "");
    EXPECT_EQ(e.texto(EntradaPago::monto(0)), QString());
    // Entering a box reformats it without recomputing the other.
    escribe(3, "2000");
    // The 7 deliberately breaks the 5 % relation: a recomputation from 2,000 would replace it with
    // 100.00, so its survival proves that none took place.
    e.setTexto(EntradaPago::monto(0), QStringLiteral("7"));
    e.TxtMonto_GotFocus133(3);
    e.setTexto(EntradaPago::monto(3), QStringLiteral("2000.00"));
    e.TxtMonto_Change(3);
    EXPECT_EQ(e.texto(EntradaPago::monto(0)), QStringLiteral("7"));
}

// Runs Valida_Datos over a table of inputs. Each refused row expects one message together with the
// control that receives the focus, and the last row is accepted with the largest order number
// allowed.
TEST_F(PagosTest, PaymentChecksInOrderWithTheirFocus)
{
    auto l = lista(DescripcionPagos(QStringLiteral("133")), QStringLiteral("133"));
    struct Caso {
        const char* periodo;
        const char* forma;
        const char* orden;
        const char* fecha;
        const char* pago;
        const char* gravado;
        // A null message marks the row that validation must accept.
        const char* mensaje;
        // An empty name means that validation leaves the focus unset, as it does when the payment
        // or the taxable income is missing.
        const char* foco;
    };
    const Caso casos[] = {
        {"13/2012", "5703", "1", "15/06/2012", "10", "200", "¡El Período tributario no es Válido! ", "MkePeriodo"},
        {"__/2012", "5703", "1", "15/06/2012", "10", "200", "¡El Período tributario no es Válido! ", "MkePeriodo"},
        {"03/2012", "", "1", "15/06/2012", "10", "200", "Debe seleccionar el número de formulario", "CboFormulario"},
        {"03/2012", "5703", "", "15/06/2012", "10", "200", "Debe registrar el número de orden del formulario", "txtOrden"},
        {"03/2012", "5703", "0", "15/06/2012", "10", "200", "El número de orden no puede ser cero", "txtOrden"},
        {"03/2012", "5703", "2147483648", "15/06/2012", "10", "200", "El número de orden no puede superior a 2147483647", "txtOrden"},
        {"03/2012", "5703", "1", "02/02/2013", "10", "200", "La fecha es mayor a la fecha del sistema", "MskFecPag"},
        {"03/2012", "5703", "1", "31/02/2012", "10", "200", "La fecha de pago no es válida", "MskFecPag"},
        {"03/2012", "5703", "1", "15/06/2012", "", "200", "Debe registrar el Pago sin intereses", ""},
        {"03/2012", "5703", "1", "15/06/2012", "0", "200", "El Pago sin intereses debe ser mayor a cero", ""},
        {"03/2012", "5703", "1", "15/06/2012", "10", "", "Debe registrar los Ingresos gravados declarados", ""},
        {"03/2012", "5703", "1", "15/06/2012", "12345678901", "200", "Registre como máximo 10 enteros y 2 decimales", "TxtMonto(0)"},
        // The digit limit holds for 5751 too.
        {"03/2012", "5751", "1", "15/06/2012", "10", "12345678901", "Registre como máximo 10 enteros y 2 decimales", "TxtMonto(3)"},
        {"03/2012", "5703", "2147483647", "15/06/2011", "10", "200", nullptr, ""},
    };
    for (const Caso& k : casos) {
        // A fresh entry for each row keeps texts and focus of the previous case from leaking into
        // this one.
        EntradaPago e(*l, true);
        e.Form_Load();
        e.setTexto(ctl::pag::kMkePeriodo, QString::fromLatin1(k.periodo));
        e.seleccionaEnCombo(ctl::pag::kCboFormulario, QString::fromLatin1(k.forma), 4);
        e.setTexto(ctl::pag::kTxtOrden, QString::fromLatin1(k.orden));
        e.setTexto(ctl::pag::kMskFecPag, QString::fromLatin1(k.fecha));
        // The amounts are set without their change handlers, so nothing is derived: an empty
        // taxable income stays empty and reaches the check that is meant to refuse it.
        e.setTexto(EntradaPago::monto(0), QString::fromLatin1(k.pago));
        e.setTexto(EntradaPago::monto(3), QString::fromLatin1(k.gravado));
        mensajes.shown.clear();
        EXPECT_EQ(e.Valida_Datos(), k.mensaje == nullptr) << k.mensaje;
        // The expected messages contain accented letters and are decoded as UTF-8; the other
        // columns are plain ASCII, for which Latin-1 gives the same result.
        EXPECT_EQ(ultimo(), QString::fromUtf8(k.mensaje ? k.mensaje : "")) << k.mensaje;
        EXPECT_EQ(e.foco, QString::fromLatin1(k.foco)) << k.mensaje;
    }
}

TEST_F(PagosTest, EditingKeepsTheRowsKeyEvenForAFormNoLongerOffered)
{
    // Two imported rows, one of a form the list does not offer.
    ejecuta(QStringLiteral("INSERT INTO TMP_F0731PAGOS VALUES ('128','201203','5799','0012','2012-05-01','10.00','','10.00','','1')"));
    // This row shares box, period and order number with the one above and differs in the form, so
    // an update or delete that left the form out of its condition would hit both.
    ejecuta(QStringLiteral("INSERT INTO TMP_F0731PAGOS VALUES ('128','201203','5703','0012','2012-05-01','20.00','','20.00','','1')"));
    auto l = lista(DescripcionPagos(QStringLiteral("128")), QStringLiteral("128"));
    ASSERT_EQ(l->cantidadFilas(), 2);
    l->setPosicion(1);
    // Everything below depends on standing on the 5799 row, hence the fatal check before the entry
    // opens.
    ASSERT_EQ(l->valorActual(QStringLiteral("num_for")).toString(), QStringLiteral("5799"));
    EntradaPago e(*l, false);
    e.Form_Load();
    // The combo shows the stored form although it is not among the items offered; falling back to
    // an offered form would change the row's key on saving.
    EXPECT_EQ(e.textoCombo(ctl::pag::kCboFormulario), QStringLiteral("5799"));
    EXPECT_EQ(e.texto(ctl::pag::kMkePeriodo), QStringLiteral("03/2012"));
    EXPECT_EQ(e.texto(ctl::pag::kMskFecPag), QStringLiteral("01/05/2012"));
    EXPECT_EQ(e.texto(EntradaPago::monto(0)), QStringLiteral("10.00"));
    // The order number is part of the key and is locked while editing, which also keeps the zeros
    // of 0012 as stored.
    EXPECT_FALSE(e.habilitado(ctl::pag::kTxtOrden));
    e.setTexto(EntradaPago::monto(0), QStringLiteral("15"));
    e.TxtMonto_Change(0);
    e.CmdITF_Click(0);
    EXPECT_TRUE(e.cerrada);
    // Only the edited row changes: its payment and total become 15.00 and its ind_importa drops
    // from 1 to 0, while the 5703 row keeps 20.00 and its mark.
    EXPECT_EQ(filas(QStringLiteral("SELECT num_for, num_ord, mto_trib, mto_tot_pag, ind_importa FROM TMP_F0731PAGOS ORDER BY num_for")),
              (QStringList{QStringLiteral("5703|0012|20.00|20.00|1"), QStringLiteral("5799|0012|15.00|15.00|0")}));
    // The delete binds the stored key too.
    l->Get_RET();
    l->setPosicion(1);
    elimina(*l);
    EXPECT_EQ(filas(QStringLiteral("SELECT num_for FROM TMP_F0731PAGOS")), QStringList{QStringLiteral("5703")});
}

// Amounts 0 to 2 are credits, 3 the payment without interest and 5 the interest. Amounts 4 and 6
// are computed: 4 adds the credits and the payment, and 6 adds the interest to that.
TEST_F(PagosTest, AdvancePaymentsTakeCreditsOnlyForForms0746And0747)
{
    auto l = lista(DescripcionPagCta(), QStringLiteral("127"));
    EntradaPagoCuenta e(*l, true);
    e.Form_Load();
    EXPECT_EQ(e.c(ctl::pag::kCboFormulario).items.first(), QStringLiteral("0747"));
    auto escribe = [&e](int i, const char* t) {
        e.setTexto(EntradaPagoCuenta::monto(i), QString::fromLatin1(t));
        e.TxtMonto_Change(i);
    };
    e.seleccionaEnCombo(ctl::pag::kCboFormulario, QStringLiteral("0746"), 4);
    e.CboFormulario_Click();
    EXPECT_TRUE(e.habilitado(EntradaPagoCuenta::monto(0)));
    escribe(0, "100");
    e.seleccionaEnCombo(ctl::pag::kCboFormulario, QStringLiteral("5703"), 4);
    // Moving to a form without credits both disables the credit box and clears the 100 typed in
    // it, so a hidden credit cannot enter the sums. It has to be typed again after returning to
    // 0746.
    e.CboFormulario_Click();
    EXPECT_FALSE(e.habilitado(EntradaPagoCuenta::monto(0)));
    EXPECT_EQ(e.texto(EntradaPagoCuenta::monto(0)), QString());
    e.seleccionaEnCombo(ctl::pag::kCboFormulario, QStringLiteral("0746"), 4);
    e.CboFormulario_Click();
    escribe(0, "100");
    escribe(1, "50");
    escribe(2, "0");
    escribe(3, "200");
    escribe(5, "10");
    // 100 + 50 + 0 + 200 = 350, and with interest of 10 the total is 360.
    EXPECT_EQ(e.texto(EntradaPagoCuenta::monto(4)), QStringLiteral("350.00"));
    EXPECT_EQ(e.texto(EntradaPagoCuenta::monto(6)), QStringLiteral("360.00"));
    e.setTexto(ctl::pag::kMkePeriodo, QStringLiteral("02/2012"));
    e.setTexto(ctl::pag::kTxtOrden, QStringLiteral("0007"));
    // Leaving the box strips leading zeros, so 0007 is saved as 7.
    e.txtOrden_LostFocus();
    EXPECT_EQ(e.texto(ctl::pag::kTxtOrden), QStringLiteral("7"));
    e.setTexto(ctl::pag::kMskFecPag, QStringLiteral("15/06/2011"));
    e.CmdITF_Click(0);
    // The seven amounts follow the order of the entry's boxes 0 to 6. A typed zero is stored as
    // 0.00, unlike a blank, which stays empty.
    EXPECT_EQ(filas(QStringLiteral("SELECT * FROM TMP_F0731PAGCTA")),
              QStringList{QStringLiteral("127|201202|0746|7|15/06/2011|100.00|50.00|0.00|200.00|350.00|10.00|360.00|0")});
    // The list totals the 350 without interest, and that is the figure box 127 receives, not the
    // 360.
    EXPECT_EQ(l->texto(ctl::ret::kLblTotal_ITF), QStringLiteral("350"));
    l->CmdITF_Click(3);
    EXPECT_EQ(casillas.textos.value(127), QStringLiteral("350"));

    // While a line holds an amount refused for its comma, the totals count it as none, never as the
    // number its digits would make; completed, it counts as what it says.
    escribe(0, "100");
    // The sum stays at the 100 of the credit; dropping the comma would read 25 and give 125. The
    // other amounts no longer count because the save above emptied the entry.
    escribe(3, "2,5");
    EXPECT_EQ(e.texto(EntradaPagoCuenta::monto(3)), QStringLiteral("2,5"));
    EXPECT_EQ(e.texto(EntradaPagoCuenta::monto(4)), QStringLiteral("100.00"));
    escribe(3, "2,500");
    EXPECT_EQ(e.texto(EntradaPagoCuenta::monto(4)), QStringLiteral("2,600.00"));

    // Clearing every amount empties both totals.
    for (int i : {0, 1, 2, 3, 5})
        escribe(i, "");
    // The loop skips 4 and 6 because they are results; once their sources are all blank they turn
    // empty instead of showing 0.00.
    EXPECT_EQ(e.texto(EntradaPagoCuenta::monto(4)), QString());
    EXPECT_EQ(e.texto(EntradaPagoCuenta::monto(6)), QString());
}

// Shows how the form changes what counts as a valid payment: zero is refused for 5703 but accepted
// for 0746, whereas a blank is refused for 0746 as well.
TEST_F(PagosTest, AdvancePaymentAmountChecks)
{
    auto l = lista(DescripcionPagCta(), QStringLiteral("127"));
    struct Caso {
        const char* periodo;
        const char* forma;
        const char* pago;
        const char* interes;
        // A list, because one refusal can show two messages in a row: the digit limit first, then
        // the name of the amount concerned. An empty list marks an accepted case.
        QStringList mensajes;
        const char* foco;
    };
    const QList<Caso> casos = {
        // The advance payments' own period text has no blank at its end.
        {"13/2012", "5703", "5", "", {QStringLiteral("¡El Período tributario no es Válido!")}, "MkePeriodo"},
        {"02/2012", "5703", "0", "", {QStringLiteral("Debe registrar el Pago sin Intereses")}, "TxtMonto(3)"},
        {"02/2012", "0746", "", "", {QStringLiteral("Debe registrar el Pago sin Intereses")}, "TxtMonto(3)"},
        {"02/2012", "0746", "0", "", {}, ""},
        {"02/2012", "5703", "5", "12345678901", {QStringLiteral("Registre como máximo 10 enteros y 2 decimales"), QStringLiteral("El Intereses: no es válido")}, "TxtMonto(5)"},
        // A credit of form 0747 is held to the same limit.
        {"02/2012", "0747", "5", "", {QStringLiteral("Registre como máximo 10 enteros y 2 decimales"), QStringLiteral("El Saldo a favor aplicado no es válido")}, "TxtMonto(0)"},
    };
    for (const Caso& k : casos) {
        EntradaPagoCuenta e(*l, true);
        e.Form_Load();
        e.setTexto(ctl::pag::kMkePeriodo, QString::fromLatin1(k.periodo));
        e.seleccionaEnCombo(ctl::pag::kCboFormulario, QString::fromLatin1(k.forma), 4);
        // The form's handler runs before the amounts are set, since it enables or clears the
        // credit boxes according to the form.
        e.CboFormulario_Click();
        e.setTexto(ctl::pag::kTxtOrden, QStringLiteral("1"));
        e.setTexto(ctl::pag::kMskFecPag, QStringLiteral("15/06/2012"));
        e.setTexto(EntradaPagoCuenta::monto(3), QString::fromLatin1(k.pago));
        e.setTexto(EntradaPagoCuenta::monto(5), QString::fromLatin1(k.interes));
        // Wrapping both sides compares the characters; comparing the bare pointers would test
        // addresses. The credit has 11 integer digits, one more than the limit.
        if (QLatin1String(k.forma) == QLatin1String("0747"))
            e.setTexto(EntradaPagoCuenta::monto(0), QStringLiteral("12345678901"));
        mensajes.shown.clear();
        EXPECT_EQ(e.Valida_Datos(), k.mensajes.isEmpty()) << k.forma << k.pago;
        // The whole sequence is compared, so a missing, extra or reordered message fails the case.
        EXPECT_EQ(textos(), k.mensajes);
        EXPECT_EQ(e.foco, QString::fromLatin1(k.foco));
    }
}

// In this table the box does not take part in the duplicate check, unlike in TMP_F0731PAGOS, where
// the same period, form and order number may occur under two boxes.
TEST_F(PagosTest, AnAdvancePaymentsKeyIsADuplicateWhateverBoxItsRowCarries)
{
    // A row read from elsewhere under another box still holds its period, form and order number.
    ejecuta(QStringLiteral("INSERT INTO TMP_F0731PAGCTA VALUES ('000','201202','5703','7','2012-06-15','','','','5.00','5.00','',"
                           "'5.00','1')"));
    auto l = lista(DescripcionPagCta(), QStringLiteral("127"));
    EntradaPagoCuenta e(*l, true);
    e.Form_Load();
    e.setTexto(ctl::pag::kMkePeriodo, QStringLiteral("02/2012"));
    e.seleccionaEnCombo(ctl::pag::kCboFormulario, QStringLiteral("5703"), 4);
    e.CboFormulario_Click();
    e.setTexto(ctl::pag::kTxtOrden, QStringLiteral("7"));
    e.setTexto(ctl::pag::kMskFecPag, QStringLiteral("15/06/2012"));
    e.setTexto(EntradaPagoCuenta::monto(3), QStringLiteral("10"));
    e.TxtMonto_Change(3);
    e.CmdITF_Click(0);
    EXPECT_EQ(ultimo(), QStringLiteral("Los datos que desea registrar ya fueron ingresados. "));
    EXPECT_EQ(e.foco, ctl::pag::kMkePeriodo);
    // The count shows that the refusal came before any insert.
    EXPECT_EQ(cuenta(QStringLiteral("TMP_F0731PAGCTA")), 1);
    // Another order number is written under box 127.
    e.setTexto(ctl::pag::kTxtOrden, QStringLiteral("8"));
    // The same entry is still usable after the refusal: changing the order number alone makes the
    // key free, and the other texts are saved as typed earlier. The row under 000 keeps its box
    // and its mark.
    e.CmdITF_Click(0);
    EXPECT_EQ(filas(QStringLiteral("SELECT casilla, num_ord, ind_importa FROM TMP_F0731PAGCTA ORDER BY num_ord")),
              (QStringList{QStringLiteral("000|7|1"), QStringLiteral("127|8|0")}));
}

TEST_F(PagosTest, ASentDeclarationOpensEveryListReadOnly)
{
    // The flag is set before any list is created, because the lists take their read-only state
    // from it as they open.
    ctx.bEnviada = true;
    ejecuta(QStringLiteral("INSERT INTO TMP_F0731PAGOS VALUES ('128','201203','5703','1','2012-05-01','10.00','','10.00','','0')"));
    const QList<QPair<DescripcionLista, QString>> listas = {
        {DescripcionPagos(QStringLiteral("128")), QStringLiteral("128")},
        {DescripcionPagos(QStringLiteral("133")), QStringLiteral("133")},
        {DescripcionPagos(QStringLiteral("358")), QStringLiteral("358")},
        {DescripcionPagCta(), QStringLiteral("127")},
        {DescripcionFext(), QStringLiteral("122")},
        {DescripcionNorma(QStringLiteral("132")), QStringLiteral("132")},
        {DescripcionNorma(QStringLiteral("157")), QStringLiteral("157")},
        {DescripcionNorma(QStringLiteral("386")), QStringLiteral("386")},
        {DescripcionNorma(QStringLiteral("540")), QStringLiteral("540")},
        {DescripcionAmazonia(), QStringLiteral("117")},
        {DescripcionPredios(), QStringLiteral("100")}};
    for (const auto& [d, casilla] : listas) {
        auto l = lista(d, casilla);
        // Buttons 0 to 2 are disabled and the exit, button 3, stays enabled, so the user can still
        // leave the list.
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(l->habilitado(ctl::pag::kCmdITF.en(i))) << casilla.toStdString();
        EXPECT_TRUE(l->habilitado(ctl::pag::kCmdITF.en(3)));
        // Double-clicking the grid is a second way into the entry and has to be blocked as well;
        // no entry mode may be set by it.
        l->Grid_DblClick();
        EXPECT_EQ(l->modoEntrada, ModoEntrada::Ninguno);
        // Salir still writes the total.
        l->CmdITF_Click(3);
        // Most of these lists have no rows here, so the check looks for the act of writing rather
        // than for a value.
        EXPECT_TRUE(casillas.escrituras.contains(casilla.toInt())) << casilla.toStdString();
    }
    // The single planted row gives box 128 its 10.00, written without decimals.
    EXPECT_EQ(casillas.textos.value(128), QStringLiteral("10"));
}

// A stored amount read to be shown, and an amount box's text read as the box is entered, both by the
// amount rule: thousands separators are read whole, and a text the rule does not take is never the
// number before its first comma. One the register amount rule refuses (no number, negative) shows as
// it is stored, never as an empty box, and the rule names it.
TEST(MontosLeidos, StoredAndTypedAmountTextsAreReadByTheAmountRule)
{
    // The values are variants so that text, a number and null go through the same checks.
    // Separators must form groups of three: 1,500.00 reads as 1500, while 1,50 and 1,5000 are
    // refused with 3421. The negative amount is refused with its own number, 3349.
    const struct {
        QVariant guardado;
        const char* mostrado; // the entry box as its line opens
        const char* alEntrar; // the box's text once entered
        int error;            // the register amount rule's refusal; 0 when it reads
    } casos[] = {
        {QStringLiteral("1,500.00"), "1,500.00", "1500.00", 0},
        {QStringLiteral(" 1,234,567.8 "), "1,234,567.80", "1234567.80", 0},
        {QStringLiteral("1500.5"), "1,500.50", "1500.50", 0},
        {1500.5, "1,500.50", "1500.50", 0},
        {QStringLiteral("1,50"), "1,50", "1,50", 3421},
        {QStringLiteral("2500,50"), "2500,50", "2500,50", 3421},
        {QStringLiteral("1,5000"), "1,5000", "1,5000", 3421},
        {QStringLiteral("-1,500.00"), "-1,500.00", "-1,500.00", 3349},
        {QStringLiteral("abc"), "abc", "abc", 3421},
        {QVariant(), "", "0.00", 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.guardado.toString().toStdString());
        const QString tabla = QStringLiteral("TMP_F0731FIDEI"), columna = QStringLiteral("mto_saldo");
        EXPECT_EQ(MontoMostrado(tabla, columna, c.guardado), QString::fromLatin1(c.mostrado));
        // On entering, a readable amount loses its separators and gets two decimals, so "
        // 1,234,567.8 " becomes 1234567.80. Null arrives here as an empty text and becomes 0.00,
        // although it is shown as an empty box.
        EXPECT_EQ(campo_monto::AlEntrar(c.guardado.toString()), QString::fromLatin1(c.alEntrar));
        // Table and column are passed along so that a refusal can name the stored field; for a
        // value that reads, the error number is 0.
        EXPECT_EQ(db::ReadRegisterAmount(tabla, columna, c.guardado).error().number, c.error);
    }
}

} // namespace
