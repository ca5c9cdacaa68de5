/*
 * Runs the modal list of sent declarations in one of two modes, fixed by estado_.bRecuperar when
 * the window is built: registering an order number, or recovering a version. The constructor
 * builds the widgets and fills the grid through Relee. A button or a double click goes to
 * CmdOpciones_Click, which puts the chosen row into the shared EstadoAplicacion and then opens the
 * declaration window or FrmRecuperar. This window stays disabled while the other one runs; it is
 * enabled again before the list is read afresh, since Relee skips focus and status bar on a
 * disabled grid.
 */
#include "management/frmAbrirEnv.h"

#include "management/FrmRecuperar.h"
#include "management/Listas.h"

#include "shell/AppState.h"
#include "shell/ui/Ventanas.h"

#include "platform/runtime/MessageService.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Units.h"
#include "platform/ui/WindowGeometry.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Qt keeps override cursors on a stack and one restore undoes one set, so the loop runs until none
// is left, including those pushed by other code.
void cursorNormal()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

} // namespace

frmAbrirEnv::frmAbrirEnv(EstadoAplicacion& estado, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), estado_(estado)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setObjectName(QStringLiteral("frmAbrirEnv"));
    setModal(true);
    resize(ui::twipsToPixels(9600), ui::twipsToPixels(4800));
    setWindowTitle(QStringLiteral("Registrar número de orden"));

    auto* caja = new QVBoxLayout(this);
    auto* marco = new QGroupBox(QStringLiteral("Declaraciones Enviadas"), this);
    auto* cajaMarco = new QVBoxLayout(marco);
    etiqueta_ = new QLabel(
        QStringLiteral("Seleccione la Declaración en la que  desea registrar el numero de orden asignado por TAVRO :"), marco);
    etiqueta_->setObjectName(QStringLiteral("Label1"));
    cajaMarco->addWidget(etiqueta_);
    grid_ = new ui::Grid(marco);
    grid_->setObjectName(QStringLiteral("grdContrib"));
    cajaMarco->addWidget(grid_);
    caja->addWidget(marco);

    auto* filaBotones = new QHBoxLayout;
    filaBotones->addStretch();
    const char* textos[3] = {"&Registrar", "&Salir", "&Visualizar"};
    // Left to right the row shows Visualizar, Registrar, Salir; each button keeps the index that
    // CmdOpciones_Click switches on.
    for (int i : {2, 0, 1}) {
        botones_[i] = new QPushButton(QString::fromLatin1(textos[i]), this);
        botones_[i]->setObjectName(QStringLiteral("CmdOpciones%1").arg(i));
        // Enter in the grid presses nothing: no button is the dialog's default.
        botones_[i]->setAutoDefault(false);
        filaBotones->addWidget(botones_[i]);
        connect(botones_[i], &QPushButton::clicked, this, [this, i] { CmdOpciones_Click(i); });
    }
    caja->addLayout(filaBotones);
    connect(grid_, &ui::Grid::rowDoubleClicked, this, [this](int) { CmdOpciones_Click(0); });
    connect(grid_, &ui::Grid::currentRowChanged, this, [this](int) { muestraFila(); });

    botones_[2]->setVisible(estado_.bRecuperar);
    if (estado_.bRecuperar) {
        botones_[0]->setText(QStringLiteral("Recuperar"));
        setWindowTitle(QStringLiteral("Recuperar declaración"));
        etiqueta_->setText(QStringLiteral("Seleccione la Declaración que quiere recuperar:"));
    }
    grid_->setColumns(ColumnasGrid(ColumnasListaEnviadas()));
    Relee();
    ui::growToContent(this);
    cursorNormal();
}

frmAbrirEnv::~frmAbrirEnv() = default;

// The row is kept by position, not by declaration: with row 4 current and only 3 rows after the
// reading, min(4, 2) selects row 2. A failed read shows its error and the grid is still refilled
// from lista_.
void frmAbrirEnv::Relee()
{
    const int posicion = grid_->currentRow();
    lista_ = LeeLista(estado_, SqlListaEnviadas(estado_));
    if (!lista_.error.ok()) {
        cursorNormal();
        rt::MsgBox(lista_.error.description + QLatin1Char('\n') + QString::number(lista_.error.number), rt::MsgButtons::Ok,
                   rt::MsgIcon::None, QStringLiteral("Error"));
    }
    MuestraLista(*grid_, lista_);
    if (posicion >= 0 && grid_->rowCount() > 0)
        grid_->setCurrentRow(std::min(posicion, grid_->rowCount() - 1));
    if (grid_->isEnabled()) {
        grid_->setFocus();
        muestraFila();
    }
}

void frmAbrirEnv::muestraFila()
{
    // While another window is open this one is disabled, and a row change must not overwrite the
    // status bar.
    if (!isEnabled() || grid_->currentRow() < 0)
        return;
    BarraEstado(grid_->currentValue(colAbrirEnv::Ruc).toString().trimmed(),
                grid_->currentValue(colAbrirEnv::Nombre).toString().trimmed(), estado_.sEjercicio,
                QString::fromLatin1(kFormulario));
}

void frmAbrirEnv::CmdOpciones_Click(int indice)
{
    // -1 stands for no choice: a disabled grid or no current row. Salir still works then, and the
    // other options do nothing.
    const int fila = grid_->isEnabled() ? grid_->currentRow() : -1;
    estado_.bOrdenModificado = false;
    // Done before the switch because the declaration window receives only estado_, so the chosen
    // row has to be there already.
    if (fila >= 0)
        TomaFilaAbrirEnv(estado_, lista_, fila);
    switch (indice) {
    case 1:
        estado_.bEnviada = false;
        accept();
        return;
    case 2:
        // The version shown read-only, as the recover list offers it.
        if (fila >= 0 && ValidaPeriodoFila(lista_, fila, windowTitle())) {
            estado_.FijaModo(Operacion::Modifica, true, false, true);
            abreDeclaracion();
        }
        break;
    default:
        if (fila < 0)
            break;
        if (estado_.bRecuperar) {
            OrigenRecuperacion origen{grid_->shownText(fila, colAbrirEnv::Ruc), grid_->shownText(fila, colAbrirEnv::Nombre),
                                      grid_->shownText(fila, colAbrirEnv::NroOrden),
                                      grid_->shownText(fila, colAbrirEnv::FechaEnvio),
                                      grid_->currentValue(colAbrirEnv::Correl).toString(), PeriodoFila(lista_, fila)};
            setEnabled(false);
            {
                FrmRecuperar recuperar(estado_, origen, this);
                recuperar.exec();
            }
            setEnabled(true);
            Relee();
        } else if (ValidaPeriodoFila(lista_, fila, windowTitle())) {
            // The version opened for its order number.
            estado_.FijaModo(Operacion::Modifica, true, false, false);
            abreDeclaracion();
        }
        break;
    }
    cursorNormal();
}

void frmAbrirEnv::abreDeclaracion()
{
    // Relee keeps whichever row is current when it starts. The position taken here, before the
    // window opens, is applied again afterwards so that the selection returns to the row that was
    // opened, or to the last one if the list got shorter.
    const int posicion = grid_->currentRow();
    setEnabled(false);
    AbreVentana(QString::fromLatin1(kVentanaDeclaracion), estado_);
    setEnabled(true);
    Relee();
    if (posicion >= 0 && grid_->rowCount() > 0)
        grid_->setCurrentRow(std::min(posicion, grid_->rowCount() - 1));
}

// Escape is swallowed because QDialog would answer it with reject(), closing the window without
// the Salir branch that clears bEnviada.
void frmAbrirEnv::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        return; // no control box: Salir closes the window
    QDialog::keyPressEvent(event);
}
