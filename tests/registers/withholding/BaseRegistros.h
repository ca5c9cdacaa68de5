#pragma once

// A small database for the registers' tests: the host tables, the module's tables built from their
// own definitions and the module's parameter rows; scripted message boxes; a declaration whose
// boxes are a map.

#include "registers/withholding/ContextoRegistro.h"

#include "hoststub/HostTables.h"
#include "installer/DefinicionTabla.h"
#include "installer/Parametros.h"
#include "installer/TablasModulo.h"
#include "shell/AppState.h"
#include "shell/ModGen.h"

#include "platform/db/Database.h"
#include "platform/runtime/MessageService.h"

#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class CasillasPrueba : public CasillasDeclaracion {
public:
    QString Texto(int casilla) const override { return textos.value(casilla); }
    void PonTexto(int casilla, const QString& texto) override
    {
        textos[casilla] = texto;
        escrituras << casilla;
    }
    void PonLongitudMaxima(int casilla, int longitud) override { longitudes[casilla] = longitud; }
    QMap<int, QString> textos;
    QMap<int, int> longitudes;
    QList<int> escrituras;
};

class BaseRegistros : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db::DbError e;
        std::unique_ptr<db::Database>& dbBase = estado.dbBase;
        dbBase = db::Database::create(dir.path() + QStringLiteral("/KV000.db"), &e);
        ASSERT_TRUE(dbBase) << e.description.toStdString();
        ASSERT_TRUE(estado.dbBase->execute(QStringLiteral("PRAGMA synchronous=OFF")).ok());
        {
            db::Transaction t(*dbBase);
            for (const db::TableDef& d : hoststub::HostTables())
                ASSERT_TRUE(estado.dbBase->tableDefs().createTable(d).ok()) << d.name.toStdString();
            for (const TablaModulo& d : TablasModulo())
                ASSERT_TRUE(estado.dbBase->tableDefs().createTable(DefinicionTabla(d, true)).ok()) << d.nombre;
            for (const FilaParametro& p : FilasParametro()) {
                if (p.soloActualiza)
                    continue;
                estado.dbBase->execute(QStringLiteral("DELETE FROM PARAM WHERE Numero=? AND Argumento=?"),
                                       {QString::fromUtf8(p.numero), QString::fromUtf8(p.argumento)});
                ASSERT_TRUE(estado.dbBase->execute(QStringLiteral("INSERT INTO PARAM (Numero, Argumento, Funcion, Correl_Param) VALUES (?,?,?,?)"),
                                                   {QString::fromUtf8(p.numero), QString::fromUtf8(p.argumento),
                                                    QString::fromUtf8(p.funcion), QString::fromUtf8(p.correlParam)})
                                .ok());
            }
            ASSERT_TRUE(t.commit().ok());
        }
        rt::setMessageService(&mensajes);
        ctx.estado = &estado;
        ctx.db = dbBase.get();
        ctx.sRucDeclarante = Ruc(QStringLiteral("1012345678"));
        ctx.hoy = QDate(2013, 2, 1);
        ctx.dTasaDividendo = rt::Decimal::parse(QStringLiteral("0.041"));
        ctx.casillas = &casillas;
    }
    void TearDown() override
    {
        rt::setMessageService(nullptr);
        estado.Reinicia();
    }

    // A RUC with its check digit.
    static QString Ruc(const QString& diez) { return DigitoVerificador(diez); }

    void ejecuta(const QString& sql, const QVariantList& valores = {})
    {
        const db::DbError e = estado.dbBase->execute(sql, valores);
        ASSERT_TRUE(e.ok()) << sql.toStdString() << ": " << e.description.toStdString();
    }
    QVariant escalar(const QString& sql, const QVariantList& valores = {}) { return estado.dbBase->scalar(sql, valores); }
    QStringList filas(const QString& sql, const QVariantList& valores = {})
    {
        QStringList r;
        auto rs = estado.dbBase->openRecordset(sql, valores);
        for (; rs && !rs->Eof(); rs->MoveNext()) {
            QStringList campos;
            for (int i = 0; i < rs->FieldCount(); ++i) {
                const QVariant v = rs->Fields(i);
                campos << (v.isNull()                       ? QStringLiteral("<null>")
                           : v.typeId() == QMetaType::QDate ? v.toDate().toString(QStringLiteral("dd/MM/yyyy"))
                                                            : v.toString());
            }
            r << campos.join(QLatin1Char('|'));
        }
        return r;
    }
    // Texts of the messages shown so far.
    QStringList textos() const
    {
        QStringList r;
        for (const rt::MessageRequest& m : mensajes.shown)
            r << m.text;
        return r;
    }
    QString ultimo() const { return mensajes.shown.isEmpty() ? QString() : mensajes.shown.last().text; }
    bool mostro(const QString& t) const { return textos().contains(t); }

    // A payer header and its period lines in TMP_F0735RETCAB / TMP_F0731DETRTA.
    void pagador(const QString& casilla, int tipo, const QString& numero, const QString& razon,
                 const QList<QPair<QString, QString>>& lineas)
    {
        rt::Decimal total;
        for (const auto& [per, monto] : lineas) {
            ejecuta(QStringLiteral("INSERT INTO TMP_F0731DETRTA VALUES (?,?,?,?,?,'0')"), {casilla, tipo, numero, per, monto});
            total += rt::Decimal::parse(monto);
        }
        ejecuta(QStringLiteral("INSERT INTO TMP_F0735RETCAB (casilla, tip_doc_ret, num_doc_ret, des_razon, mto_total, fec_donacion, "
                               "ind_importa) VALUES (?,?,?,?,?,'1899-01-01','0')"),
                {casilla, tipo, numero, razon, total.toString()});
    }

    QTemporaryDir dir;
    EstadoAplicacion estado;
    rt::ScriptedMessageService mensajes;
    CasillasPrueba casillas;
    ContextoRegistro ctx;
};
