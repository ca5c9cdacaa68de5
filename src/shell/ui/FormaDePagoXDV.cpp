/*
 * Lets the user choose how to pay and, for a cheque, the bank and number, and keeps those choices
 * in members apart from the boxes. User changes flow from the boxes through the connected handlers
 * into the members and then out as the signal cambio. The setters go the other way, writing the
 * member and then the box without emitting cambio. Both paths for the payment method end in
 * actualizaEstado, which decides what can be edited.
 */
#include "shell/ui/FormaDePagoXDV.h"

#include "shell/ModGen.h"

#include "platform/runtime/Strings.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/TextBox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {
// Parallel to the entries of cboForma_: index 1 is "C" and shows "Cheque". Both lists must keep
// the same order and length.
const QStringList kCodigosForma = {QStringLiteral("XX"), QStringLiteral("C"), QStringLiteral("E")};
}

FormaDePagoXDV::FormaDePagoXDV(const EstadoAplicacion& estado, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FormaDePagoXDV1"));
    auto* rejilla = new QGridLayout(this);
    rejilla->setContentsMargins(0, 0, 0, 0);

    cboForma_ = new QComboBox(this);
    cboForma_->setObjectName(QStringLiteral("cboFormaPago"));
    cboForma_->addItems({QStringLiteral("Ninguna"), QStringLiteral("Cheque"), QStringLiteral("Efectivo")});
    cboBanco_ = new QComboBox(this);
    cboBanco_->setObjectName(QStringLiteral("cboBanco"));
    // Typed like every box: through its limit, no text from a key with Ctrl, Alt or Meta, no paste.
    txtCheque_ = new ui::TextBox(this);
    txtCheque_->setObjectName(QStringLiteral("txtCheque"));
    txtCheque_->setMaxLength(15);
    txtImporte_ = new QLineEdit(this);
    txtImporte_->setObjectName(QStringLiteral("txtImporte"));
    ui::showAsReadOnly(txtImporte_);
    txtImporte_->setAlignment(Qt::AlignRight);

    rejilla->addWidget(new QLabel(QStringLiteral("Forma de pago:"), this), 0, 0);
    rejilla->addWidget(cboForma_, 0, 1);
    rejilla->addWidget(new QLabel(QStringLiteral("Banco:"), this), 1, 0);
    rejilla->addWidget(cboBanco_, 1, 1);
    rejilla->addWidget(new QLabel(QStringLiteral("Nro. Cheque:"), this), 2, 0);
    rejilla->addWidget(txtCheque_, 2, 1);
    rejilla->addWidget(new QLabel(QStringLiteral("Importe a pagar:"), this), 3, 0);
    rejilla->addWidget(txtImporte_, 3, 1);

    if (estado.dbBase) {
        QList<QPair<QString, QString>> bancos;
        // The items are fixed-width text: the code comes from the first 12 characters, trimmed and
        // cut to two, and the name from position 18 on. Entries with a blank code or "00" are left
        // out, as setBancos adds its own empty choice.
        const QStringList items = ValorOMuestraError(ItemsComboCodigo(estado, QStringLiteral("004"), QStringLiteral("*"), 36, 1, false));
        for (const QString& item : items) {
            const QString codigo = rt::Left(rt::Trim(rt::Left(item, 12)), 2);
            if (codigo.isEmpty() || codigo == QLatin1String("00"))
                continue;
            bancos.append({codigo, rt::Trim(rt::Mid(item, 18))});
        }
        setBancos(bancos);
    }

    // Connected only after the boxes are filled, so filling them does not emit cambio.
    connect(cboForma_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0 && i < kCodigosForma.size())
            formapago_ = kCodigosForma[i];
        actualizaEstado();
        emit cambio();
    });
    connect(cboBanco_, &QComboBox::currentIndexChanged, this, [this](int i) {
        banco_ = i >= 0 ? cboBanco_->itemData(i).toString() : QString();
        emit cambio();
    });
    // textEdited fires for the user's typing but not for setText, so setNumcheque does not come
    // back through here and lose text beyond the box's limit.
    connect(txtCheque_, &QLineEdit::textEdited, this, [this](const QString& texto) {
        numcheque_ = texto;
        emit cambio();
    });
    actualizaEstado();
}

void FormaDePagoXDV::setBancos(const QList<QPair<QString, QString>>& bancos)
{
    // The chosen code is saved to find it again in the new list. If it is missing, the box shows
    // the empty entry while banco_ keeps the code.
    const QString actual = banco_;
    // Without the blocker, clear and addItem would run the index handler and overwrite banco_.
    const QSignalBlocker bloqueo(cboBanco_);
    cboBanco_->clear();
    cboBanco_->addItem(QString(), QString());
    for (const auto& b : bancos)
        cboBanco_->addItem(b.first + QStringLiteral(" - ") + b.second, b.first);
    const int i = cboBanco_->findData(actual);
    cboBanco_->setCurrentIndex(i >= 0 ? i : 0);
}

void FormaDePagoXDV::setNumcheque(const QString& v)
{
    numcheque_ = v;
    // The box cuts the text to 15 characters, so an 18-character number shows 15 while numcheque
    // still returns all 18.
    txtCheque_->setText(v);
}
QString FormaDePagoXDV::numcheque() const { return numcheque_; }

void FormaDePagoXDV::setBanco(const QString& v)
{
    banco_ = v;
    const QSignalBlocker bloqueo(cboBanco_);
    const int i = cboBanco_->findData(v);
    if (i >= 0) {
        cboBanco_->setCurrentIndex(i);
    } else {
        // A code not in the list is kept as it was written.
        cboBanco_->addItem(v, v);
        // The added entry is the last one, hence count - 1. It lasts until setBancos next rebuilds
        // the list.
        cboBanco_->setCurrentIndex(cboBanco_->count() - 1);
    }
}
QString FormaDePagoXDV::banco() const { return banco_; }

void FormaDePagoXDV::setFormapago(const QString& v)
{
    formapago_ = v;
    const QSignalBlocker bloqueo(cboForma_);
    const int i = int(kCodigosForma.indexOf(v));
    // An unknown code shows the first entry, but formapago still returns it as written.
    cboForma_->setCurrentIndex(i >= 0 ? i : 0);
    // Needed here because the blocked signal keeps the index handler from updating the enabled
    // boxes.
    actualizaEstado();
}
QString FormaDePagoXDV::formapago() const { return formapago_; }

void FormaDePagoXDV::setImporte(const QString& v) { txtImporte_->setText(v); }
QString FormaDePagoXDV::importe() const { return txtImporte_->text(); }

void FormaDePagoXDV::setHabilitado(bool v)
{
    habilitado_ = v;
    actualizaEstado();
}
bool FormaDePagoXDV::habilitado() const { return habilitado_; }

void FormaDePagoXDV::actualizaEstado()
{
    cboForma_->setEnabled(habilitado_);
    // Bank and cheque number can be edited only with method "C". Changing to another method
    // disables them but keeps their values.
    const bool cheque = formapago_ == QLatin1String("C");
    cboBanco_->setEnabled(habilitado_ && cheque);
    txtCheque_->setEnabled(habilitado_ && cheque);
}
