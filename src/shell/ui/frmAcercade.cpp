/*
 * Builds the whole about box in its constructor, from top to bottom: a coloured band, two titles,
 * a rule, a panel with two text fields and the button that closes it. The last step fills the
 * fields, one of them from a parameter read through the application state, so the box shows the
 * value found when it was built.
 */
#include "shell/ui/frmAcercade.h"

#include "shell/ModGen.h"
#include "shell/ui/Ventanas.h"

#include "platform/ui/Units.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

// CustomizeWindowHint with only the title hint leaves the close button out of the title bar; the
// Aceptar button or the Escape key ends the dialog.
frmAcercade::frmAcercade(const EstadoAplicacion& estado, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmAcercade"));
    setWindowTitle(QStringLiteral("Acerca de Velquora "));
    setModal(true);
    // At 15 twips a pixel (96 dots per inch) this is 357 by 283 pixels.
    setFixedSize(ui::twipsToPixels(5355), ui::twipsToPixels(4245));

    // The layout and the widgets are owned through their Qt parents, so the pointers kept as
    // members are not deleted here.
    auto* caja = new QVBoxLayout(this);

    auto* imagen = new QLabel(this);
    imagen->setObjectName(QStringLiteral("Image1"));
    imagen->setScaledContents(true);
    QPixmap dibujo(320, 60);
    dibujo.fill(QColor(QRgb(kColorFondoOscuro)));
    imagen->setPixmap(dibujo);
    imagen->setFixedHeight(50);
    caja->addWidget(imagen);

    auto* text3 = new QLabel(QStringLiteral("Velquora"), this);
    text3->setObjectName(QStringLiteral("Text3"));
    QFont negrita = text3->font();
    negrita.setBold(true);
    negrita.setPointSizeF(12);
    text3->setFont(negrita);
    text3->setAlignment(Qt::AlignCenter);
    caja->addWidget(text3);

    auto* text1 = new QLabel(QStringLiteral("Renta Anual de Personas Naturales"), this);
    text1->setObjectName(QStringLiteral("Text1"));
    // Changes only this local copy of the font: text3 took its own at 12 points and keeps it.
    negrita.setPointSizeF(9.75);
    text1->setFont(negrita);
    text1->setStyleSheet(QStringLiteral("color: #800000;"));
    text1->setAlignment(Qt::AlignCenter);
    caja->addWidget(text1);

    auto* linea = new QFrame(this);
    linea->setFrameShape(QFrame::HLine);
    linea->setFrameShadow(QFrame::Sunken);
    caja->addWidget(linea);

    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    auto* cajaPanel = new QVBoxLayout(panel);
    txtVersion_ = new QLineEdit(panel);
    txtVersion_->setObjectName(QStringLiteral("txtVersion"));
    txtFecha_ = new QLineEdit(panel);
    txtFecha_->setObjectName(QStringLiteral("TxtFecha"));
    for (QLineEdit* t : {txtVersion_, txtFecha_}) {
        t->setReadOnly(true);
        t->setAlignment(Qt::AlignCenter);
        t->setFrame(false);
        cajaPanel->addWidget(t);
    }
    caja->addWidget(panel);

    cmdAceptar_ = new QPushButton(QStringLiteral("&Aceptar"), this);
    cmdAceptar_->setObjectName(QStringLiteral("cmdAceptar"));
    cmdAceptar_->setDefault(true);
    caja->addWidget(cmdAceptar_, 0, Qt::AlignCenter);
    connect(cmdAceptar_, &QPushButton::clicked, this, &QDialog::accept);

    txtVersion_->setText(QStringLiteral("Versión 1.0"));
    txtFecha_->setText(QStringLiteral("Actualizado al ")
                       + ValorOMuestraError(LeeParametro(estado, QStringLiteral("856"), QString::fromLatin1(kFormulario), 10, 5)));
    // Override cursors are stacked, so the loop removes those set by the caller too.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}
