#pragma once

#include "declaration/store/VentanaDeclaracion.h"

#include <QMap>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// The declaration window in memory: boxes, options, combos and the payment control as plain
// values; window actions are counted.
class VentanaPrueba : public VentanaDeclaracion {
public:
    QMap<int, QString> cajas;
    QMap<Opcion, int> opciones;
    bool conceptos[4] = {false, false, false, false};
    QMap<int, QString> combos;
    QString fecha = QStringLiteral("__/__/____");
    QString cmbRuc, numRuc, totalFid;
    QString forma = QStringLiteral("XX"), banco = QStringLiteral("XX"), cheque, importe;
    QString orden, verifica;
    QString limite122;
    QStringList botones; // ActivaBotonesForm calls "NNN=valor"
    int consistencia = 0, primeraPestana = 0, cargaIdent = 0, cierra = 0;
    QStringList escrituras; // every PonTexto "n=texto"
    bool registrar = false;

    bool ExisteCasilla(int n) const override { return n >= 100 && n < 1000 && !(n >= 400 && n <= 499); }
    QString Texto(int n) const override { return cajas.value(n); }
    void PonTexto(int n, const QString& t) override
    {
        if (registrar)
            escrituras << QString::number(n) + QLatin1Char('=') + t;
        cajas[n] = t;
    }
    void Forma(int) override {}
    void Calcular(int) override {}
    QString Calcular122() const override { return limite122; }
    int OpcionElegida(Opcion g) const override { return opciones.value(g, -1); }
    void EligeOpcion(Opcion g, int i) override { opciones[g] = i; }
    bool Concepto(int i) const override { return conceptos[i]; }
    void ActivaBotonesForm(const QString& c, const QString& v) override { botones << c + QLatin1Char('=') + v; }
    QString TextoCombo(int c) const override { return combos.value(c); }
    void SeleccionaEnCombo(int c, const QString& v, int) override { combos[c] = v; }
    QString FechaNacimiento() const override { return fecha; }
    void PonFechaNacimiento(const QString& f) override { fecha = f; }
    QString TextoCmbRuc() const override { return cmbRuc; }
    QString TextoNumRuc() const override { return numRuc; }
    void PonNumRuc(const QString& r) override { numRuc = r; }
    QString TotalFideicomiso() const override { return totalFid; }
    QString FormaPago() const override { return forma; }
    QString Banco() const override { return banco; }
    QString NumCheque() const override { return cheque; }
    QString Importe() const override { return importe; }
    void PonFormaPago(const QString& v) override { forma = v; }
    void PonBanco(const QString& v) override { banco = v; }
    void PonNumCheque(const QString& v) override { cheque = v; }
    void PonImporte(const QString& v) override { importe = v; }
    QString TextoOrden() const override { return orden; }
    QString TextoVerifica() const override { return verifica; }
    void PonOrden(const QString& o) override { orden = o; }
    void MuestraConsistencia() override { ++consistencia; }
    void MuestraPrimeraPestana() override { ++primeraPestana; }
    void CargaIdent() override { ++cargaIdent; }
    void CierraVentana() override { ++cierra; }

    // The identification and the parts every declaration needs, answered so that they pass.
    void identificacionCompleta()
    {
        cmbRuc = QStringLiteral("10123456789");
        numRuc = cmbRuc;
        opciones[Opcion::Som] = 0;
        opciones[Opcion::Rectifica] = 0;
        opciones[Opcion::Elabora] = 1;
        opciones[Opcion::Exonera] = 0;
        opciones[Opcion::Inafecta] = 0;
        opciones[Opcion::Inmueble] = 2;
        forma = QStringLiteral("E");
    }
    // Work income ticked with the boxes it needs, so that it finds nothing.
    void trabajoCompleto()
    {
        conceptos[2] = true;
        cajas[108] = QStringLiteral("10,000");
        cajas[509] = QStringLiteral("10,000");
        cajas[168] = QStringLiteral("0");
        combos[kComboProfesion] = QStringLiteral("01     ABOGADO");
    }
};
