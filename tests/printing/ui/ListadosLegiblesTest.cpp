// Every annex listing filled at the widest values its fields can store: drawn in the report font, no
// piece of a line reaches the next one, the frame around it or the edge of the sheet.

#include "../BaseImpresion.h"

#include "platform/print/SpoolRenderer.h"

#include <QFontMetricsF>
#include <QHash>

#include <algorithm>

namespace {

// The widest amount the registers and the import take: ten integer digits and two decimals.
const QString kMonto = QStringLiteral("9999999999.99");
// A document number filling its 15-character field.
const QString kDocumento = QString(15, QLatin1Char('W'));

constexpr int kAnchoA4 = 11906; // twips
constexpr int kAltoA4 = 16838;

// Widths as the renderer draws them: the report font sized in twips.
class Medidas {
public:
    double ancho(const QString& texto, bool negrita, int tamano)
    {
        const int clave = tamano * 2 + (negrita ? 1 : 0);
        auto it = metricas_.find(clave);
        if (it == metricas_.end()) {
            QFont f = print::ReportFont(negrita, tamano);
            f.setPixelSize(qRound(f.pointSizeF() * print::kTwipsPerInch / 72.0));
            it = metricas_.insert(clave, std::make_shared<QFontMetricsF>(f));
        }
        return (*it)->horizontalAdvance(texto);
    }

private:
    QHash<int, std::shared_ptr<QFontMetricsF>> metricas_;
};

// The inked stretch of a text command: its blanks on either side are no ink.
struct Pieza {
    int hoja, y;
    double desde, hasta;
    QString texto;
};

} // namespace

class ListadosLegibles : public BaseImpresion {
protected:
    void SetUp() override
    {
        BaseImpresion::SetUp();
        // Code descriptions at their widest: DescParametro gives 40 characters.
        const QString larga = QString(40, QLatin1Char('D'));
        Param("044", "8", QString(31, QLatin1Char('L')) + QString(11, QLatin1Char('C')) + QStringLiteral("   11"));
        Ejecuta(QStringLiteral("DELETE FROM PARAM WHERE Numero = '678' AND Argumento = '7'"));
        for (const auto& [lista, codigo] : {std::pair{"233", "02"}, {"976", "9999"}, {"833", "2"}, {"680", "9"}, {"678", "2"}, {"678", "7"}, {"679", "3"}, {"679", "7"}})
            Param(lista, codigo, larga);
    }

    // A row of `tabla` of the declaration: every column at its widest unless given.
    void Fila(const QString& tabla, const QHash<QString, QVariant>& valores)
    {
        auto info = base.db().openRecordset(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {tabla},
                                            db::RecordsetType::Snapshot);
        ASSERT_TRUE(info);
        QStringList nombres, marcas;
        QVariantList datos;
        for (; !info->Eof(); info->MoveNext()) {
            const QString nombre = info->Fields(0).toString();
            const QString tipo = info->Fields(1).toString().toUpper();
            const QString n = nombre.toLower();
            QVariant v;
            if (valores.contains(n))
                v = valores.value(n);
            else if (n == QLatin1String("tip_doc_d"))
                v = 6;
            else if (n == QLatin1String("doc_id_d"))
                v = kRuc;
            else if (n == QLatin1String("periodo"))
                v = QStringLiteral("2012");
            else if (n == QLatin1String("formulario"))
                v = QStringLiteral("0744");
            else if (n == QLatin1String("per_tri"))
                v = QStringLiteral("201212");
            else if (n.startsWith(QLatin1String("mto_")))
                v = kMonto;
            else if (n.startsWith(QLatin1String("tip_doc")))
                v = 8;
            else if (n == QLatin1String("ind_importa"))
                v = QStringLiteral("0");
            else if (n == QLatin1String("cnumero"))
                v = QStringLiteral("000000");
            else if (tipo.startsWith(QLatin1String("DATE")))
                v = QStringLiteral("2012-12-28");
            else if (tipo.startsWith(QLatin1String("TEXT(")))
                v = QString(tipo.mid(5).chopped(1).toInt(), QLatin1Char('W'));
            else
                v = 1;
            nombres << nombre;
            marcas << QStringLiteral("?");
            datos << v;
        }
        Ejecuta(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabla, nombres.join(u','), marcas.join(u',')), datos);
    }

    // Every listing of every annex at its widest: one row each, and the payers and agents whose
    // names the rows look up, natural persons of 62 characters (two surnames and the names).
    void LlenaListados()
    {
        const QVariant vacio{QMetaType(QMetaType::QString)};
        for (const char* c : {"107", "108", "111", "130", "131", "359", "522", "519"})
            Fila(QStringLiteral("F0735RETCAB"), {{QStringLiteral("casilla"), QString::fromLatin1(c)},
                                                 {QStringLiteral("num_doc_ret"), kDocumento},
                                                 {QStringLiteral("des_razon"), vacio}});
        for (const char* c : {"350", "355"})
            Fila(QStringLiteral("F0741RETCAB"), {{QStringLiteral("casilla"), QString::fromLatin1(c)},
                                                 {QStringLiteral("fuente"), QStringLiteral("9")},
                                                 {QStringLiteral("num_doc_ret"), kDocumento}});
        for (const char* c : {"108", "111", "130", "131", "359"})
            Fila(QStringLiteral("F0731DETRTA"), {{QStringLiteral("casilla"), QString::fromLatin1(c)}});
        for (const char* c : {"350", "355"})
            Fila(QStringLiteral("F0741DETRTA"), {{QStringLiteral("casilla"), QString::fromLatin1(c)},
                                                 {QStringLiteral("fuente"), QStringLiteral("9")}});
        Fila(QStringLiteral("F0731RETDET"), {{QStringLiteral("casilla"), QStringLiteral("107")}, {QStringLiteral("tip_cp"), 2}});
        for (const char* c : {"133", "128", "358"})
            Fila(QStringLiteral("F0731PAGOS"), {{QStringLiteral("casilla"), QString::fromLatin1(c)}});
        Fila(QStringLiteral("F0731PAGCTA"), {{QStringLiteral("casilla"), QStringLiteral("127")}});
        Fila(QStringLiteral("F0731FEXT"), {{QStringLiteral("casilla"), QStringLiteral("122")},
                                           {QStringLiteral("cod_pais"), QStringLiteral("9999")}});
        for (const char* c : {"386", "540"})
            Fila(QStringLiteral("F0731NORMAS"), {{QStringLiteral("casilla"), QString::fromLatin1(c)},
                                                 {QStringLiteral("tip_nor"), 2}});
        Fila(QStringLiteral("F0731CONDOMI"), {});
        // Trusts: the plain types, and type 7 ("other") with its own descriptions.
        Fila(QStringLiteral("F0731FIDEI"), {{QStringLiteral("tip_patrimonio"), 2}, {QStringLiteral("tip_fideicomiso"), 3}});
        Fila(QStringLiteral("F0731FIDEI"), {{QStringLiteral("tip_patrimonio"), 7}, {QStringLiteral("tip_fideicomiso"), 7}, {QStringLiteral("num_doc_fiduciario"), QString(15, QLatin1Char('X'))}});
        Fila(QStringLiteral("F0724DIVIDEND"), {});
    }

    // The inked pieces of every text command of the job, and the frames.
    void Lee(const QByteArray& spool, QList<Pieza>* piezas, QList<ComandoSpool>* cuadros)
    {
        const LecturaSpool lectura = LeeSpool(spool);
        ASSERT_TRUE(lectura.ok) << lectura.error.toStdString();
        for (const ComandoSpool& c : lectura.comandos) {
            if (c.tipo == ComandoSpool::Tipo::Cuadro) {
                cuadros->append(c);
                continue;
            }
            if (c.tipo != ComandoSpool::Tipo::Texto)
                continue;
            qsizetype inicio = 0;
            while (inicio < c.texto.size() && c.texto.at(inicio) == QLatin1Char(' '))
                ++inicio;
            const QString tinta = c.texto.trimmed();
            if (tinta.isEmpty())
                continue;
            const double desde = c.x + medidas.ancho(c.texto.left(inicio), c.negrita, c.tamano);
            piezas->append({c.hoja, c.y, desde, desde + medidas.ancho(tinta, c.negrita, c.tamano), tinta});
            EXPECT_LE(c.y + medidas.ancho(QStringLiteral(" "), c.negrita, c.tamano) * 2, kAltoA4) << tinta.toStdString();
        }
    }

    // No piece reaches the next on its line, the right edge of the frame it starts in, or the
    // edge of the sheet.
    void CompruebaLineas(const QList<Pieza>& piezas, const QList<ComandoSpool>& cuadros)
    {
        QHash<QPair<int, int>, QList<Pieza>> lineas;
        for (const Pieza& p : piezas)
            lineas[{p.hoja, p.y}].append(p);
        for (auto it = lineas.begin(); it != lineas.end(); ++it) {
            QList<Pieza>& l = it.value();
            std::sort(l.begin(), l.end(), [](const Pieza& a, const Pieza& b) { return a.desde < b.desde; });
            for (qsizetype i = 0; i < l.size(); ++i) {
                const Pieza& p = l[i];
                const std::string donde = QStringLiteral("sheet %1, y %2: \"%3\"").arg(p.hoja).arg(p.y).arg(p.texto).toStdString();
                EXPECT_GE(p.desde, 0) << donde;
                EXPECT_LE(p.hasta, kAnchoA4) << donde;
                if (i + 1 < l.size()) {
                    EXPECT_LT(p.hasta, l[i + 1].desde) << donde << " reaches \"" << l[i + 1].texto.toStdString() << "\"";
                }
                for (const ComandoSpool& c : cuadros) {
                    const int x1 = std::min(c.x, c.x2), x2 = std::max(c.x, c.x2);
                    const int y1 = std::min(c.y, c.y2), y2 = std::max(c.y, c.y2);
                    if (c.hoja == p.hoja && y1 <= p.y && p.y < y2 && x1 <= p.desde && p.desde < x2) {
                        EXPECT_LT(p.hasta, x2) << donde << " reaches the frame's edge " << x2;
                    }
                }
            }
        }
    }

    OpcionesImpresion TodosLosAnexos() const
    {
        OpcionesImpresion o;
        o.opcion = OpcionImpresion::Anexo;
        for (int i = 1; i <= 9; ++i)
            o.anexos[size_t(i)] = true;
        return o;
    }

    Medidas medidas;
};

TEST_F(ListadosLegibles, WidestValuesOfEveryListingStayClearOfTheirNeighboursFramesAndTheSheetEdge)
{
    LlenaListados();
    for (const bool totalesAnchos : {false, true}) {
        SCOPED_TRACE(totalesAnchos ? "boxes 873 to 875 at 1" : "boxes 873 to 875 blank");
        if (totalesAnchos)
            for (int c : {873, 874, 875})
                Casilla(c, QStringLiteral("1"));
        QList<Pieza> piezas;
        QList<ComandoSpool> cuadros;
        ASSERT_NO_FATAL_FAILURE(Lee(Spool(TodosLosAnexos()), &piezas, &cuadros));
        CompruebaLineas(piezas, cuadros);
        // The dividends' withholding total is printed, on the sheet (whole units: the widest amount
        // rounds up).
        const auto retenido = std::count_if(piezas.begin(), piezas.end(), [](const Pieza& p) {
            return p.texto == QLatin1String("10,000,000,000");
        });
        EXPECT_EQ(retenido, 4); // the row's two amounts and their two totals
    }
}
