/*
 * Tests the status bar, the payment control, the combo helpers, the about box, the parameter lists
 * and the registry of windows. Tests that need stored data run on a fixture that prepares a host
 * folder, reads the configuration and opens its database; they insert PARAM rows first and build
 * the window or fill the combo afterwards, since the rows are read at that moment. The
 * consultation window also takes its subject from estado.nTipoConsulta, which has to be set before
 * it is built. Results are read from the widgets and from the recorded messages.
 */
#include "../EntornoHost.h"

#include "shell/ui/BarradeEstadoXDV.h"
#include "shell/ui/FormaDePagoXDV.h"
#include "shell/ui/ModCombo.h"
#include "shell/ui/Ventanas.h"
#include "shell/ui/frmAcercade.h"
#include "shell/ui/frmBancos.h"

#include "platform/db/Database.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Units.h"

#include "support/CasosMontos.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Adds an open database to the host folder, so that a test can store PARAM rows and then build a
// window on estado.
class Ventanas : public HostFixture {
protected:
    void SetUp() override
    {
        // The order matters: the base creates the host folder, LeeConfiguracion fills estado from
        // it, and AbreBaseDatos works on that estado. A failed assertion here keeps the test body
        // from running.
        HostFixture::SetUp();
        LeeConfiguracion(estado);
        ASSERT_TRUE(AbreBaseDatos(estado));
    }
    // Stores one PARAM row: the list number, the key within the list and the packed text that the
    // windows take apart by position. The fourth column stays empty. A failed ASSERT leaves this
    // helper and marks the test as failed, but the calling test goes on.
    void param(const QString& numero, const QString& argumento, const QString& funcion)
    {
        ASSERT_TRUE(estado.dbBase->execute(QStringLiteral("INSERT INTO PARAM VALUES (?, ?, ?, '')"), {numero, argumento, funcion}).ok());
    }
};

} // namespace

TEST(ControlesHost, StatusBarAndPaymentMethodKeepWhatWasWritten)
{
    BarradeEstadoXDV barra;
    barra.setNumdoc(QStringLiteral("10123456781"));
    barra.setRazonsocial(QStringLiteral("QUISPE MAMANI ROSA"));
    barra.setFormulario(QStringLiteral("0744"));
    barra.setPeriodo_ejercicio(QStringLiteral("2012"));
    barra.setEsruc(1);
    barra.setSemana(QStringLiteral("0"));
    EXPECT_EQ(barra.numdoc(), QStringLiteral("10123456781"));
    EXPECT_EQ(barra.razonsocial(), QStringLiteral("QUISPE MAMANI ROSA"));
    EXPECT_EQ(barra.formulario(), QStringLiteral("0744"));
    EXPECT_EQ(barra.periodo_ejercicio(), QStringLiteral("2012"));
    EXPECT_EQ(barra.esruc(), 1);
    EXPECT_EQ(barra.semana(), QStringLiteral("0"));

    EstadoAplicacion estado; // no database: no banks of its own
    FormaDePagoXDV pago(estado);
    // XX is what the control answers before a payment method has been set.
    EXPECT_EQ(pago.formapago(), QStringLiteral("XX"));
    // The banks are given as pairs of code and name; the code is what setBanco takes and banco
    // returns.
    pago.setBancos({{QStringLiteral("11"), QStringLiteral("CONTINENTAL")}, {QStringLiteral("02"), QStringLiteral("CREDITO")}});
    pago.setFormapago(QStringLiteral("C"));
    pago.setBanco(QStringLiteral("11"));
    pago.setNumcheque(QStringLiteral("00458812"));
    pago.setImporte(QStringLiteral("1,250"));
    EXPECT_EQ(pago.formapago(), QStringLiteral("C"));
    EXPECT_EQ(pago.banco(), QStringLiteral("11"));
    EXPECT_EQ(pago.numcheque(), QStringLiteral("00458812"));
    EXPECT_EQ(pago.importe(), QStringLiteral("1,250"));
    // Method C leaves the bank box usable; method E, chosen further down, disables it.
    EXPECT_TRUE(pago.cboBanco()->isEnabled());

    // Typed and written cheque numbers read back whole, whatever the box's typing limit.
    QTest::keyClicks(pago.txtCheque(), QStringLiteral("77"));
    // setNumcheque leaves the cursor at the end of the text, so the typed 77 is added after
    // 00458812.
    EXPECT_EQ(pago.numcheque(), QStringLiteral("0045881277"));
    pago.setNumcheque(QStringLiteral("12345678901234567890"));
    EXPECT_EQ(pago.numcheque(), QStringLiteral("12345678901234567890"));

    // A bank code not offered is kept as written; the user's choice is read back.
    pago.setBanco(QStringLiteral("XX"));
    EXPECT_EQ(pago.banco(), QStringLiteral("XX"));
    // The code is kept as item data, so the item is found by its code whatever text it shows.
    pago.cboBanco()->setCurrentIndex(pago.cboBanco()->findData(QStringLiteral("02")));
    EXPECT_EQ(pago.banco(), QStringLiteral("02"));
    // setCurrentIndex emits currentIndexChanged but not activated, so the bank box has to follow
    // the first signal to be disabled here.
    pago.cboFormaPago()->setCurrentIndex(2);
    EXPECT_EQ(pago.formapago(), QStringLiteral("E"));
    EXPECT_FALSE(pago.cboBanco()->isEnabled());

    pago.setHabilitado(false);
    EXPECT_FALSE(pago.habilitado());
    EXPECT_FALSE(pago.cboFormaPago()->isEnabled());
}

TEST(ControlesHost, InMemoryStatusBarStandsInWithoutTheMainWindow)
{
    // With no bar registered, BarradeEstadoXDV1 falls back to one held in memory. It has to be the
    // same object on both calls, or the number written through the first would not be read by the
    // second.
    FijaBarradeEstado(nullptr);
    BarradeEstadoXDV1().setNumdoc(QStringLiteral("20999999991"));
    EXPECT_EQ(BarradeEstadoXDV1().numdoc(), QStringLiteral("20999999991"));
}

TEST_F(Ventanas, ComboFillersAndSelection)
{
    // Positions not written below stay '0'. Index 95 is the 96th character, which is the position
    // passed to LlenaComboTipoDoc.
    QString ruc(130, QLatin1Char('0'));
    ruc.replace(0, 3, QStringLiteral("RUC"));
    ruc.replace(45, 2, QStringLiteral("11"));
    ruc[95] = QLatin1Char('1');
    param(QStringLiteral("044"), QStringLiteral("6 "), ruc);
    QComboBox cbo;
    LlenaComboTipoDoc(estado, &cbo, 96, true);
    // At least two, not exactly two: the blank choice comes first, and the database may hold
    // document types besides the row added here.
    ASSERT_GE(cbo.count(), 2);
    EXPECT_EQ(cbo.itemText(0), QString(75, QLatin1Char(' ')));

    QComboBox parametros;
    param(QStringLiteral("679"), QStringLiteral("01"), QStringLiteral("FIDEICOMISO DE INVERSION"));
    param(QStringLiteral("679"), QStringLiteral("02"), QStringLiteral("FIDEICOMISO BANCARIO"));
    // As the trust entry fills its trust types: ordered by description.
    parametros.addItems(ItemsComboCodigo(estado, QStringLiteral("679"), QStringLiteral("*"), 50, 1, false, true).value());
    // The rows went in as 01 and 02, but BANCARIO sorts before DE INVERSION, so 02 becomes item 0
    // and 01 item 1. The indices expected below rest on this.
    ASSERT_EQ(parametros.count(), 2);
    EXPECT_TRUE(parametros.itemText(0).contains(QStringLiteral("BANCARIO")));

    // Qt emits activated for a user's choice and not for setCurrentIndex, so whatever the spy
    // records was emitted on purpose by SeleccionaEnCombo.
    QSignalSpy clics(&parametros, &QComboBox::activated);
    // Returns the indices clicked since the last call and empties the spy, so that each check sees
    // just the clicks of its own selection.
    auto pasados = [&clics] {
        QList<int> indices;
        for (const QList<QVariant>& c : clics)
            indices << c.at(0).toInt();
        clics.clear();
        return indices;
    };
    // The search clicks its way down to the match: 01 is item 1, so items 0 and 1 are both
    // activated. Code attached to the signal runs for the passed item too.
    SeleccionaEnCombo(&parametros, QStringLiteral("01"), 12);
    EXPECT_EQ(parametros.currentIndex(), 1);
    EXPECT_EQ(pasados(), (QList<int>{0, 1}));
    // The first item matches: only its click runs.
    SeleccionaEnCombo(&parametros, QStringLiteral("02"), 12);
    EXPECT_EQ(parametros.currentIndex(), 0);
    EXPECT_EQ(pasados(), QList<int>{0});
    // With no match not even the passed items are clicked, and the selection made before is
    // dropped.
    SeleccionaEnCombo(&parametros, QStringLiteral("77"), 12);
    EXPECT_EQ(parametros.currentIndex(), -1); // no match: nothing stands for the value
    EXPECT_TRUE(pasados().isEmpty());

    QComboBox vacio;
    // An empty combo is accepted and stays without a selection.
    SeleccionaEnCombo(&vacio, QStringLiteral("01"), 2);
    EXPECT_EQ(vacio.currentIndex(), -1);

    QComboBox agregado;
    agregado.addItem(QStringLiteral("primero"));
    CargaComboParametro(estado, &agregado, QStringLiteral("679"), QStringLiteral("*"), 50, 1);
    EXPECT_EQ(agregado.count(), 1 + 1 + 2 + 1); // not cleared; "", two rows, the "99" slot
}

TEST_F(Ventanas, ClosedDocumentTypeShowsOnlyItsName)
{
    QString ruc(130, QLatin1Char('0'));
    // The text is exactly 30 characters long and replaces 30, so the positions written next do not
    // shift. Indices 45 and 46 hold the length 15, and 127 and 129 the two kinds: together they
    // give the "15 0 1" that ends the item text.
    ruc.replace(0, 30, QStringLiteral("REGISTRO UNICO CONTRIBUYENTE  "));
    ruc.replace(45, 2, QStringLiteral("15"));
    ruc[95] = QLatin1Char('1');
    ruc[127] = QLatin1Char('0');
    ruc[129] = QLatin1Char('1');
    param(QStringLiteral("044"), QStringLiteral("6 "), ruc);
    QComboBox cbo;
    LlenaComboTipoDoc(estado, &cbo, 96, true);
    // The box is made wide so that anything drawn after the name would have room to show and would
    // spoil the image comparison below.
    cbo.resize(900, cbo.sizeHint().height());
    cbo.show();
    // Chosen with the keyboard, as a user does.
    QTest::keyClick(&cbo, Qt::Key_Down);
    ASSERT_EQ(cbo.currentIndex(), 1);
    // The program still reads the length and kinds after the name.
    EXPECT_TRUE(cbo.currentText().endsWith(QStringLiteral("15 0 1"))) << cbo.currentText().toStdString();
    // The key stored as "6 " is shown with two digits, 06.
    const QString nombre = QStringLiteral("06  -  REGISTRO UNICO CONTRIBUYENTE");
    EXPECT_EQ(TextoVisibleCombo(&cbo, 1), nombre);
    // Closed, it looks exactly as a combo holding only the name.
    QComboBox solo;
    solo.addItem(nombre);
    // Both combos need the same size, since the comparison is of whole images.
    solo.resize(cbo.size());
    solo.show();
    EXPECT_EQ(cbo.grab().toImage(), solo.grab().toImage());
}

TEST_F(Ventanas, PaymentMethodOffersTheBanksOfList004)
{
    // The row is added just when the list lacks it, so that code 00 is certain to be stored and
    // its absence from the box means that it was filtered out.
    if (estado.dbBase->scalar(QStringLiteral("SELECT count(*) FROM PARAM WHERE Numero = '004' AND Argumento = '00'")).value().toInt() == 0)
        param(QStringLiteral("004"), QStringLiteral("00"), QStringLiteral("NINGUNO"));
    FormaDePagoXDV pago(estado);
    // More than one item is needed because item 1 is taken below as a sample bank.
    ASSERT_GT(pago.cboBanco()->count(), 1);
    EXPECT_EQ(pago.cboBanco()->findData(QStringLiteral("00")), -1);
    const QString codigo = pago.cboBanco()->itemData(1).toString();
    EXPECT_EQ(codigo.size(), 2);
    pago.setBanco(codigo);
    EXPECT_EQ(pago.cboBanco()->currentIndex(), 1);
}

TEST_F(Ventanas, DropDownWidthsAndPlacement)
{
    QWidget frm;
    QComboBox cbo(&frm);
    const int promedio = AnchoPromedioLetra(&frm);
    ASSERT_GT(promedio, 0);
    // The drop-down list as the user opens it is as wide as asked.
    auto ancho = [](const QComboBox& c) { return c.view()->minimumWidth(); };
    // The width is counted in average letters, less two: 40 asks for 38 of them.
    FijaAnchoLista(&frm, &cbo, 40);
    EXPECT_EQ(ancho(cbo), promedio * 38);
    cbo.addItems({QStringLiteral("abc"), QString(60, QLatin1Char('.'))});
    // Here the longest item sets the count: 60 characters give 60 - 2 = 58 letters. Dots are
    // narrow, so the width of the drawn item does not exceed that and take over.
    AjustaAnchoLista(&frm, &cbo);
    EXPECT_EQ(ancho(cbo), promedio * 58);
    // The list is never narrower than its widest item: a long description shows whole.
    const QString larga = QStringLiteral("39     MECANICO DE MOTORES DE AVIONES Y NAVES MARINAS");
    cbo.addItem(larga + QString(20, QLatin1Char(' ')));
    // 10 would give 8 letters, too few for the long description, so the widest item decides. The
    // blanks added after it are left out of the comparison below.
    FijaAnchoLista(&frm, &cbo, 10);
    EXPECT_GT(ancho(cbo), promedio * 8);
    EXPECT_GT(ancho(cbo), cbo.view()->fontMetrics().horizontalAdvance(larga));
    // A width that is not positive is not asked for.
    QComboBox sinItems;
    const int antes = ancho(sinItems);
    // Without items the longest text has 0 characters, and 0 - 2 = -2 letters is no width, so the
    // minimum stays as it was.
    AjustaAnchoLista(&frm, &sinItems);
    EXPECT_EQ(ancho(sinItems), antes);

    QWidget ventana;
    // The height comes before the width, both in twips. At 15 twips a pixel the window would be
    // 641 wide and 455 high.
    UbicaFormulario(&ventana, 0, 0, 6825, 9615);
    EXPECT_EQ(ventana.size(), QSize(ui::twipsToPixels(9615), ui::twipsToPixels(6825)));
    QWidget principal;
    principal.setGeometry(0, 0, 800, 600);
    QWidget hijo;
    hijo.resize(200, 100);
    // The centre is that of the outer frame, not of the client area. With no frame margins the
    // offset is (800 - 200) / 2 = 300 and (600 - 100) / 2 = 250.
    CentraFormulario(&principal, &hijo);
    EXPECT_EQ(hijo.pos() - principal.frameGeometry().topLeft(),
              QPoint((principal.frameGeometry().width() - 200) / 2, (principal.frameGeometry().height() - 100) / 2));
}

TEST_F(Ventanas, AboutBox)
{
    {
        // This box is built before parameter 856 is stored, so it shows the built-in version and
        // no date. The block closes it, and a second box is built once the row exists.
        frmAcercade acerca(estado);
        EXPECT_EQ(acerca.windowTitle(), QStringLiteral("Acerca de Velquora "));
        EXPECT_EQ(acerca.txtVersion()->text(), QStringLiteral("Versión 1.0"));
        EXPECT_EQ(acerca.TxtFecha()->text(), QStringLiteral("Actualizado al "));
        EXPECT_TRUE(acerca.cmdAceptar()->isDefault());
    }
    param(QStringLiteral("856"), QStringLiteral("0744"), QStringLiteral("1.0 07/01/2013     790"));
    frmAcercade acerca(estado);
    // Only the date is taken from the stored text here; the 790 after it is not shown.
    EXPECT_EQ(acerca.TxtFecha()->text(), QStringLiteral("Actualizado al 07/01/2013"));
}

TEST_F(Ventanas, ParameterLists)
{
    param(QStringLiteral("404"), QStringLiteral("20110101"), QStringLiteral("00003600.00"));
    param(QStringLiteral("404"), QStringLiteral("20120101"), QStringLiteral("00003650.00"));
    // Set before the window is built, because its constructor chooses the caption and the list
    // from it.
    estado.nTipoConsulta = TipoConsulta::Uit;
    {
        frmBancos lista(estado);
        EXPECT_EQ(lista.windowTitle(), QStringLiteral("Consulta de UIT"));
        ui::Grid* g = lista.grdBancos();
        // The rows were stored oldest first and are listed newest first, so row 0 is 20120101,
        // shown as 01/01/2012, and 00003650.00 appears as 3,650.
        ASSERT_EQ(g->rowCount(), 2);
        EXPECT_EQ(g->shownText(0, 0), QStringLiteral("01/01/2012"));
        EXPECT_EQ(g->shownText(0, 1), QStringLiteral("3,650"));
        EXPECT_EQ(g->gridModel()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Fecha"));
        EXPECT_TRUE(g->isEnabled());
        // No override cursor may be left once the window has been built.
        EXPECT_FALSE(QApplication::overrideCursor());
    }
    // A value the program cannot read as a tax unit is never listed as one (neither as 0 nor as the limit):
    // the list is shown empty after the error naming the row.
    for (const auto& [funcion, numero] : {std::pair{QStringLiteral("ABC"), 3421}, std::pair{QString(40, u'9'), 3349}}) {
        SCOPED_TRACE(funcion.toStdString());
        // Removes the row of the previous pass, so that each pass meets one bad row. On the first
        // pass nothing is deleted, which still counts as success.
        ASSERT_TRUE(estado.dbBase->execute(QStringLiteral("DELETE FROM PARAM WHERE Numero = '404' AND Argumento = '20100101'")).ok());
        param(QStringLiteral("404"), QStringLiteral("20100101"), funcion);
        mensajes.clear();
        frmBancos lista(estado);
        // The two good rows stored above are withheld as well: one bad row empties the whole list.
        EXPECT_EQ(lista.grdBancos()->rowCount(), 0);
        EXPECT_FALSE(lista.grdBancos()->isEnabled());
        ASSERT_EQ(mensajes.shown.size(), 1);
        EXPECT_TRUE(mensajes.shown[0].text.startsWith(QStringLiteral("Error : %1 ").arg(numero))) << mensajes.shown[0].text.toStdString();
        EXPECT_TRUE(mensajes.shown[0].text.contains(QStringLiteral("PARAM 404, Argumento 20100101"))) << mensajes.shown[0].text.toStdString();
    }
    estado.nTipoConsulta = TipoConsulta::Bancos;
    {
        frmBancos lista(estado);
        EXPECT_EQ(lista.windowTitle(), QStringLiteral("Consulta de Bancos"));
        // Code 00 is left out of the consultation, as it is from the payment control.
        for (int i = 0; i < lista.grdBancos()->rowCount(); ++i)
            EXPECT_NE(lista.grdBancos()->shownText(i, 0), QStringLiteral("00"));
    }
    estado.nTipoConsulta = TipoConsulta::Profesiones;
    // With no rows under 979 the window still opens with its caption, but its grid is disabled.
    ASSERT_TRUE(estado.dbBase->execute(QStringLiteral("DELETE FROM PARAM WHERE Numero = '979'")).ok());
    frmBancos vacia(estado);
    EXPECT_EQ(vacia.windowTitle(), QStringLiteral("Consulta de Profesiones"));
    EXPECT_EQ(vacia.grdBancos()->rowCount(), 0);
    EXPECT_FALSE(vacia.grdBancos()->isEnabled());
}

// The tax-unit consultation reads each row by the tax unit's rule: a row the rule refuses lists
// nothing, after the error naming it; the widest it takes is listed as it is shown (whole units).
class ConsultaUit : public Ventanas, public ::testing::WithParamInterface<CasoMonto> {};

TEST_P(ConsultaUit, TheTaxUnitConsultationListsOrNamesEachStoredTaxUnit)
{
    const CasoMonto& c = GetParam();
    param(QStringLiteral("404"), QStringLiteral("20120101"), c.guardado);
    estado.nTipoConsulta = TipoConsulta::Uit;
    mensajes.clear();
    frmBancos lista(estado);
    // An error of 0 marks a stored text that the rule accepts. Such cases share one expected
    // display, so an accepted case with another value would need its own expectation.
    if (c.error == 0) {
        EXPECT_TRUE(mensajes.shown.isEmpty());
        ASSERT_EQ(lista.grdBancos()->rowCount(), 1);
        EXPECT_EQ(lista.grdBancos()->shownText(0, 1), QStringLiteral("100,000,000"));
        return;
    }
    EXPECT_EQ(lista.grdBancos()->rowCount(), 0);
    ASSERT_EQ(mensajes.shown.size(), 1);
    EXPECT_TRUE(mensajes.shown[0].text.startsWith(QStringLiteral("Error : %1 ").arg(c.error))) << mensajes.shown[0].text.toStdString();
    // The message quotes the stored text unchanged, so the row can be found from it.
    EXPECT_TRUE(mensajes.shown[0].text.contains(QStringLiteral("(PARAM 404, Argumento 20120101, Funcion = \"%1\")").arg(c.guardado)))
        << mensajes.shown[0].text.toStdString();
}

// Runs the test once for each case of the Uit class; NombreCasoMonto supplies the test names.
INSTANTIATE_TEST_SUITE_P(Montos, ConsultaUit, ::testing::ValuesIn(CasosMontos({ClaseMonto::Uit})), NombreCasoMonto());

TEST(RegistroVentanas, FactoriesByName)
{
    EstadoAplicacion estado;
    int abiertas = 0;
    EXPECT_FALSE(AbreVentana(QStringLiteral("frmPrueba"), estado));
    // A factory may take no argument or take the state; both forms are registered under the same
    // name.
    RegistraVentana(QStringLiteral("frmPrueba"), [&] { ++abiertas; });
    EXPECT_TRUE(VentanaRegistrada(QStringLiteral("frmPrueba")));
    EXPECT_TRUE(AbreVentana(QStringLiteral("frmPrueba"), estado));
    EXPECT_EQ(abiertas, 1);
    // A factory is handed the state the window is opened on.
    EstadoAplicacion* visto = nullptr;
    // Registering a name again replaces its factory.
    RegistraVentana(QStringLiteral("frmPrueba"), [&](EstadoAplicacion& e) { visto = &e; });
    EXPECT_TRUE(AbreVentana(QStringLiteral("frmPrueba"), estado));
    // Comparing addresses shows that the factory receives the caller's own state and not a copy.
    EXPECT_EQ(visto, &estado);
    // The registry outlives this test while the lambdas refer to its local variables, so the name
    // has to be removed before they go.
    QuitaVentana(QStringLiteral("frmPrueba"));
    EXPECT_FALSE(AbreVentana(QStringLiteral("frmPrueba"), estado));
}
