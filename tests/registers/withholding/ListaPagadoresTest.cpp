/*
 * Exercises ListaPagadores, which lists the payers or donations of one box, on rows written
 * straight into the temporary tables. The tests load the window and mostly press CmdDividendos by
 * index: 0 adds, 1 modifies, 2 deletes and 3 leaves. Results are read from the count and total
 * labels, from casillas, which receives the box's value, and from the tables. The callback passed
 * to the constructor takes the place of the window opened by adding or modifying, so a test can
 * count openings and alter rows there. Deleting asks for confirmation, so the answer must be
 * queued before the button is pressed.
 */
#include "BaseRegistros.h"

#include "registers/withholding/ListaPagadores.h"

#include "platform/runtime/Format.h"
#include "registers/withholding/NombresRetencion.h"

namespace {

class ListaPagadoresTest : public BaseRegistros {};

TEST_F(ListaPagadoresTest, CountTotalAndTheBoxFollowEveryButton)
{
    // The box adds 1000.40, 500.20 and 10.00 to 1510.60, shown rounded as 1,511 and written to the
    // box as 1511. The payer of box 108 has the same number as one of box 130, so its 99999.00
    // would show up if the box were not part of the selection.
    pagador(QStringLiteral("130"), 6, Ruc(QStringLiteral("2010000001")), QStringLiteral("ACME"),
            {{QStringLiteral("201201"), QStringLiteral("1000.40")}, {QStringLiteral("201202"), QStringLiteral("500.20")}});
    pagador(QStringLiteral("130"), 1, QStringLiteral("40000001"), QString(), {{QStringLiteral("201203"), QStringLiteral("10.00")}});
    pagador(QStringLiteral("108"), 6, Ruc(QStringLiteral("2010000001")), QStringLiteral("ACME"),
            {{QStringLiteral("201201"), QStringLiteral("99999.00")}});
    int aperturas = 0;
    ListaPagadores lista(ctx, QStringLiteral("130"), [&](ListaPagadores& l) {
        ++aperturas;
        EXPECT_FALSE(l.bNuevoCab);
        EXPECT_EQ(l.modoEntrada, ModoEntrada::Modifica);
    });
    lista.Form_Load();
    EXPECT_EQ(lista.cantidadFilas(), 2);
    EXPECT_EQ(lista.texto(ctl::ret::kLblCtd_Retenciones), QStringLiteral("Cantidad de registros: 2"));
    EXPECT_EQ(lista.texto(ctl::ret::kLblTotal_Retencion), QStringLiteral("1,511"));
    EXPECT_EQ(lista.titulo, QStringLiteral("Casilla 130 - Impuesto retenido sobre Rentas de Cuarta categoría"));
    // A natural person's name parts are joined by single blanks.
    auto persona = [&lista] {
        // Looks the person up by document number and leaves the list positioned there, so the test
        // does not depend on the row order.
        for (int i = 0; i < lista.cantidadFilas(); ++i) {
            lista.setPosicion(i);
            if (lista.valorActual(QStringLiteral("num_doc_ret")).toString() == QLatin1String("40000001"))
                return;
        }
    };
    persona();
    EXPECT_EQ(lista.valorActual(QStringLiteral("describe")).toString().trimmed(), QString());
    ejecuta(QStringLiteral("UPDATE TMP_F0735RETCAB SET des_ape_pat='A', des_ape_mat='B', des_nombres='C' WHERE num_doc_ret='40000001'"));
    // The list keeps the values it has read, so the names just updated appear after reading again.
    lista.Get_RET();
    persona();
    EXPECT_EQ(lista.valorActual(QStringLiteral("describe")).toString(), QStringLiteral("A B C"));
    // A row other than the first is chosen, so that a selection falling back to the start would be
    // noticed.
    lista.setPosicion(1);

    lista.CmdDividendos_Click(1);
    EXPECT_EQ(aperturas, 1);
    EXPECT_EQ(lista.posicion(), 1) << "the changed row stays selected";
    EXPECT_EQ(casillas.textos.value(130), QStringLiteral("1511"));
}

TEST_F(ListaPagadoresTest, AnEmptyBoxIsLeftEmptyAndSalirSetsItsLength)
{
    ListaPagadores lista(ctx, QStringLiteral("131"));
    lista.Form_Load();
    // Without rows both labels are blank, not zero.
    EXPECT_EQ(lista.texto(ctl::ret::kLblCtd_Retenciones), QString());
    EXPECT_EQ(lista.texto(ctl::ret::kLblTotal_Retencion), QString());
    // A stale value is planted so that the clearing of the box can be seen.
    casillas.textos[131] = QStringLiteral("77");
    lista.CmdDividendos_Click(1);
    EXPECT_EQ(ultimo(), QStringLiteral("No existen registros para modificar"));
    EXPECT_EQ(casillas.textos.value(131), QString()) << "a refusal still writes the box";
    lista.CmdDividendos_Click(2);
    EXPECT_EQ(ultimo(), QStringLiteral("No existen registros para eliminar"));
    EXPECT_EQ(lista.foco, ctl::ret::kCmdDividendos.en(0));
    lista.CmdDividendos_Click(3);
    EXPECT_TRUE(lista.cerrada);
    // Leaving also sets the length of the box, even when the list is empty.
    EXPECT_EQ(casillas.longitudes.value(131), 18);
}

TEST_F(ListaPagadoresTest, SalirRefusesATotalTooLongForTheBox)
{
    // Two payers, each with lines of the widest amount a line takes (ten whole digits): fifty each fill
    // the box's twelve whole digits, fifty-one each outgrow them (each header still within its own).
    struct Caso {
        int lineas;
        bool cierra;
    } casos[] = {{50, true}, {51, false}};
    // With 50 lines each, the two payers add up to 100 times this amount, 999,999,999,999.00,
    // which has twelve whole digits. With 51 lines each the sum is 1,019,999,999,998.98 with
    // thirteen, while a single header still holds 509,999,999,999.49.
    const QString monto = QStringLiteral("9999999999.99");
    for (const Caso& caso : casos) {
        ejecuta(QStringLiteral("DELETE FROM TMP_F0735RETCAB"));
        ejecuta(QStringLiteral("DELETE FROM TMP_F0731DETRTA"));
        QList<QPair<QString, QString>> lineas;
        // The numbers from 200000 upwards serve as distinct periods to keep the lines apart; they
        // need not be real months.
        for (int i = 0; i < caso.lineas; ++i)
            lineas.append({QString::number(200000 + i), monto});
        for (const char* ruc : {"2010000001", "2010000002"})
            pagador(QStringLiteral("111"), 6, Ruc(QLatin1String(ruc)), QStringLiteral("ACME"), lineas);
        // Emptied so that the presence of key 111 tells whether Salir wrote the box.
        casillas.textos.clear();
        ListaPagadores lista(ctx, QStringLiteral("111"));
        lista.Form_Load();
        mensajes.shown.clear();
        lista.CmdDividendos_Click(3);
        EXPECT_EQ(lista.cerrada, caso.cierra) << caso.lineas;
        EXPECT_EQ(mostro(QStringLiteral("El total es demasiado grande. Debe modificar alguno de los montos. ")), !caso.cierra);
        EXPECT_EQ(casillas.textos.contains(111), caso.cierra) << "a refused Salir leaves the box as it was";
        // Nuevo still writes such a total.
        lista.CmdDividendos_Click(0);
        EXPECT_EQ(casillas.textos.value(111), rt::Format(rt::Decimal::parse(monto).value() * (2 * caso.lineas), QStringLiteral("###########0")));
    }
}

// Reaches the limit of 50 donations through the add button, then checks that the button refuses
// before opening anything, and that a deletion takes a single donation.
TEST_F(ListaPagadoresTest, DonationsStopAtFiftyRows)
{
    // One row short of the limit, each on its own day because the donee is the same in all of
    // them.
    for (int i = 0; i < 49; ++i)
        ejecuta(QStringLiteral("INSERT INTO TMP_F0735RETCAB (casilla, tip_doc_ret, num_doc_ret, des_razon, mto_total, fec_donacion, "
                               "ind_importa) VALUES ('519', 6, ?, 'D', '10.00', ?, '0')"),
                {Ruc(QStringLiteral("2010000001")), QDate(2012, 1, 1).addDays(i)});
    int aperturas = 0;
    ListaPagadores lista(ctx, QStringLiteral("519"), [&](ListaPagadores& l) {
        ++aperturas;
        EXPECT_TRUE(l.bNuevoDet);
        // Plays the part of the entry window by storing the fiftieth donation. The list has to be
        // refreshed and counted again afterwards to take in the row.
        ejecuta(QStringLiteral("INSERT INTO TMP_F0735RETCAB (casilla, tip_doc_ret, num_doc_ret, des_razon, mto_total, fec_donacion, "
                               "ind_importa) VALUES ('519', 6, ?, 'D', '10.00', '2012-06-30', '0')"),
                {Ruc(QStringLiteral("2010000001"))});
        l.RefrescargridCab();
        l.Cuenta_y_Suma_Ret();
    });
    lista.Form_Load();
    lista.CmdDividendos_Click(0);
    EXPECT_EQ(aperturas, 1);
    EXPECT_EQ(lista.cantidadFilas(), 50);
    // Fifty donations of 10.00 each.
    EXPECT_EQ(casillas.textos.value(519), QStringLiteral("500"));
    lista.CmdDividendos_Click(0);
    EXPECT_EQ(aperturas, 1);
    EXPECT_EQ(ultimo(), QStringLiteral("Sólo se permite registrar hasta 50 donantes"));

    // Deleting one donation of a donee leaves the donee's other donations.
    lista.setPosicion(3);
    mensajes.queue(rt::MsgAnswer::Yes);
    lista.CmdDividendos_Click(2);
    EXPECT_EQ(lista.cantidadFilas(), 49);
    // Position 3 is the fourth row, dated 04/01/2012. The donee is the same throughout, so the
    // deletion has to go by the date as well.
    EXPECT_EQ(escalar(QStringLiteral("SELECT count(*) FROM TMP_F0735RETCAB WHERE fec_donacion='2012-01-04'")).toInt(), 0);
}

// The same payer has lines in boxes 130 and 108, so a deletion that ignored the box would take the
// lines of both.
TEST_F(ListaPagadoresTest, DeletingAPayerTakesItsLinesOfTheBoxOnly)
{
    const QString ruc = Ruc(QStringLiteral("2010000001"));
    pagador(QStringLiteral("130"), 6, ruc, QStringLiteral("ACME"),
            {{QStringLiteral("201201"), QStringLiteral("1.00")}, {QStringLiteral("201202"), QStringLiteral("2.00")}});
    pagador(QStringLiteral("108"), 6, ruc, QStringLiteral("ACME"), {{QStringLiteral("201201"), QStringLiteral("3.00")}});
    ListaPagadores lista(ctx, QStringLiteral("130"));
    lista.Form_Load();
    mensajes.queue(rt::MsgAnswer::No);
    lista.CmdDividendos_Click(2);
    // Answering No leaves all three lines: two of box 130 and one of box 108.
    EXPECT_EQ(escalar(QStringLiteral("SELECT count(*) FROM TMP_F0731DETRTA")).toInt(), 3);
    mensajes.queue(rt::MsgAnswer::Yes);
    lista.CmdDividendos_Click(2);
    EXPECT_EQ(filas(QStringLiteral("SELECT casilla FROM TMP_F0735RETCAB")), QStringList{QStringLiteral("108")});
    EXPECT_EQ(filas(QStringLiteral("SELECT casilla, per_tri FROM TMP_F0731DETRTA")), QStringList{QStringLiteral("108|201201")});
    // The box has lost its last payer, so the label and the value of the box go blank.
    EXPECT_EQ(lista.texto(ctl::ret::kLblCtd_Retenciones), QString());
    EXPECT_EQ(casillas.textos.value(130), QString());
}

// Removing a payer takes one delete in each table. The loop makes each of them fail in turn, and
// whichever it is, the header and both lines must still be there.
TEST_F(ListaPagadoresTest, AFailingStatementOfThePayerDeleteLeavesHeaderAndLines)
{
    const QString ruc = Ruc(QStringLiteral("2010000001"));
    for (const char* tabla : {"TMP_F0735RETCAB", "TMP_F0731DETRTA"}) {
        ejecuta(QStringLiteral("DELETE FROM TMP_F0735RETCAB"));
        ejecuta(QStringLiteral("DELETE FROM TMP_F0731DETRTA"));
        pagador(QStringLiteral("131"), 6, ruc, QStringLiteral("ACME"),
                {{QStringLiteral("201201"), QStringLiteral("1.00")}, {QStringLiteral("201202"), QStringLiteral("2.00")}});
        // RAISE(ABORT) makes the delete on this table fail and leaves the other table alone.
        ejecuta(QStringLiteral("CREATE TRIGGER falla BEFORE DELETE ON %1 BEGIN SELECT RAISE(ABORT, 'bloqueado'); END")
                    .arg(QString::fromLatin1(tabla)));
        ListaPagadores lista(ctx, QStringLiteral("131"));
        lista.Form_Load();
        mensajes.shown.clear();
        // Calls the deletion directly, so no confirmation needs to be queued.
        EXPECT_FALSE(lista.eliminar_RetPer(6, ruc)) << tabla;
        EXPECT_EQ(mensajes.shown.value(0).title, QStringLiteral("Error al Ejecutar Sentencia SQL"));
        EXPECT_EQ(escalar(QStringLiteral("SELECT count(*) FROM TMP_F0735RETCAB")).toInt(), 1) << tabla;
        EXPECT_EQ(escalar(QStringLiteral("SELECT count(*) FROM TMP_F0731DETRTA")).toInt(), 2) << tabla;
        // Otherwise the trigger would also block the cleaning at the start of the next pass.
        ejecuta(QStringLiteral("DROP TRIGGER falla"));
    }
}

TEST_F(ListaPagadoresTest, ASentDeclarationOffersOnlySalirAndDetalle)
{
    // Set before the lists are built and loaded, since the state of the buttons is checked right
    // after Form_Load.
    ctx.bEnviada = true;
    for (int caja : {107, 108, 111, 130, 131, 350, 355, 359, 519, 522}) {
        ListaPagadores lista(ctx, QString::number(caja));
        lista.Form_Load();
        // For boxes 359, 519 and 522 the middle button is disabled and keeps its usual caption;
        // for the others it stays enabled and reads Detalle.
        const bool detalle = caja != 359 && caja != 519 && caja != 522;
        EXPECT_FALSE(lista.habilitado(ctl::ret::kCmdDividendos.en(0))) << caja;
        EXPECT_FALSE(lista.habilitado(ctl::ret::kCmdDividendos.en(2))) << caja;
        EXPECT_EQ(lista.habilitado(ctl::ret::kCmdDividendos.en(1)), detalle) << caja;
        EXPECT_EQ(lista.texto(ctl::ret::kCmdDividendos.en(1)), detalle ? QStringLiteral("&Detalle") : QStringLiteral("&Modificar"));
        EXPECT_TRUE(lista.habilitado(ctl::ret::kCmdDividendos.en(3)));
    }
}

} // namespace
