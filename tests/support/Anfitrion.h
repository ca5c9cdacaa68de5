#pragma once

// A host folder of the shared test support made once per test program (the host stand-in, then the
// table installer), whose database every test starts from afresh; the application state opened on it
// as the main program opens it, with scripted message boxes and dialogs that are run by the test.

#include "shell/AppState.h"

#include "support/Messages.h"
#include "support/Widgets.h"

#include "platform/ui/TextBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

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

// Messages shown as the program shows them: each in a modal window of its own, over the window that
// asked for it (which is no longer the active window while it is up), dismissed as soon as it is
// shown; recorded and answered as ScriptedMessages does.
class MensajesModales : public kvtest::ScriptedMessages {
public:
    rt::MsgAnswer show(const rt::MessageRequest& request) override
    {
        const rt::MsgAnswer r = kvtest::ScriptedMessages::show(request);
        QWidget* padre = QApplication::activeWindow();
        QDialog caja(padre);
        caja.setWindowTitle(request.title);
        caja.resize(200, 80);
        QTimer::singleShot(0, &caja, [&caja] {
            if (QTest::qWaitForWindowActive(&caja))
                caja.accept();
            else
                caja.reject();
        });
        caja.exec();
        // The window that asked is active again, as the window manager leaves it.
        if (padre) {
            padre->activateWindow();
            (void)QTest::qWaitForWindowActive(padre);
        }
        return r;
    }
};

// The box given a text its leaving refuses, then the button pressed `veces` times by its Alt key and,
// the text typed afresh, `veces` times by a click, in the window shown and active, the box not typed
// again between the presses. What was told after each press, in order ("by its key: ...", "by a click:
// ..."): a button pressed by its key does what a click does, the refusal told once each press and the
// button not acting.
inline QStringList PulsaTrasRechazo(kvtest::ScriptedMessages& mensajes, QWidget& ventana, ui::TextBox* caja, QAbstractButton* boton,
                                    const QString& texto, int veces = 1)
{
    if (!caja || !boton)
        return {QStringLiteral("no such box or button")};
    ventana.show();
    ventana.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&ventana));
    const QKeySequence tecla = QKeySequence::mnemonic(boton->text());
    EXPECT_FALSE(tecla.isEmpty()) << boton->text().toStdString();
    QStringList r;
    // The tab that holds the box made current.
    for (QWidget* p = caja; p && p != &ventana; p = p->parentWidget())
        if (auto* pestanas = qobject_cast<QTabWidget*>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr); pestanas && pestanas->indexOf(p) >= 0)
            pestanas->setCurrentWidget(p);
    for (bool porTecla : {true, false}) {
        caja->setFocus();
        QApplication::processEvents();
        caja->selectAll();
        mensajes.clear();
        QTest::keyClicks(caja, texto);
        for (int i = 0; i < veces; ++i) {
            const qsizetype dichos = mensajes.texts().size();
            if (porTecla) {
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : caja, tecla[0].key(), tecla[0].keyboardModifiers());
                // A button pressed by its key is shown down a moment before it acts.
                (void)QTest::qWaitFor([&] { return !boton->isDown(); });
            } else {
                QTest::mouseClick(boton, Qt::LeftButton, {}, boton->rect().center());
            }
            QApplication::processEvents();
            QApplication::processEvents();
            // Pressed again: once the refused box has the keyboard back.
            if (i + 1 < veces)
                (void)QTest::qWaitFor([&] { return caja->hasFocus(); });
            r << (porTecla ? QStringLiteral("by its key: ") : QStringLiteral("by a click: ")) + mensajes.texts().mid(dichos).join(QStringLiteral(" / "));
        }
        EXPECT_TRUE(ventana.isVisible());
    }
    return r;
}

// Whether every press PulsaTrasRechazo made told one message, the same for each.
inline bool UnaVezCadaPulsacion(const QStringList& dicho)
{
    if (dicho.isEmpty())
        return false;
    const QString primero = dicho[0].section(QStringLiteral(": "), 1);
    for (const QString& d : dicho) {
        const QString m = d.section(QStringLiteral(": "), 1);
        if (m.isEmpty() || m.contains(QStringLiteral(" / ")) || m != primero)
            return false;
    }
    return true;
}

// Whether what PulsaTrasRechazo found told the same single refusal for both presses.
inline bool UnaVezYIgual(const QStringList& dicho)
{
    if (dicho.size() != 2)
        return false;
    const QString tecla = dicho[0].section(QStringLiteral(": "), 1);
    const QString clic = dicho[1].section(QStringLiteral(": "), 1);
    return tecla == clic && !tecla.isEmpty() && !tecla.contains(QStringLiteral(" / "));
}
