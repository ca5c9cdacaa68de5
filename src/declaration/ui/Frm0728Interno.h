#pragma once

// What the source files of the declaration window share: the headers they use, the names of the
// controls and the window's data rules, the two small widget makers of its layouts and the help
// topics of its tabs and dialogs. Private to this folder.

#include "declaration/model/Casillas.h"
#include "declaration/model/ControlesVentana.h"
#include "declaration/model/Edicion.h"
#include "declaration/model/ReglasVentana.h"
#include "declaration/store/AlmacenDeclaracion.h"
#include "declaration/store/AperturaVentana.h"
#include "declaration/store/ReglasConsistencia.h"
#include "declaration/store/VentanaSobreModelo.h"
#include "declaration/ui/Controles.h"
#include "declaration/ui/Dialogos.h"
#include "declaration/ui/Frm0728.h"
#include "declaration/ui/VentanasDeclaracion.h"

#include "shell/AppState.h"
#include "shell/ComponenteUtilitario.h"
#include "shell/ControlesHost.h"
#include "shell/ModGen.h"
#include "shell/ui/FormaDePagoXDV.h"
#include "shell/ui/ModCombo.h"

#include "platform/db/Recordset.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/MessageService.h"
#include "platform/runtime/Strings.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridBinding.h"
#include "platform/ui/MaskedBox.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/Units.h"
#include "platform/ui/WindowGeometry.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFile>
#include <QFocusEvent>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

namespace frm0728 {

// A titled frame.
QGroupBox* marco(const QString& titulo, QWidget* padre);
// The bold box-number label of a row.
QLabel* numero(int n, QWidget* padre);

} // namespace frm0728

using rt::Trim;
