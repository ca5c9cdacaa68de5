#pragma once

// Every window of the program opened as the program opens it, each handed to visita() once shown:
// the main window, each window registered with it and with the declaration window, the dialogs that
// the declaration window's assisted boxes open, and the entry window that each list's "&Nuevo"
// opens (a payer's header first names a payer, so that the entry of its lines opens too). The
// windows are found, not named: a window added to a registry is visited too.

#include "support/Anfitrion.h"

#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <functional>

class Frm0728;
class QTabWidget;

// Each tab not yet in `vistas` of each tab control the window shows, made current in turn and handed to
// `visita` (which may walk the window again, down to the tabs it then shows).
void CadaPestanaNueva(QWidget* ventana, QSet<QPair<QTabWidget*, int>>& vistas, const std::function<void()>& visita);

// The tab that holds `w`, of each tab control of the window, made current, so that `w` can be seen and clicked.
void MuestraPestana(QWidget* ventana, QWidget* w);

class QAbstractButton;

class RecorridoVentanas : public VentanaPrueba {
protected:
    void SetUp() override;
    void TearDown() override;

    // A window shown, to be looked at or tried; it is closed or left afterwards by the walk.
    virtual void visita(QWidget* w) = 0;
    // A window run as a dialog, once it and the windows it opens have been visited, as the walk is
    // about to leave it: a walk may leave it itself (its exit, its close box).
    virtual void deja(QWidget* /*w*/) {}
    // Opens the main window and every registered window, each for every state it depends on, and
    // checks that each was visited.
    void recorreTodas();
    // The name of a window as the lists of faults give it.
    static QString Nombre(const QWidget* w);

    // The windows visited, by name.
    QStringList visitadas;
    // While set, a window that opens is closed without a visit (what a test does in a window opened it).
    bool soloCierra = false;

private:
    void marca(QWidget* w);
    static void cierra(QWidget* w);
    static QAbstractButton* botonNuevo(QWidget* w);
    // Fills what a window needs before its "&Nuevo" opens an entry.
    static void preparaNuevo(QWidget* w);
    void ve(QWidget* w);
    void abreLasDeLaDeclaracion(Frm0728& w);

    QSet<QWidget*> vistas_;
    QSet<QWidget*> pulsadas_;
    QTimer vigia_;
};
