#pragma once

// A host folder of the shared test support made once per test program (the host stand-in, then the
// table installer), whose database every test starts from afresh; the application state opened on it
// as the main program opens it, with scripted message boxes and dialogs that are run by the test.

#include "shell/AppState.h"

#include "support/Messages.h"
#include "support/Widgets.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

class Frm0728;

class VentanaPrueba : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Opens the window for the application state as the main window does, without running it.
    std::unique_ptr<Frm0728> abre();
    // New declaration with the declarant of the combo item whose RUC is given chosen.
    std::unique_ptr<Frm0728> nuevaCon(const QString& ruc);
    // A new declaration of `ruc` with the income type `concepto` (ctl::Concepto) ticked and the
    // identification answered (no rectification, no personalised file, made by the taxpayer), saved by
    // the window's Grabar and closed; the state is left to open it again (Modifica).
    void grabaDeclaracionNueva(const QString& ruc, int concepto);
    // Writes one box row of the declaration of `ruc` straight into DET, as another program may.
    void ponFilaDet(const QString& ruc, int casilla, const QString& valor);
    // The declaration's box rows as stored, "box=value" by box.
    QStringList filasDet(const QString& ruc) const;
    // Texts of the messages shown so far ("title|text").
    QStringList textos() const;
    bool mostro(const QString& texto) const;

    // What the next modal dialogs do: called with each dialog in turn; none left: the dialog is
    // accepted as it loaded.
    QList<std::function<int(QDialog&)>> dialogos;
    QStringList titulosDialogos;
    kvtest::ScriptedMessages mensajes;
    // The application state of the test, as the main program's.
    EstadoAplicacion estado;

    static QString carpeta_; // the host folder

private:
    // Control names of the windows opened that no widget carried.
    std::shared_ptr<QStringList> desconocidos_ = std::make_shared<QStringList>();
};

// Types text into a widget key by key ("\r" is Return).
inline void Teclea(QWidget* w, const QString& texto) { kvtest::TypeKeys(w, texto); }
