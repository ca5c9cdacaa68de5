#pragma once

// The personalised file: the ZIP archive in which the tax authority hands a declarant what he and
// his withholding agents declared during the year. Fourteen text members, ".001" to ".014", each a
// list of records whose fields all end with "|".
//
// The archive is never unpacked to disk: the fourteen members are read into memory, under caps on the
// entry count and on the bytes actually inflated. A member is found by the last part of its stored
// name (letter case aside), wherever the archive's folders put it; two entries with one such name
// make the archive damaged. No other entry is read.

#include "platform/zip/ZipArchive.h"

#include <QByteArray>
#include <QString>

#include <QStringList>

#include <array>

class ComponenteUtilitario;

inline constexpr int kMiembros = 14;

// Caption of the import window, also the title of its messages.
[[nodiscard]] QString TituloImporta();
// The texts the import shows.
[[nodiscard]] QString MsgNoEncontrados(); // a member is missing
[[nodiscard]] QString MsgDanado();        // a member fails the shape test
[[nodiscard]] QString MsgDescomprimir();  // the archive cannot be read
[[nodiscard]] QString MsgSinArchivo();    // no archive of the expected name in the folder

// Count of "|" on every line of member m (1..14) (aNumPipes).
[[nodiscard]] int NumPipes(int miembro);

// The 15-character key of the archive's name for a declarant: a check character, "744" and the RUC's
// 11 digits each replaced by another digit (a character that is no digit reads as 0). "" when the RUC
// is not 11 characters long.
[[nodiscard]] QString KeyNombreArchivo(const ComponenteUtilitario& util, const QString& xRuc);
// KeyNombreArchivo & ".zip".
[[nodiscard]] QString NombreArchivoEsperado(const ComponenteUtilitario& util, const QString& xRuc);

// Name of member m inside an archive of that file name: the name less its last four characters,
// ".0" and m in two digits ("X.zip", 3 gives "X.003").
[[nodiscard]] QString NombreMiembro(const QString& nombreZip, int miembro);

// Shape test of one member (CuentaPye): every line up to the first blank one ends, trimmed of blanks,
// with "|" and holds exactly nPipes "|". An empty member is well formed.
[[nodiscard]] bool CuentaPye(const QByteArray& miembro, int nPipes);

// Caps of the reader: entries in the archive, bytes of one member, bytes of all members read.
[[nodiscard]] ziparc::ZipLimits LimitesPersonalizado();

// The fourteen members of an archive, read and tested in the order of the import: unpacking (the
// archive opens; each member present reads whole within the caps), presence of all fourteen (a name
// found twice counts as damage), then the shape of each in member order.
struct MiembrosPersonalizado {
    enum class Resultado { Correcto,
                           ErrorDescompresion,
                           NoEncontrados,
                           Danado };
    Resultado resultado = Resultado::ErrorDescompresion;
    QString detalle;                         // why, for the log (not shown)
    std::array<QByteArray, kMiembros> datos; // datos[m - 1] = member m
    [[nodiscard]] bool correcto() const { return resultado == Resultado::Correcto; }
    // The message the import shows for the result ("" when correct).
    [[nodiscard]] QString mensaje() const;
};

[[nodiscard]] MiembrosPersonalizado LeeArchivoPersonalizado(const QString& rutaZip,
                                                            const ziparc::ZipLimits& limites = LimitesPersonalizado());
// The same over an archive held in memory (named nombreZip).
[[nodiscard]] MiembrosPersonalizado LeeArchivoPersonalizado(const QByteArray& contenido, const QString& nombreZip,
                                                            const ziparc::ZipLimits& limites = LimitesPersonalizado());
// The tests after the unpacking, over members already in memory (presence: a null QByteArray is a
// missing member).
[[nodiscard]] MiembrosPersonalizado PruebaMiembros(std::array<QByteArray, kMiembros> datos);

// The lines of a member in the Windows code page, split as the shape test splits them (LF, with a CR
// before it dropped).
[[nodiscard]] QStringList LineasMiembro(const QByteArray& bytes);
// Splits a record into campos[1..]: each field upper-cased and trimmed of blanks. Blanks after the last
// "|" are dropped first. False when the line holds more than 40 fields or its end has no "|".
[[nodiscard]] bool DivideRegistro(const QString& linea, std::array<QString, 41>& campos);
