#pragma once

// What of a window's content does not show at its present size, found without knowing the window.

#include <QStringList>

class QWidget;

// Lets the posted layout requests and paints of the windows run.
void Asienta();

// One line per fault: a child lying outside its parent's area (children of a scrolled view
// excepted); a label, button or frame title whose text does not fit; a tab strip that needs its
// scroll arrows; a toolbar or menu bar that hides items behind its overflow; a grid column whose
// heading is cut or lies beyond the grid's edge, or whose cells cut a row's text made as wide as its
// shape allows (each letter and digit the widest of its kind); a text box that cuts the widest text
// it can be typed (its length limit filled with the widest character its key filter lets through)
// or its present text made as wide (a computed or listed value included); a closed drop-down list
// that cuts one of its items, or a drop-down list narrower than its longest item;
// a window larger than its screen. Every tab of every tab control is looked at in turn, without
// the tab controls' signals, and the tabs shown before are put back.
QStringList ContenidoCortado(QWidget* ventana);

// Where a control stands in its window: its name after those of the named containers it is in ("fraX/txtY").
QString Ruta(const QWidget* w);
