// capturasregistros744: a picture of a payer list holding names of 40 letters, for the documentation.
// Runs on a host folder already installed (scripts/screenshots prepares one and runs this program under
// a virtual display): adds two payers of box 107 with a voucher each to the work tables of the host's
// first demo declarant and saves frmRet_nombres_largos.png into the folder given.
//
//   capturasregistros744 FOLDER

#include "registers/withholding/ui/CasillasFrm0728.h"
#include "registers/withholding/ui/VentanasRetencion.h"

#include "shell/AppState.h"
#include "shell/ModGen.h"
#include "shell/ui/ProgramaCapturas.h"

#include "platform/db/Database.h"
#include "platform/ui/Appearance.h"

#include <QApplication>
#include <QTest>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ui::installWindowLook();
    ProgramaCapturas programa("capturasregistros744");
    int salida = 0;
    if (!programa.Inicia(argc, argv, &salida))
        return salida;
    EstadoAplicacion& estado = programa.estado;
    estado.sRucDeclarante = kRucMuestra;

    const QStringList nombres = {QStringLiteral("CONSULTORA INTEGRAL DE SERVICIOS MINEROS"),
                                 QStringLiteral("INVERSIONES INMOBILIARIAS DEL SUR ANDINO")};
    for (int i = 0; i < nombres.size(); ++i) {
        const QString ruc = DigitoVerificador(QStringLiteral("201000000%1").arg(i + 1));
        db::DbError e = estado.dbBase->execute(
            QStringLiteral("INSERT INTO TMP_F0735RETCAB (casilla, tip_doc_ret, num_doc_ret, des_razon, mto_total, fec_donacion, "
                           "ind_importa) VALUES ('107', 6, ?, ?, '9999999999.00', '1899-01-01', '0')"),
            {ruc, nombres.at(i)});
        if (e.ok())
            e = estado.dbBase->execute(QStringLiteral("INSERT INTO TMP_F0731RETDET VALUES ('107', 6, ?, '201203', 2, '0001', ?, "
                                                      "'2012-03-15', '9999999999.00', '0')"),
                                       {ruc, QStringLiteral("0000000%1").arg(i + 1)});
        if (!e.ok())
            return programa.Falla(QStringLiteral("cannot add a payer: ") + e.description);
    }
    frmRet w(ContextoDeLaDeclaracion(estado, nullptr), QStringLiteral("107"));
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        return programa.Falla(QStringLiteral("the window was not shown"));
    return programa.Guarda(&w, QStringLiteral("frmRet_nombres_largos.png")) ? 0 : 1;
}
