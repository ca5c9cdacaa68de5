#pragma once

// The hold on a working declaration (its RUC, year and week) that the declaration window and every road that
// writes or deletes the declaration's rows take before they change anything: a lock (flock) on the file
// "0744-<RUC>-<year>-<week>.lck" of the host's work folder, which the system drops however the program ends (a
// hold left by a killed program never blocks). It is taken without waiting: held by another program, of this
// account or another of the group, it is refused with 3260 ("Registro bloqueado. Intente luego") and the road
// changes nothing. Within one program the same declaration taken again (the import over the declaration window
// that holds it) shares the hold, which goes when its last taker lets it go.

#include "platform/db/DbError.h"

#include <QString>
#include <QStringList>

// The week the declaration window opens every working declaration at, whatever week a list row names: the key a
// road takes for the declaration the window could have open. The detail tables carry no week, so a road that
// changes any week of a RUC and year changes that declaration too.
inline constexpr int kSemanaVentana = 0;

class BloqueoDeclaracion {
public:
    BloqueoDeclaracion() = default;
    ~BloqueoDeclaracion();
    BloqueoDeclaracion(BloqueoDeclaracion&& otro) noexcept;
    BloqueoDeclaracion& operator=(BloqueoDeclaracion&& otro) noexcept;
    BloqueoDeclaracion(const BloqueoDeclaracion&) = delete;
    BloqueoDeclaracion& operator=(const BloqueoDeclaracion&) = delete;

    // Takes the declaration, besides any this object holds already, and keeps it until Suelta or the object
    // goes. 3260 when another program holds it. A work folder that is missing is made first, as velquora init makes
    // it (the database's group and mode); one that cannot be made, something else at its name, or no folder given,
    // is refused naming the folder and what to do; a lock file that cannot be opened, or locked for another reason
    // than another holder, gives its reason after the file's name. Refused, nothing is held and the road changes
    // nothing. Without a RUC nothing is held and nothing is refused.
    [[nodiscard]] db::DbError Toma(const QString& carpeta, const QString& ruc, const QString& ejercicio, int semana);
    // Lets every declaration this object holds go.
    void Suelta();
    // Whether this object holds any declaration.
    [[nodiscard]] bool Tomada() const { return !rutas_.isEmpty(); }

    // The lock file of a declaration in the work folder.
    [[nodiscard]] static QString Archivo(const QString& carpeta, const QString& ruc, const QString& ejercicio, int semana);

private:
    QStringList rutas_;
};
