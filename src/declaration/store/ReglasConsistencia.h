#pragma once

#include "declaration/store/VentanaDeclaracion.h"

#include <QDate>
#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class EstadoAplicacion;

// What the consistency rules and the identification checks need besides the window.
struct ServiciosReglas {
    // The application state. Read: sSysPath (the folder of the inconsistency list Mens.txt; a "/"
    // is added when missing), sRucDeclarante, sEjercicio and iOperacion; the checks of a new
    // declaration write the first two back; sArchivoReporte and sMensajeValidacion are kept up to
    // date. Without a state the list goes to the current folder and the declaration is an
    // existing one of no declarant.
    EstadoAplicacion* estado = nullptr;
    // Today's date (the birth-date checks).
    QDate hoy = QDate::currentDate();
    // ValidaNumeroDocumento(type code, number) of the shell.
    std::function<bool(const QString&, const QString&)> ValidaNumeroDocumento;
    // ValidaRuc and FechaEnRango of the utility component.
    std::function<bool(const QString&)> ValidaRuc;
    std::function<bool(const QString&, const QString&, const QString&)> FechaEnRango;
    // NumSuministros: the co-owner count.
    std::function<int()> NumSuministros;
    // A working header of this form and period exists for the RUC.
    std::function<bool(const QString& ruc, const QString& periodo)> ExisteCabecera;
    // Obliga: the personalised file was imported for that RUC and period.
    std::function<bool(const QString& ruc, const QString& periodo)> Importado;
};

// Modes of ValidaTodo, ValIdent and DatoMal.
inline const QString kValidaInforma = QStringLiteral("0");  // every finding listed and shown
inline const QString kValidaMuestra = QStringLiteral("1");  // the first finding shown
inline const QString kValidaSilencio = QStringLiteral("2"); // silent, stops at the first finding

// The consistency rules of the declaration (ValidaTodo) and the identification checks (ValIdent).
class ReglasConsistencia {
public:
    ReglasConsistencia(VentanaDeclaracion& ventana, ServiciosReglas servicios);
    ~ReglasConsistencia();

    // "0": every finding becomes a line of Mens.txt, which is then shown; "2": silent, stops at
    // the first finding. True when nothing was found.
    bool ValidaTodo(const QString& tipo);
    // Identification checks. "0" writes the findings into the open list; any other mode shows the
    // first one and returns.
    bool ValIdent(const QString& modo);
    // A new declaration whose declarant already has a working declaration: False with a message.
    bool ValIdent2(const QString& modo);
    // The personalised file was imported for that declarant and period.
    bool Obliga(const QString& sRuc);
    // Records one finding in mode "0" and answers False; answers True in mode "2".
    bool DatoMal(const QString& sTipo);

    // Notice that compares the amount to pay of an income type with its tax-debt balance.
    static QString SaldoaPagar(const QString& deuda, const QString& pago, const QString& mensaje,
                               const QString& sCasSal, const QString& sCasPag);

    // Text of the current (last) finding.
    const QString& sMensajeValidacion() const { return mensaje_; }
    // Path of the last list written (sArchivoReporte).
    const QString& sArchivoReporte() const { return archivoReporte_; }
    // The lines written by the last mode "0" run, in order.
    const QStringList& Hallazgos() const { return hallazgos_; }
    // Why the list could not be written, "" when it could.
    const QString& ErrorArchivo() const { return errorArchivo_; }

private:
    bool reglas(const QString& tipo);
    void escribeLinea(const QString& linea);
    bool lleno(int n) const { return !v_.Vacio(n); }
    QString ruc() const;
    QString periodo() const;
    bool nueva() const;
    void anotaMensaje(const QString& texto);
    bool validaNumero(const QString& tipo, const QString& numero) const;
    bool validaRuc(const QString& ruc) const;
    bool fechaEnRango(const QString& fecha, const QString& desde, const QString& hasta) const;

    VentanaDeclaracion& v_;
    ServiciosReglas s_;
    QString mensaje_;
    QString archivoReporte_;
    QString errorArchivo_;
    QStringList hallazgos_;
    std::unique_ptr<QFile> archivo_;
};
