// capturasimpresion744: pictures of the print windows for the documentation. Runs on a host folder already
// installed (scripts/screenshots prepares one and runs this program under a virtual display): writes a
// sample working declaration for the host's first demo declarant, then saves a picture of the print chooser,
// of the page-range dialog, of each previewed page and of the consistency window into the folder given.
//
//   capturasimpresion744 FOLDER

#include "printing/DeclaracionMuestra.h"
#include "printing/ui/FrmConsist.h"
#include "printing/ui/RegistroVentanasImpresion.h"
#include "printing/ui/frmImprimir.h"
#include "printing/ui/frmImpxPag.h"
#include "printing/ui/frmPreview.h"

#include "shell/AppState.h"
#include "shell/ModGen.h"
#include "shell/ui/ProgramaCapturas.h"

#include "platform/host/WindowSystem.h"
#include "platform/db/Database.h"
#include "platform/runtime/MessageService.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>

int main(int argc, char** argv)
{
    const auto app = host::startWindowedApplication(argc, argv);
    ProgramaCapturas programa("capturasimpresion744");
    int salida = 0;
    if (!programa.Inicia(argc, argv, &salida))
        return salida;
    EstadoAplicacion& estado = programa.estado;
    estado.sEjercicio = QString::fromLatin1(kEjercicio);
    const db::DbError escrita = EscribeDeclaracionDeMuestra(*estado.dbBase, kRucMuestra);
    if (!escrita.ok()) {
        return programa.Falla(QStringLiteral("the sample declaration was not written: ") + escrita.description);
    }
    bool completas = true;
    auto guarda = [&](QWidget* w, const QString& nombre) { completas = programa.Guarda(w, nombre) && completas; };

    frmImprimir chooser(EntornoDelEstado(estado));
    chooser.optDeclaracionAnexo->setChecked(true);
    chooser.chkanexos731[1]->setChecked(true);
    chooser.chkanexos731[5]->setChecked(true);
    guarda(&chooser, QStringLiteral("frmImprimir.png"));
    chooser.optDeclaracion->setChecked(true);
    chooser.abreRango = [](const ResultadoImpresion&) {};
    QList<print::DrawCommand> comandos;
    if (!chooser.Preliminar() || !LeeReporte(estado.sRutaRpt, chooser.ultimo.archivo, &comandos)) {
        return programa.Falla(QStringLiteral("the declaration could not be printed"));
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
        return programa.Falla(QStringLiteral("cannot write ") + mens);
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
