// Every window of the program shows its content at its opening size on a 1280 x 1024 screen: each
// window the walk opens (RecorridoVentanas) is looked at by ContenidoCortado, which knows none of them.
// The declaration window is also looked at holding the widest values its lists and computations can
// reach.

#include "ContenidoCortado.h"
#include "Recorrido.h"

#include "../registers/VentanasRegistro.h"

#include "declaration/model/Casillas.h"
#include "declaration/model/Edicion.h"
#include "declaration/model/ControlesVentana.h"
#include "declaration/model/Frm0728Modelo.h"
#include "declaration/ui/Controles.h"
#include "declaration/ui/Frm0728.h"
#include "declaration/ui/VentanasDeclaracion.h"

#include "printing/ui/frmImpxPag.h"
#include "printing/ui/frmPreview.h"

#include "registers/payments/NombresPagos.h"
#include "registers/withholding/NombresRetencion.h"
#include "registers/withholding/TablasRetencion.h"
#include "registers/withholding/ui/CasillasFrm0728.h"
#include "registers/withholding/ui/VentanasRetencion.h"

#include "shell/ModGen.h"

#include "platform/db/Params.h"
#include "platform/runtime/LongestTexts.h"
#include "platform/ui/Grid.h"

#include "support/Widgets.h"

#include <QDate>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <iostream>
#include <iterator>
#include <tuple>

namespace {

// The narrowest screen the windows are made for: 1024 pixels wide.
constexpr int kPantallaEstrecha = 1024;
// The windows whose content is wider still: the declaration window (its three columns of boxes), the
// box-127 list (eleven columns, seven of them amounts), the list of sent declarations, the print
// chooser of sent declarations (ten columns), and the trust entry and the payer window (drop-down
// lists shown whole beside their descriptions).
const QStringList kMasAnchas = {QStringLiteral("Frm0728"), QStringLiteral("frmPagCta"), QStringLiteral("frmAbrirEnv"),
                                QStringLiteral("frmImprimir"), QStringLiteral("FrmFide731"), QStringLiteral("frmRetCab")};

// A window wider than the narrow screen, but for those above.
QStringList MasAnchaQueLaPantalla(const QWidget* w)
{
    const int ancho = w->frameGeometry().width();
    if (ancho <= kPantallaEstrecha || kMasAnchas.contains(w->objectName()))
        return {};
    return {QStringLiteral("the window opens %1 pixels wide, beyond a screen %2 pixels wide").arg(ancho).arg(kPantallaEstrecha)};
}

// A laptop's screen of 1366 x 768 under a window manager, with a panel of 40 pixels and a title bar of 32 on
// each window: the room of a window's content.
constexpr int kPanel = 40;
constexpr int kBarraTitulo = 32;
const QSize kPortatil(1366, 768);
const QSize kSitioPortatil(kPortatil.width(), kPortatil.height() - kPanel - kBarraTitulo);

// The window as a window manager gives it that room: its opening size within the room, never below the
// least its layout takes. It fits, and there it shows its content (its buttons included), a scrolled
// area's content aside. `menor` gets the window's least size for the room.
QStringList EnPortatil(QWidget* w, QSize* menor)
{
    const QSize antes = w->size();
    QStringList faltas;
    if (antes.boundedTo(kSitioPortatil) != antes) {
        w->resize(antes.boundedTo(kSitioPortatil));
        Asienta();
        if (w->width() > kSitioPortatil.width() || w->height() > kSitioPortatil.height())
            faltas << QStringLiteral("the window takes at least %1 x %2, beyond the %3 x %4 a %5 x %6 screen leaves it")
                          .arg(w->width())
                          .arg(w->height())
                          .arg(kSitioPortatil.width())
                          .arg(kSitioPortatil.height())
                          .arg(kPortatil.width())
                          .arg(kPortatil.height());
        else
            for (const QString& f : ContenidoCortado(w))
                faltas << QStringLiteral("at %1 x %2: ").arg(w->width()).arg(w->height()) + f;
    }
    *menor = w->size();
    w->resize(antes);
    Asienta();
    return faltas;
}

// What a window does not show whole: at its opening size, beside a narrow screen and on a laptop's screen
// (EnPortatil, which gives `menor`).
QStringList FaltasDeTamano(QWidget* w, QSize* menor)
{
    return ContenidoCortado(w) + MasAnchaQueLaPantalla(w) + EnPortatil(w, menor);
}

// Each fault of a window, after its name.
QStringList DeLaVentana(const QString& nombre, const QStringList& faltas)
{
    QStringList nombradas;
    for (const QString& f : faltas)
        nombradas << nombre + QStringLiteral(" > ") + f;
    return nombradas;
}

class ContenidoVisible : public RecorridoVentanas {
protected:
    void visita(QWidget* w) override
    {
        QSize menor;
        faltas << DeLaVentana(Nombre(w), FaltasDeTamano(w, &menor));
        tamanos << QStringLiteral("%1: opens %2 x %3 (its frame included), %4 x %5 on the laptop's screen, least %6 x %7, its layout's least %8 x %9")
                       .arg(Nombre(w))
                       .arg(w->frameGeometry().width())
                       .arg(w->frameGeometry().height())
                       .arg(menor.width())
                       .arg(menor.height())
                       .arg(w->minimumSize().width())
                       .arg(w->minimumSize().height())
                       .arg(w->minimumSizeHint().width())
                       .arg(w->minimumSizeHint().height());
    }

    QStringList faltas;
    QStringList tamanos;
};

TEST_F(ContenidoVisible, EveryWindowShowsItsContentAtItsOpeningSizeAndOnALaptopScreen)
{
    ASSERT_GE(QGuiApplication::primaryScreen()->availableGeometry().width(), 1280);
    recorreTodas();
    EXPECT_TRUE(faltas.isEmpty()) << faltas.join('\n').toStdString();
    // The sizes, for the README's table of the smallest screens.
    if (qEnvironmentVariableIsSet("KV744_TAMANOS"))
        std::cout << tamanos.join('\n').toStdString() << "\n"
                  << std::flush;
}

// The widest amounts the inputs give: a list's total of twelve whole digits and cents (the lists
// refuse a larger one), shown in whole units; a typed box its typing limit of nines; a line of the
// breakdown dialogs ten digits (theirs); a dividend twelve digits (the entry's), a thousand of them.
const QString kTotalLista = QStringLiteral("1,000,000,000,000");
const QString kLineaDesglose = QStringLiteral("9999999999");
const int kDividendos = 1000;
const QString kDividendo = QStringLiteral("999999999999");
// The incomes: zero, they leave every credit to a balance in favour.
const int kIngresos[] = {100, 102, 107, 108, 111, 116, 118, 350};
// The lines of the breakdown dialogs behind boxes 200 and 201, the norm lists' totals among them.
const int kLineasDesglose[] = {535, 536, 537, 530, 531, 532, 533, 534, 387};
const int kNormasDesglose[] = {386, 540};

bool EsIngreso(int n)
{
    return std::find(std::begin(kIngresos), std::end(kIngresos), n) != std::end(kIngresos);
}

// Every amount box that takes input given the widest amount it can hold (incomes at zero when asked), as
// its list, its dialog or its typing leaves it; the computations follow. The totals of the breakdowns (200,
// 201) and of the dividends (118) are made by their lines.
void LlenaMasAnchos(Frm0728& w, EstadoAplicacion& estado, kvtest::ScriptedMessages& mensajes, bool sinIngresos)
{
    for (int n : casillas::Existentes()) {
        const casillas::Clase clase = casillas::ClaseDe(n);
        if (clase != casillas::Clase::MontoSimple && clase != casillas::Clase::MontoParentesis && clase != casillas::Clase::MontoPagar
            && clase != casillas::Clase::General)
            continue;
        CajaFoco* caja = w.TxtValor(n);
        if (!caja || !(caja->alignment() & Qt::AlignRight) || !caja->isEnabled() || caja->isReadOnly() || w.modelo().bloqueado(n)
            || (caja->parentWidget() && caja->parentWidget()->objectName() == ctl::kCasillasOcultas))
            continue;
        const int limite = edicion::AlEntrar(n, QString()).maxLength;
        w.PonTexto(n, sinIngresos && EsIngreso(n) ? QStringLiteral("0")
                      : casillas::EsAsistida(n)   ? kTotalLista
                                                  : QString(limite > 0 ? limite : 12, QLatin1Char('9')));
    }
    // The breakdown dialogs' Aceptar writes their lines, then their totals follow (a norm line's change
    // computes nothing: it goes first).
    for (int n : kNormasDesglose)
        w.PonTexto(n, kTotalLista);
    for (int n : kLineasDesglose)
        w.PonTexto(n, kLineaDesglose);
    if (sinIngresos)
        return;
    // A thousand dividends of the widest amount, then a dividend button writes their total.
    const db::DbError e = estado.dbBase->execute(
        QStringLiteral("INSERT INTO TMP_F0724DIVID (num_RUC, des_entpagadora, fec_retenida, mto_distribuido, mto_retenido) "
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                       "SELECT printf('20%09d', i), 'EMPRESA', ?, ?, ? FROM n"),
        {kDividendos, QDate(2012, 5, 10), kDividendo, kDividendo});
    ASSERT_TRUE(e.ok()) << e.description.toStdString();
    w.Get_Dividendos();
    ASSERT_EQ(mensajes.pending(), 0);
    mensajes.queue(rt::MsgAnswer::No); // "¿Esta seguro de Eliminar?"
    w.CmdDividendos_Click(ctl::kEliminar);
}

class ValoresMasAnchos : public VentanaPrueba {
protected:
    void llena(Frm0728& w, bool sinIngresos) { LlenaMasAnchos(w, estado, mensajes, sinIngresos); }
};

TEST_F(ValoresMasAnchos, TheDeclarationWindowShowsTheWidestValuesItsListsAndComputationsReach)
{
    for (bool sinIngresos : {false, true}) {
        SCOPED_TRACE(sinIngresos ? "credits only: the widest balances in favour" : "every amount at its widest");
        auto w = nuevaCon(QStringLiteral("10123456781"));
        for (int c = ctl::kConceptoPrimera; c <= ctl::kConceptoSegunda; ++c)
            kvtest::ClickBox(w->Control(ctl::kChkConcepto.en(c)));
        kvtest::ClickBox(w->Control(ctl::Elemento(ctl::kOptExonera, ctl::kSi)));
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        llena(*w, sinIngresos);
        // What the computations made of them, for the failure's report.
        QStringList calculadas;
        for (int n : {509, 510, 512, 513, 517, 118, 200, 201, 518, 120, 141, 142, 353, 159, 161, 360, 362, 133, 128, 358})
            calculadas << QStringLiteral("%1=%2").arg(n).arg(w->TxtValor(n)->text());
        if (!sinIngresos) {
            // The dividends' total and what box 518 makes of it reach sixteen digits.
            EXPECT_EQ(w->TxtValor(118)->text(), QStringLiteral("999,999,999,999,000"));
            EXPECT_EQ(w->TxtValor(518)->text().size(), 21) << w->TxtValor(518)->text().toStdString();
        }
        const QStringList faltas = ContenidoCortado(w.get());
        EXPECT_TRUE(faltas.isEmpty()) << faltas.join('\n').toStdString() << "\n"
                                      << calculadas.join(' ').toStdString();
        w->hide();
    }
}

// The windows printing opens, which the walk does not reach: the page range of Preliminar and the preview.
TEST(VentanasImpresion, ThePageRangeAndThePreviewShowTheirContentAtTheirOpeningSizeAndOnALaptopScreen)
{
    frmImpxPag rango(12, {});
    frmPreview vista({}, {});
    for (QWidget* w : {static_cast<QWidget*>(&rango), static_cast<QWidget*>(&vista)}) {
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        QSize menor;
        const QStringList faltas = FaltasDeTamano(w, &menor);
        EXPECT_TRUE(faltas.isEmpty()) << w->objectName().toStdString() << ": " << faltas.join('\n').toStdString();
        if (qEnvironmentVariableIsSet("KV744_TAMANOS"))
            std::cout << w->objectName().toStdString() << ": opens " << w->frameGeometry().width() << " x "
                      << w->frameGeometry().height() << "\n"
                      << std::flush;
        w->hide();
    }
}

// Validar on a declaration holding the widest amounts: the inconsistency list it opens shows every line whole
// within a narrow screen, on a laptop's screen too.
class ValidaLlena : public RecorridoVentanas {
protected:
    void visita(QWidget* w) override
    {
        QSize menor;
        faltas << DeLaVentana(Nombre(w), FaltasDeTamano(w, &menor));
    }

    QStringList faltas;
};

TEST_F(ValidaLlena, TheInconsistencyListOfAFullDeclarationShowsEveryLineWholeWithinANarrowScreen)
{
    auto w = nuevaCon(QStringLiteral("10123456781"));
    w->setWindowModality(Qt::NonModal);
    for (int c = ctl::kConceptoPrimera; c <= ctl::kConceptoSegunda; ++c)
        kvtest::ClickBox(w->Control(ctl::kChkConcepto.en(c)));
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    LlenaMasAnchos(*w, estado, mensajes, false);
    auto* validar = w->findChild<QPushButton*>(QString(ctl::Elemento(ctl::kCmdGeneral, ctl::kValidar)));
    ASSERT_TRUE(validar);
    QTest::mouseClick(validar, Qt::LeftButton);
    EXPECT_FALSE(visitadas.filter(QStringLiteral("FrmConsist")).isEmpty()) << visitadas.join('\n').toStdString() << "\n"
                                                                           << mensajes.texts().join('\n').toStdString();
    EXPECT_TRUE(faltas.isEmpty()) << faltas.join('\n').toStdString();
    w->hide();
}

} // namespace

namespace {

// The lists the declaration window opens, holding rows at the widest their entries store: the
// typed amounts of ten whole digits and cents, and what the entries compute from them (a payment
// and its interest, the four credits and payment of an advance payment and their interest).
class ListasMasAnchas : public RecorridoVentanas {
protected:
    void visita(QWidget* w) override
    {
        faltas << DeLaVentana(Nombre(w), ContenidoCortado(w) + MasAnchaQueLaPantalla(w));
    }

    void ejecuta(const QString& sql, const QVariantList& valores = {})
    {
        const db::DbError e = estado.dbBase->execute(sql, valores);
        ASSERT_TRUE(e.ok()) << e.description.toStdString() << "\n"
                            << sql.toStdString();
    }

    QStringList faltas;
};

TEST_F(ListasMasAnchas, ThePaymentListsAndTheTrustGridShowTheirWidestRowsWhole)
{
    const QString linea = QStringLiteral("9999999999.99");
    auto w = nuevaCon(QStringLiteral("10123456781"));
    // Shown without its modality: the walk's watch visits and closes the modal windows, the lists.
    w->setWindowModality(Qt::NonModal);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    for (const char* casilla : {"133", "128", "358"})
        ejecuta(QStringLiteral("INSERT INTO TMP_F0731PAGOS (casilla, per_tri, num_for, num_ord, fec_pago, mto_trib, mto_int, "
                               "mto_tot_pag, mto_gravado, ind_importa) VALUES (?, '201203', '5703', '1', ?, ?, ?, "
                               "'19999999999.98', ?, '0')"),
                {QString::fromLatin1(casilla), QDate(2012, 4, 10), linea, linea, linea});
    ejecuta(QStringLiteral("INSERT INTO TMP_F0731PAGCTA (casilla, per_tri, num_for, num_ord, fec_pago, mto_sal, mto_com, mto_otr, "
                           "mto_sin_int, mto_trib, mto_int, mto_tot_pag, ind_importa) VALUES ('127', '201203', '0746', '1', ?, "
                           "?, ?, ?, ?, '39999999999.96', ?, '49999999999.95', '0')"),
            {QDate(2012, 4, 10), linea, linea, linea, linea, linea});
    // Each list is looked at as it opens (then its entry for a new line).
    for (int n : {133, 128, 358, 127})
        w->ActivaCasilla(n);
    // A trust between two taxpayers with a RUC, of the widest balance.
    ejecuta(QStringLiteral("INSERT INTO TMP_F0731FIDEI VALUES (6, '20100000001', 6, '20100000001', 3, '', 2, '', ?)"), {linea});
    w->Get_Fideicomiso();
    faltas << ContenidoCortado(w.get());
    auto* fideicomisos = w->findChild<ui::Grid*>(QString(ctl::kGridFideicomisos));
    ASSERT_TRUE(fideicomisos);
    ASSERT_EQ(fideicomisos->rowCount(), 1);
    // The document types by their whole names.
    EXPECT_EQ(fideicomisos->model()->index(0, 0).data().toString().trimmed(), QStringLiteral("REG. UNICO DE CONTRIBUYENTES"));
    EXPECT_EQ(fideicomisos->model()->index(0, 2).data().toString().trimmed(), QStringLiteral("REG. UNICO DE CONTRIBUYENTES"));
    EXPECT_TRUE(faltas.isEmpty()) << faltas.join('\n').toStdString() << "\nwindows visited:\n"
                                  << visitadas.join('\n').toStdString();
    w->hide();
}

// The payer window of box 107 opened on a payer whose vouchers are the widest the voucher entry takes:
// a voucher of twelve whole digits and a credit note of eleven, shown whole with their separators.
TEST_F(ListasMasAnchas, ThePayersVoucherGridShowsTheWidestVoucherAndCreditNoteWhole)
{
    auto w = nuevaCon(QStringLiteral("10123456781"));
    const QString ruc = QStringLiteral("20100000001");
    ejecuta(QStringLiteral("INSERT INTO %1 (casilla, tip_doc_ret, num_doc_ret, des_razon, mto_total, fec_donacion, ind_importa) "
                           "VALUES ('107', 6, ?, ?, '900000000000.00', '1899-01-01', '0')")
                .arg(QLatin1String(kTablaCab)),
            {ruc, rt::kLongestName});
    for (auto [tipo, numero, monto] : {std::tuple{2, "00000001", "999999999999.99"}, std::tuple{7, "00000002", "-99999999999.99"}})
        ejecuta(QStringLiteral("INSERT INTO %1 (casilla, tip_doc_ret, num_doc_ret, per_tri, tip_cp, num_serie_cp, num_cp, fec_emision_cp, "
                               "mto_imp_cp, ind_importa) VALUES ('107', 6, ?, '201203', ?, '0001', ?, ?, ?, '0')")
                    .arg(QLatin1String(kTablaComprobantes)),
                {ruc, tipo, QString::fromLatin1(numero), QDate(2012, 3, 15), QString::fromLatin1(monto)});
    frmRet lista(ContextoDeLaDeclaracion(estado, nullptr), QStringLiteral("107"));
    lista.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&lista));
    // Modificar opens the payer with its vouchers; the walk looks at it (and at the entry its Nuevo opens).
    auto* modificar = lista.findChild<QPushButton*>(QString(ctl::ret::kCmdDividendos.en(1)));
    ASSERT_TRUE(modificar && modificar->isEnabled());
    QTest::mouseClick(modificar, Qt::LeftButton);
    EXPECT_FALSE(visitadas.filter(QStringLiteral("frmRetCab")).isEmpty()) << visitadas.join('\n').toStdString();
    EXPECT_TRUE(faltas.isEmpty()) << faltas.join('\n').toStdString();
    lista.hide();
}

// A trust accepted in its entry at the widest balance it takes, then changed there after Modificar: the
// grid shows each balance as it shows a stored one, whole and with its separators.
TEST_F(ListasMasAnchas, TheTrustGridShowsABalanceJustAcceptedWholeAndFormatted)
{
    auto w = nuevaCon(QStringLiteral("10123456781"));
    w->setWindowModality(Qt::NonModal);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    auto* fideicomisos = w->findChild<ui::Grid*>(QString(ctl::kGridFideicomisos));
    ASSERT_TRUE(fideicomisos);
    struct Caso {
        int boton; // Nuevo, Modificar
        const char* saldo;
        const char* mostrado;
    };
    for (const Caso& c : {Caso{3, "9999999999.99", "9,999,999,999.99"}, Caso{4, "3000.50", "3,000.50"}}) {
        SCOPED_TRACE(c.saldo);
        int abiertas = 0;
        FijaEjecutorDialogo([&](QDialog& d) {
            ++abiertas;
            EXPECT_EQ(d.objectName(), QStringLiteral("FrmFide731"));
            if (c.boton == 3) {
                Elige(d, ctl::pag::kCboFiduciario, QStringLiteral("06"));
                Escribe(d, ctl::pag::kTxtNumDoc, DigitoVerificador(QStringLiteral("2010000001")));
                Elige(d, ctl::pag::kCboFideicomitente, QStringLiteral("01"));
                Escribe(d, ctl::pag::kTxtNumDoc1, QStringLiteral("12345678"));
                Elige(d, ctl::pag::kCboPatrimonio, QStringLiteral("2"));
                Elige(d, ctl::pag::kCboFideicomiso, QStringLiteral("1"));
            }
            auto* saldo = d.findChild<QLineEdit*>(QString(ctl::pag::kTxtMtoSaldo));
            // Opened with Modificar, the box shows the stored balance as the grid does.
            if (saldo && c.boton == 4) {
                EXPECT_EQ(saldo->text(), QStringLiteral("9,999,999,999.99"));
            }
            if (saldo) {
                // The balance as the box shows it, all of it selected to be typed over.
                saldo->setFocus();
                QTest::keyClick(saldo, Qt::Key_Home);
                QTest::keyClick(saldo, Qt::Key_End, Qt::ShiftModifier);
            }
            Escribe(d, ctl::pag::kTxtMtoSaldo, QString::fromLatin1(c.saldo));
            Clic(d, ctl::pag::kCmdFideicomiso_0);
            return int(QDialog::Accepted);
        });
        auto* boton = w->findChild<QPushButton*>(QString(ctl::Elemento(ctl::kCmdFideicomisos, c.boton)));
        ASSERT_TRUE(boton);
        boton->click();
        EXPECT_EQ(abiertas, 1);
        ASSERT_EQ(fideicomisos->rowCount(), 1) << mensajes.texts().join('\n').toStdString();
        EXPECT_EQ(fideicomisos->model()->index(0, 8).data().toString(), QString::fromLatin1(c.mostrado));
        const QStringList vistas = ContenidoCortado(w.get());
        EXPECT_TRUE(vistas.isEmpty()) << vistas.join('\n').toStdString();
    }
    w->hide();
}

// The capital gain and loss lists, with a payer of each document type under each source, of the
// longest name, a RUC and the widest amount: every row whole, within a screen 1024 pixels wide.
TEST_F(ListasMasAnchas, TheCapitalGainAndLossListsShowTheirWidestRowsWithinANarrowScreen)
{
    auto w = nuevaCon(QStringLiteral("10123456781"));
    w->setWindowModality(Qt::NonModal);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    const QList<db::ParamRow> tipos = db::ReadParamList(*estado.dbBase, QStringLiteral("044")).value();
    const QList<db::ParamRow> fuentes = db::ReadParamList(*estado.dbBase, QStringLiteral("680")).value();
    ASSERT_FALSE(tipos.isEmpty());
    ASSERT_FALSE(fuentes.isEmpty());
    int n = 0;
    for (const char* caja : {"350", "355"})
        for (const db::ParamRow& fuente : fuentes)
            for (const db::ParamRow& tipo : tipos)
                ejecuta(QStringLiteral("INSERT INTO TMPF0741RETCAB (casilla, fuente, tip_doc_ret, num_doc_ret, des_razon, mto_total) "
                                       "VALUES (?, ?, ?, ?, ?, '999999999999.99')"),
                        {QString::fromLatin1(caja), fuente.code, tipo.code.toInt(), QStringLiteral("%1").arg(++n, 11, 10, QLatin1Char('9')),
                         rt::kLongestName});
    for (int caja : {350, 355})
        w->ActivaCasilla(caja);
    EXPECT_EQ(visitadas.filter(QStringLiteral("frmRet \"Casilla 35")).size(), 2) << visitadas.join('\n').toStdString();
    EXPECT_TRUE(faltas.isEmpty()) << faltas.join('\n').toStdString();
    w->hide();
}

// The norm lists of the four boxes that have one, each holding a norm of the widest number its entry
// takes (fifteen characters) and the widest amount.
TEST_F(ListasMasAnchas, TheNormListsShowTheWidestNormNumberWhole)
{
    auto w = nuevaCon(QStringLiteral("10123456781"));
    w->setWindowModality(Qt::NonModal);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    const QStringList cajas = {QStringLiteral("132"), QStringLiteral("157"), QStringLiteral("386"), QStringLiteral("540")};
    for (const QString& caja : cajas) {
        for (const char* numero : {"999999999000000", "DS-0099/2011-EF"})
            ejecuta(QStringLiteral("INSERT INTO TMP_F0731NORMAS (casilla, tip_nor, num_nor, anno_nor, art_nor, mto_retenido) "
                                   "VALUES (?, 1, ?, '0', '0', '9999999999.99')"),
                    {caja, QString::fromLatin1(numero)});
        PedidoVentana p;
        p.ventana = w.get();
        p.padre = w.get();
        p.sCasilla = caja;
        ASSERT_TRUE(AbreVentanaDeclaracion(QString::fromLatin1(ventanas::kNorma), p));
    }
    EXPECT_EQ(visitadas.filter(QStringLiteral("frmNorma \"")).size(), cajas.size()) << visitadas.join('\n').toStdString();
    EXPECT_TRUE(faltas.isEmpty()) << faltas.join('\n').toStdString();
    w->hide();
}

} // namespace
