// Baseline of the start-up benchmark: a Qt program that shows one window.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel ventana(QStringLiteral("Ventana"));
    ventana.setWindowTitle(QStringLiteral("Ventana minima"));
    ventana.resize(648, 488);
    ventana.show();
    return app.exec();
}
