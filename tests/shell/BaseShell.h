#pragma once

// Test fixture: a scratch database with the host tables (and, when asked, the module's tables) made
// from their own definitions, opened as estado.dbBase, and scripted message boxes.

#include "shell/ModGen.h"

#include "support/Database.h"
#include "support/Host.h"
#include "support/Messages.h"

#include <gtest/gtest.h>

class BaseShell : public ::testing::Test {
protected:
    explicit BaseShell(kvtest::Tables tablas = kvtest::Tables::Host) : base(tablas) {}

    void SetUp() override
    {
        estado.Reinicia();
        ASSERT_TRUE(base);
        estado.dbBase = base.take();
        estado.sSysUser = QStringLiteral("ADMIN");
    }

    void TearDown() override { estado.Reinicia(); }

    void sql(const QString& sentencia, const QVariantList& valores = {})
    {
        ASSERT_TRUE(kvtest::Exec(*estado.dbBase, sentencia, valores));
    }

    void param(const QString& numero, const QString& argumento, const QString& funcion)
    {
        sql(QStringLiteral("INSERT INTO PARAM VALUES (?, ?, ?, '')"), {numero, argumento, funcion});
    }

    // Funcion of a document type of list 044: name, short name, length, order, flags, kinds.
    static QString funcion044(const QString& nombre, const QString& corto, int largo, int orden, const QList<int>& banderas,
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

    // Its connection goes to estado.dbBase; its folder stays for the test's files.
    kvtest::TableDatabase base;
    kvtest::ScriptedMessages mensajes;
    EstadoAplicacion estado;
};
