#pragma once

// Combo fillers, drop-down widths and window placement. Items have a fixed layout and are read
// back by character position (see the item builders in shell/ModGen.h).

#include "shell/ModGen.h"

#include <QString>
#include <Qt>

class QComboBox;
class QWidget;

// Adds one item per declarant of SqlContribuyentes("0744"); the combo is not cleared.
void CargaComboContribuyentes(EstadoAplicacion& estado, QComboBox* cbo);
// Adds "", then the list's items by description with the row "99" last; the combo is not cleared.
void CargaComboParametro(const EstadoAplicacion& estado, QComboBox* cbo, const QString& sNumParm, const QString& slike, int iLenFuncion,
                         int iDesde);
// Clears; optional 75-blank item; the document types of list 044 offered at flag position pPosicion.
void LlenaComboTipoDoc(const EstadoAplicacion& estado, QComboBox* cbo, int pPosicion, bool pbElementoBlanco);
// The part of the combo's items that is shown: the fillers whose items carry codes for the program
// after the name (the document type's length and kinds, the declarant's name lengths) keep the
// item's text whole for the code that reads it by position, and show only the name, closed and
// in the list.
inline constexpr int kRolTextoVisible = Qt::UserRole + 77;
// The text shown for item i (the whole item text when no shorter one was set).
[[nodiscard]] QString TextoVisibleCombo(const QComboBox* cbo, int i);
// Item i shows the first nCaracteres of its text, blanks at the end dropped; the combo draws it so.
void MuestraSoloNombre(QComboBox* cbo, int i, int nCaracteres);
// Every item laid out as a document type ("06  -  ", the name padded to 60, then its length and
// kinds) shows only its code and name.
void MuestraSoloNombresTipoDoc(QComboBox* cbo);
// Selects the first item, then each item in turn until the trimmed first iLargo characters equal
// the trimmed value. Each item passed raises the combo's activated signal (the click of the
// windows' handlers). Without a match nothing is selected and no click is raised. An empty combo
// is left alone.
void SeleccionaEnCombo(QComboBox* cbo, const QString& sValor, int iLargo);

// Average width in pixels of a character of the window's font (52 letters divided by 52).
[[nodiscard]] int AnchoPromedioLetra(QWidget* frm);
// Drop-down width = AnchoPromedioLetra × (longest item − 2) pixels (ignored when not positive).
// The list itself is never narrower than its widest item as drawn: no item is cut.
void AjustaAnchoLista(QWidget* frm, QComboBox* cbo);
// Drop-down width = AnchoPromedioLetra × (nCaracteres − 2) pixels (ignored when not positive);
// the list is never narrower than its widest item, as above.
void FijaAnchoLista(QWidget* frm, QComboBox* cbo, int nCaracteres);

// Centres the window on the main window.
void CentraFormulario(QWidget* principal, QWidget* frm);
// Normal state, then left, top, height and width in twips.
void UbicaFormulario(QWidget* frm, int left, int top, int height, int width);
