// Annexes of the printed declaration: the page of boxes 200 and 201, the detail listings and the
// dividends listing with their column heads, rows, page breaks, counts and totals.
#include "printing/ImpRep.h"

#include "platform/db/Recordset.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Strings.h"

#include <algorithm>

namespace {

// ---- page of boxes 200 and 201 ----

struct LineaAnexo {
    int y;
    const char* texto;
    bool negrita;
    int tamano;
    int casilla; // 0: no amount on this line
};

const LineaAnexo kAnexo200[] = {
    {2540, "CASILLA 200 - RENTAS EXONERADAS ", true, 10, 0},
    {2880, "a) Las remuneraciones que perciban, por el ejercicio de su cargo en el país, los", false, 8, 535},
    {3150, "   funcionarios  y  empleados  considerados  como  tales dentro de la estructura ", false, 8, 0},
    {3420, "   organizacional   de   los   gobiernos  extranjeros,  instituciones  oficiales", false, 8, 0},
    {3690, "   extranjeras y organismos internacionales", false, 8, 0},
    {3960, "b) Las  rentas a que se refiere el inciso g) del Artículo 24º de la presente Ley", false, 8, 536},
    {4230, "   (T.U.O. de la Ley del Impuesto a la Renta aprobado por D.S. Nº 179-2004-EF)", false, 8, 0},
    {4500, "c) Cualquier  tipo  de  interés  de  tasa  fija o variable, en moneda nacional o ", false, 8, 537},
    {4770, "   extranjera, así como los incrementos o reajustes de capital provenientes de", false, 8, 0},
    {5040, "   de valores mobiliarios, emitidos por personas jurídicas, constituidas o ", false, 8, 0},
    {5310, "   establecidas en el país, siempre que su colocación se efectúe mediante oferta", false, 8, 0},
    {5580, "   pública, al amparo de la Ley del Mercado de Valores. Inc. I) del Art. 19) de ", false, 8, 0},
    {5850, "   la LIR", false, 8, 0},
    {6120, "d) Otras rentas exoneradas", false, 8, 386},
    {6660, "Total rentas exoneradas", true, 8, 200},
    {7130, "CASILLA 201 - RENTAS INAFECTAS", true, 10, 0},
    {7470, "a) Las indemnizaciones previstas por las disposiciones laborales vigentes.", false, 8, 530},
    {8010, "b) Las  indemnizaciones  que se reciban por causa de muerte o incapacidad", false, 8, 531},
    {8280, "   producidas por accidentes o enfermedades.", false, 8, 0},
    {8550, "c) Las  compensaciones  por  tiempo  de  servicios ,  previstas  por  las", false, 8, 532},
    {8820, "   disposiciones laborales vigentes.", false, 8, 0},
    {9090, "d) Las  rentas  vitalicias  y  las  pensiones  que tengan su origen en el", false, 8, 533},
    {9360, "   trabajo personal, tales como jubilación, montepío e invalidez.", false, 8, 0},
    {9630, "e) Enajenación  de  bien  inmueble no calificada como ganancia de capital", false, 8, 534},
    {9900, "   de 2° categoría.", false, 8, 0},
    {10440, "f) Los subsidios por incapacidad temporal, maternidad y lactancia", false, 8, 387},
    {10980, "f) Otras rentas inafectas.", false, 8, 540},
    {11520, "Total rentas inafectas", true, 8, 201},
};

const int kMarcosAnexo200[][2] = {{2820, 3900}, {3900, 4440}, {4440, 6060}, {6060, 6600}, {7410, 7950}, {7950, 8490}, {8490, 9030}, {9030, 9570}, {9570, 10110}, {10110, 10650}, {10650, 11190}};

// ---- column heads ----

struct Cabeza {
    int x;
    const char* texto;
};

QList<Cabeza> CabezasCasilla(const QString& casilla, const QString& tabla)
{
    const QString c = rt::Trim(casilla);
    auto es = [&](std::initializer_list<const char*> cajas) {
        for (const char* k : cajas)
            if (c == QLatin1String(k))
                return true;
        return false;
    };
    if (es({"107"}))
        return {{300, "Tipo   "}, {1300, "Num. Docum."}, {2800, "Apelli.,Nom./Raz. Soc."}, {5000, "Período"}, {5900, "Tipo"}, {6850, "Serie"}, {7400, "Número"}, {8400, "Fecha"}, {9700, "Ing. Atribuido"}};
    if (es({"108"}))
        return {{300, "Tipo"}, {1300, "Num. Docum."}, {2800, "Apellidos,Nombres/Razón Social"}, {6750, "Período"}, {7900, "Ingreso atribuido"}};
    if (es({"111"}))
        return {{300, "Tipo"}, {1300, "Num. Docum."}, {2800, "Apellidos,Nombres/Razón Social"}, {6750, "Período"}, {7900, "Remuner.  mensual"}};
    if (es({"130", "131", "359"}))
        return {{300, "Tipo"}, {1300, "Num. Docum."}, {2800, "Apellidos,Nombres/Razón Social"}, {6750, "Período"}, {8200, "Monto Retenido"}};
    if (es({"122"}))
        return {{300, "País"}, {7900, "Monto del Impuesto"}};
    if (es({"127"}))
        // In the listing's small font, each amount head ending where its column ends.
        return {{300, "Período"}, {850, "Form."}, {1260, "N. Ord."}, {2030, "Fec.Pago"}, {3592, "Saldo"}, {4874, "Exp."}, {5724, "Otr.Créd."}, {6934, "P.Sin Int"}, {8300, "Total"}, {9584, "Int."}, {10374, "Pag.Tot."}};
    if (es({"128", "358"}))
        return {{300, "Período"}, {1100, "Form."}, {1700, "N.Ord.Ope."}, {3000, "Fec.Pago"}, {4400, "Pago Sin Interés"}, {7800, "Interés"}, {9600, "Pago Total"}};
    if (es({"133"}))
        // Each amount head ending where its column ends.
        return {{300, "Período"}, {1100, "Form."}, {1700, "Nro Ord Ope"}, {2900, "Fecha de pago"}, {4384, "Pag.sin Int."}, {6322, "Intereses"}, {7976, "Pago Total"}, {9050, "Ing. Grav. Decl."}};
    if (es({"350"}))
        return {{300, "Fte. de Renta"}, {2100, "Tipo"}, {3000, "Num. Docum."}, {4500, "Apellidos,Nombres/Razón Social"}, {8650, "Período"}, {10200, "Ganancia"}};
    if (es({"355"}))
        return {{300, "Fte. Pérdidas"}, {2100, "Tipo"}, {3000, "Num. Docum."}, {4500, "Apellidos,Nombres/Razón Social"}, {8650, "Período"}, {10200, "Pérdida"}};
    if (es({"386", "540"}))
        return {{300, "Tipo"}, {3300, "Número"}, {7600, "Monto"}};
    if (es({"519"}))
        return {{300, "Num. Docum."}, {2200, "Apellidos,Nombres/Razón Social"}, {6100, "Fecha de la donación"}, {8900, "Monto de la donación"}};
    if (es({"522"}))
        return {{300, "Número de RUC"}, {2800, "Razón Social"}, {7800, "Monto Retenido al 31/12/2012"}};
    if (c.isEmpty() && tabla == QLatin1String("F0731CONDOMI"))
        return {{300, "Tipo Documento"}, {2630, "Número de Documento"}};
    if (c.isEmpty() && tabla == QLatin1String("F0731FIDEI"))
        return {{300, "Fiduciario"}, {2600, "Fideicomitente"}, {4800, "Tipo de Patrimonio"}, {7170, "Tipo de Fideicomiso"}, {9490, "Saldo 31/12/2012"}};
    return {};
}

// ---- totals of the detail listings ----

struct Total {
    const char* tabla;
    std::initializer_list<const char*> cajas;
    const char* etiqueta;
    int xEtiqueta;
    const char* campo;
    const char* mascara;
    int xValor;
    bool porTabla; // SumaTabla without box filter
    // The widest total the listing keeps clear of its label: twelve integer digits and cents, or thirteen
    // for the payments' totals (a hundred payments with their interest).
    int ancho = 18;
};

const Total kTotales[] = {
    {"F0731RETDET", {"107"}, "Total ingreso atribuido :", 6000, "mto_imp_cp", "##,###,###,##0.#0", 9500, false},
    {"F0731DETRTA", {"108"}, "Total ingreso atribuido :", 5300, "mto_retenido", "##,###,###,##0.#0", 8200, false},
    {"F0731DETRTA", {"111"}, "Total remuneración :", 5500, "mto_retenido", "##,###,###,##0.#0", 8200, false},
    {"F0731DETRTA", {"130", "131", "359"}, "Total monto retenido :", 5300, "mto_retenido", "##,###,###,##0.#0", 8200, false},
    {"F0735RETCAB", {"522"}, "Total monto retenido al 31/12/2012:", 4050, "Mto_Total", "###,###,###,##0.#0", 8200, false},
    {"F0735RETCAB", {"519"}, "Total monto de la donación :", 5550, "Mto_Total", "###,###,###,##0.#0", 8800, false},
    {"F0731PAGOS", {"133"}, "Total Ing. Grav. Decl.:", 6550, "mto_gravado", "##,###,###,##0.#0", 9050, false},
    {"F0731PAGOS", {"128", "358"}, "Total monto pagado:", 5900, "mto_tot_pag", "##,###,###,##0.#0", 9000, false, 20},
    {"F0731FEXT", {"122"}, "Total Impuestos :", 5550, "mto_retenido", "###,###,###,##0.#0", 8000, false},
    {"F0731PAGCTA", {"127"}, "Totales :", 6640, "mto_trib", "###,###,###,##0.#0", 7508, false},
    {"F0731NORMAS", {"386", "540"}, "Total crédito :", 5000, "mto_retenido", "##,###,###,##0.#0", 7000, false},
    {"F0741DETRTA", {"350"}, "Total Ganancia :", 5500, "mto_retenido", "##,###,###,##0.#0", 9500, false},
    {"F0741DETRTA", {"355"}, "Total Pérdida  :", 5300, "mto_retenido", "##,###,###,##0.#0", 9500, false},
    {"F0731FIDEI", {""}, "Total saldo al 31/12/2012 :", 5750, "mto_saldo", "#,###,###,##0.00", 9500, true},
};

const Total* TotalDe(const QString& tabla, const QString& casilla)
{
    for (const Total& t : kTotales) {
        if (tabla != QLatin1String(t.tabla))
            continue;
        for (const char* c : t.cajas)
            if (casilla == QLatin1String(c))
                return &t;
    }
    return nullptr;
}

// ---- row pieces ----

// A field as text: Null gives "" (printed as blanks of its width); dates as dd/mm/yyyy.
QString Campo(const db::Recordset& rs, const char* nombre)
{
    const QVariant v = rs.Fields(QString::fromLatin1(nombre));
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::QDate)
        return rt::ShowDate(v.toDate());
    if (v.typeId() == QMetaType::QDateTime)
        return rt::ShowDate(v.toDateTime().date());
    return v.toString();
}

QString Relleno(const QString& texto, int ancho) { return texto.leftJustified(ancho, QLatin1Char(' '), false); }

QString Periodo(const QString& perTri)
{
    if (perTri.isEmpty())
        return QString();
    return rt::Right(perTri, 2) + QStringLiteral("/") + rt::Left(perTri, 4);
}

// A text cut to the characters that fit its column, then padded to `ancho`: a long name or
// description never runs into the next piece.
QString Cortado(const QString& texto, int largo, int ancho) { return Relleno(rt::Left(texto, largo), ancho); }

// The box-127 listing has eleven columns, seven of them amounts up to 16 characters wide and two sums
// of them up to 17: they fit the sheet side by side only in 6 points, the two sums in 5.
int TamanoListado(const QString& casilla) { return casilla == QLatin1String("127") ? 6 : 8; }
constexpr int kTamanoSumas127 = 5;

// The widest amount an entry takes (ten integer digits and two decimals: 16 characters), and the
// widest whole amount of a dividend (12 digits: 15 characters).
constexpr int kAnchoMonto = 16;
constexpr int kAnchoDividendo = 15;
// The widest a listing keeps clear of the pieces beside it: a sum an entry computes (17 characters), a
// voucher of box 107 (twelve integer digits and cents: 18) and the dividends' totals (fifteen digits, a
// thousand dividends: 19); the detail listings' totals in their table (Total::ancho). A wider amount is
// refused, never drawn over its neighbour.
constexpr int kAnchoSuma = 17;
constexpr int kAnchoComprobante = 18;
constexpr int kAnchoTotalDividendos = 19;

// A listing's amount as an error names it: its box (or its table, for the listings of no box), its field
// and the stored text, or its total.
QString ImporteDeListado(const QString& tabla, const QString& casilla, const QString& campo, const QString& valor)
{
    const QString c = rt::Trim(casilla);
    return (c.isEmpty() ? tabla : QStringLiteral("casilla ") + c) + QStringLiteral(", ") + campo + QStringLiteral(" = \"")
           + valor + QLatin1Char('"');
}

const QString kMascaraDecimales = QStringLiteral("#,###,###,##0.00");
const QString kMascaraEnteros = QStringLiteral("###,###,###,##0");

// The dividends' amount columns: 15 characters of 7 points each end clear of the frame (11000), and a
// wider total ends where they end.
constexpr int kXDistribuido = 7550;
constexpr int kXRetenido = 9600;
// The company's name, clear of an 11-digit RUC.
constexpr int kXRazonSocial = 1350;

} // namespace

void ImpRep::Monto(int x, int y, const QString& monto, int anchoMaximo, int limite, const QString& donde, int hoja,
                   int tamano)
{
    if (monto.size() > limite)
        LanzaImporteMuyAncho(donde);
    const int mas = std::max(0, int(monto.size()) - anchoMaximo);
    Texto(x - mas * AnchoCaracter(tamano), y, AlineaDerecha(monto, 15), false, hoja, tamano);
}

// ---- page of boxes 200 and 201 ----

void ImpRep::ImprimeAnexo200()
{
    Etiquetas(false);
    int hoja = imp_.iPaginaReporte;
    Cabecera(hoja, 0, QString());
    for (const auto& m : kMarcosAnexo200) {
        imp_.EscribeCuadro(150, m[0], 11000, m[1], hoja);
        imp_.EscribeCuadro(8775, m[0], 11000, m[1], hoja);
    }
    for (const LineaAnexo& l : kAnexo200) {
        Texto(300, l.y, QString::fromUtf8(l.texto), l.negrita, hoja, l.tamano);
        if (l.casilla)
            Importe(9275, l.y, l.casilla, hoja);
    }
}

// ---- column heads ----

void ImpRep::TitulosCasilla(const QString& sCasilla, int iHoja, const QString& sTabla)
{
    for (const Cabeza& c : CabezasCasilla(sCasilla, sTabla))
        Texto(c.x, 2600, QString::fromUtf8(c.texto), true, iHoja, TamanoListado(rt::Trim(sCasilla)));
}

void ImpRep::TitulosTabla(int iHoja, int iY, const QString& sTabla)
{
    if (sTabla != QLatin1String("F0724DIVIDEND"))
        return;
    const Cabeza cabezas[] = {{300, "R.U.C."}, {kXRazonSocial, "Razón Social"}, {5550, "Fecha de Pago Dividendo"}, {7550, "Dividendo Percibido"}, {9800, "Retención"}};
    for (const Cabeza& c : cabezas)
        Texto(c.x, iY, QString::fromUtf8(c.texto), true, iHoja, iTamanoLetra_);
}

// ---- listings ----

void ImpRep::ImprimeListado(const FormatoListado& f, const QString& sTabla, const QString& sTitulo,
                            const QString& sCasilla, const std::function<void(int& y, int hoja, qint64 filas)>& totales)
{
    int hoja = imp_.iPaginaReporte;
    Cabecera(hoja, 150, sTabla);
    int y = 2260;
    imp_.EscribeCuadro(290, 2160, f.derecha, 2530, hoja);
    Texto(f.xTitulo, y, sTitulo, true, hoja, f.tamanoTitulo);
    TitulosCasilla(sCasilla, hoja, sTabla);

    auto rs = consultas_.FilasDetalle(sTabla, sCasilla);
    const qint64 filas = rs->RecordCount();
    auto nuevaHoja = [&](bool conCabezas) {
        y = 2260;
        Cabecera(hoja, 150, QString());
        imp_.EscribeCuadro(290, 2160, f.derecha, 2560, hoja);
        Texto(f.xTituloSiguientes, 2260, sTitulo, true, hoja, f.tamanoTitulo);
        TitulosCasilla(sCasilla, hoja, sTabla);
        if (conCabezas) {
            imp_.EscribeCuadro(290, 2560, f.derecha, 2830, hoja);
            TitulosTabla(hoja, 2560, sTabla);
            y = 2830;
        }
    };
    if (filas > 0) {
        imp_.EscribeCuadro(290, 2530, f.derecha, 2800, hoja);
        TitulosTabla(hoja, 2530, sTabla);
        y = 2600;
    }
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        y += 270;
        if (y > f.ultimaFila)
            nuevaHoja(true);
        ImprimeFila(hoja, y, *rs, sTabla, sCasilla);
    }
    y += 270;
    if (y > f.ultimaCuenta) {
        nuevaHoja(false);
        y = 2800;
    }
    totales(y, hoja, filas);
    if (y > f.ultimoPie)
        nuevaHoja(false);
    imp_.iNroHojas = hoja + 1;
}

void ImpRep::ImprimeDetalle(const QString& sTabla, const QString& sTitulo, const QString& sCasilla)
{
    const QString casilla = rt::Trim(sCasilla);
    iTamanoLetra_ = TamanoListado(casilla);
    static const QStringList kTitulo2000 = {QStringLiteral("122"), QStringLiteral("127"), QStringLiteral("124"),
                                            QStringLiteral("529"), QStringLiteral("129"), QStringLiteral("130"),
                                            QStringLiteral("131"), QStringLiteral("132"), QStringLiteral("128"),
                                            QStringLiteral("358"), QStringLiteral("359")};
    const int xPrimera = kTitulo2000.contains(casilla) ? 2000 : (casilla == QLatin1String("133") ? 1800 : 3000);
    const int xSiguientes =
        rt::InStr(QStringLiteral("122-127-124-529-129-130-131-132-128-358-359"), sCasilla) > 0 ? 2000 : 3000;
    const FormatoListado formato{11150, 14, xPrimera, xSiguientes, 14000, 13900, 13900};
    ImprimeListado(formato, sTabla, sTitulo, sCasilla, [&](int& y, int hoja, qint64 filas) {
        if (filas != 0) {
            imp_.EscribeCuadro(290, y, formato.derecha, y + 270, hoja);
            Texto(300, y, QStringLiteral("Cantidad total de registros :") + rt::Str(filas), false, hoja, iTamanoLetra_);
            if (const Total* t = TotalDe(sTabla, casilla)) {
                const QString campo = QString::fromLatin1(t->campo);
                const QString suma = t->porTabla ? consultas_.SumaTabla(sTabla, campo)
                                                 : consultas_.SumaTablaCasilla(sTabla, campo, sCasilla);
                Texto(t->xEtiqueta, y, QString::fromUtf8(t->etiqueta), false, hoja, iTamanoLetra_);
                const QString total = rt::Format(suma, QString::fromLatin1(t->mascara));
                Monto(t->xValor, y, total, kAnchoMonto, t->ancho,
                      ImporteDeListado(sTabla, sCasilla, QStringLiteral("total de ") + campo, total), hoja, iTamanoLetra_);
            }
        }
        y += 810;
    });
}

void ImpRep::ImprimeDividendos(const QString& sTabla, const QString& sTitulo, int iCasilla)
{
    Q_UNUSED(iCasilla); // the listing shows every row of the declaration
    iTamanoLetra_ = 7;
    // Rows from 9900 down go to the next sheet.
    const FormatoListado formato{11000, 13, 3000, 6100, 9899, 8900, 7000};
    ImprimeListado(formato, sTabla, sTitulo, QString(), [&](int& y, int hoja, qint64 filas) {
        const bool ancha = Casilla(873) == QLatin1String("1") || Casilla(874) == QLatin1String("1")
                           || Casilla(875) == QLatin1String("1");
        auto suma = [&](int x, const char* campo) {
            const QString total = rt::Format(consultas_.SumaTabla(sTabla, QString::fromLatin1(campo)), kMascaraEnteros);
            Monto(x, y, total, kAnchoDividendo, kAnchoTotalDividendos,
                  ImporteDeListado(sTabla, QString(), QStringLiteral("total de ") + QString::fromLatin1(campo), total), hoja, 7);
        };
        const QString cuenta = QStringLiteral("Cantidad total de registros  :") + rt::Str(filas);
        // The narrow totals only under rows; the wide ones always. Both stand under their columns,
        // inside the frame and the sheet.
        if (!ancha && filas == 0)
            return;
        imp_.EscribeCuadro(290, y, formato.derecha, y + 270, hoja);
        Texto(300, y, cuenta, false, hoja, 7);
        Texto(5550, y, QStringLiteral("Totales :"), false, hoja, 7);
        suma(kXDistribuido, "mto_distribuido");
        suma(kXRetenido, "mto_retenido");
        y += ancha ? 540 : 810;
    });
}

// ---- rows ----

void ImpRep::ImprimeFila(int iHoja, int iY, const db::Recordset& rs, const QString& sTabla, const QString& sCasilla)
{
    const int t = iTamanoLetra_;
    auto pieza = [&](int x, const QString& texto) { Texto(x, iY, texto, false, iHoja, t); };
    auto campo = [&](const char* nombre) { return Campo(rs, nombre); };
    auto texto = [&](const char* nombre, int ancho) { return Relleno(campo(nombre), ancho); };
    auto recortado = [&](const char* nombre, int ancho) { return Relleno(rt::Trim(campo(nombre)), ancho); };
    // An amount of the row read by the register amount rule of its column (ImporteRegistroLeido) and
    // formatted with `mascara`; one wider than `limite` is refused.
    auto leido = [&](const char* nombre, const QString& mascara, int limite) {
        const QString valor = campo(nombre);
        const QString donde = ImporteDeListado(sTabla, sCasilla, QString::fromLatin1(nombre), valor);
        (void)ImporteRegistroLeido(rs, sTabla, QString::fromLatin1(nombre));
        QString escrito = rt::Format(valor, mascara);
        if (escrito.size() > limite)
            LanzaImporteMuyAncho(donde);
        return escrito;
    };
    auto importe = [&](const char* nombre) { return AlineaDerecha(leido(nombre, kMascaraDecimales, kAnchoMonto), 15); };
    // A smaller size stands on the line's baseline (Courier New's ascent: 0.83 em, about 17 twips a point).
    auto monto = [&](int x, const char* nombre, int tamano, int limite = kAnchoMonto) {
        Monto(x, iY + (t - tamano) * 17, leido(nombre, kMascaraDecimales, limite), kAnchoMonto, limite, QString(), iHoja, tamano);
    };
    auto codigo = [&](const char* lista, const QString& valor, int desde, int largo, int ancho) {
        return Relleno(rt::Mid(consultas_.DescParametro(QString::fromLatin1(lista), valor), desde, largo), ancho);
    };
    auto tipoDoc = [&](const char* nombre, int ancho) { return codigo("044", campo(nombre), 32, 15, ancho); };
    auto retenedor = [&](const char* documento) {
        return rt::Trim(consultas_.NombreRetenedor(sCasilla, int(rt::Val(campo("tip_doc_ret")).toInt64()), campo(documento)));
    };
    const QString casilla = rt::Trim(sCasilla);

    if (sTabla == QLatin1String("F0724DIVIDEND")) {
        pieza(300, texto("num_RUC", 15));
        pieza(kXRazonSocial, recortado("des_entpagadora", 40));
        pieza(5550, recortado("fec_retenida", 10));
        pieza(kXDistribuido, AlineaDerecha(leido("mto_distribuido", kMascaraEnteros, kAnchoDividendo), 15));
        pieza(kXRetenido, AlineaDerecha(leido("mto_retenido", kMascaraEnteros, kAnchoDividendo), 15));
    } else if (sTabla == QLatin1String("F0731FIDEI")) {
        pieza(300, codigo("044", campo("tip_doc_fiduciario"), 32, 7, 7));
        pieza(1100, texto("num_doc_fiduciario", 15));
        // Clear of the fiduciary's number before it and of its own number after it.
        pieza(2580, codigo("044", campo("tip_doc_fideicomitente"), 32, 7, 7));
        pieza(3300, texto("num_doc_fideicomitente", 15));
        // Type 7 ("other") shows the start of its own description beside a shorter type name.
        if (campo("tip_patrimonio") == QLatin1String("7")) {
            pieza(4800, codigo("678", campo("tip_patrimonio"), 1, 6, 6));
            pieza(5450, AlineaDerecha(rt::Left(campo("des_tip_patrimonio"), 17), 17));
        } else {
            pieza(4800, codigo("678", campo("tip_patrimonio"), 1, 19, 19));
        }
        if (campo("tip_fideicomiso") == QLatin1String("7")) {
            pieza(7200, codigo("679", campo("tip_fideicomiso"), 1, 5, 5));
            pieza(7760, AlineaDerecha(rt::Left(campo("des_tip_fideicomiso"), 16), 16));
        } else {
            pieza(7200, codigo("679", campo("tip_fideicomiso"), 1, 10, 10));
        }
        pieza(9500, importe("mto_saldo"));
    } else if (sTabla == QLatin1String("F0731CONDOMI")) {
        pieza(300, tipoDoc("tip_doc_con", 10));
        pieza(2600, texto("num_RUC", 15));
    } else if (sTabla == QLatin1String("F0735RETCAB")) {
        if (casilla == QLatin1String("522")) {
            pieza(300, texto("num_doc_ret", 15));
            pieza(2800, Cortado(retenedor("num_doc_ret"), 55, 40));
            pieza(8200, importe("mto_total"));
        } else if (casilla == QLatin1String("519")) {
            pieza(300, texto("num_doc_ret", 15));
            pieza(2200, Cortado(retenedor("num_doc_ret"), 46, 40));
            pieza(6700, recortado("fec_donacion", 10));
            pieza(8800, importe("mto_total"));
        }
    } else if (sTabla == QLatin1String("F0731DETRTA")) {
        pieza(300, tipoDoc("tip_doc_ret", 5));
        pieza(1300, texto("num_RUC", 15));
        // A natural person's name (up to 62 characters) is cut at the period's column.
        pieza(2800, Cortado(retenedor("num_RUC"), 40, 40));
        pieza(6750, Periodo(campo("per_tri")));
        pieza(8200, importe("mto_retenido"));
    } else if (sTabla == QLatin1String("F0741DETRTA")) {
        const QString fuente = campo("fuente");
        pieza(300, rt::Trim(fuente) + QStringLiteral(" ") + codigo("680", fuente, 1, 13, 5));
        pieza(2100, tipoDoc("tip_doc_ret", 5));
        pieza(3000, texto("num_RUC", 15));
        pieza(4500, Cortado(retenedor("num_RUC"), 40, 40));
        pieza(8650, Periodo(campo("per_tri")));
        pieza(9500, importe("mto_retenido"));
    } else if (sTabla == QLatin1String("F0731FEXT")) {
        pieza(300, Cortado(rt::Trim(consultas_.DescParametro(QStringLiteral("976"), campo("cod_pais"))), 40, 40));
        pieza(8000, importe("mto_retenido"));
    } else if (sTabla == QLatin1String("F0731NORMAS")) {
        pieza(300, Cortado(rt::Trim(consultas_.DescParametro(QStringLiteral("833"), campo("tip_nor"))), 30, 20));
        pieza(3300, texto("num_nor", 15));
        pieza(7000, importe("mto_retenido"));
    } else if (sTabla == QLatin1String("F0731PAGOS")) {
        pieza(300, Periodo(campo("per_tri")));
        pieza(1100, texto("num_for", 4));
        pieza(1700, texto("num_ord", 10));
        pieza(2900, texto("fec_pago", 10));
        if (casilla == QLatin1String("133")) {
            // Three amounts of up to 16 characters and their sum, up to 17, in columns 1,536 twips
            // wide with a character between them.
            monto(4000, "mto_trib", t);
            monto(5650, "mto_int", t);
            monto(7400, "mto_tot_pag", t, kAnchoSuma);
            monto(9050, "mto_gravado", t);
        } else {
            monto(4500, "mto_trib", t);
            monto(7000, "mto_int", t);
            monto(9000, "mto_tot_pag", t, kAnchoSuma);
        }
    } else if (sTabla == QLatin1String("F0731PAGCTA")) {
        // In 6 points (72 twips a character): five amounts of up to 16 characters, 1,210 apart, and
        // in 5 points the two sums of up to 17 (the total of the first four, and with the interest).
        pieza(300, Periodo(campo("per_tri")));
        pieza(850, texto("num_for", 4));
        pieza(1260, texto("num_ord", 10));
        pieza(2030, texto("fec_pago", 10));
        monto(2800, "mto_sal", t);
        monto(4010, "mto_com", t);
        monto(5220, "mto_otr", t);
        monto(6430, "mto_sin_int", t);
        monto(7700, "mto_trib", kTamanoSumas127, kAnchoSuma);
        monto(8720, "mto_int", t);
        monto(9990, "mto_tot_pag", kTamanoSumas127, kAnchoSuma);
    } else if (sTabla == QLatin1String("F0731RETDET")) {
        pieza(300, tipoDoc("tip_doc_ret", 10));
        pieza(1300, texto("num_doc_ret", 15));
        pieza(2800, Relleno(rt::Left(retenedor("num_doc_ret"), 22), 22));
        pieza(5000, Periodo(campo("per_tri")));
        // A voucher takes twelve integer digits (18 characters with its separators and cents): it ends
        // where the listing's total ends, inside the frame, and the voucher's pieces before it leave it
        // the room.
        if (campo("tip_doc_ret") != QLatin1String("99")) {
            const QString tipo = campo("tip_cp").rightJustified(2, QLatin1Char('0'), false);
            pieza(5900, codigo("233", tipo, 1, 9, 20));
            pieza(6850, texto("num_serie_cp", 4));
            pieza(7330, texto("num_cp", 8));
            pieza(8190, texto("fec_emision_cp", 10));
        }
        monto(9500, "mto_imp_cp", t, kAnchoComprobante);
    }
}
