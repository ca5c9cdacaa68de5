#pragma once

// The consistency window: the inconsistency list Mens.txt read-only, and its printed list.

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class FrmConsist : public QDialog {
    Q_OBJECT
public:
    // `archivo`: the list the validation has just written.
    explicit FrmConsist(const QString& archivo, QWidget* parent = nullptr);

    // Prints the list, read again from disk, on the printer. False after the "Impresión" box.
    [[nodiscard]] bool RepInconsist();

    QPlainTextEdit* TxtPreliminar = nullptr;
    QPushButton* cmdImprimir = nullptr;
    QPushButton* CmdGrabar = nullptr;

private:
    QString archivo_;
};

// Shows the window modally (the declaration window's Validar, when the list is not empty).
void MuestraInconsistencias(const QString& archivo, QWidget* padre);
