/*
 * Drives three data entry windows, for trusts, co-owners and rented properties, by setting their
 * controls, calling their event handlers directly and checking messages, focus and stored rows. A
 * form is built, loaded with Form_Load and filled before Valida_Datos or a button click is tried.
 * Recorded messages are cleared after filling where a test compares them with one step's outcome,
 * and answers to questions are queued before the step that asks. Saved data is read back by SQL
 * from the TMP_F0731 tables. Rented property entries also work on a list object, whose current
 * position selects the row to modify and whose total goes to box 100.
 */
#include "BasePagos.h"

#include "registers/payments/Condominio.h"
#include "registers/payments/Fideicomiso.h"
#include "registers/payments/Predios.h"
#include "registers/withholding/NombresRetencion.h"
#include "registers/payments/NombresPagos.h"

namespace {

// Adds to the payments fixture the trust sample, the routine that types it and a refresh counter.
// GoogleTest builds a new fixture object for each test, so changes to these members do not carry
// over.
class EntradasTest : public BasePagos {
protected:
    // Text for one trust entry, held as typed and not as stored. The member order matters because
    // fide() fills it by position: the fiduciary's type and number, the settlor's, the two type
    // codes, their descriptions and the balance.
    struct Fide {
        QString tipo1, num1, tipo2, num2, patrimonio, fideicomiso, des1, des2, saldo;
    };
    // Types a whole trust into the form in the order a user would. Each selection is followed by
    // its click handler, called by hand, and each number is written after its type's click so that
    // nothing the click does to the box can undo it. The last argument of seleccionaEnCombo
    // matches the code length: two characters for document types, one for patrimony and trust
    // types.
    void llena(EntradaFideicomiso& e, const Fide& f)
    {
        e.seleccionaEnCombo(EntradaFideicomiso::comboDoc(0), f.tipo1, 2);
        e.TipoDoc_Click(0);
        e.setTexto(EntradaFideicomiso::numeroDoc(0), f.num1);
        e.seleccionaEnCombo(EntradaFideicomiso::comboDoc(1), f.tipo2, 2);
        e.TipoDoc_Click(1);
        e.setTexto(EntradaFideicomiso::numeroDoc(1), f.num2);
        e.seleccionaEnCombo(EntradaFideicomiso::comboTipo(0), f.patrimonio, 1);
        e.Tipo_Click(0);
        e.seleccionaEnCombo(EntradaFideicomiso::comboTipo(1), f.fideicomiso, 1);
        e.Tipo_Click(1);
        // The descriptions come after both type clicks, because whether a description is needed
        // depends on the type: code 7 requires one, code 1 does not.
        e.setTexto(EntradaFideicomiso::descripcion(0), f.des1);
        e.setTexto(EntradaFideicomiso::descripcion(1), f.des2);
        e.setTexto(ctl::pag::kTxtMtoSaldo, f.saldo);
    }
    // Returns a trust that passes every check, so a case that spoils one field can put the
    // resulting message down to that field. Both type codes are 1, which is why the descriptions
    // may stay empty.
    Fide fide() const
    {
        return {QStringLiteral("06"), Ruc(QStringLiteral("2010000001")), QStringLiteral("01"), QStringLiteral("12345678"),
                QStringLiteral("1"), QStringLiteral("1"), QString(), QString(), QStringLiteral("5000")};
    }
    // Counts runs of the refresh callback handed to the forms. A successful trust save must raise
    // it by one.
    int refrescos = 0;
};

// Starts from the valid trust, applies one change per case and checks the messages, their order
// and the control that gets the focus.
TEST_F(EntradasTest, TrustChecksInOrder)
{
    QString malo = Ruc(QStringLiteral("2010000003"));
    // Index 10 is the eleventh and last digit of the RUC. Adding one modulo 10 always gives a
    // different digit, 9 turning into 0, so the number keeps its length and fails on its check
    // digit alone.
    malo[10] = QChar(u'0' + (malo[10].digitValue() + 1) % 10);
    struct Caso {
        std::function<void(Fide&)> cambio;
        // A list and not a single text, because one rule reports its message and lets the later
        // checks run, so two messages can come from one validation.
        QStringList mensajes;
        const char* foco;
    };
    // Some cases change two fields to reach their rule. A description of two blanks counts as
    // missing, and 12345678901 has 11 whole digits, one above the limit of 10. The last case
    // expects no message and an empty focus, meaning the entry is accepted.
    const QList<Caso> casos = {
        {[](Fide& f) { f.tipo1.clear(); }, {QStringLiteral("Debe selecionar el tipo documento del Fiduciario")}, "cboFiduciario"},
        {[&](Fide& f) { f.num1 = malo; }, {QStringLiteral("El número de RUC no es válido.")}, "TxtNumDoc"},
        {[](Fide& f) { f.tipo1 = QStringLiteral("01"); f.num1.clear(); }, {QStringLiteral("El número de documento del Fiduciario no es válido")}, "TxtNumDoc"},
        {[](Fide& f) { f.num2 = QStringLiteral("123"); }, {QStringLiteral("El número de documento del Fideicomitente no es válido")}, "TxtNumDoc1"},
        {[](Fide& f) { f.tipo2.clear(); }, {QStringLiteral("Debe selecionar el tipo de documento del Fideicomitente")}, "CboFideicomitente"},
        {[](Fide& f) { f.patrimonio.clear(); }, {QStringLiteral("Debe selecionar el tipo de Patrimonio")}, "CboPatrimonio"},
        {[](Fide& f) { f.fideicomiso.clear(); }, {QStringLiteral("Debe selecionar el tipo de fideicomiso")}, "cboFideicomiso"},
        {[](Fide& f) { f.tipo2 = f.tipo1; f.num2 = f.num1; },
         {QStringLiteral("El tipo y número de documento del fiduciario y del fideicomitente no pueden ser iguales")},
         "cboFiduciario"},
        {[](Fide& f) { f.patrimonio = QStringLiteral("7"); f.des1 = QStringLiteral("  "); },
         {QStringLiteral("Debe ingresar la descripción del tipo de Patrimonio")},
         "txtDesOtros(0)"},
        {[](Fide& f) { f.fideicomiso = QStringLiteral("7"); }, {QStringLiteral("Debe ingresar la descripción del tipo de fideicomiso")}, "txtDesOtros(1)"},
        {[](Fide& f) { f.saldo = QStringLiteral("0"); }, {QStringLiteral("Debe registrar el saldo al 31/12/2012")}, "TxtMtoSaldo"},
        {[](Fide& f) { f.saldo = QStringLiteral("12345678901"); }, {QStringLiteral("Registre como máximo 10 enteros y 2 decimales")}, "TxtMtoSaldo"},
        // The declarant as fiduciary is reported and the rules go on.
        {[this](Fide& f) { f.num1 = ctx.sRucDeclarante; f.saldo.clear(); },
         {QStringLiteral("El número de documento del Fiduciario no puede ser igual al del declarante"),
          QStringLiteral("Debe registrar el saldo al 31/12/2012")},
         "TxtMtoSaldo"},
        // The declarant may be the settlor.
        {[this](Fide& f) { f.tipo2 = QStringLiteral("06"); f.num2 = ctx.sRucDeclarante; }, {}, ""},
    };
    for (const Caso& k : casos) {
        // A new form for each case keeps focus and typed text from leaking into the next. The
        // arguments stand for a new entry: true, no row to load and no refresh callback.
        EntradaFideicomiso e(ctx, true, {}, {});
        e.Form_Load();
        Fide f = fide();
        k.cambio(f);
        llena(e, f);
        // Cleared after filling, so that messages raised by the click handlers do not mix with
        // those of Valida_Datos.
        mensajes.shown.clear();
        EXPECT_EQ(e.Valida_Datos(), k.mensajes.isEmpty()) << k.foco;
        EXPECT_EQ(textos(), k.mensajes);
        EXPECT_EQ(e.foco, QString::fromLatin1(k.foco));
    }
}

// Follows a trust through saving, a refused duplicate, a second row, the question on closing and a
// modification.
TEST_F(EntradasTest, TrustSaveDuplicateAndModify)
{
    EntradaFideicomiso e(ctx, true, {}, [this] { ++refrescos; });
    e.Form_Load();
    EXPECT_EQ(e.c(EntradaFideicomiso::comboTipo(1)).items.size(), 3);
    EXPECT_TRUE(e.c(EntradaFideicomiso::comboTipo(1)).items.at(1).contains(QStringLiteral("OTROS")));
    Fide f = fide();
    // Patrimony type 7 needs a description, so this entry also proves that the text reaches its
    // column.
    f.patrimonio = QStringLiteral("7");
    f.des1 = QStringLiteral("JOYAS");
    llena(e, f);
    e.CmdFideicomiso_Click(0);
    EXPECT_EQ(refrescos, 1);
    // After saving, the form stays open with the focus on its first control, ready for another
    // trust.
    EXPECT_EQ(e.foco, ctl::pag::kCboFiduciario);
    // Document codes lose their leading zero, "06" being stored as 6 and "01" as 1, and the
    // balance gains two decimals, 5000 becoming 5000.00. The empty field between the bars is the
    // trust type's missing description.
    EXPECT_EQ(filas(QStringLiteral("SELECT * FROM TMP_F0731FIDEI")),
              QStringList{QStringLiteral("6|%1|1|12345678|7|JOYAS|1||5000.00").arg(f.num1)});
    llena(e, f);
    e.CmdFideicomiso_Click(0);
    EXPECT_EQ(ultimo(), QStringLiteral("Datos ya fueron ingresados. "));
    EXPECT_EQ(e.foco, ctl::pag::kCboFideicomiso);
    // Changing the trust type alone is enough to make it a different trust, so this entry is
    // stored and the table holds two rows.
    f.fideicomiso = QStringLiteral("2");
    llena(e, f);
    e.CmdFideicomiso_Click(0);
    EXPECT_EQ(cuenta(QStringLiteral("TMP_F0731FIDEI")), 2);

    // Unsaved typing asks before closing; a click that leaves the cleared entry as it was does not.
    e.TipoDoc_Click(0);
    EXPECT_FALSE(e.HayCambios());
    e.setTexto(ctl::pag::kTxtMtoSaldo, QStringLiteral("10"));
    e.Cambio();
    // The answer has to be queued before Form_Unload asks. Cancel makes it return false, which
    // keeps the window open.
    mensajes.queue(rt::MsgAnswer::Cancel);
    EXPECT_FALSE(e.Form_Unload());

    // Carries the column names and stored values of the first row, as the form expects for a
    // modification. Its codes are numbers without leading zeros, unlike the texts chosen in the
    // combos.
    QVariantMap fila{{QStringLiteral("tip_doc_fiduciario"), 6}, {QStringLiteral("num_doc_fiduciario"), f.num1}, {QStringLiteral("tip_doc_fideicomitente"), 1}, {QStringLiteral("num_doc_fideicomitente"), QStringLiteral("12345678")}, {QStringLiteral("tip_patrimonio"), 7}, {QStringLiteral("des_tip_patrimonio"), QStringLiteral("JOYAS")}, {QStringLiteral("tip_fideicomiso"), 1}, {QStringLiteral("des_tip_fideicomiso"), QString()}, {QStringLiteral("mto_saldo"), QStringLiteral("5000.00")}};
    EntradaFideicomiso m(ctx, false, fila, [this] { ++refrescos; });
    m.Form_Load();
    EXPECT_EQ(m.texto(EntradaFideicomiso::numeroDoc(1)), QStringLiteral("12345678"));
    EXPECT_EQ(m.texto(EntradaFideicomiso::descripcion(0)), QStringLiteral("JOYAS"));
    // The fiduciary's document type is locked while modifying, whereas the description stays
    // editable because patrimony type 7 uses one.
    EXPECT_FALSE(m.habilitado(EntradaFideicomiso::comboDoc(0)));
    EXPECT_TRUE(m.habilitado(EntradaFideicomiso::descripcion(0)));
    m.setTexto(ctl::pag::kTxtMtoSaldo, QStringLiteral("7,000.50"));
    m.CmdFideicomiso_Click(0);
    EXPECT_TRUE(m.cerrada);
    // The thousands comma is removed before storing, so "7,000.50" becomes 7000.50. The second
    // trust keeps 5000.00, which shows that the update picked out one row although the two differ
    // in trust type alone.
    EXPECT_EQ(filas(QStringLiteral("SELECT mto_saldo FROM TMP_F0731FIDEI ORDER BY tip_fideicomiso")),
              (QStringList{QStringLiteral("7000.50"), QStringLiteral("5000.00")}));
}

// Uses one form throughout, so each step starts from what the previous one left, up to the save
// that fills the register and closes the window.
TEST_F(EntradasTest, CoOwnerChecksAndTheLimitOfFifty)
{
    QString etiqueta;
    // The three callbacks refresh the grid, count the rows and set the label. The count is queried
    // from the table on every call, so rows inserted by plain SQL further down are included.
    GridCondominos grid{[this] { ++refrescos; },
                        [this]() -> Lectura<QString> { return escalar(QStringLiteral("SELECT count(*) FROM TMP_F0731CONDOMI")).toString(); },
                        [&etiqueta](const QString& t) { etiqueta = t; }};
    EntradaCondominio e(ctx, grid);
    e.Form_Load();
    EXPECT_EQ(e.c(ctl::pag::kCboTipo).items.first().left(2), QStringLiteral("06"));
    // Tries to add one co-owner and returns the last message shown. Messages and focus are cleared
    // just before the click because the form is shared between calls and old values could pass for
    // new ones.
    auto agrega = [&](const char* tipo, const QString& numero) {
        e.seleccionaEnCombo(ctl::pag::kCboTipo, QString::fromLatin1(tipo), 2);
        // An empty type means that nothing is chosen, so no click handler is run for it.
        if (tipo[0])
            e.CboTipo_Click();
        e.setTexto(ctl::pag::kTxtNumRUC, numero);
        mensajes.shown.clear();
        e.foco.clear();
        e.cmddetalle_Click(0);
        return ultimo();
    };
    QString malo = Ruc(QStringLiteral("2010000003"));
    malo[10] = QChar(u'0' + (malo[10].digitValue() + 1) % 10);
    struct Caso {
        const char* tipo;
        QString numero;
        const char* mensaje;
        const char* foco;
    };
    // The second number has 10 digits and fails on length, while the altered RUC has the full 11
    // and fails on its check digit, so the two messages are told apart.
    const QList<Caso> casos = {
        {"06", ctx.sRucDeclarante, "El RUC es igual al del declarante", "TxtNumRUC"},
        {"06", QStringLiteral("2010000001"), "La longitud del RUC no es válida", "TxtNumRUC"},
        {"06", malo, "El número de RUC no es válido", "TxtNumRUC"},
        {"01", QStringLiteral("1234567"), "La longitud del documento  no es válida", "TxtNumRUC"},
        {"", QStringLiteral("1"), "Debe ingresar el tipo de documento del condómino y/o Sociedad Conyugal", "CboTipo"},
    };
    for (const Caso& k : casos) {
        EXPECT_EQ(agrega(k.tipo, k.numero), QString::fromUtf8(k.mensaje));
        EXPECT_EQ(e.foco, QString::fromLatin1(k.foco)) << k.mensaje;
        EXPECT_EQ(e.texto(ctl::pag::kTxtNumRUC), k.numero); // what was typed stays
    }
    EXPECT_EQ(agrega("07", QStringLiteral("AB123")), QStringLiteral("La información fue grabada satisfactoriamente. "));
    EXPECT_EQ(etiqueta, QStringLiteral("1 Registro(s)"));
    EXPECT_EQ(agrega("07", QStringLiteral("AB123")), QStringLiteral("Ya se ingresó el condómino y/o Sociedad Conyugal"));
    // The same number under another type is another co-owner.
    EXPECT_EQ(agrega("04", QStringLiteral("AB123")), QStringLiteral("La información fue grabada satisfactoriamente. "));
    EXPECT_EQ(e.maxLength(ctl::pag::kTxtNumRUC), 12);

    // Keys: a full box moves on, a DNI takes digits only.
    e.seleccionaEnCombo(ctl::pag::kCboTipo, QStringLiteral("01"), 2);
    e.CboTipo_Click();
    bool sig = false;
    // A return of 0 drops the key. Here the letter is refused by the document type; below, the
    // digit is dropped because the box already holds 8, and sig becomes true to ask for the next
    // control.
    EXPECT_EQ(e.TxtNumRUC_KeyPress('a', &sig), 0);
    e.setTexto(ctl::pag::kTxtNumRUC, QStringLiteral("12345678"));
    EXPECT_EQ(e.TxtNumRUC_KeyPress('9', &sig), 0);
    EXPECT_TRUE(sig);

    // The 50th co-owner closes the window.
    for (int i = 0; i < 46; ++i)
        ejecuta(QStringLiteral("INSERT INTO TMP_F0731CONDOMI VALUES (1, ?)"), {QStringLiteral("%1").arg(10000000 + i)});
    EXPECT_EQ(agrega("01", QStringLiteral("20000000")), QStringLiteral("La información fue grabada satisfactoriamente. "));
    EXPECT_FALSE(e.cerrada);
    EXPECT_EQ(agrega("01", QStringLiteral("20000001")), QStringLiteral("Solo puede ingresar hasta 50 condóminos y/o Sociedades Conyugales"));
    EXPECT_EQ(etiqueta, QStringLiteral("50 Registro(s)"));
    EXPECT_TRUE(e.cerrada);
}

TEST_F(EntradasTest, CoOwnerDatabaseErrorIsReportedAndKeepsWhatWasTyped)
{
    EntradaCondominio e(ctx, {});
    e.Form_Load();
    // Dropped after Form_Load, so the form opens normally and the failure comes from the attempt
    // to add the co-owner.
    ejecuta(QStringLiteral("DROP TABLE TMP_F0731CONDOMI"));
    e.seleccionaEnCombo(ctl::pag::kCboTipo, QStringLiteral("07"), 2);
    e.CboTipo_Click();
    e.setTexto(ctl::pag::kTxtNumRUC, QStringLiteral("AB1"));
    e.cmddetalle_Click(0);
    EXPECT_FALSE(e.cerrada);
    EXPECT_EQ(mensajes.shown.last().title, QStringLiteral("Mensaje"));
    EXPECT_EQ(e.texto(ctl::pag::kTxtNumRUC), QStringLiteral("AB1"));
}

// Covers the path from entry to box: rows are saved through the list, the list totals them, and
// leaving the list writes the total.
TEST_F(EntradasTest, RentedPropertyKeepsCentsAndWritesBox100)
{
    auto l = lista(DescripcionPredios(), QStringLiteral("100"));
    // Enters one rented property with a fixed period, form, order and payment date, so calls
    // differ in document number and amounts. The change handler is run by hand after each amount.
    auto nueva = [&](const char* dni, const char* sinInt, const char* interes) {
        EntradaPredio e(*l, true);
        e.Form_Load();
        e.setTexto(ctl::pag::kMkePeriodo, QStringLiteral("03/2012"));
        e.seleccionaEnCombo(ctl::pag::kCboFideicomitente, QStringLiteral("01"), 2);
        e.CboFideicomitente_Click();
        e.setTexto(ctl::pag::kTxtNumDoc1, QString::fromLatin1(dni));
        e.setTexto(ctl::pag::kTxtFormulario, QStringLiteral("1683"));
        e.setTexto(ctl::pag::kTxtOrden, QStringLiteral("55"));
        e.setTexto(ctl::pag::kMskFecPag, QStringLiteral("15/04/2012"));
        e.setTexto(EntradaPredio::monto(0), QString::fromLatin1(sinInt));
        e.TxtMonto_Change(0);
        e.setTexto(EntradaPredio::monto(1), QString::fromLatin1(interes));
        e.TxtMonto_Change(1);
        mensajes.shown.clear();
        e.CmdITF_Click(0);
        return e.texto(EntradaPredio::monto(2));
    };
    nueva("12345678", "120", "10.40");
    EXPECT_EQ(ultimo(), QStringLiteral("La información fue grabada satisfactoriamente. "));
    // The total paid is 120.00 + 10.40 = 130.40. The last column is the amount that 120.00 is 12%
    // of, 120 / 0.12 = 1000.00, and interest takes no part in it. The period 03/2012 is stored as
    // 201203.
    EXPECT_EQ(filas(QStringLiteral("SELECT * FROM TMP_F0731PREDIO")),
              QStringList{QStringLiteral("100|1|12345678|201203|1683|55|15/04/2012|120.00|10.40|130.40|1000.00")});
    // Refused although the amounts differ, because document, period, form and order match the
    // stored row.
    nueva("12345678", "5", "0");
    EXPECT_EQ(ultimo(), QStringLiteral("Los datos que desea registrar ya fueron ingresados. "));
    // Same period, form and order under another document.
    nueva("87654321", "60", "0");
    // The new row gives 60 / 0.12 = 500.00, which with 1000.00 makes 1,500.00. The box receives
    // the same total without decimals.
    EXPECT_EQ(l->texto(ctl::ret::kLblTotal_ITF), QStringLiteral("1,500.00"));
    l->CmdITF_Click(3);
    EXPECT_EQ(casillas.textos.value(100), QStringLiteral("1,500"));

    // Modifying the second row changes only that row.
    l->setPosicion(1);
    EntradaPredio m(*l, false);
    m.Form_Load();
    EXPECT_EQ(m.texto(ctl::pag::kTxtNumDoc1), QStringLiteral("87654321"));
    EXPECT_FALSE(m.habilitado(ctl::pag::kTxtNumDoc1));
    m.setTexto(EntradaPredio::monto(0), QStringLiteral("24"));
    m.TxtMonto_Change(0);
    m.CmdITF_Click(0);
    EXPECT_TRUE(m.cerrada);
    // 24 / 0.12 = 200.00 replaces the second row's 500.00, and the first row keeps both of its
    // amounts.
    EXPECT_EQ(filas(QStringLiteral("SELECT num_doc, mto_sin_int, mto_trib FROM TMP_F0731PREDIO ORDER BY num_doc")),
              (QStringList{QStringLiteral("12345678|120.00|1000.00"), QStringLiteral("87654321|24.00|200.00")}));
}

TEST_F(EntradasTest, RentedPropertyChecks)
{
    auto l = lista(DescripcionPredios(), QStringLiteral("100"));
    // The defaults form an entry that passes validation, with an interest of zero. A case
    // overrides what it needs to break, and the final one changes nothing to prove that the
    // defaults are accepted.
    struct Predio {
        QString tipo = QStringLiteral("01"), numero = QStringLiteral("12345678"), periodo = QStringLiteral("03/2012"),
                fecha = QStringLiteral("15/04/2012"), formulario = QStringLiteral("1683"), orden = QStringLiteral("1"),
                sinInt = QStringLiteral("10"), interes = QStringLiteral("0");
    };
    QString malo = Ruc(QStringLiteral("2010000003"));
    malo[10] = QChar(u'0' + (malo[10].digitValue() + 1) % 10);
    struct Caso {
        std::function<void(Predio&)> cambio;
        const char* mensaje;
        const char* foco;
    };
    // Missing and zero are different errors for the payment: an empty box must be filled in, while
    // "0" must be greater than zero. Interest has to be present but may be zero. A null message
    // marks the accepted case.
    const QList<Caso> casos = {
        {[](Predio& p) { p.periodo = QStringLiteral("13/2012"); }, "¡El Período tributario no es Válido! ", "MkePeriodo"},
        {[](Predio& p) { p.periodo = QStringLiteral("__/2012"); }, "¡El Período tributario no es Válido! ", "MkePeriodo"},
        {[&](Predio& p) { p.tipo = QStringLiteral("06"); p.numero = malo; }, "El número de RUC no es válido.", "TxtNumDoc1"},
        {[](Predio& p) { p.numero.clear(); }, "El número de documento no es válido.", "TxtNumDoc1"},
        {[](Predio& p) { p.numero = QStringLiteral("1234567"); }, "El número de documento no es válido.", "TxtNumDoc1"},
        {[](Predio& p) { p.fecha = QStringLiteral("02/02/2013"); }, "La fecha es mayor a la fecha del sistema", "MskFecPag"},
        {[](Predio& p) { p.fecha = QStringLiteral("31/12/2011"); }, "La fecha no es válida", "MskFecPag"},
        {[](Predio& p) { p.formulario = QStringLiteral(" "); }, "Debe registrar el número de formulario", "TxtFormulario"},
        {[](Predio& p) { p.orden.clear(); }, "Debe registrar el número de orden del formulario", "txtOrden"},
        {[](Predio& p) { p.sinInt.clear(); }, "Debe registrar el Pago sin Intereses:", "TxtMonto(0)"},
        {[](Predio& p) { p.interes.clear(); }, "Debe registrar el Intereses:", "TxtMonto(1)"},
        {[](Predio& p) { p.sinInt = QStringLiteral("0"); }, "El Pago sin Intereses: debe ser mayor a cero", "TxtMonto(0)"},
        {[](Predio& p) { p.sinInt = QStringLiteral("12345678901"); }, "Registre como máximo 10 enteros y 2 decimales", "TxtMonto(0)"},
        {[](Predio& p) { p.interes = QStringLiteral("12345678901"); }, "Registre como máximo 10 enteros y 2 decimales", "TxtMonto(1)"},
        {[](Predio&) {}, nullptr, ""},
    };
    estado.iOperacion = Operacion::Modifica; // the period is checked even for a declaration opened for modification
    for (const Caso& k : casos) {
        Predio p;
        k.cambio(p);
        // Valida_Datos is called without saving, so the register stays empty and one list can
        // serve every case.
        EntradaPredio e(*l, true);
        e.Form_Load();
        e.setTexto(ctl::pag::kMkePeriodo, p.periodo);
        e.seleccionaEnCombo(ctl::pag::kCboFideicomitente, p.tipo, 2);
        e.CboFideicomitente_Click();
        e.setTexto(ctl::pag::kTxtNumDoc1, p.numero);
        e.setTexto(ctl::pag::kTxtFormulario, p.formulario);
        e.setTexto(ctl::pag::kTxtOrden, p.orden);
        e.setTexto(ctl::pag::kMskFecPag, p.fecha);
        e.setTexto(EntradaPredio::monto(0), p.sinInt);
        e.setTexto(EntradaPredio::monto(1), p.interes);
        mensajes.shown.clear();
        EXPECT_EQ(e.Valida_Datos(), k.mensaje == nullptr) << k.mensaje;
        EXPECT_EQ(ultimo(), QString::fromUtf8(k.mensaje ? k.mensaje : "")) << k.foco;
        EXPECT_EQ(e.foco, QString::fromLatin1(k.foco)) << k.mensaje;
    }
}

// Checks that a code missing from a combo is kept and still identifies its row, both for trusts
// and for rented properties.
TEST_F(EntradasTest, EditsOfRowsWhoseCodesAreNoLongerOfferedTouchNoOtherRow)
{
    // A trust whose patrimony type and a rented property whose document type the lists no longer hold.
    const QString fiduciario = Ruc(QStringLiteral("2010000001"));
    // The two trusts share every identifying value except the patrimony type, 8 against 1. An
    // update that lost the 8 or ignored that column would miss its row or reach the other.
    ejecuta(QStringLiteral("INSERT INTO TMP_F0731FIDEI VALUES (6,?,1,'12345678',8,'',1,'','100.00')"), {fiduciario});
    ejecuta(QStringLiteral("INSERT INTO TMP_F0731FIDEI VALUES (6,?,1,'12345678',1,'',1,'','200.00')"), {fiduciario});
    QVariantMap fila{{QStringLiteral("tip_doc_fiduciario"), 6}, {QStringLiteral("num_doc_fiduciario"), fiduciario}, {QStringLiteral("tip_doc_fideicomitente"), 1}, {QStringLiteral("num_doc_fideicomitente"), QStringLiteral("12345678")}, {QStringLiteral("tip_patrimonio"), 8}, {QStringLiteral("des_tip_patrimonio"), QString()}, {QStringLiteral("tip_fideicomiso"), 1}, {QStringLiteral("des_tip_fideicomiso"), QString()}, {QStringLiteral("mto_saldo"), QStringLiteral("100.00")}};
    EntradaFideicomiso t(ctx, false, fila, {});
    t.Form_Load();
    // With no matching item in the list, the combo shows the bare stored code. Loading it this way
    // does not mark the entry as modified.
    EXPECT_EQ(t.textoCombo(EntradaFideicomiso::comboTipo(0)), QStringLiteral("8"));
    EXPECT_FALSE(t.bModificado);
    // Typing the balance is a change: leaving asks, and Yes saves it.
    t.setTexto(ctl::pag::kTxtMtoSaldo, QStringLiteral("150"));
    t.Cambio();
    mensajes.queue(rt::MsgAnswer::Yes);
    // Button 1 leaves the form. The queued Yes makes it save first and then close, so no separate
    // press of button 0 is needed.
    t.CmdFideicomiso_Click(1);
    EXPECT_TRUE(t.cerrada);
    EXPECT_TRUE(mostro(QStringLiteral("La información ha sido modificada. ¿Desea guardar los cambios?")));
    EXPECT_EQ(filas(QStringLiteral("SELECT tip_patrimonio, mto_saldo FROM TMP_F0731FIDEI ORDER BY tip_patrimonio")),
              (QStringList{QStringLiteral("1|200.00"), QStringLiteral("8|150.00")}));

    // These two rows differ in document type, 99 against 1, and in amounts. Number, period, form
    // and order are equal, so the type alone tells them apart.
    ejecuta(QStringLiteral("INSERT INTO TMP_F0731PREDIO VALUES ('100',99,'X1','201203','1683','55','2012-04-15','10.00','0.00','10.00','83.33')"));
    ejecuta(QStringLiteral("INSERT INTO TMP_F0731PREDIO VALUES ('100',1,'X1','201203','1683','55','2012-04-15','20.00','0.00','20.00','166.67')"));
    auto l = lista(DescripcionPredios(), QStringLiteral("100"));
    // The list's row order is not taken for granted: the type at the starting position decides
    // whether the row with 99 is at 0 or 1.
    l->setPosicion(l->valorActual(QStringLiteral("tip_doc")).toInt() == 99 ? 0 : 1);
    EntradaPredio p(*l, false);
    p.Form_Load();
    EXPECT_EQ(p.textoCombo(ctl::pag::kCboFideicomitente), QStringLiteral("99"));
    EXPECT_EQ(p.texto(ctl::pag::kMkePeriodo), QStringLiteral("03/2012"));
    p.setTexto(EntradaPredio::monto(0), QStringLiteral("12"));
    p.TxtMonto_Change(0);
    p.CmdITF_Click(0);
    EXPECT_TRUE(p.cerrada);
    // The edited row becomes 12 / 0.12 = 100.00 under its original type 99, and the row of type 1
    // keeps 20.00 and 166.67.
    EXPECT_EQ(filas(QStringLiteral("SELECT tip_doc, mto_sin_int, mto_trib FROM TMP_F0731PREDIO ORDER BY tip_doc")),
              (QStringList{QStringLiteral("1|20.00|166.67"), QStringLiteral("99|12.00|100.00")}));
}

} // namespace
