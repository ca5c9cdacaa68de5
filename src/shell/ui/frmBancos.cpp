#include "shell/ui/frmBancos.h"
#include "platform/ui/Grid.h"
#include <QPushButton>
// Provisional body.
frmBancos::frmBancos(QWidget* parent) : QDialog(parent), grid_(new ui::Grid(this)), cmdSalir_(new QPushButton(this)) {}
void frmBancos::showEvent(QShowEvent* e) { QDialog::showEvent(e); }
