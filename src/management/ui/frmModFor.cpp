/*
 * Lists stored declarations and modifies or deletes the chosen one. Two values of the shared state
 * shape the window: iOperacion decides the command and its captions, bListaEnviadas the columns
 * and the kind of declaration. Showing a row already writes its declarant into the state, and a
 * click takes the whole row again before modifica or elimina runs. Deleting rereads the list,
 * while modifying hands over to the declaration window.
 */
#include "management/ui/frmModFor.h"

#include "management/EliminaDeclaracion.h"
#include "management/ui/Listas.h"

#include "shell/AppState.h"
#include "shell/ModGen.h"
#include "shell/ui/Ventanas.h"

#include "platform/ui/Grid.h"
#include "platform/ui/Units.h"
#include "platform/ui/WindowGeometry.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmModFor::frmModFor(EstadoAplicacion& estado, QWidget* parent)
    : FrmListaDeclaraciones(estado, parent, QStringLiteral("frmModFor"), 9000, QStringLiteral("Modificar Formulario"),
                            QStringLiteral("Declaraciones Registradas"),
                            QStringLiteral("Seleccione la Declaración  que desea modificar :"))
{
    marco_->setObjectName(QStringLiteral("fradecreg"));
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    aceptar_ = new QPushButton(QStringLiteral("&Aceptar"), this);
    aceptar_->setObjectName(QStringLiteral("CmdOpciones0"));
    salir_ = new QPushButton(QStringLiteral("&Salir"), this);
    salir_->setObjectName(QStringLiteral("CmdOpciones1"));
    botones->addWidget(aceptar_);
    botones->addWidget(salir_);
    caja_->addLayout(botones);
    connect(aceptar_, &QPushButton::clicked, this, [this] { CmdOpciones_Click(0); });
    connect(salir_, &QPushButton::clicked, this, [this] { CmdOpciones_Click(1); });

    // The title set here also heads the messages of modifica and elimina, which pass
    // windowTitle(). Any operation other than Elimina is treated as a modification.
    if (estado_.iOperacion == Operacion::Elimina) {
        setWindowTitle(QStringLiteral("Eliminar Formularios"));
        etiqueta_->setText(QStringLiteral("Seleccione la Declaración que desea eliminar :"));
        aceptar_->setText(QStringLiteral("&Eliminar"));
    } else {
        aceptar_->setText(QStringLiteral("&Modificar"));
    }
    if (estado_.bListaEnviadas) {
        marco_->setTitle(QStringLiteral("Declaraciones Enviadas"));
        ui::setHelpId(this, ayudas::kListaEnviadas);
    }
    grid_->setColumns(ColumnasGrid(ColumnasListaDeclaraciones(estado_.bListaEnviadas)));
    Relee();
    ui::growToContent(this);
}

frmModFor::~frmModFor() = default;

Lectura<SentenciaSql> frmModFor::sentencia() const { return SqlListaDeclaraciones(estado_); }

void frmModFor::errorLista(const db::DbError& error)
{
    // Reading a list saves nothing, so the handler is told that no save is under way.
    bool grabando = false;
    ManejaErrorDatos(error, grabando);
}

void frmModFor::muestraFila()
{
    const int fila = grid_->currentRow();
    if (fila < 0)
        return;
    BarraEstado(grid_->currentValue(colModFor::Ruc).toString(), grid_->currentValue(colModFor::Nombre).toString(),
                estado_.sEjercicio, grid_->currentValue(colModFor::Formulario).toString());
    estado_.sRucDeclarante = grid_->currentValue(colModFor::Ruc).toString().trimmed();
    estado_.sRazonSocial = grid_->currentValue(colModFor::Nombre).toString().trimmed();
    // The program's year, whatever period the row holds; modifica checks the row's own period
    // before opening it.
    estado_.sEjercicio = QString::fromLatin1(kEjercicio);
}

void frmModFor::CmdOpciones_Click(int indice)
{
    const int fila = grid_->isEnabled() ? grid_->currentRow() : -1;
    if (fila >= 0)
        (void)TomaFilaModFor(estado_, lista_, fila); // fills the state; the key serves the deletion
    // Tested before the check for a missing row, so Salir also works on an empty list. close()
    // passes through closeEvent, which clears the status bar.
    if (indice == 1) {
        close();
        return;
    }
    if (fila < 0)
        return;
    if (estado_.iOperacion == Operacion::Elimina)
        elimina();
    else
        modifica();
}

void frmModFor::modifica()
{
    if (!ValidaPeriodoFila(lista_, grid_->currentRow(), windowTitle())) {
        grid_->setFocus();
        return;
    }
    // A working declaration, whatever an earlier command left; the list keeps its own kind.
    estado_.FijaModo(Operacion::Modifica, false, estado_.bListaEnviadas, false);
    abreDeclaracion();
}

void frmModFor::elimina()
{
    // The row is taken a second time for its key, which CmdOpciones_Click discarded.
    const ClaveDeclaracion clave = TomaFilaModFor(estado_, lista_, grid_->currentRow());
    // Any outcome but Declinada rereads the list. After a refusal the focus goes back to the grid,
    // where keyPressEvent needs it for Enter to work.
    if (EliminaConfirmada(estado_, clave, estado_.bListaEnviadas, windowTitle()) == Eliminacion::Declinada) {
        grid_->setFocus();
        return;
    }
    Relee();
}

void frmModFor::keyPressEvent(QKeyEvent* event)
{
    // Return and the keypad's Enter are separate keys in Qt. The event stops here, since QDialog
    // would go on to press its default button and could run a command a second time.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && grid_->hasFocus()) {
        CmdOpciones_Click(0);
        return;
    }
    if (event->key() == Qt::Key_Escape)
        return; // the window closes through Salir only
    QDialog::keyPressEvent(event);
}

void frmModFor::closeEvent(QCloseEvent* event)
{
    BarraEstado(QString(), QString(), QString(), QString());
    QDialog::closeEvent(event);
}
