// Box catalogue, box readers and the stored forms of box values.

#include "declaration/model/Casillas.h"
#include "declaration/model/Frm0728Modelo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace {

// What the catalogue is for: the window has a box for each number it lists, and the list the save writes (and a
// sent declaration greys) holds every box a user types into or a register fills, but for the names, which the
// save writes by a step of their own.
TEST(Catalogo, TheSavedListHoldsEveryBoxAUserFillsAndOnlyBoxesOfTheWindow)
{
    const QVector<int>& existentes = casillas::Existentes();
    ASSERT_FALSE(existentes.isEmpty());
    EXPECT_TRUE(std::is_sorted(existentes.begin(), existentes.end()));
    EXPECT_EQ(std::adjacent_find(existentes.begin(), existentes.end()), existentes.end());
    EXPECT_FALSE(casillas::Existe(existentes.front() - 1));
    EXPECT_FALSE(casillas::Existe(existentes.back() + 1));

    const auto& lista = casillas::ListaCasillas();
    const std::set<int> listadas(lista.begin(), lista.end());
    for (int n : lista)
        EXPECT_TRUE(casillas::Existe(n)) << n;
    for (int n : casillas::Asistidas())
        EXPECT_TRUE(casillas::Existe(n)) << n;
    for (int n : existentes) {
        using casillas::Diseno;
        const Diseno d = casillas::DisenoInicial(n);
        const bool laLlena = d == Diseno::Digitada || d == Diseno::Asistida || d == Diseno::OcultaAsistida || d == Diseno::Texto;
        const bool nombre = casillas::ClaseDe(n) == casillas::Clase::Nombre;
        if (nombre) {
            EXPECT_FALSE(listadas.count(n)) << n;
        } else if (laLlena) {
            EXPECT_TRUE(listadas.count(n)) << n;
        }
    }
}

TEST(Lectores, ValeYVacio)
{
    struct Caso {
        int casilla;
        const char* texto;
        qint64 vale;
        bool vacio;
    };
    const Caso casos[] = {
        {100, "", 0, true},
        {100, "   ", 0, true},
        {100, "1,234.60", 1235, false},
        {100, "letras", 0, false},
        {507, "(17,520)", 17520, false}, // read as absolute
        {352, "(100)", -100, false},     // keeps its sign
        {352, "-100", -100, false},
        {115, "-300", 300, false},
    };
    for (const Caso& c : casos) {
        EstadoAplicacion estado;
        estado.dUit = rt::Decimal(3650); // the year's tax unit, as the opening reads it
        Frm0728Modelo m(estado);
        m.estado().bCargando = true;
        m.setTexto(c.casilla, c.texto);
        EXPECT_EQ(m.Vale(c.casilla).toInt64(), c.vale) << c.casilla << " " << c.texto;
        EXPECT_EQ(m.Vacio(c.casilla), c.vacio) << c.casilla << " " << c.texto;
    }
}

TEST(Lectores, FormaDeUnaCasillaCalculada)
{
    EstadoAplicacion estado;
    estado.dUit = rt::Decimal(3650); // the year's tax unit, as the opening reads it
    Frm0728Modelo m(estado);
    m.estado().bCargando = true;
    const std::pair<const char*, const char*> casos[] = {
        {"letras", "letras"}, // no number: kept as it is, never blanked
        {"1234.5", "1,235"},
        {"-1234", "(1,234)"},
        {"(1,234)", "(1,234)"},
        {"0", "0"},
    };
    for (const auto& [entrada, salida] : casos) {
        m.setTexto(203, entrada);
        m.Forma(203);
        EXPECT_EQ(m.texto(203), salida) << entrada;
    }
}

TEST(Almacenamiento, ValorDeLaFilaDET)
{
    struct Caso {
        int casilla;
        const char* valor;
        const char* almacenado;
    };
    const Caso casos[] = {
        {100, "1,234", "1234"},
        {507, "(1,234)", "-1234"},
        {100, "12,345.60", "12346"},
        {204, "06", "6"},
        {171, "011", "011"},
        {817, " NOMBRE ", " NOMBRE "},
        {401, "00012345", "00012345"},
        {234, "01/02/1970", "01/02/1970"},
        {100, "ABC", "ABC"}, // not a number: unchanged
        {100, "", ""},
        {100, "   ", ""},
        {234, "__/__/____", ""},
        {302, "________", ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(casillas::ValorAlmacenado(c.casilla, c.valor), c.almacenado) << c.casilla << " " << c.valor;
    EXPECT_TRUE(casillas::SinFila("__/__/____"));
    EXPECT_FALSE(casillas::SinFila("0"));
}

// A box takes no amount wider than the widest its typing, list, dialog or computation gives it (rounded to whole
// units, as it shows it), nor one beyond the range; a box that shows no amount, and a number the window has no box
// for (the amount to pay 598), have no width to pass.
TEST(Almacenamiento, ABoxTakesNoAmountWiderThanItsWidest)
{
    const QString cuarenta(40, u'9');
    struct Caso {
        int casilla;
        QString valor;
        bool excede;
    };
    const Caso casos[] = {
        {116, QStringLiteral("999,999,999,999"), false}, // typed: its twelve digits
        {116, QStringLiteral("1,000,000,000,000"), true},
        {116, QStringLiteral("999999999999.5"), true},
        {116, QStringLiteral("-999999999999.4"), false},
        {166, QString(13, u'9'), false}, // an amount to pay: thirteen
        {166, QStringLiteral("10000000000000"), true},
        {156, QStringLiteral("(1,000,000,000,000)"), false}, // its dialog's total, whatever its typing
        {156, QStringLiteral("10000000000000"), true},
        {118, QString(15, u'9'), false},
        {118, QStringLiteral("1") + QString(15, u'0'), true},
        {518, QString(16, u'9'), false},
        {518, QStringLiteral("1") + QString(16, u'0'), true},
        {100, cuarenta, true},
        {100, QStringLiteral("ABC"), false},
        {811, QString(17, u'9'), false},
        {801, QString(17, u'9'), false},
        {208, QString(20, u'9'), false},
        {229, QString(20, u'9'), false},
        {140, QString(14, u'9'), false},
        {598, QString(14, u'9'), false},
        {598, cuarenta, true},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(casillas::ExcedeCasilla(c.casilla, c.valor), c.excede) << c.casilla << " " << c.valor.toStdString();
}

TEST(Almacenamiento, IdCasillaYNumero)
{
    for (int n : casillas::Existentes())
        EXPECT_EQ(casillas::IdCasilla(n), (n == 166 || n == 168 || n == 366) ? "05" : "01") << n;
    EXPECT_EQ(casillas::NumeroCasilla(2), "002");
    EXPECT_EQ(casillas::NumeroCasilla(817), "817");
}

TEST(Almacenamiento, NombresLargosEnMitades)
{
    const QString nombre = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCD"; // 40 characters
    EXPECT_EQ(casillas::PrimeraMitad(nombre), "ABCDEFGHIJKLMNO");
    EXPECT_EQ(casillas::SegundaMitad(nombre), "PQRSTUVWXYZ0123");
    EXPECT_EQ(casillas::SegundaMitad("CORTO"), "");
    EXPECT_EQ(casillas::CasillaSegundaMitad(817), 827);
    EXPECT_EQ(casillas::CasillaSegundaMitad(818), 891);
    EXPECT_EQ(casillas::CasillaSegundaMitad(820), 892);
    EXPECT_EQ(casillas::CasillaSegundaMitad(825), 835);
    EXPECT_EQ(casillas::CasillaSegundaMitad(811), 0);
    for (int n = 817; n <= 825; ++n)
        EXPECT_TRUE(casillas::Existe(casillas::CasillaSegundaMitad(n))) << n;
}

TEST(Diseno, EstadosIniciales)
{
    EstadoAplicacion estado;
    estado.dUit = rt::Decimal(3650); // the year's tax unit, as the opening reads it
    Frm0728Modelo m(estado);
    EXPECT_FALSE(m.habilitado(120));
    EXPECT_TRUE(m.bloqueado(120));
    EXPECT_EQ(m.colorFondo(120), colores::kBotonSistema);
    EXPECT_EQ(m.colorFondo(107), colores::kCian);
    EXPECT_FALSE(m.bloqueado(107));
    EXPECT_FALSE(m.visible(117));
    EXPECT_EQ(m.colorFondo(151), colores::kBlanco);
    EXPECT_TRUE(m.habilitado(151));
    EXPECT_FALSE(m.existe(600));

    // One row per design state of the catalogue: computed, assisted, typed, hidden.
    struct Estado {
        std::vector<int> cajas;
        bool habilitada;
        bool bloqueada;
        qint64 color;
        bool visible;
    };
    const Estado estados[] = {
        {{100, 501, 515, 353, 356, 513, 120, 158, 141, 164, 365, 167, 518}, false, true, colores::kBotonSistema, true},
        {{102, 350, 355, 107, 111, 519, 522, 122, 125, 130, 133, 358, 359, 200, 201}, true, false, colores::kCian, true},
        {{117, 132, 157}, true, false, colores::kCian, false},
        {{528, 155}, false, true, colores::kBotonSistema, false},
        {{151, 385, 115, 116, 156, 388, 140, 160, 361, 144, 166, 203, 811, 302, 817, 229, 819, 208}, true, false, colores::kBlanco, true},
        {{557, 563, 368, 530, 386, 147, 555, 816, 827, 891, 822, 215, 220, 118}, true, false, colores::kBlanco, false},
    };
    for (const Estado& e : estados) {
        for (int n : e.cajas) {
            EXPECT_EQ(m.habilitado(n), e.habilitada) << n;
            EXPECT_EQ(m.bloqueado(n), e.bloqueada) << n;
            EXPECT_EQ(m.colorFondo(n), e.color) << n;
            EXPECT_EQ(m.visible(n), e.visible) << n;
        }
    }
    m.setTexto(600, "x"); // not on the window: ignored
    EXPECT_EQ(m.texto(600), "");
}

} // namespace
