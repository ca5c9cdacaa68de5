// capturasimpresion744: pictures of the print windows for the documentation. Runs on a host folder already
// installed (scripts/screenshots prepares one and runs this program under a virtual display): writes a
// sample working declaration for the host's first demo declarant, then saves a picture of the print chooser,
// of the page-range dialog, of each previewed page and of the consistency window into the folder given.
//
//   capturasimpresion744 FOLDER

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

// Every box the three pages print, with amounts of both signs and the texts of page 3, in one transaction.
db::DbError EscribeDeclaracionDeMuestra(db::Database& base)
{
    db::Transaction t(base);
    if (!t.beginError().ok())
        return t.beginError();
    const QString formulario = QString::fromLatin1(kFormulario);
    const QString ejercicio = QString::fromLatin1(kEjercicio);
    for (const char* tabla : {"DET", "CAB"}) {
        db::DbError e = base.execute(QStringLiteral("DELETE FROM %1 WHERE tip_doc_d = 6 AND DOC_ID_D = ? AND "
                                                    "periodo = ? AND Formulario = ?")
                                         .arg(QLatin1String(tabla)),
                                     {kRucMuestra, ejercicio, formulario});
        if (!e.ok())
            return e;
    }
    QList<QPair<int, QString>> casillas;
    const int importes[] = {100, 102, 501, 502, 503, 151, 515, 557, 558, 350, 351, 352, 353, 354, 355, 385, 356,
                            107, 507, 508, 108, 509, 111, 510, 511, 512, 522, 519, 513, 115, 116, 517, 120, 122,
                            125, 127, 128, 130, 131, 133, 140, 141, 142, 144, 145, 146, 153, 156, 158, 159, 160,
                            161, 162, 163, 164, 166, 167, 168, 357, 358, 359, 360, 361, 362, 363, 364, 365, 366,
                            367, 368, 369, 370, 563, 564, 565, 200, 201, 203, 118, 518, 212, 213, 214};
    int i = 0;
    for (int c : importes) {
        ++i;
        casillas.append({c, i % 7 == 0 ? QStringLiteral("-%1").arg(c * 1013) : QString::number(qint64(c) * 104729 * i)});
    }
    const QPair<int, const char*> textos[] = {
        {28, "12345678"}, {15, "02"}, {25, "07"}, {171, "111"}, {554, "1"}, {599, "C"}, {556, "2"}, {811, "QUISPE"}, {812, "MAMANI"}, {813, "ROSA ELENA"}, {301, "1"}, {302, "40123456"}, {814, "TORRES"}, {815, "NUÑEZ"}, {890, "PEDRO"}, {235, "1"}, {236, "09876543"}, {234, "15/03/1970"}, {560, "1"}, {561, "0"}, {559, "1"}, {27, "1"}, {204, "6"}, {205, "1"}, {206, "6"}, {208, "20100070970"}, {209, "07654321"}, {211, "20512345678"}, {819, "INMOBILIARIA "}, {829, "LOS ANDES SAC"}, {820, "VEGA RAMOS "}, {892, "LUIS"}, {821, "RENTAS "}, {831, "DEL NORTE SA"}, {790, "9"}};
    for (const auto& [c, texto] : textos)
        casillas.append({c, QString::fromUtf8(texto)});
    for (const auto& [c, valor] : casillas) {
        db::DbError e = base.execute(
            QStringLiteral("INSERT INTO DET (tip_doc_d, DOC_ID_D, periodo, Formulario, Semana, CASILLA, I_VALOR, estado) "
                           "VALUES (6, ?, ?, ?, 0, ?, ?, 0)"),
            {kRucMuestra, ejercicio, formulario, QStringLiteral("%1").arg(c, 3, 10, QLatin1Char('0')), valor});
        if (!e.ok())
            return e;
    }
    db::DbError e = base.execute(
        QStringLiteral("INSERT INTO CAB (tip_doc_d, DOC_ID_D, periodo, Formulario, Semana, bcolibrad, nrocheque, "
                       "rectifica, estado) VALUES (6, ?, ?, ?, 0, '02', '00012345', '1', 0)"),
        {kRucMuestra, ejercicio, formulario});
    if (!e.ok())
        return e;
    return t.commit();
}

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
    const db::DbError escrita = EscribeDeclaracionDeMuestra(*estado.dbBase);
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
