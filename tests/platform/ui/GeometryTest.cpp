// The room windows and grids ask for: a window within its screen, frame included; a grid's columns beside
// its vertical scroll bar whatever the number of rows.

#include "platform/ui/Grid.h"
#include "platform/ui/WindowGeometry.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Content that asks for more height than the screen has, and takes far less.
class Alta : public QWidget {
public:
    // 300 pixels more than the screen offers, whatever its size: with 1000 available it asks for
    // 1300.
    QSize sizeHint() const override { return {300, screen()->availableGeometry().height() + 300}; }
    QSize minimumSizeHint() const override { return {100, 100}; }
};

TEST(WindowGeometry, AWindowTallerThanItsScreenGrowsWithinTheScreenItsFrameIncluded)
{
    // Each pass builds fresh windows; in the first, the main window exists but is never shown.
    for (bool conPrincipal : {false, true}) {
        SCOPED_TRACE(conPrincipal ? "the main window shown first" : "the first window");
        QWidget principal;
        if (conPrincipal) {
            principal.resize(300, 200);
            principal.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&principal));
        }
        QDialog d;
        auto* v = new QVBoxLayout(&d);
        // The layout hands the widget to the dialog, which deletes it.
        v->addWidget(new Alta);
        ui::growToContent(&d);
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        const QRect sitio = d.screen()->availableGeometry();
        // frameGeometry() counts the title bar and borders, which height() leaves out, so it is
        // read once the window is exposed.
        EXPECT_LE(d.frameGeometry().height(), sitio.height());
        // Rules out a dialog shrunk towards the content's 100 pixel minimum: 1000 available need
        // at least 500.
        EXPECT_GE(d.height(), sitio.height() / 2);
    }
}

TEST(Grid, GivenTheWidthItAsksForShowsEveryColumnWithAnyNumberOfRows)
{
    QList<ui::GridColumn> columnas;
    for (const char* campo : {"a", "b", "c"}) {
        ui::GridColumn c;
        c.field = QString::fromLatin1(campo);
        c.caption = QStringLiteral("Columna ") + c.field;
        columnas << c;
    }
    // 9 to 10 and 99 to 100 add a digit to the row numbers; 1000 rows cannot fit in 150 pixels of
    // height.
    for (int filas : {1, 9, 10, 99, 100, 1000}) {
        SCOPED_TRACE(filas);
        ui::Grid g;
        g.setColumns(columnas);
        // The width is asked for before any row exists, so it must already leave room for what the
        // rows bring.
        g.resize(g.sizeHint().width(), 150);
        g.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
        g.setRows({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
                  QList<QVariantList>(filas, QVariantList{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")}));
        QApplication::processEvents();
        // The viewport is what remains beside the row headings and the vertical scroll bar.
        EXPECT_LE(g.horizontalHeader()->length(), g.viewport()->width());
        EXPECT_EQ(g.horizontalScrollBar()->maximum(), 0);
    }
}

} // namespace
