#pragma once

#include "management/ui/FrmListaDeclaraciones.h"

class QPushButton;

// The list of stored declarations to modify (iOperacion 2) or to delete (3), working or, with
// bListaEnviadas, sent versions in state 1. Its data and deletion are window-free
// (ListasDeclaracion.h, EliminaDeclaracion.h).
class frmModFor : public FrmListaDeclaraciones {
    Q_OBJECT
public:
    frmModFor(EstadoAplicacion& estado, QWidget* parent = nullptr);
    ~frmModFor() override;

    QPushButton* CmdOpciones(int i) const { return i == 0 ? aceptar_ : salir_; }
    QGroupBox* fradecreg() const { return marco_; }

    void CmdOpciones_Click(int indice) override;

protected:
    void keyPressEvent(class QKeyEvent* event) override;
    void closeEvent(class QCloseEvent* event) override;
    [[nodiscard]] Lectura<SentenciaSql> sentencia() const override;
    void errorLista(const db::DbError& error) override;
    void muestraFila() override;

private:
    void modifica();
    void elimina();

    QPushButton* aceptar_;
    QPushButton* salir_;
};
