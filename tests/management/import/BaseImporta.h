#pragma once

// A scratch database with the host's and the module's tables (the installer's definitions), the application state around it, valid agent RUCs and
// a good personalised file whose members the tests change one at a time.

#include "management/import/ImportaPersonalizado.h"

#include "MiembrosPrueba.h"
#include "ZipPrueba.h"

#include "shell/AppState.h"
#include "shell/ComponenteUtilitario.h"
#include "shell/ModGen.h"

#include "support/Host.h"
#include "support/Messages.h"
#include "support/Printers.h"

#include "platform/db/Database.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

// A valid RUC from its first ten digits.
inline QString Ruc(const QString& diez)
{
    return DigitoVerificador(diez);
}

class BaseImporta : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(base);
        estado.dbBase = base.take();
        for (const char* fuente : {"01", "02", "03"})
            ejecuta(QStringLiteral("INSERT INTO PARAM (Numero, Argumento, Funcion, Correl_Param) VALUES ('680', ?, 'x', '000')"),
                    {QString::fromLatin1(fuente)});
        estado.sRucDeclarante = Ruc(QStringLiteral("1012345678"));
        estado.sEjercicio = QStringLiteral("2012");
        estado.sRutaTmp = dir.path() + QStringLiteral("/TMP");
        miembros = MiembrosBuenos(rucA, rucB);
    }

    const QString rucA = Ruc(QStringLiteral("2010000001"));
    const QString rucB = Ruc(QStringLiteral("2020000002"));

    QString nombreZip() const { return NombreArchivoEsperado(*estado.objUtilitario, estado.sRucDeclarante); }

    QList<EntradaZip> entradas(const std::map<int, QByteArray>& m) const
    {
        QList<EntradaZip> r;
        for (const auto& [k, datos] : m)
            r.append({NombreMiembro(nombreZip(), k), datos});
        return r;
    }
    QByteArray zip() const { return ConstruyeZip(entradas(miembros)); }
    QString escribeZip(const QByteArray& datos)
    {
        QString ruta = dir.path() + QLatin1Char('/') + nombreZip();
        EXPECT_TRUE(EscribeArchivo(ruta, datos));
        return ruta;
    }

    EntornoImporta entorno()
    {
        EntornoImporta e = EntornoDesdeEstado(estado);
        e.hoy = QDate(2013, 3, 1);
        return e;
    }
    db::Result<Importacion> importa(ImportaPersonalizado& imp, const QByteArray& datos, const QString& tipos = QStringLiteral("111"))
    {
        return imp.Transferencia(LeeArchivoPersonalizado(datos, nombreZip()), tipos);
    }
    // True when the import loaded the archive; a failure's error is reported.
    static bool hecha(const db::Result<Importacion>& r)
    {
        EXPECT_TRUE(r.ok()) << r.error().description.toStdString();
        return r.ok() && *r == Importacion::Hecha;
    }

    void ejecuta(const QString& sql, const QVariantList& valores = {}) { ASSERT_TRUE(kvtest::Exec(*estado.dbBase, sql, valores)); }
    QStringList filas(const QString& sql, const QVariantList& valores = {}) { return kvtest::Rows(*estado.dbBase, sql, valores); }
    // Every work table written by the import, in storage order.
    QString volcado()
    {
        QString out;
        for (const char* t : {"TMP_F0731PAGOS", "TMP_F0731PAGCTA", "TMP_F0731DETRTA", "TMPF0741DETRTA", "TMP_F0731RETDET",
                              "TMP_F0735RETCAB", "TMPF0741RETCAB", "TMP_F0731IMPORTA", "TMP_F0735DIFCAS"})
            out += QLatin1String(t) + QLatin1Char('\n')
                   + filas(QStringLiteral("SELECT rowid, * FROM %1 ORDER BY rowid").arg(QLatin1String(t))).join(QLatin1Char('\n'))
                   + QLatin1Char('\n');
        return out;
    }
    // Every row of every table of the database, table by table: the declaration's saved rows, its work
    // tables and the host's.
    QStringList todasLasTablas()
    {
        QStringList r;
        for (const QString& t : filas(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")))
            r << t << filas(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(t));
        return r;
    }
    // Every work table the import writes, emptied (the amounts recorded on leaving excepted).
    void vaciaTablas()
    {
        ejecuta(QStringLiteral("DELETE FROM TMP_F0731PAGOS; DELETE FROM TMP_F0731PAGCTA; DELETE FROM TMP_F0731DETRTA; "
                               "DELETE FROM TMPF0741DETRTA; DELETE FROM TMP_F0731RETDET; DELETE FROM TMP_F0735RETCAB; "
                               "DELETE FROM TMPF0741RETCAB; DELETE FROM TMP_F0731IMPORTA"));
    }
    // A row typed in a register before the import, so that "unchanged" is not "empty".
    void filaPrevia()
    {
        ejecuta(QStringLiteral("INSERT INTO TMP_F0735RETCAB (casilla, tip_doc_ret, num_doc_ret, des_razon, des_ape_pat, "
                               "des_ape_mat, des_nombres, mto_total, fec_donacion, ind_importa) "
                               "VALUES ('108', 6, ?, 'PREVIO', '', '', '', '5.00', '1899-12-30', '0')"),
                {rucA});
    }

    QTemporaryDir dir;          // the archives
    kvtest::TableDatabase base; // handed to the application state by SetUp
    kvtest::ScriptedMessages mensajes;
    EstadoAplicacion estado;
    std::map<int, QByteArray> miembros;
};
