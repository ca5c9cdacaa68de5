#pragma once

#include "platform/db/Database.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>

// The table installer: finds the host folder through KV000.INI, opens the shared database and
// creates the module's tables, grants the empty-string permissions, writes the module's parameter
// rows and report codes and reloads the form's rows of the submission catalogue.
class Instalador {
public:
    // Exit status of the program.
    enum Salida {
        Correcto = 0,   // everything done
        Terminado = 1,  // ended on an error before the work was complete
        ConErrores = 2, // the run went through, but at least one statement was refused
    };

    // iniPath: the host's KV000.INI (empty: located the usual way).
    explicit Instalador(QString iniPath = {});

    // The whole program: configuration, database, run, second opening.
    [[nodiscard]] int InicioInstalador();

    // Opens the database of the host folder into dbDatos. On failure shows the connection error
    // and ends the program (throws FinPrograma).
    void ConectaBaseDatos(const QString& rutaSistema);
    void InstalaModulo();
    // Renews the work tables: each one found is dropped and made again in one transaction.
    void BorraTemporales();
    [[nodiscard]] bool ExisteTabla(const QString& nombre);
    // Runs one statement with bound values; failures are reported here and never reach the caller.
    void EjecutaSentencia(const QString& sql, const QVariantList& valores = {});
    void CreaTablas();
    void PermiteCadenaVacia(const QString& tabla);
    void CargaDatosModulo();
    // The module's PARAM rows: each added, or only updated where the row says so.
    void GrabaFilasParametro();

    [[nodiscard]] bool HayParametro(const QString& numero, const QString& argumento);
    void GrabaParametro(const QString& numero, const QString& argumento, const QString& funcion,
                        const QString& correlParam);
    void ActualizaParametro(const QString& numero, const QString& argumento, const QString& funcion,
                            const QString& correlParam);
    // True when the catalogue holds a row of form 0744 for that tabla_o.
    [[nodiscard]] bool ExisteEnvio(const QString& tablaO);
    void CargaCatalogoEnvio();

    [[nodiscard]] QString rutaSistema() const { return sRutaSistema_; }
    db::Database* dbDatos() const { return dbDatos_.get(); }
    // For tests: work on a database opened elsewhere.
    void usaBaseDatos(std::unique_ptr<db::Database> db, const QString& rutaSistema);
    // Where the notes go that are not message boxes (standard error by default).
    void setAvisos(std::function<void(const QString&)> avisos) { avisos_ = std::move(avisos); }
    [[nodiscard]] int sentenciasFallidas() const { return fallidas_; }

    // Thrown where the program ends before its work is complete.
    struct FinPrograma {
        int salida;
    };

private:
    // A refused statement, told once: `tabla` is the table a 3010 names, `sentencia` the statement as its box
    // names it (its text and values, or the step and its table).
    void TrataError(const db::DbError& e, const QString& tabla, const QString& sentencia);
    [[noreturn]] void ErrorNoControlado(const db::DbError& e, const QString& sentencia);
    [[noreturn]] void Termina(const QString& texto);

    QString iniPath_;
    QString sRutaSistema_;
    std::unique_ptr<db::Database> dbDatos_;
    std::function<void(const QString&)> avisos_;
    int fallidas_ = 0;
    QStringList renovadas_; // work tables made anew by BorraTemporales in this run
};
