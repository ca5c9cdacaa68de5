/*
 * Exercises the LineaOtras entry window against the temporary tables TMP_F0731DETRTA and
 * TMP_F0735RETCAB, and the campo_monto helpers without a window. A test builds and loads a
 * ListaPagadores first, then for the boxes with payer lines a CabeceraPagador on it, and then the
 * line window, which takes both. Control texts are set, Valida_Datos or CmdITF_Click(0) is called,
 * and the result is read from messages, focus, control texts and table rows. Saved lines of boxes
 * 108 and 130 land in TMP_F0731DETRTA, while those of 519 and 522 are opened without a header and
 * land in TMP_F0735RETCAB.
 */
#include "BaseRegistros.h"

#include "registers/withholding/CampoMonto.h"
#include "registers/withholding/LineaOtras.h"
#include "registers/withholding/NombresRetencion.h"

#include <optional>
#include <memory>

namespace {

// Owns the windows behind the line under test. The header is built on *lista, so lista is declared
// first and is therefore destroyed last.
class LineaOtrasTest : public BaseRegistros {
protected:
    // A header window of the box on a new payer of the type and number given.
    void cabecera(const QString& casilla, const QString& tipo, const QString& numero)
    {
        // The list has to exist and be loaded before the header, which is constructed on it.
        lista = std::make_unique<ListaPagadores>(ctx, casilla);
        lista->Form_Load();
        cab = std::make_unique<CabeceraPagador>(*lista, true);
        cab->Form_Load();
        cab->seleccionaEnCombo(ctl::ret::kCboTipo, tipo, 2);
        // The handler is called by hand after the selection and before the number is set, so the
        // header reacts to the type first.
        cab->CboTipo_Click();
        // Type 99 is the consolidated payer and gets no number here; its lines are stored with
        // number 0.
        if (tipo != QLatin1String("99"))
            cab->setTexto(ctl::ret::kTxtrucdes, numero);
    }
    // Needs lista to be set. cab may be empty, in which case the line gets a null header, as the
    // bank and donation cases require. With nueva false the window opens on the existing row
    // instead of an empty one.
    std::unique_ptr<LineaOtras> linea(bool nueva = true)
    {
        auto l = std::make_unique<LineaOtras>(*lista, cab.get(), nueva ? ModoEntrada::Nuevo : ModoEntrada::Modifica);
        l->Form_Load();
        return l;
    }
    std::unique_ptr<ListaPagadores> lista;
    std::unique_ptr<CabeceraPagador> cab;
};

// Each case fills just enough fields to pass the earlier checks and stop at the one it names, so
// the table pins down the order of the checks as well as their texts and focus. A case with a null
// message must pass and leave the focus unset.
TEST_F(LineaOtrasTest, LineChecksInOrderWithTheirFocus)
{
    struct Caso {
        int casilla;
        QList<QPair<ctl::Nombre, QString>> campos;
        const char* mensaje;
        std::optional<ctl::Nombre> foco;
        int donaciones = 0; // rows of box 519 in the list behind
    };
    // Ruc completes the ten digits given to a number of eleven, which is why index 10 can be read
    // below.
    const QString ruc = Ruc(QStringLiteral("2010000001"));
    QString malo = ruc;
    // Raises the last digit by one and wraps 9 to 0, so the number keeps eleven digits and passes
    // the length check but fails the one on its validity.
    malo[10] = QChar(u'0' + (ruc[10].digitValue() + 1) % 10);
    const QString fecha = QStringLiteral("10/05/2012");
    // The first two cases differ just in the rows present: with 50 donations the limit is reported
    // although the RUC is empty too, with 49 the check falls through to the RUC. The blanks that
    // end some messages belong to the expected text.
    const Caso casos[] = {
        {519, {{ctl::ret::kTxtNumRUC, QString()}}, "Sólo se permite registrar hasta 50 donantes", ctl::ret::kTxtNumRUC, 50},
        {519, {{ctl::ret::kTxtNumRUC, QString()}}, "Registre el RUC del donatario", ctl::ret::kTxtNumRUC, 49},
        {130, {{ctl::ret::kMkePeriodo, QStringLiteral("13/2012")}, {ctl::ret::kTxtMtoRetenido, QStringLiteral("5")}}, "¡El Período tributario no es Válido!", ctl::ret::kMkePeriodo},
        {130, {{ctl::ret::kMkePeriodo, QStringLiteral("__/2012")}, {ctl::ret::kTxtMtoRetenido, QStringLiteral("5")}}, "¡El Período tributario no es Válido!", ctl::ret::kMkePeriodo},
        {130, {{ctl::ret::kMkePeriodo, QStringLiteral("05/2012")}, {ctl::ret::kTxtMtoRetenido, QStringLiteral("0.00")}}, "Debe registrar el Monto retenido", ctl::ret::kTxtMtoRetenido},
        {111, {{ctl::ret::kMkePeriodo, QStringLiteral("05/2012")}, {ctl::ret::kTxtMtoRetenido, QString()}}, "Debe registrar el Remuneración Mensual percibida.", ctl::ret::kTxtMtoRetenido},
        {130, {{ctl::ret::kMkePeriodo, QStringLiteral("05/2012")}, {ctl::ret::kTxtMtoRetenido, QStringLiteral("12345678901")}}, "Registre como máximo 10 enteros y 2 decimales", ctl::ret::kTxtMtoRetenido},
        {522, {{ctl::ret::kTxtNumRUC, QString()}}, "Registre el RUC", ctl::ret::kTxtNumRUC},
        {519, {{ctl::ret::kTxtNumRUC, QStringLiteral("2010")}}, "La longitud del RUC del donatario debe ser de once dígitos", ctl::ret::kTxtNumRUC},
        {519, {{ctl::ret::kTxtNumRUC, malo}}, "El número de RUC no es válido", ctl::ret::kTxtNumRUC},
        {519, {{ctl::ret::kTxtNumRUC, ctx.sRucDeclarante}}, "El RUC del donatario no debe ser igual al RUC del declarante ", ctl::ret::kTxtNumRUC},
        {522, {{ctl::ret::kTxtNumRUC, ctx.sRucDeclarante}}, "El RUC de la Entidad Bancaria / Financiera no debe ser igual al RUC del declarante ", ctl::ret::kTxtNumRUC},
        {522, {{ctl::ret::kTxtNumRUC, ruc}, {ctl::ret::kTxtRazon, QString()}}, "Debe registrar la Razón Social", ctl::ret::kTxtRazon},
        {519, {{ctl::ret::kTxtNumRUC, ruc}, {ctl::ret::kTxtRazon, QString()}}, "Debe registrar el Nombre o denominación del donatario", ctl::ret::kTxtRazon},
        {519, {{ctl::ret::kTxtNumRUC, ruc}, {ctl::ret::kTxtRazon, QStringLiteral("ONG")}, {ctl::ret::kMskFec_donacion, QStringLiteral("__/__/2012")}}, "La Fecha de donación no es válida", ctl::ret::kMskFec_donacion},
        {519, {{ctl::ret::kTxtNumRUC, ruc}, {ctl::ret::kTxtRazon, QStringLiteral("ONG")}, {ctl::ret::kMskFec_donacion, fecha}, {ctl::ret::kTxtMtoRetenido, QString()}}, "Debe registrar el Monto de la donación", ctl::ret::kTxtMtoRetenido},
        {519, {{ctl::ret::kTxtNumRUC, ruc}, {ctl::ret::kTxtRazon, QStringLiteral("ONG")}, {ctl::ret::kMskFec_donacion, fecha}, {ctl::ret::kTxtMtoRetenido, QStringLiteral("1.5")}}, nullptr, std::nullopt},
        {130, {{ctl::ret::kMkePeriodo, QStringLiteral("12/2012")}, {ctl::ret::kTxtMtoRetenido, QStringLiteral("1,234.50")}}, nullptr, std::nullopt},
    };
    for (const Caso& caso : casos) {
        // Rows left by the previous case would count towards the limit of 50.
        ejecuta(QStringLiteral("DELETE FROM TMP_F0735RETCAB"));
        // The rows share box, type and number, so each gets its own date: i = 0 is 01/01/2012 and
        // i = 49 is 19/02/2012.
        for (int i = 0; i < caso.donaciones; ++i)
            ejecuta(QStringLiteral("INSERT INTO TMP_F0735RETCAB (casilla, tip_doc_ret, num_doc_ret, des_razon, mto_total, fec_donacion, "
                                   "ind_importa) VALUES ('519', 6, ?, 'ONG', '1.00', ?, '0')"),
                    {ruc, QDate(2012, 1, 1).addDays(i)});
        // Called after the inserts, because the list reads its rows when it loads.
        cabecera(QString::number(caso.casilla), QStringLiteral("06"), ruc);
        auto l = linea();
        for (const auto& [campo, valor] : caso.campos)
            l->setTexto(campo, valor);
        // Drops what loading the windows may have shown, so that a passing case can expect an
        // empty last message.
        mensajes.shown.clear();
        EXPECT_EQ(l->Valida_Datos(), caso.mensaje == nullptr) << caso.casilla << " " << caso.mensaje;
        EXPECT_EQ(ultimo(), QString::fromUtf8(caso.mensaje ? caso.mensaje : "")) << caso.casilla;
        EXPECT_EQ(l->foco, caso.foco ? caso.foco->texto() : QString()) << caso.casilla;
    }
}

// Follows a period line of box 130 from entry through a refused duplicate to a later change of its
// amount, checking the stored row after each stage.
TEST_F(LineaOtrasTest, PeriodLinesOfAPayerAndTheirDuplicates)
{
    const QString ruc = Ruc(QStringLiteral("2010000001"));
    cabecera(QStringLiteral("130"), QStringLiteral("06"), ruc);
    // The name typed in the header must already be there when the line opens, since the line shows
    // it in its own name field.
    cab->setTexto(ctl::ret::kTxtNombre_3, QStringLiteral("ACME"));
    auto l = linea();
    EXPECT_EQ(l->titulo, QStringLiteral("Detalle de la Casilla 130 - Impuesto retenido sobre Rentas de Cuarta categoría"));
    EXPECT_EQ(l->texto(ctl::ret::kTxtRazon), QStringLiteral("ACME"));
    EXPECT_FALSE(l->visible(ctl::ret::kTxtTipo));
    l->setTexto(ctl::ret::kMkePeriodo, QStringLiteral("01/2012"));
    l->setTexto(ctl::ret::kTxtMtoRetenido, QStringLiteral("1,234.50"));
    l->CmdITF_Click(0);
    // After storing a new line the window stays open for the next one: the month is blanked, the
    // year is kept and the focus goes back to the period.
    EXPECT_EQ(l->texto(ctl::ret::kMkePeriodo), QStringLiteral("__/2012"));
    EXPECT_EQ(l->foco, ctl::ret::kMkePeriodo);
    EXPECT_EQ(cab->lineas().size(), 1);
    // Once the payer has a line, its number can no longer be edited in the header.
    EXPECT_FALSE(cab->habilitado(ctl::ret::kTxtrucdes));
    // The same month again: refused, the typed line stays.
    l->setTexto(ctl::ret::kMkePeriodo, QStringLiteral("01/2012"));
    l->setTexto(ctl::ret::kTxtMtoRetenido, QStringLiteral("9.00"));
    l->CmdITF_Click(0);
    EXPECT_EQ(ultimo(), QStringLiteral("Los datos que desea registrar ya fueron ingresados. "));
    EXPECT_EQ(l->texto(ctl::ret::kTxtMtoRetenido), QStringLiteral("9.00"));
    // Shows the stored forms: type 06 becomes 6, period 01/2012 becomes 201201 and 1,234.50 loses
    // its thousands comma. The refused second entry of 9.00 has left no trace.
    EXPECT_EQ(filas(QStringLiteral("SELECT casilla, tip_doc_ret, num_RUC, per_tri, mto_retenido, ind_importa FROM TMP_F0731DETRTA")),
              QStringList{QStringLiteral("130|6|%1|201201|1234.50|0").arg(ruc)});

    // An existing line (imported) changes only its amount and becomes typed.
    ejecuta(QStringLiteral("UPDATE TMP_F0731DETRTA SET ind_importa='1'"));
    // The UPDATE above went past the header, which has to read its lines again before one is
    // opened for change.
    cab->recargaLineas(6, ruc);
    auto existente = linea(false);
    EXPECT_EQ(existente->texto(ctl::ret::kTxtMtoRetenido), QStringLiteral("1,234.50"));
    // The period identifies the line, so it is locked while an existing one is changed.
    EXPECT_FALSE(existente->habilitado(ctl::ret::kMkePeriodo));
    existente->setTexto(ctl::ret::kTxtMtoRetenido, QStringLiteral("10"));
    existente->CmdITF_Click(0);
    // Unlike a new line, a changed one closes the window when it is stored.
    EXPECT_TRUE(existente->cerrada);
    EXPECT_EQ(filas(QStringLiteral("SELECT mto_retenido, ind_importa FROM TMP_F0731DETRTA")), QStringList{QStringLiteral("10.00|0")});
}

// Checks how the name shown on the line is composed from the header's parts, and what is stored
// for a payer without a number.
TEST_F(LineaOtrasTest, ANaturalPersonsNameAndAConsolidatedPayer)
{
    cabecera(QStringLiteral("108"), QStringLiteral("99"), QString());
    auto l = linea();
    // The pattern is first part, blank, second part, comma, two blanks, third part. With all three
    // empty just the separators remain; A, B and C give "A B,  C" further down.
    EXPECT_EQ(l->texto(ctl::ret::kTxtRazon), QStringLiteral(" ,  "));
    l->setTexto(ctl::ret::kMkePeriodo, QStringLiteral("02/2012"));
    l->setTexto(ctl::ret::kTxtMtoRetenido, QStringLiteral("5"));
    l->CmdITF_Click(0);
    EXPECT_EQ(filas(QStringLiteral("SELECT tip_doc_ret, num_RUC FROM TMP_F0731DETRTA")), QStringList{QStringLiteral("99|0")});
    // Storing the line also refreshes the count shown by the header behind it.
    EXPECT_EQ(cab->texto(ctl::ret::kLblnumcom), QStringLiteral("Cantidad de registros : 1"));

    cabecera(QStringLiteral("359"), QStringLiteral("01"), QStringLiteral("12345678"));
    cab->setTexto(ctl::ret::kTxtNombre_0, QStringLiteral("A"));
    cab->setTexto(ctl::ret::kTxtNombre_1, QStringLiteral("B"));
    cab->setTexto(ctl::ret::kTxtNombre_2, QStringLiteral("C"));
    EXPECT_EQ(linea()->texto(ctl::ret::kTxtRazon), QStringLiteral("A B,  C"));
}

// A donation is identified by donee and date together: the same donee may appear on several dates
// but not twice on one. There is no header window here, so the list itself must show the new rows.
TEST_F(LineaOtrasTest, DonationsOfADoneeByDate)
{
    const QString ruc = Ruc(QStringLiteral("2010000001"));
    lista = std::make_unique<ListaPagadores>(ctx, QStringLiteral("519"));
    lista->Form_Load();
    // Types a complete donation of 100 and tries to store it. The window is returned so that its
    // state after the attempt can be inspected.
    auto nueva = [&](const QString& fecha) {
        auto l = std::make_unique<LineaOtras>(*lista, nullptr, ModoEntrada::Nuevo);
        l->Form_Load();
        l->setTexto(ctl::ret::kTxtNumRUC, ruc);
        l->setTexto(ctl::ret::kTxtRazon, QStringLiteral("ONG"));
        l->setTexto(ctl::ret::kMskFec_donacion, fecha);
        l->setTexto(ctl::ret::kTxtMtoRetenido, QStringLiteral("100"));
        l->CmdITF_Click(0);
        return l;
    };
    auto l = nueva(QStringLiteral("10/05/2012"));
    // As with period lines, the year survives the reset, but here the focus returns to the RUC.
    EXPECT_EQ(l->texto(ctl::ret::kMskFec_donacion), QStringLiteral("__/__/2012"));
    EXPECT_EQ(l->foco, ctl::ret::kTxtNumRUC);
    nueva(QStringLiteral("11/05/2012"));
    nueva(QStringLiteral("11/05/2012"));
    EXPECT_EQ(ultimo(), QStringLiteral("Los datos que desea registrar ya fueron ingresados. "));
    // Three attempts leave two rows and a total of 200, because the second one for 11/05/2012 was
    // refused.
    EXPECT_EQ(lista->cantidadFilas(), 2);
    EXPECT_EQ(lista->texto(ctl::ret::kLblTotal_Retencion), QStringLiteral("200"));

    // Changing the date of a donation to one the donee already has is refused; another date moves it.
    lista->setPosicion(0);
    // The order of the list is not assumed: the date is taken from whichever row comes first, and
    // otraFecha is the one held by the other row.
    const QString fechaFila = lista->valorActual(QStringLiteral("fec_donacion")).toDate().toString(QStringLiteral("dd/MM/yyyy"));
    const QString otraFecha = fechaFila == QLatin1String("10/05/2012") ? QStringLiteral("11/05/2012") : QStringLiteral("10/05/2012");
    LineaOtras existente(*lista, nullptr, ModoEntrada::Modifica);
    existente.Form_Load();
    // For an existing donation the donee is locked while the date stays open, although both are
    // part of what identifies it.
    EXPECT_FALSE(existente.habilitado(ctl::ret::kTxtNumRUC));
    EXPECT_EQ(existente.texto(ctl::ret::kMskFec_donacion), fechaFila);
    existente.setTexto(ctl::ret::kMskFec_donacion, otraFecha);
    existente.CmdITF_Click(0);
    EXPECT_EQ(ultimo(), QStringLiteral("Los datos que desea registrar ya fueron ingresados. "));
    // A refusal must leave the window open, as the next step corrects the date in the same window.
    EXPECT_FALSE(existente.cerrada);
    existente.setTexto(ctl::ret::kMskFec_donacion, QStringLiteral("20/06/2012"));
    existente.CmdITF_Click(0);
    EXPECT_TRUE(existente.cerrada);
    // Still two rows, so the new date replaced the old one and did not add a donation. otraFecha
    // is in May and sorts before 20/06/2012.
    EXPECT_EQ(filas(QStringLiteral("SELECT fec_donacion FROM TMP_F0735RETCAB ORDER BY fec_donacion")),
              (QStringList{otraFecha, QStringLiteral("20/06/2012")}));
    // A bank of box 522 carries the date 01/01/1899 and type 6.
    lista = std::make_unique<ListaPagadores>(ctx, QStringLiteral("522"));
    lista->Form_Load();
    LineaOtras banco(*lista, nullptr, ModoEntrada::Nuevo);
    banco.Form_Load();
    banco.setTexto(ctl::ret::kTxtNumRUC, ruc);
    banco.setTexto(ctl::ret::kTxtRazon, QStringLiteral("BANCO"));
    banco.setTexto(ctl::ret::kTxtMtoRetenido, QStringLiteral("3.5"));
    banco.CmdITF_Click(0);
    EXPECT_EQ(filas(QStringLiteral("SELECT tip_doc_ret, fec_donacion, mto_total FROM TMP_F0735RETCAB WHERE casilla='522'")),
              QStringList{QStringLiteral("6|01/01/1899|3.50")});
}

// Provokes the two conflicts with another user, a key already taken and a row already deleted, for
// period lines, banks and donations. In each case a single message appears, the typed values stay
// in the window and the tables end up without rows.
TEST_F(LineaOtrasTest, ADatabaseFailureKeepsTheTypedLine)
{
    const QString ruc = Ruc(QStringLiteral("2010000001"));
    const QString banco = Ruc(QStringLiteral("2010000002"));
    // The same key written meanwhile by another user: the write fails as 3022.
    auto otroUsuario = [this](const char* tabla, const char* fila) {
        // The trigger runs inside the window's own INSERT and puts a row with the same key in
        // first, so the INSERT then breaks the unique key. SQLite undoes the whole failing
        // statement, the trigger's row included, which is why the counts below are 0. By default
        // the trigger does not fire again for its own insert.
        ejecuta(QStringLiteral("CREATE TRIGGER otro BEFORE INSERT ON %1 BEGIN INSERT INTO %1 SELECT %2; END")
                    .arg(QString::fromLatin1(tabla), QString::fromLatin1(fila)));
    };
    auto sinOtroUsuario = [this] { ejecuta(QStringLiteral("DROP TRIGGER otro")); };
    auto soloError = [this](const char* texto) {
        // Compares the complete list of messages, so an extra one fails as well; mensajes.shown
        // has to be cleared just before the click under test.
        EXPECT_EQ(textos(), QStringList{QString::fromUtf8(texto)});
    };

    // A new period line of a payer of box 130.
    cabecera(QStringLiteral("130"), QStringLiteral("06"), ruc);
    auto l = linea();
    l->setTexto(ctl::ret::kMkePeriodo, QStringLiteral("04/2012"));
    l->setTexto(ctl::ret::kTxtMtoRetenido, QStringLiteral("250.00"));
    otroUsuario("TMP_F0731DETRTA", "NEW.casilla, NEW.tip_doc_ret, NEW.num_RUC, NEW.per_tri, '1.00', '0'");
    mensajes.shown.clear();
    l->CmdITF_Click(0);
    // Has to go before the next store, which would otherwise fail in the same way.
    sinOtroUsuario();
    soloError("Registro ya existe lo ingresaron en ese momento");
    EXPECT_FALSE(l->cerrada);
    EXPECT_EQ(l->texto(ctl::ret::kMkePeriodo), QStringLiteral("04/2012"));
    EXPECT_EQ(l->texto(ctl::ret::kTxtMtoRetenido), QStringLiteral("250.00"));
    // The header must not list a line that was never written.
    EXPECT_EQ(cab->lineas().size(), 0);
    EXPECT_EQ(escalar(QStringLiteral("SELECT count(*) FROM TMP_F0731DETRTA")).toInt(), 0);
    // Stored once the other user is gone; then deleted under an open existing line: 3020.
    l->CmdITF_Click(0);
    cab->recargaLineas(6, ruc);
    // Opened while the row still exists; the DELETE that follows then pulls it from under the
    // window.
    auto existente = linea(false);
    existente->setTexto(ctl::ret::kTxtMtoRetenido, QStringLiteral("300"));
    ejecuta(QStringLiteral("DELETE FROM TMP_F0731DETRTA"));
    mensajes.shown.clear();
    existente->CmdITF_Click(0);
    soloError("Registro ha sido eliminado por otro usuario");
    EXPECT_FALSE(existente->cerrada);
    EXPECT_EQ(existente->texto(ctl::ret::kTxtMtoRetenido), QStringLiteral("300"));
    // The failed change must not bring the deleted row back as a new one.
    EXPECT_EQ(escalar(QStringLiteral("SELECT count(*) FROM TMP_F0731DETRTA")).toInt(), 0);

    // A new bank of box 522.
    lista = std::make_unique<ListaPagadores>(ctx, QStringLiteral("522"));
    lista->Form_Load();
    // The old header was built on the list just replaced, and with cab empty linea() passes a null
    // header.
    cab.reset();
    auto b = linea();
    b->setTexto(ctl::ret::kTxtNumRUC, banco);
    b->setTexto(ctl::ret::kTxtRazon, QStringLiteral("BANCO"));
    b->setTexto(ctl::ret::kTxtMtoRetenido, QStringLiteral("3.5"));
    // The values carry no column names, so they must follow the column order of the table. The
    // key, with the date, is copied from NEW, while the name and amount differ.
    otroUsuario("TMP_F0735RETCAB",
                "NEW.casilla, NEW.tip_doc_ret, NEW.num_doc_ret, 'OTRO', NULL, NULL, NULL, '1.00', NEW.fec_donacion, '0'");
    mensajes.shown.clear();
    b->CmdITF_Click(0);
    sinOtroUsuario();
    soloError("Registro ya existe lo ingresaron en ese momento");
    EXPECT_EQ(b->texto(ctl::ret::kTxtNumRUC), banco);
    EXPECT_EQ(b->texto(ctl::ret::kTxtRazon), QStringLiteral("BANCO"));
    EXPECT_EQ(lista->cantidadFilas(), 0);
    EXPECT_EQ(escalar(QStringLiteral("SELECT count(*) FROM TMP_F0735RETCAB")).toInt(), 0);

    // An existing donation of box 519 deleted meanwhile: 3020, also when its date is changed.
    for (const char* fecha : {"10/05/2012", "11/05/2012"}) {
        // The first pass keeps the stored date 10/05/2012 and changes just the amount; the second
        // also moves the date to 11/05/2012. Both must notice that the row is gone.
        ejecuta(QStringLiteral("DELETE FROM TMP_F0735RETCAB"));
        ejecuta(QStringLiteral("INSERT INTO TMP_F0735RETCAB (casilla, tip_doc_ret, num_doc_ret, des_razon, mto_total, fec_donacion, "
                               "ind_importa) VALUES ('519', 6, ?, 'ONG', '100.00', '2012-05-10', '0')"),
                {ruc});
        lista = std::make_unique<ListaPagadores>(ctx, QStringLiteral("519"));
        lista->Form_Load();
        auto d = linea(false);
        d->setTexto(ctl::ret::kMskFec_donacion, QString::fromLatin1(fecha));
        d->setTexto(ctl::ret::kTxtMtoRetenido, QStringLiteral("120"));
        // Must come after the window is loaded, or there would be no row to open.
        ejecuta(QStringLiteral("DELETE FROM TMP_F0735RETCAB"));
        mensajes.shown.clear();
        d->CmdITF_Click(0);
        soloError("Registro ha sido eliminado por otro usuario");
        EXPECT_FALSE(d->cerrada) << fecha;
        EXPECT_EQ(d->texto(ctl::ret::kTxtMtoRetenido), QStringLiteral("120")) << fecha;
        EXPECT_EQ(escalar(QStringLiteral("SELECT count(*) FROM TMP_F0735RETCAB")).toInt(), 0) << fecha;
    }
}

// Covers the formatting on entering and leaving the field, the correction while typing and the
// filtering of keys.
TEST_F(LineaOtrasTest, TheAmountFieldOnEntryTypingAndLeaving)
{
    // Entering gives a plain number with two decimals and no thousands commas, and an empty field
    // becomes 0.00.
    EXPECT_EQ(campo_monto::AlEntrar(QString()), QStringLiteral("0.00"));
    EXPECT_EQ(campo_monto::AlEntrar(QStringLiteral("1,234.5")), QStringLiteral("1234.50"));
    EXPECT_EQ(campo_monto::AlSalir(QStringLiteral("1234.5")), QStringLiteral("1,234.50"));
    // Text that is not a number turns into 0.00 on leaving, whereas an empty field stays empty.
    EXPECT_EQ(campo_monto::AlSalir(QStringLiteral("abc")), QStringLiteral("0.00"));
    EXPECT_EQ(campo_monto::AlSalir(QStringLiteral("0")), QStringLiteral("0.00"));
    EXPECT_EQ(campo_monto::AlSalir(QString()), QString());
    QString t = QStringLiteral(".");
    // The text is corrected in place, and the result tells that it was changed.
    EXPECT_TRUE(campo_monto::AlCambiar(t));
    EXPECT_EQ(t, QStringLiteral("0."));
    bool sig = false;
    // Tecla returns the key to let through, or 0 to swallow it. A point is swallowed when the text
    // already has one, accepted in an empty field, and a letter is swallowed after 12.
    EXPECT_EQ(campo_monto::Tecla(QStringLiteral("0.00"), QStringLiteral("0.00"), '.', true, &sig), 0);
    EXPECT_EQ(campo_monto::Tecla(QString(), QString(), '.', true, &sig), '.');
    EXPECT_EQ(campo_monto::Tecla(QStringLiteral("12"), QString(), 'a', true, &sig), 0);
    (void)campo_monto::Tecla(QStringLiteral("12345678901"), QString(), 13, true, &sig);
    // Key 13 is Enter. Eleven whole digits exceed the ten allowed, so the message appears and sig
    // does not permit moving on.
    EXPECT_FALSE(sig);
    EXPECT_EQ(ultimo(), QStringLiteral("Registre como máximo 10 enteros y 2 decimales"));
    (void)campo_monto::Tecla(QStringLiteral("0.00"), QString(), 13, true, &sig);
    EXPECT_FALSE(sig) << "a single amount must not be zero to move on";
    (void)campo_monto::Tecla(QStringLiteral("12.5"), QString(), 13, true, &sig);
    // 12.5 is within the limit and not zero, so Enter sets sig.
    EXPECT_TRUE(sig);
}

} // namespace
