#pragma once

// Test fixture: a fresh host database with the host tables, opened as estado.dbBase, and a scripted
// message service that records every message box.

#include "shell/ModGen.h"

#include "hoststub/HostTables.h"
#include "platform/db/Database.h"
#include "platform/runtime/MessageService.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

class BaseShell : public ::testing::Test {
protected:
    void SetUp() override
    {
        estado.Reinicia();
        rt::setMessageService(&mensajes);
        ASSERT_TRUE(dir.isValid());
        db::DbError e;
        estado.dbBase = db::Database::create(dir.filePath(QStringLiteral("host.db")), &e);
        ASSERT_TRUE(estado.dbBase) << e.description.toStdString();
        for (const db::TableDef& def : hoststub::HostTables())
            ASSERT_TRUE(estado.dbBase->tableDefs().createTable(def).ok());
        estado.sSysUser = QStringLiteral("ADMIN");
    }

    void TearDown() override
    {
        estado.Reinicia();
        rt::setMessageService(nullptr);
    }

    void sql(const QString& sentencia, const QVariantList& valores = {})
    {
        const db::DbError e = estado.dbBase->execute(sentencia, valores);
        ASSERT_TRUE(e.ok()) << sentencia.toStdString() << ": " << e.description.toStdString();
    }

    void param(const QString& numero, const QString& argumento, const QString& funcion)
    {
        sql(QStringLiteral("INSERT INTO PARAM VALUES (?, ?, ?, '')"), {numero, argumento, funcion});
    }

    // Funcion of a document type of list 044: name, short name, length, order, flags, kinds.
    static QString funcion044(const QString& nombre, const QString& corto, int largo, int orden, QList<int> banderas,
                              QChar tipoDato, QChar tipoLongitud)
    {
        QString f(130, QLatin1Char('0'));
        f.replace(0, 30, nombre.leftJustified(30, QLatin1Char(' '), true));
        f[30] = QLatin1Char(' ');
        f.replace(31, 11, corto.leftJustified(11, QLatin1Char(' '), true));
        f.replace(45, 2, QStringLiteral("%1").arg(largo, 2, 10, QLatin1Char('0')));
        f.replace(55, 2, QStringLiteral("%1").arg(orden, 2, 10, QLatin1Char('0')));
        for (int b : banderas)
            f[b - 1] = QLatin1Char('1');
        f[127] = tipoDato;
        f[129] = tipoLongitud;
        return f;
    }

    QTemporaryDir dir;
    rt::ScriptedMessageService mensajes;
    EstadoAplicacion estado;
};
