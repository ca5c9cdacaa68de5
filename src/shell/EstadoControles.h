#pragma once

// The state of a window's controls without widgets, shared by the declaration window and the
// registers: each control by its name in the system ("TxtNumRUC", "optSom(1)", "CmdITF(0)") with
// its text, enabled and visible flags, background colour, typing limit, option or check value and
// combo items. The windows mirror it with ReflejaControl (declaration/ui/Controles.h); the tests
// read it.

#include "platform/runtime/Formulario.h"

#include <QLatin1Char>
#include <QLatin1String>
#include <QMap>
#include <QString>
#include <QStringList>

namespace ctl {

// The classes that make control names, each defined in its header of names: the declaration window's
// (declaration/model/ControlesVentana.h), the withholding and the payment registers'
// (registers/withholding/NombresRetencion.h, registers/payments/NombresPagos.h). Each is defined by the
// product, so no other file can define one of them to make names of its own.
struct NombresVentana;
struct NombresRetencion;
struct NombresPagos;

// A control's name, declared once per window family as a constant (ControlesVentana.h for the
// declaration window, NombresRetencion.h and NombresPagos.h for the registers), or an element of a
// control array declared so (kOptSom.en(1) is "optSom(1)"). The model and the windows take names
// only of this type: a text never becomes a name on its way there, and a name is made only by the
// classes of those headers (the constructor from a text is theirs alone), so a misspelt name does not
// compile. A name reads as its text wherever a text is wanted
// (an object name, a key, a message).
class Nombre {
public:
    // Element i of the control array of this name ("Label1" -> "Label1(3)").
    constexpr Nombre en(int i) const { return Nombre(grupo_, i); }

    QString texto() const
    {
        QString t(grupo_);
        if (indice_ >= 0)
            t += QLatin1Char('(') + QString::number(indice_) + QLatin1Char(')');
        return t;
    }
    operator QString() const { return texto(); }

    friend bool operator==(const Nombre& a, const Nombre& b) { return a.texto() == b.texto(); }
    friend bool operator==(const Nombre& a, const QString& b) { return a.texto() == b; }

private:
    // Only a string literal, and only by the classes of the headers of names: Nombre n = "TxtNumRUC", a
    // literal passed where a name is taken and ctl::Nombre("TxtNumRUX") written anywhere else, whatever
    // else is passed with it and whatever file it is in, do not compile.
    template <qsizetype N>
    explicit consteval Nombre(const char (&texto)[N]) : grupo_(texto, N - 1)
    {}
    friend struct NombresVentana;
    friend struct NombresRetencion;
    friend struct NombresPagos;

    constexpr Nombre(QLatin1String grupo, int indice) : grupo_(grupo), indice_(indice) {}

    QLatin1String grupo_;
    int indice_ = -1; // -1: the name itself, no element
};

// Name of element i of a control array ("optSom(1)").
constexpr Nombre Elemento(Nombre grupo, int i)
{
    return grupo.en(i);
}

} // namespace ctl

// Typing limits: a control keeps the limit it was designed with until the model gives one.
inline constexpr int kLimiteDiseno = -1;
inline constexpr int kSinLimite = 0;

struct EstadoControl {
    QString texto; // text or caption
    bool habilitado = true;
    bool visible = true;
    qint64 colorFondo = colores::kDiseno;
    int valor = 0;                 // option button (1 on), check box (0/1) or scroll bar
    QStringList items;             // combo items
    int listIndex = -1;            // combo selection
    QString codigoSinItem;         // a stored code no item carries, kept while nothing is selected
    int maxLength = kLimiteDiseno; // text box: characters that can be typed (kSinLimite: any)
    int top = -1;                  // layout position in twips (-1: as designed)
    int left = -1;
};

class ModeloControles {
public:
    // The state of a control; a static empty state for a name the model never wrote.
    const EstadoControl& control(ctl::Nombre nombre) const;
    // The state to change (created on first use).
    EstadoControl& cambia(ctl::Nombre nombre) { return controles_[nombre.texto()]; }
    bool contiene(ctl::Nombre nombre) const { return controles_.contains(nombre.texto()); }
    // Every control's state by its name's text.
    const QMap<QString, EstadoControl>& controles() const { return controles_; }

    // ---- combos ----
    // Selects an item (-1: none; out of range is none) and drops the kept code; true when the
    // selection changed.
    bool setListIndex(ctl::Nombre nombre, int indice);
    // The text of the selected item ("" without a selection).
    [[nodiscard]] QString textoCombo(ctl::Nombre nombre) const;
    // The index of the first item whose first `largo` characters, trimmed, equal the trimmed value
    // (-1 when none does).
    [[nodiscard]] static int BuscaEnCombo(const QStringList& items, const QString& valor, int largo);
    // After selecting by value: a value no item carries is kept as the combo's code (a stored code
    // missing from the list, imported or dropped from the parameters) until an item is chosen or
    // the selection is cleared.
    void guardaCodigoSinItem(ctl::Nombre nombre, const QString& valor, int elegido);
    // The code the combo holds: the first `largo` characters of the chosen item, else the kept code.
    [[nodiscard]] QString codigoCombo(ctl::Nombre nombre, int largo) const;

private:
    QMap<QString, EstadoControl> controles_;
};
