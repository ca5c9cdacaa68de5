#pragma once

// The entry half of the register pattern, without widgets: the load (the selected row for
// "MODIFICA"), Aceptar (checks, write, the list behind refreshed, then cleared for the next row in
// "NUEVO" or closed) and Salir. An instance supplies its fields, its checks and its write.

#include "registers/withholding/ContextoRegistro.h"
#include "registers/withholding/ModeloVentana.h"
#include "registers/withholding/SentenciasRegistro.h"

#include <optional>

class EntradaRegistro : public ModeloVentana {
public:
    EntradaRegistro(const ContextoRegistro& ctx, bool nuevo) : ctx_(ctx), nuevo_(nuevo) {}

    const ContextoRegistro& contexto() const { return ctx_; }
    // A new row ("NUEVO"), or the selected row ("MODIFICA").
    [[nodiscard]] bool nuevo() const { return nuevo_; }

    // Load: the selected row into the fields in "MODIFICA"; loading counts as no change.
    void cargaEntrada();
    // Aceptar: false when a check or the write refused the row (the fields stay as typed).
    [[nodiscard]] bool Aceptar();

    virtual void Captura_Datos() = 0;
    [[nodiscard]] virtual bool Valida_Datos() = 0;
    // Writes the row; false when it was refused or failed (the message has been shown).
    [[nodiscard]] virtual bool grabaEntrada() = 0;
    virtual void Limpia_variables() = 0;
    // The row Aceptar would write now (its key and values, read from the fields), for an entry whose
    // Salir asks before leaving; none for the others.
    [[nodiscard]] virtual std::optional<FilaRegistro> filaEntrada() const { return std::nullopt; }

    // What Salir asks about: something was done in the entry (bModificado) and, for an entry that
    // gives its row, Aceptar would now write another row than the one the entry was loaded (or last
    // cleared) with. Typing that leaves the fields as they were, a refused edit discarded by Salir
    // included, is no change.
    [[nodiscard]] bool HayCambios() const;

    bool bModificado = false;

protected:
    // After a write: the list behind shows the row, its count and its total.
    virtual void refrescaLista() {}
    // Writes the row: a new row whose key is already stored is refused with mensajeDuplicado and
    // the focus goes to focoDuplicado. A failed write has shown its error; the entry stays open with
    // what was typed, so the line can be accepted again or left.
    [[nodiscard]] bool grabaFila(const FilaRegistro& fila, const QString& mensajeDuplicado, ctl::Nombre focoDuplicado);
private:
    ContextoRegistro ctx_;
    bool nuevo_;
    // The row as the entry was loaded or last cleared (filaEntrada), what HayCambios compares with.
    std::optional<FilaRegistro> cargada_;
};
