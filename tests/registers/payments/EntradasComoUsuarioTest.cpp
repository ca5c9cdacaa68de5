// The entry windows of the registers as a preparer uses them: each window is shown as exec() shows
// it and driven from the moment it opens by mouse clicks and key presses on its real controls (the
// keys go wherever the focus is); what was typed is then read back from the work table.

#include "../VentanasRegistro.h"

#include "support/CasosMontos.h"

#include "registers/payments/ui/RegistroVentanasPagos.h"
#include "registers/payments/ui/VentanasPagos.h"
#include "registers/withholding/ui/CasillasFrm0728.h"
#include "registers/withholding/ui/VentanasRetencion.h"
#include "registers/withholding/SentenciasRegistro.h"

#include "declaration/ui/Controles.h"
#include "declaration/ui/Frm0728.h"

#include "shell/AppState.h"
#include "shell/ModGen.h"
#include "shell/ui/ModCombo.h"

#include "platform/ui/Appearance.h"
#include "platform/ui/Grid.h"
#include "registers/withholding/NombresRetencion.h"
#include "registers/payments/NombresPagos.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>

#include <QAbstractItemView>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>

namespace {

using Ventana = std::function<int(QDialog&)>;

// Keys typed at the keyboard: each goes to the control that has the focus when it is pressed.
void Teclado(const QString& texto)
{
    for (QChar c : texto) {
        QWidget* w = QApplication::focusWidget();
        ASSERT_TRUE(w) << "no control has the focus";
        if (c == QLatin1Char('\r'))
            QTest::keyClick(w, Qt::Key_Return);
        else
            QTest::keyClick(w, c.toLatin1());
    }
}

// A click into a box, then the text typed.
void Campo(QDialog& d, const QString& nombre, const QString& texto)
{
    Pulsa(d, nombre);
    EXPECT_EQ(QApplication::focusWidget(), Control(d, nombre)) << nombre.toStdString();
    Teclado(texto);
}

// The dialog shown as exec() shows it, the active window with its first control focused.
// A picture of the window for the documentation, only when KV744_CAPTURAS names a folder (run under
// Xvfb with QT_QPA_PLATFORM=xcb).
void Captura(QWidget* w, const QString& nombre)
{
    const QString carpeta = qEnvironmentVariable("KV744_CAPTURAS");
    if (carpeta.isEmpty())
        return;
    w->show();
    w->raise();
    QTest::qWait(200);
    EXPECT_TRUE(w->grab().save(carpeta + QLatin1Char('/') + nombre));
}

// Contrast of two colours as the accessibility guidelines measure it (1 to 21).
double Contraste(const QColor& a, const QColor& b)
{
    auto luz = [](const QColor& c) {
        auto canal = [](int v) {
            const double x = v / 255.0;
            return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * canal(c.red()) + 0.7152 * canal(c.green()) + 0.0722 * canal(c.blue());
    };
    const double la = luz(a);
    const double lb = luz(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The disabled controls of a window that show a value (boxes, lists, labels, option and check
// boxes) whose text does not stand out from their background: contrast below 4.5.
QStringList Ilegibles(QWidget* ventana)
{
    QStringList r;
    int vistos = 0;
    for (QWidget* c : ventana->findChildren<QWidget*>()) {
        if (c->isEnabled() || !c->isVisibleTo(ventana))
            continue;
        QPalette::ColorRole texto = QPalette::WindowText;
        QPalette::ColorRole fondo = QPalette::Window;
        if (qobject_cast<QLineEdit*>(c) || qobject_cast<QAbstractItemView*>(c)) {
            texto = QPalette::Text;
            fondo = QPalette::Base;
        } else if (qobject_cast<QComboBox*>(c)) {
            texto = QPalette::ButtonText;
            fondo = QPalette::Button;
        } else if (!qobject_cast<QLabel*>(c) && !qobject_cast<QAbstractButton*>(c)) {
            continue;
        }
        if (qobject_cast<QPushButton*>(c))
            continue;
        ++vistos;
        const QPalette p = c->palette();
        if (Contraste(p.color(QPalette::Disabled, texto), p.color(QPalette::Disabled, fondo)) < 4.5)
            r << c->objectName();
    }
    if (vistos == 0)
        r << QStringLiteral("<no disabled control>");
    return r;
}

// One entry window: how its list brings it up for a new line and for the stored line, what a line
// needs besides its amounts, its amount boxes, and where the line is stored.
struct Entrada {
    QString ventana;                                      // the entry window's name
    std::function<void(const Ventana&, bool nueva)> abre; // shows it through its list
    bool periodo;                                         // a period mask has the focus when it opens
    std::function<void(QDialog&)> llena;                  // the other fields of a new line
    QStringList montos;                                   // typed "2500.75" each, after a click
    QString aceptar, salir;
    QString consulta; // the stored line
    QString nueva;    // as stored after the new line
    QString cambio;   // the amount retyped "600" in the stored line; empty: typed at once
    QString cambiada; // the stored line after that
    QString tecleado = QStringLiteral("2500.75");
    // The widest amount the line's amount boxes keep, typed with its separators, and the stored line
    // after it ("" : the new line with it in place of 2500.75).
    QString ancho = QStringLiteral("9,999,999,999.99");
    QString anchaGuardada = {};
};

class EntradasComoUsuario : public VentanasRegistro {
protected:
    // The payment registers open from the declaration window too.
    void SetUp() override
    {
        VentanasRegistro::SetUp();
        RegistraVentanasPagos();
    }
    // A payment-style list: Nuevo, or Modificar on its first row, opens the entry; then Salir.
    void listaPagos(const Ventana& entrada, bool nueva)
    {
        dialogos << [nueva](QDialog& lista) {
            static_cast<VentanaListaPagos&>(lista).Grid_ITF()->setCurrentRow(0);
            Clic(lista, nueva ? ctl::pag::kCmdITF_0 : ctl::pag::kCmdITF_1);
            Clic(lista, ctl::pag::kCmdITF.en(3));
            return lista.result();
        };
        dialogos << entrada;
    }
    // The payer list of a box: its header opens the line window (header given for a new payer).
    void listaPagadores(const Ventana& entrada, bool nueva, const std::function<void(QDialog&)>& cabecera)
    {
        dialogos << [nueva](QDialog& lista) {
            Clic(lista, nueva ? ctl::ret::kCmdDividendos.en(0) : ctl::ret::kCmdDividendos.en(1));
            Clic(lista, ctl::ret::kCmdDividendos.en(3));
            return lista.result();
        };
        dialogos << [nueva, cabecera](QDialog& cab) {
            if (nueva && cabecera)
                cabecera(cab);
            Clic(cab, nueva ? ctl::ret::kCmdDetalle.en(0) : ctl::ret::kCmdDetalle.en(1));
            Clic(cab, ctl::ret::kCmdDetalle.en(3));
            return cab.result();
        };
        dialogos << entrada;
    }
    QString consulta(const QString& sql) { return estado.dbBase->scalar(sql).value().toString(); }
};

// An amount as a preparer types it into the entry windows, key by key: plain, or with its thousands
// separators (which no handler may strip or join as they are typed); cents boxes and whole-unit boxes.
struct Tecleo {
    const char* nombre;
    const char* centimos; // stored as 2500.75
    const char* enteros;  // stored as 2500
    bool ancho = false;   // each window's widest amount instead
};

void PrintTo(const Tecleo& t, std::ostream* os)
{
    *os << t.nombre;
}

class EntradasTecleadas : public EntradasComoUsuario, public ::testing::WithParamInterface<Tecleo> {};

TEST_P(EntradasTecleadas, EveryEntryWindowStoresTheAmountsTypedAsTyped)
{
    auto w = nuevaDeclaracion({1, 2, 3});
    CasillasFrm0728 casillas(*w);
    const ContextoRegistro ctx = ContextoDeLaDeclaracion(estado, &casillas);
    estado.dTasaDividendo = rt::Decimal::parse(QStringLiteral("0.041")).value();
    const QString ruc1 = DigitoVerificador(QStringLiteral("2010000001"));
    const QString ruc2 = DigitoVerificador(QStringLiteral("2010000002"));
    const QString aceptar = ctl::pag::kCmdITF_0;
    const QString salir = ctl::pag::kCmdITF_1;
    auto pago = [&](const char* forma) {
        return [forma](QDialog& d) {
            Elige(d, ctl::pag::kCboFormulario, QString::fromLatin1(forma));
            Campo(d, ctl::pag::kTxtOrden, QStringLiteral("11"));
            Campo(d, ctl::pag::kMskFecPag, QStringLiteral("15062012"));
        };
    };
    auto pagador = [&](const QString& box) {
        return [this, &ctx, box](const Ventana& e, bool nueva) {
            listaPagadores(e, nueva, [](QDialog& cab) {
                Elige(cab, ctl::pag::kCboTipo, QStringLiteral("06"));
                Escribe(cab, ctl::ret::kTxtrucdes, DigitoVerificador(QStringLiteral("2010000009")));
                Escribe(cab, ctl::pag::kTxtNombre_3, QStringLiteral("ACME"));
            });
            frmRet lista(ctx, box);
            MuestraVentana(lista);
        };
    };
    const QList<Entrada> entradas = {
        {QStringLiteral("frmRetDet"), pagador(QStringLiteral("107")), true, [](QDialog& d) {
             Elige(d, ctl::ret::kCmbRetencion, QStringLiteral("02"));
             Campo(d, ctl::ret::kTxtSerOri, QStringLiteral("0001"));
             Campo(d, ctl::ret::kTxtNumOri, QStringLiteral("1"));
             Campo(d, ctl::ret::kMskFecEmiOri, QStringLiteral("15032012"));
         },
         {ctl::ret::kTxtImporte},
         ctl::pag::kCmddetalle_0,
         ctl::pag::kCmddetalle_1,
         QStringLiteral("SELECT per_tri || '|' || mto_imp_cp FROM TMP_F0731RETDET"),
         QStringLiteral("201203|2500.75"),
         {},
         QStringLiteral("201203|600.00"),
         QStringLiteral("2500.75"),
         QStringLiteral("999,999,999,999.99")},
        {QStringLiteral("frmOtrasdet"), pagador(QStringLiteral("111")), true, {}, {ctl::pag::kTxtMtoRetenido}, aceptar, salir, QStringLiteral("SELECT per_tri || '|' || mto_retenido FROM TMP_F0731DETRTA"), QStringLiteral("201203|2500.75"), ctl::pag::kTxtMtoRetenido, QStringLiteral("201203|600.00")},
        {QStringLiteral("frmOtrasdet"), [&](const Ventana& e, bool) {
             dialogos << [](QDialog& lista) {
                 Clic(lista, ctl::ret::kCmdDividendos.en(0));
                 Clic(lista, ctl::ret::kCmdDividendos.en(3));
                 return lista.result();
             };
             dialogos << e;
             frmRet lista(ctx, QStringLiteral("519"));
             MuestraVentana(lista); }, false, [&](QDialog& d) {
             Campo(d, ctl::pag::kTxtNumRUC, ruc2);
             Campo(d, ctl::ret::kTxtRazon, QStringLiteral("CARIDAD"));
             Campo(d, ctl::ret::kMskFec_donacion, QStringLiteral("0105")); }, {ctl::pag::kTxtMtoRetenido}, aceptar, salir, QStringLiteral("SELECT mto_total FROM TMP_F0735RETCAB WHERE casilla = '519'"), QStringLiteral("2500.75"), {}, {}},
        {QStringLiteral("frmPagosDet"), [&](const Ventana& e, bool nueva) {
             listaPagos(e, nueva);
             MuestraVentana(*frmPagos(ctx, QStringLiteral("133"), w.get()));
         },
         true,
         pago("5703"),
         {ctl::pag::kTxtMonto.en(0)},
         aceptar,
         salir,
         QStringLiteral("SELECT per_tri || '|' || mto_trib FROM TMP_F0731PAGOS"),
         QStringLiteral("201203|2500.75"),
         ctl::pag::kTxtMonto.en(0),
         QStringLiteral("201203|600.00"),
         QStringLiteral("2500.75"),
         // The taxable income the payment implies, twenty times it, keeps ten integer digits too.
         QStringLiteral("499,999,999.99")},
        {QStringLiteral("frmPagCtaDet"), [&](const Ventana& e, bool nueva) {
             listaPagos(e, nueva);
             MuestraVentana(*frmPagCta(ctx, w.get()));
         },
         true,
         pago("5703"),
         {ctl::pag::kTxtMonto.en(3)},
         aceptar,
         salir,
         QStringLiteral("SELECT per_tri || '|' || mto_sin_int FROM TMP_F0731PAGCTA"),
         QStringLiteral("201203|2500.75"),
         ctl::pag::kTxtMonto.en(3),
         QStringLiteral("201203|600.00")},
        {QStringLiteral("frmFextdet"), [&](const Ventana& e, bool nueva) {
             listaPagos(e, nueva);
             MuestraVentana(*frmFext(ctx, w.get())); }, false, [](QDialog& d) { Elige(d, ctl::pag::kCboPais, QStringLiteral("9211")); }, {ctl::pag::kTxtMtoSaldo}, ctl::pag::kCmdExtranjero_0, ctl::pag::kCmdExtranjero_1, QStringLiteral("SELECT cod_pais || '|' || mto_retenido FROM TMP_F0731FEXT"), QStringLiteral("9211|2500.75"), ctl::pag::kTxtMtoSaldo, QStringLiteral("9211|600.00")},
        {QStringLiteral("frmNormaDet"), [&](const Ventana& e, bool nueva) {
             listaPagos(e, nueva);
             MuestraVentana(*frmNorma(ctx, QStringLiteral("132"), {}, w.get())); }, false, [](QDialog& d) {
             Elige(d, ctl::pag::kCboNorma, QStringLiteral("1"));
             // Norm numbers keep their dashes and slashes.
             Campo(d, ctl::pag::kTxtnumero, QStringLiteral("ds-009/2011")); }, {ctl::pag::kTxtMtoRetenido}, aceptar, salir, QStringLiteral("SELECT num_nor || '|' || mto_retenido FROM TMP_F0731NORMAS"), QStringLiteral("DS-009/2011|2500.75"), ctl::pag::kTxtMtoRetenido, QStringLiteral("DS-009/2011|600.00")},
        {QStringLiteral("FrmDetAmazonia"), [&](const Ventana& e, bool nueva) {
             listaPagos(e, nueva);
             MuestraVentana(*FrmAmazonia(ctx, w.get())); }, false, [&](QDialog& d) {
             Campo(d, ctl::pag::kTxtNumRUC, ruc1);
             Campo(d, ctl::pag::kTxtNombre_3, QStringLiteral("SELVA")); }, {ctl::pag::kTxtMtoRetenido}, aceptar, salir, QStringLiteral("SELECT mto_total FROM TMP_F0735RETCAB WHERE casilla = '117'"), QStringLiteral("2500.75"), ctl::pag::kTxtMtoRetenido, QStringLiteral("600.00")},
        {QStringLiteral("frmPrediosdet"), [&](const Ventana& e, bool nueva) {
             listaPagos(e, nueva);
             MuestraVentana(*frmPredios(ctx, w.get())); }, true, [](QDialog& d) {
             Elige(d, ctl::pag::kCboFideicomitente, QStringLiteral("01"));
             Campo(d, ctl::pag::kTxtNumDoc1, QStringLiteral("12345678"));
             Campo(d, ctl::pag::kTxtFormulario, QStringLiteral("1683"));
             Campo(d, ctl::pag::kTxtOrden, QStringLiteral("55"));
             Campo(d, ctl::pag::kMskFecPag, QStringLiteral("15042012")); }, {ctl::pag::kTxtMonto.en(0), ctl::pag::kTxtMonto.en(1)}, aceptar, salir, QStringLiteral("SELECT per_tri || '|' || mto_sin_int || '|' || mto_int FROM TMP_F0731PREDIO"), QStringLiteral("201203|2500.75|2500.75"), ctl::pag::kTxtMonto.en(1), QStringLiteral("201203|2500.75|600.00"),
         // The payment over 0.12 keeps ten integer digits too.
         QStringLiteral("2500.75"),
         QStringLiteral("1,199,999,999.99")},
        {QStringLiteral("FrmFide731"), [&](const Ventana& e, bool nueva) {
             dialogos << e;
             w->Get_Fideicomiso();
             w->cmdFideicomisos_Click(nueva ? 3 : 4); }, false, [&](QDialog& d) {
             Elige(d, ctl::pag::kCboFiduciario, QStringLiteral("06"));
             Campo(d, ctl::pag::kTxtNumDoc, ruc1);
             Elige(d, ctl::pag::kCboFideicomitente, QStringLiteral("01"));
             Campo(d, ctl::pag::kTxtNumDoc1, QStringLiteral("12345678"));
             Elige(d, ctl::pag::kCboPatrimonio, QStringLiteral("2"));
             Elige(d, ctl::pag::kCboFideicomiso, QStringLiteral("1")); }, {ctl::pag::kTxtMtoSaldo}, ctl::pag::kCmdFideicomiso_0, ctl::pag::kCmdFideicomiso_1, QStringLiteral("SELECT mto_saldo FROM TMP_F0731FIDEI"), QStringLiteral("2500.75"), ctl::pag::kTxtMtoSaldo, QStringLiteral("600.00")},
        // The dividend entry keeps whole units: its boxes take no point.
        {QStringLiteral("FrmRetenciones"), [&](const Ventana& e, bool nueva) {
             dialogos << e;
             w->CmdDividendos_Click(nueva ? 0 : 1); }, false, [&](QDialog& d) {
             Campo(d, ctl::pag::kTxtNumRUC, ruc2);
             Campo(d, ctl::ret::kTxtEntidad, QStringLiteral("EMPRESA"));
             Campo(d, ctl::ret::kMskFec_Retencion, QStringLiteral("10052012")); }, {ctl::ret::kTxtMontoDistribuido}, ctl::ret::kCmdRetenciones_0, ctl::ret::kCmdRetenciones_1, QStringLiteral("SELECT mto_distribuido || '|' || mto_retenido FROM TMP_F0724DIVID"), QStringLiteral("2500|103"), ctl::ret::kTxtMontoDistribuido, QStringLiteral("600|25"), QStringLiteral("2500"), QStringLiteral("999,999,999,999"), QStringLiteral("999999999999|41000000000")},
    };
    for (const Entrada& e : entradas) {
        SCOPED_TRACE(e.ventana.toStdString() + " " + e.consulta.toStdString());
        // A new line: the period typed as soon as the window opens, a click into each amount box.
        e.abre(
            [&](QDialog& d) {
                EXPECT_EQ(d.objectName(), e.ventana);
                Muestra(d);
                if (e.periodo) {
                    Teclado(QStringLiteral("03"));
                    EXPECT_EQ(Texto(d, ctl::pag::kMkePeriodo), QStringLiteral("03/2012"));
                }
                if (e.llena)
                    e.llena(d);
                const QString tecleado = GetParam().ancho ? e.ancho : QString::fromLatin1(e.tecleado.contains(QLatin1Char('.')) ? GetParam().centimos : GetParam().enteros);
                for (const QString& m : e.montos) {
                    Campo(d, m, tecleado);
                    EXPECT_EQ(Texto(d, m), tecleado) << m.toStdString();
                }
                Pulsa(d, e.aceptar);
                if (d.isVisible())
                    Pulsa(d, e.salir);
                EXPECT_FALSE(d.isVisible()) << textos().join(QLatin1Char('\n')).toStdString();
                return d.result();
            },
            true);
        EXPECT_TRUE(dialogos.isEmpty());
        dialogos.clear();
        // With the widest amounts, the stored line holds them in place of 2500.75.
        auto guardada = [&](const QString& linea) {
            return GetParam().ancho ? QString(linea).replace(QStringLiteral("2500.75"), QString(e.ancho).remove(QLatin1Char(','))) : linea;
        };
        EXPECT_EQ(consulta(e.consulta), GetParam().ancho && !e.anchaGuardada.isEmpty() ? e.anchaGuardada : guardada(e.nueva))
            << textos().join(QLatin1Char('\n')).toStdString();
        if (e.cambiada.isEmpty())
            continue;
        // The stored line opened again: its amount typed over, by a click or at once when the
        // amount is the first control that can take the focus.
        e.abre(
            [&](QDialog& d) {
                Muestra(d);
                if (e.cambio.isEmpty())
                    Teclado(QStringLiteral("600"));
                else
                    Campo(d, e.cambio, QStringLiteral("600"));
                Pulsa(d, e.aceptar);
                if (d.isVisible())
                    Pulsa(d, e.salir);
                return d.result();
            },
            false);
        EXPECT_TRUE(dialogos.isEmpty());
        dialogos.clear();
        EXPECT_EQ(consulta(e.consulta), guardada(e.cambiada)) << textos().join(QLatin1Char('\n')).toStdString();
        // Once more, an amount refused for its comma, then Salir: the refused edit is no change, so the
        // window closes without a question, and the line keeps what it had.
        const qsizetype preguntas = textos().filter(QStringLiteral("modificada")).size();
        e.abre(
            [&](QDialog& d) {
                Muestra(d);
                if (e.cambio.isEmpty())
                    Teclado(QStringLiteral("1500,50"));
                else
                    Campo(d, e.cambio, QStringLiteral("1500,50"));
                Pulsa(d, e.salir);
                EXPECT_FALSE(d.isVisible()) << textos().join(QLatin1Char('\n')).toStdString();
                if (d.isVisible())
                    d.done(QDialog::Rejected);
                return d.result();
            },
            false);
        dialogos.clear();
        EXPECT_EQ(consulta(e.consulta), guardada(e.cambiada)) << textos().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(textos().filter(QStringLiteral("modificada")).size(), preguntas) << textos().join(QLatin1Char('\n')).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Montos, EntradasTecleadas,
                         ::testing::Values(Tecleo{"Plain", "2500.75", "2500"}, Tecleo{"WithThousandsSeparators", "2,500.75", "2,500"},
                                           Tecleo{"WidestWithThousandsSeparators", "", "", true}),
                         [](const ::testing::TestParamInfo<Tecleo>& i) { return std::string(i.param.nombre); });

// A list window as a user meets it: shown, its first row clicked, then its Modificar button.
Ventana ModificaPrimeraFila(const QString& modificar)
{
    return [modificar](QDialog& lista) {
        if (!EligePrimeraFila(lista))
            return 0;
        Pulsa(lista, modificar);
        lista.hide();
        return 0;
    };
}

// An amount another program stored with its thousands separators opens whole in every entry that
// fills its amount boxes from the stored line, never as the digits before the first comma. A box that
// has the keyboard as the entry opens shows the amount plain, ready to be typed over.
TEST_F(EntradasComoUsuario, AStoredAmountWithThousandsSeparatorsOpensWholeInEveryEntry)
{
    auto w = nuevaDeclaracion({1, 2, 3});
    CasillasFrm0728 casillas(*w);
    const ContextoRegistro ctx = ContextoDeLaDeclaracion(estado, &casillas);
    estado.dTasaDividendo = rt::Decimal::parse(QStringLiteral("0.041")).value();
    const QString ruc = DigitoVerificador(QStringLiteral("2010000001"));
    const QString pagos = ctl::pag::kCmdITF_1;
    const QString pagadores = ctl::ret::kCmdDividendos.en(1);
    const QString lineas = ctl::ret::kCmdDetalle.en(1);
    struct Caso {
        const char* ventana;
        QStringList filas;                        // the stored line, written straight into the work tables
        std::function<void(const Ventana&)> abre; // the entry reached through its list
        QStringList cajas;                        // "box=text" as the entry opens
    };
    const QList<Caso> casos = {
        {"frmPagosDet",
         {"INSERT INTO TMP_F0731PAGOS VALUES ('133','201203','5703','11','2012-06-15','1,500.00','','1,500.00','30,000.00','0')"},
         [&](const Ventana& e) {
             dialogos << ModificaPrimeraFila(pagos) << e;
             MuestraVentana(*frmPagos(ctx, QStringLiteral("133"), w.get()));
         },
         {"TxtMonto(0)=1,500.00", "TxtMonto(2)=1,500.00", "TxtMonto(3)=30,000.00"}},
        {"frmPagCtaDet",
         {"INSERT INTO TMP_F0731PAGCTA VALUES ('127','201202','5703','7','2012-06-15','','','','1,500.00','1,500.00','',"
          "'1,500.00','0')"},
         [&](const Ventana& e) {
             dialogos << ModificaPrimeraFila(pagos) << e;
             MuestraVentana(*frmPagCta(ctx, w.get()));
         },
         {"TxtMonto(3)=1,500.00", "TxtMonto(6)=1,500.00"}},
        {"frmNormaDet",
         {"INSERT INTO TMP_F0731NORMAS VALUES ('132',3,'DS-1','0','0','1,500.00')"},
         [&](const Ventana& e) {
             dialogos << ModificaPrimeraFila(pagos) << e;
             MuestraVentana(*frmNorma(ctx, QStringLiteral("132"), {}, w.get()));
         },
         {"TxtMtoRetenido=1,500.00"}},
        {"FrmDetAmazonia",
         {QStringLiteral("INSERT INTO TMP_F0735RETCAB VALUES ('117',6,'%1','SELVA SA',NULL,NULL,NULL,'1,500.00','1899-01-01','0')").arg(ruc)},
         [&](const Ventana& e) {
             dialogos << ModificaPrimeraFila(pagos) << e;
             MuestraVentana(*FrmAmazonia(ctx, w.get()));
         },
         {"TxtMtoRetenido=1,500.00"}},
        {"frmPrediosdet",
         {"INSERT INTO TMP_F0731PREDIO VALUES ('100',1,'12345678','201203','1683','55','2012-04-15','1,500.00','0.00','1,500.00',"
          "'12,500.00')"},
         [&](const Ventana& e) {
             dialogos << ModificaPrimeraFila(pagos) << e;
             MuestraVentana(*frmPredios(ctx, w.get()));
         },
         {"TxtMonto(0)=1,500.00", "TxtMonto(3)=12,500.00"}},
        {"frmFextdet",
         {"INSERT INTO TMP_F0731FEXT VALUES ('122','9211','1,500.00')"},
         [&](const Ventana& e) {
             dialogos << ModificaPrimeraFila(pagos) << e;
             MuestraVentana(*frmFext(ctx, w.get()));
         },
         {"TxtMtoSaldo=1,500.00"}},
        {"frmOtrasdet",
         {QStringLiteral("INSERT INTO TMP_F0735RETCAB (casilla, tip_doc_ret, num_doc_ret, des_razon, mto_total, fec_donacion, ind_importa) "
                         "VALUES ('111', 6, '%1', 'ACME', '1,500.00', '1899-01-01', '0')")
              .arg(ruc),
          QStringLiteral("INSERT INTO TMP_F0731DETRTA VALUES ('111', 6, '%1', '201203', '1,500.00', '0')").arg(ruc)},
         [&](const Ventana& e) {
             dialogos << ModificaPrimeraFila(pagadores) << ModificaPrimeraFila(lineas) << e;
             frmRet lista(ctx, QStringLiteral("111"));
             MuestraVentana(lista);
         },
         {"TxtMtoRetenido=1,500.00"}},
        {"frmOtrasdet",
         {QStringLiteral("INSERT INTO TMP_F0735RETCAB (casilla, tip_doc_ret, num_doc_ret, des_razon, mto_total, fec_donacion, ind_importa) "
                         "VALUES ('519', 6, '%1', 'CARIDAD', '1,500.00', '2012-05-01', '0')")
              .arg(ruc)},
         [&](const Ventana& e) {
             dialogos << ModificaPrimeraFila(pagadores) << e;
             frmRet lista(ctx, QStringLiteral("519"));
             MuestraVentana(lista);
         },
         {"TxtMtoRetenido=1,500.00"}},
        // A credit note is stored negative and shown without its sign.
        {"frmRetDet",
         {QStringLiteral("INSERT INTO TMP_F0735RETCAB (casilla, tip_doc_ret, num_doc_ret, des_razon, mto_total, fec_donacion, ind_importa) "
                         "VALUES ('107', 6, '%1', 'ACME', '-1,500.00', '1899-01-01', '0')")
              .arg(ruc),
          QStringLiteral("INSERT INTO TMP_F0731RETDET VALUES ('107', 6, '%1', '201203', 7, '0001', '00000003', '2012-03-15', "
                         "'-1,500.00', '0')")
              .arg(ruc)},
         [&](const Ventana& e) {
             dialogos << ModificaPrimeraFila(pagadores) << ModificaPrimeraFila(lineas) << e;
             frmRet lista(ctx, QStringLiteral("107"));
             MuestraVentana(lista);
         },
         {"txtImporte=1500.00"}},
        // The dividend entry keeps whole units.
        {"FrmRetenciones",
         {QStringLiteral("INSERT INTO TMP_F0724DIVID VALUES ('%1', 'EMPRESA', '2012-05-10', '1,500', '1,062')").arg(ruc)},
         [&](const Ventana& e) {
             dialogos << e;
             w->Get_Dividendos();
             w->Grid_Dividendos()->setCurrentRow(0);
             w->CmdDividendos_Click(1);
         },
         {"TxtMontoDistribuido=1,500", "TxtMontoRetenido=1,062"}},
        {"FrmFide731",
         {QStringLiteral("INSERT INTO TMP_F0731FIDEI VALUES (6,'%1',1,'12345678',7,'JOYAS',1,'','1,500.00')").arg(ruc)},
         [&](const Ventana& e) {
             dialogos << e;
             w->Get_Fideicomiso();
             w->cmdFideicomisos_Click(4);
         },
         {"TxtMtoSaldo=1,500.00"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.ventana);
        for (const QString& fila : caso.filas)
            ASSERT_TRUE(estado.dbBase->execute(fila).ok()) << fila.toStdString();
        QStringList vistas;
        int abiertas = 0;
        caso.abre([&](QDialog& d) {
            ++abiertas;
            EXPECT_EQ(d.objectName(), QString::fromLatin1(caso.ventana));
            Muestra(d);
            for (const QString& caja : caso.cajas) {
                const QString nombre = caja.section(QLatin1Char('='), 0, 0);
                vistas << nombre + QLatin1Char('=') + Texto(d, nombre);
            }
            d.hide();
            return 0;
        });
        EXPECT_TRUE(dialogos.isEmpty());
        dialogos.clear();
        EXPECT_EQ(abiertas, 1);
        EXPECT_EQ(vistas, caso.cajas) << textos().join(QLatin1Char('\n')).toStdString();
    }
}

// Typing over the amount of a stored credit line is a change: Salir asks first, and Yes saves what
// was typed.
TEST_F(EntradasComoUsuario, TypingOverAStoredCreditAmountIsAskedAboutOnClosing)
{
    auto w = nuevaDeclaracion({1, 2, 3});
    CasillasFrm0728 casillas(*w);
    const ContextoRegistro ctx = ContextoDeLaDeclaracion(estado, &casillas);
    ASSERT_TRUE(estado.dbBase->execute(QStringLiteral("INSERT INTO TMP_F0731FEXT VALUES ('122','9013','10.00')")).ok());
    listaPagos(
        [&](QDialog& d) {
            Muestra(d);
            Campo(d, ctl::pag::kTxtMtoSaldo, QStringLiteral("30"));
            mensajes.queue(rt::MsgAnswer::Yes);
            Pulsa(d, ctl::pag::kCmdExtranjero_1);
            EXPECT_FALSE(d.isVisible());
            return d.result();
        },
        false);
    MuestraVentana(*frmFext(ctx, w.get()));
    EXPECT_TRUE(dialogos.isEmpty());
    dialogos.clear();
    EXPECT_TRUE(textos().contains(QStringLiteral("Confirma Salir|La información ha sido modificada. ¿Desea guardar los cambios?")))
        << textos().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(consulta(QStringLiteral("SELECT mto_retenido FROM TMP_F0731FEXT")), QStringLiteral("30.00"));
}

TEST_F(EntradasComoUsuario, EnterInTheFormAndCountryListsMovesToTheNextBox)
{
    auto w = nuevaDeclaracion({1, 2, 3});
    CasillasFrm0728 casillas(*w);
    const ContextoRegistro ctx = ContextoDeLaDeclaracion(estado, &casillas);
    struct Caso {
        std::function<std::unique_ptr<VentanaListaPagos>()> lista;
        QString llega; // typed from the opening to reach the list
        QString combo, siguiente;
    };
    const Caso casos[] = {
        {[&] { return frmPagos(ctx, QStringLiteral("133"), w.get()); }, QStringLiteral("03\r"), ctl::pag::kCboFormulario, ctl::pag::kTxtOrden},
        {[&] { return frmPagCta(ctx, w.get()); }, QStringLiteral("03\r"), ctl::pag::kCboFormulario, ctl::pag::kTxtOrden},
        {[&] { return frmFext(ctx, w.get()); }, {}, ctl::pag::kCboPais, ctl::pag::kTxtMtoSaldo},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.combo.toStdString());
        QString enLista, despues;
        listaPagos(
            [&](QDialog& d) {
                Muestra(d);
                Teclado(caso.llega);
                enLista = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                despues = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
                d.hide();
                return 0;
            },
            true);
        MuestraVentana(*caso.lista());
        dialogos.clear();
        EXPECT_EQ(enLista, caso.combo);
        EXPECT_EQ(despues, caso.siguiente);
    }
}

// The background of a box as drawn, beside its right edge (its text is left-aligned).
QColor Fondo(QWidget* caja)
{
    const QImage imagen = caja->grab().toImage();
    return QColor(imagen.pixel(imagen.width() - 5, imagen.height() / 2));
}

TEST_F(EntradasComoUsuario, ALineWindowOpensOnItsPeriodAndARepeatedPeriodSendsTheFocusBackToIt)
{
    auto w = nuevaDeclaracion({2, 3});
    CasillasFrm0728 casillas(*w);
    const ContextoRegistro ctx = ContextoDeLaDeclaracion(estado, &casillas);
    struct Caso {
        const char* casilla;
        std::function<void(QDialog&)> cabecera;
        const char* tabla;
    };
    const Caso casos[] = {
        {"111",
         [](QDialog& cab) {
             Elige(cab, QStringLiteral("CboTipo"), QStringLiteral("06"));
             Escribe(cab, QStringLiteral("txtrucdes"), DigitoVerificador(QStringLiteral("2010000009")));
             Escribe(cab, QStringLiteral("txtNombre(3)"), QStringLiteral("ACME"));
         },
         "TMP_F0731DETRTA"},
        // The gain's source is shown in the line window, which takes no input there.
        {"350", [](QDialog& cab) { Elige(cab, QStringLiteral("cboFuente"), QStringLiteral("02")); }, "TMPF0741DETRTA"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.casilla);
        mensajes.clear();
        QString cantidadAlAceptar, cantidadAlSalir;
        dialogos << [&](QDialog& lista) {
            Clic(lista, QStringLiteral("CmdDividendos(0)"));
            cantidadAlSalir = lista.findChild<QLabel*>(QStringLiteral("LblCtd_Retenciones"))->text();
            Clic(lista, QStringLiteral("CmdDividendos(3)"));
            return lista.result();
        };
        dialogos << [&](QDialog& cab) {
            Muestra(cab);
            caso.cabecera(cab);
            Clic(cab, QStringLiteral("cmdDetalle(0)"));
            // The line window closed, the header is the active window again.
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &cab; }));
            Clic(cab, QStringLiteral("cmdDetalle(3)"));
            cantidadAlAceptar = cab.parentWidget()->findChild<QLabel*>(QStringLiteral("LblCtd_Retenciones"))->text();
            return cab.result();
        };
        dialogos << [&](QDialog& d) {
            Muestra(d);
            // Shown over the header, the window is the active one once the desktop says so.
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &d; }));
            if (auto* fuente = d.findChild<QLineEdit*>(QStringLiteral("TxtFuente")); fuente && fuente->isVisible()) {
                EXPECT_FALSE(fuente->focusPolicy() & Qt::TabFocus);
                EXPECT_LT(qGray(Fondo(fuente).rgb()), 250) << "drawn as a value, not as a white input box";
            }
            // The month typed at once goes into the period, Tab takes the amount.
            EXPECT_EQ(QApplication::focusWidget(), Control(d, QStringLiteral("MkePeriodo")));
            Teclado(QStringLiteral("03"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), Control(d, QStringLiteral("TxtMtoRetenido")));
            Teclado(QStringLiteral("2000"));
            Pulsa(d, QStringLiteral("CmdITF(0)"));
            // The same month again: refused, and the focus is on the period to correct it.
            EXPECT_EQ(QApplication::focusWidget(), Control(d, QStringLiteral("MkePeriodo")));
            Teclado(QStringLiteral("03"));
            Campo(d, QStringLiteral("TxtMtoRetenido"), QStringLiteral("7"));
            Pulsa(d, QStringLiteral("CmdITF(0)"));
            EXPECT_TRUE(mostro(textos::kDuplicado));
            EXPECT_EQ(QApplication::focusWidget(), Control(d, QStringLiteral("MkePeriodo")));
            Pulsa(d, QStringLiteral("CmdITF(1)"));
            return d.result();
        };
        frmRet lista(ctx, QString::fromLatin1(caso.casilla));
        MuestraVentana(lista);
        EXPECT_TRUE(dialogos.isEmpty());
        dialogos.clear();
        EXPECT_EQ(consulta(QStringLiteral("SELECT group_concat(per_tri || '|' || mto_retenido) FROM %1 WHERE casilla='%2'")
                               .arg(QLatin1String(caso.tabla), QLatin1String(caso.casilla))),
                  QStringLiteral("201203|2000.00"));
        // The list's count has one form, whether the list or the stored header wrote it.
        EXPECT_EQ(cantidadAlAceptar, QStringLiteral("Cantidad de registros: 1"));
        EXPECT_EQ(cantidadAlSalir, QStringLiteral("Cantidad de registros: 1"));
    }
}

TEST_F(EntradasComoUsuario, EntriesWithATypeOpenAtTheirFinalSizeAndShowTheChosenTypeWhole)
{
    auto w = nuevaDeclaracion({1, 2, 3});
    CasillasFrm0728 casillas(*w);
    const ContextoRegistro ctx = ContextoDeLaDeclaracion(estado, &casillas);
    struct Caso {
        const char* ventana;
        std::function<void(const Ventana&)> abre;
        QStringList listas;
    };
    const QList<Caso> casos = {
        {"frmRetDet",
         [&](const Ventana& e) {
             listaPagadores(e, true, [](QDialog& cab) {
                 Elige(cab, QStringLiteral("CboTipo"), QStringLiteral("06"));
                 Escribe(cab, QStringLiteral("txtrucdes"), DigitoVerificador(QStringLiteral("2010000009")));
                 Escribe(cab, QStringLiteral("txtNombre(3)"), QStringLiteral("ACME"));
             });
             frmRet lista(ctx, QStringLiteral("107"));
             MuestraVentana(lista);
         },
         {QStringLiteral("CmbRetencion")}},
        {"frmNormaDet",
         [&](const Ventana& e) {
             listaPagos(e, true);
             MuestraVentana(*frmNorma(ctx, QStringLiteral("132"), {}, w.get()));
         },
         {QStringLiteral("cboNorma")}},
        {"FrmFide731",
         [&](const Ventana& e) {
             dialogos << e;
             w->Get_Fideicomiso();
             w->cmdFideicomisos_Click(3);
         },
         {QStringLiteral("cboFiduciario"), QStringLiteral("CboFideicomitente"), QStringLiteral("CboPatrimonio"),
          QStringLiteral("cboFideicomiso")}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.ventana);
        int vistas = 0;
        caso.abre([&](QDialog& d) {
            EXPECT_EQ(d.objectName(), QString::fromLatin1(caso.ventana));
            Muestra(d);
            const int ancho = d.width();
            for (const QString& nombre : caso.listas) {
                auto* c = d.findChild<QComboBox*>(nombre);
                if (!c) {
                    ADD_FAILURE() << nombre.toStdString();
                    continue;
                }
                for (int i = 0; i < c->count(); ++i) {
                    c->setCurrentIndex(i);
                    emit c->activated(i);
                    QApplication::processEvents();
                    ++vistas;
                    // The window keeps its size, and the closed list shows the item whole.
                    EXPECT_EQ(d.width(), ancho) << c->itemText(i).toStdString();
                    QStyleOptionComboBox opcion;
                    opcion.initFrom(c);
                    const QRect campo = c->style()->subControlRect(QStyle::CC_ComboBox, &opcion, QStyle::SC_ComboBoxEditField, c);
                    const QString visto = TextoVisibleCombo(c, i).trimmed();
                    EXPECT_LE(c->fontMetrics().horizontalAdvance(visto), campo.width()) << visto.toStdString();
                    // A description box shows the start of its text.
                    for (QLineEdit* caja : d.findChildren<QLineEdit*>()) {
                        if (caja->isReadOnly() && !caja->text().isEmpty()) {
                            EXPECT_EQ(caja->cursorPosition(), 0) << caja->objectName().toStdString();
                        }
                    }
                }
            }
            d.hide();
            return 0;
        });
        dialogos.clear();
        EXPECT_GT(vistas, 1);
    }
}

TEST_F(EntradasComoUsuario, ReadOnlyValuesStayReadableAndTheFocusedControlIsFramed)
{
    // A sent declaration opened to register its order number: every box disabled on grey.
    estado.iOperacion = Operacion::Modifica;
    estado.bEnviada = true;
    estado.sRucDeclarante = kRuc;
    estado.sCorrel = QStringLiteral("001");
    auto w = abre();
    ASSERT_FALSE(w->TxtValor(357)->isEnabled());
    EXPECT_EQ(Ilegibles(w.get()), QStringList());
    // Drawn, a disabled box's text is dark on its light background.
    w->show();
    QLineEdit* caja = nullptr;
    for (QLineEdit* c : w->findChildren<QLineEdit*>())
        if (!caja && !c->isEnabled() && c->isVisible() && c->text().size() >= 5)
            caja = c;
    ASSERT_TRUE(caja);
    const QImage imagen = caja->grab().toImage();
    int masOscuro = 255;
    for (int y = 0; y < imagen.height(); ++y)
        for (int x = 0; x < imagen.width(); ++x)
            masOscuro = std::min(masOscuro, qGray(imagen.pixel(x, y)));
    EXPECT_LT(masOscuro, 80) << caja->objectName().toStdString() << " " << caja->text().toStdString();
    Captura(w.get(), QStringLiteral("Frm0728_enviada.png"));
    w.reset();

    // An existing voucher line: its key fields disabled; the focus moves and the frame follows it.
    estado.bEnviada = false;
    estado.iOperacion = Operacion::Nueva;
    auto nueva = nuevaDeclaracion({2});
    CasillasFrm0728 casillas(*nueva);
    const ContextoRegistro ctx = ContextoDeLaDeclaracion(estado, &casillas);
    const QString ruc = DigitoVerificador(QStringLiteral("2010000001"));
    ASSERT_TRUE(estado.dbBase->execute(QStringLiteral("INSERT INTO TMP_F0735RETCAB (casilla, tip_doc_ret, num_doc_ret, des_razon, mto_total, "
                                                      "fec_donacion, ind_importa) VALUES ('107', 6, ?, 'ACME', '-500.00', '1899-01-01', '0')"),
                                       {ruc})
                    .ok());
    ASSERT_TRUE(estado.dbBase->execute(QStringLiteral("INSERT INTO TMP_F0731RETDET VALUES ('107', 6, ?, '201203', 7, '0001', '00000003', "
                                                      "'2012-03-15', '-500.00', '0')"),
                                       {ruc})
                    .ok());
    listaPagadores(
        [&](QDialog& d) {
            Muestra(d);
            EXPECT_FALSE(Control(d, ctl::ret::kCmbRetencion)->isEnabled());
            EXPECT_EQ(Ilegibles(&d), QStringList());
            // The disabled key list is drawn grey, not white like the lists that take a choice.
            {
                // Its face beside the text, from top to bottom within its frame.
                const QImage lista = Control(d, QStringLiteral("CmbRetencion"))->grab().toImage();
                int suma = 0, n = 0;
                for (int y = 2; y < lista.height() - 2; ++y, ++n)
                    suma += qGray(lista.pixel(3, y));
                EXPECT_LT(suma / std::max(n, 1), 230);
            }
            // The amount, the first control that can take the focus, is framed.
            QWidget* foco = QApplication::focusWidget();
            EXPECT_EQ(foco, Control(d, ctl::ret::kTxtImporte));
            QWidget* marco = ui::focusFrame();
            EXPECT_TRUE(marco);
            if (marco && foco) {
                EXPECT_EQ(marco->parentWidget(), foco->parentWidget());
                EXPECT_EQ(marco->geometry(), foco->geometry());
                const QImage dibujo = d.grab().toImage();
                const QPoint borde = foco->mapTo(&d, QPoint(0, foco->height() / 2));
                EXPECT_EQ(QColor(dibujo.pixel(borde)), QColor(0, 0, 160));
            }
            Captura(&d, QStringLiteral("frmRetDet_existente.png"));
            // Tab takes the focus, and the frame, to the next control.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* siguiente = QApplication::focusWidget();
            EXPECT_TRUE(siguiente && siguiente != foco);
            EXPECT_TRUE(ui::focusFrame() && siguiente && ui::focusFrame()->geometry() == siguiente->geometry());
            Pulsa(d, ctl::pag::kCmddetalle_1);
            return d.result();
        },
        false, {});
    frmRet lista(ctx, QStringLiteral("107"));
    MuestraVentana(lista);
    EXPECT_TRUE(dialogos.isEmpty());
}

// A register amount planted into a stored row (the trust balance), the entry opened on it as a
// preparer opens it: one the register amount rule reads shows as the entry shows it; one it refuses
// is named as the entry opens, shown as it is stored, and Aceptar refuses it again, with the stored
// row left as it was, until the preparer types another amount.
class MontosDeRegistro : public EntradasComoUsuario, public ::testing::WithParamInterface<CasoMonto> {};

TEST_P(MontosDeRegistro, AnEntryReadsOrNamesItsStoredAmountAndKeepsTheStoredRow)
{
    const CasoMonto& c = GetParam();
    auto w = nuevaDeclaracion({1, 2, 3});
    ASSERT_TRUE(estado.dbBase->execute(QStringLiteral("INSERT INTO TMP_F0731FIDEI VALUES (6, ?, 1, '12345678', 7, 'JOYAS', 1, '', ?)"),
                                       {kRuc, c.guardado})
                    .ok());
    const QString consultaSaldo = QStringLiteral("SELECT mto_saldo FROM TMP_F0731FIDEI");
    const QString nombrado = QStringLiteral("(TMP_F0731FIDEI.mto_saldo = \"%1\")").arg(c.guardado);
    auto nombra = [&] {
        return std::any_of(mensajes.shown.begin(), mensajes.shown.end(), [&](const rt::MessageRequest& m) {
            return m.text.startsWith(QStringLiteral("Error : %1 Descripción : ").arg(c.error)) && m.text.contains(nombrado);
        });
    };
    QString mostrado;
    bool nombradoAlAbrir = false;
    bool rehusadoAlAceptar = false;
    mensajes.clear();
    dialogos << [&](QDialog& d) {
        mostrado = Texto(d, ctl::pag::kTxtMtoSaldo);
        nombradoAlAbrir = nombra();
        if (c.error != 0) {
            mensajes.clear();
            Clic(d, ctl::pag::kCmdFideicomiso_0);
            // Named again, or refused by the box as it is left ("1,50": the comma message).
            rehusadoAlAceptar = nombra() || !mensajes.shown.isEmpty();
        }
        Clic(d, ctl::pag::kCmdFideicomiso_1);
        return d.result();
    };
    w->Get_Fideicomiso();
    w->cmdFideicomisos_Click(4);
    EXPECT_TRUE(dialogos.isEmpty());
    if (c.error == 0) {
        EXPECT_TRUE(mensajes.shown.empty()) << textos().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(mostrado, c.guardado.trimmed().isEmpty() ? QString() : QStringLiteral("9,999,999,999.99"));
        return;
    }
    EXPECT_TRUE(nombradoAlAbrir) << textos().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(mostrado, c.guardado);
    EXPECT_TRUE(rehusadoAlAceptar);
    EXPECT_EQ(consulta(consultaSaldo), c.guardado);
}

INSTANTIATE_TEST_SUITE_P(Montos, MontosDeRegistro, ::testing::ValuesIn(CasosMontos({ClaseMonto::Registro})), NombreCasoMonto());

// Every register amount column an entry window fills from its stored line, planted one case at a time
// and the entry opened through its list as a preparer opens it: an amount the column's rule reads opens
// without a word; one it refuses is named as the entry opens (table, column, stored text), shown exactly
// as it is stored, its sign included, and Aceptar with nothing typed names it again and stores nothing.
// For the lines of a payer, Salir of the payer's window then computes no total from it: the total is
// not written and the refusal is named.
struct EntradaDeColumna {
    QString tabla, columna;
    const char* ventana;                      // the entry's window
    QString caja;                             // the box that shows the column
    QList<QPair<QString, QVariant>> cabecera; // the payer's header row, for lines; empty for none
    QList<QPair<QString, QVariant>> linea;    // the stored line; the column planted over it
    QString casilla;                          // the box whose list opens the entry
};

QList<EntradaDeColumna> EntradasDeColumnas()
{
    const QString ruc = DigitoVerificador(QStringLiteral("2010000001"));
    using Fila = QList<QPair<QString, QVariant>>;
    auto cab = [&](const char* casilla, const QString& total) {
        return Fila{{"casilla", casilla}, {"tip_doc_ret", 6}, {"num_doc_ret", ruc}, {"des_razon", "ACME"}, {"mto_total", total}, {"fec_donacion", "1899-01-01"}, {"ind_importa", "0"}};
    };
    QList<EntradaDeColumna> r;
    const Fila pagos = {{"casilla", "133"}, {"per_tri", "201203"}, {"num_for", "5703"}, {"num_ord", "11"}, {"fec_pago", "2012-06-15"}, {"mto_trib", "1,500.00"}, {"mto_int", ""}, {"mto_tot_pag", "1,500.00"}, {"mto_gravado", "30,000.00"}, {"ind_importa", "0"}};
    const char* camposPagos[] = {"mto_trib", "mto_int", "mto_tot_pag", "mto_gravado"};
    for (int i = 0; i < 4; ++i)
        r.append({"TMP_F0731PAGOS", camposPagos[i], "frmPagosDet", QStringLiteral("TxtMonto(%1)").arg(i), {}, pagos, "133"});
    // A form that takes credits (0746): the three credit boxes show what is stored.
    const Fila pagCta = {{"casilla", "127"}, {"per_tri", "201202"}, {"num_for", "0746"}, {"num_ord", "7"}, {"fec_pago", "2012-06-15"}, {"mto_sal", "1.00"}, {"mto_com", "1.00"}, {"mto_otr", "1.00"}, {"mto_sin_int", "1,500.00"}, {"mto_trib", "1,500.00"}, {"mto_int", "1.00"}, {"mto_tot_pag", "1,500.00"}, {"ind_importa", "0"}};
    const char* camposPagCta[] = {"mto_sal", "mto_com", "mto_otr", "mto_sin_int", "mto_trib", "mto_int", "mto_tot_pag"};
    for (int i = 0; i < 7; ++i)
        r.append({"TMP_F0731PAGCTA", camposPagCta[i], "frmPagCtaDet", QStringLiteral("TxtMonto(%1)").arg(i), {}, pagCta, "127"});
    const Fila predio = {{"Casilla", "100"}, {"tip_doc", 1}, {"num_doc", "12345678"}, {"per_tri", "201203"}, {"num_for", "1683"}, {"num_ord", "55"}, {"fec_pago", "2012-04-15"}, {"mto_sin_int", "1,500.00"}, {"mto_int", "0.00"}, {"mto_tot_pag", "1,500.00"}, {"mto_trib", "12,500.00"}};
    const char* camposPredio[] = {"mto_sin_int", "mto_int", "mto_tot_pag", "mto_trib"};
    for (int i = 0; i < 4; ++i)
        r.append({"TMP_F0731PREDIO", camposPredio[i], "frmPrediosdet", QStringLiteral("TxtMonto(%1)").arg(i), {}, predio, "100"});
    r.append({"TMP_F0731NORMAS", "mto_retenido", "frmNormaDet", "TxtMtoRetenido", {}, {{"casilla", "132"}, {"tip_nor", 3}, {"num_nor", "DS-1"}, {"anno_nor", "0"}, {"art_nor", "0"}, {"mto_retenido", "1.00"}}, "132"});
    r.append({"TMP_F0731FEXT", "mto_retenido", "frmFextdet", "TxtMtoSaldo", {}, {{"casilla", "122"}, {"cod_pais", "9211"}, {"mto_retenido", "1.00"}}, "122"});
    r.append({"TMP_F0735RETCAB", "mto_total", "FrmDetAmazonia", "TxtMtoRetenido", {}, cab("117", "1.00"), "117"});
    r.append({"TMP_F0731DETRTA", "mto_retenido", "frmOtrasdet", "TxtMtoRetenido", cab("108", "1.00"), {{"casilla", "108"}, {"tip_doc_ret", 6}, {"num_RUC", ruc}, {"per_tri", "201203"}, {"mto_retenido", "1.00"}, {"ind_importa", "0"}}, "108"});
    r.append({"TMP_F0731RETDET", "mto_imp_cp", "frmRetDet", "txtImporte", cab("107", "1.00"), {{"casilla", "107"}, {"tip_doc_ret", 6}, {"num_doc_ret", ruc}, {"per_tri", "201203"}, {"tip_cp", 1}, {"num_serie_cp", "0001"}, {"num_cp", "00000003"}, {"fec_emision_cp", "2012-03-15"}, {"mto_imp_cp", "1.00"}, {"ind_importa", "0"}}, "107"});
    const Fila dividendo = {{"num_RUC", ruc}, {"des_entpagadora", "EMPRESA"}, {"fec_retenida", "2012-05-10"}, {"mto_distribuido", "1,500"}, {"mto_retenido", "62"}};
    r.append({"TMP_F0724DIVID", "mto_distribuido", "FrmRetenciones", "TxtMontoDistribuido", {}, dividendo, {}});
    r.append({"TMP_F0724DIVID", "mto_retenido", "FrmRetenciones", "TxtMontoRetenido", {}, dividendo, {}});
    r.append({"TMP_F0731FIDEI", "mto_saldo", "FrmFide731", "TxtMtoSaldo", {}, {{"tip_doc_fiduciario", 6}, {"num_doc_fiduciario", ruc}, {"tip_doc_fideicomitente", 1}, {"num_doc_fideicomitente", "12345678"}, {"tip_patrimonio", 7}, {"des_tip_patrimonio", "JOYAS"}, {"tip_fideicomiso", 1}, {"des_tip_fideicomiso", ""}, {"mto_saldo", "1.00"}}, {}});
    return r;
}

// The cases of the columns an entry window shows, each on the row that opens in its entry (a header
// the entry types, box 117's, is of the kind of boxes 519, 522 and 117).
std::vector<CasoMonto> CasosDeEntradas()
{
    std::vector<CasoMonto> r;
    for (const CasoMonto& c : CasosMontos({ClaseMonto::Columna}))
        for (const EntradaDeColumna& e : EntradasDeColumnas())
            if (e.tabla == c.tabla && e.columna == c.columna
                && (e.tabla != QLatin1String("TMP_F0735RETCAB") || c.signo.toString() == QLatin1String("519"))) // a typed header's kind
                r.push_back(c);
    return r;
}

class MontosDeColumnas : public EntradasComoUsuario, public ::testing::WithParamInterface<CasoMonto> {};

TEST_P(MontosDeColumnas, EveryEntryReadsOrNamesItsStoredAmountAndComputesNothingFromIt)
{
    const CasoMonto& c = GetParam();
    const EntradaDeColumna* e = nullptr;
    const QList<EntradaDeColumna> entradas = EntradasDeColumnas();
    for (const EntradaDeColumna& x : entradas)
        if (x.tabla == c.tabla && x.columna == c.columna)
            e = &x;
    ASSERT_TRUE(e);
    auto w = nuevaDeclaracion({1, 2, 3});
    CasillasFrm0728 casillas(*w);
    const ContextoRegistro ctx = ContextoDeLaDeclaracion(estado, &casillas);
    estado.dTasaDividendo = rt::Decimal::parse(QStringLiteral("0.041")).value();
    QList<QPair<QString, QVariant>> linea = e->linea;
    for (auto& [campo, valor] : linea) {
        if (campo == c.columna)
            valor = c.guardado;
        if (c.signo.isValid() && campo == QLatin1String("tip_cp"))
            valor = c.signo.toInt();
    }
    const QString cabecera = QStringLiteral("TMP_F0735RETCAB");
    if (!e->cabecera.isEmpty()) {
        ASSERT_TRUE(InsertaFila(*estado.dbBase, cabecera, e->cabecera));
    }
    ASSERT_TRUE(InsertaFila(*estado.dbBase, c.tabla, linea));
    const QString filas = kvtest::Rows(*estado.dbBase, QStringLiteral("SELECT * FROM ") + c.tabla).join(QLatin1Char('\n'));
    const QString totalAntes = consulta(QStringLiteral("SELECT mto_total FROM TMP_F0735RETCAB"));
    const QString nombrado = QStringLiteral("%1.%2 = \"%3\"").arg(c.tabla, c.columna, c.guardado);
    auto nombra = [&] {
        return std::any_of(mensajes.shown.begin(), mensajes.shown.end(), [&](const rt::MessageRequest& m) {
            return m.text.startsWith(QStringLiteral("Error : %1 Descripción : ").arg(c.error)) && m.text.contains(nombrado);
        });
    };
    QString mostrado;
    bool nombradoAlAbrir = false, nombradoAlAceptar = false, nombradoAlSalir = false;
    int abiertas = 0;
    const Ventana entrada = [&](QDialog& d) {
        ++abiertas;
        EXPECT_EQ(d.objectName(), QString::fromLatin1(e->ventana));
        Muestra(d);
        mostrado = Texto(d, e->caja);
        nombradoAlAbrir = nombra();
        if (c.error != 0) {
            mensajes.clear();
            PulsaAceptar(d);
            nombradoAlAceptar = nombra();
        }
        mensajes.queue(rt::MsgAnswer::No);
        d.hide();
        return 0;
    };
    mensajes.clear();
    if (e->casilla.isEmpty()) {
        dialogos << entrada;
        if (e->tabla == QLatin1String("TMP_F0724DIVID")) {
            w->Get_Dividendos();
            w->Grid_Dividendos()->setCurrentRow(0);
            w->CmdDividendos_Click(1);
        } else {
            w->Get_Fideicomiso();
            w->cmdFideicomisos_Click(4);
        }
    } else if (e->cabecera.isEmpty()) {
        dialogos << ModificaPrimeraFila(ctl::pag::kCmdITF_1) << entrada;
        const QString n = e->casilla;
        std::unique_ptr<QDialog> lista = n == QLatin1String("133")   ? frmPagos(ctx, n, w.get())
                                         : n == QLatin1String("127") ? frmPagCta(ctx, w.get())
                                         : n == QLatin1String("100") ? frmPredios(ctx, w.get())
                                         : n == QLatin1String("132") ? frmNorma(ctx, n, {}, w.get())
                                         : n == QLatin1String("122") ? frmFext(ctx, w.get())
                                                                     : FrmAmazonia(ctx, w.get());
        MuestraVentana(*lista);
    } else {
        // The payer's window: its first line opened, then left by Salir.
        dialogos << ModificaPrimeraFila(ctl::ret::kCmdDividendos.en(1)) << [&](QDialog& cab) {
            Muestra(cab);
            (void)ModificaPrimeraFila(ctl::ret::kCmdDetalle.en(1))(cab);
            cab.show();
            mensajes.clear();
            Pulsa(cab, ctl::ret::kCmdDetalle.en(3));
            nombradoAlSalir = std::any_of(mensajes.shown.begin(), mensajes.shown.end(),
                                          [&](const rt::MessageRequest& m) { return m.text.contains(nombrado); });
            cab.hide();
            return 0;
        };
        dialogos << entrada;
        frmRet lista(ctx, e->casilla);
        MuestraVentana(lista);
    }
    dialogos.clear();
    ASSERT_EQ(abiertas, 1) << textos().join(QLatin1Char('\n')).toStdString();
    if (c.error == 0) {
        EXPECT_FALSE(nombradoAlAbrir) << textos().join(QLatin1Char('\n')).toStdString();
        return;
    }
    EXPECT_TRUE(nombradoAlAbrir) << textos().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(mostrado, c.guardado.trimmed());
    EXPECT_TRUE(nombradoAlAceptar) << textos().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(kvtest::Rows(*estado.dbBase, QStringLiteral("SELECT * FROM ") + c.tabla).join(QLatin1Char('\n')), filas);
    if (!e->cabecera.isEmpty()) {
        EXPECT_TRUE(nombradoAlSalir) << textos().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(consulta(QStringLiteral("SELECT mto_total FROM TMP_F0735RETCAB")), totalAntes);
    }
}

INSTANTIATE_TEST_SUITE_P(Columnas, MontosDeColumnas, ::testing::ValuesIn(CasosDeEntradas()), NombreCasoMonto());

} // namespace
