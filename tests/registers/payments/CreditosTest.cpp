/*
 * Tests the lists and entry forms for foreign credits, norm lines and Amazon investments by
 * calling their handlers directly, in the order a user would cause them. An entry is loaded,
 * filled and saved with button 0, which writes a line to a temporary table; the list then rereads
 * the table, totals it and hands the total to its box with button 3. The tests check this path
 * through the table rows, the box texts in casillas and the messages recorded in mensajes. Answers
 * to questions must be queued before the click that asks them.
 */
#include "BasePagos.h"

#include "registers/payments/Creditos.h"
#include "registers/withholding/NombresRetencion.h"
#include "registers/payments/NombresPagos.h"

namespace {

class CreditosTest : public BasePagos {
protected:
    // Enters one new foreign credit line through a fresh entry; true means a new line, false an
    // edit of the list's current row. The combo's click handler is called by hand after the
    // selection. A refused line is not reported here: callers look at the last message or count
    // the rows.
    void credito(ListaRegistro& l, const QString& pais, const QString& monto)
    {
        EntradaFext e(l, true);
        e.Form_Load();
        e.seleccionaEnCombo(ctl::pag::kCboPais, pais, 4);
        e.cboPais_Click();
        e.setTexto(ctl::pag::kTxtMtoSaldo, monto);
        e.CmdExtranjero_Click(0);
    }
    // The same path for a norm line. Button 0 of the entry's CmdITF_Click saves; the list has a
    // method of the same name, where 2 deletes and 3 passes the total to the box.
    void norma(ListaRegistro& l, const QString& tipo, const QString& numero, const QString& monto)
    {
        EntradaNorma e(l, true);
        e.Form_Load();
        e.seleccionaEnCombo(ctl::pag::kCboNorma, tipo, 1);
        e.cboNorma_Click();
        e.setTexto(ctl::pag::kTxtnumero, numero);
        e.setTexto(ctl::pag::kTxtMtoRetenido, monto);
        e.CmdITF_Click(0);
    }
};

TEST_F(CreditosTest, ForeignCreditIsOneLinePerCountryWithoutTheHomeCountry)
{
    auto l = lista(DescripcionFext(), QStringLiteral("122"));
    {
        // This entry is opened just to read the countries offered and is never saved.
        EntradaFext e(*l, true);
        e.Form_Load();
        const QStringList items = e.c(ctl::pag::kCboPais).items;
        EXPECT_EQ(items.size(), 8);
        EXPECT_TRUE(items.first().startsWith(QStringLiteral("9013     ARGENTINA"))) << items.first().toStdString();
        for (const QString& i : items)
            EXPECT_FALSE(i.startsWith(QStringLiteral("9589")));
    }
    // The thousands separator is accepted on input and dropped in the table, where the amount is
    // kept as 1234.50.
    credito(*l, QStringLiteral("9013"), QStringLiteral("1,234.50"));
    EXPECT_EQ(filas(QStringLiteral("SELECT * FROM TMP_F0731FEXT")), QStringList{QStringLiteral("122|9013|1234.50")});
    // A second line for the same country is refused rather than added to the first, so the 5 must
    // not reach the table.
    credito(*l, QStringLiteral("9013"), QStringLiteral("5"));
    EXPECT_EQ(ultimo(), QStringLiteral("Datos ya fueron ingresados. "));
    EXPECT_EQ(cuenta(QStringLiteral("TMP_F0731FEXT")), 1);
    // The box takes whole units: 1234.50 becomes 1,235, so a half goes up and not to the even
    // neighbour.
    l->CmdITF_Click(3);
    EXPECT_EQ(casillas.textos.value(122), QStringLiteral("1,235"));

    // Changing a line keeps its country, even one no longer in the list.
    ejecuta(QStringLiteral("INSERT INTO TMP_F0731FEXT VALUES ('122','9999','10.00')"));
    l->Get_RET();
    // Pins the row order before moving: with 9013 first, position 1 is the 9999 row written
    // straight into the table.
    ASSERT_EQ(l->valorActual(QStringLiteral("cod_pais")).toString(), QStringLiteral("9013"));
    l->setPosicion(1);
    EntradaFext m(*l, false);
    m.Form_Load();
    // A country that is not offered shows as its bare code, and the disabled combo keeps the key
    // of the line from changing during an edit.
    EXPECT_EQ(m.textoCombo(ctl::pag::kCboPais), QStringLiteral("9999"));
    EXPECT_FALSE(m.habilitado(ctl::pag::kCboPais));
    m.setTexto(ctl::pag::kTxtMtoSaldo, QStringLiteral("20"));
    m.CmdExtranjero_Click(0);
    EXPECT_TRUE(m.cerrada);
    EXPECT_EQ(filas(QStringLiteral("SELECT cod_pais, mto_retenido FROM TMP_F0731FEXT ORDER BY cod_pais")),
              (QStringList{QStringLiteral("9013|1234.50"), QStringLiteral("9999|20.00")}));
    // No position is set after the edit; the list is expected to stand on its first row again, so
    // 9013 is the line deleted.
    elimina(*l);
    EXPECT_EQ(filas(QStringLiteral("SELECT cod_pais FROM TMP_F0731FEXT")), QStringList{QStringLiteral("9999")});
}

TEST_F(CreditosTest, ForeignCreditChecksAndClosingQuestion)
{
    auto l = lista(DescripcionFext(), QStringLiteral("122"));
    EntradaFext e(*l, true);
    e.Form_Load();
    // Saving the empty entry reports the country and not the amount, so the country is checked
    // first. The same entry stays open through the failures that follow.
    e.CmdExtranjero_Click(0);
    EXPECT_EQ(ultimo(), QStringLiteral("Debe selecionar el país o territorio"));
    EXPECT_EQ(e.foco, ctl::pag::kCboPais);
    e.seleccionaEnCombo(ctl::pag::kCboPais, QStringLiteral("9097"), 4);
    e.cboPais_Click();
    EXPECT_EQ(e.texto(ctl::pag::kLblPais), QStringLiteral("BOLIVIA"));
    for (const char* monto : {"", "0.00"}) {
        e.setTexto(ctl::pag::kTxtMtoSaldo, QString::fromLatin1(monto));
        e.CmdExtranjero_Click(0);
        EXPECT_EQ(ultimo(), QStringLiteral("Debe registrar el monto del impuesto"));
        EXPECT_EQ(e.foco, ctl::pag::kTxtMtoSaldo);
    }
    // Eleven integer digits, one more than the ten that the amount checks of the other entries
    // name in their message.
    e.setTexto(ctl::pag::kTxtMtoSaldo, QStringLiteral("12345678901"));
    e.CmdExtranjero_Click(0);
    EXPECT_EQ(mensajes.shown.last().title, QStringLiteral("Validación"));

    // Cancel keeps the window, No discards.
    mensajes.queue(rt::MsgAnswer::Cancel);
    // Button 1 asks about unsaved changes. After Cancel the entry is still usable, so the second
    // click asks again and takes the No.
    e.CmdExtranjero_Click(1);
    EXPECT_FALSE(e.cerrada);
    EXPECT_EQ(ultimo(), QStringLiteral("La información ha sido modificada. ¿Desea guardar los cambios?"));
    mensajes.queue(rt::MsgAnswer::No);
    e.CmdExtranjero_Click(1);
    EXPECT_TRUE(e.cerrada);
    EXPECT_EQ(cuenta(QStringLiteral("TMP_F0731FEXT")), 0);
}

TEST_F(CreditosTest, NormLinesAreKeptApartByBox)
{
    auto l132 = lista(DescripcionNorma(QStringLiteral("132")), QStringLiteral("132"));
    EXPECT_EQ(l132->titulo, QStringLiteral("Casilla 132 - Otros Créditos con derecho a devolución "));
    norma(*l132, QStringLiteral("3"), QStringLiteral("ds-012-2012"), QStringLiteral("100"));
    // The first number was typed in lower case but is stored in capitals, so this one counts as a
    // duplicate.
    norma(*l132, QStringLiteral("3"), QStringLiteral("DS-012-2012"), QStringLiteral("5"));
    EXPECT_EQ(ultimo(), QStringLiteral("Los datos que desea registrar ya fueron ingresados. "));
    auto l157 = lista(DescripcionNorma(QStringLiteral("157")), QStringLiteral("157"));
    // The same type and number are accepted here because the box is part of what makes a line
    // unique.
    norma(*l157, QStringLiteral("3"), QStringLiteral("DS-012-2012"), QStringLiteral("40.50"));
    EXPECT_EQ(filas(QStringLiteral("SELECT * FROM TMP_F0731NORMAS ORDER BY casilla")),
              (QStringList{QStringLiteral("132|3|DS-012-2012|0|0|100.00"), QStringLiteral("157|3|DS-012-2012|0|0|40.50")}));
    l132->Get_RET();
    EXPECT_EQ(l132->cantidadFilas(), 1);
    // The total covers the list's own box: 100, without the 40.50 stored under box 157.
    EXPECT_EQ(l132->texto(ctl::ret::kLblTotal_ITF), QStringLiteral("100"));
    elimina(*l157);
    EXPECT_EQ(cuenta(QStringLiteral("TMP_F0731NORMAS")), 1);

    // Box 540 also writes the breakdown dialog of box 201; 386 only its box.
    QString inafectas = QStringLiteral("sin escribir");
    // The callback writes to inafectas by reference, so that variable has to outlive the list. Its
    // starting text would show that the callback was never called.
    auto l540 = lista(DescripcionNorma(QStringLiteral("540"), [&inafectas](const QString& t) { inafectas = t; }), QStringLiteral("540"));
    norma(*l540, QStringLiteral("9"), QStringLiteral("X1"), QStringLiteral("1500.40"));
    l540->CmdITF_Click(3);
    EXPECT_EQ(casillas.textos.value(540), QStringLiteral("1,500"));
    EXPECT_EQ(inafectas, QStringLiteral("1,500"));
    auto l386 = lista(DescripcionNorma(QStringLiteral("386"), [&inafectas](const QString& t) { inafectas = t; }), QStringLiteral("386"));
    // Box 386 has no lines, so its total is empty. Had the callback been called as well, it would
    // have replaced the 1,500 left by box 540.
    l386->CmdITF_Click(3);
    EXPECT_EQ(casillas.textos.value(386), QString());
    EXPECT_EQ(inafectas, QStringLiteral("1,500"));
}

TEST_F(CreditosTest, NormChecksAndAnEditKeepingAnUnofferedType)
{
    auto l = lista(DescripcionNorma(QStringLiteral("157")), QStringLiteral("157"));
    struct Caso {
        const char* tipo;
        const char* numero;
        const char* monto;
        const char* mensaje;
        const char* foco;
    };
    // Each case breaks one field and keeps the fields checked before it valid, which fixes the
    // order: type, number, amount. A number of one space counts as missing, and an empty amount
    // and a zero amount have different messages, unlike in the foreign credit entry.
    const Caso casos[] = {
        {"", "1", "10", "Debe selecionar la norma", "cboNorma"},
        {"1", " ", "10", "Debe ingresar el número  de la norma", "txtnumero"},
        {"1", "1", "", "Debe registrar el Monto ", "TxtMtoRetenido"},
        {"1", "1", "0", "El Monto  debe ser mayor a 0 ", "TxtMtoRetenido"},
        {"1", "1", "12345678901", "Registre como máximo 10 enteros y 2 decimales", "TxtMtoRetenido"},
    };
    for (const Caso& k : casos) {
        EntradaNorma e(*l, true);
        e.Form_Load();
        e.seleccionaEnCombo(ctl::pag::kCboNorma, QString::fromLatin1(k.tipo), 1);
        e.setTexto(ctl::pag::kTxtnumero, QString::fromLatin1(k.numero));
        e.setTexto(ctl::pag::kTxtMtoRetenido, QString::fromLatin1(k.monto));
        // Validation is called without the save button, so these cases cannot write a line
        // whatever the result.
        EXPECT_FALSE(e.Valida_Datos());
        EXPECT_EQ(ultimo(), QString::fromUtf8(k.mensaje));
        EXPECT_EQ(e.foco, QString::fromLatin1(k.foco));
    }
    // Both rows have the number A and differ in type, so an edit that matched on the number alone
    // would change the two of them. Type 7 is one the combo does not offer.
    ejecuta(QStringLiteral("INSERT INTO TMP_F0731NORMAS VALUES ('157',7,'A','0','0','1.00')"));
    ejecuta(QStringLiteral("INSERT INTO TMP_F0731NORMAS VALUES ('157',1,'A','0','0','2.00')"));
    l->Get_RET();
    l->setPosicion(1);
    ASSERT_EQ(l->valorActual(QStringLiteral("tip_nor")).toInt(), 7);
    EntradaNorma m(*l, false);
    m.Form_Load();
    EXPECT_EQ(m.textoCombo(ctl::pag::kCboNorma), QStringLiteral("7"));
    EXPECT_EQ(m.texto(ctl::pag::kTxtMtoRetenido), QStringLiteral("1.00"));
    m.setTexto(ctl::pag::kTxtMtoRetenido, QStringLiteral("3"));
    m.CmdITF_Click(0);
    EXPECT_EQ(filas(QStringLiteral("SELECT tip_nor, mto_retenido FROM TMP_F0731NORMAS ORDER BY tip_nor")),
              (QStringList{QStringLiteral("1|2.00"), QStringLiteral("7|3.00")}));
}

TEST_F(CreditosTest, AmazonLinesShareThePayerTableUnderTheirBox)
{
    const QString ruc = Ruc(QStringLiteral("2010000001"));
    // A payer of box 107 with the RUC used below goes into the shared table first; the box-117
    // list must still come up empty.
    pagador(QStringLiteral("107"), 6, ruc, QStringLiteral("OTRO"), {});
    auto l = lista(DescripcionAmazonia(), QStringLiteral("117"));
    EXPECT_EQ(l->cantidadFilas(), 0);
    l->CmdITF_Click(3);
    EXPECT_EQ(casillas.textos.value(117), QString());
    QString foco;
    // Saves one new Amazon line and returns the messages of that save alone, which is why the
    // record is cleared just before the click. The focus is copied out because the entry is
    // destroyed on return.
    auto nueva = [&](const QString& numero, const char* nombre, const char* monto) {
        EntradaAmazonia e(*l, true);
        e.Form_Load();
        e.setTexto(ctl::pag::kTxtNumRUC, numero);
        e.setTexto(ctl::pag::kTxtNombre_3, QString::fromUtf8(nombre));
        e.setTexto(ctl::pag::kTxtMtoRetenido, QString::fromLatin1(monto));
        mensajes.shown.clear();
        e.CmdITF_Click(0);
        foco = e.foco;
        return textos();
    };
    // A RUC the box-107 payer uses is no duplicate here.
    EXPECT_EQ(nueva(ruc, "EMPRESA SELVA", "1234.40"), QStringList{QStringLiteral("La información fue grabada satisfactoriamente. ")});
    EXPECT_EQ(nueva(Ruc(QStringLiteral("2010000002")), "OTRA", "100"), QStringList{QStringLiteral("La información fue grabada satisfactoriamente. ")});
    EXPECT_EQ(l->texto(ctl::ret::kLblTotal_ITF), QStringLiteral("1,334"));
    QString malo = Ruc(QStringLiteral("2010000003"));
    // Moves the eleventh digit, the check digit, up by one and wraps 9 to 0, so it is certain to
    // be wrong.
    malo[10] = QChar(u'0' + (malo[10].digitValue() + 1) % 10);
    struct Caso {
        QString ruc;
        const char* nombre;
        const char* monto;
        QStringList mensajes;
        const char* foco;
    };
    // The first four cases stop at the RUC with one message each. The wrong check digit does not
    // stop the checks, so the empty name is reported too and takes the focus.
    const QList<Caso> casos = {
        {QString(), "X", "1", {QStringLiteral("Registre el RUC del beneficiario")}, "TxtNumRUC"},
        {ruc, "X", "1", {QStringLiteral("Los datos que desea registrar ya fueron ingresados. ")}, "TxtNumRUC"},
        {ctx.sRucDeclarante, "X", "1", {QStringLiteral("El RUC del beneficiario no debe ser igual al RUC del declarante ")}, "TxtNumRUC"},
        {QStringLiteral("2010000001"), "X", "1", {QStringLiteral("La longitud del RUC del beneficiario debe ser de once dígitos")}, "TxtNumRUC"},
        // A wrong check digit and an empty name: two messages, nothing written.
        {malo, "", "1", {QStringLiteral("El RUC del beneficiario no es válido"), QStringLiteral("Debe ingresar la razón social")}, "txtNombre(3)"},
        {Ruc(QStringLiteral("2010000004")), "X", "0.00", {QStringLiteral("Debe registrar el Monto Invertido :")}, "TxtMtoRetenido"},
        {Ruc(QStringLiteral("2010000004")), "X", "12345678901", {QStringLiteral("Registre como máximo 10 enteros y 2 decimales")}, "TxtMtoRetenido"},
    };
    for (const Caso& k : casos) {
        EXPECT_EQ(nueva(k.ruc, k.nombre, k.monto), k.mensajes) << k.foco;
        EXPECT_EQ(foco, QString::fromLatin1(k.foco)) << k.mensajes.value(0).toStdString();
    }
    // The payer of box 107 plus the two accepted lines; the refused cases added none.
    EXPECT_EQ(cuenta(QStringLiteral("TMP_F0735RETCAB")), 3);
    l->CmdITF_Click(3);
    // The amounts add up to 1234.40 + 100 = 1334.40, shown without decimals and in parentheses,
    // whereas the list's own label shows the same total without them.
    EXPECT_EQ(casillas.textos.value(117), QStringLiteral("(1,334)"));

    // Deleting a box-117 line leaves the payer of box 107.
    l->setPosicion(0);
    elimina(*l);
    EXPECT_EQ(filas(QStringLiteral("SELECT casilla FROM TMP_F0735RETCAB ORDER BY casilla")),
              (QStringList{QStringLiteral("107"), QStringLiteral("117")}));
}

TEST_F(CreditosTest, KeysReadFromStoredRowsAreBoundInEditsAndDeletes)
{
    // Rows read from elsewhere may carry any text in their key.
    const QString raro = QStringLiteral("A' OR '1'='1");
    ejecuta(QStringLiteral("INSERT INTO TMP_F0731NORMAS VALUES ('157',1,?,'0','0','1.00')"), {raro});
    ejecuta(QStringLiteral("INSERT INTO TMP_F0731NORMAS VALUES ('157',1,'B','0','0','2.00')"));
    ejecuta(QStringLiteral("INSERT INTO TMP_F0731FEXT VALUES ('122',?,'3.00')"), {QStringLiteral("9'1")});
    ejecuta(QStringLiteral("INSERT INTO TMP_F0731FEXT VALUES ('122','9013','4.00')"));
    auto normas = lista(DescripcionNorma(QStringLiteral("157")), QStringLiteral("157"));
    ASSERT_EQ(normas->valorActual(QStringLiteral("num_nor")).toString(), raro);
    {
        EntradaNorma e(*normas, false);
        e.Form_Load();
        EXPECT_EQ(e.texto(ctl::pag::kTxtnumero), raro);
        e.setTexto(ctl::pag::kTxtMtoRetenido, QStringLiteral("9"));
        e.CmdITF_Click(0);
        EXPECT_TRUE(e.cerrada);
    }
    EXPECT_EQ(filas(QStringLiteral("SELECT num_nor, mto_retenido FROM TMP_F0731NORMAS ORDER BY mto_retenido")),
              (QStringList{QStringLiteral("B|2.00"), raro + QStringLiteral("|9.00")}));
    normas->Get_RET();
    // With two rows, looking at the current one is enough to find the position of the other, so
    // the test does not depend on the order after the reread.
    normas->setPosicion(normas->valorActual(QStringLiteral("num_nor")).toString() == raro ? 0 : 1);
    elimina(*normas);
    EXPECT_EQ(filas(QStringLiteral("SELECT num_nor FROM TMP_F0731NORMAS")), QStringList{QStringLiteral("B")});

    auto fext = lista(DescripcionFext(), QStringLiteral("122"));
    fext->setPosicion(fext->valorActual(QStringLiteral("cod_pais")).toString() == QStringLiteral("9'1") ? 0 : 1);
    {
        EntradaFext e(*fext, false);
        e.Form_Load();
        EXPECT_EQ(e.textoCombo(ctl::pag::kCboPais), QStringLiteral("9'1"));
        e.setTexto(ctl::pag::kTxtMtoSaldo, QStringLiteral("30"));
        e.CmdExtranjero_Click(0);
    }
    // The amounts compare as text in this table: 30.00 comes before 4.00, so the edited row is
    // listed first.
    EXPECT_EQ(filas(QStringLiteral("SELECT cod_pais, mto_retenido FROM TMP_F0731FEXT ORDER BY mto_retenido")),
              (QStringList{QStringLiteral("9'1|30.00"), QStringLiteral("9013|4.00")}));
    fext->Get_RET();
    // The row is located again after the reread, because the edit may have changed which one is
    // current.
    fext->setPosicion(fext->valorActual(QStringLiteral("cod_pais")).toString() == QStringLiteral("9'1") ? 0 : 1);
    elimina(*fext);
    EXPECT_EQ(filas(QStringLiteral("SELECT cod_pais FROM TMP_F0731FEXT")), QStringList{QStringLiteral("9013")});
}

} // namespace
