#include "declaration/store/AlmacenDeclaracion.h"
#include "declaration/store/TablasDeclaracion.h"
#include "declaration/model/DetalleCasillas.h"

#include "BaseDePrueba.h"
#include "VentanaPrueba.h"

#include "platform/db/FailureHook.h"

#include "support/CasosMontos.h"

#include <QDate>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

const QString kRuc = QStringLiteral("10123456789");

class AlmacenTest : public BaseDePrueba {
protected:
    // A declaration with every register table filled, as the registers leave the work copies.
    void llenaTemporales()
    {
        const QDate d1(2012, 5, 1), d2(2012, 2, 10), d3(2012, 1, 1), d4(2012, 1, 15), d5(2012, 2, 12);
        ejecuta(QStringLiteral("INSERT INTO TMP_F0724DIVID VALUES (?, ?, ?, ?, ?)"),
                {QStringLiteral("20100000001"), QStringLiteral("EMPRESA AÑO"), d1, QStringLiteral("1000"), QStringLiteral("41")});
        ejecuta(QStringLiteral("INSERT INTO TMP_F0724EXTRA (des_emp_ext, ind_pais, ind_cargo, ind_operacion, mto_saldo) "
                               "VALUES ('EXT SA', '9249', '01', '02', '500')"));
        ejecuta(QStringLiteral("INSERT INTO TMP_F0728ITF VALUES ('20100000002', 'BANCO', '12')"));
        ejecuta(QStringLiteral("INSERT INTO TMP_F0728RET VALUES (111, '201205', '20100000003', 'AGENTE', '300')"));
        ejecuta(QStringLiteral("INSERT INTO TMP_F0731DETRTA VALUES ('108', 6, '20100000004', '201203', '150', '0')"));
        ejecuta(QStringLiteral("INSERT INTO TMP_F0731FEXT VALUES ('122', '9249', '80')"));
        ejecuta(QStringLiteral("INSERT INTO TMP_F0731NORMAS VALUES ('386', 1, '27', '1996', '19', '700')"));
        ejecuta(QStringLiteral("INSERT INTO TMP_F0731PAGOS VALUES ('133', '201201', '1683', '12345678', ?, '100', '', "
                               "'100', '500', '1')"),
                {d2});
        ejecuta(QStringLiteral("INSERT INTO TMP_F0735RETCAB VALUES ('107', 6, '20100000005', 'CLIENTE SAC', '', '', '', "
                               "'2000', ?, '0')"),
                {d3});
        ejecuta(QStringLiteral("INSERT INTO TMP_F0735RETCAB VALUES ('108', 6, '20100000004', 'PAGADOR', '', '', '', "
                               "'150', ?, '0')"),
                {d3});
        ejecuta(QStringLiteral("INSERT INTO TMP_F0731RETDET VALUES ('107', 6, '20100000005', '201201', 2, '0001', "
                               "'00000123', ?, '2000', '0')"),
                {d4});
        ejecuta(QStringLiteral("INSERT INTO TMP_F0731PAGCTA VALUES ('127', '201201', '0616', '87654321', ?, '0', '0', "
                               "'0', '50', '50', '0', '50', '0')"),
                {d5});
        ejecuta(QStringLiteral("INSERT INTO TMP_F0731CONDOMI VALUES (1, '12345678')"));
        ejecuta(QStringLiteral("INSERT INTO TMP_F0731CONDOMI VALUES (6, '20100000006')"));
        ejecuta(QStringLiteral("INSERT INTO TMP_F0731CONDOMI VALUES (1, '87654321')"));
        ejecuta(QStringLiteral("INSERT INTO TMP_F0731FIDEI VALUES (6, '20100000007', 1, '12345678', 1, '', 2, '', '100.50')"));
        ejecuta(QStringLiteral("INSERT INTO TMP_F0735CORREL VALUES ('107', 3)"));
        ejecuta(QStringLiteral("INSERT INTO TMP_F0735DIFCAS (casilla, Mto_importa) VALUES ('108', '10000')"));
        ejecuta(QStringLiteral("INSERT INTO TMPF0741RETCAB VALUES ('350', '001', 6, '20100000008', 'SAB', '5000', '0')"));
        ejecuta(QStringLiteral("INSERT INTO TMPF0741DETRTA VALUES ('350', '001', 6, '20100000008', '201206', '250', '0')"));
    }

    void llenaVentana(VentanaPrueba& v)
    {
        v.identificacionCompleta();
        v.numRuc = kRuc;
        for (int i = 1; i <= 3; ++i)
            v.conceptos[i] = true;
        v.opciones[Opcion::Por] = 1;
        v.opciones[Opcion::Condomino] = 1;
        v.cajas[100] = QStringLiteral("12,000");
        v.cajas[501] = QStringLiteral("12,000");
        v.cajas[107] = QStringLiteral("100,000");
        v.cajas[507] = QStringLiteral("(17,520)");
        v.cajas[108] = QStringLiteral("10,000");
        v.cajas[120] = QStringLiteral("1,234");
        v.cajas[166] = QStringLiteral("0");
        v.cajas[168] = QStringLiteral("0");
        v.cajas[366] = QStringLiteral("0");
        v.cajas[350] = QStringLiteral("5,000");
        v.cajas[302] = QStringLiteral("00012345");
        v.cajas[817] = QStringLiteral("BENEFICIARIO CON NOMBRE LARGO");  // 29 characters
        v.cajas[818] = QStringLiteral("SEGUNDO BENEFICIARIO DE LA AMA"); // the 30 characters it holds
        v.cajas[811] = QStringLiteral("PEREZ");
        v.combos[204] = QStringLiteral("06  -  REG. UNICO DE CONTRIBUYENTES");
        v.combos[kComboProfesion] = QStringLiteral("06     PROFESOR");
        v.fecha = QStringLiteral("14/02/1970");
        v.importe = QStringLiteral("0");
        v.totalFid = QStringLiteral("100.50");
    }

    QString casilla(const QString& n)
    {
        const QVariant v = escalar(QStringLiteral("SELECT I_VALOR FROM DET WHERE DOC_ID_D=? AND CASILLA=?"), {kRuc, n});
        return v.isNull() ? QStringLiteral("<sin fila>") : v.toString();
    }
    QString temporales()
    {
        QString out;
        for (const QString& t : TablasTemporales())
            out += t + QLatin1Char(':') + filas(QStringLiteral("SELECT * FROM ") + t + QStringLiteral(" ORDER BY 1, 2")).join(QLatin1Char(';'))
                   + QLatin1Char('\n');
        return out;
    }
    QString permanentes()
    {
        QString out;
        for (const TablaDetalle& t : TablasDetalle())
            out += QLatin1String(t.tabla) + QLatin1Char(':')
                   + filas(QStringLiteral("SELECT * FROM ") + QLatin1String(t.tabla) + QStringLiteral(" ORDER BY 5, 6"))
                         .join(QLatin1Char(';'))
                   + QLatin1Char('\n');
        out += filas(QStringLiteral("SELECT * FROM DET ORDER BY CASILLA")).join(QLatin1Char('\n'));
        out += filas(QStringLiteral("SELECT * FROM CAB")).join(QLatin1Char('\n'));
        return out;
    }
    bool mostrado(const QString& texto) const { return mensajes.showed(texto); }

    // A declaration saved, then changed without a new save: work income unticked in the window, box
    // 100 retyped and a payment changed in the work table.
    void grabadaYCambiada(VentanaPrueba& v)
    {
        llenaTemporales();
        llenaVentana(v);
        {
            AlmacenDeclaracion almacen(estado, v);
            ASSERT_TRUE(almacen.GrabarForm());
        }
        v.conceptos[2] = false;
        v.cajas[100] = QStringLiteral("99,999");
        ejecuta(QStringLiteral("UPDATE TMP_F0731PAGOS SET mto_trib='777'"));
    }
};

TEST_F(AlmacenTest, SaveWritesHeaderBoxRowsAndDetailRows)
{
    llenaTemporales();
    VentanaPrueba v;
    llenaVentana(v);
    v.cajas[515] = QStringLiteral("12,345.60");
    v.cajas[203] = QStringLiteral("__/__/____");
    AlmacenDeclaracion almacen(estado, v);
    ASSERT_TRUE(almacen.GrabarForm());

    // Box rows: amounts in whole units, texts as typed, names split, pseudo-boxes.
    const QList<QPair<const char*, const char*>> esperadas = {
        {"100", "12000"}, {"507", "-17520"}, {"120", "1234"}, {"302", "00012345"}, {"204", "6"}, {"025", "06"}, {"171", "111"}, {"871", "0"}, {"005", "0"}, {"002", "10123456789"}, {"007", "2012"}, {"721", "1.0"}, {"599", "E"}, {"234", "14/02/1970"}, {"790", "07/01/2013"}, {"552", "1"}, {"556", "1"}, {"559", "1"}, {"560", "0"}, {"561", "0"}, {"027", "2"}, {"554", "0"}, {"553", "101"}, {"817", "BENEFICIARIO CO"}, {"827", "N NOMBRE LARGO"}, {"818", "SEGUNDO BENEFIC"}, {"891", "IARIO DE LA AMA"}, {"400", "1"}, {"401", "12345678"}, {"404", "1"}, {"405", "87654321"}, {"406", "<sin fila>"}, {"170", "<sin fila>"}, {"102", "<sin fila>"}, {"012", "<sin fila>"}, {"515", "12346"}, {"203", "<sin fila>"}};
    for (const auto& [n, valor] : esperadas)
        EXPECT_EQ(casilla(QLatin1String(n)), QLatin1String(valor)) << n;
    EXPECT_EQ(filas(QStringLiteral("SELECT idcasilla FROM DET WHERE idcasilla<>'01' ORDER BY CASILLA")),
              (QStringList{QStringLiteral("05"), QStringLiteral("05"), QStringLiteral("05")}));
    // The control code of one row, worked out by hand: 6 + 10123456789 + 2012 + 744 + 0 + 100 =
    // 10123459651; then "12000", "01" and the state "0" character by character: 725 + 146 + 48.
    EXPECT_EQ(escalar(QStringLiteral("SELECT cNumero FROM DET WHERE CASILLA='100'")).toString(), QStringLiteral("651919"));

    // Header: cash payment, not rectifying, consistency state stored.
    EXPECT_EQ(filas(QStringLiteral("SELECT tip_doc_d, bcolibrad, nrocheque, cheque, efectivo, rectifica FROM CAB")),
              QStringList{QStringLiteral("6| | | |0|0")});
    EXPECT_FALSE(escalar(QStringLiteral("SELECT estado FROM CAB")).isNull());

    // Detail rows: the key, the work fields in order and the control code.
    EXPECT_EQ(filas(QStringLiteral("SELECT * FROM F0731CONDOMI ORDER BY num_RUC")).size(), 3);
    const QStringList dividendo = filas(QStringLiteral("SELECT * FROM F0724DIVIDEND"));
    ASSERT_EQ(dividendo.size(), 1);
    EXPECT_TRUE(dividendo.first().startsWith(QStringLiteral("6|10123456789|2012|0744|20100000001|EMPRESA AÑO|")));
    EXPECT_EQ(escalar(QStringLiteral("SELECT count(*) FROM F0731IMPORTA")).toInt(), 0);
    // Every stored detail row carries the control code of its own values.
    for (const TablaDetalle& t : TablasDetalle()) {
        auto rs = base().openRecordset(QStringLiteral("SELECT * FROM ") + QLatin1String(t.tabla)).take();
        ASSERT_FALSE(rs->Eof()) << t.tabla;
        for (; !rs->Eof(); rs->MoveNext())
            EXPECT_EQ(rs->Fields(rs->FieldCount() - 1).toString(), NumeroControlRegistro(*rs, t.indice)) << t.tabla;
    }
    EXPECT_FALSE(v.cambios);
    EXPECT_EQ(v.cargaIdent, 1);
}

TEST_F(AlmacenTest, RoundTripGivesSameBoxesRowsAndCodes)
{
    llenaTemporales();
    VentanaPrueba v;
    llenaVentana(v);
    v.opciones[Opcion::Rectifica] = 1;
    {
        AlmacenDeclaracion almacen(estado, v);
        ASSERT_TRUE(almacen.GrabarForm());
    }
    const QString trabajo = temporales();
    const QString guardado = permanentes();

    // Saving twice gives the same rows and control codes.
    {
        AlmacenDeclaracion almacen(estado, v);
        ASSERT_TRUE(almacen.GrabarForm());
    }
    EXPECT_EQ(permanentes(), guardado);

    // Reopening fills the same work copies and boxes.
    VentanaPrueba otra;
    AlmacenDeclaracion almacen(estado, otra);
    ASSERT_TRUE(AbreComoLaVentana(estado, almacen, otra));
    EXPECT_EQ(temporales(), trabajo);
    for (int n : {100, 501, 107, 507, 108, 120, 166, 168, 366, 350, 302, 811, 817, 818})
        EXPECT_EQ(otra.Texto(n), n == 818 ? v.Texto(n).left(30) : v.Texto(n)) << n;
    EXPECT_EQ(otra.numRuc, kRuc);
    EXPECT_EQ(otra.fecha, v.fecha);
    EXPECT_EQ(otra.forma, QStringLiteral("E"));
    EXPECT_EQ(otra.combos.value(204).left(2), QStringLiteral("06"));
    EXPECT_EQ(otra.combos.value(kComboProfesion).left(2), QStringLiteral("06"));
    for (Opcion g : {Opcion::Rectifica, Opcion::Por, Opcion::Elabora, Opcion::Condomino, Opcion::Exonera,
                     Opcion::Inafecta, Opcion::Inmueble})
        EXPECT_EQ(otra.OpcionElegida(g), v.OpcionElegida(g));
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(otra.conceptos[i]);
    // The work-box amounts are recomputed after they are placed.
    EXPECT_EQ(otra.calculos.mid(0, 6), (QList<int>{507, 508, 509, 510, 511, 512}));
    EXPECT_FALSE(otra.cargando);
}

// The declaration is changed exactly when a save would write something other than what is stored:
// a box shown in another form, or the date of the last save, is no change; a value in a box, an
// option or a register's work copy is. The question leaves the window, the work copies and the
// stored rows as they were, and shows nothing.
TEST_F(AlmacenTest, ChangedIsWhatASaveWouldWriteOtherwise)
{
    llenaTemporales();
    VentanaPrueba v;
    llenaVentana(v);
    // The comparison with the personalised file writes its work copy.
    v.opciones[Opcion::Som] = 1;
    ejecuta(QStringLiteral("INSERT INTO TMP_F0731IMPORTA VALUES (6, ?, '2012', '0744')"), {kRuc});
    {
        AlmacenDeclaracion almacen(estado, v);
        ASSERT_TRUE(almacen.GrabarForm());
    }
    const QString trabajo = temporales();
    const QString guardado = permanentes();
    const VentanaPrueba original = v;
    const QVariant fecha = escalar(QStringLiteral("SELECT fec_pro FROM CAB"));
    struct Caso {
        const char* que;
        std::function<void()> cambia;
        bool cambiada;
    };
    const QList<Caso> casos = {
        {"nothing", [] {}, false},
        {"a box as it shows while typed in", [&] { v.cajas[107] = QStringLiteral("100000"); }, false},
        {"a box with its cents", [&] { v.cajas[108] = QStringLiteral("10,000.00"); }, false},
        {"another date of saving", [&] { ejecuta(QStringLiteral("UPDATE CAB SET fec_pro='01/01/2012'")); }, false},
        {"a box's value", [&] { v.cajas[100] = QStringLiteral("12,001"); }, true},
        {"a name's letter case", [&] { v.cajas[811] = QStringLiteral("Perez"); }, true},
        {"an option", [&] { v.opciones[Opcion::Rectifica] = 1; }, true},
        {"the payment method", [&] { v.forma = QStringLiteral("C"); }, true},
        {"a line of a register", [&] { ejecuta(QStringLiteral("UPDATE TMP_F0731PAGOS SET mto_trib='100.01'")); }, true},
        {"a line deleted", [&] { ejecuta(QStringLiteral("DELETE FROM TMP_F0731CONDOMI WHERE num_RUC='87654321'")); }, true},
        {"an income type unticked", [&] { v.conceptos[2] = false; }, true},
        // Its rows alone would hold the same halves.
        {"a name longer than its rows", [&] { v.cajas[818] = QStringLiteral("SEGUNDO BENEFICIARIO DE LA AMAZONIA"); }, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        c.cambia();
        const QString trabajoCambiado = temporales();
        const QString guardadoCambiado = permanentes();
        const QMap<int, QString> cajas = v.cajas;
        mensajes.clear();
        AlmacenDeclaracion almacen(estado, v);
        const Lectura<bool> cambiada = almacen.HayCambios();
        ASSERT_TRUE(cambiada.ok()) << cambiada.error().description.toStdString();
        EXPECT_EQ(*cambiada, c.cambiada);
        EXPECT_TRUE(mensajes.shown.isEmpty()) << mensajes.texts().join('\n').toStdString();
        EXPECT_EQ(temporales(), trabajoCambiado);
        EXPECT_EQ(permanentes(), guardadoCambiado);
        EXPECT_EQ(v.cajas, cajas);
        EXPECT_TRUE(v.escrituras.isEmpty()) << v.escrituras.join(u',').toStdString();
        // Back as saved.
        v = original;
        ejecuta(QStringLiteral("DELETE FROM TMP_F0731CONDOMI"));
        ejecuta(QStringLiteral("INSERT INTO TMP_F0731CONDOMI SELECT tip_doc_con, num_RUC FROM F0731CONDOMI ORDER BY rowid"));
        ejecuta(QStringLiteral("UPDATE TMP_F0731PAGOS SET mto_trib=(SELECT mto_trib FROM F0731PAGOS)"));
        ejecuta(QStringLiteral("UPDATE CAB SET fec_pro=?"), {fecha});
        ASSERT_EQ(temporales(), trabajo);
        ASSERT_EQ(permanentes(), guardado);
    }

    // A sent declaration's save writes only its order number, asked about on its own.
    v.cajas[100] = QStringLiteral("1");
    estado.bEnviada = true;
    {
        AlmacenDeclaracion almacen(estado, v);
        const Lectura<bool> cambiada = almacen.HayCambios();
        ASSERT_TRUE(cambiada.ok());
        EXPECT_FALSE(*cambiada);
    }
    estado.bEnviada = false;

    // A statement that fails gives its error, and leaves everything as it was.
    for (long long n : {1, 5, 40}) {
        db::failure::failAt(n);
        AlmacenDeclaracion almacen(estado, v);
        const Lectura<bool> cambiada = almacen.HayCambios();
        const bool fallo = db::failure::fired();
        db::failure::reset();
        EXPECT_TRUE(fallo) << n;
        EXPECT_FALSE(cambiada.ok()) << n;
        EXPECT_EQ(temporales(), trabajo) << n;
        EXPECT_EQ(permanentes(), guardado) << n;
    }
}

TEST_F(AlmacenTest, FailureAtAnyStepLeavesTheStoredDeclarationAsItWas)
{
    // A changed declaration whose save fails.
    VentanaPrueba v;
    ASSERT_NO_FATAL_FAILURE(grabadaYCambiada(v));
    auto conTexto = [](const QMap<int, QString>& cajas) {
        QMap<int, QString> r;
        for (auto it = cajas.cbegin(); it != cajas.cend(); ++it)
            if (!it.value().isEmpty())
                r.insert(it.key(), it.value());
        return r;
    };
    const QMap<int, QString> pantalla = conTexto(v.cajas);
    const QString antes = volcado();
    // The database file itself, with every committed change checkpointed into it.
    auto bytes = [&] {
        (void)estado.dbBase->scalar(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")).value();
        QFile f(estado.dbBase->path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray archivo = bytes();
    ASSERT_FALSE(archivo.isEmpty());

    const QStringList pasos = {QStringLiteral("cabecera"), QStringLiteral("casillas"),
                               QStringLiteral("seudocasillas"), QStringLiteral("comparacion"),
                               QStringLiteral("copias"), QStringLiteral("tipos de renta"),
                               QStringLiteral("copias finales"), QStringLiteral("condominos"),
                               QStringLiteral("archivo personalizado"), QStringLiteral("estado"),
                               QStringLiteral("confirmacion")};
    for (const QString& falla : pasos) {
        mensajes.shown.clear();
        AlmacenDeclaracion almacen(estado, v);
        QStringList corridos;
        almacen.antesDePaso = [&](const QString& p) {
            corridos << p;
            return p == falla ? db::DbError::make(db::jet::CouldNotUpdateLocked) : db::DbError{};
        };
        EXPECT_FALSE(almacen.GrabarForm()) << falla.toStdString();
        EXPECT_EQ(corridos.last(), falla);
        EXPECT_EQ(volcado(), antes) << falla.toStdString();
        EXPECT_TRUE(bytes() == archivo) << falla.toStdString();
        EXPECT_EQ(conTexto(v.cajas), pantalla) << falla.toStdString();
        EXPECT_TRUE(mostrado(QStringLiteral("Registro bloqueado. Intente luego"))) << falla.toStdString();
        EXPECT_FALSE(mostrado(QStringLiteral("Toda la información del formulario fue grabada satisfactoriamente.")));
    }
    // A statement refused by the database in the middle of the detail copies.
    ejecuta(QStringLiteral("CREATE TRIGGER falla_copia BEFORE INSERT ON F0741DETRTA BEGIN "
                           "SELECT RAISE(ABORT, 'JET3260:F0741DETRTA'); END"));
    {
        AlmacenDeclaracion almacen(estado, v);
        EXPECT_FALSE(almacen.GrabarForm());
    }
    ejecuta(QStringLiteral("DROP TRIGGER falla_copia"));
    EXPECT_EQ(volcado(), antes);
    EXPECT_EQ(v.cierra, 0);
    EXPECT_EQ(escalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

// Every statement of the save fails in turn, from the first read to the COMMIT: each time the
// failure is reported and the database file stays byte for byte as it was.
TEST_F(AlmacenTest, FailureAtEachStatementOfTheSaveLeavesTheDatabaseAsItWas)
{
    VentanaPrueba v;
    ASSERT_NO_FATAL_FAILURE(grabadaYCambiada(v));
    auto bytes = [&] {
        (void)estado.dbBase->scalar(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")).value();
        QFile f(estado.dbBase->path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    auto informado = [&] {
        for (const auto& m : mensajes.shown)
            if (m.text.contains(QStringLiteral("3043")))
                return true;
        return false;
    };

    QString antes;
    for (const auto fase : {db::failure::Phase::Step, db::failure::Phase::Prepare}) {
        antes = volcado();
        const QByteArray archivo = bytes();
        ASSERT_FALSE(archivo.isEmpty());
        long long n = 1;
        for (;; ++n) {
            mensajes.shown.clear();
            bool grabado = false;
            bool fallo = false;
            {
                AlmacenDeclaracion almacen(estado, v);
                db::failure::failAt(n, fase);
                grabado = almacen.GrabarForm();
                fallo = db::failure::fired();
                db::failure::reset();
            }
            if (!fallo) {
                // Past the last statement: the save runs whole.
                EXPECT_TRUE(grabado);
                break;
            }
            EXPECT_FALSE(grabado) << n;
            EXPECT_TRUE(informado()) << n;
            EXPECT_EQ(volcado(), antes) << n;
            EXPECT_TRUE(bytes() == archivo) << n;
            EXPECT_EQ(escalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok")) << n;
            if (HasFailure())
                return;
        }
        EXPECT_GT(n, 50);
        RecordProperty(fase == db::failure::Phase::Step ? "sentencias" : "preparaciones", int(n - 1));
        std::printf("save: %lld %s\n", n - 1, fase == db::failure::Phase::Step ? "statements run" : "preparations");
        // Something to write again for the next phase.
        v.cajas[100] = QStringLiteral("88,888");
        ejecuta(QStringLiteral("UPDATE TMP_F0731PAGOS SET mto_trib='555'"));
    }

    // The COMMIT itself refused.
    antes = volcado();
    mensajes.shown.clear();
    AlmacenDeclaracion almacen(estado, v);
    db::failure::failAt(1, db::failure::Phase::Commit);
    EXPECT_FALSE(almacen.GrabarForm());
    EXPECT_TRUE(db::failure::fired());
    db::failure::reset();
    EXPECT_TRUE(informado());
    EXPECT_EQ(volcado(), antes);
}

// Names are refused by their box when their rows cannot hold them, before anything is written:
// never cut without a word, never a database error in the middle of the save.
TEST_F(AlmacenTest, NamesLongerThanTheirRowsAreRefusedByTheirBox)
{
    llenaTemporales();
    VentanaPrueba v;
    llenaVentana(v);
    AlmacenDeclaracion almacen(estado, v);
    const int ancho = almacen.AnchoValorCasilla();
    ASSERT_EQ(ancho, 100);
    EXPECT_EQ(almacen.AnchoNumeroOrden(), 10);
    struct Caso {
        int casilla, largo, admite;
    };
    for (const Caso& c : {Caso{811, ancho + 1, ancho}, Caso{813, ancho + 1, ancho}, Caso{890, ancho + 1, ancho},
                          Caso{817, 31, 30}, Caso{821, 31, 30}, Caso{825, 31, 30}}) {
        EXPECT_EQ(almacen.LargoMaximoNombre(c.casilla), c.admite) << c.casilla;
        mensajes.shown.clear();
        VentanaPrueba larga;
        llenaVentana(larga);
        larga.cajas[c.casilla] = QString(c.largo, QLatin1Char('N'));
        AlmacenDeclaracion otro(estado, larga);
        EXPECT_FALSE(otro.GrabarForm()) << c.casilla;
        ASSERT_EQ(mensajes.shown.size(), 1) << c.casilla;
        EXPECT_EQ(mensajes.shown[0].text,
                  QStringLiteral("El nombre de la casilla %1 no puede tener más de %2 caracteres.").arg(c.casilla).arg(c.admite));
        EXPECT_EQ(escalar(QStringLiteral("SELECT count(*) FROM CAB")).toInt(), 0);
    }
    EXPECT_EQ(almacen.LargoMaximoNombre(816), 0);
    EXPECT_EQ(almacen.LargoMaximoNombre(302), 0);

    // At their limits they are stored whole.
    v.cajas[811] = QString(ancho, QLatin1Char('P'));
    v.cajas[817] = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ1234");
    ASSERT_TRUE(almacen.GrabarForm());
    EXPECT_EQ(casilla(QStringLiteral("811")), QString(ancho, QLatin1Char('P')));
    EXPECT_EQ(casilla(QStringLiteral("817")) + casilla(QStringLiteral("827")), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ1234"));
}

TEST_F(AlmacenTest, UntickedIncomeTypeLosesBoxesAndRegisterRows)
{
    llenaTemporales();
    VentanaPrueba v;
    llenaVentana(v);
    v.conceptos[2] = false;
    v.cajas[518] = QStringLiteral("5,000");
    v.registrar = true;
    AlmacenDeclaracion almacen(estado, v);
    ASSERT_TRUE(almacen.GrabarForm());
    for (const char* n : {"107", "507", "108", "120", "168", "144", "145", "146"})
        EXPECT_EQ(casilla(QLatin1String(n)), QStringLiteral("<sin fila>")) << n;
    EXPECT_TRUE(v.Texto(107).isEmpty());
    EXPECT_TRUE(v.escrituras.contains(QStringLiteral("168=")));
    EXPECT_EQ(casilla(QStringLiteral("518")), QStringLiteral("5000"));
    EXPECT_EQ(casilla(QStringLiteral("100")), QStringLiteral("12000"));
    // Register rows of the work boxes are gone from the work copies and the detail tables.
    for (const char* t : {"TMP_F0735RETCAB", "TMP_F0731RETDET", "TMP_F0731DETRTA", "TMP_F0731FEXT",
                          "TMP_F0731PAGCTA", "F0735RETCAB", "F0731RETDET", "F0731DETRTA", "F0731PAGCTA"})
        EXPECT_EQ(escalar(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(t)).toInt(), 0) << t;
    // First-category payments stay.
    EXPECT_EQ(escalar(QStringLiteral("SELECT count(*) FROM F0731PAGOS")).toInt(), 1);
    EXPECT_TRUE(mostrado(QStringLiteral("La información del formulario fue grabada con inconsistencias.\nEn estas "
                                        "condiciones no podrá ser enviado a TAVRO.")));
    EXPECT_EQ(escalar(QStringLiteral("SELECT estado FROM CAB")).toInt(), 9);
}

TEST_F(AlmacenTest, PersonalisedFileComparisonAndMarker)
{
    VentanaPrueba v;
    llenaVentana(v);
    v.opciones[Opcion::Som] = 1;
    ejecuta(QStringLiteral("INSERT INTO TMP_F0731IMPORTA VALUES (6, ?, '2012', '0744')"), {kRuc});
    struct Caso {
        const char* casilla;
        const char* importado;
        const char* texto;
        const char* declarado;
        const char* dif;
    };
    const Caso casos[] = {
        {"108", "10000", "10,000", "10000", "0"},
        {"107", "500", "", "<null>", "1"},
        {"100", "-12000", "(12,000)", "12000", "0"},
        {"111", "0", "", "<null>", "0"},
    };
    for (const auto& c : casos) {
        ejecuta(QStringLiteral("INSERT INTO TMP_F0735DIFCAS (casilla, Mto_importa) VALUES (?, ?)"),
                {QLatin1String(c.casilla), QLatin1String(c.importado)});
        v.cajas[QString::fromLatin1(c.casilla).toInt()] = QString::fromUtf8(c.texto);
    }
    AlmacenDeclaracion almacen(estado, v);
    ASSERT_TRUE(almacen.GrabarForm());
    for (const auto& c : casos)
        EXPECT_EQ(filas(QStringLiteral("SELECT Mto_declar, Ind_diferen FROM F0735DIFCAS WHERE casilla=?"),
                        {QLatin1String(c.casilla)}),
                  QStringList{QLatin1String(c.declarado) + QLatin1Char('|') + QLatin1String(c.dif)})
            << c.casilla;
    EXPECT_EQ(casilla(QStringLiteral("554")), QStringLiteral("1"));
    EXPECT_EQ(casilla(QStringLiteral("170")), QStringLiteral("0"));
    EXPECT_EQ(casilla(QStringLiteral("378")), QStringLiteral("10000"));
    EXPECT_EQ(casilla(QStringLiteral("377")), QStringLiteral("500"));
    EXPECT_EQ(escalar(QStringLiteral("SELECT count(*) FROM F0731IMPORTA")).toInt(), 1);
    EXPECT_FALSE(almacen.ComparaMontos(QStringLiteral("999"), QStringLiteral("5")));
}

TEST_F(AlmacenTest, PersonalisedFileWithoutImportedAmountsTurnsTheOptionOff)
{
    VentanaPrueba v;
    llenaVentana(v);
    v.opciones[Opcion::Som] = 1;
    ejecuta(QStringLiteral("INSERT INTO TMP_F0731IMPORTA VALUES (6, ?, '2012', '0744')"), {kRuc});
    AlmacenDeclaracion almacen(estado, v);
    ASSERT_TRUE(almacen.GrabarForm());
    EXPECT_EQ(casilla(QStringLiteral("554")), QStringLiteral("0"));
    EXPECT_EQ(casilla(QStringLiteral("170")), QStringLiteral("<sin fila>"));
    EXPECT_EQ(v.OpcionElegida(Opcion::Som), 0);
}

TEST_F(AlmacenTest, IdentificationFindingStopsTheSaveBeforeWriting)
{
    VentanaPrueba v;
    llenaVentana(v);
    v.opciones.remove(Opcion::Rectifica);
    const QString antes = volcado();
    AlmacenDeclaracion almacen(estado, v);
    EXPECT_FALSE(almacen.GrabarForm());
    EXPECT_EQ(volcado(), antes);
    EXPECT_TRUE(mostrado(QStringLiteral("Indique si es rectificatoria")));
}

TEST_F(AlmacenTest, CoOwnerBoxesFollowTheWorkCopy)
{
    llenaTemporales();
    VentanaPrueba v;
    llenaVentana(v);
    AlmacenDeclaracion almacen(estado, v);
    ASSERT_TRUE(almacen.GrabarForm());
    EXPECT_EQ(casilla(QStringLiteral("405")), QStringLiteral("87654321"));
    ejecuta(QStringLiteral("DELETE FROM TMP_F0731CONDOMI WHERE num_RUC='12345678'"));
    ASSERT_TRUE(almacen.GrabarForm());
    EXPECT_EQ(filas(QStringLiteral("SELECT CASILLA FROM DET WHERE CASILLA BETWEEN '400' AND '499' ORDER BY CASILLA")),
              (QStringList{QStringLiteral("400"), QStringLiteral("401"), QStringLiteral("402"), QStringLiteral("403")}));
    // More than fifty co-owners never reach the real boxes from 500 on.
    for (int i = 0; i < 60; ++i)
        ejecuta(QStringLiteral("INSERT INTO TMP_F0731CONDOMI VALUES (1, ?)"), {QStringLiteral("7%1").arg(i, 7, 10, QLatin1Char('0'))});
    ASSERT_TRUE(almacen.GrabarForm());
    EXPECT_EQ(casilla(QStringLiteral("499")).isEmpty(), false);
    EXPECT_EQ(casilla(QStringLiteral("500")), QStringLiteral("<sin fila>"));
}

TEST_F(AlmacenTest, VersionBoxFollowsParameter856)
{
    VentanaPrueba v;
    llenaVentana(v);
    AlmacenDeclaracion almacen(estado, v);
    ejecuta(QStringLiteral("UPDATE PARAM SET Funcion='1.0 07/01/2013        ' WHERE Numero='856'"));
    ASSERT_TRUE(almacen.GrabarForm());
    EXPECT_EQ(casilla(QStringLiteral("790")), QStringLiteral("<sin fila>"));
    ejecuta(QStringLiteral("UPDATE PARAM SET Funcion='1.1 09/02/2013     791' WHERE Numero='856'"));
    ASSERT_TRUE(almacen.GrabarForm());
    EXPECT_EQ(casilla(QStringLiteral("791")), QStringLiteral("09/02/2013"));
}

TEST_F(AlmacenTest, ChequePaymentFillsHeaderAndBankBoxes)
{
    VentanaPrueba v;
    llenaVentana(v);
    v.forma = QStringLiteral("C");
    v.banco = QStringLiteral("53");
    v.cheque = QStringLiteral("00458812");
    v.importe = QStringLiteral("1,250");
    AlmacenDeclaracion almacen(estado, v);
    ASSERT_TRUE(almacen.GrabarForm());
    EXPECT_EQ(filas(QStringLiteral("SELECT bcolibrad, nrocheque, cheque, efectivo FROM CAB")),
              QStringList{QStringLiteral("53|00458812|1250|")});
    EXPECT_EQ(casilla(QStringLiteral("015")), QStringLiteral("53"));
    EXPECT_EQ(casilla(QStringLiteral("012")), QStringLiteral("00458812"));
    EXPECT_EQ(casilla(QStringLiteral("598")), QStringLiteral("1250"));

    // Reopening restores the cheque data from the header.
    VentanaPrueba otra;
    otra.forma = QStringLiteral("XX");
    AlmacenDeclaracion abre(estado, otra);
    (void)abre.CargarCab();
    EXPECT_EQ(otra.forma, QStringLiteral("C"));
    EXPECT_EQ(otra.banco, QStringLiteral("53"));
    EXPECT_EQ(otra.cheque, QStringLiteral("00458812"));
    // Read back in the form the computation gives it.
    EXPECT_EQ(otra.importe, QStringLiteral("1,250"));
}

TEST_F(AlmacenTest, PlacingStoredValuesByBoxOrder)
{
    // Rows stored out of order, a box the window lacks and an amount that is no number.
    auto fila = [&](const char* n, const QString& valor) {
        ejecuta(QStringLiteral("INSERT INTO DET VALUES (6, ?, '2012', '0744', 0, ?, ?, '01', 0, '000000')"),
                {kRuc, QLatin1String(n), valor});
    };
    fila("827", QStringLiteral("OTRO LADO"));
    fila("817", QStringLiteral("NOMBRE PARTIDO "));
    fila("892", QStringLiteral("FIN"));
    fila("820", QStringLiteral("ARRENDADOR LARG"));
    fila("507", QStringLiteral("-17520"));
    fila("373", QStringLiteral("55"));
    fila("120", QStringLiteral("1234"));
    fila("151", QStringLiteral("abc"));
    fila("171", QStringLiteral("101"));
    fila("301", QStringLiteral("1"));
    fila("025", QStringLiteral("6"));
    fila("404", QStringLiteral("1"));
    VentanaPrueba v;
    AlmacenDeclaracion almacen(estado, v);
    (void)almacen.ColocaValores();
    EXPECT_EQ(v.Texto(817), QStringLiteral("NOMBRE PARTIDO OTRO LADO"));
    EXPECT_EQ(v.Texto(820), QStringLiteral("ARRENDADOR LARGFIN"));
    EXPECT_EQ(v.Texto(507), QStringLiteral("(17,520)"));
    EXPECT_EQ(v.Texto(120), QStringLiteral("1,234"));
    EXPECT_FALSE(v.cajas.contains(373));
    // The amount that is no number goes in as stored, named, and marked for the rules and the save.
    EXPECT_EQ(v.Texto(151), QStringLiteral("abc"));
    EXPECT_TRUE(std::any_of(mensajes.shown.begin(), mensajes.shown.end(), [](const rt::MessageRequest& m) {
        return m.text.startsWith(QStringLiteral("Error : 3421 ")) && m.text.contains(QStringLiteral("(casilla 151)"));
    })) << mensajes.texts().join('\n').toStdString();
    EXPECT_FALSE(v.cajas.contains(404));
    EXPECT_TRUE(v.conceptos[1] && !v.conceptos[2] && v.conceptos[3]);
    EXPECT_EQ(v.combos.value(301).left(2), QStringLiteral("01"));
    EXPECT_EQ(v.combos.value(kComboProfesion).left(2), QStringLiteral("06"));
}

TEST_F(AlmacenTest, OrphanLinesOfBoxes107And108AreRemoved)
{
    const QDate d(2012, 1, 1);
    ejecuta(QStringLiteral("INSERT INTO TMP_F0735RETCAB VALUES ('107', 6, '20100000005', 'VIVO', '', '', '', '1', ?, '0')"), {d});
    ejecuta(QStringLiteral("INSERT INTO TMP_F0735RETCAB VALUES ('108', 6, '20100000004', 'VIVO', '', '', '', '1', ?, '0')"), {d});
    for (const char* num : {"20100000005", "20100000009"})
        for (const char* cp : {"00000001", "00000002"})
            ejecuta(QStringLiteral("INSERT INTO TMP_F0731RETDET VALUES ('107', 6, ?, '201201', 2, '0001', ?, ?, '1', '0')"),
                    {QLatin1String(num), QLatin1String(cp), d});
    // A payer number with a quote in it is a value like any other.
    for (const char* num : {"20100000004", "2010'000009"})
        ejecuta(QStringLiteral("INSERT INTO TMP_F0731DETRTA VALUES ('108', 6, ?, '201201', '1', '0')"), {QLatin1String(num)});
    VentanaPrueba v;
    AlmacenDeclaracion almacen(estado, v);
    almacen.BorroDetSinCab(QStringLiteral("107"));
    almacen.BorroDetSinCab108(QStringLiteral("108"));
    EXPECT_EQ(filas(QStringLiteral("SELECT DISTINCT num_doc_ret FROM TMP_F0731RETDET")),
              QStringList{QStringLiteral("20100000005")});
    EXPECT_EQ(filas(QStringLiteral("SELECT num_RUC FROM TMP_F0731DETRTA")), QStringList{QStringLiteral("20100000004")});
    EXPECT_EQ(escalar(QStringLiteral("SELECT count(*) FROM TMP_F0731RETDET")).toInt(), 2);
}

TEST_F(AlmacenTest, SentDeclarationOpensFromItsVersionAndRegistersTheOrderNumber)
{
    // Two sent versions; only "002" is read.
    for (const char* correl : {"001", "002"}) {
        ejecuta(QStringLiteral("INSERT INTO HCAB (tip_doc_d, DOC_ID_D, periodo, Formulario, Correl, Semana, estado, "
                               "control, cNumero) VALUES (6, ?, '2012', '0744', ?, 0, 1, '12345678', '000000')"),
                {kRuc, QLatin1String(correl)});
        ejecuta(QStringLiteral("INSERT INTO HF0731PAGOS VALUES (6, ?, '2012', '0744', ?, '133', '201201', '1683', ?, "
                               "'2012-02-10', '100', '0', '100', '500', '1', '000000')"),
                {kRuc, QLatin1String(correl), QLatin1String(correl) + QStringLiteral("45678")});
        ejecuta(QStringLiteral("INSERT INTO HDET VALUES (6, ?, '2012', '0744', ?, 0, '100', ?, '01', 0, '000000')"),
                {kRuc, QLatin1String(correl), QLatin1String(correl)});
    }
    estado.bEnviada = true;
    estado.sCorrel = QStringLiteral("002");
    estado.sNroControl = QStringLiteral("12345678");
    VentanaPrueba v;
    AlmacenDeclaracion almacen(estado, v);
    ASSERT_TRUE(AbreComoLaVentana(estado, almacen, v));
    EXPECT_EQ(filas(QStringLiteral("SELECT num_ord, ind_importa FROM TMP_F0731PAGOS")),
              QStringList{QStringLiteral("00245678|1")});
    EXPECT_EQ(v.Texto(100), QStringLiteral("2"));
    EXPECT_EQ(v.orden, QStringLiteral("0"));

    // The order number: refusals, then the registration with its verifier digits.
    const QString bueno = QStringLiteral("87654321");
    const QString verifica = CalculaVerificador(estado.sNroControl, bueno);
    struct Caso {
        QString orden, verifica, mensaje;
    } rechazos[] = {
        {QStringLiteral("8765432"), verifica, QStringLiteral("     El número de orden no es válido")},
        {QStringLiteral("07654321"), verifica, QStringLiteral("El número de orden no puede empezar con cero")},
        {bueno, verifica + QLatin1Char(' '), QStringLiteral("     El dígito Verificador es incorrecto")},
        // Longer than HCAB.norden holds, with its own verifier digits: refused before the database is.
        {QStringLiteral("87654321012"), CalculaVerificador(estado.sNroControl, QStringLiteral("87654321012")),
         QStringLiteral("     El número de orden no es válido")},
    };
    estado.bOrdenModificado = true;
    for (const auto& c : rechazos) {
        mensajes.shown.clear();
        v.orden = c.orden;
        v.verifica = c.verifica;
        EXPECT_FALSE(almacen.GrabarForm());
        EXPECT_TRUE(mostrado(c.mensaje)) << c.mensaje.toStdString();
    }
    EXPECT_TRUE(escalar(QStringLiteral("SELECT norden FROM HCAB WHERE Correl='002'")).isNull());

    v.orden = bueno;
    v.verifica = verifica;
    EXPECT_TRUE(almacen.GrabarForm());
    EXPECT_EQ(escalar(QStringLiteral("SELECT norden FROM HCAB WHERE Correl='002'")).toString(), bueno);
    EXPECT_TRUE(escalar(QStringLiteral("SELECT norden FROM HCAB WHERE Correl='001'")).isNull());
    EXPECT_NE(escalar(QStringLiteral("SELECT cNumero FROM HCAB WHERE Correl='002'")).toString(), QStringLiteral("000000"));
    EXPECT_FALSE(estado.bOrdenModificado);

    // A version whose header is gone: nothing written, the error shown, the flag kept.
    estado.bOrdenModificado = true;
    estado.sCorrel = QStringLiteral("003");
    mensajes.shown.clear();
    EXPECT_FALSE(almacen.GrabarForm());
    EXPECT_TRUE(estado.bOrdenModificado);
    EXPECT_FALSE(mostrado(QStringLiteral("El número de orden y el dígito verificador fueron grabados satisfactoriamente.")));
}

} // namespace

namespace {

TEST_F(AlmacenTest, InvestmentsAbroadGetTheirNamesOrNullOnOpening)
{
    ejecuta(QStringLiteral("INSERT INTO PARAM (Numero, Argumento, Funcion, Correl_Param) VALUES ('976', '9249', ?, '000')"),
            {QStringLiteral("ESTADOS UNIDOS")});
    ejecuta(QStringLiteral("INSERT INTO F0724EXTRANJ VALUES (6, ?, '2012', '0744', 'EXT SA', '9249', '01', '02', '500', "
                           "'000000')"),
            {kRuc});
    ejecuta(QStringLiteral("INSERT INTO F0724EXTRANJ VALUES (6, ?, '2012', '0744', 'OTRA SA', '0000', '01', '02', '9', "
                           "'000000')"),
            {kRuc});
    // Another declarant's rows stay where they are.
    ejecuta(QStringLiteral("INSERT INTO F0724EXTRANJ VALUES (6, '20999999999', '2012', '0744', 'AJENA', '9249', '01', "
                           "'02', '1', '000000')"));
    VentanaPrueba v;
    AlmacenDeclaracion almacen(estado, v);
    ASSERT_TRUE(almacen.CargaDetalles());
    EXPECT_EQ(filas(QStringLiteral("SELECT des_emp_ext, des_pais, des_cargo FROM TMP_F0724EXTRA ORDER BY des_emp_ext")),
              (QStringList{QStringLiteral("EXT SA|ESTADOS UNIDOS|<null>"), QStringLiteral("OTRA SA|<null>|<null>")}));
}

} // namespace

namespace {

TEST_F(AlmacenTest, NewDeclarationIsInsertedOnceThenEdited)
{
    estado.iOperacion = Operacion::Nueva;
    estado.sRucDeclarante.clear();
    VentanaPrueba v;
    llenaVentana(v);
    v.cmbRuc = QStringLiteral("10123456789  PEREZ LOPEZ ANA                  050503");
    v.numRuc.clear();
    AlmacenDeclaracion almacen(estado, v);
    ASSERT_TRUE(almacen.GrabarForm());
    EXPECT_EQ(estado.sRucDeclarante, kRuc);
    EXPECT_EQ(estado.iOperacion, Operacion::Modifica);
    EXPECT_EQ(v.cargaIdent, 1);
    EXPECT_EQ(filas(QStringLiteral("SELECT tip_doc_d, DOC_ID_D, periodo, Formulario, Semana FROM CAB")),
              QStringList{QStringLiteral("6|10123456789|2012|0744|0")});

    // The second save edits the same header, the declarant now read from its RUC box (trimmed).
    v.numRuc = kRuc + QStringLiteral("  ");
    v.cmbRuc.clear();
    v.forma = QStringLiteral("C");
    v.banco = QStringLiteral("11");
    v.cheque = QStringLiteral("123");
    v.importe = QStringLiteral("10");
    ASSERT_TRUE(almacen.GrabarForm());
    EXPECT_EQ(filas(QStringLiteral("SELECT DOC_ID_D, bcolibrad, cheque FROM CAB")),
              QStringList{QStringLiteral("10123456789|11|10")});
    // The header's code follows its values: n = 5 over the key, the rest by character.
    auto rs = base().openRecordset(QStringLiteral("SELECT * FROM CAB")).take();
    EXPECT_EQ(rs->Fields(QStringLiteral("cNumero")).toString(), NumeroControlRegistro(*rs, 5));
}

} // namespace

namespace {

// The header of each payment method, and the consistency state with its message: a declaration
// that passes every rule stores 0; without a payment method it stores 9.
TEST_F(AlmacenTest, SaveStoresThePaymentOfTheHeaderAndTheConsistencyState)
{
    VentanaPrueba v;
    v.identificacionCompleta();
    v.trabajoCompleto();
    v.numRuc = kRuc;
    const QString bien = QStringLiteral("Toda la información del formulario fue grabada satisfactoriamente.");
    const QString mal = QStringLiteral("La información del formulario fue grabada con inconsistencias.\nEn estas "
                                       "condiciones no podrá ser enviado a TAVRO.");
    // The amount to pay is box 168, the balance of the work column.
    struct Caso {
        const char* forma;
        const char* importe;
        const char* cabecera;
        int estado;
        QString mensaje;
    } casos[] = {
        {"E", "1,250", "6| | | |1250|0", 0, bien},
        {"XX", "0", "6| | | | |0", 9, mal},
    };
    for (const auto& c : casos) {
        mensajes.shown.clear();
        v.forma = QLatin1String(c.forma);
        v.importe = QLatin1String(c.importe);
        v.cajas[146] = v.importe;
        v.cajas[168] = v.importe;
        AlmacenDeclaracion almacen(estado, v);
        ASSERT_TRUE(almacen.GrabarForm()) << c.forma;
        EXPECT_EQ(filas(QStringLiteral("SELECT tip_doc_d, bcolibrad, nrocheque, cheque, efectivo, rectifica FROM CAB")),
                  QStringList{QLatin1String(c.cabecera)})
            << c.forma;
        auto rs = base().openRecordset(QStringLiteral("SELECT * FROM CAB")).take();
        ASSERT_FALSE(rs->Eof());
        EXPECT_EQ(rs->Fields(QStringLiteral("estado")).toInt(), c.estado) << c.forma;
        EXPECT_EQ(rs->Fields(QStringLiteral("fec_pro")).toString(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_EQ(rs->Fields(QStringLiteral("cNumero")).toString(), NumeroControlRegistro(*rs, 5));
        ASSERT_EQ(mensajes.shown.size(), 1) << c.forma;
        EXPECT_EQ(mensajes.shown.first().text, c.mensaje);
        EXPECT_EQ(mensajes.shown.first().icon, rt::MsgIcon::Exclamation);
        EXPECT_EQ(mensajes.shown.first().title, v.Titulo());
    }
}

// The register amount columns written out (support/CasosMontos.h) are those of the one table of register
// amount kinds, each once, and those the rules and the verifier read are the declaration's, in that order.
TEST(ColumnasDeRegistro, AreEveryColumnOfTheRegisterAmountKinds)
{
    QStringList tipos, leidas, escritas, deLaDeclaracion;
    for (const db::RegisterAmountKind& k : db::RegisterAmountKinds()) {
        const QString c = QLatin1String(k.table) + QLatin1Char('.') + QLatin1String(k.column);
        if (!tipos.contains(c))
            tipos << c;
    }
    for (const db::RegisterAmountKind* k : casillas::ColumnasDeRegistros())
        leidas << QLatin1String(k->table) + QLatin1Char('.') + QLatin1String(k->column);
    for (const ColumnaDeRegistro& c : kColumnasDeRegistro) {
        escritas << QLatin1String(c.tabla) + QLatin1Char('.') + QLatin1String(c.columna);
        if (c.deLaDeclaracion)
            deLaDeclaracion << escritas.last();
    }
    EXPECT_EQ(leidas, deLaDeclaracion);
    tipos.sort();
    escritas.sort();
    EXPECT_EQ(tipos, escritas);
}

// One stored amount the register amount rule refuses in any register amount column of the declaration,
// planted where the declaration in hand keeps that register's rows (its work copy, or the saved rows of
// the older trust layout, which the window does not copy), is the declaration's only fault: Validar
// names it in its list as the verifier names it (the saved table, the column, the stored text), by its
// row's box or, for a register of no box, by its table, never "no presenta inconsistencias"; Grabar
// stores the declaration as inconsistent and says so (a trust's balance ends Grabar with the error,
// naming it, and nothing is stored). A legal amount in the same row leaves both clean. Under an income
// type the declaration does not declare, a row the save deletes is not named, and one it keeps is.
TEST_F(AlmacenTest, ARefusedStoredRegisterAmountIsAnInconsistencyForValidarAndGrabar)
{
    VentanaPrueba v;
    v.identificacionCompleta();
    v.trabajoCompleto();
    // Second-category income too, so that a capital-gain row of box 350 is the declaration's.
    v.conceptos[3] = true;
    v.cajas[350] = QStringLiteral("5,000");
    v.cajas[366] = QStringLiteral("0");
    v.numRuc = kRuc;
    const QString limpia = QStringLiteral("La información de la declaración no presenta inconsistencias.");
    const QString bien = QStringLiteral("Toda la información del formulario fue grabada satisfactoriamente.");
    const QString mal = QStringLiteral("La información del formulario fue grabada con inconsistencias.\nEn estas "
                                       "condiciones no podrá ser enviado a TAVRO.");
    struct Validacion {
        bool paso;
        QStringList hallazgos;
    };
    auto valida = [&] {
        mensajes.shown.clear();
        AlmacenDeclaracion almacen(estado, v);
        ReglasConsistencia reglas(v, almacen.Servicios());
        const bool paso = reglas.ValidaTodo(ModoValidacion::Informa);
        EXPECT_TRUE(reglas.ErrorLectura().ok()) << reglas.ErrorLectura().description.toStdString();
        return Validacion{paso, reglas.Hallazgos()};
    };
    auto graba = [&] {
        mensajes.shown.clear();
        AlmacenDeclaracion almacen(estado, v);
        return almacen.GrabarForm();
    };
    auto estadoGrabado = [&] { return escalar(QStringLiteral("SELECT estado FROM CAB")).toInt(); };
    // Without a row nothing is found.
    const Validacion limpio = valida();
    ASSERT_TRUE(limpio.paso) << limpio.hallazgos.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(mostrado(limpia));
    ASSERT_TRUE(graba());
    ASSERT_TRUE(mostrado(bien));
    ASSERT_EQ(estadoGrabado(), 0);

    for (const ColumnaDeRegistro& c : kColumnasDeRegistro) {
        const db::RegisterAmountKind* k = db::FindRegisterAmountColumn(QLatin1String(c.tabla), QLatin1String(c.columna));
        ASSERT_TRUE(k) << c.tabla << "." << c.columna;
        const QString trabajo = QLatin1String(k->workTable);
        // The older trust layout keeps the declaration's rows in its saved table alone.
        const bool guardada = QLatin1String(c.tabla) == QLatin1String("F0724FIDEICOM");
        for (const char* guardado : {"-5.00", "5.00"}) {
            SCOPED_TRACE(std::string(c.tabla) + "." + c.columna + " = " + guardado);
            CasoMonto caso{ClaseMonto::Columna, c.columna, QLatin1String(guardado), 0, ""};
            caso.tabla = trabajo;
            caso.columna = QLatin1String(c.columna);
            caso.signo = c.signo;
            ASSERT_EQ(PlantaColumna(base(), caso, kRuc, c.casilla, guardada ? QString() : trabajo), QString());
            const bool rehusado = c.deLaDeclaracion && guardado == std::string("-5.00");
            const QString hallazgo =
                QStringLiteral("El monto grabado en el detalle de la %1 no es válido: 3349 - Desbordamiento del campo numérico. "
                               "(%2.%3 = \"-5.00\")")
                    .arg(c.casilla != 0 ? QStringLiteral("casilla %1").arg(c.casilla) : QStringLiteral("tabla ") + QLatin1String(c.tabla),
                         QLatin1String(c.tabla), QLatin1String(c.columna));
            const Validacion validada = valida();
            EXPECT_EQ(validada.paso, !rehusado);
            EXPECT_EQ(validada.hallazgos, rehusado ? QStringList{hallazgo} : QStringList{});
            EXPECT_EQ(mostrado(limpia), !rehusado);

            if (rehusado && QLatin1String(c.tabla) == QLatin1String("F0731FIDEI")) {
                EXPECT_FALSE(graba());
                EXPECT_TRUE(std::any_of(mensajes.shown.begin(), mensajes.shown.end(), [](const auto& m) {
                    return m.text.contains(QStringLiteral("3349")) && m.text.contains(QStringLiteral("mto_saldo = \"-5.00\""));
                }));
                EXPECT_EQ(estadoGrabado(), 0);
            } else {
                EXPECT_TRUE(graba());
                EXPECT_TRUE(mostrado(rehusado ? mal : bien));
                EXPECT_EQ(estadoGrabado(), rehusado ? 9 : 0);
            }
            ejecuta(QStringLiteral("DELETE FROM ") + trabajo);
            if (c.deLaDeclaracion)
                ejecuta(QStringLiteral("DELETE FROM ") + QLatin1String(c.tabla));
        }
    }

    // Work income not declared: its box-108 line goes with the save and is no finding; a withholding of box
    // 111 of the older registers, which the save keeps, still is one.
    v.conceptos[2] = false;
    v.conceptos[1] = true;
    ejecuta(QStringLiteral("INSERT INTO TMP_F0731DETRTA VALUES ('108', 6, '20100000004', '201203', '-5.00', '0')"));
    const QString linea108 = QStringLiteral("El monto grabado en el detalle de la casilla 108 no es válido: 3349 - Desbordamiento del "
                                            "campo numérico. (F0731DETRTA.mto_retenido = \"-5.00\")");
    EXPECT_FALSE(valida().hallazgos.contains(linea108));
    ejecuta(QStringLiteral("INSERT INTO TMP_F0728RET VALUES (111, '201205', '20100000003', 'AGENTE', '-5.00')"));
    const QStringList hallazgos = valida().hallazgos;
    EXPECT_FALSE(hallazgos.contains(linea108));
    EXPECT_TRUE(hallazgos.contains(QStringLiteral("El monto grabado en el detalle de la casilla 111 no es válido: 3349 - Desbordamiento del "
                                                  "campo numérico. (F0728RET.mto_retenido = \"-5.00\")")))
        << hallazgos.join(QLatin1Char('\n')).toStdString();
}

// The upsert finds the header without its document type; the state is written only into the
// header of type 6, so a header of another type keeps its state and the save shows no message.
TEST_F(AlmacenTest, HeaderOfAnotherDocumentTypeKeepsItsStateAndTheSaveStands)
{
    ejecuta(QStringLiteral("INSERT INTO CAB (tip_doc_d, DOC_ID_D, periodo, Formulario, Semana, estado) "
                           "VALUES (1, ?, '2012', '0744', 0, 5)"),
            {kRuc});
    VentanaPrueba v;
    llenaVentana(v);
    AlmacenDeclaracion almacen(estado, v);
    ASSERT_TRUE(almacen.GrabarForm());
    EXPECT_EQ(filas(QStringLiteral("SELECT tip_doc_d, estado, efectivo FROM CAB")), QStringList{QStringLiteral("1|5|0")});
    EXPECT_EQ(casilla(QStringLiteral("002")), kRuc);
    EXPECT_TRUE(mensajes.shown.isEmpty());
    EXPECT_FALSE(v.cambios);

    // With a header of type 6 beside it, the upsert edits one of the two and the state goes into
    // the type-6 header alone.
    ejecuta(QStringLiteral("INSERT INTO CAB (tip_doc_d, DOC_ID_D, periodo, Formulario, Semana, fec_pro, estado) "
                           "VALUES (6, ?, '2012', '0744', 0, '01/01/2013', 5)"),
            {kRuc});
    ejecuta(QStringLiteral("UPDATE CAB SET fec_pro='01/01/2013'"));
    ASSERT_TRUE(almacen.GrabarForm());
    EXPECT_EQ(escalar(QStringLiteral("SELECT count(*) FROM CAB WHERE fec_pro<>'01/01/2013'")).toInt(), 1);
    EXPECT_EQ(escalar(QStringLiteral("SELECT estado FROM CAB WHERE tip_doc_d=6")).toInt(), 9);
    EXPECT_EQ(escalar(QStringLiteral("SELECT estado FROM CAB WHERE tip_doc_d=1")).toInt(), 5);
    auto rs = base().openRecordset(QStringLiteral("SELECT * FROM CAB WHERE fec_pro<>'01/01/2013'")).take();
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Fields(QStringLiteral("cNumero")).toString(), NumeroControlRegistro(*rs, 5));
}

// A sent declaration fills all seventeen work copies from the history twins of its version,
// whose fields follow Correl: the same work rows as the working declaration it was sent from.
TEST_F(AlmacenTest, SentDeclarationFillsEveryWorkCopyFromItsVersion)
{
    llenaTemporales();
    VentanaPrueba v;
    llenaVentana(v);
    {
        AlmacenDeclaracion almacen(estado, v);
        ASSERT_TRUE(almacen.GrabarForm());
    }
    const QString trabajo = temporales();
    for (const TablaDetalle& t : TablasDetalle()) {
        const QString tabla = QLatin1String(t.tabla);
        const auto origen = base().tableDefs().fields(tabla);
        const auto destino = base().tableDefs().fields(QStringLiteral("H") + tabla);
        QStringList leidos, escritos;
        for (int i = 0; i < origen.size(); ++i) {
            if (i == 4)
                leidos << QStringLiteral("'001'");
            leidos << origen.at(i).name;
        }
        for (const auto& f : destino)
            escritos << f.name;
        ejecuta(QStringLiteral("INSERT INTO H%1 (%2) SELECT %3 FROM %1")
                    .arg(tabla, escritos.join(QLatin1Char(',')), leidos.join(QLatin1Char(','))));
        ejecuta(QStringLiteral("DELETE FROM ") + tabla);
    }
    ejecuta(QStringLiteral("DELETE FROM F0731IMPORTA"));
    ejecuta(QStringLiteral("INSERT INTO F0731IMPORTA VALUES (6, ?, '2012', '0744')"), {kRuc});

    estado.bEnviada = true;
    estado.sCorrel = QStringLiteral("001");
    VentanaPrueba enviada;
    AlmacenDeclaracion almacen(estado, enviada);
    ASSERT_TRUE(AbreComoLaVentana(estado, almacen, enviada));
    // The import marker of a working declaration is not loaded for a sent one.
    EXPECT_EQ(temporales(), trabajo);
}

// A stored declaration opened with each statement of the opening failing in turn: either the
// opening stops with the database-error text shown (the window is then not shown), or it places
// every stored value as a clean opening does. Never an empty or partial window that a save would
// write over the stored rows.
TEST_F(AlmacenTest, UnreadableHeaderOrBoxRowsStopTheOpening)
{
    {
        llenaTemporales();
        VentanaPrueba v;
        llenaVentana(v);
        v.forma = QStringLiteral("C");
        v.banco = QStringLiteral("53");
        v.cheque = QStringLiteral("00458812");
        v.importe = QStringLiteral("1,250");
        AlmacenDeclaracion almacen(estado, v);
        ASSERT_TRUE(almacen.GrabarForm());
    }
    estado.iOperacion = Operacion::Modifica;
    estado.sRucDeclarante = kRuc;
    auto foto = [](const VentanaPrueba& v) {
        QStringList t;
        for (auto it = v.cajas.cbegin(); it != v.cajas.cend(); ++it)
            t << QString::number(it.key()) + QLatin1Char('=') + it.value();
        for (auto it = v.combos.cbegin(); it != v.combos.cend(); ++it)
            t << QStringLiteral("combo ") + QString::number(it.key()) + QLatin1Char('=') + it.value();
        t << v.forma << v.banco << v.cheque << v.importe << v.botones.join(QLatin1Char(','));
        return t.join(QLatin1Char('\n'));
    };
    QString limpia;
    mensajes.shown.clear();
    {
        VentanaPrueba v;
        AlmacenDeclaracion almacen(estado, v);
        ASSERT_TRUE(AbreComoLaVentana(estado, almacen, v));
        limpia = foto(v);
        ASSERT_TRUE(limpia.contains(QStringLiteral("107=100,000")));
        ASSERT_TRUE(limpia.contains(QStringLiteral("00458812")));
    }
    ASSERT_TRUE(mensajes.shown.isEmpty());
    long long n = 1;
    int detenidas = 0;
    for (;; ++n) {
        mensajes.shown.clear();
        VentanaPrueba v;
        bool abierta = false;
        {
            AlmacenDeclaracion almacen(estado, v);
            db::failure::failAt(n);
            abierta = AbreComoLaVentana(estado, almacen, v);
        }
        const bool fallo = db::failure::fired();
        db::failure::reset();
        if (!fallo)
            break;
        if (abierta) {
            EXPECT_EQ(foto(v), limpia) << n;
        } else {
            ++detenidas;
            EXPECT_FALSE(mensajes.shown.isEmpty()) << n;
        }
        if (HasFailure())
            return;
    }
    EXPECT_GT(detenidas, 3); // the work copies, the amount to pay, the header, the box rows
}

// A failure while the work copies are filled shows the error and leaves them as they were.
TEST_F(AlmacenTest, OpeningFailureKeepsTheWorkCopies)
{
    ejecuta(QStringLiteral("INSERT INTO TMP_F0731CONDOMI VALUES (1, '12345678')"));
    ejecuta(QStringLiteral("INSERT INTO F0731IMPORTA VALUES (6, ?, '2012', '0744')"), {kRuc});
    ejecuta(QStringLiteral("CREATE TRIGGER falla_marca BEFORE INSERT ON TMP_F0731IMPORTA BEGIN "
                           "SELECT RAISE(ABORT, 'JET3260:TMP_F0731IMPORTA'); END"));
    VentanaPrueba v;
    AlmacenDeclaracion almacen(estado, v);
    EXPECT_FALSE(almacen.CargaDetalles());
    EXPECT_TRUE(mostrado(QStringLiteral("Registro bloqueado. Intente luego")));
    EXPECT_EQ(filas(QStringLiteral("SELECT num_RUC FROM TMP_F0731CONDOMI")), QStringList{QStringLiteral("12345678")});
}

// Outside a save, each look-up of the rule services fails in turn at every statement it runs
// (preparation and run): each gives the error, never an answer (no header, not imported, no
// co-owner, a number that is not valid).
TEST_F(AlmacenTest, TheRuleLookUpsGiveTheErrorOfAFailedReadNeverAnAnswer)
{
    ejecuta(QStringLiteral("INSERT INTO CAB (tip_doc_d, DOC_ID_D, periodo, Formulario, Semana, estado) "
                           "VALUES (6, ?, '2012', '0744', 0, 0)"),
            {kRuc});
    ejecuta(QStringLiteral("INSERT INTO TMP_F0731IMPORTA VALUES (6, ?, '2012', '0744')"), {kRuc});
    ejecuta(QStringLiteral("INSERT INTO TMP_F0731CONDOMI VALUES (1, '12345678')"));
    VentanaPrueba v;
    AlmacenDeclaracion almacen(estado, v);
    const ServiciosReglas s = almacen.Servicios();
    const ServiciosReglas sinAlmacen = ServiciosDelEstado(estado);
    const struct {
        const char* nombre;
        std::function<db::DbError()> lee; // the error of the look-up, none when it answered
    } lecturas[] = {
        {"ExisteCabecera", [&] { const Lectura<bool> r = s.ExisteCabecera(kRuc, QStringLiteral("2012")); return r.ok() ? db::DbError() : r.error(); }},
        {"Importado", [&] { const Lectura<bool> r = s.Importado(kRuc, QStringLiteral("2012")); return r.ok() ? db::DbError() : r.error(); }},
        {"NumSuministros", [&] { const Lectura<long> r = s.NumSuministros(); return r.ok() ? db::DbError() : r.error(); }},
        {"NumSuministros without the store", [&] { const Lectura<long> r = sinAlmacen.NumSuministros(); return r.ok() ? db::DbError() : r.error(); }},
        {"ValidaNumeroDocumento", [&] { const Lectura<bool> r = s.ValidaNumeroDocumento(QStringLiteral("01"), QStringLiteral("12345678")); return r.ok() ? db::DbError() : r.error(); }},
    };
    for (const auto& l : lecturas) {
        SCOPED_TRACE(l.nombre);
        ASSERT_TRUE(l.lee().ok());
        for (const auto fase : {db::failure::Phase::Prepare, db::failure::Phase::Step}) {
            long long n = 1;
            for (;; ++n) {
                db::failure::failAt(n, fase);
                const db::DbError e = l.lee();
                const bool fallo = db::failure::fired();
                db::failure::reset();
                if (!fallo)
                    break;
                EXPECT_EQ(e.number, db::jet::DiskError) << n;
            }
            EXPECT_GT(n, 1) << "no statement";
        }
    }
    EXPECT_TRUE(mensajes.shown.isEmpty()); // the look-ups show nothing: their callers do
}

// The rules over the store's look-ups, outside a save, with each of their statements failing in
// turn: the run stops with the error shown, and no finding, no "ya existe" and no consistency list
// are made of the failed read.
TEST_F(AlmacenTest, TheRulesStopOnAFailedLookUpAndShowItAsAnError)
{
    ejecuta(QStringLiteral("INSERT INTO CAB (tip_doc_d, DOC_ID_D, periodo, Formulario, Semana, estado) "
                           "VALUES (6, ?, '2012', '0744', 0, 0)"),
            {kRuc});
    ejecuta(QStringLiteral("INSERT INTO TMP_F0731IMPORTA VALUES (6, ?, '2012', '0744')"), {kRuc});
    const QString yaExiste = QStringLiteral("El formulario que desea ingresar ya existe, elija la opción Modificar formularios o "
                                            "elija otro RUC");
    auto errorMostrado = [&] {
        for (const auto& m : mensajes.shown)
            if (m.text.startsWith(QStringLiteral("Error : 3043 ")))
                return true;
        return false;
    };
    auto hallazgoDeLectura = [](const QStringList& hallazgos) {
        for (const QString& h : hallazgos)
            if (h.contains(QStringLiteral("no es válido")) || h.contains(QStringLiteral("debe importar el archivo personalizado")))
                return true;
        return false;
    };

    // Validar: the personalised file's marker, the co-owners and the representative's document.
    VentanaPrueba v;
    llenaVentana(v);
    v.opciones[Opcion::Som] = 1;
    v.opciones[Opcion::Elabora] = 2;
    v.combos[301] = QStringLiteral("01  -  DOC. NACIONAL DE IDENTIDAD");
    v.cajas[302] = QStringLiteral("12345678");
    // A new declaration of a declarant who has one: Importar's check and the identification's.
    VentanaPrueba nueva;
    nueva.identificacionCompleta();
    nueva.conceptos[1] = true;

    const struct {
        const char* nombre;
        std::function<bool(ReglasConsistencia&)> corre;
        VentanaPrueba* ventana;
        Operacion operacion;
    } corridas[] = {
        {"Validar", [](ReglasConsistencia& r) { return r.ValidaTodo(ModoValidacion::Informa); }, &v, Operacion::Modifica},
        {"Importar", [](ReglasConsistencia& r) { return r.ValIdent2(ModoValidacion::Muestra); }, &nueva, Operacion::Nueva},
        {"identification", [](ReglasConsistencia& r) { return r.ValIdent(ModoValidacion::Muestra); }, &nueva, Operacion::Nueva},
    };
    for (const auto& c : corridas) {
        SCOPED_TRACE(c.nombre);
        estado.iOperacion = c.operacion;
        AlmacenDeclaracion almacen(estado, *c.ventana);
        long long fallidas = 0;
        for (const auto fase : {db::failure::Phase::Prepare, db::failure::Phase::Step}) {
            for (long long n = 1;; ++n) {
                mensajes.shown.clear();
                const int listas = c.ventana->consistencia;
                // A new declaration's identification takes the declarant of the combo when it passes.
                const QString enMano = c.operacion == Operacion::Nueva ? QStringLiteral("20999999999") : kRuc;
                estado.sRucDeclarante = enMano;
                ReglasConsistencia reglas(*c.ventana, almacen.Servicios());
                db::failure::failAt(n, fase);
                const bool paso = c.corre(reglas);
                const bool fallo = db::failure::fired();
                db::failure::reset();
                if (!fallo)
                    break;
                ++fallidas;
                EXPECT_FALSE(paso) << n;
                EXPECT_TRUE(errorMostrado()) << n;
                EXPECT_EQ(reglas.ErrorLectura().number, db::jet::DiskError) << n;
                EXPECT_FALSE(hallazgoDeLectura(reglas.Hallazgos())) << n;
                EXPECT_FALSE(mostrado(yaExiste)) << n;
                EXPECT_FALSE(mostrado(QStringLiteral("La información de la declaración no presenta inconsistencias."))) << n;
                EXPECT_EQ(c.ventana->consistencia, listas) << n;
                // No list of an unfinished run is left to be printed or shown later.
                if (c.ventana == &v) {
                    EXPECT_FALSE(QFile::exists(estado.sSysPath + QStringLiteral("Mens.txt"))) << n;
                }
                // Nothing was decided on the failed read: the declarant in hand stays.
                EXPECT_EQ(estado.sRucDeclarante, enMano) << n;
            }
        }
        EXPECT_GT(fallidas, 1);
    }

    // Without a failure the same runs answer from what is stored.
    estado.iOperacion = Operacion::Nueva;
    {
        AlmacenDeclaracion almacen(estado, nueva);
        mensajes.shown.clear();
        ReglasConsistencia reglas(nueva, almacen.Servicios());
        EXPECT_FALSE(reglas.ValIdent2(ModoValidacion::Muestra));
        EXPECT_TRUE(reglas.ErrorLectura().ok());
        EXPECT_TRUE(mostrado(yaExiste));
    }
    estado.iOperacion = Operacion::Modifica;
    estado.sRucDeclarante = kRuc;
    AlmacenDeclaracion almacen(estado, v);
    ReglasConsistencia reglas(v, almacen.Servicios());
    (void)reglas.ValidaTodo(ModoValidacion::Informa);
    EXPECT_TRUE(reglas.ErrorLectura().ok());
    // The document type has no row in the parameters: the number is not valid, a finding of a read that answered.
    EXPECT_TRUE(reglas.Hallazgos().join(QLatin1Char('\n')).contains(QStringLiteral("El número de documento del Representante Legal no es válido")));
    EXPECT_FALSE(reglas.Hallazgos().join(QLatin1Char('\n')).contains(QStringLiteral("debe importar el archivo personalizado")));
}

} // namespace
