#pragma once

#include <QDialog>

class QPushButton;
namespace ui { class Grid; }

// The read-only parameter lists of the Consultas menu, by nTipoConsulta: 1 professions, 2 banks,
// 3 tax units.
class frmBancos : public QDialog {
    Q_OBJECT
public:
    explicit frmBancos(QWidget* parent = nullptr);

    ui::Grid* grdBancos() const { return grid_; }
    QPushButton* CmdSalir() const { return cmdSalir_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    ui::Grid* grid_;
    QPushButton* cmdSalir_;
};
