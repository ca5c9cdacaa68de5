/*
 * Prepares a run that takes window pictures and then saves them one at a time. Inicia has to
 * succeed first, because Guarda builds its path from the folder set there; both report failures
 * through Falla.
 */
#include "shell/ui/ProgramaCapturas.h"

#include "shell/ModGen.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>
#include <QWidget>

ProgramaCapturas::ProgramaCapturas(const char* nombre) : nombre_(QString::fromLatin1(nombre)) {}

bool ProgramaCapturas::Inicia(int argc, char** argv, int* salida)
{
    if (argc < 2) {
        QTextStream(stderr) << "use: " << nombre_ << " FOLDER\n";
        *salida = 2;
        return false;
    }
    carpeta = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    if (!QDir().mkpath(carpeta)) {
        *salida = Falla(QStringLiteral("cannot create ") + carpeta);
        return false;
    }
    // Installed before the configuration and the database are read, so that a message raised by
    // either is already recorded.
    rt::setMessageService(&mensajes);
    LeeConfiguracion(estado);
    if (!AbreBaseDatos(estado)) {
        *salida = Falla(QStringLiteral("the host database did not open"));
        return false;
    }
    return true;
}

int ProgramaCapturas::Falla(const QString& que) const
{
    QTextStream(stderr) << nombre_ << ": " << que << '\n';
    return 1;
}

bool ProgramaCapturas::Guarda(QWidget* w, const QString& archivo) const
{
    w->show();
    // Runs the pending layout and paint events before the window is grabbed.
    QApplication::processEvents();
    const QString ruta = carpeta + QLatin1Char('/') + archivo;
    if (w->grab().save(ruta))
        return true;
    Falla(QStringLiteral("cannot write ") + ruta);
    return false;
}
