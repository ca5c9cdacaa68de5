#pragma once

// The flows of the register windows over the real declaration window, offscreen: a new declaration
// of the demo declarant, its save and reopening, the rows of the register tables, and input to the
// register dialogs by the names of their controls.

#include "support/Anfitrion.h"

#include "registers/withholding/ui/RegistroVentanas.h"

#include "declaration/ui/Controles.h"
#include "declaration/ui/Frm0728.h"

#include "shell/AppState.h"

#include "platform/ui/Grid.h"
#include "platform/ui/MaskedBox.h"

#include "support/Database.h"
#include "support/Widgets.h"
#include "support/DeclaranteDemo.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QTest>
#include <QVariant>
#include <QVariantList>

#include <initializer_list>
#include <memory>

// Presses a button of the dialog, which must be there and enabled.
inline void Clic(QDialog& d, const QString& nombre)
{
    auto* b = d.findChild<QPushButton*>(nombre);
    ASSERT_TRUE(b) << nombre.toStdString();
    ASSERT_TRUE(b->isEnabled()) << nombre.toStdString();
    // The dialogs run by the test are never laid out on a screen: the click is the button's own.
    b->click();
}

// Types into a box of the dialog key by key.
inline void Escribe(QDialog& d, const QString& nombre, const QString& texto)
{
    auto* w = d.findChild<QLineEdit*>(nombre);
    ASSERT_TRUE(w) << nombre.toStdString();
    w->setFocus();
    // A masked box is typed from its first place, as a click at its start does.
    if (qobject_cast<ui::MaskedBox*>(w))
        w->setCursorPosition(0);
    Teclea(w, texto);
}

// Chooses the item of a combo box that starts with the code, as a user picks it.
inline void Elige(QDialog& d, const QString& nombre, const QString& codigo)
{
    auto* c = d.findChild<QComboBox*>(nombre);
    ASSERT_TRUE(c) << nombre.toStdString();
    for (int i = 0; i < c->count(); ++i) {
        if (c->itemText(i).startsWith(codigo)) {
            c->setCurrentIndex(i);
            emit c->activated(i);
            return;
        }
    }
    FAIL() << "no item " << codigo.toStdString();
}

// A control of the dialog by its name; a failure of the test when there is none.
inline QWidget* Control(QDialog& d, const QString& nombre)
{
    auto* w = d.findChild<QWidget*>(nombre);
    EXPECT_TRUE(w) << nombre.toStdString();
    return w;
}

// A click in the middle of a control of the dialog, which must be shown and enabled; what the click posted is
// then handled.
inline void Pulsa(QDialog& d, const QString& nombre)
{
    QWidget* w = Control(d, nombre);
    ASSERT_TRUE(w && w->isVisible() && w->isEnabled()) << nombre.toStdString();
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    QApplication::processEvents();
}

// The text of a box of the dialog; "<none>" when there is no such box.
inline QString Texto(QDialog& d, const QString& nombre)
{
    auto* w = d.findChild<QLineEdit*>(nombre);
    return w ? w->text() : QStringLiteral("<none>");
}

// A click in the middle of the entry's shown Aceptar (a failure of the test when none is shown); what the click
// posted is then handled.
inline void PulsaAceptar(QDialog& d)
{
    QPushButton* aceptar = nullptr;
    for (QPushButton* b : d.findChildren<QPushButton*>())
        if (b->text() == QLatin1String("&Aceptar") && b->isVisible())
            aceptar = b;
    EXPECT_TRUE(aceptar);
    if (aceptar)
        QTest::mouseClick(aceptar, Qt::LeftButton, {}, aceptar->rect().center());
    QApplication::processEvents();
}

// A window shown and made active, as the program shows it to the user.
inline void Muestra(QWidget& d)
{
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d)) << d.objectName().toStdString();
}

// A list window as a user meets it: shown, then its first row chosen by a click on its first visible cell. False
// (a failure of the test) when the list has no row.
inline bool EligePrimeraFila(QDialog& lista)
{
    Muestra(lista);
    auto* g = lista.findChild<ui::Grid*>();
    EXPECT_TRUE(g && g->rowCount() > 0) << lista.objectName().toStdString();
    if (!g || g->rowCount() == 0)
        return false;
    int columna = 0;
    while (g->isColumnHidden(columna))
        ++columna;
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(0, columna)).center());
    return true;
}

// A row written into a register table as it stands, every value bound (the table's rules do not check it).
inline ::testing::AssertionResult InsertaFila(db::Database& base, const QString& tabla, const QList<QPair<QString, QVariant>>& fila)
{
    QStringList campos, marcas;
    QVariantList valores;
    for (const auto& [campo, valor] : fila) {
        campos << campo;
        marcas << QStringLiteral("?");
        valores << valor;
    }
    return kvtest::Exec(base, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabla, campos.join(QLatin1Char(',')), marcas.join(QLatin1Char(','))),
                        valores);
}

class VentanasRegistro : public VentanaPrueba {
protected:
    // The withholding registers open from the declaration window, as the main program has them.
    void SetUp() override
    {
        VentanaPrueba::SetUp();
        RegistraVentanasRetencion();
    }
    // A new declaration of kRuc with the income types given ticked (those the window enables).
    std::unique_ptr<Frm0728> nuevaDeclaracion(std::initializer_list<int> conceptos)
    {
        auto w = nuevaCon(kRuc);
        for (int i : conceptos) {
            QWidget* chk = w->Control(ctl::kChkConcepto.en(i));
            if (chk && chk->isEnabled())
                kvtest::ClickBox(chk);
        }
        return w;
    }
    // Box 116 typed, an original declaration prepared by the declarant, with no balance to return;
    // then Grabar.
    static void graba(Frm0728& w)
    {
        Teclea(w.TxtValor(116), QStringLiteral("5000"));
        for (ctl::Nombre opcion : {ctl::kOptRectifica.en(0), ctl::kOptSom.en(0), ctl::kOptElabora.en(1)})
            kvtest::ClickBox(w.Control(opcion));
        w.Cmdgeneral_Click(1);
    }
    // The declaration of kRuc saved, opened again to be changed.
    std::unique_ptr<Frm0728> reabre()
    {
        estado.iOperacion = Operacion::Modifica;
        estado.sRucDeclarante = kRuc;
        return abre();
    }
    // Every row of the tables as "TABLE|a|b|...", sorted: compare two to see that a save and a
    // reopening gave the rows back.
    QStringList volcado(std::initializer_list<const char*> tablas)
    {
        QStringList r;
        for (const char* t : tablas) {
            const QString tabla = QString::fromLatin1(t);
            for (const QString& fila : kvtest::Rows(*estado.dbBase, QStringLiteral("SELECT * FROM ") + tabla))
                r << tabla + QLatin1Char('|') + fila;
        }
        r.sort();
        return r;
    }
};
