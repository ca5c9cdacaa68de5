// A register list whose total cannot be read, driven as a preparer drives it from the declaration
// window: the list names the stored amount its column's rule refuses as it opens, and its Salir (the
// button or the close box) names it once more and writes nothing: the list's box, and every box
// computed from it, keep what they held, and the stored rows stay as they were.

#include "../VentanasRegistro.h"

#include "support/CasosMontos.h"

#include "registers/payments/NombresPagos.h"
#include "registers/payments/ui/RegistroVentanasPagos.h"
#include "registers/withholding/NombresRetencion.h"
#include "registers/withholding/SentenciasRegistro.h"
#include "registers/withholding/ui/CasillasFrm0728.h"

#include "declaration/model/Casillas.h"
#include "declaration/model/ControlesVentana.h"
#include "declaration/ui/Frm0728.h"

#include "shell/AppState.h"
#include "shell/ModGen.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

namespace totales_ilegibles {
namespace {

using Fila = QList<QPair<QString, QVariant>>;

// A list that writes a declaration box from the total of a column, with the rows that make its total.
struct ListaConTotal {
    const char* nombre; // names the test
    int casilla;        // the box whose Enter opens the list
    QString tabla, columna;
    Fila cabecera;       // a payer's header, planted first; empty for none
    Fila fila;           // the row whose column is planted
    QVariant signo = {}; // the value of the field that tells the column's kinds apart, as the case plants it
    QString salir;       // the list's Salir
    QList<int> escritas; // boxes the list writes besides its own, given a value before it opens
};

QString Ruc()
{
    return DigitoVerificador(QStringLiteral("2010000001"));
}

QList<ListaConTotal> Listas()
{
    const QString ruc = Ruc();
    auto cab = [&](const char* casilla, const char* total) {
        return Fila{{"casilla", casilla}, {"tip_doc_ret", 6}, {"num_doc_ret", ruc}, {"des_razon", "ACME"}, {"mto_total", total}, {"fec_donacion", "1899-01-01"}, {"ind_importa", "0"}};
    };
    auto pago = [](const char* casilla) {
        return Fila{{"casilla", casilla}, {"per_tri", "201203"}, {"num_for", "5703"}, {"num_ord", "11"}, {"fec_pago", "2012-06-15"}, {"mto_trib", "150.00"}, {"mto_int", ""}, {"mto_tot_pag", "150.00"}, {"mto_gravado", "3,000.00"}, {"ind_importa", "0"}};
    };
    const Fila linea = {{"casilla", "108"}, {"tip_doc_ret", 6}, {"num_RUC", ruc}, {"per_tri", "201203"}, {"mto_retenido", "1.00"}, {"ind_importa", "0"}};
    Fila linea131 = linea;
    linea131[0].second = QStringLiteral("131");
    const QString pagos = ctl::pag::kCmdITF.en(3);
    const QString pagadores = ctl::ret::kCmdDividendos.en(3);
    return {
        {"Casilla122", 122, "TMP_F0731FEXT", "mto_retenido", {}, {{"casilla", "122"}, {"cod_pais", "9211"}, {"mto_retenido", "1.00"}}, {}, pagos, {}},
        {"Casilla132", 132, "TMP_F0731NORMAS", "mto_retenido", {}, {{"casilla", "132"}, {"tip_nor", 3}, {"num_nor", "DS-1"}, {"anno_nor", "0"}, {"art_nor", "0"}, {"mto_retenido", "1.00"}}, {}, pagos, {}},
        {"Casilla117", 117, "TMP_F0735RETCAB", "mto_total", {}, cab("117", "1.00"), QStringLiteral("519"), pagos, {}},
        {"Casilla133", 133, "TMP_F0731PAGOS", "mto_trib", {}, pago("133"), {}, pagos, {100}},
        {"Casilla133Gravado", 133, "TMP_F0731PAGOS", "mto_gravado", {}, pago("133"), {}, pagos, {100}},
        {"Casilla128", 128, "TMP_F0731PAGOS", "mto_trib", {}, pago("128"), {}, pagos, {}},
        {"Casilla358", 358, "TMP_F0731PAGOS", "mto_trib", {}, pago("358"), {}, pagos, {}},
        {"Casilla127", 127, "TMP_F0731PAGCTA", "mto_trib", {}, {{"casilla", "127"}, {"per_tri", "201202"}, {"num_for", "0746"}, {"num_ord", "7"}, {"fec_pago", "2012-06-15"}, {"mto_sal", ""}, {"mto_com", ""}, {"mto_otr", ""}, {"mto_sin_int", "150.00"}, {"mto_trib", "150.00"}, {"mto_int", ""}, {"mto_tot_pag", "150.00"}, {"ind_importa", "0"}}, {}, pagos, {}},
        {"Casilla108", 108, "TMP_F0731DETRTA", "mto_retenido", cab("108", "1.00"), linea, {}, pagadores, {}},
        {"Casilla131", 131, "TMP_F0731DETRTA", "mto_retenido", cab("131", "1.00"), linea131, {}, pagadores, {}},
        {"Casilla107", 107, "TMP_F0731RETDET", "mto_imp_cp", cab("107", "1.00"), {{"casilla", "107"}, {"tip_doc_ret", 6}, {"num_doc_ret", ruc}, {"per_tri", "201203"}, {"tip_cp", 1}, {"num_serie_cp", "0001"}, {"num_cp", "00000003"}, {"fec_emision_cp", "2012-03-15"}, {"mto_imp_cp", "1.00"}, {"ind_importa", "0"}}, QStringLiteral("1"), pagadores, {}},
        {"Casilla350", 350, "TMPF0741DETRTA", "mto_retenido", {{"casilla", "350"}, {"fuente", "01"}, {"tip_doc_ret", 6}, {"num_doc_ret", ruc}, {"des_razon", "ACME"}, {"mto_total", "1.00"}, {"ind_importa", "0"}}, {{"casilla", "350"}, {"fuente", "01"}, {"tip_doc_ret", 6}, {"num_RUC", ruc}, {"per_tri", "201203"}, {"mto_retenido", "1.00"}, {"ind_importa", "0"}}, {}, pagadores, {}},
        {"Casilla522", 522, "TMP_F0735RETCAB", "mto_total", {}, cab("522", "1.00"), QStringLiteral("519"), pagadores, {}},
    };
}

// Each list with each stored amount its column's rule refuses (the cases of the column's kind).
struct CasoLista {
    int lista; // index into Listas()
    CasoMonto caso;
    std::string nombre;
};

void PrintTo(const CasoLista& c, std::ostream* os)
{
    *os << c.nombre;
}

std::vector<CasoLista> CasosListas()
{
    std::vector<CasoLista> r;
    const QList<ListaConTotal> listas = Listas();
    for (int i = 0; i < listas.size(); ++i) {
        const ListaConTotal& l = listas.at(i);
        for (const CasoMonto& c : CasosMontos({ClaseMonto::Columna})) {
            if (c.error == 0 || c.tabla != l.tabla || c.columna != l.columna)
                continue;
            if (c.signo.isValid() && l.signo.isValid() && c.signo.toString() != l.signo.toString())
                continue;
            const std::string nombre = c.nombre;
            r.push_back({i, c, std::string(l.nombre) + "_" + nombre.substr(nombre.rfind('_') + 1)});
        }
    }
    return r;
}

struct NombreCasoLista {
    std::string operator()(const ::testing::TestParamInfo<CasoLista>& info) const { return info.param.nombre; }
};

class ListasDeCasillas : public VentanasRegistro {
protected:
    void SetUp() override
    {
        VentanasRegistro::SetUp();
        RegistraVentanasPagos();
    }
    // Every box of the declaration window as it shows, "box=text".
    static QStringList cajas(Frm0728& w)
    {
        QStringList r;
        for (int n : casillas::Existentes())
            if (QLineEdit* caja = w.TxtValor(n))
                r << QStringLiteral("%1=%2").arg(n).arg(caja->text());
        return r;
    }
};

class TotalesIlegibles : public ListasDeCasillas, public ::testing::WithParamInterface<CasoLista> {};

TEST_P(TotalesIlegibles, AListWhoseTotalCannotBeReadLeavesItsBoxesAsTheyWereByEitherExit)
{
    const ListaConTotal l = Listas().at(GetParam().lista);
    const CasoMonto& c = GetParam().caso;
    auto w = nuevaDeclaracion({1, 2, 3});
    CasillasFrm0728 casillas(*w);
    const ContextoRegistro ctx = ContextoDeLaDeclaracion(estado, &casillas);
    // The boxes the list writes hold a value of their own before it opens.
    ctx.escribeCasilla(l.casilla, QStringLiteral("5"));
    for (int n : l.escritas)
        ctx.escribeCasilla(n, QStringLiteral("300"));
    if (!l.cabecera.isEmpty()) {
        const QString tablaCab = l.tabla.startsWith(QLatin1String("TMPF0741")) ? QStringLiteral("TMPF0741RETCAB") : QStringLiteral("TMP_F0735RETCAB");
        ASSERT_TRUE(InsertaFila(*estado.dbBase, tablaCab, l.cabecera));
    }
    Fila fila = l.fila;
    for (auto& [campo, valor] : fila)
        if (campo == c.columna)
            valor = c.guardado;
    ASSERT_TRUE(InsertaFila(*estado.dbBase, l.tabla, fila));
    const QStringList antes = cajas(*w);
    const QStringList filasAntes = kvtest::Rows(*estado.dbBase, QStringLiteral("SELECT * FROM ") + l.tabla);
    const QString nombrado = QStringLiteral("%1.%2 = \"%3\"").arg(l.tabla, c.columna, c.guardado);
    auto nombra = [&](const rt::MessageRequest& m) {
        return m.text.startsWith(QStringLiteral("Error : %1 Descripción : ").arg(c.error)) && m.text.contains(nombrado);
    };
    for (bool cierre : {false, true}) {
        SCOPED_TRACE(cierre ? "close box" : "Salir");
        mensajes.clear();
        bool nombradoAlAbrir = false, abierta = true;
        QStringList alSalir;
        dialogos << [&](QDialog& d) {
            d.show();
            d.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
            nombradoAlAbrir = std::any_of(mensajes.shown.begin(), mensajes.shown.end(), nombra);
            mensajes.clear();
            if (cierre) {
                d.close();
            } else {
                auto* salir = d.findChild<QPushButton*>(l.salir);
                EXPECT_TRUE(salir);
                if (salir)
                    QTest::mouseClick(salir, Qt::LeftButton, {}, salir->rect().center());
            }
            abierta = d.isVisible();
            alSalir = textos();
            d.hide();
            return d.result();
        };
        QTest::keyClick(w->TxtValor(l.casilla), Qt::Key_Return);
        ASSERT_TRUE(dialogos.isEmpty()) << "the list did not open";
        EXPECT_TRUE(nombradoAlAbrir) << textos().join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(abierta);
        ASSERT_EQ(mensajes.shown.size(), 1) << alSalir.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(nombra(mensajes.shown.first())) << alSalir.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(cajas(*w), antes);
        EXPECT_EQ(kvtest::Rows(*estado.dbBase, QStringLiteral("SELECT * FROM ") + l.tabla), filasAntes);
    }
}

INSTANTIATE_TEST_SUITE_P(Columnas, TotalesIlegibles, ::testing::ValuesIn(CasosListas()), NombreCasoLista());

// The declaration window's dividend list writes box 118 from its distributed total after each of its
// buttons: a total that cannot be read (each refused distributed amount) writes nothing there.
TEST_F(ListasDeCasillas, TheDividendListLeavesBox118AsItWasWhenItsTotalCannotBeRead)
{
    for (const CasoMonto& c : CasosMontos({ClaseMonto::Columna})) {
        if (c.error == 0 || c.tabla != QLatin1String("TMP_F0724DIVID") || c.columna != QLatin1String("mto_distribuido"))
            continue;
        SCOPED_TRACE(c.nombre);
        auto w = nuevaDeclaracion({1, 2, 3});
        w->PonTexto(118, QStringLiteral("1500"));
        ASSERT_TRUE(estado.dbBase
                        ->execute(QStringLiteral("INSERT INTO TMP_F0724DIVID (num_RUC, des_entpagadora, fec_retenida, mto_distribuido, "
                                                 "mto_retenido) VALUES (?, 'EMPRESA', '2012-05-10', ?, '62')"),
                                  {Ruc(), c.guardado})
                        .ok());
        mensajes.clear();
        w->Get_Dividendos();
        const QString nombrado = QStringLiteral("TMP_F0724DIVID.mto_distribuido = \"%1\"").arg(c.guardado);
        EXPECT_TRUE(std::any_of(mensajes.shown.begin(), mensajes.shown.end(),
                                [&](const rt::MessageRequest& m) { return m.text.contains(nombrado); }))
            << textos().join(QLatin1Char('\n')).toStdString();
        const QStringList antes = cajas(*w);
        // Nuevo opens the dividend entry, left at once; the list then writes its total.
        dialogos << [](QDialog& d) {
            d.hide();
            return 0;
        };
        auto* nuevo = qobject_cast<QAbstractButton*>(w->Control(ctl::Elemento(ctl::kCmdDividendos, ctl::kNuevo)));
        ASSERT_TRUE(nuevo);
        nuevo->click();
        EXPECT_TRUE(dialogos.isEmpty());
        dialogos.clear();
        EXPECT_EQ(cajas(*w), antes);
        w.reset();
        ASSERT_TRUE(estado.dbBase->execute(QStringLiteral("DELETE FROM TMP_F0724DIVID")).ok());
    }
}

// The trusts' total (pseudo-box 553) is stored by Grabar from their balances: a balance the rule
// refuses ends the save, naming it, and the stored declaration stays as it was.
TEST_F(ListasDeCasillas, ARefusedTrustBalanceEndsTheSaveAndKeepsTheStoredTrustTotal)
{
    auto w = nuevaDeclaracion({1, 2, 3});
    ASSERT_TRUE(estado.dbBase->execute(QStringLiteral("INSERT INTO TMP_F0731FIDEI VALUES (6, ?, 1, '12345678', 7, 'JOYAS', 1, '', '1,500.00')"), {Ruc()})
                    .ok());
    w->Get_Fideicomiso();
    graba(*w);
    auto det = [this](int casilla) {
        return estado.dbBase
            ->scalar(QStringLiteral("SELECT I_VALOR FROM DET WHERE DOC_ID_D=? AND CASILLA=?"), {kRuc, QStringLiteral("%1").arg(casilla, 3, 10, QLatin1Char('0'))})
            .value()
            .toString();
    };
    ASSERT_EQ(det(116), QStringLiteral("5000")) << textos().join(QLatin1Char('\n')).toStdString();
    const QString total = det(553);
    ASSERT_FALSE(total.isEmpty());
    w.reset();
    for (const char* guardado : {"-5.00", "abc", "10000000000"}) {
        SCOPED_TRACE(guardado);
        // Stored so by another program: the window opens without a trusts' total.
        ASSERT_TRUE(estado.dbBase->execute(QStringLiteral("UPDATE F0731FIDEI SET mto_saldo=?"), {QString::fromLatin1(guardado)}).ok());
        auto otra = reabre();
        mensajes.clear();
        otra->Cmdgeneral_Click(1);
        const QString nombrado = QStringLiteral("TMP_F0731FIDEI.mto_saldo = \"%1\"").arg(QString::fromLatin1(guardado));
        EXPECT_TRUE(std::any_of(mensajes.shown.begin(), mensajes.shown.end(),
                                [&](const rt::MessageRequest& m) { return m.text.contains(nombrado); }))
            << textos().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(det(553), total);
        EXPECT_EQ(det(116), QStringLiteral("5000"));
        otra.reset();
        ASSERT_TRUE(estado.dbBase->execute(QStringLiteral("UPDATE F0731FIDEI SET mto_saldo='1500.00'")).ok());
    }
}

} // namespace
} // namespace totales_ilegibles
