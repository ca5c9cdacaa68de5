#pragma once

#include "management/ListasDeclaracion.h"

#include <QDialog>

class EstadoAplicacion;
class QGroupBox;
class QLabel;
class QPushButton;
namespace ui {
class Grid;
}

// The list of stored declarations to modify (iOperacion 2) or to delete (3), working or, with
// bListaEnviadas, sent versions in state 1. Its data and deletion are window-free
// (ListasDeclaracion.h, EliminaDeclaracion.h).
class frmModFor : public QDialog {
    Q_OBJECT
public:
    frmModFor(EstadoAplicacion& estado, QWidget* parent = nullptr);
    ~frmModFor() override;

    ui::Grid* grdContrib() const { return grid_; }
    QPushButton* CmdOpciones(int i) const { return i == 0 ? aceptar_ : salir_; }
    QLabel* Label1() const { return etiqueta_; }
    QGroupBox* fradecreg() const { return marco_; }
    const FilasLista& lista() const { return lista_; }

    // Reads the list again (the activation), keeping the grid's current row when it still exists.
    void Relee();
    void CmdOpciones_Click(int indice);

protected:
    void keyPressEvent(class QKeyEvent* event) override;
    void closeEvent(class QCloseEvent* event) override;

private:
    void modifica();
    void elimina();
    void muestraFila();

    EstadoAplicacion& estado_;
    ui::Grid* grid_;
    QPushButton* aceptar_;
    QPushButton* salir_;
    QLabel* etiqueta_;
    QGroupBox* marco_;
    FilasLista lista_;
};
