#include "shell/ui/frmAcercade.h"
#include <QLineEdit>
#include <QPushButton>
// Provisional body.
frmAcercade::frmAcercade(QWidget* parent) : QDialog(parent), txtFecha_(new QLineEdit(this)), txtVersion_(new QLineEdit(this)), cmdAceptar_(new QPushButton(this)) {}
