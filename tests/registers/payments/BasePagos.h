#pragma once

// The registers' fixture with the host's demo rows (countries, ERROR texts), plus helpers to open a list of this folder and an entry over it.

#include "../withholding/BaseRegistros.h"

#include "registers/payments/Predios.h"

#include "registers/withholding/ListaRegistro.h"

#include <memory>

class BasePagos : public BaseRegistros {
protected:
    BasePagos() : BaseRegistros({QStringLiteral("PARAM"), QStringLiteral("ERROR")}) {}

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
