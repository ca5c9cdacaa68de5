/*
 * Runs the declaration window against a test database and checks both what the window shows and
 * which rows are stored after each action. Most tests follow one path: seed tables or state, open
 * the window, queue the answers to its questions, call a click handler, then read the messages,
 * the model and the tables. The state must be set before the opening and the answers queued before
 * the click, because the dialogs are answered while those calls run. Failure tests arm a database
 * error at the nth statement, run the action, ask whether it fired and then reset it. Tests that
 * replace an auxiliary window with a stub remove it again, since the registration outlives the
 * local variables the stubs capture.
 */
#include "support/Anfitrion.h"
#include "support/DeclaranteDemo.h"

#include "declaration/ui/RegistroFrm0728.h"

#include "declaration/ui/Controles.h"
#include "declaration/ui/Frm0728.h"
#include "declaration/ui/VentanasDeclaracion.h"

#include "shell/AppState.h"
#include "shell/ui/Ventanas.h"

#include "platform/db/FailureHook.h"
#include "platform/runtime/Strings.h"
#include "platform/ui/Grid.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/Units.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QFile>
#include <QTest>

namespace {

// Fixture for the list and register tests. It adds to the shared window fixture an opening of the
// stored declaration, a row count and a filler for the co-owner work table.
class ListasTest : public VentanaPrueba {
protected:
    // Both state fields are set before abre(), which takes no arguments and so can learn the
    // operation and the declarant only from the state. The caller owns the window returned.
    std::unique_ptr<Frm0728> existente()
    {
        estado.iOperacion = Operacion::Modifica;
        estado.sRucDeclarante = kRuc;
        return abre();
    }
    // The table name is joined into the SQL because a name cannot be bound as a parameter; the
    // callers pass literals.
    int cuenta(const QString& tabla)
    {
        return estado.dbBase->scalar(QStringLiteral("SELECT count(*) FROM ") + tabla).value().toInt();
    }
    // Inserts n distinct co-owners straight into the work table, without telling the window.
    // ASSERT_TRUE needs a void function, and on failure it leaves only this helper, so the calling
    // test goes on.
    void condominos(int n)
    {
        // The number is padded to seven digits after a 4: i = 0 gives 40000000 and i = 49 gives
        // 40000049. The co-owner limit test relies on 40000000 being the first.
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(estado.dbBase->execute(QStringLiteral("INSERT INTO TMP_F0731CONDOMI VALUES (1, ?)"),
                                               {QStringLiteral("4%1").arg(i, 7, 10, QLatin1Char('0'))})
                            .ok());
    }
};

// A stored declaration opened with each statement of its opening failing in turn: the window is
// shown only with the stored values in it; otherwise the database-error text is shown and the
// window stays closed, so that no save can write an empty declaration over the stored one.
TEST_F(ListasTest, DeclarationWhoseRowsCannotBeReadIsNotShown)
{
    ASSERT_TRUE(estado.dbBase
                    ->execute(QStringLiteral("INSERT INTO CAB (tip_doc_d, DOC_ID_D, periodo, Formulario, Semana, fec_pro, "
                                             "bcolibrad, nrocheque, cheque, efectivo, rectifica, estado, cNumero) "
                                             "VALUES (6, ?, '2012', '0744', 0, '01/03/2013', '53', '00458812', '1250', '', '0', 9, '000000')"),
                              {kRuc})
                    .ok());
    // Amounts are stored without separators, so the 5000 of box 116 has to come back as 5,000 in
    // the window's text.
    const QList<QPair<const char*, const char*>> casillas = {
        {"171", "010"}, {"116", "5000"}, {"811", "PEREZ"}, {"599", "C"}, {"598", "1250"}};
    for (const auto& [casilla, valor] : casillas)
        ASSERT_TRUE(estado.dbBase
                        ->execute(QStringLiteral("INSERT INTO DET VALUES (6, ?, '2012', '0744', 0, ?, ?, '01', 0, '000000')"),
                                  {kRuc, QLatin1String(casilla), QLatin1String(valor)})
                        .ok());
    // Set by hand rather than through existente(), because this test needs Frm0728::Abrir to run
    // the dialog itself and so decide whether the window is shown at all.
    estado.iOperacion = Operacion::Modifica;
    estado.sRucDeclarante = kRuc;

    QString mostrada; // what the shown window holds
    // Each dialog run from here on passes through this function instead of waiting for a user.
    // mostrada is captured by reference, so it stays empty exactly when the declaration window was
    // not run or had nothing to show.
    FijaEjecutorDialogo([&](QDialog& d) {
        if (d.objectName() == ctl::kVentana) {
            // The object name checked just above is what makes this static_cast valid; other
            // dialogs reach the same function and are simply accepted.
            auto& w = static_cast<Frm0728&>(d);
            mostrada = QStringList{w.Texto(116), w.Texto(811), w.modelo().formaDePago().banco, w.modelo().formaDePago().importe}
                           .join(QLatin1Char('|'));
        }
        d.accept();
        return int(QDialog::Accepted);
    });
    const QString guardada = QStringLiteral("5,000|PEREZ|53|1,250");
    // A first opening with no failure armed. It proves that the seeded rows reach the window, so
    // an empty mostrada in the loop can be put down to the failed statement and not to the
    // seeding.
    Frm0728::Abrir(estado, nullptr);
    ASSERT_EQ(mostrada.toStdString(), guardada.toStdString()) << textos().join('\n').toStdString();

    long long n = 1;
    int cerradas = 0;
    // n is the position of the statement made to fail, counted from failAt. The loop ends at the
    // first n that does not fire, that is, when the opening ran fewer than n statements: an
    // opening of 12 statements would end it at n = 13.
    for (;; ++n) {
        // Messages, captured text and state are put back each round, so that nothing left by the
        // previous opening can be taken for a result of this one.
        mensajes.shown.clear();
        mostrada.clear();
        estado.sRucDeclarante = kRuc;
        estado.iOperacion = Operacion::Modifica;
        db::failure::failAt(n);
        Frm0728::Abrir(estado, nullptr);
        // Read before reset(), which disarms the hook for the checks and the next round.
        const bool fallo = db::failure::fired();
        db::failure::reset();
        if (!fallo)
            break;
        // Nothing captured means the window stayed closed, and then the user must have been told.
        // If it was shown in spite of the failed statement, its values must equal the stored ones.
        if (mostrada.isEmpty()) {
            ++cerradas;
            EXPECT_FALSE(mensajes.shown.isEmpty()) << n;
        } else {
            EXPECT_EQ(mostrada.toStdString(), guardada.toStdString()) << n;
        }
        // Stops at the first bad position; otherwise one fault would be reported again for many
        // later values of n.
        if (HasFailure())
            return;
    }
    EXPECT_GE(cerradas, 3) << n; // the work copies, the header, the box rows
}

// What an opened window holds for its user: every text box (with its typing limit), label and
// combo, and the tax unit, dividend rate and name the window computes and saves with.
QString Foto(Frm0728& w, const EstadoAplicacion& e)
{
    QStringList f;
    // Each box becomes name=text/limit, so a box holding 20,000 with a limit of 15 ends in
    // "=20,000/15". The object name ties a difference between two pictures to its control.
    for (QLineEdit* c : w.findChildren<QLineEdit*>())
        f << c->objectName() + QLatin1Char('=') + c->text() + QLatin1Char('/') + QString::number(c->maxLength());
    for (QLabel* c : w.findChildren<QLabel*>())
        f << c->objectName() + QLatin1Char('=') + c->text();
    // The item count is kept beside the current text, so a list that was only partly read shows up
    // even when the selected item is the same.
    for (QComboBox* c : w.findChildren<QComboBox*>())
        f << c->objectName() + QLatin1Char('=') + QString::number(c->count()) + QLatin1Char('/') + c->currentText();
    // These three live in the application state and not in a control, so a failed read of them
    // would not show in the lines above.
    f << e.dUit.toString() << e.dTasaDividendo.toString() << e.sRazonSocial;
    return f.join(QLatin1Char('\n'));
}

// A declaration with register rows opened, and a new one, with each statement of the opening
// failing in turn (the parameter lists, the declarant's names and list, the work copies and their
// totals): the error is shown before the window is, or the window holds what the clean opening
// shows.
TEST_F(ListasTest, AnOpeningReadThatFailsIsShownOrChangesNothing)
{
    ASSERT_TRUE(estado.dbBase
                    ->execute(QStringLiteral("INSERT INTO CAB (tip_doc_d, DOC_ID_D, periodo, Formulario, Semana, fec_pro, "
                                             "bcolibrad, nrocheque, cheque, efectivo, rectifica, estado, cNumero) "
                                             "VALUES (6, ?, '2012', '0744', 0, '01/03/2013', ' ', ' ', ' ', ' ', '0', 9, '000000')"),
                              {kRuc})
                    .ok());
    // The names in boxes 801 to 803 differ on purpose from those inserted in CONT below, so the
    // picture reveals which source the window used.
    const QList<QPair<const char*, const char*>> casillas = {
        {"171", "010"}, {"107", "20000"}, {"801", "VIEJO"}, {"802", "NOMBRE"}, {"803", "GUARDADO"}, {"118", "1000"}};
    for (const auto& [casilla, valor] : casillas)
        ASSERT_TRUE(estado.dbBase
                        ->execute(QStringLiteral("INSERT INTO DET VALUES (6, ?, '2012', '0744', 0, ?, ?, '01', 0, '000000')"),
                                  {kRuc, QLatin1String(casilla), QLatin1String(valor)})
                        .ok());
    // Removes the declarant's existing rows first, so that the names inserted next are the only
    // ones CONT holds for this document number.
    ASSERT_TRUE(estado.dbBase->execute(QStringLiteral("DELETE FROM CONT WHERE Doc_id_d = ?"), {kRuc}).ok());
    ASSERT_TRUE(estado.dbBase
                    ->execute(QStringLiteral("INSERT INTO CONT (Tip_doc_d, Doc_id_d, Nombre, Tipo_Ingreso, Usuario, Apellido_p, "
                                             "Apellido_m, Nombre_1, nombre_2) VALUES (6, ?, 'QUISPE MAMANI ROSA', 2, ?, 'QUISPE', "
                                             "'MAMANI', 'ROSA', 'ELENA')"),
                              {kRuc, estado.sSysUser})
                    .ok());
    ASSERT_TRUE(estado.dbBase
                    ->execute(QStringLiteral("INSERT INTO F0724DIVIDEND VALUES (6, ?, '2012', '0744', '20100047218', 'EMPRESA', "
                                             "'2012-05-10', '1000', '41', '000000')"),
                              {kRuc})
                    .ok());

    QString mostrada;
    // Number of messages already shown at the moment the window appears. Later messages are left
    // out, since they could not have warned the user before the window was seen.
    qsizetype avisosAlMostrar = 0;
    FijaEjecutorDialogo([&](QDialog& d) {
        if (d.objectName() == ctl::kVentana) {
            mostrada = Foto(static_cast<Frm0728&>(d), estado);
            avisosAlMostrar = mensajes.shown.size();
        }
        d.accept();
        return int(QDialog::Accepted);
    });
    for (Operacion operacion : {Operacion::Modifica, Operacion::Nueva}) {
        SCOPED_TRACE(int(operacion));
        // This local abre hides the fixture's method of that name. It opens the window with
        // statement n failing and returns whether the failure fired, which is also what keeps the
        // loop below going.
        auto abre = [&](long long n) {
            // The tax unit and the rate are emptied before each opening; a value kept from the
            // previous one would hide a read that failed.
            estado.dUit = rt::Decimal();
            estado.dTasaDividendo = rt::Decimal();
            estado.sRucDeclarante = kRuc;
            estado.iOperacion = operacion;
            mostrada.clear();
            avisosAlMostrar = 0;
            mensajes.shown.clear();
            db::failure::failAt(n);
            Frm0728::Abrir(estado, nullptr);
            const bool fallo = db::failure::fired();
            db::failure::reset();
            return fallo;
        };
        // Position 0 makes no statement fail, so this opening gives the clean picture and the
        // usual number of messages for the operation. Both are taken anew for each operation
        // because the two openings differ.
        ASSERT_FALSE(abre(0));
        const QString limpia = mostrada;
        const qsizetype avisos = avisosAlMostrar;
        ASSERT_FALSE(limpia.isEmpty());
        // When modifying, the surname from CONT must appear in the clean picture, although the
        // stored boxes hold another. A new declaration is not held to this.
        ASSERT_TRUE(limpia.contains(QStringLiteral("QUISPE")) || operacion == Operacion::Nueva);
        long long n = 1;
        for (; abre(n); ++n) {
            SCOPED_TRACE(n);
            // Three outcomes are told apart: a closed window needs a message; a shown window with
            // no more messages than the clean opening must match it exactly; a shown window with
            // extra messages may differ, because the error was reported first.
            if (mostrada.isEmpty()) {
                EXPECT_FALSE(mensajes.shown.isEmpty());
            } else if (avisosAlMostrar <= avisos) {
                EXPECT_EQ(mostrada.toStdString(), limpia.toStdString());
            }
            if (HasFailure())
                return;
        }
        // Guards against a loop that tested almost nothing: n is the first position that did not
        // fire, so at least ten statements were failed in turn.
        EXPECT_GT(n, 10);
    }
}

// A stored profession code that the parameter list no longer offers: the combo shows no item
// (none stands for it) and the save writes the stored code back unchanged.
TEST_F(ListasTest, StoredCodeMissingFromItsListIsSavedBackUnchanged)
{
    ASSERT_TRUE(estado.dbBase
                    ->execute(QStringLiteral("INSERT INTO CAB (tip_doc_d, DOC_ID_D, periodo, Formulario, Semana, fec_pro, "
                                             "bcolibrad, nrocheque, cheque, efectivo, rectifica, estado, cNumero) "
                                             "VALUES (6, ?, '2012', '0744', 0, '01/03/2013', ' ', ' ', ' ', ' ', '0', 9, '000000')"),
                              {kRuc})
                    .ok());
    const QList<QPair<const char*, const char*>> casillas = {
        {"171", "010"}, {"871", "0"}, {"554", "0"}, {"556", "1"}, {"025", "77"}, {"116", "5000"}};
    for (const auto& [casilla, valor] : casillas)
        ASSERT_TRUE(estado.dbBase
                        ->execute(QStringLiteral("INSERT INTO DET VALUES (6, ?, '2012', '0744', 0, ?, ?, '01', 0, '000000')"),
                                  {kRuc, QLatin1String(casilla), QLatin1String(valor)})
                        .ok());
    // Precondition of the test: if list 979 offered code 77, the combo could select it and the
    // case would not arise.
    ASSERT_EQ(estado.dbBase->scalar(QStringLiteral("SELECT count(*) FROM PARAM WHERE Numero='979' AND Argumento LIKE '77%'")).value().toInt(),
              0);
    auto w = existente();
    auto* profesion = static_cast<QComboBox*>(w->Control(ctl::kCboProfesion));
    // More than one item proves the list was loaded, so the -1 below means "no match" and not
    // "empty list". It also makes index 1 valid for the last part.
    ASSERT_GT(profesion->count(), 1);
    EXPECT_EQ(profesion->currentIndex(), -1);
    EXPECT_EQ(w->TextoCombo(kComboProfesion).toStdString(), "");
    w->Cmdgeneral_Click(ctl::kGrabar);
    // The combo's text is empty at this point, so a save that took the code from the combo would
    // write an empty value over the 77.
    EXPECT_EQ(estado.dbBase->scalar(QStringLiteral("SELECT I_VALOR FROM DET WHERE DOC_ID_D=? AND CASILLA='025'"), {kRuc}).value().toString().toStdString(),
              "77")
        << textos().join('\n').toStdString();
    EXPECT_EQ(estado.dbBase->scalar(QStringLiteral("SELECT I_VALOR FROM DET WHERE DOC_ID_D=? AND CASILLA='116'"), {kRuc}).value().toString(),
              QStringLiteral("5000"));

    // A code chosen from the list replaces it.
    profesion->setCurrentIndex(1);
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so the signal is sent
    // by hand to run the window's handler.
    emit profesion->activated(1);
    w->Cmdgeneral_Click(ctl::kGrabar);
    // The item's first two characters are its code, and only they are stored, not the whole text.
    EXPECT_EQ(estado.dbBase->scalar(QStringLiteral("SELECT I_VALOR FROM DET WHERE DOC_ID_D=? AND CASILLA='025'"), {kRuc}).value().toString(),
              rt::Left(profesion->itemText(1), 2));
}

TEST_F(ListasTest, CoOwnerNewStopsAtFiftyAndDeleteEmptiesTheQuestion)
{
    int aperturas = 0;
    // Stands in for the co-owner window and counts its openings. It captures a local by reference,
    // so it has to be unregistered before the test returns.
    RegistraVentanaDeclaracion(QString::fromLatin1(ventanas::kCondominio), [&](const PedidoVentana& p) {
        EXPECT_TRUE(p.bNuevo);
        ++aperturas;
    });
    auto w = existente();
    // Inserted after the opening and behind the window's back, so the limit has to be judged by
    // what the table holds at the moment of the click.
    condominos(50);
    w->cmdCondominio_Click(ctl::kCondominioNuevo);
    EXPECT_EQ(aperturas, 0);
    EXPECT_TRUE(mostro(QStringLiteral("¡No puede ingresar más condóminos!")));
    // Leaves one of the fifty rows, 40000000. The same click now opens the window, and the grid
    // follows the table down to one row.
    ASSERT_TRUE(estado.dbBase->execute(QStringLiteral("DELETE FROM TMP_F0731CONDOMI WHERE num_RUC <> '40000000'")).ok());
    w->cmdCondominio_Click(ctl::kCondominioNuevo);
    EXPECT_EQ(aperturas, 1);
    ASSERT_EQ(w->dbGridCon()->rowCount(), 1);

    w->modelo().setOpcion(ctl::kOptCondomino, 1);
    // The question is asked inside the click, so its answer must be waiting beforehand. No leaves
    // the row in place; Yes, queued next, deletes it.
    mensajes.queue(rt::MsgAnswer::No);
    w->cmdCondominio_Click(ctl::kCondominioEliminar);
    EXPECT_EQ(cuenta(QStringLiteral("TMP_F0731CONDOMI")), 1);
    mensajes.queue(rt::MsgAnswer::Yes);
    w->cmdCondominio_Click(ctl::kCondominioEliminar);
    EXPECT_EQ(cuenta(QStringLiteral("TMP_F0731CONDOMI")), 0);
    EXPECT_EQ(w->Caption(ctl::kLblNumSum), QStringLiteral("0 Registro(s)"));
    // -1 means that neither option is chosen: with its last row gone the question is open again,
    // and the co-owner frame is disabled with it.
    EXPECT_EQ(w->modelo().opcion(ctl::kOptCondomino), -1);
    EXPECT_FALSE(w->modelo().control(ctl::kFraCondominios).habilitado);
    QuitaVentanaDeclaracion(QString::fromLatin1(ventanas::kCondominio));
}

TEST_F(ListasTest, CoOwnerNoAsksBeforeDeletingTheRows)
{
    auto w = existente();
    condominos(2);
    // Brings the two rows inserted directly into the table into the window before the option is
    // changed.
    w->refrescargrid();
    w->modelo().setOpcion(ctl::kOptCondomino, 1);
    mensajes.queue(rt::MsgAnswer::No);
    w->modelo().setOpcion(ctl::kOptCondomino, 0);
    EXPECT_TRUE(mostro(QStringLiteral("Ya ha registrado condóminos. Si cambia se borrará esta información. ¿Esta seguro?")));
    // Refusing the deletion takes the option back to 1, so the answer on screen still agrees with
    // the two rows that remain.
    EXPECT_EQ(w->modelo().opcion(ctl::kOptCondomino), 1);
    EXPECT_EQ(cuenta(QStringLiteral("TMP_F0731CONDOMI")), 2);
    // An amount is entered before the second attempt because the outcome of that attempt depends
    // on it, as the check after the deletion notes.
    w->PonTexto(100, QStringLiteral("1,000"));
    mensajes.queue(rt::MsgAnswer::Yes);
    w->modelo().setOpcion(ctl::kOptCondomino, 0);
    EXPECT_EQ(cuenta(QStringLiteral("TMP_F0731CONDOMI")), 0);
    EXPECT_EQ(w->modelo().opcion(ctl::kOptCondomino), 0); // rents present: "No" stays
    EXPECT_EQ(w->dbGridCon()->rowCount(), 0);
}

TEST_F(ListasTest, TrustDeleteFindsItsRowByTheSixKeyFields)
{
    auto w = existente();
    // The rows differ only in tip_fideicomiso, 1 and 2, so a delete that left that field out of
    // its condition would remove both. The doubled quote is SQL for a single one inside the text,
    // and a delete that pasted the value unescaped would be broken SQL.
    for (int tipo : {1, 2}) // same trust but for its type; the document number holds a quote
        ASSERT_TRUE(estado.dbBase->execute(QStringLiteral("INSERT INTO TMP_F0731FIDEI VALUES (6, '20100047218', 1, "
                                                          "'O''BRIEN', 1, 'X', ?, 'Y', '100.50')"),
                                           {tipo})
                        .ok());
    w->Get_Fideicomiso();
    EXPECT_EQ(w->Caption(ctl::kLblCantidadFideicomisos), QStringLiteral("Cantidad de registros: 2"));
    // Two rows of 100.50 add up to 201.00; after one deletion the total has to fall to 100.50.
    EXPECT_EQ(w->Caption(ctl::kLblTotalFid), QStringLiteral("201.00"));
    // Grid rows count from zero, so 1 selects the second row.
    w->TDBGrid1()->setCurrentRow(1);
    mensajes.queue(rt::MsgAnswer::Yes);
    w->cmdFideicomisos_Click(ctl::kPrimerBotonFideicomisos + ctl::kEliminar);
    ASSERT_EQ(cuenta(QStringLiteral("TMP_F0731FIDEI")), 1);
    const int tipoBorrado = 2; // the second row, selected in the grid
    // Reading the type of the surviving row shows which of the two was deleted; the count alone
    // could not.
    EXPECT_NE(estado.dbBase->scalar(QStringLiteral("SELECT tip_fideicomiso FROM TMP_F0731FIDEI")).value().toInt(), tipoBorrado);
    EXPECT_EQ(w->TDBGrid1()->rowCount(), 1);
    EXPECT_EQ(w->Caption(ctl::kLblTotalFid), QStringLiteral("100.50"));
    EXPECT_TRUE(w->modelo().bCambios);

    mensajes.queue(rt::MsgAnswer::Yes);
    w->cmdFideicomisos_Click(ctl::kPrimerBotonFideicomisos + ctl::kEliminar);
    EXPECT_EQ(cuenta(QStringLiteral("TMP_F0731FIDEI")), 0);
    // With no rows left the label is blank rather than showing a count of zero.
    EXPECT_TRUE(w->Caption(ctl::kLblCantidadFideicomisos).isEmpty());
    // Cleared so that the message looked for next can only come from the modify button.
    mensajes.shown.clear();
    w->cmdFideicomisos_Click(ctl::kPrimerBotonFideicomisos + ctl::kModificar);
    EXPECT_TRUE(mostro(QStringLiteral("No existen registros para modificar")));
}

TEST_F(ListasTest, UntickingAnIncomeTypeKeepsItsAmountsAndEmptiesWhatIsToPay)
{
    auto w = existente();
    // Ticking the concept is what enables the tab and box 168; the amounts are entered only
    // afterwards.
    w->modelo().setChkConcepto(2, 1);
    EXPECT_TRUE(w->tab0743()->isTabEnabled(ctl::kTrabajo));
    EXPECT_TRUE(w->modelo().habilitado(168));
    w->PonTexto(120, QStringLiteral("1,500"));
    w->PonTexto(168, QStringLiteral("1,500"));
    w->modelo().setChkConcepto(2, 0);
    EXPECT_FALSE(w->tab0743()->isTabEnabled(ctl::kTrabajo));
    // The two boxes are treated differently on unticking: 120 keeps its 1,500 but is disabled,
    // while 168 is emptied, so no amount to pay remains for an income type that is not declared.
    EXPECT_EQ(w->TxtValor(120)->text(), QStringLiteral("1,500"));
    EXPECT_FALSE(w->modelo().habilitado(120));
    EXPECT_TRUE(w->TxtValor(168)->text().isEmpty());
}

TEST_F(ListasTest, ValidarWritesTheListAndShowsIt)
{
    int consistencia = 0;
    RegistraVentanaDeclaracion(QString::fromLatin1(ventanas::kConsist), [&](const PedidoVentana&) { ++consistencia; });
    // A new declaration with no declarant chosen guarantees that the list has a known first line.
    estado.iOperacion = Operacion::Nueva;
    auto w = abre();
    w->Cmdgeneral_Click(ctl::kValidar);
    EXPECT_EQ(consistencia, 1);
    // The file name is appended directly, so this expression needs sSysPath to end in a separator.
    // The loop further down also tries the folder without it.
    QFile lista(estado.sSysPath + QStringLiteral("Mens.txt"));
    ASSERT_TRUE(lista.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(lista.readAll())
                    .startsWith(QStringLiteral("Debe seleccionar un declarante (dato ubicado en el rubro Identificación)")));
    // Removing the stub is what sends the following clicks to the plain viewer.
    QuitaVentanaDeclaracion(QString::fromLatin1(ventanas::kConsist));
    // Without the consistency window the list is shown in a plain viewer, also when the system
    // folder is named without its closing separator.
    for (const QString& carpeta : {estado.sSysPath, rt::Left(estado.sSysPath, estado.sSysPath.size() - 1)}) {
        SCOPED_TRACE(carpeta.toStdString());
        estado.sSysPath = carpeta;
        QString mostrado;
        // One handler is queued per round and used by that round's click. It writes to mostrado,
        // which lives only for the same iteration.
        dialogos << [&](QDialog& d) {
            if (auto* texto = d.findChild<QPlainTextEdit*>())
                mostrado = texto->toPlainText();
            return int(QDialog::Rejected);
        };
        titulosDialogos.clear();
        w->Cmdgeneral_Click(ctl::kValidar);
        // Comparing the whole list checks two things at once: exactly one dialog was opened, and
        // it carries the window's title.
        EXPECT_EQ(titulosDialogos, QStringList{w->windowTitle()});
        EXPECT_TRUE(mostrado.startsWith(QStringLiteral("Debe seleccionar un declarante"))) << mostrado.toStdString();
    }
}

TEST_F(ListasTest, SaveThatStopsOnTheIdentificationKeepsTheWindowOpen)
{
    estado.iOperacion = Operacion::Nueva;
    auto w = abre();
    // The change flag is set directly so that Salir has something to ask about; the Yes queued
    // next starts the save that then stops.
    w->modelo().bCambios = true;
    mensajes.queue(rt::MsgAnswer::Yes);
    w->Cmdgeneral_Click(ctl::kSalir);
    EXPECT_TRUE(mostro(QStringLiteral("Debe seleccionar un declarante")));
    EXPECT_FALSE(w->Cerrada());
    // The intention to close survives the stopped save, while the window itself stays open and no
    // header row is written.
    EXPECT_TRUE(w->bCerrarAlGrabar());
    EXPECT_EQ(cuenta(QStringLiteral("CAB")), 0);
    // Cancel on a second exit must also leave the window open, even with the earlier intention
    // still set.
    mensajes.queue(rt::MsgAnswer::Cancel);
    w->Cmdgeneral_Click(ctl::kSalir);
    EXPECT_FALSE(w->Cerrada());
}

TEST_F(ListasTest, PersonalisedFileButtonNamesWhatIsMissing)
{
    // The stub acts on the window that made the request, disabling its income frame. That effect,
    // checked at the end, proves the request arrived with the right window.
    RegistraVentanaDeclaracion(QString::fromLatin1(ventanas::kSombra), [](const PedidoVentana& p) {
        p.ventana->HabilitaFraRenta(false);
    });
    estado.iOperacion = Operacion::Nueva;
    auto w = abre();
    w->CmbRuc()->setCurrentIndex(0);
    emit w->CmbRuc()->activated(0);
    // The conditions are met one at a time, so each click gets past one check and meets the next:
    // first the rectification answer, then the use of the personalised file, and finally the
    // opening.
    w->Cmdgeneral_Click(ctl::kImportar);
    EXPECT_TRUE(mostro(QStringLiteral("Debe indicar si es rectificatoria o no")));
    w->modelo().setOpcion(ctl::kOptRectifica, 0);
    w->Cmdgeneral_Click(ctl::kImportar);
    EXPECT_TRUE(mostro(QStringLiteral("Debe indicar que va utilizar el archivo personalizado.")));
    w->modelo().setChkConcepto(1, 1);
    w->modelo().setOpcion(ctl::kOptSom, 1);
    w->Cmdgeneral_Click(ctl::kImportar);
    EXPECT_FALSE(w->modelo().control(ctl::Elemento(ctl::kChkConcepto, ctl::kConceptoPrimera)).habilitado);
    QuitaVentanaDeclaracion(QString::fromLatin1(ventanas::kSombra));
}

// Importar first asks whether the declarant has this form already: a read that fails is shown as
// an error and the import does not open, never taken for "no form".
TEST_F(ListasTest, PersonalisedFileButtonShowsAFailedReadAndOpensNothing)
{
    int abierta = 0;
    RegistraVentanaDeclaracion(QString::fromLatin1(ventanas::kSombra), [&abierta](const PedidoVentana&) { ++abierta; });
    estado.iOperacion = Operacion::Nueva;
    auto w = abre();
    w->CmbRuc()->setCurrentIndex(0);
    emit w->CmbRuc()->activated(0);
    w->modelo().setOpcion(ctl::kOptRectifica, 0);
    w->modelo().setChkConcepto(1, 1);
    w->modelo().setOpcion(ctl::kOptSom, 1);
    QWidget* importar = w->Control(ctl::Elemento(ctl::kCmdGeneral, ctl::kImportar));
    ASSERT_TRUE(importar->isEnabled());
    // The read is failed both when its statement is prepared and when it is stepped, since an
    // error can surface at either point and both must end in the same message.
    for (const auto fase : {db::failure::Phase::Prepare, db::failure::Phase::Step}) {
        mensajes.shown.clear();
        db::failure::failAt(1, fase);
        QTest::mouseClick(importar, Qt::LeftButton);
        // Proves that the click really ran a statement; without this the checks below could pass
        // with no failed read at all.
        EXPECT_TRUE(db::failure::fired());
        db::failure::reset();
        EXPECT_EQ(abierta, 0);
        ASSERT_FALSE(mensajes.shown.isEmpty());
        EXPECT_TRUE(mensajes.shown.last().text.startsWith(QStringLiteral("Error : 3043 "))) << textos().join('\n').toStdString();
        EXPECT_FALSE(textos().join('\n').contains(QStringLiteral("ya existe")));
    }
    // The same click with no failure armed opens the import once, which shows that only the failed
    // read held it back.
    QTest::mouseClick(importar, Qt::LeftButton);
    EXPECT_EQ(abierta, 1);
    QuitaVentanaDeclaracion(QString::fromLatin1(ventanas::kSombra));
}

TEST_F(ListasTest, TheMainWindowOpensTheDeclarationWindowByName)
{
    RegistraFrm0728();
    ASSERT_TRUE(VentanaRegistrada(QString::fromLatin1(kVentanaDeclaracion)));
    estado.iOperacion = Operacion::Nueva;
    QStringList vistos;
    // A QPointer turns null by itself when its object is destroyed, which lets the last check see
    // the release without touching a dead window.
    QPointer<Frm0728> ventana;
    // The handlers are used in order: the first accepts the initial dialog so that the declaration
    // window follows, and the second records that window and ends it with 0.
    dialogos << [&](QDialog& d) { vistos << d.objectName(); d.accept(); return 1; }
             << [&](QDialog& d) {
                    vistos << d.objectName();
                    ventana = qobject_cast<Frm0728*>(&d);
                    EXPECT_TRUE(ventana);
                    return 0;
                };
    EXPECT_TRUE(AbreVentana(QString::fromLatin1(kVentanaDeclaracion), estado));
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("Dialog_Inicial"), ctl::kVentana}));
    EXPECT_TRUE(ventana.isNull()); // released once closed
}

} // namespace

#include "hoststub/HostFolder.h"
#include "shell/ModGen.h"

namespace {

// Saved, sent by the host, reopened as sent: the boxes show read-only and only the order number
// with its verifier digits is stored.
TEST_F(ListasTest, SentVersionRegistersItsOrderNumber)
{
    // Stands in for the auxiliary window by writing 200000 into whichever box the request names.
    // ActivaCasilla(111) below sets it off, and the reopened window must show 200,000 there.
    RegistraVentanaDeclaracion(QString::fromLatin1(ventanas::kRet), [](const PedidoVentana& p) {
        p.ventana->PonTexto(p.sCasilla.toInt(), QStringLiteral("200000"));
    });
    {
        // This first window lives in its own block, so it is destroyed before the host processes
        // the saved declaration and before the sent version is opened.
        estado.iOperacion = Operacion::Nueva;
        auto w = abre();
        w->CmbRuc()->setCurrentIndex(0);
        emit w->CmbRuc()->activated(0);
        w->modelo().setChkConcepto(2, 1);
        w->modelo().setOpcion(ctl::kOptRectifica, 0);
        w->modelo().setOpcion(ctl::kOptSom, 0);
        w->ActivaCasilla(111);
        w->Cmdgeneral_Click(ctl::kGrabar);
        ASSERT_EQ(cuenta(QStringLiteral("CAB")), 1) << textos().join('\n').toStdString();
    }
    const QString ruc = estado.dbBase->scalar(QStringLiteral("SELECT DOC_ID_D FROM CAB")).value().toString();
    const hoststub::HostResult enviado = hoststub::SendDeclaration(carpeta_, ruc);
    ASSERT_TRUE(enviado.ok) << enviado.error.toStdString();
    QuitaVentanaDeclaracion(QString::fromLatin1(ventanas::kRet));

    // All of this has to be in place before abre(): the sent flag, the correlative returned by the
    // host and the control number read from HCAB. The same control number is later used to compute
    // the verifier digits.
    estado.iOperacion = Operacion::Modifica;
    estado.bEnviada = true;
    estado.sRucDeclarante = ruc;
    estado.sCorrel = enviado.notes.value(0);
    estado.sNroControl = estado.dbBase->scalar(QStringLiteral("SELECT control FROM HCAB WHERE DOC_ID_D=?"), {ruc}).value().toString();
    titulosDialogos.clear();
    auto w = abre();
    EXPECT_TRUE(titulosDialogos.isEmpty()); // no hint
    EXPECT_EQ(w->TxtValor(111)->text(), QStringLiteral("200,000"));
    EXPECT_FALSE(w->TxtValor(512)->isEnabled());
    w->PonTexto(116, QStringLiteral("1")); // nothing recalculates in a sent declaration
    // Box 517 keeps the amount it was sent with, although box 116 was changed just before.
    EXPECT_EQ(w->TxtValor(517)->text(), QStringLiteral("174,450"));

    const QString orden = QStringLiteral("12345678");
    EXPECT_EQ(w->TextoOrden(), QStringLiteral("0")); // not registered yet

    // A number the registration refuses, or the database does not take, stays in the window.
    auto escribe = [&](const QString& numero) {
        // Both boxes are emptied first because Teclea types into them, and leftover digits would
        // mix with the new number.
        static_cast<QLineEdit*>(w->Control(ctl::kTxtOrden))->clear();
        static_cast<QLineEdit*>(w->Control(ctl::kTxtVerifica))->clear();
        Teclea(w->Control(ctl::kTxtOrden), numero);
        // The verifier is computed for the number being typed, so a refusal below is due to the
        // number itself and not to wrong digits.
        Teclea(w->Control(ctl::kTxtVerifica), CalculaVerificador(estado.sNroControl, numero));
    };
    escribe(QStringLiteral("01234567"));
    mensajes.queue(rt::MsgAnswer::Yes);
    w->Cmdgeneral_Click(ctl::kSalir);
    EXPECT_TRUE(mostro(QStringLiteral("El número de orden no puede empezar con cero")));
    EXPECT_FALSE(w->Cerrada());
    EXPECT_EQ(w->TextoOrden(), QStringLiteral("01234567"));
    // The number still counts as modified after the refusal, so the next exit deals with it again.
    EXPECT_TRUE(estado.bOrdenModificado);
    escribe(orden);
    mensajes.shown.clear();
    mensajes.queue(rt::MsgAnswer::Yes);
    // Armed after the typing, so the statement that fails is one issued by the exit.
    db::failure::failAt(1);
    w->Cmdgeneral_Click(ctl::kSalir);
    EXPECT_TRUE(db::failure::fired());
    db::failure::reset();
    EXPECT_FALSE(w->Cerrada());
    EXPECT_EQ(w->TextoOrden(), orden);
    EXPECT_GE(mensajes.shown.size(), 2) << textos().join('\n').toStdString(); // the question, the database error
    // The stored order number is still null: the failed registration left nothing behind, and the
    // typed number survives only in the window.
    EXPECT_TRUE(estado.dbBase->scalar(QStringLiteral("SELECT norden FROM HCAB WHERE DOC_ID_D=?"), {ruc}).value().isNull());

    // The same number is typed again with no failure armed. This time the exit registers it and
    // closes the window.
    static_cast<QLineEdit*>(w->Control(ctl::kTxtOrden))->clear();
    static_cast<QLineEdit*>(w->Control(ctl::kTxtVerifica))->clear();
    Teclea(w->Control(ctl::kTxtOrden), orden);
    Teclea(w->Control(ctl::kTxtVerifica), CalculaVerificador(estado.sNroControl, orden));
    mensajes.queue(rt::MsgAnswer::Yes);
    w->Cmdgeneral_Click(ctl::kSalir);
    EXPECT_TRUE(w->Cerrada()) << textos().join('\n').toStdString();
    EXPECT_EQ(estado.dbBase->scalar(QStringLiteral("SELECT norden FROM HCAB WHERE DOC_ID_D=?"), {ruc}).value().toString(), orden);
}

} // namespace

#include "platform/ui/MaskedBox.h"

namespace {

TEST_F(ListasTest, SpouseFieldsBirthDateRangeAndRuc)
{
    auto w = existente();
    auto* fecha = static_cast<ui::MaskedBox*>(w->Control(ctl::kMkeFecNac));
    struct Caso {
        const char* escrita;
        const char* queda;
    } casos[] = {{"15/03/1970", "15/03/1970"}, {"31/12/2600", "__/__/____"}, {"31/02/1970", "__/__/____"}, {"1503", "__/__/____"}};
    // Only the first date stays. The others are emptied back to the bare mask: the year 2600 is
    // out of range, 31 February does not exist, and 1503 is incomplete.
    for (const Caso& c : casos) {
        fecha->setMaskedText(QString::fromLatin1(c.escrita));
        // Setting the text moves no focus, so the handler that checks the date is called directly.
        w->MkeFecNac_LostFocus();
        EXPECT_EQ(w->FechaNacimiento(), QString::fromLatin1(c.queda)) << c.escrita;
    }
    // The spouse's number is set only in its own control; box 236 has to follow without a further
    // call.
    static_cast<QLineEdit*>(w->Control(ctl::kTxtRucConyuge))->setText(QStringLiteral("10405060707"));
    EXPECT_EQ(w->TxtValor(236)->text(), QStringLiteral("10405060707"));
}

TEST_F(ListasTest, TabsSetTheirHelpTopicAndTheSecondCategoryTabOpensBox355)
{
    auto w = existente();
    w->modelo().setChkConcepto(3, 1);
    w->modelo().setOpcion(ctl::kOptRectifica, 0);
    w->modelo().setOpcion(ctl::kOptSom, 0);
    w->modelo().Descasilla(355);
    // Changing the index raises the tab's change signal, and the window's reaction to it sets the
    // help topic and unlocks and colours box 355.
    w->tab0743()->setCurrentIndex(ctl::kSegunda); // as the user's click
    EXPECT_EQ(w->tab0743()->currentIndex(), ctl::kSegunda) << textos().join('\n').toStdString();
    EXPECT_EQ(ui::helpId(w.get()), ayudas::kSegunda);
    EXPECT_FALSE(w->modelo().bloqueado(355));
    EXPECT_EQ(w->modelo().colorFondo(355), colores::kCian);
    w->tab0743()->setCurrentIndex(ctl::kComplementaria);
    // The inner tab changes the help topic of the whole window too, so the topic follows the page
    // in view and not just the outer tab.
    w->SSTab3()->setCurrentIndex(ctl::kDividendos);
    EXPECT_EQ(ui::helpId(w.get()), ayudas::kDividendos);
}

} // namespace
