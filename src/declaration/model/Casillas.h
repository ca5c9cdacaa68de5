#pragma once

// Catalogue of the declaration window's boxes: which boxes exist, how they are listed, stored and
// edited. Pure data and pure functions; the live state of the boxes is Frm0728Modelo.

#include "platform/runtime/Decimal.h"
#include "platform/runtime/Formulario.h"

#include <QString>
#include <QVector>

#include <array>

namespace casillas {

// Every element of the TxtValor array (160 boxes), ascending.
const QVector<int>& Existentes();
[[nodiscard]] bool Existe(int casilla);

// aListaCasillas: the 142 stored boxes in list order (eight numbers occur twice): the boxes the save
// writes, and the boxes a sent declaration greys.
constexpr int kNumListaCasillas = 142;
const std::array<int, kNumListaCasillas>& ListaCasillas();

// Design state of a box as the window is created.
enum class Diseno { Calculada,
                    Asistida,
                    Digitada,
                    Oculta,
                    OcultaAsistida,
                    OcultaCalculada,
                    Texto };
[[nodiscard]] Diseno DisenoInicial(int n);

// Boxes read as absolute values by Vale (deductions and credits).
[[nodiscard]] bool EsAbsoluta(int n);

// Boxes whose key press opens a register or dialog (200 and 201 included).
const QVector<int>& Asistidas();
[[nodiscard]] bool EsAsistida(int n);

// Boxes kept enabled by the read-only view of a sent declaration.
[[nodiscard]] bool ConservaEnVistaEnviada(int n);

// Editing class of a box.
enum class Clase {
    MontoSimple,     // plain amount
    MontoParentesis, // deduction, credit or payment shown between parentheses
    Devolucion,      // refund choice "1" / "2"
    MontoPagar,      // amount to pay
    Ruc,             // RUC number
    Documento,       // document number tied to a document-type combo
    Nombre,          // names
    TotalDesglose,   // 200 and 201
    General
};
[[nodiscard]] Clase ClaseDe(int n);
// The amount to pay as the payment method shows it: separators, a negative amount between
// parentheses, "" for a text that is no number, a text beyond the range as it is; the same whether
// computed or read back.
QString FormatoImporte(const QString& importe);
// Document-type combo index paired with a document-number box (208 -> 204 ...), 0 when none.
[[nodiscard]] int ComboTipoDoc(int n);
// Boxes that keep their own length limit on entering (no MaxLength 12).
[[nodiscard]] bool ExentaLongitud(int n);

// DET storage.
// Boxes stored exactly as typed (texts, names 815-835, co-owners 400-499).
[[nodiscard]] bool SeGuardaComoTexto(int n);
// I_VALOR of a box value, as the save writes it: whole units with "###########0" unless the box
// is stored as typed or the value does not read as a number. Empty when no row is to be written
// (blank, "________", "__/__/____"). Two texts of a box hold the same value when this is the same.
[[nodiscard]] QString ValorAlmacenado(int n, const QString& valor);
// The box keeps an amount and its text reads beyond the range of the exact numbers (at the limit,
// rt::Decimal::atLimit): what no box stores nor shows as a number inside the range. Such a text
// stays as it is in the box, and computations from it stay at the limit.
[[nodiscard]] bool FueraDeRango(int n, const QString& valor);
// The box keeps an amount and its text is one the box cannot take: beyond the range (FueraDeRango),
// or inside it with more whole digits, once rounded to whole units, than the widest amount the box
// can reach (edicion::MontoMasAncho; a box whose widest sample is no amount is not concerned), or
// negative in the amount to pay 598 (the sum of amounts to pay, none of them negative). No
// typing, list, dialog or computation of the box gives such an amount, nor does its width show it:
// only another program stores one. It stays in the box as it is until the preparer types another.
[[nodiscard]] bool ExcedeCasilla(int n, const QString& valor);
// The sign a box's register list or detail window gives the total it writes, where the box shows it
// otherwise: +1 for the credits whose total is written plain (foreign tax credit 122, advance
// payments 127, withholdings 130, 131, 355, 359, donations 519, ITF 522, payments 128 and 358, norms
// 132 and 157, previous-year balances 125 and 156), which the box shows between parentheses like a
// typed credit; 0 for any other box (its text gives the sign: 117 and 133 are written between
// parentheses). The stored value keeps the list's sign.
[[nodiscard]] int SignoDeLista(int n);
// I_VALOR of a box holding the number `valor`: whole units with "###########0", with the sign of the
// box's list when it has one.
[[nodiscard]] QString EnteroAlmacenado(int n, const rt::Decimal& valor);
[[nodiscard]] bool SinFila(const QString& valor);
// "01", or "05" for the amounts to pay 166, 168 and 366.
[[nodiscard]] QString IdCasilla(int n);
// Three-digit box text: 2 -> "002" (the form's own, platform/runtime/Formulario.h).
using ::NumeroCasilla;

// Names typed whole into one box row: the taxpayer or legal representative (811 to 813), the
// spouse (814, 815, 890).
[[nodiscard]] bool NombreEnUnaFila(int n);
// Characters a long name of boxes 817 to 825 keeps: two stored halves of 15.
inline constexpr int kLargoNombrePartido = 30;
// Long names 817-825 are stored in 15-character halves; the second half goes under this box
// (827..835, except 891 for 818 and 892 for 820). 0 for other boxes.
[[nodiscard]] int CasillaSegundaMitad(int n);
// The first or second 15-character piece of a name (a name over 30 characters loses the rest).
[[nodiscard]] QString PrimeraMitad(const QString& nombre);
[[nodiscard]] QString SegundaMitad(const QString& nombre);

} // namespace casillas
