/*
 * Shows which sent version of a declaration is to be recovered and, on Recuperar, has
 * RecuperaDeclaracion bring it back. The boxes are for display: CmdGrabar_Click takes the keys
 * from origen_, not from the widgets. The outcome is shown in a message and the window stays open
 * until Salir.
 */
#include "management/ui/FrmRecuperar.h"

#include "management/ModRecuperar.h"

#include "shell/AppState.h"
#include "shell/ui/ModCombo.h"
#include "shell/ui/Ventanas.h"

#include "platform/ui/Units.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FrmRecuperar::FrmRecuperar(EstadoAplicacion& estado, const OrigenRecuperacion& origen, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), estado_(estado), origen_(origen)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setObjectName(QStringLiteral("FrmRecuperar"));
    setWindowTitle(QStringLiteral("Recuperar Declaración"));
    setModal(true);
    resize(ui::twipsToPixels(6000), ui::twipsToPixels(2800));

    auto* caja = new QVBoxLayout(this);
    auto* marco = new QGroupBox(QStringLiteral("Datos Origen"), this);
    auto* formulario = new QFormLayout(marco);
    // Adds one row per call, so the order of the calls is the order on screen. Disabled as well as
    // read only, the boxes take no focus.
    auto caja_texto = [&](const char* nombre, const QString& etiqueta, const QString& texto) {
        auto* t = new QLineEdit(texto.trimmed(), marco);
        t->setObjectName(QString::fromLatin1(nombre));
        t->setReadOnly(true);
        t->setEnabled(false);
        formulario->addRow(etiqueta, t);
        return t;
    };
    ruc_ = caja_texto("TxtRuc", QStringLiteral("RUC :"), origen.ruc);
    razon_ = caja_texto("TxtRazon", QStringLiteral("Razon Social :"), origen.razonSocial);
    orden_ = caja_texto("TxtNOrden", QStringLiteral("Nro de Orden :"), origen.nroOrden);
    fecha_ = caja_texto("TxtFechaE", QStringLiteral("Fecha de Envío :"), origen.fechaEnvio);
    caja->addWidget(marco);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    grabar_ = new QPushButton(QStringLiteral("&Recuperar"), this);
    grabar_->setObjectName(QStringLiteral("CmdGrabar"));
    cancelar_ = new QPushButton(QStringLiteral("&Salir"), this);
    cancelar_->setObjectName(QStringLiteral("CmdCancelar"));
    botones->addWidget(grabar_);
    botones->addWidget(cancelar_);
    caja->addLayout(botones);
    connect(grabar_, &QPushButton::clicked, this, &FrmRecuperar::CmdGrabar_Click);
    // Salir accepts too, so the dialog's result does not tell whether a recovery was made.
    connect(cancelar_, &QPushButton::clicked, this, &QDialog::accept);

    CentraFormulario(VentanaPrincipal(), this);
    QApplication::restoreOverrideCursor();
}

// An origin without a period falls back on sEjercicio: an empty periodo with sEjercicio "2023"
// recovers into 2023, while a periodo of "2022" stays 2022.
void FrmRecuperar::CmdGrabar_Click()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The version's own period: another year's version never lands on this year's declaration.
    const QString periodo = origen_.periodo.isEmpty() ? estado_.sEjercicio : origen_.periodo;
    const db::Result<Recuperacion> r = RecuperaDeclaracion(estado_, QString::fromLatin1(kFormulario),
                                                           origen_.ruc.trimmed(), periodo, origen_.correl.trimmed());
    // Restored before the message, which would otherwise show under the wait cursor.
    QApplication::restoreOverrideCursor();
    MuestraResultadoRecuperacion(r, windowTitle());
}

// QDialog would close the window on Escape; other keys, Enter among them, keep its handling.
void FrmRecuperar::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        return; // no control box: Salir closes the window
    QDialog::keyPressEvent(event);
}
