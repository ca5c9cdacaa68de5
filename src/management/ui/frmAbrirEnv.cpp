/*
 * Lists the sent versions and starts a command on the chosen one: opening it for its order number,
 * viewing it read-only or restoring it. bRecuperar in the shared state picks the captions when the
 * window is built and the meaning of button 0 when it is clicked, so it has to stay the same while
 * the window is open. A click first copies the chosen row into that state, then sets the mode, and
 * only then opens the declaration window.
 */
#include "management/ui/frmAbrirEnv.h"

#include "management/ui/FrmRecuperar.h"
#include "management/ui/Listas.h"

#include "shell/AppState.h"

#include "platform/runtime/MessageService.h"
#include "platform/ui/Grid.h"
#include "platform/ui/WindowGeometry.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Qt stacks override cursors, so one restore would uncover an earlier wait cursor; the loop
// empties the stack.
void cursorNormal()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

} // namespace

frmAbrirEnv::frmAbrirEnv(EstadoAplicacion& estado, QWidget* parent)
    : FrmListaDeclaraciones(
        estado, parent, QStringLiteral("frmAbrirEnv"), 9600, QStringLiteral("Registrar número de orden"),
        QStringLiteral("Declaraciones Enviadas"),
        QStringLiteral("Seleccione la Declaración en la que  desea registrar el numero de orden asignado por TAVRO :"))
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto* filaBotones = new QHBoxLayout;
    filaBotones->addStretch();
    const char* textos[3] = {"&Registrar", "&Salir", "&Visualizar"};
    // The order on screen is Visualizar, Registrar, Salir, but the index stays the one
    // CmdOpciones_Click switches on: 0 registers or restores, 1 leaves, 2 views.
    for (int i : {2, 0, 1}) {
        botones_[i] = new QPushButton(QString::fromLatin1(textos[i]), this);
        botones_[i]->setObjectName(QStringLiteral("CmdOpciones%1").arg(i));
        // Enter in the grid presses nothing: no button is the dialog's default.
        botones_[i]->setAutoDefault(false);
        filaBotones->addWidget(botones_[i]);
        connect(botones_[i], &QPushButton::clicked, this, [this, i] { CmdOpciones_Click(i); });
    }
    caja_->addLayout(filaBotones);

    botones_[2]->setVisible(estado_.bRecuperar);
    if (estado_.bRecuperar) {
        botones_[0]->setText(QStringLiteral("Recuperar"));
        setWindowTitle(QStringLiteral("Recuperar declaración"));
        etiqueta_->setText(QStringLiteral("Seleccione la Declaración que quiere recuperar:"));
    }
    grid_->setColumns(ColumnasGrid(ColumnasListaEnviadas()));
    // Called here and not in the base constructor: a virtual call reaches this class's overrides
    // only once the base part is built.
    Relee();
    ui::growToContent(this);
    cursorNormal();
}

frmAbrirEnv::~frmAbrirEnv() = default;

Lectura<SentenciaSql> frmAbrirEnv::sentencia() const { return SqlListaEnviadas(estado_); }

void frmAbrirEnv::errorLista(const db::DbError& error)
{
    // The constructor reads the list under the wait cursor, which would otherwise stay over the
    // message.
    cursorNormal();
    rt::MsgBox(error.description + QLatin1Char('\n') + QString::number(error.number), rt::MsgButtons::Ok,
               rt::MsgIcon::None, QStringLiteral("Error"));
}

void frmAbrirEnv::muestraFila()
{
    // The dialog itself is disabled while the restore window is open, and the status bar then
    // keeps its text.
    if (!isEnabled() || grid_->currentRow() < 0)
        return;
    BarraEstado(grid_->currentValue(colAbrirEnv::Ruc).toString().trimmed(),
                grid_->currentValue(colAbrirEnv::Nombre).toString().trimmed(), estado_.sEjercicio,
                QString::fromLatin1(kFormulario));
}

void frmAbrirEnv::CmdOpciones_Click(int indice)
{
    const int fila = grid_->isEnabled() ? grid_->currentRow() : -1;
    estado_.bOrdenModificado = false;
    if (fila >= 0)
        TomaFilaAbrirEnv(estado_, lista_, fila);
    switch (indice) {
    case 1:
        // Cleared after the row was taken, so whatever TomaFilaAbrirEnv left in the flag does not
        // outlast Salir.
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
                // The inner block destroys the restore window before the list is enabled and read
                // again.
                FrmRecuperar recuperar(estado_, origen, this);
                recuperar.exec();
            }
            // Enabled before Relee, because muestraFila shows nothing while the dialog is
            // disabled.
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

void frmAbrirEnv::keyPressEvent(QKeyEvent* event)
{
    // QDialog answers Escape with reject(), which would leave without Salir's clearing of
    // bEnviada.
    if (event->key() == Qt::Key_Escape)
        return; // no control box: Salir closes the window
    QDialog::keyPressEvent(event);
}
