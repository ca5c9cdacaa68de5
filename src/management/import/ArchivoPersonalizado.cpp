/*
 * Reads the fourteen text members of a personalised ZIP archive into memory and decides whether
 * the import may use them. Both LeeArchivoPersonalizado overloads open a reader and hand it to
 * leeDe, which finds and reads the members and passes them to PruebaMiembros for the presence and
 * shape tests. The result carries the members' bytes only when it is Correcto. LineasMiembro and
 * DivideRegistro then cut an accepted member into records and fields, while KeyNombreArchivo
 * builds the file name expected for a declarant.
 */
#include "management/import/ArchivoPersonalizado.h"
#include "management/import/ValidaImporta.h"

#include "shell/ComponenteUtilitario.h"

#include "platform/runtime/Codec.h"
#include "platform/runtime/Strings.h"

#include <QFileInfo>

namespace {

// aNumPipes.
constexpr int kPipes[kMiembros] = {7, 6, 9, 5, 5, 5, 6, 9, 5, 5, 5, 6, 1, 2};
// The digit that stands for each RUC digit in the archive's name.
constexpr char kSustitucion[11] = "5831907246";

} // namespace

QString TituloImporta() { return QStringLiteral("Importar archivo personalizado"); }
QString MsgNoEncontrados() { return QStringLiteral("No se encontraron los archivos"); }
QString MsgDanado() { return QStringLiteral("El Archivo esta dañado"); }
QString MsgDescomprimir() { return QStringLiteral("¡Ha ocurrido un error al descomprimir. Reintente la operación!."); }
QString MsgSinArchivo() { return QStringLiteral("No se ha encontrado el archivo de información"); }

// The 0 for a member out of range matches no record, since CuentaPye wants a closing "|" on every
// line that is not blank.
int NumPipes(int miembro)
{
    return miembro >= 1 && miembro <= kMiembros ? kPipes[miembro - 1] : 0;
}

// For "12345678901" the digits become "83190724658" and the checked text "74483190724658"; the
// last character CaracterControl returns goes in front. The ten substitutes are all different, so
// two different numeric RUCs never share a text.
QString KeyNombreArchivo(const ComponenteUtilitario& util, const QString& xRuc)
{
    if (xRuc.size() != 11)
        return QString();
    QString cifras;
    for (QChar c : xRuc) {
        // Index 0 for anything outside 0 to 9 keeps the lookup inside the ten entries of the
        // table.
        const int d = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? c.unicode() - '0' : 0;
        cifras += QLatin1Char(kSustitucion[d]);
    }
    const QString texto = QStringLiteral("744") + cifras;
    const QString control = util.CaracterControl(texto);
    return control.right(1) + texto;
}

QString NombreArchivoEsperado(const ComponenteUtilitario& util, const QString& xRuc)
{
    return KeyNombreArchivo(util, xRuc) + QStringLiteral(".zip");
}

// The names follow the archive's own file name, so an archive renamed without its members ends as
// NoEncontrados.
QString NombreMiembro(const QString& nombreZip, int miembro)
{
    return nombreZip.left(nombreZip.size() - 4) + QStringLiteral(".0")
           + QStringLiteral("%1").arg(miembro, 2, 10, QLatin1Char('0'));
}

// With nPipes 2, "A|B|" passes, "A|B" fails at once for its missing end, and "A|" marks the member
// as failed while the scan goes on.
bool CuentaPye(const QByteArray& miembro, int nPipes)
{
    bool resultado = true;
    qsizetype inicio = 0;
    const qsizetype n = miembro.size();
    while (inicio < n) {
        qsizetype fin = miembro.indexOf('\n', inicio);
        // A last line without LF runs to the end of the bytes; inicio then becomes n + 1 and ends
        // the loop.
        if (fin < 0)
            fin = n;
        qsizetype a = inicio, b = fin;
        inicio = fin + 1;
        if (b > a && miembro[b - 1] == '\r')
            --b;
        // Trimmed of blanks.
        while (a < b && miembro[a] == ' ')
            ++a;
        while (b > a && miembro[b - 1] == ' ')
            --b;
        // What follows a blank line is not tested, and TraDatos stops at the same line, so it is
        // not imported either.
        if (a == b)
            return resultado; // a blank line ends the member
        if (miembro[b - 1] != '|')
            return false;
        int pipes = 0;
        for (qsizetype i = a; i < b; ++i)
            if (miembro[i] == '|')
                ++pipes;
        if (pipes != nPipes)
            resultado = false;
    }
    return resultado;
}

// The total binds before the single caps can add up: fourteen members of 32 MiB would be 448 MiB,
// against 128 MiB allowed.
ziparc::ZipLimits LimitesPersonalizado()
{
    ziparc::ZipLimits l;
    l.maxEntries = 64;
    l.maxMemberSize = 32LL * 1024 * 1024;
    l.maxTotalSize = 128LL * 1024 * 1024;
    return l;
}

QString MiembrosPersonalizado::mensaje() const
{
    switch (resultado) {
    case Resultado::Correcto:
        return QString();
    case Resultado::ErrorDescompresion:
        return MsgDescomprimir();
    case Resultado::NoEncontrados:
        return MsgNoEncontrados();
    case Resultado::Danado:
        return MsgDanado();
    }
    return QString();
}

// Presence is settled for all members before any shape is tested: with member 2 malformed and
// member 9 missing, the answer is NoEncontrados. A failure empties datos, so no partial set
// reaches the caller.
MiembrosPersonalizado PruebaMiembros(std::array<QByteArray, kMiembros> datos)
{
    MiembrosPersonalizado r;
    r.datos = std::move(datos);
    for (int m = 1; m <= kMiembros; ++m) {
        if (r.datos[m - 1].isNull()) {
            r.resultado = MiembrosPersonalizado::Resultado::NoEncontrados;
            r.detalle = QStringLiteral("member %1 missing").arg(m);
            r.datos = {};
            return r;
        }
    }
    for (int m = 1; m <= kMiembros; ++m) {
        if (!CuentaPye(r.datos[m - 1], NumPipes(m))) {
            r.resultado = MiembrosPersonalizado::Resultado::Danado;
            r.detalle = QStringLiteral("member %1 malformed").arg(m);
            r.datos = {};
            return r;
        }
    }
    r.resultado = MiembrosPersonalizado::Resultado::Correcto;
    return r;
}

namespace {

// The result starts as ErrorDescompresion, so the early returns only add the detail. Missing and
// doubled members are just noted during the loop, which lets a read failure in a later member take
// precedence over both.
MiembrosPersonalizado leeDe(ziparc::ZipReader& zip, const QString& nombreZip)
{
    MiembrosPersonalizado r;
    if (!zip.isOpen()) {
        r.detalle = zip.errorString();
        return r;
    }
    // Members are matched by their last name part, letter case aside, as an unpacking that drops the
    // archive's folders would leave them; the stored name is only compared, never made a path.
    std::array<QByteArray, kMiembros> datos;
    bool doble = false;
    int faltante = 0;
    for (int m = 1; m <= kMiembros; ++m) {
        const QStringList hallados = zip.findMembers(NombreMiembro(nombreZip, m), Qt::CaseInsensitive);
        if (hallados.isEmpty()) {
            if (faltante == 0)
                faltante = m;
            continue; // the presence test says so, after the unpacking
        }
        if (hallados.size() > 1) {
            doble = true;
            continue;
        }
        const rt::Result<QByteArray> leido = zip.readMember(hallados.first());
        if (!leido.ok()) {
            r.detalle = leido.reason();
            return r;
        }
        const QByteArray& contenido = leido.value();
        // An empty member must not stay null, because PruebaMiembros takes null for missing.
        datos[m - 1] = contenido.isNull() ? QByteArray("") : contenido;
    }
    // Decided before PruebaMiembros, which would report a doubled member as missing because its
    // bytes were never read. A member that is really missing still outranks the doubled one.
    if (doble) {
        // Two entries under one member's name: which one is the member cannot be told.
        if (faltante != 0) {
            r.resultado = MiembrosPersonalizado::Resultado::NoEncontrados;
            r.detalle = QStringLiteral("member %1 missing").arg(faltante);
            return r;
        }
        r.resultado = MiembrosPersonalizado::Resultado::Danado;
        r.detalle = QStringLiteral("a member's name is found twice");
        return r;
    }
    return PruebaMiembros(std::move(datos));
}

} // namespace

MiembrosPersonalizado LeeArchivoPersonalizado(const QString& rutaZip, const ziparc::ZipLimits& limites)
{
    ziparc::ZipReader zip(rutaZip, limites);
    return leeDe(zip, QFileInfo(rutaZip).fileName());
}

MiembrosPersonalizado LeeArchivoPersonalizado(const QByteArray& contenido, const QString& nombreZip,
                                              const ziparc::ZipLimits& limites)
{
    ziparc::ZipReader zip(contenido, limites);
    return leeDe(zip, nombreZip);
}

QStringList LineasMiembro(const QByteArray& bytes)
{
    // Lines as the shape test reads them: ended by LF, a CR before it dropped.
    QStringList lineas = rt::DecodeWindows1252(bytes).split(QLatin1Char('\n'));
    // "a\nb\n" splits into "a", "b" and an empty piece, which is no line. Blank lines in between
    // stay, so positions in the list match the line numbers in the member.
    if (!lineas.isEmpty() && lineas.last().isEmpty())
        lineas.removeLast();
    for (QString& l : lineas)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    return lineas;
}

// Fields are numbered from 1: " a |b|" gives campos[1] = "A" and campos[2] = "B". Entries past the
// last field keep their earlier content, and a false return leaves the fields already split in
// place.
bool DivideRegistro(const QString& linea, CamposImporta& campos)
{
    const QString resto = rt::RTrim(linea);
    int i = 1;
    qsizetype desde = 0;
    while (desde < resto.size()) {
        const qsizetype pipe = resto.indexOf(QLatin1Char('|'), desde);
        if (pipe < 0)
            return false; // no closing "|": the shape test lets no such line through
        // 40 is the last index of the 41-entry array; a further field would be written outside it.
        if (i > 40)
            return false;
        // Trimmed of blanks, then upper-cased: the same text as the other way round, with one copy.
        qsizetype a = desde, b = pipe;
        while (a < b && resto[a] == QLatin1Char(' '))
            ++a;
        while (b > a && resto[b - 1] == QLatin1Char(' '))
            --b;
        campos[i++] = rt::UCase(resto.mid(a, b - a));
        desde = pipe + 1;
    }
    return true;
}
