#pragma once

// State of a register window without widgets: the controls by their names in the system
// ("TxtNumRUC", "CmdITF(0)", "Label1(2)") with text, enabled, visible, colour, typing limit and
// combo items, the caption, and the control that is to take the focus. The windows mirror it; the
// tests read it.

#include "shell/EstadoControles.h"

#include "platform/db/DbError.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

class ModeloVentana {
public:
    using Control = EstadoControl;

    virtual ~ModeloVentana() = default;

    Control& c(ctl::Nombre nombre) { return controles_.cambia(nombre); }
    const Control& c(ctl::Nombre nombre) const { return controles_.control(nombre); }
    const QMap<QString, Control>& controles() const { return controles_.controles(); }

    [[nodiscard]] QString texto(ctl::Nombre nombre) const { return c(nombre).texto; }
    void setTexto(ctl::Nombre nombre, const QString& t) { c(nombre).texto = t; }
    [[nodiscard]] bool habilitado(ctl::Nombre nombre) const { return c(nombre).habilitado; }
    void setHabilitado(ctl::Nombre nombre, bool v) { c(nombre).habilitado = v; }
    [[nodiscard]] bool visible(ctl::Nombre nombre) const { return c(nombre).visible; }
    void setVisible(ctl::Nombre nombre, bool v) { c(nombre).visible = v; }
    void setColor(ctl::Nombre nombre, qint64 color) { c(nombre).colorFondo = color; }
    [[nodiscard]] qint64 color(ctl::Nombre nombre) const { return c(nombre).colorFondo; }
    void setMaxLength(ctl::Nombre nombre, int v) { c(nombre).maxLength = v; }
    [[nodiscard]] int maxLength(ctl::Nombre nombre) const { return c(nombre).maxLength; }
    // Disabled and painted.
    void deshabilita(ctl::Nombre nombre, qint64 color)
    {
        setHabilitado(nombre, false);
        setColor(nombre, color);
    }

    // Combos: items and selection; the text of the selected item ("" when none).
    void setItems(ctl::Nombre nombre, const QStringList& items);
    void setListIndex(ctl::Nombre nombre, int indice) { controles_.setListIndex(nombre, indice); }
    [[nodiscard]] QString textoCombo(ctl::Nombre nombre) const { return controles_.textoCombo(nombre); }
    // Selects the first item whose first `largo` characters, trimmed, equal the trimmed value;
    // -1 (no selection) when none does, the value then kept as the combo's code.
    int seleccionaEnCombo(ctl::Nombre nombre, const QString& valor, int largo);
    [[nodiscard]] QString codigoCombo(ctl::Nombre nombre, int largo) const { return controles_.codigoCombo(nombre, largo); }

    // The control that takes the focus after the action in hand, when it is enabled.
    void pideFoco(ctl::Nombre nombre);
    // A stored register amount of the open row into `campo` (MontoMostrado: the rule of its column,
    // db::ReadRegisterAmount, with `signo` the row's value of the column that lets it be negative).
    // One the rule refuses is named at once (MuestraErrorTecnico: table, column and stored text) and
    // shown exactly as it is stored; MontosLeidos then refuses the row while the field still shows
    // that text, so the stored row stays until the preparer types another amount there.
    void cargaMonto(ctl::Nombre campo, const QVariant& guardado, const QString& tabla, const QString& columna,
                    const QString& mascara = QStringLiteral("#,###,###,##0.00"), const QVariant& signo = {});
    // Whether every amount cargaMonto could not read has been typed over; the first still shown as
    // stored is named again and takes the focus.
    [[nodiscard]] bool MontosLeidos();
    // Whether the field still shows, as stored, an amount cargaMonto could not read: the field keeps
    // that text (entering or leaving it rewrites nothing and refuses nothing, whatever the window's
    // choices enable) until another amount is typed there, and MontosLeidos names it.
    [[nodiscard]] bool muestraMontoSinLeer(const QString& campo) const;
    // Forgets the amounts of the row last loaded (a new row, a cleared entry).
    void olvidaMontos() { sinLeer_.clear(); }

    QString foco;

    QString titulo;       // the window caption
    int ayuda = 0;        // help topic
    bool cerrada = false; // the window unloads

private:
    struct MontoSinLeer {
        ctl::Nombre campo;
        QString texto;     // what the field showed at the load
        db::DbError error; // the rule's refusal, naming the column
    };
    QList<MontoSinLeer> sinLeer_;
    ModeloControles controles_;
};

// A check that could not be made because a read failed: the read's error shown
// (MuestraErrorTecnico), the focus on the field. Returns false, the check's result.
bool FallaLectura(ModeloVentana& v, const db::DbError& error, ctl::Nombre campo);
