/*
 * Stands in for the declaration window so that code written against VentanaDeclaracion runs
 * without widgets. A test fills the public members, lets that code read and write through the
 * overrides, then checks the same members. Box text sits in one map that PonTexto and Forma both
 * change, and chosen options in another that EligeOpcion and ActivaBotonesForm share. Calculation
 * requests and window actions are only logged or counted, so no box is worked out here.
 */
#pragma once

#include "declaration/store/VentanaDeclaracion.h"

#include "platform/runtime/Format.h"
#include "platform/runtime/Strings.h"

#include <QMap>
#include <QStringList>

// The declaration window in memory: boxes, options, combos and the payment control as plain
// values; window actions are counted.
class VentanaPrueba : public VentanaDeclaracion {
public:
    QMap<int, QString> cajas;
    QMap<Opcion, int> opciones;
    // ActivaBotonesForm fills indexes 1 to 3 only. Concepto reads without a range check, so
    // callers must stay within 0 to 3.
    bool conceptos[4] = {false, false, false, false};
    QMap<int, QString> combos;
    QString fecha = QStringLiteral("__/__/____");
    QString cmbRuc, numRuc, totalFid;
    QString forma = QStringLiteral("XX"), banco = QStringLiteral("XX"), cheque, importe;
    QString orden, verifica;
    // Calcular122 hands this back as it stands, so a test sets the limit itself.
    QString limite122;
    QStringList botones; // ActivaBotonesForm calls "NNN=valor"
    int consistencia = 0, primeraPestana = 0, cargaIdent = 0, cierra = 0;
    bool cargando = false, cambios = true, cerrarAlGrabar = false;
    void PonCambios(bool b) override { cambios = b; }
    bool CerrarAlGrabar() const override { return cerrarAlGrabar; }
    void PonCargando(bool b) override { cargando = b; }
    bool Cargando() const override { return cargando; }
    QStringList escrituras; // every PonTexto "n=texto"
    // Off at first, so boxes can be filled through PonTexto without filling escrituras; a test
    // turns it on just before the step it wants to watch.
    bool registrar = false;

    bool ExisteCasilla(int n) const override
    {
        // Inclusive pairs, where a single box repeats its number. For example, 129 falls between
        // {127, 128} and {130, 133}, so it does not exist.
        static const QList<QPair<int, int>> rangos = {
            {100, 100}, {102, 102}, {107, 108}, {111, 111}, {115, 118}, {120, 120}, {122, 122}, {125, 125}, {127, 128}, {130, 133}, {140, 142}, {144, 153}, {155, 164}, {166, 169}, {200, 201}, {203, 203}, {208, 209}, {211, 215}, {217, 223}, {229, 232}, {236, 236}, {302, 302}, {350, 370}, {385, 388}, {501, 503}, {507, 513}, {515, 515}, {517, 519}, {522, 522}, {526, 528}, {530, 540}, {555, 555}, {557, 558}, {562, 567}, {801, 803}, {811, 825}, {827, 827}, {829, 829}, {831, 835}, {886, 886}, {890, 892}};
        for (const auto& r : rangos)
            if (n >= r.first && n <= r.second)
                return true;
        return false;
    }
    QString Texto(int n) const override { return cajas.value(n); }
    void PonTexto(int n, const QString& t) override
    {
        // Only writes made through PonTexto are logged. Forma and direct changes to cajas leave no
        // entry.
        if (registrar)
            escrituras << QString::number(n) + QLatin1Char('=') + t;
        cajas[n] = t;
    }
    // Display form: whole units with separators, negatives in parentheses.
    void Forma(int n) override
    {
        // Text that does not parse as a number, such as that of a box never filled, ends as an
        // empty box rather than as a zero.
        rt::Decimal d;
        if (!rt::ParseNumber(cajas.value(n), &d)) {
            cajas[n].clear();
            return;
        }
        // The sign is dropped before formatting because the parentheses already show it: -1234
        // becomes "(1,234)" and 1234 becomes "1,234".
        cajas[n] = d.isNegative() ? rt::Format(d.abs(), QStringLiteral("(###,###,###,##0)"))
                                  : rt::Format(d, QStringLiteral("###,###,###,##0"));
    }
    QList<int> calculos;
    void Calcular(int n) override { calculos << n; }
    QString Calcular122() const override { return limite122; }
    // A group nobody has chosen yet answers -1, which keeps it apart from option 0.
    int OpcionElegida(Opcion g) const override { return opciones.value(g, -1); }
    void EligeOpcion(Opcion g, int i) override { opciones[g] = i; }
    bool Concepto(int i) const override { return conceptos[i]; }
    void ActivaBotonesForm(const QString& c, const QString& v) override
    {
        // Logged before the code is looked at, so calls whose code changes no option here still
        // appear in botones.
        botones << c + QLatin1Char('=') + v;
        const int n = c.toInt();
        // Any value except "0" selects 1, an empty one included; for code 27 below, any value
        // except "1" selects 2.
        if (n == 871)
            opciones[Opcion::Rectifica] = v != QLatin1String("0") ? 1 : 0;
        else if (n == 27)
            opciones[Opcion::Inmueble] = v == QLatin1String("1") ? 1 : 2;
        else if (n == 171)
            for (int i = 1; i <= 3; ++i)
                conceptos[i] = v.mid(i - 1, 1) == QLatin1String("1");
        else {
            // These groups take the number itself as the option index; text that is not a number
            // gives 0.
            static const QMap<int, Opcion> grupos = {{552, Opcion::Por}, {554, Opcion::Som}, {556, Opcion::Elabora}, {559, Opcion::Condomino}, {560, Opcion::Exonera}, {561, Opcion::Inafecta}};
            if (grupos.contains(n))
                opciones[grupos.value(n)] = v.toInt();
        }
    }
    QString TextoCombo(int c) const override { return combos.value(c); }
    // The combo shows the item of that code.
    void SeleccionaEnCombo(int c, const QString& v, int) override { combos[c] = v + QStringLiteral("  -  ITEM"); }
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
        // Both RUC texts must agree here; a test of a mismatch changes one of them after this
        // call.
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
        // The same flag that ActivaBotonesForm sets for code 171 with "010". Other concepts keep
        // whatever value they had.
        conceptos[2] = true;
        cajas[108] = QStringLiteral("10,000");
        cajas[509] = QStringLiteral("10,000");
        cajas[168] = QStringLiteral("0");
        combos[kComboProfesion] = QStringLiteral("01     ABOGADO");
    }
};
