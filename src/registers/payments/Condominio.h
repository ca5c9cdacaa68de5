#pragma once

// frmCondominio without widgets: co-owners and marital partners added one after the other to
// TMP_F0731CONDOMI, at most 50, whose list is the co-owner grid of the declaration window.

#include "registers/payments/Comun.h"

#include "shell/Lectura.h"

#include <functional>

inline constexpr const char* kTablaCondominos = "TMP_F0731CONDOMI";
inline constexpr int kMaximoCondominos = 50;

// What the entry asks of the declaration window's co-owner grid.
struct GridCondominos {
    std::function<void()> refrescargrid;
    std::function<Lectura<QString>()> NumSuministros; // the count, or the error of the count (shown)
    std::function<void(const QString&)> PonNumSum;    // caption of lblNumSum
};

class EntradaCondominio : public ModeloVentana {
public:
    EntradaCondominio(const ContextoRegistro& ctx, GridCondominos grid);

    const ContextoRegistro& contexto() const { return ctx_; }
    void Form_Load();
    void CboTipo_Click();
    [[nodiscard]] int TxtNumRUC_KeyPress(int tecla, bool* siguiente);
    void LimpiaTextos();
    // False when the co-owner was refused or could not be stored (the window stays with what was typed).
    [[nodiscard]] bool ValidaCondomino(bool& nuevo);
    [[nodiscard]] bool GrabarDet(bool& nuevo);
    // Buttons (cmddetalle): 0 Aceptar, 1 Salir.
    void cmddetalle_Click(int indice);

    bool bNuevoRuc = true;
    bool bModificado = false;

private:
    [[nodiscard]] qint64 codigo() const;

    ContextoRegistro ctx_;
    GridCondominos grid_;
};
