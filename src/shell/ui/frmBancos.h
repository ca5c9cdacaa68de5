#pragma once

#include <QDialog>

class EstadoAplicacion;
class QPushButton;
namespace ui {
class Grid;
}

// The read-only parameter lists of the Consultas menu, by the state's nTipoConsulta: professions,
// banks or tax units.
class frmBancos : public QDialog {
    Q_OBJECT
public:
    explicit frmBancos(const EstadoAplicacion& estado, QWidget* parent = nullptr);

    ui::Grid* grdBancos() const { return grid_; }
    QPushButton* CmdSalir() const { return cmdSalir_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    ui::Grid* grid_;
    QPushButton* cmdSalir_;
};
