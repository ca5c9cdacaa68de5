#pragma once

// State of a register window without widgets: the controls by their names in the system
// ("TxtNumRUC", "CmdITF(0)", "Label1(2)") with text, enabled, visible, colour, typing limit and
// combo items, the caption, and the control that is to take the focus. The windows mirror it; the
// tests read it.

#include "platform/runtime/Formulario.h"

#include <QMap>
#include <QString>
#include <QStringList>

// Colours as the windows paint them (&H00BBGGRR; system colours &H800000xx).
inline constexpr qint64 kGrisClaro = colores::kGris;              // disabled by the window's load
inline constexpr qint64 kColorBoton = colores::kBotonSistema;     // disabled by a choice of the user
inline constexpr qint64 kColorVentana = colores::kVentanaSistema; // an enabled field
inline constexpr qint64 kColorDiseno = -1;                        // as designed

class ModeloVentana {
public:
    struct Control {
        QString texto;
        bool habilitado = true;
        bool visible = true;
        qint64 color = kColorDiseno;
        int maxLength = -1; // -1: as designed
        QStringList items;  // combos
        int indice = -1;    // combo selection
    };

    virtual ~ModeloVentana() = default;

    Control& c(const QString& nombre) { return controles_[nombre]; }
    const Control& c(const QString& nombre) const;
    const QMap<QString, Control>& controles() const { return controles_; }

    QString texto(const QString& nombre) const { return c(nombre).texto; }
    void setTexto(const QString& nombre, const QString& t) { c(nombre).texto = t; }
    bool habilitado(const QString& nombre) const { return c(nombre).habilitado; }
    void setHabilitado(const QString& nombre, bool v) { c(nombre).habilitado = v; }
    bool visible(const QString& nombre) const { return c(nombre).visible; }
    void setVisible(const QString& nombre, bool v) { c(nombre).visible = v; }
    void setColor(const QString& nombre, qint64 color) { c(nombre).color = color; }
    qint64 color(const QString& nombre) const { return c(nombre).color; }
    void setMaxLength(const QString& nombre, int v) { c(nombre).maxLength = v; }
    int maxLength(const QString& nombre) const { return c(nombre).maxLength; }
    // Disabled and painted.
    void deshabilita(const QString& nombre, qint64 color)
    {
        setHabilitado(nombre, false);
        setColor(nombre, color);
    }

    // Combos: items and selection; the text of the selected item ("" when none).
    void setItems(const QString& nombre, const QStringList& items);
    QString textoCombo(const QString& nombre) const;
    // Selects the first item whose first `largo` characters, trimmed, equal the trimmed value;
    // -1 (no selection) when none does.
    int seleccionaEnCombo(const QString& nombre, const QString& valor, int largo);

    // The control that takes the focus after the action in hand, when it is enabled.
    void pideFoco(const QString& nombre);
    QString foco;

    QString titulo;       // the window caption
    int ayuda = 0;        // help topic
    bool cerrada = false; // the window unloads

private:
    QMap<QString, Control> controles_;
};
