#include "shell/EstadoControles.h"

#include "support/NombresPrueba.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

using ctl::prueba::kOptSom;

// A text never becomes a control name: neither a literal nor a QString converts to one, so a
// misspelt name passed where a name is taken does not compile.
static_assert(!std::is_constructible_v<ctl::Nombre, const char*>);
static_assert(!std::is_convertible_v<const char (&)[7], ctl::Nombre>);
static_assert(!std::is_constructible_v<ctl::Nombre, QString>);
static_assert(!std::is_convertible_v<QString, ctl::Nombre>);
static_assert(!std::is_convertible_v<QLatin1String, ctl::Nombre>);

// The model looks controls up, and changes them, only by a declared name.
template <class T>
constexpr bool kLeePorNombre = requires(const ModeloControles& m, T nombre)
{
    m.control(nombre);
};
template <class T>
constexpr bool kCambiaPorNombre = requires(ModeloControles& m, T nombre)
{
    m.cambia(nombre);
};
static_assert(kLeePorNombre<ctl::Nombre> && kCambiaPorNombre<ctl::Nombre>);
static_assert(!kLeePorNombre<QString> && !kCambiaPorNombre<QString>);
static_assert(!kLeePorNombre<const char (&)[10]> && !kCambiaPorNombre<const char (&)[10]>);
static_assert(!kLeePorNombre<QLatin1String>);

TEST(NombreControl, AnElementOfAnArrayIsTheControlOfThatDeclaredName)
{
    EXPECT_EQ(kOptSom.en(1).texto(), QStringLiteral("optSom(1)"));
    EXPECT_TRUE(kOptSom.en(1) == ctl::Elemento(kOptSom, 1));
    EXPECT_TRUE(kOptSom.en(1) == QStringLiteral("optSom(1)"));
    EXPECT_FALSE(kOptSom.en(0) == ctl::Elemento(kOptSom, 1));

    ModeloControles m;
    m.cambia(kOptSom.en(1)).valor = 1;
    EXPECT_EQ(m.control(ctl::Elemento(kOptSom, 1)).valor, 1);
    EXPECT_TRUE(m.contiene(kOptSom.en(1)));
    EXPECT_FALSE(m.contiene(kOptSom));
}

} // namespace
