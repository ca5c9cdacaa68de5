// Key filters by box class, focus formats and the box handlers of the model.

#include "declaration/model/Edicion.h"
#include "declaration/model/ControlesVentana.h"
#include "declaration/model/Frm0728Modelo.h"

#include <gtest/gtest.h>

namespace {

// Enter and Backspace reach the filters through the same int as typed characters, so rows can mix
// key constants with literals such as '5'.
constexpr int kEnter = rt::key::Enter;
constexpr int kRetroceso = rt::key::Backspace;

TEST(Teclas, FiltroPorClaseDeCasilla)
{
    // One key press and its expected result: queda is the key that survives the filter, 0 when it
    // is swallowed. The three flags are independent of it: a swallowed key may still open the
    // box's register, move the focus on or mark the declaration as changed.
    struct Caso {
        int casilla;
        int tecla;
        bool bloqueada;
        QChar dato;
        int queda;
        bool activar;
        bool siguiente;
        bool modificado;
    };
    // Enter separates the classes: in an assisted box such as 132 it activates, in a typed one
    // such as 140 or 151 it moves to the next box. Only the locked row leaves modificado false; a
    // rejected letter still sets it.
    const Caso casos[] = {
        {132, '5', false, {}, 0, true, false, true}, // assisted: digit activates
        {132, kEnter, false, {}, 0, true, false, true},
        {132, 'A', false, {}, 0, false, false, true}, // letter dropped, still modified
        {200, '7', false, {}, 0, true, false, true},
        {120, '5', true, {}, '5', false, false, false}, // locked: nothing happens
        {140, '1', false, {}, '1', false, false, true},
        {140, '3', false, {}, 0, false, false, true},
        {140, 'x', false, {}, 0, false, false, true},
        {140, kEnter, false, {}, 0, false, true, true},
        {140, kRetroceso, false, {}, kRetroceso, false, false, true},
        {229, '4', false, {}, '4', false, false, true},
        {229, 'a', false, {}, 0, false, false, true},
        {229, kEnter, false, {}, 0, false, true, true},
        {811, 'n', false, {}, 'N', false, false, true},
        {811, '1', false, {}, 0, false, false, true},
        {811, kEnter, false, {}, 0, false, true, true},
        {302, 'a', false, QChar('0'), 'A', false, false, true}, // alphanumeric document type
        {302, 'a', false, QChar('1'), 0, false, false, true},   // numeric document type
        {302, '9', false, QChar('1'), '9', false, false, true},
        {151, '1', false, {}, '1', false, false, true},                         // bracketed, not assisted
        {151, '.', false, {}, rt::key::DecimalMarkRefused, false, false, true}, // a decimal point refused aloud
        {151, kEnter, false, {}, 0, false, true, true},
        {203, 'z', false, {}, 0, false, false, true},
    };
    // The messages show box and key but not dato, so the two rows for 302 with 'a' can be told
    // apart only by their expected values.
    for (const Caso& c : casos) {
        const auto r = edicion::FiltrarTecla(c.casilla, c.tecla, c.bloqueada, c.dato);
        EXPECT_EQ(r.tecla, c.queda) << c.casilla << " key " << c.tecla;
        EXPECT_EQ(r.activar, c.activar) << c.casilla << " key " << c.tecla;
        EXPECT_EQ(r.siguiente, c.siguiente) << c.casilla << " key " << c.tecla;
        EXPECT_EQ(r.modificado, c.modificado) << c.casilla << " key " << c.tecla;
    }
}

TEST(Foco, TextoAlEntrarYAlSalir)
{
    // Each row is a round trip: alSalir is what leaving makes of the text that entering produced,
    // not of texto itself.
    struct Caso {
        int casilla;
        const char* texto;
        const char* alEntrar;
        int limiteEntrar;
        const char* alSalir; // leaving the text shown while editing
        int limiteSalir;
    };
    // Entering strips separators and brackets, and leaving puts them back by box. For 125,
    // "(1,234)" becomes "1234" and returns as "(1,234)", so the sign comes from the box, not from
    // the edited text; a zero gets no brackets.
    const Caso casos[] = {
        {107, "1,234", "1234", 12, "1,234", 17},
        {125, "(1,234)", "1234", 12, "(1,234)", 17},
        {125, "0", "0", 12, "0", 17},
        {140, "1", "1", 1, "1", 1},
        {166, "1,000", "1000", 13, "1,000", 17},
        {166, "", "", 13, "", 17},
        {229, "20100066603", "20100066603", 11, "20100066603", 11},
        {203, "1,234", "1234", 12, "1,234", 15},
        {811, "PEREZ", "PEREZ", 0, "PEREZ", 0},
        {200, "1,250", "1250", 0, "1,250", 15},
    };
    for (const Caso& c : casos) {
        const auto e = edicion::AlEntrar(c.casilla, c.texto);
        EXPECT_EQ(e.texto, c.alEntrar) << c.casilla;
        EXPECT_EQ(e.maxLength, c.limiteEntrar) << c.casilla;
        const auto s = edicion::AlSalir(c.casilla, e.texto);
        EXPECT_EQ(s.texto, c.alSalir) << c.casilla;
        EXPECT_EQ(s.maxLength, c.limiteSalir) << c.casilla;
    }
    // Text that is no number leaves 125 as "0". A negative keeps its minus sign in 166, while 203
    // with the third argument true shows brackets, unless the fourth is true as well. That third
    // argument also lowers the limit of 203 from 15 to 14.
    EXPECT_EQ(edicion::AlSalir(125, "abc").texto, "0");
    EXPECT_EQ(edicion::AlSalir(166, "-1000").texto, "-1,000");
    EXPECT_EQ(edicion::AlSalir(203, "-5", true).texto, "(5)");
    EXPECT_EQ(edicion::AlSalir(203, "-5", true, true).texto, "-5");
    EXPECT_EQ(edicion::AlSalir(203, "-5", true).maxLength, 14);
}

TEST(Manejadores, TeclaActivaYMarcaModificado)
{
    EstadoAplicacion estado;
    estado.dUit = rt::Decimal(3650); // the year's tax unit, as the opening reads it
    Frm0728Modelo m(estado);
    QVector<int> activadas;
    bool registroCambiado = false;
    // The callback's return value says whether the register changed anything. registroCambiado is
    // captured by reference, so setting it later alters the answer of the next activation.
    m.alActivarCasilla = [&](int n) {
        activadas.append(n);
        return registroCambiado;
    };
    // A register only looked at leaves the flag; one that changed something sets it, as does any
    // other key in the box.
    (void)m.TxtValor_KeyPress(132, '5');
    EXPECT_EQ(activadas, QVector<int>({132}));
    EXPECT_FALSE(m.bCambios);
    (void)m.TxtValor_KeyPress(132, 'x');
    EXPECT_TRUE(m.bCambios);
    // Cleared so that the next true can come only from the callback's answer, not from the 'x'
    // before it.
    m.bCambios = false;
    registroCambiado = true;
    (void)m.TxtValor_KeyPress(132, '5');
    EXPECT_EQ(activadas, QVector<int>({132, 132}));
    EXPECT_TRUE(m.bCambios);

    m.bCambios = false;
    m.setBloqueado(200, true);
    (void)m.TxtValor_KeyPress(200, '5'); // locked: nothing
    EXPECT_EQ(activadas.size(), 2);
    (void)m.TxtValor_DblClick(200); // double click opens it without the lock test or the flag
    // registroCambiado is still true here, so the unset flag shows that a double click disregards
    // the callback's answer.
    EXPECT_EQ(activadas, QVector<int>({132, 132, 200}));
    EXPECT_FALSE(m.bCambios);
    EXPECT_TRUE(m.TxtValor_DblClick(151).siguiente);
    EXPECT_FALSE(m.TxtValor_DblClick(203).siguiente);
    // Neither 151 nor 203 reached the callback: a double click on 151 only asks to move on, and on
    // 203 not even that.
    EXPECT_EQ(activadas.size(), 3);
}

TEST(Manejadores, TeclaDeDocumentoSegunElTipoDelCombo)
{
    EstadoAplicacion estado;
    estado.dUit = rt::Decimal(3650); // the year's tax unit, as the opening reads it
    Frm0728Modelo m(estado);
    QString alfa = QString(70, ' ') + "0";
    QString num = QString(70, ' ') + "1";
    // Each item carries its type code at index 70, behind padding. "07 PASAPORTE" has 12
    // characters, so mid(12) leaves 58 spaces and the code; "01 DNI" has 6, so mid(6) leaves 64.
    // Changing a label means changing its mid() offset too.
    m.setItemsCombo(ctl::kCmbTipDoc.en(301), {"07 PASAPORTE" + alfa.mid(12), "01 DNI" + num.mid(6)});
    m.setListIndex(ctl::kCmbTipDoc.en(301), 0);
    EXPECT_EQ(m.TxtValor_KeyPress(302, 'x').tecla, 'X');
    m.setListIndex(ctl::kCmbTipDoc.en(301), 1);
    EXPECT_EQ(m.TxtValor_KeyPress(302, 'x').tecla, 0);
}

TEST(Manejadores, FocoEnCasillaBloqueadaYAlSalirDe107)
{
    EstadoAplicacion estado;
    estado.dUit = rt::Decimal(3650); // the year's tax unit, as the opening reads it
    Frm0728Modelo m(estado);
    // A nonzero start makes the reset visible: focus on a locked box is refused, yet the counter
    // still returns to 0.
    m.iCambios200 = 5;
    EXPECT_FALSE(m.TxtValor_GotFocus(120));
    EXPECT_EQ(m.iCambios200, 0);

    m.DesCuarta();
    m.setTexto(107, "1,234");
    EXPECT_TRUE(m.TxtValor_GotFocus(107));
    EXPECT_EQ(m.texto(107), "1234");
    EXPECT_EQ(m.maxLength(107), 12);
    m.TxtValor_LostFocus(107);
    EXPECT_EQ(m.texto(107), "1,234");
    EXPECT_TRUE(m.habilitado(822));
    m.setTexto(107, "");
    // The focus leaves 108 here, not 107, and with 107 empty box 822 must end up closed.
    m.TxtValor_LostFocus(108);
    EXPECT_FALSE(m.habilitado(822));
}

// The co-owner question closes (and loses its answer) only on a count of 0 that was read: a count
// that failed closes nothing.
TEST(Manejadores, ReglaDeCondominos)
{
    for (const char* cuenta : {"0", "1", "fallo"}) {
        EstadoAplicacion estado;
        estado.dUit = rt::Decimal(3650); // the year's tax unit, as the opening reads it
        Frm0728Modelo m(estado);
        // Supplies the count the handler asks for; the "fallo" pass returns a database error
        // instead of a value, which must not be taken for 0.
        m.NumSuministros = [&]() -> Lectura<QString> {
            if (QString(cuenta) == "fallo")
                return db::DbError::make(db::jet::DiskError);
            return QString(cuenta);
        };
        // An answer is chosen beforehand so that losing it shows up as -1, no option selected.
        m.setOpcion(ctl::kOptCondomino, 1);
        m.setTexto(102, "0");
        m.TxtValor_LostFocus(102);
        const bool sinCondominos = QString(cuenta) == "0";
        EXPECT_EQ(m.control(ctl::kFraCondominios).habilitado, !sinCondominos) << cuenta;
        EXPECT_EQ(m.control(ctl::kOptCondomino.en(1)).habilitado, !sinCondominos) << cuenta;
        EXPECT_EQ(m.opcion(ctl::kOptCondomino), sinCondominos ? -1 : 1) << cuenta;
        // Only the "0" pass proves a reopening, as the frame was never closed in the other two.
        m.setTexto(100, "500");
        m.TxtValor_LostFocus(133);
        EXPECT_TRUE(m.control(ctl::kFraCondominios).habilitado) << cuenta;
    }
}

} // namespace

namespace {

TEST(Teclas, OrderNumberAndItsVerifierTakeDigitsOnly)
{
    const auto enter = edicion::FiltrarTeclaOrden(kEnter);
    EXPECT_TRUE(enter.siguiente);
    EXPECT_TRUE(enter.modificado);
    EXPECT_EQ(edicion::FiltrarTeclaOrden('a').tecla, 0);
    EXPECT_TRUE(edicion::FiltrarTeclaOrden('a').modificado);
    EXPECT_EQ(edicion::FiltrarTeclaOrden('7').tecla, '7');
    // Unlike the order number, the verifier swallows Enter without moving on, and a digit typed in
    // it does not mark a change.
    EXPECT_EQ(edicion::FiltrarTeclaVerifica(kEnter).tecla, 0);
    EXPECT_FALSE(edicion::FiltrarTeclaVerifica(kEnter).siguiente);
    EXPECT_FALSE(edicion::FiltrarTeclaVerifica('1').modificado);
    EXPECT_EQ(edicion::FiltrarTeclaVerifica(kRetroceso).tecla, kRetroceso);
}

} // namespace
