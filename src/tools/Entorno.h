#pragma once

// What the two companion programs share: run-time errors, INI access, messages and file helpers.

#include "platform/db/Database.h"
#include "platform/runtime/MessageService.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <stdexcept>

// A run-time failure with its classic number and text (53 file not found, 75 path/file access,
// 76 path not found, 94 invalid use of Null, 13 type mismatch, or a database error number).
class ErrorTecnico : public std::runtime_error {
public:
    ErrorTecnico(int numero, const QString& texto)
        : std::runtime_error(texto.toStdString()), numero_(numero), texto_(texto) {}
    int numero() const { return numero_; }
    const QString& texto() const { return texto_; }

private:
    int numero_;
    QString texto_;
};

namespace herramientas {

inline constexpr int kArchivoNoEncontrado = 53;
inline constexpr int kErrorAccesoArchivo = 75;
inline constexpr int kRutaNoEncontrada = 76;
inline constexpr int kUsoNoValidoNull = 94;
inline constexpr int kTiposNoCoinciden = 13;

QString TextoError(int numero);
[[noreturn]] void Lanza(int numero, const QString& detalle = {});
// Throws the database error as an ErrorTecnico (its own number, else the generic one).
[[noreturn]] void LanzaBase(const db::DbError& e);
// Read-only snapshot of `sql` with bound `valores`. Throws ErrorTecnico when it cannot be opened.
std::unique_ptr<db::Recordset> Consulta(db::Database& base, const QString& sql, const QVariantList& valores);

// Full path of KV000.INI (in $WINDIR, else the user's configuration folder).
QString RutaIni();
// [Options] key of KV000.INI, trimmed; "" when missing.
QString LeeOpcion(const QString& clave);
bool GrabaOpcion(const QString& clave, const QString& valor);

void Mensaje(const QString& texto, const QString& titulo, rt::MsgIcon icono);

// Creates `ruta` exclusively (never over an existing file) and writes `contenido`.
// False, with the file removed, when it cannot be done; `*existia` tells an existing file apart.
bool CreaArchivoExclusivo(const QString& ruta, const QByteArray& contenido, bool* existia = nullptr);

// Copies `origen` to `destino`, replacing `destino` atomically. Throws ErrorTecnico.
void CopiaReemplazando(const QString& origen, const QString& destino);

// Lines joined with CR LF, each line ended by CR LF, UTF-8.
QByteArray TextoConSaltos(const QStringList& lineas);

} // namespace herramientas
