#include "management/ui/FrmListaDeclaraciones.h"

#include "management/ui/Listas.h"

#include "shell/AppState.h"
#include "shell/ui/Ventanas.h"

#include "platform/ui/Grid.h"
#include "platform/ui/Units.h"

#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The row at `posicion` current again, or the last one when fewer are left.
void VuelveAFila(ui::Grid& grid, int posicion)
{
    if (posicion >= 0 && grid.rowCount() > 0)
        grid.setCurrentRow(std::min(posicion, grid.rowCount() - 1));
}

} // namespace

FrmListaDeclaraciones::FrmListaDeclaraciones(EstadoAplicacion& estado, QWidget* parent, const QString& nombre,
                                             int anchoTwips, const QString& titulo, const QString& tituloMarco,
                                             const QString& etiqueta)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), estado_(estado)
{
    setObjectName(nombre);
    setModal(true);
    resize(ui::twipsToPixels(anchoTwips), ui::twipsToPixels(4800));
    setWindowTitle(titulo);

    caja_ = new QVBoxLayout(this);
    marco_ = new QGroupBox(tituloMarco, this);
    auto* cajaMarco = new QVBoxLayout(marco_);
    etiqueta_ = new QLabel(etiqueta, marco_);
    etiqueta_->setObjectName(QStringLiteral("Label1"));
    cajaMarco->addWidget(etiqueta_);
    grid_ = new ui::Grid(marco_);
    grid_->setObjectName(QStringLiteral("grdContrib"));
    cajaMarco->addWidget(grid_);
    caja_->addWidget(marco_);
    connect(grid_, &ui::Grid::rowDoubleClicked, this, [this](int) { CmdOpciones_Click(0); });
    connect(grid_, &ui::Grid::currentRowChanged, this, [this](int) { muestraFila(); });
}

// The grid goes after this part of the window: its last signals reach no one.
FrmListaDeclaraciones::~FrmListaDeclaraciones() { grid_->disconnect(this); }

void FrmListaDeclaraciones::Relee()
{
    const int posicion = grid_->currentRow();
    const Lectura<FilasLista> leida = LeeLista(estado_, sentencia());
    // Rows that cannot be read: the error, and an empty list rather than rows no longer there.
    lista_ = leida.ok() ? *leida : FilasLista{};
    if (!leida.ok())
        errorLista(leida.error());
    MuestraLista(*grid_, lista_);
    VuelveAFila(*grid_, posicion);
    if (grid_->isEnabled()) {
        grid_->setFocus();
        muestraFila();
    }
}

void FrmListaDeclaraciones::abreDeclaracion()
{
    const int posicion = grid_->currentRow();
    setEnabled(false);
    (void)AbreVentana(QString::fromLatin1(kVentanaDeclaracion), estado_); // registered at start
    setEnabled(true);
    Relee();
    VuelveAFila(*grid_, posicion);
}
