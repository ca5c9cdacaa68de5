#pragma once

#include "management/ListasDeclaracion.h"

#include <QDialog>

class EstadoAplicacion;
class QLabel;
class QPushButton;
namespace ui {
class Grid;
}

// The list of every sent version of the form: Registrar opens the declaration window on the chosen
// version (its order number), or, with bRecuperar, Recuperar opens the restore and Visualizar
// shows the version read-only.
class frmAbrirEnv : public QDialog {
    Q_OBJECT
public:
    frmAbrirEnv(EstadoAplicacion& estado, QWidget* parent = nullptr);
    ~frmAbrirEnv() override;

    ui::Grid* grdContrib() const { return grid_; }
    QPushButton* CmdOpciones(int i) const { return botones_[i]; }
    QLabel* Label1() const { return etiqueta_; }
    const FilasLista& lista() const { return lista_; }

    void Relee();
    void CmdOpciones_Click(int indice);

protected:
    void keyPressEvent(class QKeyEvent* event) override;

private:
    void muestraFila();
    // Shows the declaration window on the chosen version and reads the list again at its row.
    void abreDeclaracion();

    EstadoAplicacion& estado_;
    ui::Grid* grid_;
    QPushButton* botones_[3];
    QLabel* etiqueta_;
    FilasLista lista_;
};
