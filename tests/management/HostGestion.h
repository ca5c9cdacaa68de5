#pragma once

// A host folder of the shared test support (made by the host stand-in, the module's tables installed by
// the installer), opened as the database of the test's application state, with scripted messages;
// declarations written straight into the tables and sent with the stand-in's send step.

#include "hoststub/HostFolder.h"
#include "shell/AppState.h"
#include "shell/ModGen.h"

#include "platform/db/Database.h"
#include "platform/db/FailureHook.h"

#include "support/Database.h"
#include "support/Host.h"
#include "support/Messages.h"

#include <gtest/gtest.h>

namespace db::failure {
// A phase as a parameterised test shows it, in its name and its failures.
inline const char* NombreFase(Phase fase)
{
    switch (fase) {
    case Phase::Prepare:
        return "Prepare";
    case Phase::Step:
        return "Step";
    case Phase::Commit:
        return "Commit";
    }
    return "?";
}
inline void PrintTo(Phase fase, std::ostream* os) { *os << NombreFase(fase); }
} // namespace db::failure

class HostGestion : public ::testing::Test {
protected:
    const QString kRuc = QStringLiteral("10123456781");
    const QString kOtroRuc = QStringLiteral("10456789124");

    void SetUp() override
    {
        ASSERT_TRUE(anfitrion.ok);
        estado.Reinicia();
        LeeConfiguracion(estado);
        ASSERT_TRUE(AbreBaseDatos(estado));
        estado.sSysUser = QStringLiteral("ADMIN");
    }

    void TearDown() override
    {
        db::failure::reset();
        estado.Reinicia();
    }

    db::Database& base() { return *estado.dbBase; }

    void ejecuta(const QString& sql, const QVariantList& valores = {}) { ASSERT_TRUE(kvtest::Exec(base(), sql, valores)); }

    // One row in `tabla` for the key, every other field filled by its type; `marca` goes into the
    // first free text field (and the box number of DET/HDET rows when given in `casilla`).
    void fila(const QString& tabla, const QString& ruc, const QString& periodo, int semana, const QString& marca,
              const QVariantMap& valores = {})
    {
        QStringList columnas, marcas;
        QVariantList datos;
        bool marcada = false;
        for (const db::FieldDef& f : base().tableDefs().fields(tabla)) {
            const QString n = f.name.toLower();
            QVariant v;
            bool dado = false;
            for (auto it = valores.begin(); it != valores.end(); ++it)
                if (it.key().compare(f.name, Qt::CaseInsensitive) == 0) {
                    v = it.value();
                    dado = true;
                }
            if (dado) {
            } else if (n == QLatin1String("tip_doc_d"))
                v = 6;
            else if (n == QLatin1String("doc_id_d"))
                v = ruc;
            else if (n == QLatin1String("periodo"))
                v = periodo;
            else if (n == QLatin1String("formulario"))
                v = QStringLiteral("0744");
            else if (n == QLatin1String("semana"))
                v = semana;
            else if (f.type == db::FieldType::Date)
                v = QStringLiteral("2012-03-01");
            else if (f.type == db::FieldType::Text || f.type == db::FieldType::Memo) {
                if (!marcada) {
                    v = marca.left(f.size > 0 ? f.size : 255);
                    marcada = true;
                } else {
                    v = QStringLiteral("1");
                }
            } else
                v = 1;
            columnas << QLatin1Char('"') + f.name + QLatin1Char('"');
            marcas << QStringLiteral("?");
            datos << v;
        }
        ejecuta(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabla, columnas.join(u','), marcas.join(u',')), datos);
    }

    // A working declaration with one row in each of its 21 tables (box 554 as given).
    void declaracion(const QString& ruc, const QString& periodo = QStringLiteral("2012"), int semana = 0,
                     const QString& marca = QStringLiteral("A"), const QString& casilla554 = QStringLiteral("1"));

    // The stand-in's sending; returns the Correl given.
    QString envia(const QString& ruc, const QString& periodo = QStringLiteral("2012"))
    {
        const hoststub::HostResult r = hoststub::SendDeclaration(host, ruc, periodo);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        return r.notes.value(0);
    }

    int cuenta(const QString& tabla, const QString& condicion = {}, const QVariantList& valores = {})
    {
        return base().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + tabla
                                 + (condicion.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condicion),
                             valores)
            .value()
            .toInt();
    }

    // Every row of every table, in storage order.
    QString volcado() { return kvtest::Dump(base()); }
    QStringList filas(const QString& sql, const QVariantList& valores = {}) { return kvtest::Rows(base(), sql, valores); }
    QString integridad() { return kvtest::IntegrityCheck(base()); }

    kvtest::HostFolder anfitrion;
    const QString& host = anfitrion.dir;
    kvtest::ScriptedMessages mensajes;
    EstadoAplicacion estado;
};
