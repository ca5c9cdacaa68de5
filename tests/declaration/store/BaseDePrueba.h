#pragma once

// A host database for the store's tests: the host tables and the module's tables as the installer
// makes them (tests/support), with the version row of PARAM, opened as the database of the test's own
// application state; scripted message boxes.

#include "declaration/store/AlmacenDeclaracion.h"
#include "declaration/store/VentanaDeclaracion.h"

#include "shell/AppState.h"
#include "shell/ModGen.h"

#include "support/Database.h"
#include "support/Host.h"
#include "support/Messages.h"

#include <gtest/gtest.h>

// The data steps of opening a declaration, in the order the declaration window runs them (the window's
// own steps between them left out): the work copies, then for a stored declaration its header and
// its boxes (while loading), then for one being changed the clean-up of orphan lines. False when a
// step failed (its message shown).
inline bool AbreComoLaVentana(const EstadoAplicacion& estado, AlmacenDeclaracion& almacen, VentanaDeclaracion& v)
{
    if (!almacen.CargaDetalles())
        return false;
    if (estado.iOperacion != Operacion::Nueva) {
        const bool cargando = v.Cargando();
        v.PonCargando(true);
        const bool leida = almacen.CargarCab() && almacen.ColocaValores();
        v.PonCargando(cargando);
        if (!leida)
            return false;
    }
    if (estado.iOperacion == Operacion::Modifica) {
        almacen.BorroDetSinCab(QStringLiteral("107"));
        almacen.BorroDetSinCab108(QStringLiteral("108"));
    }
    return true;
}

class BaseDePrueba : public ::testing::Test {
protected:
    void SetUp() override
    {
        estado.Reinicia();
        ASSERT_TRUE(tablas);
        ASSERT_TRUE(kvtest::Exec(tablas.db(), QStringLiteral("INSERT INTO PARAM (Numero, Argumento, Funcion, Correl_Param) "
                                                             "VALUES ('856', '0744', '1.0 07/01/2013     790', '000')")));
        estado.dbBase = tablas.take();
        estado.sSysPath = tablas.dir.path() + QLatin1Char('/');
        estado.sRutaTmp = estado.sSysPath + QStringLiteral("TMP"); // the work folder, made by the first hold
        estado.sEjercicio = QStringLiteral("2012");
        estado.sRucDeclarante = QStringLiteral("10123456789");
        estado.iSemana = 0;
        estado.iOperacion = Operacion::Modifica;
        estado.bEnviada = false;
        estado.dUit = rt::Decimal(3650); // the year's tax unit, as the opening reads it
        CargaListasCasillas(estado);
    }
    void TearDown() override { estado.Reinicia(); }

    db::Database& base() { return *estado.dbBase; }

    void ejecuta(const QString& sql, const QVariantList& valores = {}) { ASSERT_TRUE(kvtest::Exec(base(), sql, valores)); }
    QVariant escalar(const QString& sql, const QVariantList& valores = {}) { return base().scalar(sql, valores).value(); }
    // Every row of every table, in storage order, as text.
    QString volcado() { return kvtest::Dump(base()); }
    // Rows of one query as "a|b|c" lines, in its order.
    QStringList filas(const QString& sql, const QVariantList& valores = {}) { return kvtest::Rows(base(), sql, valores); }

    kvtest::TableDatabase tablas;
    kvtest::ScriptedMessages mensajes;
    EstadoAplicacion estado;
};
