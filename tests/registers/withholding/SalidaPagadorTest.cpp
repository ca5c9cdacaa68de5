// A payer with a stored line amount that its column's rule refuses, opened from the declaration window
// through its list, touched as a preparer touches it and left by every road the payer window has: the
// window always closes, the refusal is told once, and what is stored is what the answer asked for.

#include "../VentanasRegistro.h"

#include "support/CasosMontos.h"

#include "registers/withholding/NombresRetencion.h"
#include "registers/withholding/ui/VentanasRetencion.h"

#include "declaration/ui/Frm0728.h"

#include "tools/Verificador.h"

#include "shell/ModGen.h"

#include "platform/runtime/MessageService.h"
#include "platform/ui/Grid.h"

#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

const QString kPregunta = QStringLiteral("Los datos han sido modificados, Si desea conservar los cambios debe presionar SI ¿Desea "
                                         "guardar los cambios?");

// How the payer was touched before it is left.
enum class Toque {
    Ninguno,    // nothing: opened and left
    Nombre,     // its name typed over
    LineaVista, // its refused line opened by Modificar and left by the line's Salir
    LineaNueva, // a valid new line accepted in the line window
};

// How the payer window is left.
enum class Salida {
    SalirClic,  // a click on Salir
    SalirTecla, // Salir's Alt key
    Escape,
    Cierre, // the close box
    Aceptar,
};

const char* nombreToque(Toque t)
{
    switch (t) {
    case Toque::Ninguno:
        return "untouched";
    case Toque::Nombre:
        return "name typed over";
    case Toque::LineaVista:
        return "line opened and closed";
    case Toque::LineaNueva:
        return "new line accepted";
    }
    return "";
}

const char* nombreSalida(Salida s)
{
    switch (s) {
    case Salida::SalirClic:
        return "Salir clicked";
    case Salida::SalirTecla:
        return "Salir by its key";
    case Salida::Escape:
        return "Escape";
    case Salida::Cierre:
        return "close box";
    case Salida::Aceptar:
        return "Aceptar";
    }
    return "";
}

// The tables of a payer box and the texts of its window.
struct Casilla {
    int numero;
    QString cabecera;
    QString lineas;
    QString columna;
    // The line window's Salir.
    ctl::Nombre salirLinea;
    QString fuente; // the source of boxes 350 and 355, else empty
};

Casilla DeCasilla(int numero)
{
    if (numero == 107)
        return {107, QStringLiteral("TMP_F0735RETCAB"), QStringLiteral("TMP_F0731RETDET"), QStringLiteral("mto_imp_cp"), ctl::ret::kCmddetalle_1, {}};
    if (numero == 350 || numero == 355)
        return {numero, QStringLiteral("TMPF0741RETCAB"), QStringLiteral("TMPF0741DETRTA"), QStringLiteral("mto_retenido"), ctl::ret::kCmdITF_1,
                QStringLiteral("01")};
    return {numero, QStringLiteral("TMP_F0735RETCAB"), QStringLiteral("TMP_F0731DETRTA"), QStringLiteral("mto_retenido"), ctl::ret::kCmdITF_1, {}};
}

// The refusal of the stored amount as the payer window tells it.
QString Rechazo(int error, const Casilla& c, const QString& guardado)
{
    const QString texto = error == 3349 ? QStringLiteral("Desbordamiento del campo numérico.") : QStringLiteral("Error de conversión del tipo de datos.");
    return QStringLiteral("Error : %1 Descripción : %2 (%3.%4 = \"%5\") ").arg(QString::number(error), texto, c.lineas, c.columna, guardado);
}

class SalidaPagadorTest : public VentanasRegistro {
protected:
    const QString ruc = DigitoVerificador(QStringLiteral("2010000001"));

    void ejecuta(const QString& sql, const QVariantList& valores = {})
    {
        const db::DbError e = estado.dbBase->execute(sql, valores);
        ASSERT_TRUE(e.ok()) << sql.toStdString() << ": " << e.description.toStdString();
    }

    // The payer ACME of the box, its header total "10.00", with two lines: January holding `guardado`
    // (a voucher of type `tipoCp` in box 107) and February "10.00".
    void planta(const Casilla& c, const QString& guardado, const QVariant& tipoCp = 1)
    {
        for (const char* t : {"TMP_F0735RETCAB", "TMPF0741RETCAB", "TMP_F0731DETRTA", "TMPF0741DETRTA", "TMP_F0731RETDET"})
            ejecuta(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        const QString caja = QString::number(c.numero);
        if (!c.fuente.isEmpty()) {
            ejecuta(QStringLiteral("INSERT INTO TMPF0741RETCAB (casilla, fuente, tip_doc_ret, num_doc_ret, des_razon, mto_total, ind_importa) "
                                   "VALUES (?, ?, 6, ?, 'ACME', '10.00', '0')"),
                    {caja, c.fuente, ruc});
            for (const auto& [per, monto] : {std::pair{QStringLiteral("201201"), guardado}, std::pair{QStringLiteral("201202"), QStringLiteral("10.00")}})
                ejecuta(QStringLiteral("INSERT INTO TMPF0741DETRTA (casilla, fuente, tip_doc_ret, num_RUC, per_tri, mto_retenido, ind_importa) "
                                       "VALUES (?, ?, 6, ?, ?, ?, '0')"),
                        {caja, c.fuente, ruc, per, monto});
            return;
        }
        ejecuta(QStringLiteral("INSERT INTO TMP_F0735RETCAB (casilla, tip_doc_ret, num_doc_ret, des_razon, mto_total, fec_donacion, ind_importa) "
                               "VALUES (?, 6, ?, 'ACME', '10.00', '1899-01-01', '0')"),
                {caja, ruc});
        if (c.numero == 107) {
            ejecuta(QStringLiteral("INSERT INTO TMP_F0731RETDET (casilla, tip_doc_ret, num_doc_ret, per_tri, tip_cp, num_serie_cp, num_cp, "
                                   "fec_emision_cp, mto_imp_cp, ind_importa) VALUES ('107', 6, ?, '201201', ?, '0001', '00000001', "
                                   "'2012-01-15', ?, '0')"),
                    {ruc, tipoCp, guardado});
            ejecuta(QStringLiteral("INSERT INTO TMP_F0731RETDET (casilla, tip_doc_ret, num_doc_ret, per_tri, tip_cp, num_serie_cp, num_cp, "
                                   "fec_emision_cp, mto_imp_cp, ind_importa) VALUES ('107', 6, ?, '201202', 1, '0001', '00000002', "
                                   "'2012-02-15', '10.00', '0')"),
                    {ruc});
            return;
        }
        for (const auto& [per, monto] : {std::pair{QStringLiteral("201201"), guardado}, std::pair{QStringLiteral("201202"), QStringLiteral("10.00")}})
            ejecuta(QStringLiteral("INSERT INTO TMP_F0731DETRTA (casilla, tip_doc_ret, num_RUC, per_tri, mto_retenido, ind_importa) "
                                   "VALUES (?, 6, ?, ?, ?, '0')"),
                    {caja, ruc, per, monto});
    }

    // The header's name and total, and each line's period and amount.
    QStringList guardado(const Casilla& c)
    {
        QStringList r = kvtest::Rows(*estado.dbBase, QStringLiteral("SELECT des_razon, mto_total FROM ") + c.cabecera);
        r += kvtest::Rows(*estado.dbBase, QStringLiteral("SELECT per_tri, ") + c.columna + QStringLiteral(" FROM ") + c.lineas
                                              + QStringLiteral(" ORDER BY per_tri"));
        return r;
    }

    // Every field of the payer's header and lines, each as stored (its kind shown: 6 and '6' differ).
    QStringList exacto(const Casilla& c)
    {
        QStringList r;
        for (const QString& tabla : {c.cabecera, c.lineas}) {
            QStringList campos;
            for (const QString& campo : kvtest::Column(*estado.dbBase, QStringLiteral("SELECT name FROM pragma_table_info(?)"), {tabla}))
                campos << QStringLiteral("quote(%1)").arg(campo);
            r << kvtest::Rows(*estado.dbBase, QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(campos.join(QLatin1Char(',')), tabla));
        }
        return r;
    }

    // The box's list opened from the declaration window by Enter in the box, its payer opened by
    // Modificar and shown active for `enPagador`; then the list left by its Salir.
    void abrePagador(Frm0728& w, int casilla, const std::function<void(frmRetCab&)>& enPagador)
    {
        dialogos << [](QDialog& lista) {
            EXPECT_EQ(lista.objectName(), QStringLiteral("frmRet"));
            Clic(lista, ctl::ret::kCmdDividendos.en(1));
            Clic(lista, ctl::ret::kCmdDividendos.en(3));
            return lista.result();
        };
        dialogos << [enPagador](QDialog& d) {
            EXPECT_EQ(d.objectName(), QStringLiteral("frmRetCab"));
            d.show();
            d.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
            enPagador(static_cast<frmRetCab&>(d));
            const int r = d.result();
            d.hide();
            return r;
        };
        QTest::keyClick(w.TxtValor(casilla), Qt::Key_Return);
        EXPECT_TRUE(dialogos.isEmpty());
        dialogos.clear();
    }

    // The payer touched as `toque` says.
    void toca(frmRetCab& cab, const Casilla& c, Toque toque)
    {
        switch (toque) {
        case Toque::Ninguno:
            return;
        case Toque::Nombre: {
            auto* nombre = cab.findChild<QLineEdit*>(ctl::ret::kTxtNombre_3);
            ASSERT_TRUE(nombre);
            QTest::mouseClick(nombre, Qt::LeftButton, {}, nombre->rect().center());
            nombre->selectAll();
            QTest::keyClicks(nombre, QStringLiteral("zeta sac"));
            ASSERT_EQ(nombre->text(), QStringLiteral("ZETA SAC"));
            return;
        }
        case Toque::LineaVista:
            dialogos.prepend([c](QDialog& linea) {
                Clic(linea, c.salirLinea);
                return linea.result();
            });
            cab.gridRet()->setCurrentRow(0);
            Clic(cab, ctl::ret::kCmdDetalle.en(1));
            return;
        case Toque::LineaNueva:
            dialogos.prepend([](QDialog& linea) {
                EXPECT_EQ(linea.objectName(), QStringLiteral("frmOtrasdet"));
                Escribe(linea, ctl::ret::kMkePeriodo, QStringLiteral("03"));
                Escribe(linea, ctl::ret::kTxtMtoRetenido, QStringLiteral("100"));
                Clic(linea, ctl::ret::kCmdITF_0);
                Clic(linea, ctl::ret::kCmdITF_1);
                return linea.result();
            });
            Clic(cab, ctl::ret::kCmdDetalle.en(0));
            return;
        }
    }

    // The payer window left as `salida` says, as a user does it.
    static void deja(frmRetCab& cab, Salida salida)
    {
        auto* salir = cab.findChild<QPushButton*>(ctl::ret::kCmdDetalle.en(4));
        auto* aceptar = cab.findChild<QPushButton*>(ctl::ret::kCmdDetalle.en(3));
        ASSERT_TRUE(salir && aceptar);
        QWidget* foco = QApplication::focusWidget() ? QApplication::focusWidget() : &cab;
        switch (salida) {
        case Salida::SalirClic:
            QTest::mouseClick(salir, Qt::LeftButton, {}, salir->rect().center());
            break;
        case Salida::SalirTecla: {
            const QKeySequence tecla = QKeySequence::mnemonic(salir->text());
            ASSERT_FALSE(tecla.isEmpty());
            QTest::keyClick(foco, tecla[0].key(), tecla[0].keyboardModifiers());
            (void)QTest::qWaitFor([&] { return !salir->isDown(); });
            break;
        }
        case Salida::Escape:
            QTest::keyClick(foco, Qt::Key_Escape);
            break;
        case Salida::Cierre:
            cab.close();
            break;
        case Salida::Aceptar:
            QTest::mouseClick(aceptar, Qt::LeftButton, {}, aceptar->rect().center());
            break;
        }
        QApplication::processEvents();
    }

    // What leaving the payer showed.
    struct Salido {
        bool cerrada = false;
        QStringList dicho; // the messages of the leaving, "title|text"
    };
    // The box's payer opened from the declaration window, touched, and left by `salida`, the question
    // (when one is asked) answered `respuesta`.
    Salido sale(Frm0728& w, const Casilla& c, Toque toque, Salida salida, rt::MsgAnswer respuesta)
    {
        Salido r;
        abrePagador(w, c.numero, [&](frmRetCab& cab) {
            toca(cab, c, toque);
            mensajes.clear();
            if (salida != Salida::Aceptar)
                mensajes.queue(respuesta);
            deja(cab, salida);
            r.cerrada = !cab.isVisible();
            r.dicho = textos();
        });
        // An answer no question took is not left for the next case.
        while (mensajes.pending() > 0)
            (void)mensajes.show({});
        return r;
    }
};

// Every way of touching a box 108 payer whose January line holds an amount its rule refuses, and every
// way of leaving it: the window closes. Untouched, Salir (by click or key, Escape, the close box) leaves
// without a word. Touched, it asks whether to keep the changes: No leaves everything as stored; Sí keeps
// the name typed and the line accepted, tells the refused line once and leaves the header total as
// stored. Aceptar keeps them as Sí does.
TEST_F(SalidaPagadorTest, APayerWithARefusedLineIsLeftByEveryRoadAfterEveryTouch)
{
    auto w = nuevaDeclaracion({2});
    const Casilla c = DeCasilla(108);
    struct Caso {
        const char* guardado;
        int error;
        Toque toque;
        Salida salida;
        rt::MsgAnswer respuesta;
    };
    std::vector<Caso> casos;
    for (const auto& [texto, error] : {std::pair{"-5.00", 3349}, std::pair{"abc", 3421}})
        for (Toque t : {Toque::Ninguno, Toque::Nombre, Toque::LineaVista, Toque::LineaNueva})
            for (Salida s : {Salida::SalirClic, Salida::SalirTecla, Salida::Escape, Salida::Cierre, Salida::Aceptar})
                for (rt::MsgAnswer a : {rt::MsgAnswer::Yes, rt::MsgAnswer::No})
                    if ((s != Salida::Aceptar && t != Toque::Ninguno) || a == rt::MsgAnswer::Yes) // else no question is asked
                        casos.push_back({texto, error, t, s, a});
    const QString pregunta = QStringLiteral("Casilla 108 - Otras rentas de cuarta categoría|") + kPregunta;
    for (const Caso& caso : casos) {
        const QString guardadoTexto = QString::fromLatin1(caso.guardado);
        const bool preguntada = caso.salida != Salida::Aceptar && caso.toque != Toque::Ninguno;
        const bool si = caso.respuesta == rt::MsgAnswer::Yes;
        std::string traza = std::string(caso.guardado) + ", " + nombreToque(caso.toque) + ", " + nombreSalida(caso.salida);
        if (preguntada)
            traza += si ? ", Sí" : ", No";
        SCOPED_TRACE(traza);
        planta(c, guardadoTexto);
        const QStringList antes = exacto(c);
        const auto [cerrada, dicho] = sale(*w, c, caso.toque, caso.salida, caso.respuesta);
        EXPECT_TRUE(cerrada);
        const QString rechazo = QStringLiteral("Error|") + Rechazo(caso.error, c, guardadoTexto);
        if (caso.salida == Salida::Aceptar)
            EXPECT_EQ(dicho, QStringList{rechazo});
        else if (!preguntada)
            EXPECT_EQ(dicho, QStringList());
        else if (si)
            EXPECT_EQ(dicho, (QStringList{pregunta, rechazo}));
        else
            EXPECT_EQ(dicho, QStringList{pregunta});
        if (!si || (caso.toque == Toque::Ninguno && caso.salida != Salida::Aceptar)) {
            EXPECT_EQ(exacto(c), antes);
            continue;
        }
        QStringList despues{caso.toque == Toque::Nombre ? QStringLiteral("ZETA SAC|10.00") : QStringLiteral("ACME|10.00"),
                            QStringLiteral("201201|") + guardadoTexto, QStringLiteral("201202|10.00")};
        if (caso.toque == Toque::LineaNueva)
            despues << QStringLiteral("201203|100.00");
        EXPECT_EQ(guardado(c), despues);
    }
}

// Every other payer box, its name typed over or its refused line looked at, left by Salir: No leaves
// everything as stored, Sí keeps the name and the stored totals and names the refused line once.
TEST_F(SalidaPagadorTest, EveryPayerBoxIsLeftBySalirWhateverItsLinesHold)
{
    auto w = nuevaDeclaracion({1, 2, 3});
    struct Caja {
        int numero;
        const char* titulo;
    };
    const Caja cajas[] = {
        {107, "Comprobantes de Pago"},
        {111, "Casilla 111 - Total Rentas de quinta categoría"},
        {130, "Casilla 130 - Impuesto retenido sobre Rentas de Cuarta categoría"},
        {131, "Casilla 131 - Impuesto retenido sobre Rentas de Quinta categoría"},
        {350, "Casilla 350 - Detalle de Renta Bruta por Ganancia de Capital"},
        {355, "Casilla 355 - Detalle de Pérdidas por Ganancia de Capital"},
        {359, "Casilla 359 - Impuesto retenido sobre Rentas de Segunda categoría"},
    };
    for (const Caja& caja : cajas) {
        const Casilla c = DeCasilla(caja.numero);
        ASSERT_TRUE(w->TxtValor(caja.numero)->isEnabled()) << caja.numero;
        for (Toque t : {Toque::Nombre, Toque::LineaVista})
            for (rt::MsgAnswer a : {rt::MsgAnswer::Yes, rt::MsgAnswer::No}) {
                const bool si = a == rt::MsgAnswer::Yes;
                SCOPED_TRACE(std::to_string(caja.numero) + ", " + nombreToque(t) + (si ? ", Sí" : ", No"));
                planta(c, QStringLiteral("-5.00"));
                const QStringList antes = exacto(c);
                const Salido r = sale(*w, c, t, Salida::SalirClic, a);
                EXPECT_TRUE(r.cerrada);
                const QString pregunta = QString::fromUtf8(caja.titulo) + QLatin1Char('|') + kPregunta;
                if (!si) {
                    EXPECT_EQ(r.dicho, QStringList{pregunta});
                    EXPECT_EQ(exacto(c), antes);
                    continue;
                }
                EXPECT_EQ(r.dicho, (QStringList{pregunta, QStringLiteral("Error|") + Rechazo(3349, c, QStringLiteral("-5.00"))}));
                EXPECT_EQ(guardado(c), (QStringList{t == Toque::Nombre ? QStringLiteral("ZETA SAC|10.00") : QStringLiteral("ACME|10.00"),
                                                    QStringLiteral("201201|-5.00"), QStringLiteral("201202|10.00")}));
            }
    }
}

// A new box 108 payer typed over lines stored without a header, one of them refused: No leaves those
// lines as stored (a line accepted meanwhile goes); Sí keeps the line accepted and names the refused line
// once. Neither writes the header, whose total cannot be computed.
TEST_F(SalidaPagadorTest, ANewPayerOverStoredLinesWithARefusedOneKeepsThemOnNo)
{
    auto w = nuevaDeclaracion({2});
    const Casilla c = DeCasilla(108);
    for (Toque t : {Toque::Nombre, Toque::LineaNueva})
        for (rt::MsgAnswer a : {rt::MsgAnswer::Yes, rt::MsgAnswer::No}) {
            const bool si = a == rt::MsgAnswer::Yes;
            SCOPED_TRACE(std::string(nombreToque(t)) + (si ? ", Sí" : ", No"));
            planta(c, QStringLiteral("-5.00"));
            ejecuta(QStringLiteral("DELETE FROM TMP_F0735RETCAB"));
            const QStringList antes = exacto(c);
            Salido r;
            dialogos << [](QDialog& lista) {
                Clic(lista, ctl::ret::kCmdDividendos.en(0));
                Clic(lista, ctl::ret::kCmdDividendos.en(3));
                return lista.result();
            };
            dialogos << [&](QDialog& d) {
                auto& cab = static_cast<frmRetCab&>(d);
                d.show();
                d.activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
                Elige(d, ctl::ret::kCboTipo, QStringLiteral("06"));
                Escribe(d, ctl::ret::kTxtrucdes, ruc);
                Escribe(d, ctl::ret::kTxtNombre_3, QStringLiteral("acme sa"));
                if (t == Toque::LineaNueva)
                    toca(cab, c, t);
                mensajes.clear();
                mensajes.queue(a);
                deja(cab, Salida::SalirClic);
                r.cerrada = !d.isVisible();
                r.dicho = textos();
                d.hide();
                return d.result();
            };
            QTest::keyClick(w->TxtValor(108), Qt::Key_Return);
            EXPECT_TRUE(dialogos.isEmpty());
            dialogos.clear();
            while (mensajes.pending() > 0)
                (void)mensajes.show({});
            EXPECT_TRUE(r.cerrada);
            const QString pregunta = QStringLiteral("Casilla 108 - Otras rentas de cuarta categoría|") + kPregunta;
            if (!si) {
                EXPECT_EQ(r.dicho, QStringList{pregunta});
                EXPECT_EQ(exacto(c), antes);
                continue;
            }
            EXPECT_EQ(r.dicho, (QStringList{pregunta, QStringLiteral("Error|") + Rechazo(3349, c, QStringLiteral("-5.00"))}));
            // No header row: one without its lines' total would count as none in the box.
            QStringList despues{QStringLiteral("201201|-5.00"), QStringLiteral("201202|10.00")};
            if (t == Toque::LineaNueva)
                despues << QStringLiteral("201203|100.00");
            EXPECT_EQ(guardado(c), despues);
        }
}

// How the refused line of a payer's list is done away with.
enum class Arreglo {
    Retecleada,       // its amount typed again in its line window, opened by the payer's Modificar
    LineaEliminada,   // deleted by the payer's Eliminar
    PagadorEliminado, // the payer deleted, with its lines, by the list's Eliminar
};

const char* nombreArreglo(Arreglo a)
{
    switch (a) {
    case Arreglo::Retecleada:
        return "line typed again";
    case Arreglo::LineaEliminada:
        return "line deleted";
    case Arreglo::PagadorEliminado:
        return "payer deleted";
    }
    return "";
}

// Each payer box's list opened over a payer whose January line holds an amount the rule refuses (the list
// names it as it opens), the line then typed again or deleted, or the payer deleted, and the list left by
// Salir or its close box: the list reads its total again from the rows as they now stand, says nothing more
// as it closes and writes its box from them, never the box it found; Grabar stores that box, and the
// verifier finds it agreeing with the stored rows.
TEST_F(SalidaPagadorTest, AListWritesItsBoxFromTheRowsOnceItsRefusedLineIsTypedAgainOrDeleted)
{
    auto w = nuevaDeclaracion({1, 2, 3});
    bool grabada = false;
    for (int numero : {107, 108, 111, 130, 131, 350, 355, 359})
        for (Arreglo arreglo : {Arreglo::Retecleada, Arreglo::LineaEliminada, Arreglo::PagadorEliminado})
            for (Salida salida : {Salida::SalirClic, Salida::Cierre}) {
                SCOPED_TRACE(std::to_string(numero) + ", " + nombreArreglo(arreglo) + ", " + nombreSalida(salida));
                const Casilla c = DeCasilla(numero);
                // A box-107 voucher of a type its entry offers (02).
                planta(c, QStringLiteral("-5.00"), 2);
                mensajes.clear();
                // What the box held before: the total of another time, which the rows no longer give.
                w->PonTexto(numero, QStringLiteral("3349"));
                bool nombradaAlAbrir = false, abierta = true;
                QStringList alSalir;
                dialogos << [&](QDialog& lista) {
                    Muestra(lista);
                    nombradaAlAbrir = mostro(Rechazo(3349, c, QStringLiteral("-5.00")));
                    if (arreglo == Arreglo::PagadorEliminado) {
                        mensajes.queue(rt::MsgAnswer::Yes);
                        Clic(lista, ctl::ret::kCmdDividendos.en(2));
                    } else {
                        Clic(lista, ctl::ret::kCmdDividendos.en(1));
                    }
                    mensajes.clear();
                    if (salida == Salida::Cierre) {
                        lista.close();
                    } else {
                        auto* salir = lista.findChild<QPushButton*>(ctl::ret::kCmdDividendos.en(3));
                        EXPECT_TRUE(salir);
                        if (salir)
                            QTest::mouseClick(salir, Qt::LeftButton, {}, salir->rect().center());
                    }
                    abierta = lista.isVisible();
                    alSalir = textos();
                    lista.hide();
                    return lista.result();
                };
                if (arreglo != Arreglo::PagadorEliminado)
                    dialogos << [&](QDialog& d) {
                        auto& cab = static_cast<frmRetCab&>(d);
                        Muestra(d);
                        cab.gridRet()->setCurrentRow(0);
                        if (arreglo == Arreglo::Retecleada) {
                            dialogos.prepend([this, numero](QDialog& linea) {
                                Muestra(linea);
                                const bool comprobante = numero == 107;
                                auto* monto = linea.findChild<QLineEdit*>(comprobante ? ctl::ret::kTxtImporte : ctl::ret::kTxtMtoRetenido);
                                EXPECT_TRUE(monto);
                                if (monto) {
                                    QTest::mouseClick(monto, Qt::LeftButton, {}, monto->rect().center());
                                    monto->selectAll();
                                    QTest::keyClicks(monto, QStringLiteral("25"));
                                }
                                Pulsa(linea, comprobante ? ctl::ret::kCmddetalle_0 : ctl::ret::kCmdITF_0);
                                EXPECT_FALSE(linea.isVisible()) << textos().join(QLatin1Char('\n')).toStdString();
                                linea.hide();
                                return linea.result();
                            });
                            Clic(cab, ctl::ret::kCmdDetalle.en(1));
                        } else {
                            mensajes.queue(rt::MsgAnswer::Yes);
                            Clic(cab, ctl::ret::kCmdDetalle.en(2));
                        }
                        deja(cab, Salida::SalirClic);
                        EXPECT_FALSE(cab.isVisible());
                        d.hide();
                        return d.result();
                    };
                QTest::keyClick(w->TxtValor(numero), Qt::Key_Return);
                EXPECT_TRUE(dialogos.isEmpty());
                dialogos.clear();
                while (mensajes.pending() > 0)
                    (void)mensajes.show({});
                EXPECT_TRUE(nombradaAlAbrir);
                EXPECT_FALSE(abierta);
                EXPECT_EQ(alSalir, QStringList());
                const QString esperado = arreglo == Arreglo::Retecleada ? QStringLiteral("35") : arreglo == Arreglo::LineaEliminada ? QStringLiteral("10")
                                                                                                                                    : QString();
                // Withholdings and losses show between parentheses.
                const bool parentesis = numero == 130 || numero == 131 || numero == 355 || numero == 359;
                EXPECT_EQ(w->TxtValor(numero)->text(), parentesis && !esperado.isEmpty() ? QLatin1Char('(') + esperado + QLatin1Char(')') : esperado);

                // Grabar, then the verifier over what it stored.
                if (grabada)
                    w->Cmdgeneral_Click(1);
                else
                    graba(*w);
                grabada = true;
                const QVariant guardado = estado.dbBase
                                              ->scalar(QStringLiteral("SELECT I_VALOR FROM DET WHERE DOC_ID_D=? AND CASILLA=?"),
                                                       {kRuc, QString::number(numero)})
                                              .value();
                EXPECT_EQ(guardado.toString(), esperado);
                ClaveVerificacion clave;
                clave.docId = kRuc;
                clave.formulario = QStringLiteral("0744");
                clave.anio = estado.sEjercicio;
                QStringList hallazgos;
                EXPECT_TRUE(VerificaDeclaracion(*estado.dbBase, clave, [&](const QString& h) { hallazgos << h; }));
                EXPECT_EQ(hallazgos, QStringList());
                // The next box's case starts from this one's box empty, as its rows go.
                w->PonTexto(numero, QString());
            }
}

// The amount cases of the payers' line columns: each stored amount the rule refuses, the payer's name
// typed over, Salir answered No leaves everything as stored; answered Sí, the name is kept, the header
// total stays as stored and the refusal names the column and the stored text once.
class SalidaPagadorMontos : public SalidaPagadorTest, public ::testing::WithParamInterface<CasoMonto> {};

TEST_P(SalidaPagadorMontos, TheRefusedLineIsNamedOnceAndNothingIsComputedFromIt)
{
    const CasoMonto& caso = GetParam();
    auto w = nuevaDeclaracion({1, 2, 3});
    const int numero = caso.tabla == QLatin1String("TMP_F0731RETDET") ? 107 : caso.tabla == QLatin1String("TMPF0741DETRTA") ? 350
                                                                                                                            : 108;
    const Casilla c = DeCasilla(numero);
    const QVariant tipoCp = caso.signo.isValid() ? QVariant(caso.signo.toInt()) : QVariant(1);
    for (Salida s : {Salida::SalirClic, Salida::Cierre})
        for (rt::MsgAnswer a : {rt::MsgAnswer::No, rt::MsgAnswer::Yes}) {
            const bool si = a == rt::MsgAnswer::Yes;
            SCOPED_TRACE(std::string(nombreSalida(s)) + (si ? ", Sí" : ", No"));
            planta(c, caso.guardado, tipoCp);
            const QStringList antes = exacto(c);
            const Salido r = sale(*w, c, Toque::Nombre, s, a);
            EXPECT_TRUE(r.cerrada);
            ASSERT_FALSE(r.dicho.isEmpty());
            EXPECT_TRUE(r.dicho.first().endsWith(QLatin1Char('|') + kPregunta)) << r.dicho.first().toStdString();
            if (!si) {
                EXPECT_EQ(r.dicho.size(), 1);
                EXPECT_EQ(exacto(c), antes);
                continue;
            }
            EXPECT_EQ(r.dicho.mid(1), QStringList{QStringLiteral("Error|") + Rechazo(caso.error, c, caso.guardado)});
            EXPECT_EQ(guardado(c), (QStringList{QStringLiteral("ZETA SAC|10.00"), QStringLiteral("201201|") + caso.guardado,
                                                QStringLiteral("201202|10.00")}));
        }
}

// The refused cases of the line columns of the payer boxes.
std::vector<CasoMonto> CasosDeLineas()
{
    std::vector<CasoMonto> r;
    for (const CasoMonto& c : CasosMontos({ClaseMonto::Columna}))
        if (c.error != 0
            && (c.tabla == QLatin1String("TMP_F0731DETRTA") || c.tabla == QLatin1String("TMPF0741DETRTA") || c.tabla == QLatin1String("TMP_F0731RETDET")))
            r.push_back(c);
    return r;
}

INSTANTIATE_TEST_SUITE_P(Montos, SalidaPagadorMontos, ::testing::ValuesIn(CasosDeLineas()), NombreCasoMonto());

} // namespace
