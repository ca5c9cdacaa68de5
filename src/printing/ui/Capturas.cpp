// capturasimpresion744: pictures of the print windows for the documentation. Runs on a host folder already
// installed (scripts/screenshots prepares one and runs this program under a virtual display): writes a
// sample working declaration for the host's first demo declarant, then saves a picture of the print chooser,
// of the page-range dialog, of each previewed page and of the consistency window into the folder given.
//
//   capturasimpresion744 FOLDER

#include "printing/DeclaracionMuestra.h"
#include "printing/ui/FrmConsist.h"
#include "printing/ui/Registro.h"
#include "printing/ui/frmImprimir.h"
#include "printing/ui/frmImpxPag.h"
#include "printing/ui/frmPreview.h"

#include "shell/AppState.h"
#include "shell/ModGen.h"

#include "platform/db/Database.h"
#include "platform/runtime/MessageService.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// The demo declarant of a fresh host folder (velquora init).
const QString kRucMuestra = QStringLiteral("10123456781");

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc < 2) {
        err << "use: capturasimpresion744 FOLDER\n";
        return 2;
    }
    const QString carpeta = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    if (!QDir().mkpath(carpeta)) {
        err << "capturasimpresion744: cannot create " << carpeta << '\n';
        return 1;
    }
    // Nobody answers on a virtual display: messages are recorded.
    rt::ScriptedMessageService mensajes;
    rt::setMessageService(&mensajes);
    EstadoAplicacion estado;
    LeeConfiguracion(estado);
    if (!AbreBaseDatos(estado)) {
        err << "capturasimpresion744: the host database did not open\n";
        return 1;
    }
    estado.sEjercicio = QString::fromLatin1(kEjercicio);
    const db::DbError escrita = EscribeDeclaracionDeMuestra(*estado.dbBase, kRucMuestra);
    if (!escrita.ok()) {
        err << "capturasimpresion744: the sample declaration was not written: " << escrita.description << '\n';
        return 1;
    }
    bool completas = true;
    auto guarda = [&](QWidget* w, const QString& nombre) {
        w->show();
        QApplication::processEvents();
        const QString archivo = carpeta + QLatin1Char('/') + nombre;
        if (!w->grab().save(archivo)) {
            err << "capturasimpresion744: cannot write " << archivo << '\n';
            completas = false;
        }
    };

    frmImprimir chooser(EntornoDelEstado(estado));
    chooser.optDeclaracionAnexo->setChecked(true);
    chooser.chkanexos731[1]->setChecked(true);
    chooser.chkanexos731[5]->setChecked(true);
    guarda(&chooser, QStringLiteral("frmImprimir.png"));
    chooser.optDeclaracion->setChecked(true);
    chooser.abreRango = [](const ResultadoImpresion&) {};
    QList<print::DrawCommand> comandos;
    if (!chooser.Preliminar() || !LeeReporte(estado.sRutaRpt, chooser.ultimo.archivo, &comandos)) {
        err << "capturasimpresion744: the declaration could not be printed\n";
        return 1;
    }
    frmImpxPag rango(chooser.ultimo.nroHojas, {});
    guarda(&rango, QStringLiteral("frmImpxPag.png"));
    frmPreview vista(comandos, print::PageRange{true, 1, 3});
    vista.resize(900, 1000);
    for (int i = 0; i < vista.iNroPaginas(); ++i) {
        guarda(&vista, QStringLiteral("frmPreview_pagina%1.png").arg(i + 1));
        vista.pMostrar(-1);
    }

    QTemporaryDir trabajo;
    const QString mens = trabajo.filePath(QStringLiteral("Mens.txt"));
    QFile f(mens);
    if (!f.open(QIODevice::WriteOnly)) {
        err << "capturasimpresion744: cannot write " << mens << '\n';
        return 1;
    }
    f.write("La casilla 100 no coincide con el detalle de pagos de la casilla 133.\r\n"
            "Debe indicar el tipo de documento del representante legal.\r\n"
            "El total de rentas de cuarta categoria (casilla 509) no coincide con la suma de las casillas 508 y 108 "
            "declaradas en el detalle.\r\n");
    f.close();
    FrmConsist consist(mens);
    guarda(&consist, QStringLiteral("FrmConsist.png"));
    CierraBaseDatos(estado);
    return completas ? 0 : 1;
}
