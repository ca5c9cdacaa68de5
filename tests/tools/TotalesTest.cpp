// The declaration window's list totals, the printed listings' totals and the verifier add up one
// column the same way: one total for every form an amount column can hold, and one error for a
// text that is no amount.
#include "BaseDePrueba.h"

#include "printing/ConsultasImpresion.h"
#include "printing/ImpLinea.h"
#include "shell/ModGen.h"
#include "tools/Entorno.h"
#include "tools/Verificador.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kTabla = "F0731FEXT";
constexpr const char* kCampo = "mto_retenido";
constexpr int kCasilla = 122;

// Texts and not numbers, so the test also compares how each total is written, not only its value.
struct Totales {
    QString ventana, papel, verificador;
};

// The three totals of the box's rows; an error reads "error".
Totales Suma(BaseDePrueba& b)
{
    Totales t;
    const QString tabla = QString::fromLatin1(kTabla);
    const QString campo = QString::fromLatin1(kCampo);
    // SumaCampo reports a failure in its result, while the two sums below throw, each its own
    // exception type. All three are brought down to the same word so that they can be compared.
    const Lectura<QString> ventana = SumaCampo(&b.db(), tabla, campo, QString::number(kCasilla));
    t.ventana = ventana.ok() ? *ventana : QStringLiteral("error");

    EntornoImpresion entorno;
    entorno.db = &b.db();
    DeclaracionImpresa declaracion;
    declaracion.ruc = QStringLiteral("20123456789");
    declaracion.formulario = QStringLiteral("0744");
    declaracion.periodo = QStringLiteral("2012");
    try {
        ConsultasImpresion consultas(entorno, declaracion);
        t.papel = consultas.SumaTablaCasilla(tabla, campo, QString::number(kCasilla));
    } catch (const ErrorSpool&) {
        t.papel = QStringLiteral("error");
    }

    // The key repeats the printed declaration's document, form and year, so that the listing and
    // the verifier are asked about the same declaration.
    ClaveVerificacion clave;
    clave.tipDoc = 6;
    clave.docId = declaracion.ruc;
    clave.formulario = declaracion.formulario;
    clave.anio = declaracion.periodo;
    try {
        VerificacionCasillas v(b.db(), clave);
        t.verificador = v.SumaDetalleTexto(tabla, campo, kCasilla);
    } catch (const ErrorTecnico&) {
        t.verificador = QStringLiteral("error");
    }
    return t;
}

TEST(TotalesDeUnaColumna, VentanaPapelYVerificadorDanElMismoTotal)
{
    // total is what monto alone contributes; the fixed 0.50 row is added to it when the expected
    // value is worked out.
    const struct {
        const char* forma;
        QVariant monto;
        const char* total;
    } casos[] = {
        {"plain", QStringLiteral("1234.50"), "1234.5"},
        {"grouping commas", QStringLiteral("1,234.50"), "1234.5"},
        {"blanks around", QStringLiteral(" 12 "), "12"},
        {"blanks only", QStringLiteral("   "), "0"},
        {"null", QVariant(), "0"},
        {"no amount", QStringLiteral("doce"), "error"},
        {"number then letters", QStringLiteral("12abc"), "error"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.forma);
        // A new database for each form keeps earlier rows out of the sum. With a valid 0.50 row
        // beside the tested one, blanks and null must still leave 0.5, and a bad text must fail
        // the whole sum instead of being skipped.
        BaseDePrueba b;
        b.Detalle(QString::fromLatin1(kTabla), QString::fromLatin1(kCampo), kCasilla, QStringLiteral("0.50"));
        b.Detalle(QString::fromLatin1(kTabla), QString::fromLatin1(kCampo), kCasilla, c.monto);
        const Totales t = Suma(b);
        // "1,234.50" must therefore give the text of 1234.5 + 0.5 = 1235, and "doce" must give the
        // error word.
        const QString esperado = QString::fromLatin1(c.total) == QLatin1String("error")
                                     ? QStringLiteral("error")
                                     : (rt::Decimal::parse(QString::fromLatin1(c.total)).value() + rt::Decimal::parse(QStringLiteral("0.5")).value()).toString();
        EXPECT_EQ(t.ventana, esperado);
        EXPECT_EQ(t.papel, esperado);
        EXPECT_EQ(t.verificador, esperado);
    }
}

} // namespace
