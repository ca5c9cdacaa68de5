/*
 * Saves a declaration from the box model into the test database and reopens it in a second model,
 * so computed boxes are compared as well as typed ones. The window adapter stands between model
 * and store and is given the database before the store uses it. The second test makes a late step
 * of the save fail and checks that both the database and the model are back as they were.
 */
#include "declaration/store/AlmacenDeclaracion.h"
#include "declaration/store/VentanaSobreModelo.h"

#include "BaseDePrueba.h"

#include "platform/runtime/Strings.h"

namespace {

// The store over the real box model: its computations run as the save clears an income type,
// and a reopened declaration shows the same boxes and options.
class ModeloTest : public BaseDePrueba {
protected:
    // Each model needs these lists before a selection is made or restored: index 2 of the
    // professions means PROFESOR because a blank entry holds index 0.
    static void preparaCombos(Frm0728Modelo& m)
    {
        const QStringList tipos = {QString(75, QLatin1Char(' ')), QStringLiteral("01  -  DOC. NACIONAL DE IDENTIDAD"),
                                   QStringLiteral("06  -  REG. UNICO DE CONTRIBUYENTES")};
        for (int c : {204, 205, 206, 224, 225, 226, 227, 235, 301})
            m.setItemsCombo(ctl::kCmbTipDoc.en(c), tipos);
        m.setItemsCombo(ctl::kCboProfesion,
                        {QString(), QStringLiteral("05     MEDICO"), QStringLiteral("06     PROFESOR")});
    }
};

TEST_F(ModeloTest, SaveAndReopenThroughTheBoxModel)
{
    Frm0728Modelo m(estado);
    preparaCombos(m);
    VentanaSobreModelo v(m);
    v.UsaBase(base());
    m.setChkConcepto(1, 1);
    m.setChkConcepto(2, 1);
    m.setOpcion(ctl::kOptSom, 0);
    m.setOpcion(ctl::kOptRectifica, 0);
    m.setOpcion(ctl::kOptElabora, 1);
    m.setOpcion(ctl::kOptExonera, 0);
    m.setOpcion(ctl::kOptInafecta, 0);
    m.setOpcion(ctl::kOptInmueble, 2);
    m.setOpcion(ctl::kOptPor, 1);
    m.setOpcion(ctl::kOptCondomino, 0);
    m.setControlTexto(ctl::kTxtNumRuc, estado.sRucDeclarante);
    m.setListIndex(ctl::kCboProfesion, 2);
    m.formaDePago().formapago = QStringLiteral("E");
    m.setTexto(100, QStringLiteral("12,000"));
    m.setTexto(107, QStringLiteral("100,000"));
    m.setTexto(116, QStringLiteral("3,000"));
    m.setTexto(166, QStringLiteral("0"));
    m.setTexto(168, QStringLiteral("0"));
    // Box 507 is not typed above, so a value here shows that the model's computations ran.
    ASSERT_FALSE(m.Vacio(507));

    AlmacenDeclaracion almacen(estado, v);
    ASSERT_TRUE(almacen.GrabarForm());
    // The boxes are copied after the save, so whatever the save itself changes belongs to the
    // expected values.
    QMap<int, QString> guardadas;
    for (int n : m.aListaCasillas())
        guardadas.insert(n, m.texto(n));

    Frm0728Modelo otro(estado);
    preparaCombos(otro);
    VentanaSobreModelo w(otro);
    w.UsaBase(base());
    AlmacenDeclaracion abre(estado, w);
    ASSERT_TRUE(AbreComoLaVentana(estado, abre, w));
    for (auto it = guardadas.cbegin(); it != guardadas.cend(); ++it)
        EXPECT_EQ(otro.texto(it.key()), it.value()) << it.key();
    EXPECT_EQ(otro.textoCombo(ctl::kCboProfesion), QStringLiteral("06     PROFESOR"));
    EXPECT_EQ(otro.opcion(ctl::kOptInmueble), 2);
    EXPECT_EQ(otro.chkConcepto(2), 1);
    EXPECT_EQ(otro.chkConcepto(3), 0);
    EXPECT_EQ(otro.formaDePago().formapago, QStringLiteral("E"));

    // Unticking work income clears its boxes through the model, whose computations follow; the
    // box rows are those of the first category alone.
    otro.setChkConcepto(2, 0);
    ASSERT_TRUE(abre.GrabarForm());
    EXPECT_TRUE(otro.Vacio(107));
    EXPECT_TRUE(escalar(QStringLiteral("SELECT I_VALOR FROM DET WHERE CASILLA='107'")).isNull());
    EXPECT_EQ(escalar(QStringLiteral("SELECT I_VALOR FROM DET WHERE CASILLA='100'")).toString(), QStringLiteral("12000"));
    const QVariant c518 = escalar(QStringLiteral("SELECT I_VALOR FROM DET WHERE CASILLA='518'"));
    // Box 518 is compared with the model and not with a fixed figure: a null column must match an
    // empty box, and thousands separators are removed because the table keeps plain numbers, as
    // with 12,000 stored as 12000.
    EXPECT_EQ(c518.isNull() ? QString() : c518.toString(), rt::Trim(otro.texto(518)).remove(QLatin1Char(',')));
}

// A save that fails after clearing an unticked income type puts the window back: its boxes and
// the amount to pay that their computations had changed.
TEST_F(ModeloTest, FailedSavePutsTheClearedBoxesAndTheAmountToPayBack)
{
    Frm0728Modelo m(estado);
    preparaCombos(m);
    VentanaSobreModelo v(m);
    v.UsaBase(base());
    m.setChkConcepto(1, 1);
    m.setOpcion(ctl::kOptSom, 0);
    m.setOpcion(ctl::kOptRectifica, 0);
    m.setControlTexto(ctl::kTxtNumRuc, estado.sRucDeclarante);
    m.formaDePago().formapago = QStringLiteral("E");
    m.setTexto(100, QStringLiteral("12,000"));
    // Income type 2 stays unticked while box 168 holds an amount, which gives the save something
    // to clear and then restore.
    m.setTexto(168, QStringLiteral("500"));
    const QString importe = m.formaDePago().importe;
    // With an empty amount, the final comparison could pass without showing that anything was put
    // back.
    ASSERT_FALSE(rt::Trim(importe).isEmpty());
    const QString antes = volcado();

    AlmacenDeclaracion almacen(estado, v);
    // The error is returned just for the step named here; other steps receive an empty DbError and
    // go on, so the failure comes after the clearing.
    almacen.antesDePaso = [](const QString& p) {
        return p == QLatin1String("copias finales") ? db::DbError::make(db::jet::CouldNotUpdateLocked) : db::DbError{};
    };
    EXPECT_FALSE(almacen.GrabarForm());
    EXPECT_EQ(volcado(), antes);
    EXPECT_EQ(m.texto(168), QStringLiteral("500"));
    EXPECT_EQ(m.formaDePago().importe, importe);
}

} // namespace
