#pragma once

// The hold on a working declaration (its RUC, year and week) that the declaration window and every road that
// writes or deletes the declaration's rows take before they change anything: a lock (flock) on the file
// "0744-<RUC>-<year>-<week>.lck" of the host's work folder, which the system drops however the program ends (a
// hold left by a killed program never blocks). It is taken without waiting: held by another program, of this
// account or another of the group, it is refused with 3260 ("Registro bloqueado. Intente luego") and the road
// changes nothing. Within one program the same declaration taken again (the import over the declaration window
// that holds it) shares the hold, which goes when its last taker lets it go.
//
// The lock is on the file that was at the name when it was taken: a lock file removed, or the work folder with it
// (a host folder cleaned while in use), leaves the name free for another road. So the program looks at every hold
// it has whenever it is idle (every half second, on the application's thread, as the database's idle looks) and
// at each save: a held file that is no longer the one at its name (its device and inode) is taken again at the
// name, the folder made first as the first hold makes it. Meanwhile another road may have held the declaration and
// changed or deleted it: the takers are told the hold was broken (Interrumpida) and see for themselves.

#include "platform/db/DbError.h"

#include <QString>
#include <QStringList>

// The week the declaration window opens every working declaration at, whatever week a list row names: the key a
// road takes for the declaration the window could have open. The detail tables carry no week, so a road that
// changes any week of a RUC and year changes that declaration too.
inline constexpr int kSemanaVentana = 0;

// The number of a hold that cannot be taken until something outside the program is mended (the work folder, its
// lock file, the system's locks): its text names what and says what to do, and is shown alone, without a retry
// line that could not help.
inline constexpr int kBloqueoImposible = 3050;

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
    // than another holder, gives its reason after the file's name (kBloqueoImposible, both). Refused, nothing is
    // held and the road changes nothing. Without a RUC nothing is held and nothing is refused. A declaration this
    // program holds already is looked at first (Comprueba) and shared only while it is still held.
    [[nodiscard]] db::DbError Toma(const QString& carpeta, const QString& ruc, const QString& ejercicio, int semana);
    // Lets every declaration this object holds go.
    void Suelta();
    // Whether this object holds any declaration.
    [[nodiscard]] bool Tomada() const { return !tomas_.isEmpty(); }

    // Looks now at every declaration this object holds: one whose lock file is no longer the file at its name is
    // taken again there. The refusal of the first that cannot be taken again (as Toma refuses it: 3260 while
    // another program holds it), which stays let go until a later look takes it.
    [[nodiscard]] db::DbError Comprueba();
    // Whether a declaration this object holds was let go for a while (its lock file removed or replaced) since it
    // was taken or since Reanuda: another road may have held it and changed it meanwhile.
    [[nodiscard]] bool Interrumpida() const;
    // The breaks seen so far are taken as looked at.
    void Reanuda();
    // The lock files this object holds.
    [[nodiscard]] QStringList Archivos() const;

    // The idle look of the program (Comprueba on every declaration it holds), made by a timer of the application's
    // thread once a hold has been taken while a Qt application runs.
    static void Vigila();

    // The lock file of a declaration in the work folder.
    [[nodiscard]] static QString Archivo(const QString& carpeta, const QString& ruc, const QString& ejercicio, int semana);

private:
    struct Tenencia {
        QString ruta;
        unsigned long long interrupciones = 0; // of the shared hold, as this taker last saw them
    };
    QList<Tenencia> tomas_;
};
