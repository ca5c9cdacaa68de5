// Every stored amount a declaration's roads read (its boxes, the year's tax unit, the dividend rate),
// planted one case at a time into a saved declaration and the host's parameter lists, then read by
// the declaration window (its opening and Grabar) and by the print job: each road reads the value
// exactly, or refuses it naming where it is stored, with nothing spooled or stored over it.

#include "support/Anfitrion.h"
#include "support/CasosMontos.h"
#include "support/Database.h"

#include "printing/TrabajoImpresion.h"
#include "printing/ui/RegistroVentanasImpresion.h"

#include "declaration/model/ControlesVentana.h"
#include "declaration/ui/Frm0728.h"
#include "support/DeclaranteDemo.h"

#include <QFile>

#include <algorithm>

namespace {

class MontosGuardados : public VentanaPrueba, public ::testing::WithParamInterface<CasoMonto> {
protected:
    void SetUp() override
    {
        VentanaPrueba::SetUp();
        if (HasFatalFailure())
            return;
        grabaDeclaracionNueva(kRuc, ctl::kConceptoTrabajo);
        ponFilaDet(kRuc, 107, QStringLiteral("100000"));
        const CasoMonto& c = GetParam();
        switch (c.clase) {
        case ClaseMonto::Casilla:
            ponFilaDet(kRuc, c.casilla, c.guardado);
            break;
        case ClaseMonto::Uit:
        case ClaseMonto::Tasa:
            ASSERT_TRUE(kvtest::Exec(*estado.dbBase, QStringLiteral("UPDATE PARAM SET Funcion=? WHERE Numero=? AND Argumento=?"),
                                     {c.guardado, QString::fromLatin1(numero()), QString::fromLatin1(argumento())}));
            break;
        case ClaseMonto::Registro:
        case ClaseMonto::Columna:
            break;
        }
        estado.iOperacion = Operacion::Modifica;
        estado.sRucDeclarante = kRuc;
    }

    const char* numero() const { return GetParam().clase == ClaseMonto::Uit ? "404" : "916"; }
    const char* argumento() const { return GetParam().clase == ClaseMonto::Uit ? "20120101" : "20030101"; }
    // Where an error names the planted value: the box, or the parameter row.
    QString donde() const
    {
        const CasoMonto& c = GetParam();
        if (c.clase == ClaseMonto::Casilla)
            return QStringLiteral("casilla %1").arg(c.casilla);
        return QStringLiteral("PARAM %1, Argumento %2, Funcion = \"%3\"")
            .arg(QString::fromLatin1(numero()), QString::fromLatin1(argumento()), c.guardado);
    }
    bool algunMensaje(const QString& inicio, const QString& contiene) const
    {
        return std::any_of(mensajes.shown.begin(), mensajes.shown.end(), [&](const rt::MessageRequest& m) {
            return m.text.startsWith(inicio) && m.text.contains(contiene);
        });
    }
    int filasSpool() const
    {
        return estado.dbBase->scalar(QStringLiteral("SELECT count(*) FROM SPOOL")).value().toInt();
    }
};

class MontosEnVentana : public MontosGuardados {};
class MontosEnPapel : public MontosGuardados {};

// The declaration window: a parameter it cannot read refuses the opening naming its row; a box it
// cannot take is named at the opening, and Grabar keeps the stored row.
TEST_P(MontosEnVentana, TheDeclarationWindowReadsOrNamesEachStoredAmount)
{
    const CasoMonto& c = GetParam();
    const QStringList guardadas = filasDet(kRuc);
    const rt::Decimal uitAntes = estado.dUit;
    mensajes.clear();
    Frm0728 w(estado);
    const bool abierta = w.Form_Load();
    if (c.error != 0) {
        EXPECT_TRUE(algunMensaje(QStringLiteral("Error : %1 Descripción : ").arg(c.error), QStringLiteral("(%1)").arg(donde())))
            << textos().join('\n').toStdString();
    } else {
        EXPECT_TRUE(mensajes.shown.empty()) << textos().join('\n').toStdString();
    }
    if (c.clase != ClaseMonto::Casilla) {
        ASSERT_EQ(abierta, c.error == 0) << textos().join('\n').toStdString();
        if (abierta) {
            EXPECT_EQ((c.clase == ClaseMonto::Uit ? estado.dUit : estado.dTasaDividendo).toString(), QString::fromLatin1(c.leido));
        } else if (c.clase == ClaseMonto::Uit) {
            EXPECT_EQ(estado.dUit, uitAntes); // the refused row stands in for nothing
        }
        return;
    }
    ASSERT_TRUE(abierta) << textos().join('\n').toStdString();
    if (c.error == 0) {
        if (c.casilla == 598)
            EXPECT_EQ(w.Importe(), QStringLiteral("99,999,999,999,999"));
        else
            EXPECT_EQ(w.Texto(116), QStringLiteral("999,999,999,999"));
        return;
    }
    // Shown as it is stored, never as an empty box or label.
    EXPECT_EQ(c.casilla == 598 ? w.Importe() : w.Texto(c.casilla), c.guardado);
    mensajes.clear();
    w.Cmdgeneral_Click(ctl::kGrabar);
    EXPECT_TRUE(algunMensaje(QStringLiteral("Error tecnico:  %1\n").arg(c.error), QStringLiteral("(%1)").arg(donde())))
        << textos().join('\n').toStdString();
    EXPECT_EQ(filasDet(kRuc), guardadas);
}

// The print job (Imprimir and Preliminar): a box or a tax unit the window refuses ends the job with
// the error naming it, and nothing is spooled; one the window reads prints exactly.
TEST_P(MontosEnPapel, ThePrintJobReadsOrRefusesEachStoredAmount)
{
    const CasoMonto& c = GetParam();
    DeclaracionImpresa d;
    d.ruc = kRuc;
    d.formulario = QStringLiteral("0744");
    d.periodo = QStringLiteral("2012");
    OpcionesImpresion opciones;
    const int antes = filasSpool();
    mensajes.clear();
    const ResultadoImpresion r = EjecutaImpresion(EntornoDelEstado(estado), d, opciones);
    if (c.error != 0) {
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(algunMensaje(QStringLiteral("Error Técnico : ( %1) ").arg(c.error), donde())) << textos().join('\n').toStdString();
        EXPECT_EQ(filasSpool(), antes);
        return;
    }
    ASSERT_TRUE(r.ok) << textos().join('\n').toStdString();
    EXPECT_EQ(filasSpool(), antes + 1);
    QFile archivo(r.ruta);
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    const QString spool = QString::fromUtf8(archivo.readAll());
    // The box as the window shows it; the label of box 507 states 24 tax units.
    EXPECT_TRUE(spool.contains(c.clase == ClaseMonto::Casilla ? QStringLiteral("999,999,999,999") : QStringLiteral("2,400,000,000)")));
}

INSTANTIATE_TEST_SUITE_P(Montos, MontosEnVentana, ::testing::ValuesIn(CasosMontos({ClaseMonto::Casilla, ClaseMonto::Uit, ClaseMonto::Tasa})),
                         NombreCasoMonto());
// The print job reads the boxes and the tax unit; never the dividend rate nor the amount to pay.
std::vector<CasoMonto> CasosEnPapel()
{
    std::vector<CasoMonto> r = CasosMontos({ClaseMonto::Casilla, ClaseMonto::Uit});
    r.erase(std::remove_if(r.begin(), r.end(), [](const CasoMonto& c) { return c.casilla == 598; }), r.end()); // not printed
    return r;
}
INSTANTIATE_TEST_SUITE_P(Montos, MontosEnPapel, ::testing::ValuesIn(CasosEnPapel()), NombreCasoMonto());

// The box of a listing for each register table the annexes print (none: a listing of no box).
struct ListadoDeTabla {
    const char* tabla;
    int casilla;
};
constexpr ListadoDeTabla kListados[] = {{"F0731RETDET", 107}, {"F0731DETRTA", 108}, {"F0735RETCAB", 519}, {"F0731PAGOS", 133}, {"F0731FEXT", 122}, {"F0731PAGCTA", 127}, {"F0731NORMAS", 386}, {"F0731FIDEI", 0}, {"F0724DIVIDEND", 0}, {"F0741DETRTA", 350}};

const ListadoDeTabla* ListadoDe(const CasoMonto& c)
{
    const db::RegisterAmountKind* k = db::FindRegisterAmountKind(c.tabla, c.columna);
    for (const ListadoDeTabla& l : kListados)
        if (k && QLatin1String(k->table) == QLatin1String(l.tabla))
            return &l;
    return nullptr;
}

// The register columns the annexes print; of the headers' totals, only those of boxes 519 and 522 are
// listed.
std::vector<CasoMonto> CasosEnAnexos()
{
    std::vector<CasoMonto> r;
    for (const CasoMonto& c : CasosMontos({ClaseMonto::Columna}))
        if (ListadoDe(c) && (c.tabla != QLatin1String("TMP_F0735RETCAB") || c.signo.toString() == QLatin1String("519")))
            r.push_back(c);
    return r;
}

class MontosEnAnexos : public VentanaPrueba, public ::testing::WithParamInterface<CasoMonto> {};

// Every register amount an annex prints, planted in the saved declaration's detail table, printed with
// every annex: one the register amount rule refuses ends the job naming the table, the column and the
// stored text, with nothing spooled; one it reads prints.
TEST_P(MontosEnAnexos, TheAnnexesReadEachRegisterAmountByItsRule)
{
    const CasoMonto& c = GetParam();
    grabaDeclaracionNueva(kRuc, ctl::kConceptoTrabajo);
    const ListadoDeTabla* l = ListadoDe(c);
    ASSERT_TRUE(l);
    ASSERT_EQ(PlantaColumna(*estado.dbBase, c, kRuc, l->casilla), QString());
    DeclaracionImpresa d;
    d.ruc = kRuc;
    d.formulario = QStringLiteral("0744");
    d.periodo = QStringLiteral("2012");
    OpcionesImpresion opciones;
    opciones.opcion = OpcionImpresion::Anexo;
    for (size_t i = 1; i < opciones.anexos.size(); ++i)
        opciones.anexos[i] = true;
    const int antes = estado.dbBase->scalar(QStringLiteral("SELECT count(*) FROM SPOOL")).value().toInt();
    mensajes.clear();
    const ResultadoImpresion r = EjecutaImpresion(EntornoDelEstado(estado), d, opciones);
    const int despues = estado.dbBase->scalar(QStringLiteral("SELECT count(*) FROM SPOOL")).value().toInt();
    const db::RegisterAmountKind* k = db::FindRegisterAmountKind(c.tabla, c.columna);
    const QString nombrado = QStringLiteral("(%1.%2 = \"%3\")").arg(QString::fromLatin1(k->table), QString::fromLatin1(k->column), c.guardado);
    if (c.error != 0) {
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(std::any_of(mensajes.shown.begin(), mensajes.shown.end(), [&](const rt::MessageRequest& m) {
            return m.text.startsWith(QStringLiteral("Error Técnico : ( %1) ").arg(c.error)) && m.text.contains(nombrado);
        })) << textos().join('\n').toStdString();
        EXPECT_EQ(despues, antes);
        return;
    }
    EXPECT_TRUE(r.ok) << textos().join('\n').toStdString();
    EXPECT_EQ(despues, antes + 1);
}

INSTANTIATE_TEST_SUITE_P(Columnas, MontosEnAnexos, ::testing::ValuesIn(CasosEnAnexos()), NombreCasoMonto());

} // namespace
