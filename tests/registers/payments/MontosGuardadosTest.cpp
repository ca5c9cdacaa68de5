// A stored register amount its column's rule refuses, met by a preparer in the entry that opens its
// line: the box shows it as stored whatever the form enables, entering and leaving it rewrite and
// refuse nothing, and Aceptar names it (column and stored text) and stores nothing until another
// amount is typed there. A text a box refuses, typed and left by Salir, is dropped and told once.

#include "../VentanasRegistro.h"

#include "registers/payments/NombresPagos.h"
#include "registers/payments/ui/RegistroVentanasPagos.h"
#include "registers/payments/ui/VentanasPagos.h"
#include "registers/withholding/SentenciasRegistro.h"

#include "declaration/ui/Controles.h"
#include "declaration/ui/Frm0728.h"

#include "shell/AppState.h"

#include "platform/ui/Grid.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <deque>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace montos_guardados {
namespace {

using Fila = QList<QPair<QString, QVariant>>;

// The list's first row chosen by a click, then its Modificar; the list then left by Salir.
std::function<int(QDialog&)> ModificaPrimeraYSale()
{
    return [](QDialog& lista) {
        if (!EligePrimeraFila(lista))
            return 0;
        Pulsa(lista, ctl::pag::kCmdITF_1);
        if (lista.isVisible())
            Pulsa(lista, ctl::pag::kCmdITF.en(3));
        lista.hide();
        return 0;
    };
}

class MontosGuardados : public VentanasRegistro {
protected:
    void SetUp() override
    {
        VentanasRegistro::SetUp();
        RegistraVentanasPagos();
    }
    QString consulta(const QString& sql) { return estado.dbBase->scalar(sql).value().toString(); }
    // Whether a message shown since the last clear is the rule's refusal naming the stored text.
    bool nombra(int error, const QString& lugar) const
    {
        return std::any_of(mensajes.shown.begin(), mensajes.shown.end(), [&](const rt::MessageRequest& m) {
            return m.text.startsWith(QStringLiteral("Error : %1 Descripción : ").arg(error)) && m.text.contains(lugar);
        });
    }
};

// An advance payment of a form without credits (1662) whose stored "Saldo a favor aplicado" the rule
// refuses: the box shows it, enabled; another amount typed elsewhere does not let Aceptar store the
// line without it; once a valid amount is typed over it, the line is stored with it.
TEST_F(MontosGuardados, AnAdvancePaymentKeepsARefusedStoredCreditUntilAnotherIsTyped)
{
    auto w = nuevaDeclaracion({1, 2, 3});
    const Fila fila = {{"casilla", "127"}, {"per_tri", "201202"}, {"num_for", "1662"}, {"num_ord", "7"}, {"fec_pago", "2012-06-15"}, {"mto_sal", "-5.00"}, {"mto_com", ""}, {"mto_otr", ""}, {"mto_sin_int", "150.00"}, {"mto_trib", "150.00"}, {"mto_int", ""}, {"mto_tot_pag", "150.00"}, {"ind_importa", "0"}};
    ASSERT_TRUE(InsertaFila(*estado.dbBase, QStringLiteral("TMP_F0731PAGCTA"), fila));
    const QString linea = QStringLiteral("SELECT mto_sal || '|' || mto_sin_int FROM TMP_F0731PAGCTA");
    const QString lugar = QStringLiteral("TMP_F0731PAGCTA.mto_sal = \"-5.00\"");
    QString mostrado, trasOtroMonto, alFinal;
    bool habilitado = false, nombradoAlAbrir = false, nombradoAlAceptar = false, grabadoSinEl = true;
    dialogos << ModificaPrimeraYSale() << [&](QDialog& d) {
        Muestra(d);
        EXPECT_EQ(d.objectName(), QStringLiteral("frmPagCtaDet"));
        mostrado = Texto(d, ctl::pag::kTxtMonto.en(0));
        habilitado = Control(d, ctl::pag::kTxtMonto.en(0))->isEnabled();
        nombradoAlAbrir = nombra(3349, lugar);
        // Another amount typed, then Aceptar.
        Pulsa(d, ctl::pag::kTxtMonto.en(3));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("200"));
        mensajes.clear();
        Pulsa(d, ctl::pag::kCmdITF_0);
        nombradoAlAceptar = nombra(3349, lugar);
        grabadoSinEl = mostro(textos::kGrabada);
        trasOtroMonto = consulta(linea);
        // A valid amount typed over the refused one: the line is stored with it.
        if (habilitado) {
            Pulsa(d, ctl::pag::kTxtMonto.en(0));
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5"));
            mensajes.clear();
            Pulsa(d, ctl::pag::kCmdITF_0);
        }
        alFinal = textos().join(QLatin1Char('\n'));
        d.hide();
        return 0;
    };
    mensajes.clear();
    QTest::keyClick(w->TxtValor(127), Qt::Key_Return);
    EXPECT_TRUE(dialogos.isEmpty());
    EXPECT_TRUE(nombradoAlAbrir) << textos().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(mostrado, QStringLiteral("-5.00"));
    EXPECT_TRUE(habilitado);
    EXPECT_TRUE(nombradoAlAceptar);
    EXPECT_FALSE(grabadoSinEl);
    EXPECT_EQ(trasOtroMonto, QStringLiteral("-5.00|150.00"));
    EXPECT_TRUE(alFinal.contains(textos::kGrabada)) << alFinal.toStdString();
    EXPECT_EQ(consulta(linea), QStringLiteral("5.00|200.00"));
}

// An entry's amount box over a stored amount the rule refuses: no number ("abc", 3421) or one digit
// wider than the column (3349).
struct CajaGuardada {
    const char* nombre;
    int casilla; // the box whose list opens the entry
    QString tabla, columna, caja;
    Fila fila;
    QString guardado;
    int error;
};

void PrintTo(const CajaGuardada& c, std::ostream* os)
{
    *os << c.nombre;
}

std::vector<CajaGuardada> CajasGuardadas()
{
    const Fila pago = {{"casilla", "133"}, {"per_tri", "201203"}, {"num_for", "5703"}, {"num_ord", "11"}, {"fec_pago", "2012-06-15"}, {"mto_trib", "150.00"}, {"mto_int", ""}, {"mto_tot_pag", "150.00"}, {"mto_gravado", "3,000.00"}, {"ind_importa", "0"}};
    const Fila fext = {{"casilla", "122"}, {"cod_pais", "9211"}, {"mto_retenido", "1.00"}};
    const Fila norma = {{"casilla", "132"}, {"tip_nor", 3}, {"num_nor", "DS-1"}, {"anno_nor", "0"}, {"art_nor", "0"}, {"mto_retenido", "1.00"}};
    std::vector<CajaGuardada> r;
    struct Guardado {
        const char* sufijo;
        const char* texto;
        int error;
    };
    for (const Guardado& g : {Guardado{"SinNumero", "abc", 3421}, Guardado{"ConUnaCifraMas", "10000000000", 3349}}) {
        auto nombre = [&g](const char* base) {
            static std::deque<std::string> nombres;
            nombres.push_back(std::string(base) + g.sufijo);
            return nombres.back().c_str();
        };
        const QString guardado = QString::fromLatin1(g.texto);
        r.push_back({nombre("Pago133"), 133, "TMP_F0731PAGOS", "mto_trib", ctl::pag::kTxtMonto.en(0), pago, guardado, g.error});
        r.push_back({nombre("CreditoExtranjero122"), 122, "TMP_F0731FEXT", "mto_retenido", ctl::pag::kTxtMtoSaldo, fext, guardado, g.error});
        r.push_back({nombre("Norma132"), 132, "TMP_F0731NORMAS", "mto_retenido", ctl::pag::kTxtMtoRetenido, norma, guardado, g.error});
    }
    return r;
}

class CajasConMontoGuardado : public MontosGuardados, public ::testing::WithParamInterface<CajaGuardada> {};

TEST_P(CajasConMontoGuardado, EnteringAndLeavingTheBoxKeepItAsStoredAndAceptarNamesItsColumn)
{
    const CajaGuardada& c = GetParam();
    auto w = nuevaDeclaracion({1, 2, 3});
    Fila fila = c.fila;
    for (auto& [campo, valor] : fila)
        if (campo == c.columna)
            valor = c.guardado;
    ASSERT_TRUE(InsertaFila(*estado.dbBase, c.tabla, fila));
    const QStringList antes = kvtest::Rows(*estado.dbBase, QStringLiteral("SELECT * FROM ") + c.tabla);
    const QString lugar = QStringLiteral("%1.%2 = \"%3\"").arg(c.tabla, c.columna, c.guardado);
    QString trasDejarla;
    QStringList alDejarla, alAceptar;
    dialogos << ModificaPrimeraYSale() << [&](QDialog& d) {
        Muestra(d);
        // Into the box and out of it by Tab, then by Enter, as a preparer looking at it.
        for (Qt::Key tecla : {Qt::Key_Tab, Qt::Key_Return}) {
            Pulsa(d, c.caja);
            mensajes.clear();
            QTest::keyClick(QApplication::focusWidget(), tecla);
            QApplication::processEvents();
            alDejarla << textos();
        }
        trasDejarla = Texto(d, c.caja);
        mensajes.clear();
        PulsaAceptar(d);
        alAceptar = textos();
        d.hide();
        return 0;
    };
    QTest::keyClick(w->TxtValor(c.casilla), Qt::Key_Return);
    EXPECT_TRUE(dialogos.isEmpty());
    EXPECT_TRUE(alDejarla.isEmpty()) << alDejarla.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(trasDejarla, c.guardado);
    ASSERT_EQ(alAceptar.size(), 1) << alAceptar.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(alAceptar.first().startsWith(QStringLiteral("Error|Error : %1 Descripción : ").arg(c.error))) << alAceptar.first().toStdString();
    EXPECT_TRUE(alAceptar.first().contains(lugar)) << alAceptar.first().toStdString();
    EXPECT_EQ(kvtest::Rows(*estado.dbBase, QStringLiteral("SELECT * FROM ") + c.tabla), antes);
}

INSTANTIATE_TEST_SUITE_P(Cajas, CajasConMontoGuardado, ::testing::ValuesIn(CajasGuardadas()),
                         [](const ::testing::TestParamInfo<CajaGuardada>& i) { return std::string(i.param.nombre); });

// A decimal comma typed over a stored amount, then the entry left by Salir: the text is dropped, the
// stored line stays, and the entry says once that it was not kept.
TEST_F(MontosGuardados, ARefusedTextDroppedBySalirIsToldOnce)
{
    auto w = nuevaDeclaracion({1, 2, 3});
    ASSERT_TRUE(InsertaFila(*estado.dbBase, QStringLiteral("TMP_F0731FEXT"), {{"casilla", "122"}, {"cod_pais", "9211"}, {"mto_retenido", "1.00"}}));
    QStringList alSalir;
    bool cerrada = false;
    dialogos << ModificaPrimeraYSale() << [&](QDialog& d) {
        Muestra(d);
        Pulsa(d, ctl::pag::kTxtMtoSaldo);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1,50"));
        mensajes.clear();
        Pulsa(d, QStringLiteral("CmdExtranjero(1)"));
        alSalir = textos();
        cerrada = !d.isVisible();
        d.hide();
        return 0;
    };
    QTest::keyClick(w->TxtValor(122), Qt::Key_Return);
    EXPECT_TRUE(dialogos.isEmpty());
    EXPECT_TRUE(cerrada);
    ASSERT_EQ(alSalir.size(), 1) << alSalir.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(alSalir.first().endsWith(QStringLiteral("|El valor ingresado no es válido y no fue conservado. Se mantiene el valor anterior.")))
        << alSalir.first().toStdString();
    EXPECT_EQ(consulta(QStringLiteral("SELECT mto_retenido FROM TMP_F0731FEXT")), QStringLiteral("1.00"));
}

} // namespace
} // namespace montos_guardados
