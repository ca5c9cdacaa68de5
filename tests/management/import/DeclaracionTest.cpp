// The import through the real declaration window, offscreen: its "Archivo personalizado" button opens
// the import window, whose totals reach the boxes; the declaration is saved, reopened and checked by
// the pre-send verifier.

#include "support/Anfitrion.h"

#include "MiembrosPrueba.h"
#include "ZipPrueba.h"

#include "management/import/ui/RegistroVentanaImportacion.h"
#include "management/import/ui/frmSombra.h"

#include "declaration/model/Casillas.h"
#include "declaration/ui/Controles.h"
#include "declaration/ui/Frm0728.h"
#include "shell/ComponenteUtilitario.h"
#include "shell/ModGen.h"
#include "tools/Verificador.h"

#include "support/Database.h"
#include "support/Widgets.h"

#include "platform/db/FailureHook.h"
#include "support/DeclaranteDemo.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <ostream>

namespace {

void Marca(Frm0728& w, ctl::Nombre nombre)
{
    QWidget* c = w.Control(nombre);
    ASSERT_TRUE(c) << nombre.texto().toStdString();
    kvtest::ClickBox(c);
}

// The imported totals as the boxes show them (income types all ticked, boxes empty before).
const std::map<int, QString> kCasillas = {{100, "3,000"}, {133, "(150)"}, {350, "31"}, {107, "60"}, {108, "210"}, {111, "111"}, {522, "(500)"}, {127, "(30)"}, {359, "(9)"}, {130, "(13)"}, {131, "(14)"}, {128, "(40)"}, {367, "500"}, {167, "300"}};

// Member .004 with `lineas` withholdings of `monto` by the agent of RUC `ruc`, one a month from January.
QByteArray Retenciones(const QByteArray& ruc, int lineas, const QByteArray& monto)
{
    QByteArray r;
    for (int mes = 1; mes <= lineas; ++mes)
        r += "6|" + ruc + "|AGENTE CUATRO|2012" + QByteArray::number(mes).rightJustified(2, '0') + "|" + monto + "|\r\n";
    return r;
}

class ImportaDeclaracion : public VentanaPrueba {
protected:
    void SetUp() override
    {
        VentanaPrueba::SetUp();
        RegistraVentanaImportacion();
        ASSERT_TRUE(carpeta.isValid());
        const QString nombre = NombreArchivoEsperado(*estado.objUtilitario, kRuc);
        QList<EntradaZip> entradas;
        for (const auto& [m, datos] : MiembrosBuenos(DigitoVerificador(QStringLiteral("2010000001")),
                                                     DigitoVerificador(QStringLiteral("2020000002"))))
            entradas.append({NombreMiembro(nombre, m), datos});
        ASSERT_TRUE(EscribeArchivo(carpeta.filePath(nombre), ConstruyeZip(entradas)));
    }

    // A new declaration of the declarant, every income type ticked, no rectification, the
    // personalised file chosen.
    std::unique_ptr<Frm0728> preparada(int rectifica = ctl::kNo)
    {
        auto w = nuevaCon(kRuc);
        for (int i = ctl::kConceptoPrimera; i <= ctl::kConceptoSegunda; ++i)
            Marca(*w, ctl::Elemento(ctl::kChkConcepto, i));
        Marca(*w, ctl::Elemento(ctl::kOptRectifica, rectifica));
        Marca(*w, ctl::Elemento(ctl::kOptSom, ctl::kSi));
        return w;
    }

    bool habilitado(Frm0728& w, ctl::Nombre nombre) { return w.Control(nombre)->isEnabled(); }

    // The good archive with the members given replaced.
    void escribeArchivoCon(const std::map<int, QByteArray>& cambios)
    {
        const QString nombre = NombreArchivoEsperado(*estado.objUtilitario, kRuc);
        auto miembros = MiembrosBuenos(DigitoVerificador(QStringLiteral("2010000001")), DigitoVerificador(QStringLiteral("2020000002")));
        for (const auto& [m, d] : cambios)
            miembros[m] = d;
        QList<EntradaZip> entradas;
        for (const auto& [m, d] : miembros)
            entradas.append({NombreMiembro(nombre, m), d});
        ASSERT_TRUE(EscribeArchivo(carpeta.filePath(nombre), ConstruyeZip(entradas)));
    }

    // An archive whose member of box 108 holds `lineas` records of the largest amount a record may
    // carry, 9,999,999,999.99, each agent (ten of them) with at most twelve: every record and every
    // agent's total fits its column, the member's total is the sum.
    void escribeArchivo108(int lineas)
    {
        const QString nombre = NombreArchivoEsperado(*estado.objUtilitario, kRuc);
        auto miembros = MiembrosBuenos(DigitoVerificador(QStringLiteral("2010000001")), DigitoVerificador(QStringLiteral("2020000002")));
        QByteArray datos;
        for (int i = 0; i < lineas; ++i)
            datos += "6|" + DigitoVerificador(QStringLiteral("20300000%1").arg(i % 10, 2, 10, QLatin1Char('0'))).toLatin1() + "|AGENTE|2012"
                     + QByteArray::number(i / 10 + 1).rightJustified(2, '0') + "|9999999999.99|\r\n";
        miembros[4] = datos;
        QList<EntradaZip> entradas;
        for (const auto& [m, d] : miembros)
            entradas.append({NombreMiembro(nombre, m), d});
        ASSERT_TRUE(EscribeArchivo(carpeta.filePath(nombre), ConstruyeZip(entradas)));
    }

    // The import as a user runs it: the declaration window's "Archivo personalizado" button, then in
    // the import window the archive's folder, Aceptar and Salir. Aceptar is disabled once the archive is
    // loaded, and stays for another try when the load is refused.
    void importa(Frm0728& w, bool seCarga = true)
    {
        bool abierta = false;
        dialogos << [&](QDialog& d) {
            auto* s = qobject_cast<frmSombra*>(&d);
            EXPECT_TRUE(s) << d.metaObject()->className();
            if (!s)
                return 0;
            abierta = true;
            s->show();
            EXPECT_TRUE(s->CambiaCarpeta(carpeta.path()));
            QTest::mouseClick(s->CmdGrabar, Qt::LeftButton);
            EXPECT_EQ(s->CmdGrabar->isEnabled(), !seCarga);
            QTest::mouseClick(s->CmdCancelar, Qt::LeftButton);
            EXPECT_FALSE(s->isVisible());
            return d.result();
        };
        auto* boton = qobject_cast<QPushButton*>(w.Control(ctl::Elemento(ctl::kCmdGeneral, ctl::kImportar)));
        ASSERT_TRUE(boton);
        EXPECT_EQ(boton->text(), QStringLiteral("Archivo personalizado"));
        QTest::mouseClick(boton, Qt::LeftButton);
        EXPECT_TRUE(abierta);
        EXPECT_TRUE(dialogos.isEmpty());
    }

    // Every box of the window as it shows it, "box=text".
    static QStringList cajas(Frm0728& w)
    {
        QStringList r;
        for (int n : casillas::Existentes())
            if (const auto* caja = w.TxtValor(n))
                r << QStringLiteral("%1=%2").arg(n).arg(caja->text());
        return r;
    }
    // Every table the import, Salir and the save write.
    QStringList tablas()
    {
        QStringList r;
        for (const char* t : {"TMP_F0731PAGOS", "TMP_F0731PAGCTA", "TMP_F0731DETRTA", "TMPF0741DETRTA", "TMP_F0731RETDET",
                              "TMP_F0735RETCAB", "TMPF0741RETCAB", "TMP_F0731IMPORTA", "TMP_F0735DIFCAS", "F0731IMPORTA", "DET", "CAB"})
            r << QLatin1String(t) << kvtest::Rows(*estado.dbBase, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(t)));
        return r;
    }

    // Every row of every table of the database, table by table.
    QStringList todasLasTablas()
    {
        QStringList r;
        for (const QString& t : kvtest::Rows(*estado.dbBase, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")))
            r << t << kvtest::Rows(*estado.dbBase, QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(t));
        return r;
    }

    QTemporaryDir carpeta;
};

TEST_F(ImportaDeclaracion, TheButtonImportsIntoTheBoxesAndLocksThePersonalisedFileControls)
{
    auto w = preparada();
    ASSERT_TRUE(habilitado(*w, ctl::Elemento(ctl::kOptSom, ctl::kSi)));
    importa(*w);
    EXPECT_TRUE(mostro(QStringLiteral(
        "Su Archivo Personalizado contiene información declarada por usted y por su agente de retención. En caso no "
        "esté conforme con la información declarada por su agente de retención deberá coordinar con él para que "
        "presente la declaración rectificatoria respectiva.")))
        << textos().join('\n').toStdString();
    for (const auto& [n, texto] : kCasillas)
        EXPECT_EQ(w->TxtValor(n)->text(), texto) << n;
    for (ctl::Nombre c : {ctl::Elemento(ctl::kOptSom, ctl::kSi), ctl::Elemento(ctl::kOptSom, ctl::kNo),
                          ctl::kFraPersonalizado, ctl::kFraRenta,
                          ctl::Elemento(ctl::kChkConcepto, ctl::kConceptoPrimera),
                          ctl::Elemento(ctl::kChkConcepto, ctl::kConceptoTrabajo),
                          ctl::Elemento(ctl::kChkConcepto, ctl::kConceptoSegunda)})
        EXPECT_FALSE(habilitado(*w, c)) << c.texto().toStdString();
    EXPECT_TRUE(habilitado(*w, ctl::kFraCondominios));
    EXPECT_EQ(estado.dbBase->scalar(QStringLiteral("SELECT count(*) FROM TMP_F0731IMPORTA WHERE doc_id_d = ?"), {kRuc}).value().toInt(), 1);

    // A rectifying declaration keeps its income types open.
    w.reset();
    auto r = preparada(ctl::kSi);
    importa(*r);
    EXPECT_FALSE(habilitado(*r, ctl::Elemento(ctl::kOptSom, ctl::kSi)));
    EXPECT_TRUE(habilitado(*r, ctl::kFraRenta));
    EXPECT_TRUE(habilitado(*r, ctl::Elemento(ctl::kChkConcepto, ctl::kConceptoTrabajo)));
}

TEST_F(ImportaDeclaracion, SavedAndReopenedTheImportedTotalsStandAndTheVerifierAgrees)
{
    auto w = preparada();
    importa(*w);
    Marca(*w, ctl::Elemento(ctl::kOptElabora, ctl::kElaboraContribuyente));
    w->Cmdgeneral_Click(ctl::kGrabar);
    ASSERT_EQ(estado.dbBase->scalar(QStringLiteral("SELECT count(*) FROM CAB WHERE DOC_ID_D = ?"), {kRuc}).value().toInt(), 1)
        << textos().join('\n').toStdString();
    auto det = [&](int casilla) {
        return estado.dbBase
            ->scalar(QStringLiteral("SELECT I_VALOR FROM DET WHERE DOC_ID_D = ? AND CASILLA = ?"), {kRuc, QString::number(casilla)})
            .value()
            .toString();
    };
    EXPECT_EQ(det(554), QStringLiteral("1"));
    // The imported amounts under their own boxes.
    const std::map<int, QString> importados = {{371, "3000"}, {372, "150"}, {374, "31"}, {376, "9"}, {377, "60"}, {378, "210"}, {379, "111"}, {380, "500"}, {381, "30"}, {382, "13"}, {383, "14"}, {384, "40"}};
    for (const auto& [n, valor] : importados)
        EXPECT_EQ(det(n), valor) << n;
    EXPECT_EQ(estado.dbBase->scalar(QStringLiteral("SELECT count(*) FROM F0731IMPORTA WHERE doc_id_d = ?"), {kRuc}).value().toInt(), 1);

    w.reset();
    estado.iOperacion = Operacion::Modifica;
    estado.sRucDeclarante = kRuc;
    auto otra = abre();
    for (const auto& [n, texto] : kCasillas)
        EXPECT_EQ(otra->TxtValor(n)->text(), texto) << n;
    EXPECT_EQ(estado.dbBase->scalar(QStringLiteral("SELECT count(*) FROM TMP_F0731RETDET")).value().toInt(), 2);
    otra.reset();

    ClaveVerificacion clave;
    clave.docId = kRuc;
    clave.formulario = QStringLiteral("0744");
    clave.anio = QStringLiteral("2012");
    QStringList hallazgos;
    ASSERT_TRUE(VerificaDeclaracion(*estado.dbBase, clave, [&](const QString& h) { hallazgos << h; }));
    EXPECT_TRUE(hallazgos.isEmpty()) << hallazgos.join('\n').toStdString();
}

// A member whose total its box cannot hold (thirteen digits in a twelve-digit box) is refused at
// Aceptar naming the box: the window's boxes and the tables stay as they were. The largest total the
// box holds posts whole and is recorded.
TEST_F(ImportaDeclaracion, ATotalItsBoxCannotHoldIsRefusedAndChangesNothing)
{
    struct Caso {
        int lineas;
        const char* casilla108; // what box 108 shows after Salir; "" when the import is refused
        const char* importado;  // the amount recorded for box 108
    } casos[] = {{120, "", ""}, {100, "999,999,999,999", "999999999999"}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.lineas);
        ASSERT_NO_FATAL_FAILURE(escribeArchivo108(caso.lineas));
        auto w = preparada();
        w->show();
        mensajes.shown.clear();
        const QStringList cajasAntes = cajas(*w);
        const QStringList tablasAntes = tablas();
        importa(*w, *caso.casilla108 != '\0');
        if (!*caso.casilla108) {
            ASSERT_EQ(mensajes.shown.size(), 1) << textos().join('\n').toStdString();
            EXPECT_EQ(mensajes.shown[0].text,
                      QStringLiteral("Error tecnico: 3349\nDesbordamiento del campo numérico. (casilla 108)\nIntente nuevamente por favor."));
            EXPECT_EQ(cajas(*w), cajasAntes);
            EXPECT_EQ(tablas(), tablasAntes);
            EXPECT_TRUE(habilitado(*w, ctl::Elemento(ctl::kOptSom, ctl::kSi))); // nothing locked either
        } else {
            EXPECT_TRUE(mostro(QStringLiteral(
                "Su Archivo Personalizado contiene información declarada por usted y por su agente de retención. En caso no "
                "esté conforme con la información declarada por su agente de retención deberá coordinar con él para que "
                "presente la declaración rectificatoria respectiva.")))
                << textos().join('\n').toStdString();
            EXPECT_EQ(w->TxtValor(108)->text(), QLatin1String(caso.casilla108));
            EXPECT_EQ(kvtest::Rows(*estado.dbBase, QStringLiteral("SELECT Mto_importa FROM TMP_F0735DIFCAS WHERE casilla = '108'")),
                      QStringList{QLatin1String(caso.importado)});
            EXPECT_EQ(kvtest::Rows(*estado.dbBase, QStringLiteral("SELECT count(*) FROM TMP_F0731DETRTA WHERE casilla = '108'")),
                      QStringList{QString::number(caso.lineas)});
        }
    }
}

// An amount its column's rule refuses, read from the file or already stored under the agent the file
// adds to, refuses the file at Aceptar naming the member, the line, the field and its text, and the
// column with what it would hold: nothing of the file is imported, the window's boxes and every table
// stay as they were, nothing is locked and Aceptar stays for another file.
TEST_F(ImportaDeclaracion, AnAmountItsColumnRefusesRefusesTheFileAndChangesNothing)
{
    const QByteArray a = DigitoVerificador(QStringLiteral("2010000001")).toLatin1();
    const struct Caso {
        const char* nombre;
        int miembro;
        QByteArray datos;
        const char* totalGuardado; // the stored total of box 108's agent a, "" for no such row
        const char* mensaje;
    } casos[] = {
        {"VoucherOfType02BelowZero", 3, "6|" + a + "|Agente Tres|201206|02|0001|123|20120610|-150|\r\n", "",
         "Error tecnico: 3349\nDesbordamiento del campo numérico. (miembro .003, línea 1, campo 9 = \"-150\": "
         "TMP_F0731RETDET.mto_imp_cp = \"-150.00\")\nIntente nuevamente por favor."},
        {"WithholdingBelowZero", 4, "6|" + a + "|AGENTE CUATRO|201207|-200|\r\n", "",
         "Error tecnico: 3349\nDesbordamiento del campo numérico. (miembro .004, línea 1, campo 5 = \"-200\": "
         "TMP_F0731DETRTA.mto_retenido = \"-200.00\")\nIntente nuevamente por favor."},
        {"TaxWhoseTaxableBaseOutgrowsItsColumn", 1, "201203|5703|000045|20120415|999999999|5.00|0|\r\n", "",
         "Error tecnico: 3349\nDesbordamiento del campo numérico. (miembro .001, línea 1, campo 5 = \"999999999\": "
         "TMP_F0731PAGOS.mto_gravado = \"19999999980.00\")\nIntente nuevamente por favor."},
        {"TaxableBaseWiderThanItsColumn", 1,
         "201203|5703|000045|20120415|100.00|5.00|0|\r\n201204|5751|46|20120515|50|0|123456789012|\r\n", "",
         "Error tecnico: 3349\nDesbordamiento del campo numérico. (miembro .001, línea 2, campo 7 = \"123456789012\": "
         "TMP_F0731PAGOS.mto_gravado = \"123456789012.00\")\nIntente nuevamente por favor."},
        {"AgentsStoredTotalBelowZero", 4, "6|" + a + "|AGENTE CUATRO|201207|200|\r\n", "-5.00",
         "Error tecnico: 3349\nDesbordamiento del campo numérico. (miembro .004, línea 1: "
         "TMP_F0735RETCAB.mto_total = \"-5.00\")\nIntente nuevamente por favor."},
        {"AgentsStoredTotalNoNumber", 4, "6|" + a + "|AGENTE CUATRO|201207|200|\r\n", "abc",
         "Error tecnico: 3421\nError de conversión del tipo de datos. (miembro .004, línea 1: "
         "TMP_F0735RETCAB.mto_total = \"abc\")\nIntente nuevamente por favor."},
        // Amounts the column would round: stored rounded, they would no longer add up to the totals.
        {"TwoWithholdingsOfAThirdDecimal", 4, Retenciones(a, 2, "1.005"), "",
         "Error tecnico: 3349\nDesbordamiento del campo numérico. (miembro .004, línea 1, campo 5 = \"1.005\": "
         "TMP_F0731DETRTA.mto_retenido = \"1.005\")\nIntente nuevamente por favor."},
        {"TenWithholdingsOfAThirdDecimal", 4, Retenciones(a, 10, "0.045"), "",
         "Error tecnico: 3349\nDesbordamiento del campo numérico. (miembro .004, línea 1, campo 5 = \"0.045\": "
         "TMP_F0731DETRTA.mto_retenido = \"0.045\")\nIntente nuevamente por favor."},
        {"TaxOfAThirdDecimal", 1, "201203|5703|000045|20120415|1.005|0|0|\r\n", "",
         "Error tecnico: 3349\nDesbordamiento del campo numérico. (miembro .001, línea 1, campo 5 = \"1.005\": "
         "TMP_F0731PAGOS.mto_trib = \"1.005\")\nIntente nuevamente por favor."},
        // Member .014's amounts, bound for boxes 367 and 167, by the same rule.
        {"BalanceNoNumber", 14, "abc|3072|\r\n", "",
         "Error tecnico: 3421\nError de conversión del tipo de datos. (miembro .014, línea 1, campo 1 = \"ABC\": "
         "casilla 367)\nIntente nuevamente por favor."},
        {"BalanceBelowZero", 14, "500|3072|\r\n-5|3073|\r\n", "",
         "Error tecnico: 3349\nDesbordamiento del campo numérico. (miembro .014, línea 2, campo 1 = \"-5\": "
         "casilla 167)\nIntente nuevamente por favor."},
        {"BalanceOneDigitWider", 14, "12345678901|3072|\r\n", "",
         "Error tecnico: 3349\nDesbordamiento del campo numérico. (miembro .014, línea 1, campo 1 = \"12345678901\": "
         "casilla 367)\nIntente nuevamente por favor."},
        {"BalanceOfAThirdDecimal", 14, "1.005|3072|\r\n", "",
         "Error tecnico: 3349\nDesbordamiento del campo numérico. (miembro .014, línea 1, campo 1 = \"1.005\": "
         "casilla 367)\nIntente nuevamente por favor."},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        ASSERT_NO_FATAL_FAILURE(escribeArchivoCon({{caso.miembro, caso.datos}}));
        auto w = preparada();
        w->show();
        ASSERT_TRUE(kvtest::Exec(*estado.dbBase, QStringLiteral("DELETE FROM TMP_F0735RETCAB")));
        if (*caso.totalGuardado) {
            ASSERT_TRUE(kvtest::Exec(*estado.dbBase,
                                     QStringLiteral("INSERT INTO TMP_F0735RETCAB (casilla, tip_doc_ret, num_doc_ret, des_razon, "
                                                    "mto_total, fec_donacion, ind_importa) VALUES ('108', 6, ?, 'PREVIO', ?, "
                                                    "'1899-12-30', '0')"),
                                     {QString::fromLatin1(a), QString::fromLatin1(caso.totalGuardado)}));
        }
        mensajes.shown.clear();
        const QStringList cajasAntes = cajas(*w);
        const QStringList tablasAntes = todasLasTablas();
        importa(*w, false);
        ASSERT_EQ(mensajes.shown.size(), 1) << textos().join('\n').toStdString();
        EXPECT_EQ(mensajes.shown[0].text, QString::fromUtf8(caso.mensaje));
        EXPECT_EQ(mensajes.shown[0].icon, rt::MsgIcon::Critical);
        EXPECT_EQ(cajas(*w), cajasAntes);
        EXPECT_EQ(todasLasTablas(), tablasAntes);
        EXPECT_TRUE(habilitado(*w, ctl::Elemento(ctl::kOptSom, ctl::kSi))); // nothing locked either
    }
}

// A file whose amounts have cents, a zero past them included, imports every amount as the file gives it:
// the agent's header is the sum of its stored lines, box 108 that sum with the other agent's, box 367
// member .014's balance, and once saved the verifier finds the boxes agree with the stored rows.
TEST_F(ImportaDeclaracion, AFileOfCentsStoresItsAmountsAndTheTotalsAreTheirSums)
{
    const QByteArray a = DigitoVerificador(QStringLiteral("2010000001")).toLatin1();
    const QByteArray b = DigitoVerificador(QStringLiteral("2020000002")).toLatin1();
    ASSERT_NO_FATAL_FAILURE(escribeArchivoCon({{4, Retenciones(a, 10, "0.05") + Retenciones(b, 1, "10.010")},
                                               {14, "1,234.400|3072|\r\n300|3073|\r\n"}}));
    auto w = preparada();
    importa(*w);
    EXPECT_EQ(w->TxtValor(108)->text(), QStringLiteral("11"));
    EXPECT_EQ(w->TxtValor(367)->text(), QStringLiteral("1,234"));
    EXPECT_EQ(kvtest::Rows(*estado.dbBase, QStringLiteral("SELECT count(*), min(mto_retenido), max(mto_retenido) FROM TMP_F0731DETRTA "
                                                          "WHERE casilla = '108' AND num_RUC = ?"),
                           {QString::fromLatin1(a)}),
              QStringList{"10|0.05|0.05"});
    EXPECT_EQ(kvtest::Rows(*estado.dbBase, QStringLiteral("SELECT num_doc_ret, mto_total FROM TMP_F0735RETCAB WHERE casilla = '108' "
                                                          "ORDER BY rowid")),
              QStringList({QString::fromLatin1(a) + "|0.50", QString::fromLatin1(b) + "|10.01"}));
    EXPECT_EQ(kvtest::Rows(*estado.dbBase, QStringLiteral("SELECT casilla, Mto_importa FROM TMP_F0735DIFCAS WHERE casilla IN "
                                                          "('108', '367') ORDER BY casilla")),
              QStringList({"108|11", "367|1234"}));

    Marca(*w, ctl::Elemento(ctl::kOptElabora, ctl::kElaboraContribuyente));
    w->Cmdgeneral_Click(ctl::kGrabar);
    ASSERT_EQ(estado.dbBase->scalar(QStringLiteral("SELECT count(*) FROM CAB WHERE DOC_ID_D = ?"), {kRuc}).value().toInt(), 1)
        << textos().join('\n').toStdString();
    w.reset();
    ClaveVerificacion clave;
    clave.docId = kRuc;
    clave.formulario = QStringLiteral("0744");
    clave.anio = QStringLiteral("2012");
    QStringList hallazgos;
    ASSERT_TRUE(VerificaDeclaracion(*estado.dbBase, clave, [&](const QString& h) { hallazgos << h; }));
    EXPECT_TRUE(hallazgos.isEmpty()) << hallazgos.join('\n').toStdString();
}

// An import whose statements fail in turn, each phase, from Aceptar to Salir (a lock another program
// holds, a full disk), then run again from the declaration's button as its message asks: after the
// failure the window's boxes and the tables are both as before the import, or both as a clean run
// leaves them; after the retry both are what a clean run of the same file leaves.
TEST_F(ImportaDeclaracion, AnImportThatFailsAtAnyStatementIsFinishedByARetryAsACleanRun)
{
    auto vacia = [&] {
        for (const char* t : {"TMP_F0731PAGOS", "TMP_F0731PAGCTA", "TMP_F0731DETRTA", "TMPF0741DETRTA", "TMP_F0731RETDET",
                              "TMP_F0735RETCAB", "TMPF0741RETCAB", "TMP_F0731IMPORTA", "TMP_F0735DIFCAS"})
            ASSERT_TRUE(kvtest::Exec(*estado.dbBase, QStringLiteral("DELETE FROM %1").arg(QLatin1String(t))));
    };
    // The import through its window with the failure hook armed from Aceptar on (n = 0: not armed);
    // the statements it ran, and whether the failure fired.
    db::failure::Counts cuentas;
    auto importaArmada = [&](Frm0728& w, long long n, db::failure::Phase fase) {
        bool abierta = false;
        dialogos << [&](QDialog& d) {
            auto* s = qobject_cast<frmSombra*>(&d);
            if (!s)
                return 0;
            abierta = true;
            s->show();
            EXPECT_TRUE(s->CambiaCarpeta(carpeta.path()));
            db::failure::reset();
            if (n > 0)
                db::failure::failAt(n, fase);
            QTest::mouseClick(s->CmdGrabar, Qt::LeftButton);
            QTest::mouseClick(s->CmdCancelar, Qt::LeftButton);
            cuentas = db::failure::counts();
            return d.result();
        };
        QTest::mouseClick(w.Control(ctl::Elemento(ctl::kCmdGeneral, ctl::kImportar)), Qt::LeftButton);
        EXPECT_TRUE(abierta);
        dialogos.clear();
        const bool fallo = db::failure::fired();
        db::failure::reset();
        return fallo;
    };

    ASSERT_NO_FATAL_FAILURE(vacia());
    QStringList cajasAntes, tablasAntes, cajasLimpias, tablasLimpias;
    {
        auto w = preparada();
        w->show();
        cajasAntes = cajas(*w);
        tablasAntes = tablas();
        ASSERT_FALSE(importaArmada(*w, 0, db::failure::Phase::Step));
        cajasLimpias = cajas(*w);
        tablasLimpias = tablas();
    }
    ASSERT_NE(cajasLimpias, cajasAntes);
    ASSERT_NE(tablasLimpias, tablasAntes);
    const db::failure::Counts limpias = cuentas;
    for (db::failure::Phase fase : {db::failure::Phase::Step, db::failure::Phase::Prepare, db::failure::Phase::Commit}) {
        ASSERT_GT(limpias.of(fase), 0);
        for (long long n = 1; n <= limpias.of(fase); ++n) {
            SCOPED_TRACE(QStringLiteral("phase %1, statement %2").arg(int(fase)).arg(n).toStdString());
            ASSERT_NO_FATAL_FAILURE(vacia());
            auto w = preparada();
            w->show();
            ASSERT_EQ(cajas(*w), cajasAntes);
            mensajes.clear();
            ASSERT_TRUE(importaArmada(*w, n, fase));
            const bool comoAntes = cajas(*w) == cajasAntes && tablas() == tablasAntes;
            const bool comoLimpia = cajas(*w) == cajasLimpias && tablas() == tablasLimpias;
            ASSERT_TRUE(comoAntes || comoLimpia) << textos().join('\n').toStdString();
            if (comoAntes) {
                EXPECT_TRUE(std::any_of(mensajes.shown.begin(), mensajes.shown.end(), [](const rt::MessageRequest& m) {
                    return m.text.startsWith(QStringLiteral("Error tecnico: 3043"));
                })) << textos().join('\n').toStdString();
                ASSERT_FALSE(importaArmada(*w, 0, fase));
                EXPECT_EQ(cajas(*w), cajasLimpias);
                EXPECT_EQ(tablas(), tablasLimpias);
            }
            if (HasFailure())
                return;
        }
    }
}

} // namespace
