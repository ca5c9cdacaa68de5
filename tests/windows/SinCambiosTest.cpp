// A saved declaration opened again and only looked at is left without a question: every box clicked,
// every register, list and dialog the declaration window opens walked (its lists moved through with
// the arrow keys, its entries opened and left, its boxes clicked) without typing, and Salir closes at
// once. One value changed, in a box or in a register's line, and Salir asks.

#include "CifrasCajas.h"
#include "ContenidoCortado.h"
#include "Recorrido.h"

#include "support/Anfitrion.h"
#include "support/NombresPrueba.h"

#include "program/VentanasPrograma.h"

#include "registers/payments/NombresPagos.h"
#include "registers/withholding/NombresRetencion.h"

#include "declaration/model/ControlesVentana.h"
#include "declaration/ui/Controles.h"
#include "declaration/ui/Frm0728.h"
#include "declaration/ui/VentanasDeclaracion.h"

#include "shell/AppState.h"
#include "shell/ModGen.h"

#include "platform/db/Database.h"
#include "platform/ui/Grid.h"
#include "platform/ui/MaskedBox.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/TextBox.h"

#include "support/Database.h"
#include "support/DeclaranteDemo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QAbstractScrollArea>
#include <QSet>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <functional>

namespace {

const QString kPregunta = QStringLiteral("¿El formulario ha sido modificado, desea guardar los cambios?");

// A control of a dialog by name, which must be there.
template <class T = QWidget>
T* En(QDialog& d, const QString& nombre)
{
    T* w = d.findChild<T*>(nombre);
    EXPECT_TRUE(w) << d.objectName().toStdString() << ": " << nombre.toStdString();
    return w;
}

void PulsaBoton(QDialog& d, const QString& nombre)
{
    if (auto* b = En<QAbstractButton>(d, nombre))
        b->click();
}

// Types into a box of a dialog key by key, over what it holds.
void Sobrescribe(QDialog& d, const QString& nombre, const QString& texto)
{
    auto* w = En<QLineEdit>(d, nombre);
    if (!w)
        return;
    w->setFocus();
    if (qobject_cast<ui::MaskedBox*>(w))
        w->setCursorPosition(0);
    else
        w->selectAll();
    Teclea(w, texto);
}

void Escoge(QDialog& d, const QString& nombre, const QString& codigo)
{
    auto* c = En<QComboBox>(d, nombre);
    if (!c)
        return;
    for (int i = 0; i < c->count(); ++i)
        if (c->itemText(i).startsWith(codigo)) {
            c->setCurrentIndex(i);
            emit c->activated(i);
            return;
        }
    ADD_FAILURE() << "no item " << codigo.toStdString() << " in " << nombre.toStdString();
}

class SinCambios : public VentanaPrueba {
protected:
    void SetUp() override
    {
        VentanaPrueba::SetUp();
        RegistraVentanasPrograma();
    }

    static void Muestra(Frm0728& w)
    {
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }

    static void Entra(QWidget* caja)
    {
        QTest::mouseClick(caja, Qt::LeftButton, {}, caja->rect().center());
        QApplication::processEvents();
    }

    static void Pulsa(Frm0728& w, int boton)
    {
        auto* b = static_cast<QAbstractButton*>(w.Control(ctl::Elemento(ctl::kCmdGeneral, boton)));
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }

    // The demo declarant's declaration filled through the windows, with amounts in cents in the
    // registers whose boxes hold whole units, saved twice and closed.
    void preparaDeclaracion()
    {
        const QString pagador = DigitoVerificador(QStringLiteral("2010000001"));
        const QString donatario = DigitoVerificador(QStringLiteral("2010000002"));
        const QString banco = DigitoVerificador(QStringLiteral("2010000003"));
        auto w = nuevaCon(kRuc);
        for (int i : {ctl::kConceptoPrimera, ctl::kConceptoTrabajo, ctl::kConceptoSegunda})
            kvtest::ClickBox(w->Control(ctl::Elemento(ctl::kChkConcepto, i)));
        kvtest::ClickBox(w->Control(ctl::Elemento(ctl::kOptRectifica, ctl::kNo)));
        kvtest::ClickBox(w->Control(ctl::Elemento(ctl::kOptSom, ctl::kNo)));
        kvtest::ClickBox(w->Control(ctl::Elemento(ctl::kOptElabora, ctl::kElaboraContribuyente)));
        Muestra(*w);

        // A payer list whose Nuevo opens the next dialog, then Salir.
        auto nuevoYSalir = [this] {
            dialogos << [](QDialog& lista) {
                PulsaBoton(lista, ctl::ret::kCmdDividendos.en(0));
                PulsaBoton(lista, ctl::ret::kCmdDividendos.en(3));
                return lista.result();
            };
        };
        // A payer header identified, whose Nuevo opens its line window, then Aceptar.
        auto cabecera = [this](const std::function<void(QDialog&)>& identifica) {
            dialogos << [identifica](QDialog& cab) {
                identifica(cab);
                PulsaBoton(cab, ctl::ret::kCmdDetalle.en(0));
                PulsaBoton(cab, ctl::ret::kCmdDetalle.en(3));
                return cab.result();
            };
        };
        auto periodo = [this](const char* mes, const char* monto) {
            dialogos << [mes, monto](QDialog& linea) {
                Sobrescribe(linea, ctl::ret::kMkePeriodo, QString::fromLatin1(mes));
                Sobrescribe(linea, ctl::ret::kTxtMtoRetenido, QString::fromLatin1(monto));
                PulsaBoton(linea, ctl::ret::kCmdITF_0);
                PulsaBoton(linea, ctl::ret::kCmdITF_1);
                return linea.result();
            };
        };
        auto abreCasilla = [&](int casilla) {
            Entra(w->TxtValor(casilla));
            QTest::keyClick(w->TxtValor(casilla), Qt::Key_Return);
            EXPECT_TRUE(dialogos.isEmpty()) << casilla << '\n'
                                            << textos().join('\n').toStdString();
            dialogos.clear();
        };

        w->tab0743()->setCurrentIndex(ctl::kTrabajo);
        // Box 107: a voucher of 1,500.50 and a credit note of 500.
        nuevoYSalir();
        cabecera([&](QDialog& cab) {
            Escoge(cab, ctl::ret::kCboTipo, QStringLiteral("06"));
            Sobrescribe(cab, ctl::ret::kTxtrucdes, pagador);
            Sobrescribe(cab, ctl::ret::kTxtNombre_3, QStringLiteral("ACME SA"));
        });
        dialogos << [](QDialog& det) {
            auto comprobante = [&det](const char* tipo, const char* numero, const char* importe) {
                Sobrescribe(det, ctl::ret::kMkePeriodo, QStringLiteral("03"));
                Escoge(det, ctl::ret::kCmbRetencion, QString::fromLatin1(tipo));
                Sobrescribe(det, ctl::ret::kTxtSerOri, QStringLiteral("0001"));
                Sobrescribe(det, ctl::ret::kTxtNumOri, QString::fromLatin1(numero));
                Sobrescribe(det, ctl::ret::kMskFecEmiOri, QStringLiteral("15032012"));
                Sobrescribe(det, ctl::ret::kTxtImporte, QString::fromLatin1(importe));
                PulsaBoton(det, ctl::ret::kCmddetalle_0);
            };
            comprobante("02", "00000001", "1500.50");
            comprobante("07", "00000002", "500");
            PulsaBoton(det, ctl::ret::kCmddetalle_1);
            return det.result();
        };
        abreCasilla(107);
        EXPECT_EQ(w->TxtValor(107)->text(), QStringLiteral("1,001"));
        // Boxes 108 and 111: one month each, in cents.
        nuevoYSalir();
        cabecera([&](QDialog& cab) {
            Escoge(cab, ctl::ret::kCboTipo, QStringLiteral("06"));
            Sobrescribe(cab, ctl::ret::kTxtrucdes, pagador);
            Sobrescribe(cab, ctl::ret::kTxtNombre_3, QStringLiteral("ACME SA"));
        });
        periodo("04", "1200.75");
        abreCasilla(108);
        nuevoYSalir();
        cabecera([&](QDialog& cab) {
            Sobrescribe(cab, ctl::ret::kTxtrucdes, pagador);
            Sobrescribe(cab, ctl::ret::kTxtNombre_3, QStringLiteral("ACME SA"));
        });
        periodo("05", "2500.40");
        abreCasilla(111);
        // Box 519: a donation; box 522: a bank.
        struct Linea {
            int casilla;
            QString ruc;
            const char* nombre;
            const char* monto;
        };
        for (const Linea& l : {Linea{519, donatario, "CARIDAD", "100.50"}, Linea{522, banco, "BANCO", "35.25"}}) {
            nuevoYSalir();
            dialogos << [l](QDialog& d) {
                Sobrescribe(d, ctl::ret::kTxtNumRUC, l.ruc);
                Sobrescribe(d, ctl::ret::kTxtRazon, QString::fromLatin1(l.nombre));
                if (l.casilla == 519)
                    Sobrescribe(d, ctl::ret::kMskFec_donacion, QStringLiteral("0105"));
                Sobrescribe(d, ctl::ret::kTxtMtoRetenido, QString::fromLatin1(l.monto));
                PulsaBoton(d, ctl::ret::kCmdITF_0);
                PulsaBoton(d, ctl::ret::kCmdITF_1);
                return d.result();
            };
            abreCasilla(l.casilla);
        }
        // Box 133: a direct payment of 50.50.
        w->tab0743()->setCurrentIndex(ctl::kPrimera);
        dialogos << [](QDialog& lista) {
            PulsaBoton(lista, ctl::pag::kCmdITF_0);
            PulsaBoton(lista, ctl::pag::kCmdITF.en(3));
            return lista.result();
        };
        dialogos << [](QDialog& det) {
            Sobrescribe(det, ctl::pag::kMkePeriodo, QStringLiteral("03"));
            Escoge(det, ctl::pag::kCboFormulario, QStringLiteral("5703"));
            Sobrescribe(det, ctl::pag::kTxtOrden, QStringLiteral("0011"));
            Sobrescribe(det, ctl::pag::kMskFecPag, QStringLiteral("15062012"));
            Sobrescribe(det, ctl::pag::kTxtMonto.en(0), QStringLiteral("50.50"));
            PulsaBoton(det, ctl::pag::kCmdITF_0);
            PulsaBoton(det, ctl::pag::kCmdITF_1);
            return det.result();
        };
        abreCasilla(133);
        // A dividend.
        const QString empresa = DigitoVerificador(QStringLiteral("2010000004"));
        dialogos << [empresa](QDialog& d) {
            Sobrescribe(d, ctl::ret::kTxtNumRUC, empresa);
            Sobrescribe(d, ctl::ret::kTxtEntidad, QStringLiteral("EMPRESA"));
            Sobrescribe(d, ctl::ret::kMskFec_Retencion, QStringLiteral("10052012"));
            Sobrescribe(d, ctl::ret::kTxtMontoDistribuido, QStringLiteral("1000.50"));
            PulsaBoton(d, ctl::ret::kCmdRetenciones_0);
            PulsaBoton(d, ctl::ret::kCmdRetenciones_1);
            return d.result();
        };
        w->CmdDividendos_Click(0);
        EXPECT_TRUE(dialogos.isEmpty());
        dialogos.clear();
        // A typed amount.
        w->tab0743()->setCurrentIndex(ctl::kTrabajo);
        Entra(w->TxtValor(116));
        QTest::keyClicks(w->TxtValor(116), QStringLiteral("5000"));
        QTest::keyClick(w->TxtValor(116), Qt::Key_Tab);

        // Exempt income in cents through its breakdown, and non-taxable income answered.
        w->tab0743()->setCurrentIndex(ctl::kComplementaria);
        w->SSTab3()->setCurrentIndex(ctl::kOtrosIngresos);
        kvtest::ClickBox(w->Control(ctl::Elemento(ctl::kOptExonera, ctl::kSi)));
        kvtest::ClickBox(w->Control(ctl::Elemento(ctl::kOptInafecta, ctl::kSi)));
        dialogos << [](QDialog& d) {
            Sobrescribe(d, QStringLiteral("TxtMonto(0)"), QStringLiteral("1200"));
            PulsaBoton(d, QStringLiteral("CmdGrabar"));
            return d.result();
        };
        abreCasilla(200);
        EXPECT_EQ(w->TxtValor(200)->text(), QStringLiteral("1,200"));

        mensajes.clear();
        Pulsa(*w, ctl::kGrabar);
        ASSERT_EQ(estado.dbBase->scalar(QStringLiteral("SELECT count(*) FROM CAB WHERE DOC_ID_D=?"), {kRuc}).value().toInt(), 1)
            << textos().join('\n').toStdString();
        Pulsa(*w, ctl::kGrabar);
        mensajes.clear();
        Pulsa(*w, ctl::kSalir);
        EXPECT_FALSE(mostro(kPregunta));
        EXPECT_TRUE(w->Cerrada());
    }

    std::unique_ptr<Frm0728> reabre()
    {
        estado.iOperacion = Operacion::Modifica;
        estado.sRucDeclarante = kRuc;
        auto w = abre();
        Muestra(*w);
        return w;
    }

    // Every stored row of the declaration: its header, boxes and detail tables.
    QStringList almacenado() const
    {
        QStringList r;
        for (const char* tabla : {"CAB", "DET", "F0735RETCAB", "F0731RETDET", "F0731DETRTA", "F0731PAGOS", "F0735CORREL", "F0724DIVIDEND"})
            for (const QString& fila : kvtest::Rows(*estado.dbBase, QStringLiteral("SELECT * FROM ") + QString::fromLatin1(tabla)))
                r << QString::fromLatin1(tabla) + QLatin1Char('|') + fila;
        r.sort();
        return r;
    }
};

// The walk over the declaration window: every tab, every box clicked, Enter in each of its boxes
// (an assisted box opens its register, a window no list names included), its lists moved through
// and their entries opened; every dialog that opens is walked the same way, its lists moved through
// with Down and its entries opened with Modificar and Nuevo, then left by its own exit button.
class Paseo {
public:
    Paseo(Frm0728& w, kvtest::ScriptedMessages& m) : w_(w), contesta_(m)
    {
        FijaEjecutorDialogo([this](QDialog& d) { return dialogo(d); });
    }
    ~Paseo() { FijaEjecutorDialogo({}); }
    Paseo(const Paseo&) = delete;
    Paseo& operator=(const Paseo&) = delete;

    void recorre()
    {
        QSet<QPair<QTabWidget*, int>> pestanas;
        enCadaPestana(&w_, vistas, pestanas, true);
    }

    // The registered windows of the declaration that the walk did not reach, opened by their names
    // over it, as for a box, then walked.
    void abreLasDemas()
    {
        for (const QString& nombre : VentanasDeclaracionRegistradas()) {
            if (abiertas.contains(nombre) || nombre == QLatin1String(ventanas::kConsist) || nombre == QLatin1String(ventanas::kSombra))
                continue;
            PedidoVentana p;
            p.ventana = &w_;
            p.padre = &w_;
            AbreVentanaDeclaracion(nombre, p);
        }
    }

    // The controls of the declaration window clicked or moved.
    QSet<QWidget*> vistas;

    // The windows walked, by name, each once.
    QSet<QString> abiertas;
    // The dialogs walked, in order, and the way to each ("frmRet > frmRetCab").
    QStringList caminos;

private:
    static QString Nombre(const QWidget* w)
    {
        return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    }

    // A scroll bar of a list or text view, which moving through the list covers.
    static bool EnVistaConBarras(const QWidget* w)
    {
        for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (qobject_cast<const QAbstractScrollArea*>(p))
                return true;
        return false;
    }

    static QAbstractButton* Boton(QWidget* ventana, const QString& texto)
    {
        for (QAbstractButton* b : ventana->findChildren<QAbstractButton*>())
            if (b->text() == texto && b->isVisibleTo(ventana) && b->isEnabled())
                return b;
        return nullptr;
    }

    // What shows now: each box clicked once (in the declaration window, Enter pressed in it too),
    // each list moved with Down; then the tabs not seen yet, each in turn.
    void enCadaPestana(QWidget* ventana, QSet<QWidget*>& vistos, QSet<QPair<QTabWidget*, int>>& pestanas, bool declaracion)
    {
        Asienta();
        for (QLineEdit* caja : ventana->findChildren<QLineEdit*>()) {
            if (vistos.contains(caja) || !caja->isVisibleTo(ventana) || !caja->isEnabled() || qobject_cast<QComboBox*>(caja->parentWidget()))
                continue;
            vistos.insert(caja);
            QTest::mouseClick(caja, Qt::LeftButton, {}, caja->rect().center());
            Asienta();
            if (caja->hasFocus()) {
                QTest::keyClick(caja, Qt::Key_Return);
                Asienta();
            }
            if (!ventana->isVisible())
                return;
        }
        for (ui::Grid* lista : ventana->findChildren<ui::Grid*>()) {
            if (vistos.contains(lista) || !lista->isVisibleTo(ventana) || !lista->isEnabled())
                continue;
            vistos.insert(lista);
            lista->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(lista, Qt::Key_Down);
            Asienta();
        }
        // The entries of the lists shown: of a stored line, then of a new one left empty.
        for (const char* texto : {"Modificar", "Nuevo"})
            for (QAbstractButton* b : ventana->findChildren<QAbstractButton*>())
                if (!vistos.contains(b) && b->text().remove(QLatin1Char('&')) == QLatin1String(texto) && b->isVisibleTo(ventana) && b->isEnabled()
                    && !(enNuevo_ && ventana != &w_)) {
                    vistos.insert(b);
                    const bool previo = enNuevo_;
                    enNuevo_ = enNuevo_ || b->text().remove(QLatin1Char('&')) == QLatin1String("Nuevo");
                    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
                    enNuevo_ = previo;
                    Asienta();
                }
        // A scrolled part shows its other boxes as its bars move, a page at a time.
        for (QScrollBar* barra : ventana->findChildren<QScrollBar*>()) {
            if (vistos.contains(barra) || !barra->isVisibleTo(ventana) || !barra->isEnabled() || EnVistaConBarras(barra))
                continue;
            vistos.insert(barra);
            for (int v = barra->minimum(); v <= barra->maximum(); v += std::max(1, barra->pageStep())) {
                barra->setValue(v);
                enCadaPestana(ventana, vistos, pestanas, declaracion);
            }
        }
        CadaPestanaNueva(ventana, pestanas, [&] { enCadaPestana(ventana, vistos, pestanas, declaracion); });
    }

    int dialogo(QDialog& d)
    {
        abiertas.insert(Nombre(&d));
        camino_ << Nombre(&d);
        caminos << camino_.join(QStringLiteral(" > "));
        d.show();
        d.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d)) << Nombre(&d).toStdString();
        QSet<QWidget*> vistos;
        QSet<QPair<QTabWidget*, int>> pestanas;
        enCadaPestana(&d, vistos, pestanas, false);
        // Left by its own button, as a user leaves it; a window that stays is closed.
        for (const char* texto : {"&Salir", "&Cancelar", "Salir", "Cancelar", "&Cerrar", "Cerrar"})
            if (d.isVisible())
                if (QAbstractButton* b = Boton(&d, QString::fromUtf8(texto))) {
                    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
                    Asienta();
                }
        if (d.isVisible()) {
            QTest::keyClick(&d, Qt::Key_Escape);
            Asienta();
        }
        EXPECT_FALSE(d.isVisible()) << Nombre(&d).toStdString() << " could not be left";
        d.hide();
        camino_.removeLast();
        return d.result();
    }

    Frm0728& w_;
    ContestaNo contesta_;
    QStringList camino_;
    bool enNuevo_ = false;
};

TEST_F(SinCambios, LookingThroughEveryBoxRegisterAndDialogAsksNothingAtSalir)
{
    ASSERT_NO_FATAL_FAILURE(preparaDeclaracion());
    const QStringList antes = almacenado();
    auto w = reabre();
    ASSERT_EQ(w->TxtValor(107)->text(), QStringLiteral("1,001"));
    QSet<QString> abiertas;
    QStringList caminos;
    QList<int> casillasVistas;
    {
        mensajes.clear();
        Paseo paseo(*w, mensajes);
        paseo.recorre();
        paseo.abreLasDemas();
        abiertas = paseo.abiertas;
        caminos = paseo.caminos;
        for (int n = 1; n < 1000; ++n)
            if (w->TxtValor(n) && paseo.vistas.contains(w->TxtValor(n)))
                casillasVistas << n;
    }
    // Every window the declaration opens for the boxes a user reaches, and for its lists, was walked.
    QSet<QString> esperadas = {QString::fromLatin1(ventanas::kRetenciones), QString::fromLatin1(ventanas::kFide731),
                               QString::fromLatin1(ventanas::kCondominio)};
    for (int n : casillasVistas)
        if (!w->modelo().bloqueado(n))
            esperadas << DestinoDeCasilla(n).ventana;
    esperadas.remove(QString());
    for (const QString& v : esperadas)
        EXPECT_TRUE(abiertas.contains(v)) << v.toStdString() << "\n"
                                          << caminos.join('\n').toStdString();
    // So was every other window registered with the declaration but the inconsistency list and the
    // personalised-file import, which are no registers: one no box shows is opened by its name.
    for (const QString& v : VentanasDeclaracionRegistradas())
        EXPECT_TRUE(abiertas.contains(v) || v == QLatin1String(ventanas::kConsist) || v == QLatin1String(ventanas::kSombra))
            << v.toStdString() << "\n"
            << caminos.join('\n').toStdString();
    mensajes.clear();
    Pulsa(*w, ctl::kSalir);
    EXPECT_FALSE(mostro(kPregunta)) << textos().join('\n').toStdString();
    EXPECT_TRUE(w->Cerrada());
    EXPECT_EQ(almacenado(), antes);
}

// One value changed, wherever it is kept, and Salir asks: Cancel keeps the window, No closes it
// and stores nothing.
TEST_F(SinCambios, OneChangedValueIsAskedAboutAtSalir)
{
    ASSERT_NO_FATAL_FAILURE(preparaDeclaracion());
    const QStringList antes = almacenado();
    struct Caso {
        const char* que;
        std::function<void(Frm0728&)> cambia;
    };
    const QList<Caso> casos = {
        {"a box typed over",
         [](Frm0728& w) {
             w.tab0743()->setCurrentIndex(ctl::kTrabajo);
             Entra(w.TxtValor(116));
             w.TxtValor(116)->selectAll();
             QTest::keyClicks(w.TxtValor(116), QStringLiteral("6000"));
             QTest::keyClick(w.TxtValor(116), Qt::Key_Tab);
             EXPECT_EQ(w.TxtValor(116)->text(), QStringLiteral("6,000"));
         }},
        {"an option chosen",
         [](Frm0728& w) {
             w.tab0743()->setCurrentIndex(ctl::kIdentificacion);
             kvtest::ClickBox(w.Control(ctl::Elemento(ctl::kOptElabora, ctl::kElaboraRepresentante)));
         }},
        // The box keeps its whole units: only the register's line tells the change.
        {"a voucher's cents typed over",
         [this](Frm0728& w) {
             dialogos << [](QDialog& lista) {
                 PulsaBoton(lista, ctl::ret::kCmdDividendos.en(1));
                 PulsaBoton(lista, ctl::ret::kCmdDividendos.en(3));
                 return lista.result();
             };
             dialogos << [](QDialog& cab) {
                 PulsaBoton(cab, ctl::ret::kCmdDetalle.en(1));
                 PulsaBoton(cab, ctl::ret::kCmdDetalle.en(3));
                 return cab.result();
             };
             dialogos << [](QDialog& det) {
                 auto* importe = En<QLineEdit>(det, ctl::ret::kTxtImporte);
                 EXPECT_EQ(importe ? importe->text().remove(QLatin1Char(',')) : QString(), QStringLiteral("1500.50"));
                 Sobrescribe(det, ctl::ret::kTxtImporte, QStringLiteral("1500.60"));
                 PulsaBoton(det, ctl::ret::kCmddetalle_0);
                 if (det.isVisible())
                     PulsaBoton(det, ctl::ret::kCmddetalle_1);
                 return det.result();
             };
             w.tab0743()->setCurrentIndex(ctl::kTrabajo);
             Entra(w.TxtValor(107));
             QTest::keyClick(w.TxtValor(107), Qt::Key_Return);
             EXPECT_TRUE(dialogos.isEmpty()) << textos().join('\n').toStdString();
             dialogos.clear();
             EXPECT_EQ(w.TxtValor(107)->text(), QStringLiteral("1,001"));
             EXPECT_EQ(estado.dbBase->scalar(QStringLiteral("SELECT count(*) FROM TMP_F0731RETDET WHERE CAST(mto_imp_cp AS REAL)=1500.6"))
                           .value()
                           .toInt(),
                       1);
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        auto w = reabre();
        c.cambia(*w);
        mensajes.clear();
        mensajes.queue(rt::MsgAnswer::Cancel);
        Pulsa(*w, ctl::kSalir);
        EXPECT_TRUE(mostro(kPregunta)) << textos().join('\n').toStdString();
        EXPECT_FALSE(w->Cerrada());
        mensajes.queue(rt::MsgAnswer::No);
        Pulsa(*w, ctl::kSalir);
        EXPECT_TRUE(w->Cerrada());
        EXPECT_EQ(almacenado(), antes);
    }
}

} // namespace
