#pragma once

// The print job of a declaration: the three pages of the printed declaration and the annexes the
// user ticked, written as one spool file through ImpLinea. Window-free: the print chooser gives
// the declaration, its boxes and the options; tests read the file back with LectorSpool.

#include "printing/ConsultasImpresion.h"
#include "printing/EntornoImpresion.h"
#include "printing/ImpLinea.h"

#include <QString>

#include <functional>

class QIODevice;
namespace db {
class Recordset;
}

// The texts of the "Impresión" box for a failure of a job or of a print: fixed texts for 20545,
// 482 and 380, else "Error Técnico : ( n) " and the description.
[[nodiscard]] QString TextoErrorImpresion(int numero, const QString& descripcion);
// Shows it (critical icon, title "Impresión").
void MensajeErrorImpresion(int numero, const QString& descripcion);

// The characters an amount cell of the printed declaration takes: 16 for a negative amount, else 15.
[[nodiscard]] int AnchoImporteCasilla(const QString& valor);
// Amount cell of the printed declaration: the stored box text formatted with
// "###,###,###,##0;(###,###,###,##0)" and right-aligned to AnchoImporteCasilla.
[[nodiscard]] QString ImporteCasilla(const QString& valor);

// The advance of a character of the report font (Courier New: 0.6 em) in twips, at `tamano` points.
constexpr int AnchoCaracter(int tamano) { return 12 * tamano; }

class ImpRep {
public:
    ImpRep(ConsultasImpresion& consultas, const CasillasImpresion& casillas, const OpcionesImpresion& opciones,
           const std::optional<rt::Decimal>& uit);

    // Writes the whole job onto an open device (EjecutaImpresion makes it in memory before its file is
    // registered). Throws ErrorSpool on a failure.
    void ImprimeDeclaracion(QIODevice* salida);

    // Sheets written by the last job.
    [[nodiscard]] int iNroHojas() const { return imp_.iNroHojas; }

    // The pieces of the job, each appending to the open output.
    void ImprimeHoja1();
    void ImprimeHoja2();
    void ImprimeHoja3();
    void ImprimeAnexo200();
    void ImprimeDetalle(const QString& sTabla, const QString& sTitulo, const QString& sCasilla);
    void ImprimeDividendos(const QString& sTabla, const QString& sTitulo, int iCasilla);
    void TitulosCasilla(const QString& sCasilla, int iHoja, const QString& sTabla);
    void TitulosTabla(int iHoja, int iY, const QString& sTabla);
    void ImprimeFila(int iHoja, int iY, const db::Recordset& rs, const QString& sTabla, const QString& sCasilla);

    ImpLinea& escritor() { return imp_; }

private:
    // Where a listing is drawn: its right edge, its title (size, x on the first sheet and on the
    // following ones) and the lowest y a row, the count line and the end of the totals may take
    // before they go to a new sheet.
    struct FormatoListado {
        int derecha;
        int tamanoTitulo;
        int xTitulo;
        int xTituloSiguientes;
        int ultimaFila;
        int ultimaCuenta;
        int ultimoPie;
    };
    // The rows of `sTabla` (of box `sCasilla`, "" for all) under the title and the column heads,
    // which a new sheet repeats; then `totales` writes the count and totals at `y` and moves `y`
    // below them.
    void ImprimeListado(const FormatoListado& f, const QString& sTabla, const QString& sTitulo, const QString& sCasilla,
                        const std::function<void(int& y, int hoja, qint64 filas)>& totales);
    void Cabecera(int& hoja, int desplazamiento, const QString& tabla);
    void Etiquetas(bool conNumeroHojas);
    void Texto(int x, int y, const QString& texto, bool negrita, int hoja, int tamano = 8);
    // The amount cell of box `casilla` at x, read as a stored amount (ImporteLeido) and by the box's
    // rule (EntornoImpresion::excedeCasilla): an amount the box cannot take ends the job with numeric
    // overflow naming the box. A value wider than the cell's 15 characters (16 when negative) ends
    // where they end and shrinks until it clears the box-number cell on its left; one wider than the
    // cell at the smallest size ends the job the same way, and nothing of it is drawn.
    void Importe(int x, int y, int casilla, int hoja);
    // A listing's amount, right-aligned to 15 characters at x. One longer than `anchoMaximo`, the
    // widest value its entries take, ends where that one ends: its further characters (a sum the entry
    // computes, a listing's total) stand to the left of x. One longer than `limite`, the widest the
    // listing keeps clear of the pieces beside it, ends the job with numeric overflow naming `donde`.
    void Monto(int x, int y, const QString& monto, int anchoMaximo, int limite, const QString& donde, int hoja,
               int tamano);
    // Box number text at the column's number x, then its amount at the amount x.
    void CasillaEnColumna(int columna, int y, int casilla, int hoja);
    [[nodiscard]] QString Casilla(int n) const { return casillas_.Casilla(n); }

    ConsultasImpresion& consultas_;
    const CasillasImpresion& casillas_;
    OpcionesImpresion opciones_;
    std::optional<rt::Decimal> uit_;
    ImpLinea imp_;
    DatosCabecera cabecera_;
    int iTamanoLetra_ = 8;
};
