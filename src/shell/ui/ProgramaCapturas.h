#pragma once

// What the programs that take the windows' pictures for the documentation share (capturas744,
// capturasimpresion744, capturasimporta744). scripts/screenshots runs them on an installed host folder
// under a virtual display, where nobody answers a message.

#include "shell/AppState.h"

#include "platform/runtime/MessageService.h"

#include <QString>

class QWidget;

// The first demo declarant of a fresh host folder (velquora init), whose declaration the pictures show.
inline const QString kRucMuestra = QStringLiteral("10123456781");

class ProgramaCapturas {
public:
    explicit ProgramaCapturas(const char* nombre);
    ProgramaCapturas(const ProgramaCapturas&) = delete;
    ProgramaCapturas& operator=(const ProgramaCapturas&) = delete;

    // Takes the folder the pictures go to from the command line (made when missing), records the
    // messages instead of showing them and opens the host database of the configuration. Otherwise
    // says why on the error output and gives the exit code in *salida: 2 for a wrong command line, 1
    // for the rest.
    [[nodiscard]] bool Inicia(int argc, char** argv, int* salida);

    // Says on the error output what failed; 1, the exit code for it.
    int Falla(const QString& que) const;

    // Shows the window and saves its picture as `archivo` in the folder; false, said, when it was not
    // written.
    [[nodiscard]] bool Guarda(QWidget* w, const QString& archivo) const;

    QString carpeta;
    EstadoAplicacion estado;
    rt::ScriptedMessageService mensajes;

private:
    QString nombre_;
};
