// A stored declaration whose one fault is a box-108 line (or a dividend) holding an amount its column's rule
// refuses, opened in the declaration window with every window of the program registered: Validar names the
// amount in the inconsistency list and Grabar stores the declaration as inconsistent, until the line is typed
// again in its payer's window; then Validar finds nothing and Grabar stores it as consistent.

#include "../registers/VentanasRegistro.h"

#include "program/VentanasPrograma.h"

#include "printing/ui/FrmConsist.h"

#include "registers/withholding/NombresRetencion.h"

#include "declaration/model/ControlesVentana.h"
#include "declaration/ui/Controles.h"
#include "declaration/ui/Frm0728.h"

#include "shell/AppState.h"
#include "shell/ModGen.h"

#include "platform/ui/TabControl.h"

#include "support/Database.h"
#include "support/DeclaranteDemo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

class DetalleRehusado : public VentanaPrueba {
protected:
    // Every window of the program registered, as KV744 registers them.
    void SetUp() override
    {
        VentanaPrueba::SetUp();
        RegistraVentanasPrograma();
    }

    const QString pagador = DigitoVerificador(QStringLiteral("2010000001"));

    // Rows written into the demo declarant's saved declaration of work income, as another program may leave
    // them: the boxes that make it consistent, and a box-108 payer ACME of 10,000 whose January line holds
    // `enero` as stored and whose February line holds 10,000.00.
    void planta(const QString& enero)
    {
        const std::pair<int, const char*> cajas[] = {
            {108, "10000"}, // the payer's total
            {168, "0"},     // nothing to pay
            {25, "01"},     // the profession
            {27, "2"},      // no rent paid
            {560, "0"},     // no exempt income
            {561, "0"},     // no income outside the tax
            {599, "E"},     // the form of payment
        };
        for (const auto& [n, valor] : cajas)
            ponFilaDet(kRuc, n, QString::fromLatin1(valor));
        for (const char* t : {"F0735RETCAB", "F0731DETRTA"})
            ASSERT_TRUE(kvtest::Exec(*estado.dbBase, QStringLiteral("DELETE FROM %1 WHERE doc_id_d=?").arg(QLatin1String(t)), {kRuc}));
        using Fila = QList<QPair<QString, QVariant>>;
        const Fila clave = {{QStringLiteral("tip_doc_d"), 6},
                            {QStringLiteral("doc_id_d"), kRuc},
                            {QStringLiteral("periodo"), QStringLiteral("2012")},
                            {QStringLiteral("formulario"), QStringLiteral("0744")},
                            {QStringLiteral("casilla"), QStringLiteral("108")},
                            {QStringLiteral("tip_doc_ret"), 6}};
        ASSERT_TRUE(InsertaFila(*estado.dbBase, QStringLiteral("F0735RETCAB"),
                                clave + Fila{{QStringLiteral("num_doc_ret"), pagador}, {QStringLiteral("des_razon"), QStringLiteral("ACME")}, {QStringLiteral("mto_total"), QStringLiteral("10000.00")}, {QStringLiteral("fec_donacion"), QStringLiteral("1899-01-01")}, {QStringLiteral("ind_importa"), QStringLiteral("0")}, {QStringLiteral("cnumero"), QStringLiteral("000000")}}));
        for (const auto& [periodo, monto] : {std::pair{QStringLiteral("201201"), enero}, std::pair{QStringLiteral("201202"), QStringLiteral("10000.00")}})
            ASSERT_TRUE(InsertaFila(*estado.dbBase, QStringLiteral("F0731DETRTA"),
                                    clave + Fila{{QStringLiteral("num_RUC"), pagador}, {QStringLiteral("per_tri"), periodo}, {QStringLiteral("mto_retenido"), monto}, {QStringLiteral("ind_importa"), QStringLiteral("0")}, {QStringLiteral("cnumero"), QStringLiteral("000000")}}));
    }

    // A dividend of the payer written into the saved declaration, distributing `distribuido` as stored.
    void plantaDividendo(const QString& distribuido)
    {
        ASSERT_TRUE(kvtest::Exec(*estado.dbBase, QStringLiteral("DELETE FROM F0724DIVIDEND WHERE doc_id_d=?"), {kRuc}));
        ASSERT_TRUE(InsertaFila(*estado.dbBase, QStringLiteral("F0724DIVIDEND"),
                                {{QStringLiteral("tip_doc_d"), 6},
                                 {QStringLiteral("doc_id_d"), kRuc},
                                 {QStringLiteral("periodo"), QStringLiteral("2012")},
                                 {QStringLiteral("formulario"), QStringLiteral("0744")},
                                 {QStringLiteral("num_RUC"), pagador},
                                 {QStringLiteral("des_entpagadora"), QStringLiteral("ACME")},
                                 {QStringLiteral("fec_retenida"), QStringLiteral("2012-05-01")},
                                 {QStringLiteral("mto_distribuido"), distribuido},
                                 {QStringLiteral("mto_retenido"), QStringLiteral("0")},
                                 {QStringLiteral("cnumero"), QStringLiteral("000000")}}));
    }

    // The payer's stored lines, "period|amount".
    QStringList lineas() const
    {
        return kvtest::Rows(*estado.dbBase, QStringLiteral("SELECT per_tri, mto_retenido FROM F0731DETRTA WHERE doc_id_d=? ORDER BY per_tri"),
                            {kRuc});
    }

    // The state the declaration's header was saved with.
    int guardadaComo() const
    {
        return estado.dbBase->scalar(QStringLiteral("SELECT estado FROM CAB WHERE DOC_ID_D=?"), {kRuc}).value().toInt();
    }

    // Grabar with a refused amount still stored: no list, the message of a declaration saved as inconsistent, and
    // its header stored so (estado 9).
    void grabaConInconsistencias(Frm0728& w)
    {
        mensajes.clear();
        EXPECT_EQ(pulsa(w, ctl::kGrabar), QStringList());
        EXPECT_TRUE(mostro(QStringLiteral("La información del formulario fue grabada con inconsistencias.\nEn estas "
                                          "condiciones no podrá ser enviado a TAVRO.")))
            << textos().join('\n').toStdString();
        EXPECT_EQ(guardadaComo(), 9);
    }

    // A click on a general button of the declaration window; the text of each inconsistency list it showed,
    // each closed by its Aceptar.
    static QStringList pulsa(Frm0728& w, int boton)
    {
        QStringList listas;
        // The list runs its own modal loop: it is looked for while it is up.
        QTimer vigia;
        vigia.setInterval(20);
        QObject::connect(&vigia, &QTimer::timeout, [&listas] {
            if (auto* c = qobject_cast<FrmConsist*>(QApplication::activeModalWidget()); c && c->isVisible()) {
                listas << c->TxtPreliminar->toPlainText().trimmed();
                QTest::mouseClick(c->CmdGrabar, Qt::LeftButton, {}, c->CmdGrabar->rect().center());
            }
        });
        vigia.start();
        auto* b = static_cast<QAbstractButton*>(w.Control(ctl::Elemento(ctl::kCmdGeneral, boton)));
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        QApplication::processEvents();
        return listas;
    }

    // The refused January line typed again as 25 in its payer's window: Enter in box 108 opens the payer list,
    // whose first payer is opened by Modificar, whose first line is opened by Modificar and accepted; then the
    // payer and the list are left by their Salir.
    void reteclea(Frm0728& w)
    {
        dialogos << [](QDialog& lista) {
            EXPECT_EQ(lista.objectName(), QStringLiteral("frmRet"));
            if (EligePrimeraFila(lista))
                Pulsa(lista, ctl::ret::kCmdDividendos.en(1));
            Pulsa(lista, ctl::ret::kCmdDividendos.en(3));
            return lista.result();
        };
        dialogos << [this](QDialog& cab) {
            EXPECT_EQ(cab.objectName(), QStringLiteral("frmRetCab"));
            dialogos.prepend([](QDialog& linea) {
                EXPECT_EQ(linea.objectName(), QStringLiteral("frmOtrasdet"));
                Muestra(linea);
                auto* monto = linea.findChild<QLineEdit*>(ctl::ret::kTxtMtoRetenido);
                EXPECT_TRUE(monto);
                if (monto) {
                    QTest::mouseClick(monto, Qt::LeftButton, {}, monto->rect().center());
                    monto->selectAll();
                    QTest::keyClicks(monto, QStringLiteral("25"));
                }
                Pulsa(linea, ctl::ret::kCmdITF_0);
                EXPECT_FALSE(linea.isVisible()) << linea.objectName().toStdString();
                return linea.result();
            });
            if (EligePrimeraFila(cab))
                Pulsa(cab, ctl::ret::kCmdDetalle.en(1));
            Pulsa(cab, ctl::ret::kCmdDetalle.en(4));
            EXPECT_FALSE(cab.isVisible());
            return cab.result();
        };
        QTest::mouseClick(w.TxtValor(108), Qt::LeftButton, {}, w.TxtValor(108)->rect().center());
        QTest::keyClick(w.TxtValor(108), Qt::Key_Return);
        EXPECT_TRUE(dialogos.isEmpty());
        dialogos.clear();
    }
};

// A box-108 line stored with an amount its column's rule refuses (below zero, no number) is the one fault of
// the declaration: Validar names it in the inconsistency list, as the verifier names it, and never says that
// there is none; Grabar keeps the line and stores the declaration as inconsistent. The line typed again in its
// payer's window, Validar finds nothing and Grabar stores the declaration as consistent.
TEST_F(DetalleRehusado, ValidarAndGrabarNameARefusedStoredLineUntilItIsTypedAgain)
{
    const QString limpia = QStringLiteral("La información de la declaración no presenta inconsistencias.");
    grabaDeclaracionNueva(kRuc, ctl::kConceptoTrabajo);
    const struct {
        QString guardado;
        QString rechazo;
    } casos[] = {
        {QStringLiteral("-5.00"), QStringLiteral("3349 - Desbordamiento del campo numérico.")},
        {QStringLiteral("abc"), QStringLiteral("3421 - Error de conversión del tipo de datos.")},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.guardado.toStdString());
        planta(caso.guardado);
        // Opened as Modificar of the list of declarations leaves the state.
        estado.FijaModo(Operacion::Modifica, false, false, false);
        estado.sRucDeclarante = kRuc;
        auto w = abre();
        Muestra(*w);
        w->tab0743()->setCurrentIndex(ctl::kTrabajo);

        mensajes.clear();
        EXPECT_EQ(pulsa(*w, ctl::kValidar),
                  QStringList{QStringLiteral("El monto grabado en el detalle de la casilla 108 no es válido: %1 "
                                             "(F0731DETRTA.mto_retenido = \"%2\")")
                                  .arg(caso.rechazo, caso.guardado)})
            << textos().join('\n').toStdString();
        EXPECT_FALSE(mostro(limpia));
        grabaConInconsistencias(*w);
        EXPECT_EQ(lineas(), (QStringList{QStringLiteral("201201|") + caso.guardado, QStringLiteral("201202|10000.00")}));

        reteclea(*w);
        EXPECT_EQ(w->TxtValor(108)->text(), QStringLiteral("10,025"));
        mensajes.clear();
        EXPECT_EQ(pulsa(*w, ctl::kValidar), QStringList());
        EXPECT_TRUE(mostro(limpia)) << textos().join('\n').toStdString();
        mensajes.clear();
        EXPECT_EQ(pulsa(*w, ctl::kGrabar), QStringList());
        EXPECT_TRUE(mostro(QStringLiteral("Toda la información del formulario fue grabada satisfactoriamente.")))
            << textos().join('\n').toStdString();
        EXPECT_EQ(guardadaComo(), 0);
        EXPECT_EQ(lineas(), (QStringList{QStringLiteral("201201|25.00"), QStringLiteral("201202|10000.00")}));
        (void)pulsa(*w, ctl::kSalir);
        EXPECT_TRUE(w->Cerrada()) << textos().join('\n').toStdString();
    }
}

// A dividend stored with a distributed amount its column's rule refuses is the one fault of a declaration
// whose box-108 lines are sound: the window names it as it opens its list, Validar names it in the
// inconsistency list by box 118, which its list makes, and Grabar stores the declaration as inconsistent.
TEST_F(DetalleRehusado, ValidarAndGrabarNameARefusedStoredDividend)
{
    grabaDeclaracionNueva(kRuc, ctl::kConceptoTrabajo);
    planta(QStringLiteral("10000.00"));
    plantaDividendo(QStringLiteral("-5.00"));
    estado.FijaModo(Operacion::Modifica, false, false, false);
    estado.sRucDeclarante = kRuc;
    mensajes.clear();
    auto w = abre();
    Muestra(*w);
    const QStringList alAbrir = textos();
    EXPECT_TRUE(std::any_of(alAbrir.begin(), alAbrir.end(), [](const QString& t) { return t.contains(QStringLiteral("mto_distribuido = \"-5.00\"")); }))
        << alAbrir.join('\n').toStdString();

    mensajes.clear();
    EXPECT_EQ(pulsa(*w, ctl::kValidar),
              QStringList{QStringLiteral("El monto grabado en el detalle de la casilla 118 no es válido: 3349 - Desbordamiento del "
                                         "campo numérico. (F0724DIVIDEND.mto_distribuido = \"-5.00\")")})
        << textos().join('\n').toStdString();
    EXPECT_FALSE(mostro(QStringLiteral("La información de la declaración no presenta inconsistencias.")));
    grabaConInconsistencias(*w);
}

} // namespace
