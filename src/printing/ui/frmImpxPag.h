#pragma once

// The page-range dialog: after Preliminar has written a spool file, asks for the first and last
// page to preview, as many times as the user wants, until Cancelar.

#include "platform/print/SpoolRenderer.h"
#include "platform/ui/TextBox.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

class frmImpxPag : public QDialog {
    Q_OBJECT
public:
    // `previsualiza` opens the preview of the accepted range. The dialog takes the help topic of its
    // parent, the print chooser.
    frmImpxPag(int iNroHojas, std::function<void(const print::PageRange&)> previsualiza, QWidget* parent = nullptr);

    // Checks the two boxes against the page count. False after the message box (critical icon, the
    // dialog's caption as title); true with the range (pages rounded half to even).
    [[nodiscard]] static bool ValidaRango(const QString& desde, const QString& hasta, int total, const QString& titulo,
                                          print::PageRange* rango);

    QLabel* Text1 = nullptr;         // the notice
    QLabel* txtTotPaginas = nullptr; // the page count, over the gap of the notice's first line
    ui::TextBox* txtPagDesde = nullptr;
    ui::TextBox* txtPagHasta = nullptr;
    QPushButton* cmdPreliminar = nullptr;
    QPushButton* cmdCancelar = nullptr;

    void Preliminar();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    int total_;
    std::function<void(const print::PageRange&)> previsualiza_;
};
