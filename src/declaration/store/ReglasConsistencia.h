#pragma once

#include "declaration/store/VentanaDeclaracion.h"

#include "declaration/model/DetalleCasillas.h"

#include "shell/Lectura.h"

#include "platform/runtime/SafeFile.h"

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
    // declaration write the first two back; sArchivoReporte is kept up to date. Without a state the list goes to the current folder and the declaration is an
    // existing one of no declarant.
    EstadoAplicacion* estado = nullptr;
    // Today's date (the birth-date checks).
    QDate hoy = QDate::currentDate();
    // The database look-ups give their answer or the error of the read (Lectura): a failed read is
    // never taken for an answer nor turns into a finding (ErrorLectura below).
    // ValidaNumeroDocumento(type code, number) of the shell.
    std::function<Lectura<bool>(const QString&, const QString&)> ValidaNumeroDocumento;
    // ValidaRuc and FechaEnRango of the utility component.
    std::function<bool(const QString&)> ValidaRuc;
    std::function<bool(const QString&, const QString&, const QString&)> FechaEnRango;
    // NumSuministros: the co-owner count.
    std::function<Lectura<long>()> NumSuministros;
    // A working header of this form and period exists for the RUC.
    std::function<Lectura<bool>(const QString& ruc, const QString& periodo)> ExisteCabecera;
    // Obliga: the personalised file was imported for that RUC and period.
    std::function<Lectura<bool>(const QString& ruc, const QString& periodo)> Importado;
    // The stored amounts the register amount rule refuses among the rows of every register the declaration
    // in hand keeps (casillas::MontosRehusadosDeRegistros): its work copies, or the saved rows of a register
    // the window does not copy; each refusal named as the verifier names it.
    std::function<Lectura<QList<casillas::RehusadoDeRegistro>>()> MontosRehusados;
};

// Modes of ValidaTodo, ValIdent and DatoMal.
enum class ModoValidacion {
    Informa, // every finding listed and shown
    Muestra, // the first finding shown
    Silencio // silent, stops at the first finding
};

// The consistency rules of the declaration (ValidaTodo) and the identification checks (ValIdent).
class ReglasConsistencia {
public:
    ReglasConsistencia(VentanaDeclaracion& ventana, ServiciosReglas servicios);
    ~ReglasConsistencia();

    // Informa: every finding becomes a line of Mens.txt, which is then shown; Silencio: stops at the first
    // finding. True when nothing was found.
    //
    // A look-up of the services that fails, or a box whose amount is beyond the range (3349, naming
    // it), ends the run there: no finding is made of it and nothing is answered on it. ValidaTodo,
    // ValIdent and ValIdent2 return false, ErrorLectura() gives the error, and in every mode but
    // Silencio it is shown ("Error : n Descripción : text", MuestraErrorTecnico) instead of the list or
    // the finding (the list of the unfinished run is removed); a silent run leaves it to its caller
    // (the save ends on it).
    [[nodiscard]] bool ValidaTodo(ModoValidacion modo);
    // Identification checks. Informa writes the findings into the open list; any other mode shows the first
    // one and returns.
    [[nodiscard]] bool ValIdent(ModoValidacion modo);
    // A new declaration whose declarant already has a working declaration: False with a message.
    [[nodiscard]] bool ValIdent2(ModoValidacion modo);
    // The personalised file was imported for that declarant and period, or the error of the read.
    [[nodiscard]] Lectura<bool> Obliga(const QString& sRuc);
    // The failed look-up that ended the last run (ok() when none did).
    [[nodiscard]] const db::DbError& ErrorLectura() const { return errorLectura_; }
    // Records the current finding and answers False; answers True when silent.
    [[nodiscard]] bool DatoMal(ModoValidacion modo);

    // Notice that compares the amount to pay of an income type with its tax-debt balance.
    [[nodiscard]] static QString SaldoaPagar(const QString& deuda, const QString& pago, const QString& mensaje,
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
    // One run of the rules: its mode, whether a finding was made, and what the sections share.
    struct Ronda {
        ModoValidacion modo;
        bool resultado = true;
        QString declarante;
        int condominos = 0;
    };
    [[nodiscard]] bool reglas(ModoValidacion modo);
    // One finding of a run; true when the run must stop (silent mode).
    [[nodiscard]] bool hallazgo(Ronda& r, const QString& texto);
    // The sections of the rules, in the order they run; each returns false when the run must stop.
    [[nodiscard]] bool reglasPrimeraCategoria(Ronda& r);
    [[nodiscard]] bool reglasSegundaCategoria(Ronda& r);
    [[nodiscard]] bool reglasTrabajo(Ronda& r);
    [[nodiscard]] bool reglasDeclarante(Ronda& r);
    [[nodiscard]] bool reglasRepresentante(Ronda& r);
    [[nodiscard]] bool reglasOtrosIngresos(Ronda& r);
    [[nodiscard]] bool reglasArrendadores(Ronda& r);
    [[nodiscard]] bool reglasConyuge(Ronda& r);
    [[nodiscard]] bool reglasAlquileres(Ronda& r);
    [[nodiscard]] bool revisaLineaAlquiler(Ronda& r, int indice, bool sinSufijoTipo, const char* espacioRuc, const char* espacioDoc);
    [[nodiscard]] bool reglasFormaPago(Ronda& r);
    // Each stored register amount the rule refuses, but those of the rows the save deletes.
    [[nodiscard]] bool reglasMontosRehusados(Ronda& r);
    // Whether the box belongs to no income type, or to one the declaration declares.
    [[nodiscard]] bool deTipoDeclarado(int casilla) const;
    void escribeLinea(const QString& linea);
    [[nodiscard]] bool lleno(int n) const { return !v_.Vacio(n); }
    [[nodiscard]] QString ruc() const;
    [[nodiscard]] QString periodo() const;
    [[nodiscard]] bool nueva() const;
    [[nodiscard]] Lectura<bool> validaNumero(const QString& tipo, const QString& numero) const;
    [[nodiscard]] Lectura<bool> existeCabecera(const QString& rucCombo) const;
    // A failed look-up: kept, shown unless the mode is silent; false, as the run ends there.
    [[nodiscard]] bool fallaLectura(const db::DbError& error, ModoValidacion modo);
    [[nodiscard]] bool validaRuc(const QString& ruc) const;
    [[nodiscard]] bool fechaEnRango(const QString& fecha, const QString& desde, const QString& hasta) const;

    VentanaDeclaracion& v_;
    ServiciosReglas s_;
    QString mensaje_;
    QString archivoReporte_;
    QString errorArchivo_;
    QStringList hallazgos_;
    db::DbError errorLectura_;
    std::unique_ptr<rt::AtomicFile> archivo_;
    // Drops the list being written and the one it would replace (a run that did not end).
    void descartaLista();
};
