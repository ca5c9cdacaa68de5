#pragma once

#include "shell/ControlesHost.h"

#include <QWidget>

class EstadoAplicacion;
class QComboBox;
class QLineEdit;

// The host's payment-method control: method (none, cheque, cash), bank, cheque number and amount.
// Each property returns what was last written or chosen.
class FormaDePagoXDV : public QWidget, public InterfazFormaDePago {
    Q_OBJECT
public:
    // The banks offered come from list 004 of the state's database when it is open.
    explicit FormaDePagoXDV(const EstadoAplicacion& estado, QWidget* parent = nullptr);

    void setNumcheque(const QString& v) override;
    [[nodiscard]] QString numcheque() const override;
    void setBanco(const QString& v) override;
    [[nodiscard]] QString banco() const override;
    void setFormapago(const QString& v) override;
    [[nodiscard]] QString formapago() const override;
    void setImporte(const QString& v) override;
    [[nodiscard]] QString importe() const override;
    void setHabilitado(bool v) override;
    bool habilitado() const override;

    // Bank codes offered (code, name); by default list 004 of PARAM when the database is open.
    void setBancos(const QList<QPair<QString, QString>>& bancos);

    QComboBox* cboFormaPago() const { return cboForma_; }
    QComboBox* cboBanco() const { return cboBanco_; }
    QLineEdit* txtCheque() const { return txtCheque_; }
    QLineEdit* txtImporte() const { return txtImporte_; }

signals:
    void cambio();

private:
    void actualizaEstado();

    QComboBox* cboForma_;
    QComboBox* cboBanco_;
    QLineEdit* txtCheque_;
    QLineEdit* txtImporte_;
    QString banco_;
    QString numcheque_; // as written or typed; the box may show it cut to its typing limit
    QString formapago_ = QStringLiteral("XX");
    bool habilitado_ = true;
};
