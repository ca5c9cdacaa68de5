#pragma once

// The print chooser: a stored declaration (working or sent), what to print (declaration, annexes or
// both) and which annexes, then Preliminar (spool file, page range, preview) or Imprimir (spool
// file straight to the printer).

#include "printing/EntornoImpresion.h"
#include "printing/TrabajoImpresion.h"
#include "platform/print/SpoolRenderer.h"

#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
namespace ui {
class Grid;
}

class frmImprimir : public QDialog {
    Q_OBJECT
public:
    explicit frmImprimir(const EntornoImpresion& entorno, QWidget* parent = nullptr);

    // The list query run again (also when the window becomes active).
    void CargaLista();
    [[nodiscard]] OpcionesImpresion Opciones() const;

    // The buttons. True when a spool file was written completely (and then printed or previewed).
    [[nodiscard]] bool Preliminar();
    [[nodiscard]] bool Imprimir();

    // The declaration of the list's current row (the list must have one).
    [[nodiscard]] DeclaracionImpresa FilaActual() const;

    // Called with the declaration of the current row each time it changes (the declarant in hand
    // and the main window's status bar), and at each activation of the window (the status bar).
    std::function<void(const DeclaracionImpresa&)> alCambiarDeclaracion;
    std::function<void(const DeclaracionImpresa&)> alActivarse;
    // Opens the page-range dialog over the written file; replaceable by tests.
    std::function<void(const ResultadoImpresion&)> abreRango;

    ui::Grid* grdContrib = nullptr;
    QRadioButton* optDeclaracion = nullptr;      // OptImp(5)
    QRadioButton* optAnexo = nullptr;            // OptImp(4)
    QRadioButton* optDeclaracionAnexo = nullptr; // OptImp(3)
    std::array<QCheckBox*, 10> chkanexos731{};   // elements 1..9
    QPushButton* cmdPreliminar = nullptr;
    QPushButton* cmdImprimir = nullptr;
    QPushButton* cmdSalir = nullptr;

    // The spool file of the last job and the range of the last preview.
    ResultadoImpresion ultimo;
    print::PageRange rango;

protected:
    [[nodiscard]] bool eventFilter(QObject* objeto, QEvent* evento) override;
    [[nodiscard]] bool event(QEvent* evento) override;

private:
    void OpcionCambiada();
    [[nodiscard]] bool Escribe(ResultadoImpresion* r);
    void RangoPorDefecto(const ResultadoImpresion& r);

    EntornoImpresion entorno_;
};

// Opens the chooser modally (Declaraciones > Imprimir, or Declaraciones Enviadas > Imprimir with
// `entorno.bEnviada`); `alCambiarDeclaracion` hears of every row the user moves to,
// `alActivarse` of the row in hand at each activation.
void AbreImprimir(const EntornoImpresion& entorno, QWidget* padre,
                  std::function<void(const DeclaracionImpresa&)> alCambiarDeclaracion = {},
                  std::function<void(const DeclaracionImpresa&)> alActivarse = {});
