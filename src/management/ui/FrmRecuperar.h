#pragma once

#include <QDialog>

class EstadoAplicacion;
class QLineEdit;
class QPushButton;

// The origin of a restore as the sent list's chosen row shows it.
struct OrigenRecuperacion {
    QString ruc, razonSocial, nroOrden, fechaEnvio, correl;
    QString periodo; // the stored period of the version
};

// "Recuperar Declaración": shows the sent version chosen in the sent list and restores it into the
// working tables (ModRecuperar.h).
class FrmRecuperar : public QDialog {
    Q_OBJECT
public:
    FrmRecuperar(EstadoAplicacion& estado, const OrigenRecuperacion& origen, QWidget* parent = nullptr);

    QLineEdit* TxtRuc() const { return ruc_; }
    QLineEdit* TxtRazon() const { return razon_; }
    QLineEdit* TxtNOrden() const { return orden_; }
    QLineEdit* TxtFechaE() const { return fecha_; }
    QPushButton* CmdGrabar() const { return grabar_; }
    QPushButton* CmdCancelar() const { return cancelar_; }

    void CmdGrabar_Click();

protected:
    void keyPressEvent(class QKeyEvent* event) override;

private:
    EstadoAplicacion& estado_;
    OrigenRecuperacion origen_;
    QLineEdit *ruc_, *razon_, *orden_, *fecha_;
    QPushButton *grabar_, *cancelar_;
};
