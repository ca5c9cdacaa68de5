/*
 * Builds the shared body of the amount dialogs and runs their events. A derived constructor adds
 * rows with agregaFila, then the total and the buttons with agregaPie, and last fills the amounts;
 * from then on a changed amount calls the derived calculaTotal, which hands its result to
 * ponTotal. Aceptar reaches CmdGrabar_Click once BotonPuedeActuar agrees. Escape and the close box
 * press the button marked as the exit, so they too end in the virtual cmdCancelar_Click.
 */
#include "declaration/ui/DialogoMontos.h"

#include "declaration/model/ControlesVentana.h"
#include "declaration/model/Edicion.h"
#include "declaration/store/VentanaDeclaracion.h"
#include "declaration/ui/Frm0728.h"

#include "shell/AppState.h"
#include "shell/ComponenteUtilitario.h"
#include "shell/ModGen.h"

#include "platform/runtime/Format.h"
#include "platform/runtime/Strings.h"
#include "platform/ui/Roles.h"
#include "platform/ui/Units.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

DialogoMontos::DialogoMontos(Frm0728& ventana, QWidget* padre) : QDialog(padre), ventana_(ventana)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    auto* principal = new QVBoxLayout(this);
    filas_ = new QGridLayout;
    filas_->setColumnStretch(1, 1);
    principal->addLayout(filas_);
}

Frm0728Modelo& DialogoMontos::modelo() const
{
    return ventana_.modelo();
}

// The hidden amount stays in montos_, so TxtMonto(i) still finds it and a calculaTotal that lists
// it still counts it. Row i must have been added before.
void DialogoMontos::ocultaFila(int i)
{
    montos_.value(i)->setVisible(false);
    etiquetas_.value(i)->setVisible(false);
}

CajaFoco* DialogoMontos::agregaFila(int i, const QString& numero, const QString& texto)
{
    // Rows appear in the order of the calls, whatever their index i; filaSiguiente_ starts at 1,
    // which leaves grid row 0 free for column headings.
    const int fila = filaSiguiente_++;
    if (!numero.isEmpty()) {
        auto* num = new QLabel(numero, this);
        QFont f = num->font();
        f.setBold(true);
        num->setFont(f);
        num->setObjectName(ctl::kLblNumero.en(i));
        filas_->addWidget(num, fila, 0);
    }
    auto* etiqueta = new QLabel(texto, this);
    etiqueta->setWordWrap(true);
    etiqueta->setObjectName(ctl::kLblFila.en(i));
    etiquetas_[i] = etiqueta;
    filas_->addWidget(etiqueta, fila, 1);
    auto* caja = new CajaFoco(this);
    caja->setObjectName(ctl::Elemento(ctl::kTxtMonto, i));
    caja->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caja->setFixedWidth(std::max(Tw(1650), AnchoMonto(caja)));
    // Thirteen characters hold ten digits and three separators, as in 9,999,999,999;
    // TxtMonto_GotFocus narrows this to ten bare digits during editing.
    caja->setLimit(13);
    caja->setAmount(true);
    PonColorFondo(caja, colores::kBlanco);
    filas_->addWidget(caja, fila, 2);
    // Registered before the signals are connected, because the handlers look the box up by index
    // and use it without a null check.
    montos_.insert(i, caja);
    caja->setKeyFilter([this, i](int tecla) {
        TxtMonto_KeyPress(i, tecla);
        return tecla;
    });
    connect(caja, &CajaFoco::entro, this, [this, i] { TxtMonto_GotFocus(i); });
    connect(caja, &CajaFoco::salio, this, [this, i] { TxtMonto_LostFocus(i); });
    connect(caja, &CajaFoco::doubleClicked, this, [this, i] { TxtMonto_DblClick(i); });
    connect(caja, &QLineEdit::textChanged, this, [this] { calculaTotal(); });
    return caja;
}

void DialogoMontos::agregaPie(const QString& etiquetaTotal)
{
    const int fila = filaSiguiente_++;
    auto* etiqueta = new QLabel(etiquetaTotal, this);
    etiqueta->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    filas_->addWidget(etiqueta, fila, 1);
    total_ = new QLineEdit(this);
    total_->setObjectName(ctl::kTxtTotal);
    total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    total_->setEnabled(false);
    total_->setFixedWidth(std::max(Tw(1500), AnchoMonto(total_)));
    filas_->addWidget(total_, fila, 2);

    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    grabar_ = new QPushButton(QStringLiteral("&Aceptar"), this);
    grabar_->setObjectName(ctl::kCmdGrabar);
    // With autoDefault on, QDialog would let Enter in a box press the button, while here Enter
    // moves to the next field.
    grabar_->setAutoDefault(false);
    cancelar_ = new QPushButton(QStringLiteral("&Cancelar"), this);
    cancelar_->setObjectName(ctl::kCmdCancelar);
    cancelar_->setAutoDefault(false);
    botones->addWidget(grabar_);
    botones->addWidget(cancelar_);
    static_cast<QVBoxLayout*>(layout())->addLayout(botones);
    connect(grabar_, &QPushButton::clicked, this, [this] {
        // Pressed by its key with the keyboard in a box: the box is left first, as a click leaves it.
        // A decimal comma left in a box is refused, never saved; a text refused as its box was left
        // was told so then.
        if (BotonPuedeActuar(grabar_, this))
            CmdGrabar_Click();
    });
    ui::markExit(cancelar_);
    connect(cancelar_, &QPushButton::clicked, this, [this] {
        (void)ui::leaveBoxFor(cancelar_);
        // Cancelar keeps nothing of the dialog: a refused text goes with the rest, without a word.
        DescartaLoRehusado(this, false);
        cmdCancelar_Click();
    });
}

// Needs agregaPie first, as it uses both buttons. An index without a row is skipped, and a row
// left out of the list stays enabled.
void DialogoMontos::soloLectura(const QList<int>& indices)
{
    for (int i : indices) {
        if (CajaFoco* c = montos_.value(i)) {
            c->setEnabled(false);
            PonColorFondo(c, colores::kGris);
        }
    }
    grabar_->setEnabled(false);
    cancelar_->setText(QStringLiteral("&Salir"));
}

bool DialogoMontos::totalSinMostrar() const
{
    // Judged on the text kept in textoTotal_, since the box itself may have been blanked;
    // maximumWidth is the fixed width agregaPie gave it.
    return total_ && (rt::AmountOf(textoTotal_).atLimit() || ui::boxWidthForText(total_, textoTotal_) > total_->maximumWidth());
}

void DialogoMontos::ponTotal(const QString& texto)
{
    if (!total_)
        return;
    // Stored before the test below, which reads it, and kept whole even when the box is left
    // blank.
    textoTotal_ = texto;
    total_->setText(totalSinMostrar() ? QString() : texto);
}

bool DialogoMontos::rehusaDesbordamiento(int casilla) const
{
    if (!totalSinMostrar())
        return false;
    MuestraErrorTecnico(DesbordamientoCasillas({casilla}));
    return true;
}

void DialogoMontos::cmdCancelar_Click()
{
    reject();
}

void DialogoMontos::closeEvent(QCloseEvent* event)
{
    // The close box leaves as Cancelar does.
    if (!isVisible()) {
        QDialog::closeEvent(event);
        return;
    }
    // Qt must not close the dialog itself: the pressed exit button does so through
    // cmdCancelar_Click, so an override with work to do on leaving still runs.
    event->ignore();
    (void)PulsaSalida(this);
}

void DialogoMontos::keyPressEvent(QKeyEvent* event)
{
    // QDialog's own Escape calls reject() directly and would skip an override of cmdCancelar_Click
    // that writes something back.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        (void)PulsaSalida(this);
        return;
    }
    QDialog::keyPressEvent(event);
}

void DialogoMontos::TxtMonto_KeyPress(int i, int& tecla)
{
    if (tecla == rt::key::Enter)
        montos_.value(i)->siguienteCampo();
    tecla = FiltraTeclaMontoEntero(tecla, montos_.value(i)->limit());
}

void DialogoMontos::TxtMonto_GotFocus(int i)
{
    CajaFoco* c = montos_.value(i);
    c->setLimit(10);
    c->setText(rt::Format(c->text(), QStringLiteral("#########0")));
}

void DialogoMontos::TxtMonto_LostFocus(int i)
{
    CajaFoco* c = montos_.value(i);
    // Widened before the separators go in: 1234567 comes back as 1,234,567.
    c->setLimit(13);
    c->setText(rt::Format(c->text(), QStringLiteral("#,###,###,##0")));
}
