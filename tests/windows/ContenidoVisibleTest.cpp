// Every window of the program shows its content at its opening size on a 1280 x 1024 screen: each
// window the walk opens (RecorridoVentanas) is looked at by ContenidoCortado, which knows none of them.
// The declaration window is also looked at holding the widest values its lists and computations can
// reach.

#include "ContenidoCortado.h"
#include "Recorrido.h"

#include "declaration/model/Casillas.h"
#include "declaration/model/ControlesVentana.h"
#include "declaration/model/Frm0728Modelo.h"
#include "declaration/ui/Controles.h"
#include "declaration/ui/Frm0728.h"

#include "support/Widgets.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <iterator>

namespace {

class ContenidoVisible : public RecorridoVentanas {
protected:
    void visita(QWidget* w) override
    {
        for (const QString& f : ContenidoCortado(w))
            faltas << Nombre(w) + QStringLiteral(" > ") + f;
    }

    QStringList faltas;
};

TEST_F(ContenidoVisible, EveryWindowShowsItsContentAtItsOpeningSize)
{
    ASSERT_GE(QGuiApplication::primaryScreen()->availableGeometry().width(), 1280);
    recorreTodas();
    EXPECT_TRUE(faltas.isEmpty()) << faltas.join('\n').toStdString();
}

// The amounts a box can be given: a list's total reaches twelve whole digits (the lists refuse a
// larger one), a typed amount ten.
const QString kTotalLista = QStringLiteral("999,999,999,999");
const QString kTecleado = QStringLiteral("9,999,999,999");
// The incomes: zero, they leave every credit to a balance in favour.
const int kIngresos[] = {100, 102, 107, 108, 111, 116, 118, 350};

class ValoresMasAnchos : public VentanaPrueba {
protected:
    // Every amount box that takes input given the widest amount it can hold (incomes at zero when
    // asked), as its list or its typing leaves it; the computations follow.
    static void llena(Frm0728& w, bool sinIngresos)
    {
        for (int n : casillas::Existentes()) {
            const casillas::Clase clase = casillas::ClaseDe(n);
            if (clase != casillas::Clase::MontoSimple && clase != casillas::Clase::MontoParentesis
                && clase != casillas::Clase::TotalDesglose)
                continue;
            CajaFoco* caja = w.TxtValor(n);
            if (!caja || !caja->isEnabled() || caja->isReadOnly() || w.modelo().bloqueado(n)
                || (caja->parentWidget() && caja->parentWidget()->objectName() == ctl::kCasillasOcultas))
                continue;
            const bool ingreso = std::find(std::begin(kIngresos), std::end(kIngresos), n) != std::end(kIngresos);
            w.PonTexto(n, sinIngresos && ingreso ? QStringLiteral("0") : casillas::EsAsistida(n) ? kTotalLista
                                                                                                 : kTecleado);
        }
    }
};

TEST_F(ValoresMasAnchos, TheDeclarationWindowShowsTheWidestValuesItsListsAndComputationsReach)
{
    for (bool sinIngresos : {false, true}) {
        SCOPED_TRACE(sinIngresos ? "credits only: the widest balances in favour" : "every amount at its widest");
        auto w = nuevaCon(QStringLiteral("10123456781"));
        for (int c = ctl::kConceptoPrimera; c <= ctl::kConceptoSegunda; ++c)
            kvtest::ClickBox(w->Control(ctl::kChkConcepto.en(c)));
        mensajes.queue(rt::MsgAnswer::Yes);
        kvtest::ClickBox(w->Control(ctl::Elemento(ctl::kOptExonera, ctl::kSi)));
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        llena(*w, sinIngresos);
        // What the computations made of them, for the failure's report.
        QStringList calculadas;
        for (int n : {509, 510, 512, 513, 517, 120, 141, 142, 353, 159, 161, 360, 362, 133, 128, 358})
            calculadas << QStringLiteral("%1=%2").arg(n).arg(w->TxtValor(n)->text());
        const QStringList faltas = ContenidoCortado(w.get());
        EXPECT_TRUE(faltas.isEmpty()) << faltas.join('\n').toStdString() << "\n"
                                      << calculadas.join(' ').toStdString();
        w->hide();
    }
}

} // namespace
