// capturas744: pictures of every tab of the declaration window for the documentation. Runs on a
// host folder already installed (scripts/screenshots prepares one and runs this program under a
// virtual display): opens a new declaration for the first declarant of the host, answers the
// identification, fills a few boxes and saves one picture per tab into the folder given; then the
// same window holding the widest amounts its lists and computations reach (list totals of twelve
// whole digits, computed sums and balances of thirteen) and its dividend list holding names of 40
// letters and the largest amounts.
//
//   capturas744 FOLDER

#include "declaration/model/ControlesVentana.h"
#include "declaration/ui/Controles.h"
#include "declaration/ui/Frm0728.h"
#include "declaration/ui/VentanasDeclaracion.h"

#include "shell/AppState.h"
#include "shell/ModGen.h"
#include "shell/ui/ProgramaCapturas.h"

#include "platform/host/WindowSystem.h"
#include "platform/db/Database.h"
#include "platform/runtime/MessageService.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/TabControl.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>

namespace {

void espera(int ms)
{
    QElapsedTimer reloj;
    reloj.start();
    while (reloj.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

int main(int argc, char** argv)
{
    const auto app = host::startWindowedApplication(argc, argv);
    ui::installWindowLook();
    ProgramaCapturas programa("capturas744");
    int salida = 0;
    if (!programa.Inicia(argc, argv, &salida))
        return salida;
    // Nobody answers on a virtual display: dialogs are accepted as they load.
    FijaEjecutorDialogo([](QDialog& d) {
        d.accept();
        return int(QDialog::Accepted);
    });
    EstadoAplicacion& estado = programa.estado;
    // The work-income register stands in with a fixed total.
    RegistraVentanaDeclaracion(QString::fromLatin1(ventanas::kRet), [](const PedidoVentana& p) {
        p.ventana->PonTexto(p.sCasilla.toInt(), QStringLiteral("1000000"));
    });
    estado.iOperacion = Operacion::Nueva;
    estado.bEnviada = false;
    Frm0728 w(estado);
    if (!w.Form_Load() || w.CmbRuc()->count() == 0) {
        return programa.Falla(QStringLiteral("no declarant to open a declaration for"));
    }
    w.CmbRuc()->setCurrentIndex(0);
    w.CmbRuc_Click();
    Frm0728Modelo& m = w.modelo();
    for (int i = ctl::kConceptoPrimera; i <= ctl::kConceptoSegunda; ++i)
        m.setChkConcepto(i, 1);
    m.setOpcion(ctl::kOptRectifica, ctl::kNo);
    m.setOpcion(ctl::kOptSom, ctl::kNo);
    m.setOpcion(ctl::kOptElabora, ctl::kElaboraContribuyente);
    m.setOpcion(ctl::kOptInmueble, ctl::kInmuebleSi);
    m.setOpcion(ctl::kOptExonera, ctl::kSi);
    w.PonTexto(100, QStringLiteral("24,000"));
    w.PonTexto(350, QStringLiteral("40,000"));
    w.ActivaCasilla(107);
    w.show();
    espera(200);
    auto guarda = [&](const char* nombre) {
        espera(100);
        const QString archivo = programa.carpeta + QLatin1Char('/') + QString::fromLatin1(nombre) + QStringLiteral(".png");
        // Few colours on a window: an indexed picture, compressed the most, keeps the files small.
        const QImage imagen = w.grab().toImage().convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
        if (!imagen.save(archivo, "PNG", 0))
            programa.Falla(QStringLiteral("cannot write ") + archivo);
    };
    const char* pestanas[] = {"0-identificacion", "1-primera", "2-segunda", "3-trabajo", "4-deuda"};
    for (int t = ctl::kIdentificacion; t <= ctl::kDeuda; ++t) {
        w.tab0743()->forceTab(t);
        guarda(pestanas[t]);
    }
    w.tab0743()->forceTab(ctl::kComplementaria);
    const char* complementaria[] = {"5-0-datos", "5-1-otros-ingresos", "5-2-alquileres", "5-3-fideicomiso",
                                    "5-4-dividendos"};
    for (int s = ctl::kDatos; s <= ctl::kDividendos; ++s) {
        w.SSTab3()->forceTab(s);
        guarda(complementaria[s]);
    }

    // The widest amounts: the lists' totals (twelve whole digits with cents, rounded to thirteen), typed
    // amounts at their typing limit, the dividends' total of fifteen digits in 118, and what the computed
    // boxes make of them (518 adds 118 to four boxes and reaches sixteen digits).
    for (int n : {100, 107, 108, 111, 350, 133, 128, 358, 125, 127, 130, 131, 132, 359})
        w.PonTexto(n, QStringLiteral("1,000,000,000,000"));
    for (int n : {116, 156})
        w.PonTexto(n, QStringLiteral("999,999,999,999"));
    w.PonTexto(118, QStringLiteral("999,999,999,999,999"));
    const struct {
        int pestana;
        const char* nombre;
    } anchas[] = {{ctl::kPrimera, "1-primera-montos-anchos"}, {ctl::kTrabajo, "3-trabajo-montos-anchos"}, {ctl::kDeuda, "4-deuda-montos-anchos"}};
    for (const auto& a : anchas) {
        w.tab0743()->forceTab(a.pestana);
        guarda(a.nombre);
    }
    // The dividend list with names of 40 letters (one of the widest letters) and the largest amounts.
    const QStringList nombres = {QStringLiteral("CONSULTORA INTEGRAL DE SERVICIOS MINEROS"),
                                 QStringLiteral("WMWMWMWMWM MWMWMWMWMW WMWMWMWMWM MWMWMWM")};
    for (int i = 0; i < nombres.size(); ++i) {
        const db::DbError e = estado.dbBase->execute(
            QStringLiteral("INSERT INTO TMP_F0724DIVID (num_RUC, des_entpagadora, fec_retenida, mto_distribuido, mto_retenido) "
                           "VALUES (?, ?, ?, ?, ?)"),
            {DigitoVerificador(QStringLiteral("201000000%1").arg(i + 1)), nombres.at(i), QDate(kAnioEjercicio, 5, 10 + i),
             QStringLiteral("999999999999"), QStringLiteral("999999999999")});
        if (!e.ok())
            return programa.Falla(QStringLiteral("cannot add a dividend: ") + e.description);
    }
    w.Get_Dividendos();
    w.tab0743()->forceTab(ctl::kComplementaria);
    w.SSTab3()->forceTab(ctl::kDividendos);
    guarda("5-4-dividendos-nombres-largos");
    w.hide();
    CierraBaseDatos(estado);
    return 0;
}
