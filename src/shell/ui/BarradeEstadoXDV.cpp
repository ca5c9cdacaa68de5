/*
 * Builds a status bar out of sunken labels and gives access to their texts. The labels themselves
 * store the number, name, form and period, so a getter reads back what its setter put on screen.
 * The document kind is the exception: it is kept as a number and only changes the caption in front
 * of the document number.
 */
#include "shell/ui/BarradeEstadoXDV.h"

#include <QLabel>

namespace {
// The bar is the label's parent and deletes it. Panels appear from left to right in the order of
// the calls, so reordering these reorders the bar.
QLabel* panel(QStatusBar* barra, const QString& nombre, int estirar)
{
    auto* etiqueta = new QLabel(barra);
    etiqueta->setObjectName(nombre);
    etiqueta->setFrameShape(QFrame::StyledPanel);
    etiqueta->setFrameShadow(QFrame::Sunken);
    barra->addWidget(etiqueta, estirar);
    return etiqueta;
}
} // namespace

BarradeEstadoXDV::BarradeEstadoXDV(QWidget* parent) : QStatusBar(parent)
{
    setObjectName(QStringLiteral("BarradeEstadoXDV1"));
    setSizeGripEnabled(false);
    // Stretch 0 keeps the caption at its own width, and the other four share the remaining space
    // 1:4:1:1, with the most for the name.
    etiquetaDoc_ = panel(this, QStringLiteral("lblDoc"), 0);
    etiquetaDoc_->setText(QStringLiteral("Nro. Doc.:"));
    numdoc_ = panel(this, QStringLiteral("numdoc"), 1);
    razonsocial_ = panel(this, QStringLiteral("razonsocial"), 4);
    formulario_ = panel(this, QStringLiteral("formulario"), 1);
    periodo_ = panel(this, QStringLiteral("periodo_ejercicio"), 1);
}

void BarradeEstadoXDV::setEsruc(int v)
{
    // The value is kept as given, though any nonzero one shows the same caption.
    esruc_ = v;
    etiquetaDoc_->setText(v ? QStringLiteral("RUC:") : QStringLiteral("Nro. Doc.:"));
}

void BarradeEstadoXDV::setFormulario(const QString& v) { formulario_->setText(v); }
QString BarradeEstadoXDV::formulario() const { return formulario_->text(); }
void BarradeEstadoXDV::setPeriodo_ejercicio(const QString& v) { periodo_->setText(v); }
QString BarradeEstadoXDV::periodo_ejercicio() const { return periodo_->text(); }
void BarradeEstadoXDV::setRazonsocial(const QString& v) { razonsocial_->setText(v); }
QString BarradeEstadoXDV::razonsocial() const { return razonsocial_->text(); }
void BarradeEstadoXDV::setNumdoc(const QString& v) { numdoc_->setText(v); }
QString BarradeEstadoXDV::numdoc() const { return numdoc_->text(); }
