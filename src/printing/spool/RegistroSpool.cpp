#include "printing/spool/RegistroSpool.h"

#include "platform/db/Database.h"
#include "platform/runtime/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kIntentos = 1000;
// Reports hold declaration data: with the group and the mode of the database.
constexpr int kModoReporte = rt::kHostMode;

// The allocation's own failures carry numbers of their own beside the database's: 76 folder missing,
// 75 file not created, 6 numbering exhausted, 3421 a highest number that is no whole number.
db::DbError Falla(int numero, const QString& texto)
{
    return db::DbError{numero, texto};
}

db::DbError FallaBase(const db::DbError& e)
{
    return Falla(e.number ? e.number : db::jet::Generic, e.description);
}

// A highest value as a whole number: Null counts 0; anything but digits (blanks around them
// allowed) is refused.
bool LeeMaximo(const QVariant& valor, qint64* numero)
{
    if (valor.isNull()) {
        *numero = 0;
        return true;
    }
    static const QRegularExpression digitos(QStringLiteral("^\\s*(\\d{1,18})\\s*$"));
    const QRegularExpressionMatch m = digitos.match(valor.toString());
    if (!m.hasMatch())
        return false;
    *numero = m.captured(1).toLongLong();
    return true;
}

// Creates `ruta` only when nothing (not even a link) is at its name, and writes `contenido`.
// False with `*ocupado` when the name is taken; a half-written file is removed.
bool CreaNuevo(const QString& ruta, const QByteArray& contenido, bool* ocupado)
{
    *ocupado = false;
    rt::Result<std::unique_ptr<QFile>> creado = rt::CreateNewFile(ruta, kModoReporte);
    if (!creado.ok()) {
        *ocupado = QFileInfo(ruta).exists() || QFileInfo(ruta).isSymLink();
        return false;
    }
    const std::unique_ptr<QFile> archivo = creado.take();
    const bool escrito = (contenido.isEmpty() || archivo->write(contenido) == contenido.size()) && archivo->flush();
    archivo->close();
    if (!escrito || archivo->error() != QFileDevice::NoError) {
        QFile::remove(ruta);
        return false;
    }
    return true;
}

// Names of what an allocation leaves while it runs: its contents waiting for their number, and the
// numbered files themselves.
const QRegularExpression& NombreTemporalSpool()
{
    static const QRegularExpression patron(QStringLiteral("^\\.spool-[0-9a-f]{8}\\.tmp$"));
    return patron;
}

const QRegularExpression& NombreNumeradoSpool()
{
    static const QRegularExpression patron(QStringLiteral("^[0-9]{8}\\.PRN$"), QRegularExpression::CaseInsensitiveOption);
    return patron;
}

// The contents of a new spool file under a temporary name of its folder, locked (flock) while the
// allocation runs, so that a clean-up passes it over, and removed when the allocation ends: the file
// takes its number as a second name (link), inside the transaction that adds its row.
class Temporal {
public:
    ~Temporal()
    {
        if (archivo_) {
            ::unlink(QFile::encodeName(ruta_).constData());
            archivo_->close(); // releases the lock
        }
    }

    bool Crea(const QDir& carpeta, const QByteArray& contenido)
    {
        for (int intento = 0; intento < 100; ++intento) {
            ruta_ = carpeta.filePath(
                QStringLiteral(".spool-%1.tmp").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
            rt::Result<std::unique_ptr<QFile>> creado = rt::CreateNewFile(ruta_, kModoReporte);
            if (!creado.ok()) {
                if (QFileInfo(ruta_).exists() || QFileInfo(ruta_).isSymLink())
                    continue;
                return false;
            }
            archivo_ = creado.take();
            const bool escrito = ::flock(archivo_->handle(), LOCK_EX | LOCK_NB) == 0
                                 && (contenido.isEmpty() || archivo_->write(contenido) == contenido.size())
                                 && archivo_->flush() && archivo_->error() == QFileDevice::NoError;
            if (escrito)
                return true;
            ::unlink(QFile::encodeName(ruta_).constData());
            archivo_.reset();
            return false;
        }
        return false;
    }

    // Gives the contents the name `ruta` as well. 0, EEXIST when anything has that name (a link
    // included), or the system's error.
    int Nombra(const QString& ruta) const
    {
        if (::link(QFile::encodeName(ruta_).constData(), QFile::encodeName(ruta).constData()) == 0)
            return 0;
        return errno;
    }

private:
    QString ruta_;
    std::unique_ptr<QFile> archivo_;
};

} // namespace

db::Result<QString> RegistraArchivoSpool(db::Database& base, const PedidoSpool& pedido)
{
    if (!QFileInfo(pedido.carpeta).isDir())
        return Falla(76, QStringLiteral("No se encontró la ruta de acceso (%1)").arg(pedido.carpeta));

    // The contents are written before the numbering, under a name that no reader takes for a report.
    Temporal temporal;
    const bool conTemporal = temporal.Crea(QDir(pedido.carpeta), pedido.contenido);

    // Both maxima and the new row in one immediate transaction: a second program waits for it.
    db::Transaction transaccion(base);
    if (!transaccion.beginError().ok())
        return FallaBase(transaccion.beginError());

    // Numbers come only from the module's own rows, as this allocation writes them: a Secuencia of six
    // digits, an Archivo of eight digits and ".PRN". A row of another form, whatever program wrote it, is no
    // number of this allocation and is left alone (its names are still passed over when taken).
    const db::Result<QVariant> leidaSecuencia = base.scalar(
        QStringLiteral("SELECT max(Secuencia) FROM SPOOL WHERE CodRep = ? AND Secuencia GLOB '[0-9][0-9][0-9][0-9][0-9][0-9]'"),
        {pedido.codRep});
    if (!leidaSecuencia.ok())
        return FallaBase(leidaSecuencia.error());
    const db::Result<QVariant> leidoArchivo = base.scalar(
        QStringLiteral("SELECT max(substr(Archivo, 1, 8)) FROM SPOOL "
                       "WHERE Archivo GLOB '[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9].[Pp][Rr][Nn]'"));
    if (!leidoArchivo.ok())
        return FallaBase(leidoArchivo.error());
    const QVariant& maxSecuencia = *leidaSecuencia;
    const QVariant& maxArchivo = *leidoArchivo;
    qint64 secuencia = 0, numero = 0;
    if (!LeeMaximo(maxSecuencia, &secuencia))
        return Falla(db::jet::TypeConversion,
                     QStringLiteral("La secuencia más alta del reporte %1 en SPOOL (\"%2\") no es un número entero.")
                         .arg(pedido.codRep, maxSecuencia.toString()));
    if (!LeeMaximo(maxArchivo, &numero))
        return Falla(db::jet::TypeConversion,
                     QStringLiteral("El archivo de reporte más alto en SPOOL (\"%1\") no es un número de ocho cifras.")
                         .arg(maxArchivo.toString()));
    if (secuencia >= kSecuenciaSpoolMaxima)
        return Falla(6, QStringLiteral("Se agotó la numeración del reporte %1: la secuencia %2 es la última.")
                            .arg(pedido.codRep)
                            .arg(kSecuenciaSpoolMaxima));

    // A file left in the folder under the next name is passed over, never overwritten.
    const QDir carpeta(pedido.carpeta);
    for (int intento = 0; intento < kIntentos; ++intento) {
        ++numero;
        if (numero > kArchivoSpoolMaximo)
            return Falla(6, QStringLiteral("Se agotó la numeración de los archivos de reporte: %1.PRN es el último.")
                                .arg(kArchivoSpoolMaximo));
        const QString nombre = QStringLiteral("%1.PRN").arg(numero, 8, 10, QLatin1Char('0'));
        const QString ruta = carpeta.filePath(nombre);
        // The number is given as a second name of the written contents, which nothing else can hold
        // then; a folder that takes no such names gets the file written at its number.
        const int nombrado = conTemporal ? temporal.Nombra(ruta) : EPERM;
        if (nombrado == EEXIST)
            continue;
        if (nombrado != 0) {
            bool ocupado = false;
            if (!CreaNuevo(ruta, pedido.contenido, &ocupado)) {
                if (ocupado)
                    continue;
                return Falla(75, QStringLiteral("Error de acceso a la ruta o el archivo (%1)").arg(ruta));
            }
        }
        db::DbError e = base.execute(QStringLiteral("INSERT INTO SPOOL (CodRep, Secuencia, Archivo, Fecha, Usuario, tip_doc_d, "
                                                    "DOC_ID_D) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                                     {pedido.codRep, QStringLiteral("%1").arg(secuencia + 1, 6, 10, QLatin1Char('0')), nombre,
                                      pedido.momento, pedido.usuario, pedido.tipDoc, pedido.docId});
        if (e.ok())
            e = transaccion.commit();
        if (!e.ok()) {
            QFile::remove(ruta);
            return FallaBase(e);
        }
        return nombre;
    }
    return Falla(75, QStringLiteral("Error de acceso a la ruta o el archivo (%1): no hay un nombre libre.")
                         .arg(pedido.carpeta));
}

db::Result<int> EliminaHuerfanosSpool(db::Database& base, const QString& carpeta, int edadMinimaSeg)
{
    const QDateTime limite = QDateTime::currentDateTime().addSecs(-edadMinimaSeg);
    const QDir dir(carpeta);
    // The temporaries of allocations that ended without removing them (one that runs holds its lock),
    // with the inode of each: a killed allocation may have given it its number already.
    QList<QPair<dev_t, ino_t>> abandonados;
    int eliminados = 0;
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name)) {
        if (!NombreTemporalSpool().match(f.fileName()).hasMatch() || f.isSymLink() || !f.isFile()
            || f.lastModified() > limite)
            continue;
        // Anything but a regular file stays where it is, unopened; the file removed is the one locked.
        rt::RemovedFile quitado;
        if (rt::RemoveUnheldFile(f.absoluteFilePath(), &quitado)) {
            ++eliminados;
            if (quitado.links > 1)
                abandonados.append({dev_t(quitado.device), ino_t(quitado.inode)});
        }
    }
    if (abandonados.isEmpty())
        return eliminados;

    // A numbered file is removed only when it is a second name of such a temporary (the same file, which
    // only the allocation made) and no SPOOL row names it: the allocation was killed before its row was
    // committed. Any other numbered file is left alone, with or without its row.
    QStringList candidatos;
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::System, QDir::Name)) {
        if (!NombreNumeradoSpool().match(f.fileName()).hasMatch())
            continue;
        struct stat st {};
        if (::lstat(QFile::encodeName(f.absoluteFilePath()).constData(), &st) == 0 && S_ISREG(st.st_mode)
            && abandonados.contains(QPair<dev_t, ino_t>(st.st_dev, st.st_ino)))
            candidatos << f.fileName();
    }
    if (candidatos.isEmpty())
        return eliminados;
    db::Result<std::unique_ptr<db::Recordset>> leidas = base.openRecordset(QStringLiteral("SELECT Archivo FROM SPOOL"));
    if (!leidas.ok())
        return leidas.error();
    std::unique_ptr<db::Recordset> filas = leidas.take();
    QSet<QString> conFila;
    for (; !filas->Eof(); filas->MoveNext())
        conFila.insert(filas->Fields(0).toString().trimmed().toUpper());
    filas.reset();
    for (const QString& nombre : candidatos) {
        if (!conFila.contains(nombre.toUpper()) && QFile::remove(dir.filePath(nombre)))
            ++eliminados;
    }
    return eliminados;
}
