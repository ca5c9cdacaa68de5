#pragma once

#include <QDate>
#include <QString>

// The utility component: checks of RUC numbers, texts, dates and periods, key filters, text
// padding, a check character and message boxes.
//
// Key codes are character codes as the text boxes deliver them (ui::KeyFilter): the Unicode value of
// the typed character, 13 for Enter, 8 for Backspace. Every filter returns the code to keep, or 0 to
// drop the key. Enter (13) is always refused; Backspace (8) always passes.
class ComponenteUtilitario {
public:
    virtual ~ComponenteUtilitario() = default;

    // True for 11 digits whose last one is the mod-11 check digit of the first ten
    // (weights 2 to 7 from the right, as DigitoVerificador computes it).
    [[nodiscard]] bool ValidaRuc(const QString& sRuc) const;
    // The text followed by its check character (mod-11 over the character codes, weights 2 to 7
    // from the right; 10 gives "0", 11 gives "1"). Callers keep only the last character.
    [[nodiscard]] QString CaracterControl(const QString& sTexto) const;
    // Exactly iAncho characters: the text cut, or followed by blanks.
    [[nodiscard]] QString CompletaEspacios(const QString& sTexto, int iAncho) const;
    // True for a valid date "dd/mm/yyyy" from sDesde to sHasta, both included.
    [[nodiscard]] bool FechaEnRango(const QString& sFecha, const QString& sDesde, const QString& sHasta) const;
    // True when the text (outer blanks ignored) is not empty and has only letters and digits.
    [[nodiscard]] bool EsAlfanumerico(const QString& sTexto, int iOpcion1 = 0, int iOpcion2 = 0) const;
    // Digits, Backspace, and "." when bDecimal is true.
    [[nodiscard]] int FiltraTeclaNumero(int iTecla, bool bDecimal, int iOpcion1 = 0, int iOpcion2 = 0) const;
    // Letters (accented letters and Ñ included), digits and Backspace.
    [[nodiscard]] int FiltraTeclaAlfanumerico(int iTecla, int iOpcion1 = 0, int iOpcion2 = 0) const;
    // True when the text (outer blanks ignored) is not empty and has only digits; with bDecimal
    // also one "." with a digit on either side of it.
    [[nodiscard]] bool EsNumerico(const QString& sTexto, bool bDecimal = false, int iOpcion1 = 0, int iOpcion2 = 0) const;
    // The text preceded by the fill character up to the width ("1", 2, "0" gives "01"); a longer
    // text comes back whole.
    [[nodiscard]] QString RellenaIzquierda(const QString& sTexto, int iAncho, const QString& sRelleno) const;
    // The code of the upper-case letter for a lower-case letter (ñ and accented letters too),
    // else the code unchanged.
    [[nodiscard]] int TeclaMayuscula(int iTecla) const;
    // Modal message box through rt::messages(): iTipo 1 error (critical icon), 2 question (Yes/No),
    // 3 warning, 4 information; any other kind shows no icon. *piRespuesta (when given) receives
    // 1 for OK or Yes, 0 otherwise.
    void MuestraMensaje(const QString& sMensaje, const QString& sTitulo, int iTipo, int iOpcion1 = 1,
                        int iOpcion2 = 1, int* piRespuesta = nullptr) const;
    // True for a valid period "mm/yyyy" from sDesde ("mm/yyyy") to the month of dHasta.
    [[nodiscard]] bool PeriodoEnRango(const QString& sPeriodo, const QString& sDesde, const QDate& dHasta) const;
    // The same with the last date as "dd/mm/yyyy" (false when it is not a valid date).
    [[nodiscard]] bool PeriodoEnRango(const QString& sPeriodo, const QString& sDesde, const QString& sHasta) const;
    // Letters (accented letters and Ñ included), the blank, the characters ' . - & , of names and
    // Backspace; digits and other signs are refused.
    [[nodiscard]] int FiltraTeclaNombre(int iTecla, int iOpcion = 0) const;
};
