/*
 * Declares a status bar that the rest of the program can drive through the InterfazBarraEstado
 * interface. Four of its texts live in labels, while the document kind and the week are plain
 * members.
 */
#pragma once

#include "shell/ControlesHost.h"

#include <QStatusBar>

class QLabel;

// The host's status bar: declarant number and name, form and period.
class BarradeEstadoXDV : public QStatusBar, public InterfazBarraEstado {
    Q_OBJECT
public:
    explicit BarradeEstadoXDV(QWidget* parent = nullptr);

    void setEsruc(int v) override;
    [[nodiscard]] int esruc() const override { return esruc_; }
    void setFormulario(const QString& v) override;
    [[nodiscard]] QString formulario() const override;
    void setPeriodo_ejercicio(const QString& v) override;
    [[nodiscard]] QString periodo_ejercicio() const override;
    void setRazonsocial(const QString& v) override;
    [[nodiscard]] QString razonsocial() const override;
    void setNumdoc(const QString& v) override;
    [[nodiscard]] QString numdoc() const override;
    // The week has no panel: it is stored and returned but not shown.
    void setSemana(const QString& v) override { semana_ = v; }
    [[nodiscard]] QString semana() const override { return semana_; }

private:
    // The labels are created in the constructor and belong to the bar through Qt's parent link, so
    // they are not deleted here.
    QLabel* etiquetaDoc_;
    QLabel* numdoc_;
    QLabel* razonsocial_;
    QLabel* formulario_;
    QLabel* periodo_;
    // Zero matches the caption the constructor sets.
    int esruc_ = 0;
    QString semana_;
};
