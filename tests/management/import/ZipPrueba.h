#pragma once

// Builds ZIP archives for the tests, in memory or on disk, with libzip. Names are written as given,
// hostile ones included; a name can be doubled by patching the written archive.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>
#include <QTemporaryFile>

#include <zip.h>

struct EntradaZip {
    QString nombre;
    QByteArray datos;
};

inline QByteArray ConstruyeZip(const QList<EntradaZip>& entradas)
{
    QTemporaryFile f;
    f.open();
    const QString ruta = f.fileName();
    f.close();
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(ruta).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z)
        return {};
    QList<QByteArray> guardados; // libzip reads the buffers at close
    for (const EntradaZip& e : entradas) {
        guardados.append(e.datos);
        zip_source_t* s = zip_source_buffer(z, guardados.last().constData(), zip_uint64_t(guardados.last().size()), 0);
        zip_file_add(z, e.nombre.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8);
    }
    zip_close(z);
    QFile leer(ruta);
    leer.open(QIODevice::ReadOnly);
    return leer.readAll();
}

// Every occurrence of one byte text replaced by another of the same length (names in the local and
// central headers, declared sizes).
inline QByteArray Parchea(QByteArray zip, const QByteArray& de, const QByteArray& a)
{
    return zip.replace(de, a);
}

inline bool EscribeArchivo(const QString& ruta, const QByteArray& datos)
{
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(datos) == datos.size();
}
