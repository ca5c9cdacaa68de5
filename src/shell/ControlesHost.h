#pragma once

// The host's status bar and payment-method controls as the program uses them: properties set and
// read by name. The widgets (BarradeEstadoXDV, FormaDePagoXDV) live in shell_ui; code without
// widgets and tests use these interfaces and the in-memory versions.

#include <QString>

class InterfazBarraEstado {
public:
    virtual ~InterfazBarraEstado() = default;
    virtual void setEsruc(int v) = 0;
    [[nodiscard]] virtual int esruc() const = 0;
    virtual void setFormulario(const QString& v) = 0;
    [[nodiscard]] virtual QString formulario() const = 0;
    virtual void setPeriodo_ejercicio(const QString& v) = 0;
    [[nodiscard]] virtual QString periodo_ejercicio() const = 0;
    virtual void setRazonsocial(const QString& v) = 0;
    [[nodiscard]] virtual QString razonsocial() const = 0;
    virtual void setNumdoc(const QString& v) = 0;
    [[nodiscard]] virtual QString numdoc() const = 0;
    virtual void setSemana(const QString& v) = 0;
    [[nodiscard]] virtual QString semana() const = 0;
};

class InterfazFormaDePago {
public:
    virtual ~InterfazFormaDePago() = default;
    virtual void setNumcheque(const QString& v) = 0;
    [[nodiscard]] virtual QString numcheque() const = 0;
    virtual void setBanco(const QString& v) = 0;
    [[nodiscard]] virtual QString banco() const = 0;
    // "XX" none, "C" cheque, "E" cash
    virtual void setFormapago(const QString& v) = 0;
    [[nodiscard]] virtual QString formapago() const = 0;
    virtual void setImporte(const QString& v) = 0;
    [[nodiscard]] virtual QString importe() const = 0;
    // enabled
    virtual void setHabilitado(bool v) = 0;
    virtual bool habilitado() const = 0;
};

// Plain holders: each property returns what was last written.
class BarraEstadoMemoria : public InterfazBarraEstado {
public:
    void setEsruc(int v) override { esruc_ = v; }
    [[nodiscard]] int esruc() const override { return esruc_; }
    void setFormulario(const QString& v) override { formulario_ = v; }
    [[nodiscard]] QString formulario() const override { return formulario_; }
    void setPeriodo_ejercicio(const QString& v) override { periodo_ = v; }
    [[nodiscard]] QString periodo_ejercicio() const override { return periodo_; }
    void setRazonsocial(const QString& v) override { razon_ = v; }
    [[nodiscard]] QString razonsocial() const override { return razon_; }
    void setNumdoc(const QString& v) override { numdoc_ = v; }
    [[nodiscard]] QString numdoc() const override { return numdoc_; }
    void setSemana(const QString& v) override { semana_ = v; }
    [[nodiscard]] QString semana() const override { return semana_; }

private:
    int esruc_ = 0;
    QString formulario_, periodo_, razon_, numdoc_, semana_;
};

class FormaDePagoMemoria : public InterfazFormaDePago {
public:
    void setNumcheque(const QString& v) override { numcheque_ = v; }
    [[nodiscard]] QString numcheque() const override { return numcheque_; }
    void setBanco(const QString& v) override { banco_ = v; }
    [[nodiscard]] QString banco() const override { return banco_; }
    void setFormapago(const QString& v) override { formapago_ = v; }
    [[nodiscard]] QString formapago() const override { return formapago_; }
    void setImporte(const QString& v) override { importe_ = v; }
    [[nodiscard]] QString importe() const override { return importe_; }
    void setHabilitado(bool v) override { habilitado_ = v; }
    bool habilitado() const override { return habilitado_; }

private:
    QString numcheque_, banco_, formapago_ = QStringLiteral("XX"), importe_;
    bool habilitado_ = true;
};

// The main window's status bar (BarradeEstadoXDV1). Until the main window registers its widget,
// an in-memory bar stands in, so windows and tests can always write to it.
InterfazBarraEstado& BarradeEstadoXDV1();
// Registers the bar the main window shows (nullptr: back to the in-memory one). Not owned.
void FijaBarradeEstado(InterfazBarraEstado* barra);
