#pragma once

#include "management/ui/FrmListaDeclaraciones.h"

class QPushButton;

// The list of every sent version of the form: Registrar opens the declaration window on the chosen
// version (its order number), or, with bRecuperar, Recuperar opens the restore and Visualizar
// shows the version read-only.
class frmAbrirEnv : public FrmListaDeclaraciones {
    Q_OBJECT
public:
    frmAbrirEnv(EstadoAplicacion& estado, QWidget* parent = nullptr);
    ~frmAbrirEnv() override;

    QPushButton* CmdOpciones(int i) const { return botones_[i]; }

    void CmdOpciones_Click(int indice) override;

protected:
    void keyPressEvent(class QKeyEvent* event) override;
    [[nodiscard]] Lectura<SentenciaSql> sentencia() const override;
    void errorLista(const db::DbError& error) override;
    void muestraFila() override;

private:
    QPushButton* botones_[3];
};
