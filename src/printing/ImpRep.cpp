/*
 * Prints a declaration as spool text: three form pages, then the chosen annexes.
 * ImprimeDeclaracion resets the writer imp_ and runs the pages in order; each writes its tags with
 * Etiquetas, begins its sheet with Cabecera and passes the sheet number it got back to the frames
 * and texts that follow. Amounts go through Importe, which reads the box, refuses what the box
 * cannot take and fits the figure in its column. Failures leave as exceptions in the middle of the
 * job, so lines already written stay on the device. TextoErrorImpresion turns an error number into
 * the text shown to the user.
 */
#include "printing/ImpRep.h"

#include "platform/runtime/Format.h"
#include "platform/runtime/Formulario.h"
#include "platform/runtime/MessageService.h"
#include "platform/runtime/Strings.h"

namespace {

// The second section serves negative values: -521695 becomes (521,695), and 10472900 becomes
// 10,472,900.
const QString kMascaraCasilla = QStringLiteral("###,###,###,##0;(###,###,###,##0)");
const int kAnio = kAnioEjercicio; // the fiscal year the printed labels name

// Layout of pages 1 and 3.
constexpr int kIzquierda = 150;
constexpr int kDerecha = 11000;
// The box-number cell is 400 twips wide; the number starts 50 twips inside it and the amount 100
// past its right edge. Moving one of these means moving the others.
constexpr int kCeldaX1 = 8775;
constexpr int kCeldaX2 = 9175;
constexpr int kEtiquetaX = 250;
constexpr int kNumeroX = 8825;
constexpr int kImporteX = 9275;
constexpr int kAlto = 270;

// Top of grid row k: row 0 is at 2820, row 24 at 2820 + 270 * 24 = 9300.
int TopeFila(int k) { return 2820 + kAlto * k; }

// Page 2: the three box cells and the three amount columns.
struct Columna {
    int celda;   // left edge of the box cell
    int numero;  // x of the box number
    int importe; // x of the amount
};
// Element 0 is a filler, so that columns 1 to 3 are used by their number: first category, second
// category, work and foreign income. Column 3 has the same x values as the single amount column of
// pages 1 and 3.
constexpr Columna kColumnas[4] = {{0, 0, 0}, {4345, 4375, 4825}, {6550, 6600, 7050}, {8775, 8825, 9275}};

// Unmarked gives an empty text; the callers still write its pPos line, so the number of commands
// does not depend on the choice.
QString Marca(bool si) { return si ? QStringLiteral(" X") : QString(); }

// Room an amount may take left of its x: the box-number cell before it ends 80 to 100 twips to the
// left, and ink keeps a few twips clear of its line.
constexpr int kHolguraImporte = 45;
// The smallest size a wide amount shrinks to: the widest amount a box reaches (eighteen digits, between
// parentheses) fits its cell in it, and an amount that does not is no box's (ImpRep::Importe).
constexpr int kTamanoMinimoImporte = 5;

} // namespace

QString TextoErrorImpresion(int numero, const QString& descripcion)
{
    // The known numbers drop `descripcion` for a fixed wording, as happens to the 380 that
    // ImprimeDeclaracion throws for a job without sheets. The others, such as 13 for a missing tax
    // unit, keep their description.
    switch (numero) {
    case 20545:
        return QStringLiteral("La Impresión ha sido Cancelada.");
    case 482:
        return QStringLiteral("No existe una impresora seleccionada.Verifique.");
    case 380:
        return QStringLiteral("No Existe Información a Imprimir.Verifique.");
    default:
        return QStringLiteral("Error Técnico : (") + rt::Str(numero) + QStringLiteral(") ") + descripcion;
    }
}

void MensajeErrorImpresion(int numero, const QString& descripcion)
{
    rt::MsgBox(TextoErrorImpresion(numero, descripcion), rt::MsgButtons::Ok, rt::MsgIcon::Critical,
               QStringLiteral("Impresión"));
}

int AnchoImporteCasilla(const QString& valor)
{
    // The mask fills 15 characters at twelve digits. A negative gets one more so that its closing
    // parenthesis stands past the digits: 521,695 takes eight blanks and (521,695) seven, and both
    // end their digits at character 15.
    return rt::AmountOf(valor).isNegative() ? 16 : 15;
}

QString ImporteCasilla(const QString& valor)
{
    return AlineaDerecha(rt::Format(valor, kMascaraCasilla), AnchoImporteCasilla(valor));
}

ImpRep::ImpRep(ConsultasImpresion& consultas, const CasillasImpresion& casillas, const OpcionesImpresion& opciones,
               const std::optional<rt::Decimal>& uit)
    : consultas_(consultas), casillas_(casillas), opciones_(opciones), uit_(uit)
{
    // The header data is put together once, here, so the declaration and box 28 must be loaded
    // before the object is built. The values follow the field order of DatosCabecera.
    const DeclaracionImpresa& d = consultas_.declaracion();
    cabecera_ = {d.ruc, d.razonSocial, d.nroOrden, d.nroControl, casillas_.Casilla(28)};
}

// ---- the job ----

void ImpRep::ImprimeDeclaracion(QIODevice* salida)
{
    // A new writer starts with a byte count of 0, so a second job does not inherit the size of the
    // first.
    imp_ = ImpLinea(salida);
    imp_.iAnchoLinea = 104;
    imp_.iPaginaReporte = -1;
    imp_.iLineaHoja = 0;
    imp_.iNroHojas = 1;
    if (opciones_.ImprimeDeclaracion()) {
        ImprimeHoja1();
        ImprimeHoja2();
        ImprimeHoja3();
    }
    // Only the flags decide from here on: PideAnexos is not consulted, so flags left set under
    // OpcionImpresion::Declaracion would print their annexes too. Element 0 is not read.
    const auto& a = opciones_.anexos;
    if (a[1]) {
        ImprimeDetalle(QStringLiteral("F0731RETDET"), QStringLiteral("Cuarta Categoría - Casilla 107"), QStringLiteral("107"));
        ImprimeDetalle(QStringLiteral("F0731DETRTA"), QStringLiteral("Cuarta Categoría - Casilla 108"), QStringLiteral("108"));
        ImprimeDetalle(QStringLiteral("F0731DETRTA"), QStringLiteral("Quinta Categoría - Casilla 111"), QStringLiteral("111"));
        ImprimeDetalle(QStringLiteral("F0735RETCAB"), QStringLiteral("Renta Imponible - Casilla 522"), QStringLiteral("522"));
        ImprimeDetalle(QStringLiteral("F0735RETCAB"), QStringLiteral("Renta Imponible - Casilla 519"), QStringLiteral("519"));
    }
    if (a[2])
        ImprimeDetalle(QStringLiteral("F0731PAGOS"), QStringLiteral("Determinación de la deuda - Casilla 133"), QStringLiteral("133"));
    // A table name does not identify a list by itself: F0731DETRTA serves boxes 130 and 131 here,
    // 108 and 111 under flag 1 and 359 under flag 4. The title and the box must therefore be
    // changed together.
    if (a[3]) {
        ImprimeDetalle(QStringLiteral("F0731FEXT"), QStringLiteral("Determinación de la deuda- Casilla 122"), QStringLiteral("122"));
        ImprimeDetalle(QStringLiteral("F0731PAGCTA"), QStringLiteral("Determinación de la deuda - Casilla 127"), QStringLiteral("127"));
        ImprimeDetalle(QStringLiteral("F0731PAGOS"), QStringLiteral("Determinación de la deuda - Casilla 128"), QStringLiteral("128"));
        ImprimeDetalle(QStringLiteral("F0731DETRTA"), QStringLiteral("Determinación de la deuda - Casilla 130"), QStringLiteral("130"));
        ImprimeDetalle(QStringLiteral("F0731DETRTA"), QStringLiteral("Determinación de la deuda - Casilla 131"), QStringLiteral("131"));
    }
    if (a[4]) {
        ImprimeDetalle(QStringLiteral("F0731PAGOS"), QStringLiteral("Determinación de la deuda- Casilla 358"), QStringLiteral("358"));
        ImprimeDetalle(QStringLiteral("F0731DETRTA"), QStringLiteral("Determinación de la deuda- Casilla 359"), QStringLiteral("359"));
    }
    if (a[5]) {
        ImprimeAnexo200();
        ImprimeDetalle(QStringLiteral("F0731NORMAS"), QStringLiteral("Otras rentas exoneradas - Casilla 386"), QStringLiteral("386"));
        ImprimeDetalle(QStringLiteral("F0731NORMAS"), QStringLiteral("Otras rentas inafectas - Casilla 540"), QStringLiteral("540"));
    }
    if (a[6])
        ImprimeDetalle(QStringLiteral("F0731CONDOMI"), QStringLiteral("Información complementaria - Condóminos"), QString());
    if (a[7])
        ImprimeDetalle(QStringLiteral("F0731FIDEI"), QStringLiteral("Información complementaria - Fideicomisos"), QString());
    if (a[8])
        ImprimeDividendos(QStringLiteral("F0724DIVIDEND"), QStringLiteral("DIVIDENDOS PERCIBIDOS"), 0);
    if (a[9]) {
        ImprimeDetalle(QStringLiteral("F0741DETRTA"), QStringLiteral("Segunda Categoría - Casilla 350"), QStringLiteral("350"));
        ImprimeDetalle(QStringLiteral("F0741DETRTA"), QStringLiteral("Segunda Categoría - Casilla 355"), QStringLiteral("355"));
    }
    // iPaginaReporte is the index of the last sheet begun, so after the three form pages alone it
    // is 2 and the count becomes 3. It is set only now because a higher iNroHojas during the job
    // would silence EscribeEtiqueta. When no sheet was begun, -1 + 1 = 0 and the job fails instead
    // of ending as an empty report.
    imp_.iNroHojas = imp_.iPaginaReporte + 1;
    if (imp_.iNroHojas < 1)
        throw ErrorSpool(380, QStringLiteral("No hay hojas que imprimir"));
}

// ---- shared pieces ----

void ImpRep::Cabecera(int& hoja, int desplazamiento, const QString& tabla)
{
    // `hoja` is output only: whatever start value the page gave it, EscribeCabecera replaces it.
    imp_.EscribeCabecera(hoja, desplazamiento, tabla, cabecera_);
}

void ImpRep::Etiquetas(bool conNumeroHojas)
{
    // Runs before Cabecera, so on pages 2 and 3 these lines stand ahead of the pNuevaHoja that
    // opens the sheet. Each tag counts as a line: 4 from page 1, then 3 plus the orientation tag
    // of the header on each of the other two, 12 in all, far below the 83 at which tags would
    // stop.
    imp_.EscribeEtiqueta(EtiquetaSpool::Fuente);
    // The number covers the three form pages and is fixed before anything is printed, so annexes
    // do not change it.
    if (conNumeroHojas)
        imp_.EscribeEtiqueta(EtiquetaSpool::NumeroHojas(3));
    imp_.EscribeEtiqueta(EtiquetaSpool::OrientacionVertical);
    imp_.EscribeEtiqueta(EtiquetaSpool::ColorDeclaracion);
}

void ImpRep::Texto(int x, int y, const QString& texto, bool negrita, int hoja, int tamano)
{
    imp_.EscribePos(x, y, texto, negrita, tamano, hoja);
}

void ImpRep::Importe(int x, int y, int casilla, int hoja)
{
    const QString valor = Casilla(casilla);
    const QString donde = CasillaConValor(casilla, valor);
    (void)ImporteLeido(valor, donde); // no number, or one beyond the range, ends the job
    // Paper takes no box the declaration window refuses: wider than the box reaches, it ends the job.
    const std::function<bool(int, const QString&)>& excede = consultas_.entorno().excedeCasilla;
    // Calling an empty std::function would throw std::bad_function_call, so a missing rule is
    // tested first and ends in the same refusal as an amount that is too wide.
    if (!excede || excede(casilla, valor))
        LanzaImporteMuyAncho(donde);
    // ImporteCasilla pads to `ancho`, so a text that fits has exactly that length and its leading
    // blanks do the right alignment. Only a longer one needs the calculation below.
    const QString texto = ImporteCasilla(valor);
    const int ancho = AnchoImporteCasilla(valor);
    if (texto.size() <= ancho) {
        Texto(x, y, texto, false, hoja);
        return;
    }
    // A wider amount ends where the column's amounts end, in the largest size that keeps it clear of
    // the box-number cell on its left, on the line's baseline; one that fits at no size is refused.
    const int fin = x + ancho * AnchoCaracter(8);
    const int desde = x - kHolguraImporte;
    int tamano = 8;
    // Sizes are tried from 8 down to 5 and the first that fits is kept. The loop also stops at 5
    // when the text is still too wide, hence the second test after it.
    while (tamano > kTamanoMinimoImporte && int(texto.size()) * AnchoCaracter(tamano) > fin - desde)
        --tamano;
    if (int(texto.size()) * AnchoCaracter(tamano) > fin - desde)
        LanzaImporteMuyAncho(donde);
    // A text this long got no padding, so its x is found from the right edge: the end minus length
    // times character width. Each size below 8 moves y down 17 twips; size 6 gives 2 * 17 = 34.
    Texto(fin - int(texto.size()) * AnchoCaracter(tamano), y + (8 - tamano) * 17, texto, false, hoja, tamano);
}

void ImpRep::CasillaEnColumna(int columna, int y, int casilla, int hoja)
{
    // `columna` must be 1 to 3, as it indexes kColumnas. The number is padded to three digits: 15
    // would print as 015.
    Texto(kColumnas[columna].numero, y, rt::Format(casilla, QStringLiteral("000")), false, hoja);
    Importe(kColumnas[columna].importe, y, casilla, hoja);
}

// ---- page 1 ----

namespace {

// One row of page 1 as ImprimeHoja1 reads it. `x` and `negrita` apply to linea1 alone; linea2 goes
// at kEtiquetaX in normal weight. soloMarco has an effect only together with marco. A two-line row
// takes up two grid rows, so the `fila` of the next entry must skip one: 0 is followed by 2.
struct FilaHoja {
    int fila;       // row k of the grid
    int lineas;     // 1, or 2 for a two-line row
    bool marco;     // framed
    bool soloMarco; // framed without the box-number cell
    const char* linea1;
    const char* linea2;
    int casilla; // 0: no box number or amount
    int x;
    bool negrita;
};

// Rows of page 1 in the order their texts are written (texts at the row's top + 60).
const FilaHoja kHoja1[] = {
    {0, 2, true, false, "Rentas por bienes inmuebles o muebles arrendados o subarrendados ", "declarados a TAVRO. (Detalle en la casilla 133) ", 100, 250, false},
    {2, 2, true, false, "Información sobre sus rentas no declaradas, Renta  Mínima Presunta, Mejoras ", "no Reembolsables y/o Renta Ficta ", 102, 250, false},
    {4, 1, true, false, "Total renta bruta                                       Cas. 100 + Cas. 102", nullptr, 501, 250, false},
    {5, 1, true, false, "Deducción                        (20% del monto calculado en la casilla 501)", nullptr, 502, 250, false},
    {6, 1, true, false, "TOTAL RENTA DE PRIMERA CATEGORIA                        Cas. 501 - Cas. 502", nullptr, 503, 250, false},
    {7, 1, true, false, "Pérdidas de ejercicios anteriores                       ", nullptr, 151, 250, false},
    {8, 1, true, false, "TOTAL RENTA IMPONIBLE DE PRIMERA CATEGORIA              Cas. 503 - Cas. 151", nullptr, 515, 250, false},
    {10, 1, false, false, "ASISTENTE CASILLA 102", nullptr, 0, 250, true},
    {11, 1, true, false, "Renta Bruta: No declarada, Renta Mínima Presunta o Mejoras no Reembolsables", nullptr, 557, 250, false},
    {12, 1, true, false, "Cesión Gratuita o a Precio No Determ.(Renta Ficta) de bienes inmuebles o muebles", nullptr, 558, 250, false},
    {13, 1, false, false, "RENTAS DE CAPITAL (SEGUNDA CATEGORIA)", nullptr, 0, 3000, true},
    {14, 1, true, false, "Renta bruta total de Ganancia de Capital Enaj.Valores Mobiliarios ", nullptr, 350, 250, false},
    {15, 1, true, false, "Deducción de 5 UIT ", nullptr, 351, 250, false},
    {16, 1, true, false, "Renta bruta  Cas. 350  -  Cas. 351 ", nullptr, 352, 250, false},
    {17, 1, true, false, "Deducción (20% del monto calculado en la casilla 352) ", nullptr, 353, 250, false},
    {18, 1, true, false, "TOTAL RENTA NETA                                            Cas. 352 - Cas. 353 ", nullptr, 354, 250, false},
    {19, 1, true, false, "Pérdidas de capital por Enajenación  Valores Mobiliarios ", nullptr, 355, 250, false},
    {20, 1, true, false, "Renta Neta de fuente Extranjera por Enaj. Valores Mobiliarios", nullptr, 385, 250, false},
    {21, 1, true, false, "Total Renta Neta Imponible Cas. 354 - Cas. 355 + Cas. 385 ", nullptr, 356, 250, false},
    {22, 1, false, false, "RENTA DE TRABAJO Y FUENTE / EXTRANJERA", nullptr, 0, 3000, true},
    {23, 1, true, true, "CUARTA CATEGORIA ", nullptr, 0, 250, true},
    {24, 2, true, false, "Renta bruta obtenida por el ejercicio individual ", "(Profesión, arte, ciencia u oficio)", 107, 250, false},
    {26, 1, true, false, nullptr, nullptr, 507, 250, false}, // label composed from the tax unit
    {27, 2, true, false, "Renta neta obtenida por ejercic. individual ", "(Profesión,arte,ciencia u oficio) Cas.107 - Cas.507", 508, 250, false},
    {29, 1, true, false, "Otras rentas de cuarta categoría", nullptr, 108, 250, false},
    {30, 1, true, false, "TOTAL RENTAS DE CUARTA CATEGORÍA                    (Cas. 508 + Cas. 108)", nullptr, 509, 250, false},
    {31, 1, true, true, "QUINTA CATEGORIA ", nullptr, 0, 250, true},
    {32, 1, true, false, "TOTAL RENTAS DE QUINTA CATEGORÍA                ", nullptr, 111, 250, false},
    {33, 1, true, false, "TOTAL RENTAS DE CUARTA Y QUINTA CATEGORÍA              Cas. 509 + Cas. 111", nullptr, 510, 250, false},
    {34, 1, true, false, "Deducción de 7 UIT           (Hasta el límite resultante de la casilla 510)", nullptr, 511, 250, false},
    {35, 1, true, false, "TOTAL RENTA NETA DE CUARTA Y QUINTA CATEGORÍA          Cas. 510 - Cas. 511", nullptr, 512, 250, false},
    {36, 1, true, false, "ITF (Hasta renta neta global de fuente peruana sin 5ta Categoría)", nullptr, 522, 250, false},
    {37, 1, true, false, "Donaciones - Hasta el límite resultante de 10% (cas. 512 + cas. 116)", nullptr, 519, 250, false},
    {38, 1, true, false, "Subtotal Cas. 512 - (Cas. 522 + Cas. 519)", nullptr, 513, 250, false},
    {39, 1, true, false, "Pérdidas de ejercicios anteriores", nullptr, 115, 250, false},
    {40, 1, true, false, "Renta neta de fuente extranjera", nullptr, 116, 250, false},
    {41, 1, true, false, "TOTAL RENTA IMPONIBLE DE TRABAJO Y FUENTE EXTRANJERA", nullptr, 517, 250, false},
};

} // namespace

// Walks kHoja1 twice, first for the frames and then for the texts and amounts, so the spool holds
// all row frames ahead of the row texts. A new row needs just a table entry, as long as its grid
// rows are free.
void ImpRep::ImprimeHoja1()
{
    int hoja = 0;
    Etiquetas(true);
    Cabecera(hoja, 0, QString());
    for (const FilaHoja& f : kHoja1) {
        if (!f.marco)
            continue;
        const int t = TopeFila(f.fila);
        // Row 24 has two lines: its top is 9300 and its bottom 9300 + 2 * 270 = 9840, exactly
        // where row 26 begins.
        const int b = t + kAlto * f.lineas;
        imp_.EscribeCuadro(kIzquierda, t, kDerecha, b, hoja);
        if (!f.soloMarco)
            imp_.EscribeCuadro(kCeldaX1, t, kCeldaX2, b, hoja);
    }
    Texto(300, 2340, QStringLiteral("1.- DETERMINACIÓN DE LA RENTA IMPONIBLE "), true, hoja);
    imp_.EscribeCuadro(kIzquierda, 2280, kDerecha, 2550, hoja);
    Texto(3000, 2640, QStringLiteral("RENTAS DE CAPITAL (PRIMERA CATEGORIA)"), true, hoja);
    for (const FilaHoja& f : kHoja1) {
        const int y = TopeFila(f.fila) + 60;
        // linea1 is null for box 507; fromUtf8 makes an empty text of it, which the block below
        // replaces.
        QString linea1 = QString::fromUtf8(f.linea1);
        if (f.casilla == 507) {
            // Without the tax unit the maximum cannot be stated, and the job stops with the frames
            // and the earlier rows already written. The maximum is 24 units: a unit of 1000 would
            // print as 24,000.
            if (!uit_)
                throw ErrorSpool(13, QStringLiteral("No coinciden los tipos (unidad impositiva del ejercicio)"));
            linea1 = QStringLiteral("Deducción  (20% del monto consignado en la casilla 107- Máximo S/. ")
                     + rt::Format(*uit_ * rt::Decimal(24), QStringLiteral("###,##0")) + QStringLiteral(")");
        }
        Texto(f.x, y, linea1, f.negrita, hoja);
        // Row 27 writes its second line ahead of its number and amount, the other two-line rows
        // after them. Nothing changes on paper; only the sequence of spool lines does, which
        // matters when the output is compared with stored pages.
        if (f.fila == 27)
            Texto(kEtiquetaX, y + 270, QString::fromUtf8(f.linea2), false, hoja);
        // Titles have box 0 and get neither number nor amount. In a two-line row both stand on the
        // first line.
        if (f.casilla) {
            Texto(kNumeroX, y, QString::number(f.casilla), false, hoja);
            Importe(kImporteX, y, f.casilla, hoja);
        }
        if (f.linea2 && f.fila != 27)
            Texto(kEtiquetaX, y + 270, QString::fromUtf8(f.linea2), false, hoja);
    }
}

// ---- page 2 ----

void ImpRep::ImprimeHoja2()
{
    int hoja = 1;
    Etiquetas(false);
    Cabecera(hoja, 0, QString());
    const int A = 1, B = 2, C = 3;
    // Draws one row from x1 to the right margin, plus a 400-twip number cell in each column
    // listed. An empty list gives the frame alone.
    auto fila = [&](int x1, int y1, int y2, std::initializer_list<int> celdas) {
        imp_.EscribeCuadro(x1, y1, kDerecha, y2, hoja);
        for (int c : celdas)
            imp_.EscribeCuadro(kColumnas[c].celda, y1, kColumnas[c].celda + 400, y2, hoja);
    };
    imp_.EscribeCuadro(150, 2820, 1350, 3630, hoja);
    fila(150, 2550, 2820, {B, C, A});
    fila(150, 2820, 3630, {B, C, A});
    fila(150, 3630, 3900, {A, B, C});
    // This two-line row takes boxes 367 and 167, in columns 1 and 3; column 2 has no amount and so
    // no cell.
    fila(150, 3900, 4440, {A, C});
    fila(150, 4440, 4710, {A, B, C});
    // From here the rows begin at 1400 and leave the strip from 150 to 1400 for the group heading,
    // which has its own frame down to 8490.
    fila(1400, 4710, 5250, {A, B, C});
    imp_.EscribeCuadro(150, 4710, 1400, 8490, hoja);
    // Six rows, from 5250 to 8490; with the one at 4710 they make seven, one for each call of
    // `credito` below. Another credit needs both a row and a call, and everything under it moves
    // down.
    for (int y = 5250; y < 8490; y += 540)
        fila(1400, y, y + 540, {A, B, C});
    fila(1400, 8490, 8760, {A, B, C});
    imp_.EscribeCuadro(150, 8490, 1400, 9840, hoja);
    fila(1400, 8760, 9570, {A, B, C});
    fila(1400, 9570, 9840, {A, B, C});
    fila(150, 9840, 10650, {A, B, C});
    // Six single rows, in this order: interest, balance of the debt, amount to pay, form of
    // payment, cheque and bank.
    for (int y = 10650; y < 12270; y += 270)
        fila(150, y, y + 270, {A, B, C});
    // Three rows for the balance of the previous year. The 270 twips above them have no row frame
    // and hold the title written at 12330.
    for (int y = 12540; y < 13350; y += 270)
        fila(150, y, y + 270, {B, C});
    imp_.EscribeCuadro(150, 2010, kDerecha, 2550, hoja);
    imp_.EscribeCuadro(6550, 2010, 8775, 2550, hoja);
    imp_.EscribeCuadro(4345, 2010, 6560, 2550, hoja);

    auto t = [&](int x, int y, const QString& s, bool negrita = false) { Texto(x, y, s, negrita, hoja); };
    auto cas = [&](int col, int y, int casilla) { CasillaEnColumna(col, y, casilla, hoja); };
    // A credit of two lines and its box in one column.
    auto credito = [&](int y, const QString& linea1, const QString& linea2, int col, int casilla) {
        t(1400, y, linea1);
        t(1400, y + 270, linea2);
        // Number and amount stand on the first of the two lines, at `y`.
        cas(col, y, casilla);
    };
    t(300, 2070, QStringLiteral("2.- DETERMINACIÓN DE LA DEUDA"), true);
    t(4375, 2070, QStringLiteral("RENTAS DE CAPITAL -"), true);
    t(4375, 2340, QStringLiteral("PRIMERA CATEGORÍA"), true);
    t(6660, 2070, QStringLiteral("RENTAS DE CAPITAL -"), true);
    t(6660, 2340, QStringLiteral("SEGUNDA CATEGORÍA"), true);
    t(8800, 2070, QStringLiteral("RENTAS DE TRABAJO Y/O"), true);
    t(8820, 2340, QStringLiteral(" FUENTE EXTRANJERA"), true);

    t(150, 2600, QStringLiteral(" Impuesto a la renta "));
    cas(1, 2610, 153), cas(2, 2610, 357), cas(3, 2610, 120);
    // The side headings are split into words written at the heights of the rows beside them, so
    // these calls are mixed with those of the rows. Moving a row means moving the word next to it
    // as well.
    t(200, 2880, QStringLiteral("CREDITO SIN"));
    t(200, 3150, QStringLiteral("DERECHO A"));
    t(1400, 2880, QStringLiteral("Crédito por Impuesto "));
    t(1400, 3150, QStringLiteral("a la renta de"));
    t(1400, 3420, QStringLiteral("fuente extranjera"));
    cas(3, 2880, 122);
    t(200, 3420, QStringLiteral("DEVOLUCION"));
    t(250, 3690, QStringLiteral("        SUB TOTAL                         "));
    cas(3, 3690, 158);
    t(200, 3960, QStringLiteral("Saldo a favor del ejercicio ") + QString::number(kAnio - 1));
    t(200, 4230, QStringLiteral("según archivo personalizado"));
    // Importe is called directly because this row prints no box numbers. Both amounts stand on its
    // second line, 270 below the start of the label.
    Importe(9275, 4230, 167, hoja);
    Importe(4825, 4230, 367, hoja);
    t(200, 4500, QStringLiteral("Saldo a favor del ejercicio anterior"));
    cas(1, 4500, 156), cas(3, 4500, 125);
    credito(4770, QStringLiteral("Pago directo del Impuesto a "), QStringLiteral("la Renta de primera categor."), 1, 133);
    credito(5310, QStringLiteral("Pago directo del Impuesto a "), QStringLiteral("la renta segunda categoría"), 2, 358);
    credito(5850, QStringLiteral("Pago directo del Impuesto a "), QStringLiteral("la renta de cuarta categoría"), 3, 127);
    t(200, 4770, QStringLiteral("CREDITO CON"));
    credito(6390, QStringLiteral("Pago directo del Impuesto a "), QStringLiteral("la renta de quinta categoría"), 3, 128);
    t(200, 5310, QStringLiteral("DERECHO A"));
    credito(6930, QStringLiteral("Impuesto retenido sobre "), QStringLiteral("rentas de segunda categoría"), 2, 359);
    t(200, 6120, QStringLiteral("DEVOLUCION"));
    credito(7470, QStringLiteral("Impuesto retenido sobre"), QStringLiteral("rentas de cuarta categoría"), 3, 130);
    credito(8010, QStringLiteral("Impuesto retenido sobre"), QStringLiteral("rentas de quinta categoría"), 3, 131);
    t(200, 8550, QStringLiteral("SALDO POR"));
    t(1400, 8550, QStringLiteral("A FAVOR DEL CONTRIBUYENTE"));
    cas(1, 8550, 159), cas(2, 8550, 360), cas(3, 8550, 141);
    t(1400, 8820, QStringLiteral("1. Devolución"));
    t(200, 9090, QStringLiteral("REGULARIZAR"));
    t(1400, 9090, QStringLiteral("2. Aplicación contra futuros"));
    t(1400, 9360, QStringLiteral("pagos a cuenta y/o regulariz."));
    cas(1, 8820, 160), cas(2, 8820, 361), cas(3, 8820, 140);
    t(1430, 9630, QStringLiteral("A FAVOR DEL FISCO"));
    cas(1, 9630, 161), cas(2, 9630, 362), cas(3, 9630, 142);
    t(250, 9900, QStringLiteral("Pagos contra el saldo a favor del "));
    cas(1, 9900, 162), cas(2, 9900, 363), cas(3, 9900, 144);
    t(250, 10170, QStringLiteral("fisco, realizados antes de "));
    t(250, 10440, QStringLiteral("la presentación de este formulario"));
    t(250, 10710, QStringLiteral("Interés moratorio"));
    cas(1, 10710, 163), cas(2, 10710, 364), cas(3, 10710, 145);
    t(250, 10980, QStringLiteral("Saldo de la deuda tributaria "));
    cas(1, 10980, 164), cas(2, 10980, 365), cas(3, 10980, 146);
    t(250, 11250, QStringLiteral("IMPORTE A PAGAR "), true);
    cas(1, 11250, 166), cas(2, 11250, 366), cas(3, 11250, 168);

    // Payment.
    const QString forma = Casilla(599);
    t(250, 11520, QStringLiteral("FORMA DE PAGO"));
    t(4775, 11520, QStringLiteral("EFECTIVO"));
    t(7000, 11520, QStringLiteral("CHEQUE"));
    // "E" marks cash and "C" marks cheque; any other value of box 599, blank included, leaves both
    // unmarked. The sample stores "C", so its X stands before CHEQUE.
    t(4375, 11520, Marca(forma == QLatin1String("E")));
    t(6600, 11520, Marca(forma == QLatin1String("C")));
    t(250, 11790, QStringLiteral("Número de cheque"));
    t(8825, 11790, QStringLiteral("012"));
    // The cheque number is a text and is written as stored, without the amount rules, so leading
    // zeros stay: the sample's 00012345 keeps all eight characters.
    t(9275, 11790, casillas_.sNroCheque);
    t(250, 12060, QStringLiteral("Banco "));
    t(4375, 12060, QStringLiteral("015"));
    // Box 15 passes through Importe like the amounts, so a value that is no number ends the job
    // here.
    Importe(4825, 12060, 15, hoja);
    // The name comes from the drawn bank's code in the payment data, not from box 15. Padding to
    // 14 pushes a short name to the right; a longer one is written whole.
    t(6600, 12060, AlineaDerecha(consultas_.DescBanco(casillas_.sBcoLibrad), 14));

    // Balance of the previous year.
    const QString saldo = QStringLiteral("Saldo a favor del ejercicio ") + QString::number(kAnio - 1);
    t(250, 12330, QStringLiteral("ASISTENTE CASILLA 156 y 125 - Saldo a favor del ejercicio anterior"), true);
    // The years all derive from kAnio, the balance being one year older: with 2015 the rows would
    // name 2014, then 2014 applied in 2015, then 2014 applied in 2016.
    t(250, 12600, saldo);
    cas(2, 12600, 368), cas(3, 12600, 563);
    t(250, 12870, saldo + QStringLiteral(" aplicado en el ejerc. ") + QString::number(kAnio));
    cas(2, 12870, 369), cas(3, 12870, 564);
    t(250, 13140, saldo + QStringLiteral(" aplicado en el ejerc. ") + QString::number(kAnio + 1));
    cas(2, 13140, 370), cas(3, 13140, 565);

    // Identification.
    t(250, 13410, QStringLiteral("3.- IDENTIFICACION"), true);
    fila(150, 13620, 13890, {B});
    t(250, 13680, QStringLiteral("Profesión u Oficio"));
    t(6600, 13680, QStringLiteral("025"));
    t(7050, 13680, AlineaDerecha(consultas_.DescProfesion(Casilla(25)), 14));
    fila(150, 13890, 14160, {B});
    t(250, 13950, QStringLiteral("Tipo de Renta"));
    t(6600, 13950, QStringLiteral("171"));
    const QString tipos = Casilla(171);
    auto marcada = [&](int posicion) {
        // Positions count from 1. Past the end the result is empty and fails the size test below,
        // so "11" ends the job when position 3 is asked for, and a blank box at position 1.
        const QString c = rt::Mid(tipos, posicion, 1);
        // Each flag converts as a number: "0" is false, any other digit true; a missing flag or
        // one that is no digit converts to neither and fails the job.
        if (c.size() != 1 || c.at(0) < QLatin1Char('0') || c.at(0) > QLatin1Char('9'))
            throw ErrorSpool(13, QStringLiteral("No coinciden los tipos (casilla 171: \"") + tipos + QStringLiteral("\")"));
        return c != QLatin1String("0");
    };
    QString renta;
    // The flags are stored as first category, work, second category but print as first, second,
    // work, hence the positions 1, 3, 2. "101" prints both capital categories; "110" prints the
    // first category and work.
    if (marcada(1))
        renta += QStringLiteral("Primera Cat. ");
    if (marcada(3))
        renta += QStringLiteral("Segunda Cat. ");
    if (marcada(2))
        renta += QStringLiteral("De Trabajo ");
    t(7000, 13950, renta);
    fila(150, 14160, 14430, {C});
    t(250, 14220, QStringLiteral("¿Utilizará información proporcionada por TAVRO para su declaración?"));
    // Anything but "1", a missing value included, prints NO.
    t(10000, 14220, Casilla(554) == QLatin1String("1") ? QStringLiteral("SI") : QStringLiteral("NO"));
    fila(150, 14430, 14700, {C});
    t(250, 14490, QStringLiteral("La presente declaración rectifica o sustituye a otra"));
    t(10000, 14490, casillas_.sRectifica == QLatin1String("1") ? QStringLiteral("SI") : QStringLiteral("NO"));
    fila(150, 14700, 14970, {});
    // Equal x values make a rectangle without width, that is, a vertical line across the row.
    imp_.EscribeCuadro(5900, 14700, 5900, 14970, hoja);
}

// ---- page 3 ----

void ImpRep::ImprimeHoja3()
{
    // Only a start value: as the third page of the job this one gets sheet 2 from Cabecera.
    int hoja = 0;
    Etiquetas(false);
    Cabecera(hoja, 0, QString());
    auto marco = [&](int k, int filas, bool celda) {
        const int t = TopeFila(k);
        imp_.EscribeCuadro(kIzquierda, t, kDerecha, t + kAlto * filas, hoja);
        if (celda)
            imp_.EscribeCuadro(kCeldaX1, t, kCeldaX2, t + kAlto * filas, hoja);
    };
    for (int k = 0; k <= 26; ++k) {
        // Rows 13 to 15 stay empty between the two blocks, and row 22 is the lower half of the
        // double frame of row 21.
        if (k == 13 || k == 14 || k == 15 || k == 22)
            continue;
        // These rows hold titles or names. They have no box number, so the cell is left out and
        // the text may run across its place.
        const bool soloMarco = k <= 3 || (k >= 6 && k <= 9) || k == 16;
        marco(k, k == 21 ? 2 : 1, !soloMarco);
    }
    auto t = [&](int x, int y, const QString& s, bool negrita = false) { Texto(x, y, s, negrita, hoja); };
    t(300, 2340, QStringLiteral("4.- INFORMACIÓN COMPLEMENTARIA"), true);
    imp_.EscribeCuadro(kIzquierda, 2280, kDerecha, 2550, hoja);
    imp_.EscribeCuadro(kIzquierda, 2550, kDerecha, 2820, hoja);
    // The two cells of this row hold the marks for taxpayer and legal representative instead of
    // box numbers.
    imp_.EscribeCuadro(6550, 2550, 6950, 2820, hoja);
    imp_.EscribeCuadro(kCeldaX1, 2550, kCeldaX2, 2820, hoja);

    const QString quien = Casilla(556);
    t(250, 2640, QStringLiteral("DATOS DEL DECLARANTE"));
    t(7050, 2640, QStringLiteral("Contribuyente"));
    t(9275, 2640, QStringLiteral("Rep. Legal "));
    // Box 556 decides: "1" marks the first cell, "2" the second, and any other value leaves both
    // blank.
    t(6600, 2640, Marca(quien == QLatin1String("1")));
    t(8825, 2640, Marca(quien == QLatin1String("2")));

    // Text height of row k: y(4) = 2820 + 4 * 270 + 60 = 3960. The lambdas below take the row
    // number, so their texts follow the frames of `marco` when the grid changes.
    auto y = [](int k) { return TopeFila(k) + 60; };
    auto etiqueta = [&](int k, const QString& s) { t(kEtiquetaX, y(k), s); };
    auto numero = [&](int k, int casilla) { t(kNumeroX, y(k), rt::Format(casilla, QStringLiteral("000"))); };
    // Joins the stored code and its description; the hyphen is printed even when the box is blank.
    auto documento = [&](int casilla) { return Casilla(casilla) + QStringLiteral("-") + consultas_.DescripcionDocumento(Casilla(casilla)); };
    // With `no` null there are just two answers: box 559 prints NO for anything but "1". With `no`
    // given, "0" for box 560 or "2" for box 27, a value that is neither prints nothing, so an
    // unanswered question stays visibly open.
    auto siNo = [&](int casilla, const char* si, const char* no) {
        const QString v = Casilla(casilla);
        if (v == QLatin1String(si))
            return QStringLiteral("SI");
        if (!no || v == QLatin1String(no))
            return QStringLiteral("NO");
        return QString();
    };

    t(3000, y(0), QStringLiteral("DATOS DEL CONTRIBUYENTE / REPRESENTANTE LEGAL"), true);
    etiqueta(1, QStringLiteral("APELLIDO PATERNO ")), t(3000, y(1), Casilla(811));
    etiqueta(2, QStringLiteral("APELLIDO MATERNO")), t(3000, y(2), Casilla(812));
    etiqueta(3, QStringLiteral("NOMBRES")), t(3000, y(3), Casilla(813));
    etiqueta(4, QStringLiteral("TIPO DOCUMENTO")), numero(4, 301), t(kImporteX, y(4), documento(301));
    etiqueta(5, QStringLiteral("NUMERO DE DOCUMENTO")), numero(5, 302), t(kImporteX, y(5), Casilla(302));
    t(3000, y(6), QStringLiteral("DATOS DEL CONYUGE"), true);
    etiqueta(7, QStringLiteral("APELLIDO PATERNO")), t(3000, y(7), Casilla(814));
    etiqueta(8, QStringLiteral("APELLIDO MATERNO")), t(3000, y(8), Casilla(815));
    etiqueta(9, QStringLiteral("NOMBRES")), t(3000, y(9), Casilla(890));
    etiqueta(10, QStringLiteral("TIPO DOCUMENTO")), numero(10, 235), t(kImporteX, y(10), documento(235));
    etiqueta(11, QStringLiteral("NUMERO DE DOCUMENTO")), numero(11, 236), t(kImporteX, y(11), Casilla(236));
    etiqueta(12, QStringLiteral("FECHA DE NACIMIENTO ")), numero(12, 234), t(kImporteX, y(12), Casilla(234));
    t(2500, y(16), QStringLiteral("OTROS INGRESOS - ALQUILERES PAGADOS / CONDOMINOS"), true);
    etiqueta(17, QStringLiteral("¿Tiene rentas exoneradas? ")), t(10000, y(17), siNo(560, "1", "0"));
    etiqueta(18, QStringLiteral("¿Tiene rentas inafectas?")), t(10000, y(18), siNo(561, "1", "0"));
    auto importe = [&](int k, int casilla) { numero(k, casilla), Importe(kImporteX, y(k), casilla, hoja); };
    etiqueta(19, QStringLiteral("Total rentas exoneradas del Impuesto a la Renta percibidas en el ejercicio")), importe(19, 200);
    etiqueta(20, QStringLiteral("Tot. rentas inafectas y no gravadas del Impto. a la Renta percibidas en el ejerc.")), importe(20, 201);
    etiqueta(21, QStringLiteral("Result. por actividades generadoras de rentas de 3ra. categoría (Util. ")), importe(21, 203);
    // Second line of row 21: y(21) is 8550, plus 270. As a fixed number it does not follow
    // TopeFila, so it must be changed by hand if the row moves.
    t(kEtiquetaX, 8820, QStringLiteral("neta antes de impuestos) "));
    etiqueta(23, QStringLiteral("Total Dividendos percibidos")), importe(23, 118);
    etiqueta(24, QStringLiteral("TOTAL ING. DEL EJERCICIO ") + QString::number(kAnio)
                     + QStringLiteral("  Cas.116 + Cas.118 + Cas.200 + Cas.201 + Cas.203"));
    importe(24, 518);
    etiqueta(25, QStringLiteral("¿La rentas declaradas de primera categoría, incluyen la obtenida en condominio? "));
    t(10000, y(25), siNo(559, "1", nullptr));
    etiqueta(26, QStringLiteral("¿Ha pagado usted alquiler por algún bien mueble o inmueble durante el ejercicio? "));
    t(10000, y(26), siNo(27, "1", "2"));

    // Rented goods.
    for (int k = 23; k <= 25; ++k)
        marco(k, 1, true);
    // Rows 29 and 30 begin at 10650 and 10920 and frame the two titles written at 10710 and 10980.
    marco(29, 1, false);
    marco(30, 1, false);
    // The column heads fill the space from 11190, the top of row 31, to 12270, the top of row 35,
    // where the first landlord's row begins.
    imp_.EscribeCuadro(150, 11190, 6550, 12270, hoja);
    imp_.EscribeCuadro(6550, 11190, 8775, 12000, hoja);
    imp_.EscribeCuadro(6550, 11190, 8775, 12270, hoja);
    imp_.EscribeCuadro(8775, 11190, 11000, 12270, hoja);
    imp_.EscribeCuadro(5550, 12000, 6550, 12270, hoja);
    for (int k = 35; k <= 37; ++k) {
        const int tope = TopeFila(k);
        imp_.EscribeCuadro(kIzquierda, tope, kDerecha, tope + kAlto, hoja);
        // Three cells of 400 twips for the box numbers of the document type, the document number
        // and the yearly amount.
        imp_.EscribeCuadro(5550, tope, 5950, tope + kAlto, hoja);
        imp_.EscribeCuadro(6550, tope, 6950, tope + kAlto, hoja);
        imp_.EscribeCuadro(kCeldaX1, tope, kCeldaX2, tope + kAlto, hoja);
    }
    t(3500, 10710, QStringLiteral("INFORMACION COMPLEMENTARIA"), true);
    t(250, 10980, QStringLiteral("A.Detalle de gastos por alq.de bienes muebles e inmuebles corres.al año ") + QString::number(kAnio) + QStringLiteral(" pagados o no en dicho año"),
      true);
    t(250, 11520, QStringLiteral("Apellidos y nombres, denominación o razón social de la"));
    t(250, 11790, QStringLiteral("persona que le alquila o sub-alquila el bien mueble "));
    t(250, 12060, QStringLiteral("o inmueble"));
    t(5580, 12060, QStringLiteral("Tipo Doc."));
    t(6600, 11250, QStringLiteral(" Doc. identidad de"));
    t(6600, 11520, QStringLiteral(" la persona que le"));
    t(6600, 11790, QStringLiteral(" alquila el bien"));
    t(6600, 12060, QStringLiteral(" Número de documento"));
    t(8825, 11250, QStringLiteral("  Monto anual del"));
    t(8825, 11520, QStringLiteral("  alquiler (S/.)"));
    struct Arrendador {
        // Box numbers, not values. `resto` is 0 for the row whose second part is the text chosen
        // in resto2.
        int nombre, resto, tipo, numero, monto;
    };
    // Box 892 wins over 830 when it has text. The sample stores both, so its second row reads VEGA
    // RAMOS LUIS and the text of 830 does not appear.
    const QString resto2 = Casilla(892).isEmpty() ? Casilla(830) : Casilla(892);
    // The boxes do not run evenly: the third document number is 211, not 210, so they are listed
    // rather than computed from the row.
    const Arrendador arrendadores[3] = {{819, 829, 204, 208, 212}, {820, 0, 205, 209, 213}, {821, 831, 206, 211, 214}};
    for (int j = 0; j < 3; ++j) {
        const Arrendador& a = arrendadores[j];
        const int yy = y(35 + j);
        // The parts are joined with no blank in between; the sample keeps one at the end of the
        // first part, as in "INMOBILIARIA " followed by "LOS ANDES SAC".
        t(250, yy, Casilla(a.nombre) + (a.resto ? Casilla(a.resto) : resto2));
        t(5600, yy, QString::number(a.tipo));
        t(6100, yy, Casilla(a.tipo));
        t(6600, yy, QString::number(a.numero));
        t(7050, yy, Casilla(a.numero));
        t(8825, yy, QString::number(a.monto));
        Importe(9275, yy, a.monto, hoja);
    }
}
