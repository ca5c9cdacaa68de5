#pragma once

// A host database for the store's tests: the host tables and the module's tables with their
// keys and empty-string permissions, opened as the database of the test's own application state.

#include "installer/DefinicionTabla.h"
#include "hoststub/HostTables.h"
#include "installer/CadenaVacia.h"
#include "installer/TablasModulo.h"
#include "shell/AppState.h"
#include "shell/ModGen.h"

#include "platform/db/Database.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class BaseDePrueba : public ::testing::Test {
protected:
    void SetUp() override
    {
        estado.Reinicia();
        ASSERT_TRUE(dir.isValid());
        db::DbError e;
        estado.dbBase = db::Database::create(dir.path() + QStringLiteral("/KV000.db"), &e);
        ASSERT_TRUE(estado.dbBase) << e.description.toStdString();
        // A test database needs no durability.
        ASSERT_TRUE(estado.dbBase->execute(QStringLiteral("PRAGMA synchronous=OFF")).ok());
        db::Transaction transaccion(*estado.dbBase);
        for (const db::TableDef& t : hoststub::HostTables())
            ASSERT_TRUE(estado.dbBase->tableDefs().createTable(t).ok()) << t.name.toStdString();
        for (const TablaModulo& t : TablasModulo())
            ASSERT_TRUE(estado.dbBase->tableDefs().createTable(DefinicionTabla(t, true)).ok()) << t.nombre;
        ASSERT_TRUE(estado.dbBase->execute(QStringLiteral("INSERT INTO PARAM (Numero, Argumento, Funcion, Correl_Param) "
                                                          "VALUES ('856', '0744', '1.0 07/01/2013     790', '000')"))
                        .ok());
        ASSERT_TRUE(transaccion.commit().ok());
        estado.sSysPath = dir.path() + QLatin1Char('/');
        estado.sEjercicio = QStringLiteral("2012");
        estado.sRucDeclarante = QStringLiteral("10123456789");
        estado.iSemana = 0;
        estado.iOperacion = Operacion::Modifica;
        estado.bEnviada = false;
        CargaListasCasillas(estado);
    }
    void TearDown() override { estado.Reinicia(); }

    db::Database& base() { return *estado.dbBase; }

    void ejecuta(const QString& sql, const QVariantList& valores = {})
    {
        const db::DbError e = estado.dbBase->execute(sql, valores);
        ASSERT_TRUE(e.ok()) << sql.toStdString() << ": " << e.description.toStdString();
    }
    QVariant escalar(const QString& sql, const QVariantList& valores = {})
    {
        return estado.dbBase->scalar(sql, valores);
    }

    // Every row of every table, in storage order, as text.
    QString volcado()
    {
        QString out;
        auto tablas = estado.dbBase->openRecordset(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"));
        for (; !tablas->Eof(); tablas->MoveNext()) {
            const QString tabla = tablas->Fields(0).toString();
            auto rs = estado.dbBase->openRecordset(QStringLiteral("SELECT rowid, * FROM \"") + tabla
                                                   + QStringLiteral("\" ORDER BY rowid"));
            out += QStringLiteral("## ") + tabla + QLatin1Char('\n');
            for (; rs && !rs->Eof(); rs->MoveNext()) {
                for (int i = 0; i < rs->FieldCount(); ++i) {
                    const QVariant v = rs->Fields(i);
                    out += v.isNull() ? QStringLiteral("<null>") : v.toString();
                    out += QLatin1Char('|');
                }
                out += QLatin1Char('\n');
            }
        }
        return out;
    }
    // Rows of one table as "a|b|c" lines, ordered.
    QStringList filas(const QString& sql, const QVariantList& valores = {})
    {
        QStringList r;
        auto rs = estado.dbBase->openRecordset(sql, valores);
        for (; rs && !rs->Eof(); rs->MoveNext()) {
            QStringList campos;
            for (int i = 0; i < rs->FieldCount(); ++i) {
                const QVariant v = rs->Fields(i);
                campos << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            }
            r << campos.join(QLatin1Char('|'));
        }
        return r;
    }

    QTemporaryDir dir;
    EstadoAplicacion estado;
};
