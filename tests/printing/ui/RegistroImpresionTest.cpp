// The printing windows inside the main program: the main window's Imprimir commands open the
// chooser on their list, and the declaration window's Validar opens the consistency window.

#include "AlAbrirse.h"

#include "printing/ui/FrmConsist.h"
#include "printing/ui/RegistroVentanasImpresion.h"
#include "printing/ui/frmImprimir.h"
#include "printing/ui/frmPreview.h"

#include "declaration/ui/Controles.h"
#include "declaration/ui/Frm0728.h"
#include "platform/print/SpoolRenderer.h"
#include "platform/ui/Grid.h"
#include "shell/ui/BarradeEstadoXDV.h"
#include "shell/ui/MDIFrm.h"
#include "shell/ui/Ventanas.h"

#include "support/Anfitrion.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Drives the real main window and declaration window and inspects the printing windows they open,
// with print output going to a PDF in the test's folder. Each test first leaves a handler with
// AlAbrirse and then triggers the command. The handler works inside the opened window, copies what
// it shows into local variables and closes it; the checks follow once the command has returned.
// The database rows written beforehand decide which declarant each list shows.
const QString kRucTrabajo = QStringLiteral("10456789124");
const QString kRucEnviada = QStringLiteral("10765432109");

class RegistroImpresion : public VentanaPrueba {
protected:
    void SetUp() override
    {
        VentanaPrueba::SetUp();
        // The windows must be registered before a command asks for them; the first test asserts
        // this for the chooser right after building the main window.
        RegistraVentanasImpresion();
        pdf = carpeta_ + QStringLiteral("/salida.pdf");
        // The fixture keeps the writer because MakeDeviceTarget receives just a raw pointer, so
        // the writer has to outlive the target. Each call replaces the writer but reuses the path,
        // so a later print overwrites the earlier PDF.
        FijaFabricaImpresora([this](int*, QString*) -> std::unique_ptr<print::PageTarget> {
            escritor = std::make_unique<QPdfWriter>(pdf);
            return print::MakeDeviceTarget(escritor.get());
        });
    }
    void TearDown() override
    {
        // The factory goes first: its lambda captures this fixture and would otherwise be left
        // pointing at a destroyed object.
        FijaFabricaImpresora(nullptr);
        escritor.reset();
        VentanaPrueba::TearDown();
    }
    void Ejecuta(const QString& sql, const QVariantList& valores)
    {
        // A failed ASSERT leaves this helper only and the calling test goes on, so the SQL in the
        // message is what explains the failures that follow from it.
        const db::DbError e = estado.dbBase->execute(sql, valores);
        ASSERT_TRUE(e.ok()) << sql.toStdString() << ": " << e.description.toStdString();
    }

    QString pdf;
    std::unique_ptr<QPdfWriter> escritor;
};

// What the chooser showed when it opened.
struct Lista {
    // The -1 here and in ayuda exposes a handler that never ran, since both differ from the values
    // expected later.
    int filas = -1;
    QString primerRuc;
    QString nombre;
    bool impreso = false;
    int hojas = 0;
    int ayuda = -1;            // the topic F1 asked for in the list
    QStringList barraActivada; // the status bar after an activation of the chooser
};

QStringList Barra(const BarradeEstadoXDV* barra)
{
    return {barra->numdoc(), barra->razonsocial(), barra->formulario(), barra->periodo_ejercicio()};
}

TEST_F(RegistroImpresion, MainWindowPrintCommandsOpenTheChooserOnTheirList)
{
    // Declarants of the program's user (the host may have them already).
    for (const QString& ruc : {kRucTrabajo, kRucEnviada}) {
        // An existing CONT row is left as it is, which is why ruc is bound twice: as the value and
        // for the subquery. The update below is still needed then, as that row may belong to
        // another user.
        Ejecuta(QStringLiteral("INSERT INTO CONT (Tip_doc_d, Doc_id_d, Nombre, Tipo_Ingreso, Usuario) SELECT 6, ?, ?, 2, ? "
                               "WHERE NOT EXISTS (SELECT 1 FROM CONT WHERE Tip_doc_d = 6 AND Doc_id_d = ?)"),
                {ruc, QStringLiteral("DECLARANTE ") + ruc, estado.sSysUser, ruc});
        Ejecuta(QStringLiteral("UPDATE CONT SET Usuario = ? WHERE Tip_doc_d = 6 AND Doc_id_d = ?"), {estado.sSysUser, ruc});
    }
    // This declarant gets the CAB row and the other one the HCAB row, so the first RUC shown tells
    // which list was opened.
    Ejecuta(QStringLiteral("INSERT INTO CAB (tip_doc_d, DOC_ID_D, periodo, Formulario, Semana, estado) "
                           "VALUES (6, ?, '2012', '0744', 0, 0)"),
            {kRucTrabajo});
    for (const auto& [casilla, valor] : {std::pair{"100", "1500"}, std::pair{"171", "100"}})
        Ejecuta(QStringLiteral("INSERT INTO DET (tip_doc_d, DOC_ID_D, periodo, Formulario, Semana, CASILLA, I_VALOR, estado) "
                               "VALUES (6, ?, '2012', '0744', 0, ?, ?, 0)"),
                {kRucTrabajo, QString::fromLatin1(casilla), QString::fromLatin1(valor)});
    Ejecuta(QStringLiteral("INSERT INTO HCAB (tip_doc_d, DOC_ID_D, periodo, Formulario, Correl, Semana, estado) "
                           "VALUES (6, ?, '2012', '0744', '001', 0, 1)"),
            {kRucEnviada});

    MDIFrm principal(estado);
    ASSERT_TRUE(VentanaRegistrada(QString::fromLatin1(kVentanaImprimir)));
    BarradeEstadoXDV* barra = principal.BarradeEstadoXDV1();

    // Declaraciones > Imprimir (and its toolbar button): the working list, printed as it is chosen.
    for (int boton : {0, 4}) {
        // 0 stands for the menu command, while 4 is the index passed to the toolbar; both must
        // give the same results.
        SCOPED_TRACE(boton);
        // Cleared on each pass, so the toolbar pass cannot succeed on values left by the menu
        // pass.
        estado.sRucDeclarante.clear();
        barra->setNumdoc(QString());
        Lista vista;
        AlAbrirse<frmImprimir>([&](frmImprimir* w) {
            vista.filas = w->grdContrib->rowCount();
            w->grdContrib->setCurrentRow(0);
            vista.primerRuc = w->grdContrib->currentField(QStringLiteral("DOC_ID_D")).toString().trimmed();
            vista.nombre = w->grdContrib->currentField(QStringLiteral("NOMBRE")).toString().trimmed();
            vista.impreso = w->Imprimir();
            vista.hojas = w->ultimo.nroHojas;
            // Each activation shows the row in the status bar again.
            barra->setNumdoc(QString());
            barra->setRazonsocial(QString());
            barra->setFormulario(QString());
            barra->setPeriodo_ejercicio(QString());
            QEvent activa(QEvent::WindowActivate);
            // sendEvent delivers before it returns, so a stack event will do and the bar can be
            // read on the next line. The blanks set above prove that the texts come from this
            // activation.
            QApplication::sendEvent(w, &activa);
            vista.barraActivada = Barra(barra);
            QTest::keyClick(w->grdContrib, Qt::Key_F1);
            vista.ayuda = principal.UltimoContextoAyuda();
            w->reject();
        });
        if (boton == 0)
            principal.Accion(QStringLiteral("mnuImprimir"))->trigger();
        else
            principal.Toolbar1_ButtonClick(boton);
        EXPECT_EQ(vista.filas, 1);
        EXPECT_EQ(vista.primerRuc, kRucTrabajo);
        EXPECT_TRUE(vista.impreso) << textos().join('\n').toStdString();
        EXPECT_GT(vista.hojas, 0);
        // Destroying the writer lets go of the PDF before its size is read, and the next pass
        // starts with a new one.
        escritor.reset();
        EXPECT_GT(QFile(pdf).size(), 0);
        // The row in hand is the declarant of the program and of its status bar.
        EXPECT_EQ(estado.sRucDeclarante, kRucTrabajo);
        EXPECT_FALSE(vista.nombre.isEmpty());
        EXPECT_EQ(estado.sRazonSocial, vista.nombre);
        EXPECT_EQ(estado.sEjercicio, QStringLiteral("2012"));
        EXPECT_EQ(estado.iSemana, 0);
        const QStringList esperada = {kRucTrabajo, vista.nombre, QStringLiteral("0744"), QStringLiteral("2012")};
        // This reading is taken after the chooser has closed; the next check uses the copy made
        // while it was still open.
        EXPECT_EQ(Barra(barra), esperada);
        EXPECT_EQ(vista.barraActivada, esperada);
        EXPECT_EQ(vista.ayuda, 1040);
    }
    // The spool files were registered for the program's user in its report folder.
    EXPECT_FALSE(QDir(estado.sRutaRpt).entryList({QStringLiteral("*.PRN")}, QDir::Files).isEmpty());

    // Declaraciones Enviadas > Imprimir: the sent list.
    Lista enviadas;
    AlAbrirse<frmImprimir>([&](frmImprimir* w) {
        enviadas.filas = w->grdContrib->rowCount();
        w->grdContrib->setCurrentRow(0);
        enviadas.primerRuc = w->grdContrib->currentField(QStringLiteral("DOC_ID_D")).toString().trimmed();
        enviadas.nombre = w->grdContrib->currentField(QStringLiteral("NOMBRE")).toString().trimmed();
        QTest::keyClick(w->grdContrib, Qt::Key_F1);
        enviadas.ayuda = principal.UltimoContextoAyuda();
        w->reject();
    });
    principal.Accion(QStringLiteral("mnuImprimirE"))->trigger();
    EXPECT_TRUE(estado.bListaEnviadas);
    EXPECT_EQ(enviadas.filas, 1);
    EXPECT_EQ(enviadas.primerRuc, kRucEnviada);
    EXPECT_EQ(enviadas.ayuda, 1041);
    EXPECT_EQ(estado.sRazonSocial, enviadas.nombre);
    EXPECT_EQ(Barra(barra), (QStringList{kRucEnviada, enviadas.nombre, QStringLiteral("0744"), QStringLiteral("2012")}));
}

TEST_F(RegistroImpresion, ValidarOpensTheConsistencyWindowOnTheListTheRulesWrote)
{
    estado.iOperacion = Operacion::Nueva;
    auto w = abre();
    QString mostrado;
    bool imprimible = false;
    AlAbrirse<FrmConsist>([&](FrmConsist* c) {
        mostrado = c->TxtPreliminar->toPlainText();
        imprimible = c->cmdImprimir->isEnabled();
        c->reject();
    });
    // Nothing has been filled in on the new declaration, so the rules have a missing declarant to
    // report.
    w->Cmdgeneral_Click(ctl::kValidar);
    ASSERT_FALSE(estado.sArchivoReporte.isEmpty());
    QFile lista(estado.sArchivoReporte);
    ASSERT_TRUE(lista.open(QIODevice::ReadOnly));
    const QString escrito = QString::fromUtf8(lista.readAll());
    EXPECT_TRUE(escrito.startsWith(QStringLiteral("Debe seleccionar un declarante (dato ubicado en el rubro Identificación)")));
    // Both sides are trimmed, so white space at the ends of the file or the text box does not
    // count as a difference.
    EXPECT_EQ(mostrado.trimmed(), escrito.trimmed());
    EXPECT_TRUE(imprimible);
}

} // namespace
