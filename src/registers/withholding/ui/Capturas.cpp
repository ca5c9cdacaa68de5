// capturasregistros744: pictures of the payer lists of boxes 107, 111 and 130 holding names of 40
// letters (one of the widest letters) and the largest totals, for the documentation. Runs on a host
// folder already installed (scripts/screenshots prepares one and runs this program under a virtual
// display): adds two payers to each list (with a voucher each for box 107) in the work tables of the
// host's first demo declarant and saves frmRet_nombres_largos.png, frmRet_111_nombres_largos.png and
// frmRet_130_nombres_largos.png into the folder given.
//
//   capturasregistros744 FOLDER

#include "registers/withholding/ui/CasillasFrm0728.h"
#include "registers/withholding/ui/VentanasRetencion.h"

#include "shell/AppState.h"
#include "shell/ModGen.h"
#include "shell/ui/ProgramaCapturas.h"

#include "platform/host/WindowSystem.h"
#include "platform/db/Database.h"
#include "platform/ui/Appearance.h"

#include <QApplication>
#include <QTest>

int main(int argc, char** argv)
{
    const auto app = host::startWindowedApplication(argc, argv);
    ui::installWindowLook();
    ProgramaCapturas programa("capturasregistros744");
    int salida = 0;
    if (!programa.Inicia(argc, argv, &salida))
        return salida;
    EstadoAplicacion& estado = programa.estado;
    estado.sRucDeclarante = kRucMuestra;

    // A name of 40 letters as names are written, and one of 40 of the widest letters; each payer's
    // total the largest a list takes (twelve whole digits).
    const QStringList nombres = {QStringLiteral("CONSULTORA INTEGRAL DE SERVICIOS MINEROS"),
                                 QStringLiteral("WMWMWMWMWM MWMWMWMWMW WMWMWMWMWM MWMWMWM")};
    const struct {
        const char* casilla;
        const char* archivo;
    } listas[] = {{"107", "frmRet_nombres_largos.png"}, {"111", "frmRet_111_nombres_largos.png"}, {"130", "frmRet_130_nombres_largos.png"}};
    for (const auto& l : listas) {
        for (int i = 0; i < nombres.size(); ++i) {
            const QString ruc = DigitoVerificador(QStringLiteral("201000000%1").arg(i + 1));
            db::DbError e = estado.dbBase->execute(
                QStringLiteral("INSERT INTO TMP_F0735RETCAB (casilla, tip_doc_ret, num_doc_ret, des_razon, mto_total, fec_donacion, "
                               "ind_importa) VALUES (?, 6, ?, ?, '999999999999.99', '1899-01-01', '0')"),
                {QString::fromLatin1(l.casilla), ruc, nombres.at(i)});
            if (e.ok() && QLatin1String(l.casilla) == QLatin1String("107"))
                e = estado.dbBase->execute(QStringLiteral("INSERT INTO TMP_F0731RETDET VALUES ('107', 6, ?, '201203', 2, '0001', ?, "
                                                          "'2012-03-15', '999999999999.99', '0')"),
                                           {ruc, QStringLiteral("0000000%1").arg(i + 1)});
            if (!e.ok())
                return programa.Falla(QStringLiteral("cannot add a payer: ") + e.description);
        }
        frmRet w(ContextoDeLaDeclaracion(estado, nullptr), QString::fromLatin1(l.casilla));
        w.show();
        if (!QTest::qWaitForWindowExposed(&w))
            return programa.Falla(QStringLiteral("the window was not shown"));
        if (!programa.Guarda(&w, QString::fromLatin1(l.archivo)))
            return 1;
    }
    return 0;
}
