#pragma once

#include <QDialog>

class EstadoAplicacion;
class QLabel;
class QLineEdit;
class QPushButton;

// About box: "Versión 1.0" and "Actualizado al " with the date of parameter 856.
class frmAcercade : public QDialog {
    Q_OBJECT
public:
    explicit frmAcercade(const EstadoAplicacion& estado, QWidget* parent = nullptr);

    QLineEdit* TxtFecha() const { return txtFecha_; }
    QLineEdit* txtVersion() const { return txtVersion_; }
    QPushButton* cmdAceptar() const { return cmdAceptar_; }

private:
    QLineEdit* txtFecha_;
    QLineEdit* txtVersion_;
    QPushButton* cmdAceptar_;
};
