#pragma once

// The registers' fixture with the host's demo rows (countries, ERROR texts), plus helpers to open a list of this folder and an entry over it.

#include "../withholding/BaseRegistros.h"

#include "registers/payments/Predios.h"

#include "registers/withholding/ListaRegistro.h"

#include <memory>

class BasePagos : public BaseRegistros {
protected:
    void SetUp() override
    {
        BaseRegistros::SetUp();
        for (const hoststub::DemoRow& r : hoststub::DemoRows(QStringLiteral("PRUEBA"))) {
            if (r.table != QLatin1String("PARAM") && r.table != QLatin1String("ERROR"))
                continue;
            QStringList marcas;
            for (int i = 0; i < r.values.size(); ++i)
                marcas << QStringLiteral("?");
            estado.dbBase->execute(QStringLiteral("INSERT INTO ") + r.table + QStringLiteral(" VALUES (") + marcas.join(QLatin1Char(',')) + QLatin1Char(')'),
                                   r.values);
        }
    }

    std::unique_ptr<ListaRegistro> lista(const DescripcionLista& d, const QString& casilla)
    {
        auto l = std::make_unique<ListaRegistro>(ctx, d, casilla);
        l->Form_Load();
        return l;
    }
    // Answers Yes to the next question and presses Eliminar.
    void elimina(ListaRegistro& l)
    {
        mensajes.queue(rt::MsgAnswer::Yes);
        l.CmdITF_Click(2);
    }
    int cuenta(const QString& tabla) { return escalar(QStringLiteral("SELECT count(*) FROM ") + tabla).toInt(); }
};
