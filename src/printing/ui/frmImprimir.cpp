/*
 * Turns a row of the declaration grid and the option boxes into a spool file. Both actions go
 * through Escribe, which checks the options, runs the job on the current row and keeps the outcome
 * in ultimo; Imprimir then hands the file to MuestraReporte, while Preliminar passes it to
 * abreRango, which by default opens the page-range dialog. CargaLista fills the grid at
 * construction, at activation and after a preview, and puts the current row back by its position.
 * FilaActual needs a current row, so its callers test for one first.
 */
#include "printing/ui/frmImprimir.h"

#include "printing/ImpRep.h"
#include "printing/ui/frmImpxPag.h"
#include "printing/ui/frmPreview.h"

#include "platform/db/Database.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridBinding.h"
#include "platform/ui/Units.h"
#include "platform/ui/WindowGeometry.h"
#include "shell/ui/Ventanas.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Captions indexed by annex number, the same index as chkanexos731 and OpcionesImpresion::anexos.
// Element 0 is a null filler and must not be turned into a caption; the loops start at 1.
const char* const kAnexos[10] = {
    nullptr,
    "Rentas de Trabajo",
    "Determinación de la Deuda Rentas de Capital (Primera Categoría).",
    "Determinación de la Deuda Rentas de Trabajo ",
    "Determinación de la deuda Rentas de Capital (Segunda Categoría)",
    "Rentas exoneradas e Inafectas",
    "Condóminos",
    "Fideicomisos",
    "Dividendos Percibidos",
    "Rentas de Capital (Segunda Categoría)",
};

} // namespace

frmImprimir::frmImprimir(const EntornoImpresion& entorno, QWidget* parent) : QDialog(parent), entorno_(entorno)
{
    const bool enviadas = entorno_.bEnviada;
    setObjectName(QStringLiteral("frmImprimir"));
    setWindowTitle(enviadas ? QStringLiteral("Imprimir Formularios enviados") : QStringLiteral("Imprimir "));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    ui::setHelpId(this, enviadas ? ayudas::kListaEnviadas : ayudas::kListaDeclaraciones);
    auto* v = new QVBoxLayout(this);

    auto* frame2 = new QGroupBox(enviadas ? QStringLiteral("Declaraciones Enviadas") : QStringLiteral("Declaraciones registradas"), this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    auto* lf = new QVBoxLayout(frame2);
    grdContrib = new ui::Grid(frame2);
    grdContrib->setObjectName(QStringLiteral("grdContrib"));
    auto col = [](const char* campo, const char* titulo, int ancho, bool visible = true, const char* formato = "") {
        ui::GridColumn c;
        c.field = QString::fromLatin1(campo);
        c.caption = QString::fromUtf8(titulo);
        c.widthTwips = ancho;
        c.visible = visible;
        c.numberFormat = QString::fromLatin1(formato);
        return c;
    };
    // Columns that only sent declarations use are hidden in the other mode, not left out, so
    // positions are the same in both. FilaActual looks fields up by name, so a field it needs must
    // keep its name here.
    QList<ui::GridColumn> columnas = {
        col("DOC_ID_D", "RUC", 1500),
        col("NOMBRE", "Razón Social", enviadas ? 3300 : 4000),
        col("PERIODO", "Periodo", 1000, false),
        col("PERIODOf", "Ejercicio", 1000, true, "####"),
        col("FORMULARIO", "Formulario", 1300),
        col("norden", "N.Orden", 1100, enviadas),
        col("fec_env", "Fecha Envio", 1200, enviadas, "dd/mm/yyyy"),
        col("control", "Control", 1100, enviadas),
        col("correl", "Correlativo", 1300, enviadas),
        col("estado", "Estado", 800, false),
        col("rectifica", "Rectificatoria", 1600),
        col("semana", "Semana", 1000),
    };
    // Index 10 is the rectifica column, counting from 0 and including the hidden ones. A column
    // inserted before it would move the NO/SI translation to the wrong field unless this index
    // moves too.
    columnas[10].valueItems = {{QStringLiteral("0"), QStringLiteral("NO")}, {QStringLiteral("1"), QStringLiteral("SI")}};
    grdContrib->setColumns(columnas);
    lf->addWidget(grdContrib);
    v->addWidget(frame2, 1);

    auto* fila = new QHBoxLayout;
    auto* frame4 = new QGroupBox(QStringLiteral("Opciones"), this);
    frame4->setObjectName(QStringLiteral("Frame4"));
    auto* lo = new QVBoxLayout(frame4);
    optDeclaracion = new QRadioButton(QStringLiteral("Declaración"), frame4);
    optDeclaracion->setObjectName(QStringLiteral("OptImp5"));
    optAnexo = new QRadioButton(QStringLiteral("Anexo"), frame4);
    optAnexo->setObjectName(QStringLiteral("OptImp4"));
    optDeclaracionAnexo = new QRadioButton(QStringLiteral("Declaración y anexo"), frame4);
    optDeclaracionAnexo->setObjectName(QStringLiteral("OptImp3"));
    lo->addWidget(optDeclaracion);
    lo->addWidget(optAnexo);
    lo->addWidget(optDeclaracionAnexo);
    lo->addStretch();
    fila->addWidget(frame4);
    auto* frame3 = new QGroupBox(QStringLiteral("Anexos"), this);
    frame3->setObjectName(QStringLiteral("Frame3"));
    auto* la = new QGridLayout(frame3);
    for (int i = 1; i <= 9; ++i) {
        chkanexos731[size_t(i)] = new QCheckBox(QString::fromUtf8(kAnexos[i]), frame3);
        chkanexos731[size_t(i)]->setObjectName(QStringLiteral("chkanexos731_%1").arg(i));
        // Fills downwards, five to a column: annex 5 goes to row 4, column 0, annex 6 to row 0,
        // column 1, and annex 9 to row 3, column 1.
        la->addWidget(chkanexos731[size_t(i)], (i - 1) % 5, (i - 1) / 5);
    }
    fila->addWidget(frame3, 1);
    v->addLayout(fila);

    auto* botones = new QHBoxLayout;
    cmdPreliminar = new QPushButton(QStringLiteral("&Preliminar"), this);
    cmdPreliminar->setObjectName(QStringLiteral("CmdImprimir0"));
    cmdImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    cmdImprimir->setObjectName(QStringLiteral("CmdImprimir1"));
    cmdSalir = new QPushButton(QStringLiteral("&Salir"), this);
    cmdSalir->setObjectName(QStringLiteral("CmdImprimir2"));
    // No button may become the default by taking focus, since Enter in the list already has a
    // meaning, given to it by eventFilter.
    for (QPushButton* b : {cmdPreliminar, cmdImprimir, cmdSalir})
        b->setAutoDefault(false);
    botones->addStretch();
    botones->addWidget(cmdPreliminar);
    botones->addWidget(cmdImprimir);
    botones->addWidget(cmdSalir);
    v->addLayout(botones);

    // Changing the option toggles two buttons, the one left and the one chosen, so OpcionCambiada
    // runs twice. That is harmless because it works from the buttons' present state and not from
    // the signal's argument.
    connect(optDeclaracion, &QRadioButton::toggled, this, &frmImprimir::OpcionCambiada);
    connect(optAnexo, &QRadioButton::toggled, this, &frmImprimir::OpcionCambiada);
    connect(optDeclaracionAnexo, &QRadioButton::toggled, this, &frmImprimir::OpcionCambiada);
    // The buttons' actions show their own outcome.
    connect(cmdPreliminar, &QPushButton::clicked, this, [this] { (void)Preliminar(); });
    connect(cmdImprimir, &QPushButton::clicked, this, [this] { (void)Imprimir(); });
    connect(cmdSalir, &QPushButton::clicked, this, &QDialog::accept);
    connect(grdContrib, &ui::Grid::rowDoubleClicked, this, [this] { (void)Preliminar(); });
    grdContrib->installEventFilter(this);
    // A negative row means that no row is current, and FilaActual could not be read then. The
    // callback is still empty while the constructor loads the list, so the rows selected at that
    // point are not reported.
    connect(grdContrib, &ui::Grid::currentRowChanged, this, [this](int actual) {
        if (actual >= 0 && alCambiarDeclaracion)
            alCambiarDeclaracion(FilaActual());
    });
    optDeclaracion->setChecked(true);
    OpcionCambiada();
    // Set as a member function object so that a caller can replace the dialog after construction;
    // Preliminar skips the step if it is emptied.
    abreRango = [this](const ResultadoImpresion& r) { RangoPorDefecto(r); };
    resize(900, 520);
    CargaLista();
    ui::growToContent(this);
}

bool frmImprimir::eventFilter(QObject* objeto, QEvent* evento)
{
    // Enter in the list does what Preliminar does.
    if (objeto == grdContrib && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            (void)Preliminar();
            // The key is consumed, so neither the grid nor the dialog acts on the same Enter
            // again.
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

bool frmImprimir::event(QEvent* evento)
{
    // Each activation reads the list again, keeping the current row, while the list has rows; the
    // list takes the focus and the status bar shows its row again.
    if (evento->type() == QEvent::WindowActivate && grdContrib->isEnabled()) {
        CargaLista();
        grdContrib->setFocus();
        // Tested after the reload, because the new list may have come back without rows.
        if (grdContrib->currentRow() >= 0 && alActivarse)
            alActivarse(FilaActual());
    }
    return QDialog::event(evento);
}

DeclaracionImpresa frmImprimir::FilaActual() const
{
    return DeclaracionDeFila([this](const QString& campo) { return grdContrib->currentField(campo); });
}

void frmImprimir::CargaLista()
{
    // Without a database the grid is left as it is, with no message.
    if (!entorno_.db)
        return;
    // Taken before bindGrid replaces the rows. It is a position, not a key: if rows were added or
    // removed above it, the same position may hold another declaration.
    const int posicion = grdContrib->currentRow();
    const db::Result<std::unique_ptr<db::Recordset>> lista = LeeListaImpresion(entorno_);
    // On a failed read the old rows stay in the grid, still usable.
    if (!lista.ok()) {
        MensajeErrorImpresion(lista.error().number, lista.error().description);
        return;
    }
    ui::bindGrid(*grdContrib, **lista);
    // An empty list is disabled, and event() tests that state before it reloads on activation.
    grdContrib->setEnabled(grdContrib->rowCount() > 0);
    // A list that has shrunk may no longer reach the old position: with row 4 current and three
    // rows read, nothing is restored.
    if (posicion >= 0 && posicion < grdContrib->rowCount())
        grdContrib->setCurrentRow(posicion);
}

OpcionesImpresion frmImprimir::Opciones() const
{
    OpcionesImpresion o;
    // Declaración is the fallback, so an option is returned even if no button is checked.
    o.opcion = optAnexo->isChecked()              ? OpcionImpresion::Anexo
               : optDeclaracionAnexo->isChecked() ? OpcionImpresion::DeclaracionYAnexo
                                                  : OpcionImpresion::Declaracion;
    for (int i = 1; i <= 9; ++i)
        o.anexos[size_t(i)] = chkanexos731[size_t(i)]->isChecked();
    return o;
}

void frmImprimir::OpcionCambiada()
{
    // The ticks are cleared as well as disabled, because Opciones reads the boxes whether or not
    // they are enabled. Moving between Anexo and Declaración y anexo keeps the ticks.
    const bool anexos = !optDeclaracion->isChecked();
    for (int i = 1; i <= 9; ++i) {
        if (!anexos)
            chkanexos731[size_t(i)]->setChecked(false);
        chkanexos731[size_t(i)]->setEnabled(anexos);
    }
}

// The step shared by both buttons. `r` is written only once the job has run; when the options or
// the row are refused it keeps the caller's value.
bool frmImprimir::Escribe(ResultadoImpresion* r)
{
    const OpcionesImpresion opciones = Opciones();
    if (!ValidaOpcionesImpresion(opciones))
        return false;
    // Refused without a message here, unlike a bad choice of options.
    if (grdContrib->currentRow() < 0)
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    *r = EjecutaImpresion(entorno_, FilaActual(), opciones);
    QApplication::restoreOverrideCursor();
    // Kept for failed jobs too, so a reader of ultimo must look at its ok before using the file
    // name.
    ultimo = *r;
    return r->ok;
}

bool frmImprimir::Imprimir()
{
    ResultadoImpresion r;
    if (!Escribe(&r))
        return false;
    // MuestraReporte opens a preview only for the mode "Vprevia"; this other text sends the report
    // to the printer.
    return MuestraReporte(entorno_.sRutaRpt, r.archivo, QStringLiteral("xx"), print::PageRange{}, this);
}

bool frmImprimir::Preliminar()
{
    // Remembered before the job, since closing the dialogs opened below activates this window
    // again, and that reloads the list.
    const int posicion = grdContrib->currentRow();
    ResultadoImpresion r;
    if (!Escribe(&r))
        return false;
    // The result below stands for the written spool file: a preview that fails or is cancelled
    // does not turn it into false.
    if (abreRango)
        abreRango(r);
    CargaLista();
    if (posicion >= 0 && posicion < grdContrib->rowCount())
        grdContrib->setCurrentRow(posicion);
    return true;
}

void frmImprimir::RangoPorDefecto(const ResultadoImpresion& r)
{
    // The lambda keeps its own copy of the result and may run several times while the dialog is
    // open, once for each accepted range. The same spool file is read again each time, and rango
    // ends up with the last range asked for.
    frmImpxPag dialogo(
        r.nroHojas, [this, r](const print::PageRange& elegido) {
            rango = elegido;
            (void)MuestraReporte(entorno_.sRutaRpt, r.archivo, QStringLiteral("Vprevia"), elegido, this); // shows its failure
        },
        this);
    dialogo.exec();
}

void AbreImprimir(const EntornoImpresion& entorno, QWidget* padre,
                  std::function<void(const DeclaracionImpresa&)> alCambiarDeclaracion,
                  std::function<void(const DeclaracionImpresa&)> alActivarse)
{
    frmImprimir w(entorno, padre);
    // Attached before exec, so the activation that comes with showing the window already finds
    // them.
    w.alCambiarDeclaracion = std::move(alCambiarDeclaracion);
    w.alActivarse = std::move(alActivarse);
    w.exec();
}
