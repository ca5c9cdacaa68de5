// Every window of the program shows its content at its opening size on a 1280 x 1024 screen: each
// window the walk opens (RecorridoVentanas) is looked at by ContenidoCortado, which knows none of them.

#include "ContenidoCortado.h"
#include "Recorrido.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

class ContenidoVisible : public RecorridoVentanas {
protected:
    void visita(QWidget* w) override
    {
        for (const QString& f : ContenidoCortado(w))
            faltas << Nombre(w) + QStringLiteral(" > ") + f;
    }

    QStringList faltas;
};

TEST_F(ContenidoVisible, EveryWindowShowsItsContentAtItsOpeningSize)
{
    ASSERT_GE(QGuiApplication::primaryScreen()->availableGeometry().width(), 1280);
    recorreTodas();
    EXPECT_TRUE(faltas.isEmpty()) << faltas.join('\n').toStdString();
}

} // namespace
