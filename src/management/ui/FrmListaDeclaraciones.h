#pragma once

#include "management/ListasDeclaracion.h"

#include <QDialog>

class EstadoAplicacion;
class QGroupBox;
class QLabel;
class QVBoxLayout;
namespace ui {
class Grid;
}

// What the two lists of declarations (frmModFor, frmAbrirEnv) share: a caption over the grid in a
// framed box, the window's own buttons below it, and the list read again at the same row after
// each action. A double click on a row is the first button; moving to a row shows it.
class FrmListaDeclaraciones : public QDialog {
    Q_OBJECT
public:
    ~FrmListaDeclaraciones() override;

    ui::Grid* grdContrib() const { return grid_; }
    QLabel* Label1() const { return etiqueta_; }
    const FilasLista& lista() const { return lista_; }

    // Reads the list again (the activation), keeping the grid's current row when it still exists.
    void Relee();
    virtual void CmdOpciones_Click(int indice) = 0;

protected:
    FrmListaDeclaraciones(EstadoAplicacion& estado, QWidget* parent, const QString& nombre, int anchoTwips,
                          const QString& titulo, const QString& tituloMarco, const QString& etiqueta);

    // The list's statement, and what a failed read shows.
    [[nodiscard]] virtual Lectura<SentenciaSql> sentencia() const = 0;
    virtual void errorLista(const db::DbError& error) = 0;
    // The current row, shown in the main window's status bar.
    virtual void muestraFila() = 0;
    // Shows the declaration window on the chosen declaration (this window disabled meanwhile) and
    // reads the list again at its row.
    void abreDeclaracion();

    EstadoAplicacion& estado_;
    QVBoxLayout* caja_;
    QGroupBox* marco_;
    QLabel* etiqueta_;
    ui::Grid* grid_;
    FilasLista lista_;
};
