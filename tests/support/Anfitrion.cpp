/*
 * Gives each test the application state opened on a database in one host folder shared by the
 * whole program. The first suite to start fills carpeta_, which then tells later suites that the
 * folder is ready; SetUp restores it, reads the configuration and opens the database in that
 * order, and TearDown closes it. Dialogs run through an executor that takes its answers from a
 * queue. Control names without a widget gather in a list that windows fill as they are destroyed
 * and TearDown checks.
 */
#include "support/Anfitrion.h"

#include "declaration/model/ControlesVentana.h"
#include "declaration/ui/Controles.h"
#include "declaration/ui/Frm0728.h"

#include "shell/AppState.h"
#include "shell/ModGen.h"

#include "support/Database.h"
#include "support/Host.h"

#include <QComboBox>

QString VentanaPrueba::carpeta_;

namespace {
// Built when the first test suite starts, kept until the program ends.
kvtest::HostFolder& anfitrion()
{
    static kvtest::HostFolder h;
    return h;
}
} // namespace

void VentanaPrueba::SetUpTestSuite()
{
    // A folder that failed to build leaves carpeta_ empty, so the assertion in SetUp then stops
    // each test.
    if (!carpeta_.isEmpty())
        return;
    kvtest::HostFolder& h = anfitrion();
    ASSERT_TRUE(h.ok);
    h.keep();
    carpeta_ = h.dir;
}

void VentanaPrueba::SetUp()
{
    ASSERT_FALSE(carpeta_.isEmpty());
    estado.Reinicia();
    // A fatal assertion inside restore() would only leave restore(); the macro makes SetUp stop as
    // well.
    ASSERT_NO_FATAL_FAILURE(anfitrion().restore());
    LeeConfiguracion(estado);
    ASSERT_TRUE(AbreBaseDatos(estado)) << textos().join('\n').toStdString();
    // Set after the configuration is read, so that these values are the ones the test starts with.
    estado.sEjercicio = QStringLiteral("2012");
    estado.iOperacion = Operacion::Nueva;
    estado.bEnviada = false;
    FijaEjecutorDialogo([this](QDialog& d) {
        titulosDialogos << d.windowTitle();
        int r = QDialog::Accepted;
        if (!dialogos.isEmpty()) {
            // The answer leaves the queue before it runs, so a dialog opened from within it takes
            // the next one.
            r = dialogos.takeFirst()(d);
        } else {
            d.accept();
        }
        // A register window meets no control name it does not have while it runs.
        const QStringList desconocidos = d.property("controlesDesconocidos").toStringList();
        EXPECT_TRUE(desconocidos.isEmpty()) << d.objectName().toStdString() << ": " << desconocidos.join(u',').toStdString();
        return r;
    });
}

void VentanaPrueba::TearDown()
{
    // Windows have to be destroyed by now, as those held by a test body's local pointers are; a
    // later one would add its names after this check.
    EXPECT_TRUE(desconocidos_->isEmpty()) << "controls the model drives without a widget: "
                                          << desconocidos_->join(QLatin1Char(',')).toStdString();
    desconocidos_->clear();
    // The executor captures this fixture, so it is removed before the fixture goes.
    FijaEjecutorDialogo({});
    CierraBaseDatos(estado);
    estado.Reinicia();
}

std::unique_ptr<Frm0728> VentanaPrueba::abre()
{
    auto w = std::make_unique<Frm0728>(estado);
    // A control name the model drives and the window does not carry fails the test when the window
    // closes (the list is a property of the object, still there while it is destroyed).
    QObject::connect(w.get(), &QObject::destroyed, [desconocidos = desconocidos_](QObject* o) {
        *desconocidos << o->property("controlesDesconocidos").toStringList();
    });
    // A failed load marks the test as failed but still returns the window.
    EXPECT_TRUE(w->Form_Load());
    return w;
}

std::unique_ptr<Frm0728> VentanaPrueba::nuevaCon(const QString& ruc)
{
    estado.iOperacion = Operacion::Nueva;
    auto w = abre();
    QComboBox* combo = w->CmbRuc();
    // The loop runs to the end, so the last item that starts with the RUC wins; with no match, -1
    // clears the selection and the test fails.
    int indice = -1;
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).startsWith(ruc))
            indice = i;
    EXPECT_GE(indice, 0) << ruc.toStdString();
    combo->setCurrentIndex(indice);
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so it is emitted by
    // hand.
    emit combo->activated(indice);
    return w;
}

void VentanaPrueba::grabaDeclaracionNueva(const QString& ruc, int concepto)
{
    {
        // The window lives only in this block: it is destroyed, and its unknown controls noted,
        // before the table is read.
        auto w = nuevaCon(ruc);
        kvtest::ClickBox(w->Control(ctl::Elemento(ctl::kChkConcepto, concepto)));
        kvtest::ClickBox(w->Control(ctl::Elemento(ctl::kOptRectifica, ctl::kNo)));
        kvtest::ClickBox(w->Control(ctl::Elemento(ctl::kOptSom, ctl::kNo)));
        kvtest::ClickBox(w->Control(ctl::Elemento(ctl::kOptElabora, ctl::kElaboraContribuyente)));
        w->Cmdgeneral_Click(ctl::kGrabar);
        w->Cmdgeneral_Click(ctl::kSalir);
        EXPECT_TRUE(w->Cerrada()) << textos().join('\n').toStdString();
    }
    // Exactly one row is expected, so the RUC must have no declaration stored beforehand.
    EXPECT_EQ(estado.dbBase->scalar(QStringLiteral("SELECT count(*) FROM CAB WHERE DOC_ID_D=?"), {ruc}).value().toInt(), 1);
    estado.iOperacion = Operacion::Modifica;
    estado.sRucDeclarante = ruc;
    // Leaves the test with only the messages shown from here on.
    mensajes.clear();
}

void VentanaPrueba::ponFilaDet(const QString& ruc, int casilla, const QString& valor)
{
    // Padded with zeros to three digits: 7 becomes "007", while 1234 stays as it is.
    const QString numero = QStringLiteral("%1").arg(casilla, 3, 10, QLatin1Char('0'));
    // Deleting first lets a second call for the same box replace its value.
    EXPECT_TRUE(kvtest::Exec(*estado.dbBase, QStringLiteral("DELETE FROM DET WHERE DOC_ID_D=? AND CASILLA=?"), {ruc, numero}));
    EXPECT_TRUE(kvtest::Exec(*estado.dbBase,
                             QStringLiteral("INSERT INTO DET (tip_doc_d, DOC_ID_D, periodo, Formulario, Semana, CASILLA, "
                                            "I_VALOR, idcasilla, estado, cNumero) VALUES (6, ?, '2012', '0744', 0, ?, ?, "
                                            "'01', 0, '000000')"),
                             {ruc, numero, valor}));
}

QStringList VentanaPrueba::filasDet(const QString& ruc) const
{
    QStringList filas;
    auto rs = estado.dbBase->openRecordset(QStringLiteral("SELECT CASILLA, I_VALOR FROM DET WHERE DOC_ID_D=? ORDER BY CASILLA"), {ruc})
                  .take();
    // A null recordset gives an empty list, the same as a declaration without rows.
    for (; rs && !rs->Eof(); rs->MoveNext())
        filas << rs->Fields(0).toString() + QLatin1Char('=') + rs->Fields(1).toString();
    return filas;
}

QStringList VentanaPrueba::textos() const { return mensajes.texts(); }

bool VentanaPrueba::mostro(const QString& texto) const { return mensajes.showed(texto); }
