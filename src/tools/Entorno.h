#pragma once

// What the two companion programs share: run-time errors, INI access, messages and file helpers.

#include "printing/ConsultasImpresion.h"

#include "platform/db/Database.h"
#include "platform/runtime/MessageService.h"
#include "platform/runtime/NumberedError.h"
#include "platform/runtime/Result.h"
#include "platform/runtime/SafeFile.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>

#include <memory>

// A run-time failure with its classic number and text (53 file not found, 75 path/file access,
// 76 path not found, 94 invalid use of Null, 13 type mismatch, or a database error number).
class ErrorTecnico : public rt::NumberedError {
public:
    using rt::NumberedError::NumberedError;
};

namespace herramientas {

inline constexpr int kArchivoNoEncontrado = 53;
inline constexpr int kErrorAccesoArchivo = 75;
inline constexpr int kRutaNoEncontrada = 76;
inline constexpr int kUsoNoValidoNull = 94;
inline constexpr int kTiposNoCoinciden = 13;

// The mode of every file the two programs write: they hold declaration data, with the group and the mode of the
// database (its owner's only, or the group's where the host folder is shared), whatever the umask.
inline constexpr int kModoSalida = rt::kHostMode;

[[nodiscard]] QString TextoError(int numero);
// The error of that number, its text followed by the detail in parentheses when there is one; Lanza throws it.
[[nodiscard]] ErrorTecnico Error(int numero, const QString& detalle = {});
[[noreturn]] void Lanza(int numero, const QString& detalle = {});
// The database error as an ErrorTecnico (its own number, else the generic one); LanzaBase throws it.
[[nodiscard]] ErrorTecnico ErrorBase(const db::DbError& e);
[[noreturn]] void LanzaBase(const db::DbError& e);
// A box and its stored text as an error names them: casilla n = "text" (as the print job names them).
using ::CasillaConValor;
// Throws numeric overflow (3349, the database layer's text) naming what left the range: a box whose
// amount is beyond it, or a sum of boxes that would leave it.
[[noreturn]] void LanzaDesbordamiento(const QString& detalle);
// A box's stored text read by the rule of a declaration box (casillas::ExcedeCasilla): an amount the box
// cannot take (beyond the range, or wider than the widest the box reaches) throws numeric overflow
// naming the box, as the declaration window and the print job refuse it. Any other text passes.
void CompruebaCasilla(int casilla, const QString& valor);
// Read-only snapshot of `sql` with bound `valores`. Throws ErrorTecnico when it cannot be opened.
[[nodiscard]] std::unique_ptr<db::Recordset> Consulta(db::Database& base, const QString& sql, const QVariantList& valores);

void Mensaje(const QString& texto, const QString& titulo, rt::MsgIcon icono);

// The exit status of a run whose database is closed: `salida`, unless a checkpoint of the run was stopped by the
// log's record (db::TakeStoppedCheckpoint), which is told once, naming the record and what to do, and ends the
// run with `salidaErrorDisco` (the program's status for a database error) when it would have ended well.
[[nodiscard]] int SalidaTrasCerrarBase(int salida, int salidaErrorDisco);

// Every read of one run from one snapshot of the database: a read transaction begun at once (its
// first read fixes what it sees, whatever other programs commit later) and ended when the object
// goes or with Termina(). Inside a transaction already open it adds nothing. Throws ErrorTecnico.
class Instantanea {
public:
    explicit Instantanea(db::Database& base);
    ~Instantanea();
    Instantanea(const Instantanea&) = delete;
    Instantanea& operator=(const Instantanea&) = delete;
    void Termina();

private:
    db::Database& base_;
    bool propia_ = false;
};

// The lock that keeps a program to one copy per host folder: an advisory lock (flock) on a file,
// which the operating system drops however the holder ends. A lock file that no live process
// holds (empty, damaged, left by a killed copy, of any account of the group) is taken over; a file
// that cannot be created or opened is an error of its own, never "another copy".
class BloqueoEjecucion {
public:
    enum Estado { Tomado,
                  Ocupado };

    BloqueoEjecucion() = default;
    ~BloqueoEjecucion();
    BloqueoEjecucion(const BloqueoEjecucion&) = delete;
    BloqueoEjecucion& operator=(const BloqueoEjecucion&) = delete;

    // Taken, or held by another copy; a lock file that cannot be created or locked is a failure with
    // its reason.
    [[nodiscard]] rt::Result<Estado> Toma(const QString& ruta);
    // Removes the file and drops the lock.
    void Suelta();

private:
    int fd_ = -1;
    QString ruta_;
};

// A work file of one run: created exclusively (never over a file or a link) with its contents and
// held under an advisory lock until it is removed or the process ends, so that a later run tells
// the leftover of a killed run from a file in use.
class ArchivoTrabajo {
public:
    ArchivoTrabajo() = default;
    ~ArchivoTrabajo();
    ArchivoTrabajo(const ArchivoTrabajo&) = delete;
    ArchivoTrabajo& operator=(const ArchivoTrabajo&) = delete;

    // False, with nothing left behind, when it cannot be done; `*existia` tells a taken name apart.
    [[nodiscard]] bool Crea(const QString& ruta, const QByteArray& contenido, bool* existia = nullptr);
    // Removes the file and lets the lock go.
    void Elimina();
    const QString& ruta() const { return ruta_; }

private:
    int fd_ = -1;
    QString ruta_;
};

// Removes the leftovers of killed runs in `carpeta`: regular files (never a link) whose whole name
// matches `patron`, last changed at least `edadMinimaSeg` seconds ago and held by no process.
// Returns how many were removed.
[[nodiscard]] int EliminaRestos(const QString& carpeta, const QRegularExpression& patron, int edadMinimaSeg = 60);

// Copies `origen` to `destino`, replacing `destino` (or a link at its name, never written
// through) atomically, with mode kModoSalida. Throws ErrorTecnico.
void CopiaReemplazando(const QString& origen, const QString& destino);

// Lines joined with CR LF, each line ended by CR LF, UTF-8.
[[nodiscard]] QByteArray TextoConSaltos(const QStringList& lineas);

} // namespace herramientas
