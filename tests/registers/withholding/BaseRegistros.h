#pragma once

// A small database for the registers' tests: the host tables and the module's tables made from the
// installer's definitions, the module's parameter rows written by the installer; scripted message
// boxes; a declaration whose boxes are a map.

#include "registers/withholding/ContextoRegistro.h"

#include "shell/AppState.h"
#include "shell/ModGen.h"

#include "support/Host.h"
#include "support/Messages.h"

#include "platform/db/Database.h"

#include <QMap>
#include <QStringList>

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
    // demo: host tables whose demo rows the database holds too (PARAM, ERROR), written before the
    // module's parameter rows, as on a host folder.
    explicit BaseRegistros(QStringList demo = {}) : demo_(std::move(demo)) {}

    void SetUp() override
    {
        ASSERT_TRUE(base);
        if (!demo_.isEmpty()) {
            ASSERT_TRUE(kvtest::InsertDemoRows(base.db(), demo_));
        }
        ASSERT_TRUE(kvtest::WriteParameterRows(base));
        estado.dbBase = base.take();
        ctx.estado = &estado;
        ctx.db = estado.dbBase.get();
        ctx.sRucDeclarante = Ruc(QStringLiteral("1012345678"));
        ctx.hoy = QDate(2013, 2, 1);
        ctx.dTasaDividendo = rt::Decimal::parse(QStringLiteral("0.041")).value();
        ctx.casillas = &casillas;
    }
    void TearDown() override { estado.Reinicia(); }

    // A RUC with its check digit.
    static QString Ruc(const QString& diez) { return DigitoVerificador(diez); }

    void ejecuta(const QString& sql, const QVariantList& valores = {}) { ASSERT_TRUE(kvtest::Exec(*estado.dbBase, sql, valores)); }
    QVariant escalar(const QString& sql, const QVariantList& valores = {}) { return estado.dbBase->scalar(sql, valores).value(); }
    QStringList filas(const QString& sql, const QVariantList& valores = {})
    {
        QStringList r;
        auto rs = estado.dbBase->openRecordset(sql, valores).take();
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
            total += rt::Decimal::parse(monto).value_or(rt::Decimal());
        }
        ejecuta(QStringLiteral("INSERT INTO TMP_F0735RETCAB (casilla, tip_doc_ret, num_doc_ret, des_razon, mto_total, fec_donacion, "
                               "ind_importa) VALUES (?,?,?,?,?,'1899-01-01','0')"),
                {casilla, tipo, numero, razon, total.toString()});
    }

    kvtest::TableDatabase base; // handed to the application state by SetUp
    kvtest::ScriptedMessages mensajes;
    EstadoAplicacion estado;
    CasillasPrueba casillas;
    ContextoRegistro ctx;

private:
    QStringList demo_;
};
