#pragma once

// Pre-send verifier: compares one stored declaration's boxes with its detail tables and writes
// every inconsistency as a numbered line of its error report.

#include "platform/runtime/Result.h"
#include "tools/Entorno.h"
#include "tools/LineaComando.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace db {
class Database;
}
namespace rt {
class AtomicFile;
}

// The declaration the checks read: type (columns 1-2), number without blanks, form, year.
struct ClaveVerificacion {
    int tipDoc = 6;
    QString docId;
    QString formulario;
    QString anio;

    [[nodiscard]] static ClaveVerificacion DeLinea(const LineaComandoDeclaracion& linea);
};

// Error report `.ERR`: four header lines, then one numbered line per finding ("001) ...").
// Written into a new temporary file and put in place whole by Cierra(), replacing an older
// report (or a link at its name, never written through).
class InformeInconsistencias {
public:
    InformeInconsistencias();
    ~InformeInconsistencias();
    // Starts the file and writes the header. Throws ErrorTecnico.
    void Abre(const QString& ruta, const QDateTime& momento);
    // A line as it is; a blank text becomes one blank.
    void GrabaLinea(const QString& texto);
    // The next number in "000" form followed by the finding's text (which begins with ") ").
    void GrabaHallazgo(const QString& texto);
    // Puts the report in place; false when it could not be written.
    // Done, or the reason (naming the file) it was not put in place.
    [[nodiscard]] rt::Status Cierra();
    // Drops the report being written; an older file stays as it was.
    void Descarta();
    [[nodiscard]] bool abierto() const;
    [[nodiscard]] int hallazgos() const { return hallazgos_; }

private:
    std::unique_ptr<rt::AtomicFile> archivo_;
    int hallazgos_ = 0;
};

// The stored register amounts of the declaration that the register amount rule refuses: the checks end on
// them as on any error, each named (Errores(), in the order they were read; this error is the first).
class MontosRehusados : public ErrorTecnico {
public:
    explicit MontosRehusados(std::vector<ErrorTecnico> errores) : ErrorTecnico(errores.front()), errores_(std::move(errores)) {}
    [[nodiscard]] const std::vector<ErrorTecnico>& Errores() const { return errores_; }

private:
    std::vector<ErrorTecnico> errores_;
};

// The checks, in their fixed order: every stored register amount of the declaration read by its rule, then
// the three families of comparisons. Reads only.
class VerificacionCasillas {
public:
    VerificacionCasillas(db::Database& base, const ClaveVerificacion& clave) : base_(base), clave_(clave) {}

    // True when the declaration has a header or box rows under the key.
    [[nodiscard]] bool ExisteDeclaracion();

    // Runs every check; each finding is handed over at once. Throws ErrorTecnico on a query the
    // database refuses, a value that is no number or a missing value, and MontosRehusados, before any
    // comparison, on the stored register amounts the register amount rule refuses; the findings given
    // until then stand.
    void Ejecuta(const std::function<void(const QString&)>& hallazgo);

    // Pieces, public for tests.
    [[nodiscard]] QString LeeCasilla(int casilla);
    [[nodiscard]] bool ExisteCasilla(int casilla);
    [[nodiscard]] QString SumaDetalleTexto(const QString& tabla, const QString& campo, int casilla);

private:
    void CargaCasillas();
    // Every register amount column the declaration stores (casillas::MontosRehusadosDeRegistros) over its
    // saved rows: throws MontosRehusados naming each amount the rule refuses.
    void CompruebaMontosDeRegistros();

    db::Database& base_;
    ClaveVerificacion clave_;
    bool cargadas_ = false;
    QHash<int, QVariant> casillas_; // first DET row of each box
};

// One verification: whether the declaration exists and, when it does, every check, all read from
// one snapshot of the database (a save committed meanwhile by another program is seen whole or
// not at all). False, with no check run, when it does not exist. Throws ErrorTecnico.
[[nodiscard]] bool VerificaDeclaracion(db::Database& base, const ClaveVerificacion& clave,
                                       const std::function<void(const QString&)>& hallazgo);

// The whole program run on one command line. Returns the exit status: 0 nothing found,
// 1 inconsistencies found, 2 any error (message shown), 3 another copy is running.
[[nodiscard]] int EjecutaVerificador(const QString& lineaComando);
