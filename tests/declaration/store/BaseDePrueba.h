#pragma once

// A host database for the store's tests: the host tables and the module's tables with their
// keys and empty-string permissions, opened as the application's dbBase.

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
        ReiniciaEstado();
        ASSERT_TRUE(dir.isValid());
        db::DbError e;
        dbBase = db::Database::create(dir.path() + QStringLiteral("/KV000.db"), &e);
        ASSERT_TRUE(dbBase) << e.description.toStdString();
        // A test database needs no durability.
        ASSERT_TRUE(dbBase->execute(QStringLiteral("PRAGMA synchronous=OFF")).ok());
        db::Transaction t(*dbBase);
        for (const db::TableDef& t : hoststub::HostTables())
            ASSERT_TRUE(dbBase->tableDefs().createTable(t).ok()) << t.name.toStdString();
        for (const TablaModulo& t : TablasModulo())
            ASSERT_TRUE(dbBase->tableDefs().createTable(DefinicionTabla(t, true)).ok()) << t.nombre;
        ASSERT_TRUE(dbBase->execute(QStringLiteral("INSERT INTO PARAM (Numero, Argumento, Funcion, Correl_Param) "
                                                   "VALUES ('856', '0744', '1.0 07/01/2013     790', '000')"))
                        .ok());
        ASSERT_TRUE(t.commit().ok());
        sSysPath = dir.path() + QLatin1Char('/');
        sEjercicio = QStringLiteral("2012");
        sRucDeclarante = QStringLiteral("10123456789");
        iSemana = 0;
        iOperacion = 2;
        bEnviada = false;
        CargaListasCasillas();
    }
    void TearDown() override { ReiniciaEstado(); }

    db::Database& base() { return *dbBase; }

    void ejecuta(const QString& sql, const QVariantList& valores = {})
    {
        const db::DbError e = dbBase->execute(sql, valores);
        ASSERT_TRUE(e.ok()) << sql.toStdString() << ": " << e.description.toStdString();
    }
    QVariant escalar(const QString& sql, const QVariantList& valores = {})
    {
        return dbBase->scalar(sql, valores);
    }

    // Every row of every table, in storage order, as text.
    QString volcado()
    {
        QString out;
        auto tablas = dbBase->openRecordset(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"));
        for (; !tablas->Eof(); tablas->MoveNext()) {
            const QString tabla = tablas->Fields(0).toString();
            auto rs = dbBase->openRecordset(QStringLiteral("SELECT rowid, * FROM \"") + tabla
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
        auto rs = dbBase->openRecordset(sql, valores);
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
};
