#include "../BaseImpresion.h"
#include "AlAbrirse.h"

#include "printing/ListaInconsistencias.h"
#include "printing/ui/FrmConsist.h"
#include "printing/ui/frmImprimir.h"
#include "printing/ui/frmImpxPag.h"
#include "printing/ui/frmPreview.h"
#include "printing/ui/RegistroVentanasImpresion.h"

#include "shell/AppState.h"

#include "platform/db/DbError.h"
#include "platform/db/FailureHook.h"

#include "platform/ui/Grid.h"

#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QStyle>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

namespace {

int PaginasPdf(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray pdf = f.readAll();
    int n = 0;
    for (qsizetype i = pdf.indexOf("/Type /Page"); i >= 0; i = pdf.indexOf("/Type /Page", i + 1))
        if (pdf.mid(i + 11, 1) != "s")
            ++n;
    return n;
}

// Ink pixels (dark) of `a` with no ink of `b` within one pixel, and the ink pixels of `a`. Two
// rasterisers may smooth a letter's edge or place a line half a pixel apart; the backgrounds may
// differ (the preview's is coloured).
std::pair<int, int> TintaSinPareja(const QImage& a, const QImage& b)
{
    auto tinta = [](const QImage& i, int x, int y) {
        return x >= 0 && y >= 0 && x < i.width() && y < i.height() && qGray(i.pixel(x, y)) < 100;
    };
    int sinPareja = 0, total = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (!tinta(a, x, y))
                continue;
            ++total;
            bool pareja = false;
            for (int dy = -1; dy <= 1 && !pareja; ++dy)
                for (int dx = -1; dx <= 1 && !pareja; ++dx)
                    pareja = tinta(b, x + dx, y + dy);
            sinPareja += !pareja;
        }
    return {sinPareja, total};
}

// Page `pagina` (from 1) of a PDF file as the poppler tools draw it at `dpi`.
QImage PaginaPdf(const QString& pdf, int pagina, int dpi, const QString& prefijo)
{
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QString::number(pagina),
                                         QStringLiteral("-l"), QString::number(pagina), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), pdf, prefijo});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return QImage(prefijo + QStringLiteral(".png"));
}

} // namespace

class VentanasImpresion : public BaseImpresion {
protected:
    void SetUp() override
    {
        BaseImpresion::SetUp();
        Ejecuta(QStringLiteral("INSERT INTO CONT (Tip_doc_d, Doc_id_d, Nombre, Tipo_Ingreso, Usuario) VALUES (6, ?, ?, 2, 'ANA'), "
                               "(6, '10456789124', 'GARCIA LOPEZ JUAN', 2, 'OTRO')"),
                {kRuc, declaracion.razonSocial});
        for (const QString& ruc : {kRuc, QStringLiteral("10456789124")})
            Ejecuta(QStringLiteral("INSERT INTO CAB (tip_doc_d, DOC_ID_D, periodo, Formulario, Semana, estado) "
                                   "VALUES (6, ?, '2012', '0744', 0, 0)"),
                    {ruc});
        Casilla(100, QStringLiteral("1500"));
        Casilla(171, QStringLiteral("100"));
        pdf = dir.filePath(QStringLiteral("salida.pdf"));
        FijaFabricaImpresora([this](int*, QString*) -> std::unique_ptr<print::PageTarget> {
            ++impresiones;
            escritor = std::make_unique<QPdfWriter>(pdf);
            return print::MakeDeviceTarget(escritor.get());
        });
    }
    void TearDown() override
    {
        FijaFabricaImpresora(nullptr);
        BaseImpresion::TearDown();
    }

    // The program's state as the main window holds it for ANA, a user who sees every declarant, with
    // this year's tax unit.
    void EstadoDeAna(EstadoAplicacion& estado)
    {
        Ejecuta(QStringLiteral("INSERT INTO CLAVES (Usuario, Tipo) VALUES ('ANA', '0')"));
        auto abierta = db::Database::create(base.db().path());
        ASSERT_TRUE(abierta.ok());
        estado.dbBase = abierta.take();
        estado.sSysUser = QStringLiteral("ANA");
        estado.sRutaRpt = entorno.sRutaRpt;
        estado.sEjercicio = QStringLiteral("2012");
        estado.dUit = rt::Decimal(3650);
    }

    // The button clicked: the job ends with the one message `esperado` in "Impresión", nothing registered,
    // spooled or sent to the printer.
    void CompruebaRehusado(QPushButton* boton, const QString& esperado)
    {
        SCOPED_TRACE(boton->text().toStdString());
        mensajes.clear();
        QTest::mouseClick(boton, Qt::LeftButton);
        ASSERT_EQ(mensajes.shown.size(), 1) << mensajes.texts().join(u'\n').toStdString();
        EXPECT_EQ(mensajes.shown[0].title, QStringLiteral("Impresión"));
        EXPECT_EQ(mensajes.shown[0].text, esperado);
        EXPECT_EQ(Registrados(), 0);
        EXPECT_TRUE(QDir(entorno.sRutaRpt).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty());
        EXPECT_EQ(impresiones, 0);
    }

    // The list of inconsistencies the consistency window shows, a line each; empty when it cannot be written.
    QString Lista(const QStringList& lineas)
    {
        QString mens = dir.filePath(QStringLiteral("Mens.txt"));
        QFile f(mens);
        if (!f.open(QIODevice::WriteOnly))
            return {};
        for (const QString& linea : lineas)
            f.write((linea + QStringLiteral("\r\n")).toUtf8());
        return mens;
    }

    // The consistency window shown on a list of a short line, then `linea`; null when the list cannot be written.
    std::unique_ptr<FrmConsist> MuestraLista(const QString& linea)
    {
        const QString mens = Lista({QStringLiteral("Inconsistencia corta"), linea});
        if (mens.isEmpty())
            return nullptr;
        auto w = std::make_unique<FrmConsist>(mens);
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get()))
            return nullptr;
        QApplication::processEvents();
        return w;
    }

    QString pdf;
    std::unique_ptr<QPdfWriter> escritor;
    int impresiones = 0;
};

TEST_F(VentanasImpresion, ImprimirWritesTheFileAndPrintsEverySheetWithoutTrailingBlankPage)
{
    frmImprimir w(entorno);
    ASSERT_EQ(w.grdContrib->rowCount(), 1); // only the user's declarant
    ASSERT_TRUE(w.Imprimir());
    escritor.reset();
    EXPECT_EQ(w.ultimo.nroHojas, 3);
    EXPECT_EQ(PaginasPdf(pdf), 3);
    EXPECT_TRUE(mensajes.shown.isEmpty());
    // The file printed is the one registered, read whole.
    EXPECT_EQ(Registrados(), 1);
    const LecturaSpool l = LeeArchivoSpool(w.ultimo.ruta);
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    ASSERT_FALSE(l.comandos.isEmpty());
    EXPECT_EQ(l.comandos.last().hoja + 1, w.ultimo.nroHojas);

    // All the annexes as well: one page per empty listing and the annex page.
    w.optDeclaracionAnexo->setChecked(true);
    for (int i = 1; i <= 9; ++i)
        w.chkanexos731[size_t(i)]->setChecked(true);
    ASSERT_TRUE(w.Imprimir());
    escritor.reset();
    EXPECT_EQ(PaginasPdf(pdf), w.ultimo.nroHojas);
    EXPECT_EQ(w.ultimo.nroHojas, 3 + 5 + 1 + 5 + 2 + 3 + 1 + 1 + 1 + 2);
    EXPECT_EQ(Registrados(), 2);
}

// The chooser over the application state, as the main window opens it, with each statement of its
// list and of a print failing in turn: the error is shown, or the list and the print are the clean
// run's; the state's tax unit, with which the declaration window computes boxes 507 and 511, is
// never blanked.
TEST_F(VentanasImpresion, ChooserOverTheStateShowsAFailedReadAndKeepsTheTaxUnit)
{
    Param("404", "20120101", QStringLiteral("00003650.00"));
    EstadoAplicacion estado;
    EstadoDeAna(estado);
    if (HasFatalFailure())
        return;
    const EntornoImpresion x = EntornoDelEstado(estado);
    auto imprime = [&](long long n, int* filas) {
        mensajes.shown.clear();
        db::failure::failAt(n);
        frmImprimir w(x);
        *filas = w.grdContrib->rowCount();
        const int hojas = *filas > 0 && w.Imprimir() ? w.ultimo.nroHojas : -1;
        const bool fallo = db::failure::fired();
        db::failure::reset();
        escritor.reset();
        return fallo ? hojas : -2;
    };
    db::failure::reset();
    int filasLimpias = 0;
    const int hojasLimpias = imprime(0, &filasLimpias);
    ASSERT_EQ(hojasLimpias, -2); // nothing armed
    ASSERT_TRUE(mensajes.shown.isEmpty());
    ASSERT_EQ(filasLimpias, 2); // every declarant: the user's type is "0"
    int hojas = 0;
    {
        frmImprimir w(x);
        ASSERT_TRUE(w.Imprimir());
        hojas = w.ultimo.nroHojas;
        escritor.reset();
    }
    ASSERT_GT(hojas, 0);
    long long n = 1;
    for (;; ++n) {
        SCOPED_TRACE(n);
        int filas = 0;
        const int impresas = imprime(n, &filas);
        if (impresas == -2)
            break;
        EXPECT_EQ(estado.dUit, rt::Decimal(3650));
        if (mensajes.shown.isEmpty()) {
            EXPECT_EQ(filas, filasLimpias);
            EXPECT_EQ(impresas, hojas);
        }
        if (HasFailure())
            return;
    }
    EXPECT_GT(n, 5);
}

// The year's tax unit stored so that it cannot be read as one (beyond the range, as a host may leave
// it, wider than its list keeps it, or no number): Imprimir and Preliminar of the chooser over the
// program's state end naming its row before anything is spooled, and the program's own tax unit, the
// one its declarations are computed with, stays as it was.
TEST_F(VentanasImpresion, ATaxUnitThatCannotBeReadEndsThePrintNamingItsRowAndKeepsTheProgramsOwn)
{
    EstadoAplicacion estado;
    EstadoDeAna(estado);
    if (HasFatalFailure())
        return;
    const EntornoImpresion x = EntornoDelEstado(estado);
    const struct {
        QString funcion;
        int numero;
    } casos[] = {
        {QString(40, u'9'), db::jet::NumericOverflow},
        {QStringLiteral("-") + QString(40, u'9'), db::jet::NumericOverflow},
        {QStringLiteral("123456789.00"), db::jet::NumericOverflow},
        {QStringLiteral("abc"), db::jet::TypeConversion},
    };
    frmImprimir w(x);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_GT(w.grdContrib->rowCount(), 0);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.funcion.toStdString());
        Ejecuta(QStringLiteral("DELETE FROM PARAM WHERE Numero = '404'"));
        Param("404", "20120101", c.funcion);
        const QString esperado =
            QStringLiteral("Error Técnico : ( %1) ").arg(c.numero)
            + db::DbError::make(c.numero, QStringLiteral("PARAM 404, Argumento 20120101, Funcion = \"%1\"").arg(c.funcion)).description;
        for (QPushButton* boton : {w.cmdImprimir, w.cmdPreliminar}) {
            CompruebaRehusado(boton, esperado);
            EXPECT_EQ(estado.dUit, rt::Decimal(3650));
        }
    }
    // Stored as the installer writes it, the page states the deduction's maximum from it.
    Ejecuta(QStringLiteral("DELETE FROM PARAM WHERE Numero = '404'"));
    Param("404", "20120101", QStringLiteral("00003700.00"));
    mensajes.clear();
    QTest::mouseClick(w.cmdImprimir, Qt::LeftButton);
    EXPECT_TRUE(mensajes.shown.isEmpty()) << mensajes.texts().join(u'\n').toStdString();
    EXPECT_EQ(impresiones, 1);
    EXPECT_EQ(estado.dUit, rt::Decimal(3650));
}

TEST_F(VentanasImpresion, AnotherYearsRowIsRefusedAndThisYearsPrintsItsOwnFigures)
{
    // The declarant also has a 2011 declaration, with its own figures.
    Ejecuta(QStringLiteral("INSERT INTO CAB (tip_doc_d, DOC_ID_D, periodo, Formulario, Semana, estado) "
                           "VALUES (6, ?, '2011', '0744', 0, 0)"),
            {kRuc});
    Ejecuta(QStringLiteral("INSERT INTO DET (tip_doc_d, DOC_ID_D, periodo, Formulario, Semana, CASILLA, I_VALOR, estado) "
                           "VALUES (6, ?, '2011', '0744', 0, '171', '999', 0)"),
            {kRuc});
    frmImprimir w(entorno);
    w.show();
    ASSERT_EQ(w.grdContrib->rowCount(), 2);
    auto fila = [&](const char* ejercicio) {
        for (int i = 0; i < w.grdContrib->rowCount(); ++i)
            if (w.grdContrib->shownText(i, 3).trimmed() == QLatin1String(ejercicio))
                return i;
        return -1;
    };
    auto elige = [&](int i) {
        const QRect celda = w.grdContrib->visualRect(w.grdContrib->model()->index(i, 0));
        QTest::mouseClick(w.grdContrib->viewport(), Qt::LeftButton, {}, celda.center());
    };
    ASSERT_GE(fila("2011"), 0);
    elige(fila("2011"));
    EXPECT_EQ(w.FilaActual().periodo, QStringLiteral("2011"));
    // A job reads the row's own period; the chooser does not print it.
    ConsultasImpresion consultas(entorno, w.FilaActual());
    EXPECT_EQ(consultas.CargarCasillas().Casilla(171), QStringLiteral("999"));
    QTest::mouseClick(w.cmdImprimir, Qt::LeftButton);
    EXPECT_EQ(impresiones, 0);
    EXPECT_EQ(Registrados(), 0); // no spool file registered
    ASSERT_EQ(mensajes.shown.size(), 1);
    EXPECT_EQ(mensajes.shown[0].text, QStringLiteral("La declaración seleccionada es del periodo 2011: solo se pueden "
                                                     "imprimir declaraciones del ejercicio 2012."));
    QTest::mouseClick(w.cmdPreliminar, Qt::LeftButton);
    EXPECT_EQ(Registrados(), 0);
    EXPECT_EQ(mensajes.shown.size(), 2);

    // This year's row prints this year's figures.
    mensajes.shown.clear();
    elige(fila("2012"));
    EXPECT_EQ(w.FilaActual().periodo, QStringLiteral("2012"));
    QTest::mouseClick(w.cmdImprimir, Qt::LeftButton);
    EXPECT_EQ(impresiones, 1);
    EXPECT_TRUE(mensajes.shown.isEmpty());
    EXPECT_TRUE(w.ultimo.ok);
    ConsultasImpresion estas(entorno, w.FilaActual());
    EXPECT_EQ(estas.CargarCasillas().Casilla(171), QStringLiteral("100"));
}

TEST_F(VentanasImpresion, AnnexOptionsNeedATickedAnnexAndDeclarationClearsThem)
{
    tipoUsuario = QStringLiteral("0");
    frmImprimir w(entorno);
    EXPECT_EQ(w.grdContrib->rowCount(), 2); // type "0" sees every declarant
    EXPECT_FALSE(w.chkanexos731[1]->isEnabled());
    w.optAnexo->setChecked(true);
    w.chkanexos731[2]->setChecked(true);
    w.chkanexos731[5]->setChecked(true);
    w.optDeclaracion->setChecked(true);
    EXPECT_FALSE(w.chkanexos731[2]->isChecked());
    EXPECT_FALSE(w.chkanexos731[5]->isChecked());
    w.optDeclaracionAnexo->setChecked(true);
    EXPECT_FALSE(w.Imprimir());
    ASSERT_EQ(mensajes.shown.size(), 1);
    EXPECT_EQ(mensajes.shown[0].text, QStringLiteral("Debe seleccionar algún anexo"));
    EXPECT_EQ(mensajes.shown[0].title, QStringLiteral("Error"));
    EXPECT_EQ(impresiones, 0);
    EXPECT_EQ(Registrados(), 0);
}

TEST_F(VentanasImpresion, FailedJobIsNeitherPrintedNorPreviewed)
{
    uit.reset(); // page 1 cannot be written
    frmImprimir w(entorno);
    bool rango = false;
    w.abreRango = [&](const ResultadoImpresion&) { rango = true; };
    EXPECT_FALSE(w.Imprimir());
    EXPECT_FALSE(w.Preliminar());
    EXPECT_FALSE(rango);
    EXPECT_EQ(impresiones, 0);
    ASSERT_EQ(mensajes.shown.size(), 2);
    EXPECT_EQ(mensajes.shown[0].title, QStringLiteral("Impresión"));
}

// A stored box that is no amount the page can show, as another program or a restored version can leave
// it: beyond the range of either sign, or inside it but wider than its cell at the smallest size.
// Imprimir and Preliminar, clicked in the chooser, each end with the error naming the box in the
// "Impresión" box before anything is spooled: no SPOOL row, no file in the report folder, no page-range
// dialog, nothing sent to the printer.
TEST_F(VentanasImpresion, ABoxNoCellCanShowEndsImprimirAndPreliminarNamingItBeforeAnythingIsSpooled)
{
    const QString cuarenta(40, u'9');
    const struct {
        QList<int> casillas;
        QString valor;
        int nombrada;
        int numero = db::jet::NumericOverflow;
    } casos[] = {
        {{107, 518}, cuarenta, 107},
        {{518}, cuarenta, 518},
        {{141}, QStringLiteral("-") + cuarenta, 141},
        {{116}, QString(20, u'9'), 116},
        {{116}, QStringLiteral("abc"), 116, db::jet::TypeConversion},
        {{518}, QStringLiteral("1,50"), 518, db::jet::TypeConversion},
    };
    frmImprimir w(entorno);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // A page-range dialog that opens is recorded and closed.
    int rangos = 0;
    QTimer vigia;
    vigia.setInterval(20);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        if (auto* d = qobject_cast<frmImpxPag*>(QApplication::activeModalWidget()); d && d->isVisible()) {
            ++rangos;
            d->reject();
        }
    });
    vigia.start();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombrada);
        Ejecuta(QStringLiteral("DELETE FROM DET WHERE CASILLA IN ('107', '116', '141', '518')"));
        for (int casilla : c.casillas)
            Casilla(casilla, c.valor);
        const QString esperado =
            QStringLiteral("Error Técnico : ( %1) ").arg(c.numero)
            + db::DbError::make(c.numero, QStringLiteral("casilla %1 = \"%2\"").arg(c.nombrada).arg(c.valor)).description;
        for (QPushButton* boton : {w.cmdImprimir, w.cmdPreliminar}) {
            CompruebaRehusado(boton, esperado);
            EXPECT_EQ(rangos, 0);
        }
    }
    vigia.stop();
    // The same declaration without them prints.
    Ejecuta(QStringLiteral("DELETE FROM DET WHERE CASILLA IN ('107', '116', '141', '518')"));
    mensajes.clear();
    QTest::mouseClick(w.cmdImprimir, Qt::LeftButton);
    EXPECT_TRUE(mensajes.shown.isEmpty()) << mensajes.texts().join(u'\n').toStdString();
    EXPECT_EQ(impresiones, 1);
    EXPECT_EQ(Registrados(), 1);
}

TEST_F(VentanasImpresion, PreliminarPreviewsTheRangeAndPrintsWhatThePreviewShows)
{
    frmImprimir w(entorno);
    QImage vista;
    int paginas = 0;
    int ayudaRango = 0, ayudaVista = 0;
    AlAbrirse<frmImpxPag>([&](frmImpxPag* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Impresión de 3 páginas"));
        EXPECT_EQ(d->txtTotPaginas->text(), QStringLiteral("3"));
        ayudaRango = d->property("helpContextId").toInt();
        d->txtPagDesde->setText(QStringLiteral("2"));
        d->txtPagHasta->setText(QStringLiteral("3"));
        AlAbrirse<frmPreview>([&](frmPreview* p) {
            ayudaVista = p->property("helpContextId").toInt();
            paginas = p->iNroPaginas();
            p->pMostrar(-1);
            p->pMostrar(-1); // no page after the last
            EXPECT_EQ(p->iNroHoja(), 1);
            p->pMostrar(0);
            vista = p->Pagina(0);
            EXPECT_TRUE(p->Imprimir()); // PDF
            EXPECT_EQ(p->iNroHoja(), 0);
            p->accept();
            QTimer::singleShot(0, d, [d] { d->cmdCancelar->click(); });
        });
        d->cmdPreliminar->click();
    });
    EXPECT_TRUE(w.Preliminar());
    escritor.reset();
    EXPECT_EQ(paginas, 2);
    EXPECT_EQ(PaginasPdf(pdf), 2);
    // The dialog and the preview take the chooser's help topic as their own.
    EXPECT_EQ(ayudaRango, 1040);
    EXPECT_EQ(ayudaVista, 1040);
    // The PDF's first page (sheet 2), drawn by another renderer at the preview's resolution,
    // carries the same ink as the preview of it, within a pixel.
    const QImage impresa = PaginaPdf(pdf, 1, int(frmPreview::kPuntosPorPulgada), dir.filePath(QStringLiteral("pagina2")));
    ASSERT_FALSE(impresa.isNull()) << "pdftoppm (poppler-utils, scripts/setup) could not draw the PDF";
    ASSERT_FALSE(vista.isNull());
    EXPECT_LE(std::abs(impresa.width() - vista.width()), 1);
    EXPECT_LE(std::abs(impresa.height() - vista.height()), 1);
    const auto [faltan, tinta] = TintaSinPareja(vista, impresa);
    const auto [sobran, tintaPdf] = TintaSinPareja(impresa, vista);
    EXPECT_GT(tinta, 2000);
    EXPECT_LT(faltan, tinta / 100) << faltan << " of " << tinta << " preview ink pixels have no ink in the PDF";
    EXPECT_LT(sobran, tintaPdf / 100) << sobran << " of " << tintaPdf << " PDF ink pixels have no ink in the preview";
    EXPECT_EQ(w.rango.from, 2);
    EXPECT_EQ(w.rango.to, 3);
    EXPECT_EQ(w.grdContrib->currentRow(), 0);
}

TEST_F(VentanasImpresion, MalformedSpoolFileIsReportedByLineAndNothingIsPrinted)
{
    QFile f(entorno.sRutaRpt + QStringLiteral("/00000007.PRN"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<!font!>Courier New<!/font!>\r\npPos|300|350|TAVRO|True|16|0|\r\npPos|300|750|X|Quizas|8|0|\r\n"
            "pCuadro|150|300|1700|1640|0|\r\n");
    f.close();
    bool mostrada = false;
    AlAbrirse<frmPreview>([&](frmPreview* p) {
        mostrada = true;
        p->reject();
    });
    EXPECT_FALSE(MuestraReporte(entorno.sRutaRpt, QStringLiteral("00000007.PRN"), QStringLiteral("xx"), {}));
    EXPECT_FALSE(MuestraReporte(entorno.sRutaRpt, QStringLiteral("00000007.PRN"), QStringLiteral("Vprevia"), {}));
    EXPECT_EQ(impresiones, 0);
    EXPECT_FALSE(mostrada);
    ASSERT_EQ(mensajes.shown.size(), 2);
    // The load error of the preview, naming the file and its line.
    for (const auto& m : mensajes.shown) {
        EXPECT_TRUE(m.text.startsWith(QStringLiteral("Error tecnico:  5\nEl archivo del reporte 00000007.PRN tiene una "
                                                     "línea no válida (línea 3): ")))
            << m.text.toStdString();
        EXPECT_TRUE(m.text.endsWith(QStringLiteral("\nIntente nuevamente por favor.")));
        EXPECT_EQ(m.title, QStringLiteral("Error"));
        EXPECT_EQ(m.icon, rt::MsgIcon::Critical);
    }

    // A file that is there but cannot be read.
    ASSERT_TRUE(QDir(entorno.sRutaRpt).mkdir(QStringLiteral("00000008.PRN")));
    EXPECT_FALSE(MuestraReporte(entorno.sRutaRpt, QStringLiteral("00000008.PRN"), QStringLiteral("Vprevia"), {}));
    EXPECT_EQ(mensajes.shown.last().text, QStringLiteral("Error tecnico:  75\nError de acceso a la ruta o el archivo "
                                                         "(00000008.PRN)\nIntente nuevamente por favor."));
    EXPECT_EQ(mensajes.shown.last().title, QStringLiteral("Error"));

    EXPECT_FALSE(MuestraReporte(entorno.sRutaRpt, QStringLiteral("../KV000.db"), QStringLiteral("xx"), {}));
    EXPECT_EQ(mensajes.shown.last().text, QStringLiteral("Archivo Físico del Reporte no Existe"));
    EXPECT_EQ(mensajes.shown.last().title, QStringLiteral("Error al Imprimir"));
    EXPECT_EQ(impresiones, 0);
    QApplication::processEvents();
    EXPECT_FALSE(mostrada);
}

TEST_F(VentanasImpresion, PrinterFailuresSayWhichStepFailed)
{
    // A printer that refuses one step with its own reason.
    struct Impresora : print::ImageTarget {
        explicit Impresora(print::PrintFailure falla) : print::ImageTarget(24), falla_(falla) {}
        rt::Status begin(QPageLayout::Orientation o) override
        {
            if (rt::Status s = Falla(print::PrintFailure::Begin, "la impresora no responde"); !s.ok())
                return s;
            return print::ImageTarget::begin(o);
        }
        rt::Status newPage(QPageLayout::Orientation o) override
        {
            if (!images().isEmpty())
                if (rt::Status s = Falla(print::PrintFailure::NewPage, "atasco de papel"); !s.ok())
                    return s;
            return print::ImageTarget::newPage(o);
        }
        rt::Status end() override
        {
            if (rt::Status s = print::ImageTarget::end(); !s.ok())
                return s;
            return Falla(print::PrintFailure::End, "sin tinta");
        }
        rt::Status Falla(print::PrintFailure paso, const char* razon)
        {
            if (paso != falla_)
                return {};
            return rt::Fail(QString::fromUtf8(razon));
        }
        print::PrintFailure falla_;
    };
    const LecturaSpool l = LeeSpool("pPos|300|350|Pag. 1|False|8|0|\r\npNuevaHoja\r\npPos|300|350|Pag. 2|False|8|1|\r\n");
    ASSERT_TRUE(l.ok);
    const QList<print::DrawCommand> comandos = ComandosDeDibujo(l.comandos);
    const struct {
        print::PrintFailure falla;
        const char* mensaje;
    } casos[] = {
        {print::PrintFailure::None, nullptr},
        {print::PrintFailure::Begin, "No existe una impresora seleccionada.Verifique."},
        {print::PrintFailure::NewPage, "Error Técnico : ( 57) atasco de papel"},
        {print::PrintFailure::End, "Error Técnico : ( 57) sin tinta"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(int(c.falla));
        mensajes.shown.clear();
        FijaFabricaImpresora([&](int*, QString*) { return std::make_unique<Impresora>(c.falla); });
        EXPECT_EQ(ImprimeComandos(comandos, {}), c.mensaje == nullptr);
        if (!c.mensaje) {
            EXPECT_TRUE(mensajes.shown.isEmpty());
            continue;
        }
        ASSERT_EQ(mensajes.shown.size(), 1);
        EXPECT_EQ(mensajes.shown[0].text, QString::fromUtf8(c.mensaje));
        EXPECT_EQ(mensajes.shown[0].title, QStringLiteral("Impresión"));
    }
    // No printer at all.
    mensajes.shown.clear();
    FijaFabricaImpresora([](int* n, QString* e) -> std::unique_ptr<print::PageTarget> {
        *n = 482;
        *e = QStringLiteral("No hay impresora");
        return nullptr;
    });
    EXPECT_FALSE(ImprimeComandos(comandos, {}));
    ASSERT_EQ(mensajes.shown.size(), 1);
    EXPECT_EQ(mensajes.shown[0].text, QStringLiteral("No existe una impresora seleccionada.Verifique."));
}

TEST_F(VentanasImpresion, HelpTopicsOfTheWorkingAndSentChoosersReachTheirDialogs)
{
    frmImprimir trabajo(entorno);
    EXPECT_EQ(trabajo.property("helpContextId").toInt(), 1040);
    entorno.bEnviada = true;
    frmImprimir enviadas(entorno);
    EXPECT_EQ(enviadas.property("helpContextId").toInt(), 1041);
    frmImpxPag rango(3, {}, &enviadas);
    EXPECT_EQ(rango.property("helpContextId").toInt(), 1041);
    frmPreview vista({}, {}, &enviadas);
    EXPECT_EQ(vista.property("helpContextId").toInt(), 1041);
}

TEST_F(VentanasImpresion, PageRangeNoticeKeepsItsBlanksAndTheCountStandsInItsGap)
{
    frmImpxPag d(12, {});
    EXPECT_EQ(d.Text1->textFormat(), Qt::PlainText);
    EXPECT_EQ(d.Text1->text(), QStringLiteral("El   reporte   generado   contiene                  página(s).\n"
                                              "\n"
                                              "Si  su  consulta  contiene  más  de  10  páginas  puede\n"
                                              "ocasionar la caída del programa debido a la saturación\n"
                                              "de la memoria de la computadora.\n"
                                              "\n"
                                              "Se  recomienda  imprimir  en  rangos  no  mayores a 10\n"
                                              "páginas."));
    EXPECT_EQ(d.txtTotPaginas->text(), QStringLiteral("12"));
    EXPECT_EQ(d.txtTotPaginas->textFormat(), Qt::PlainText);
    EXPECT_TRUE(d.txtTotPaginas->font().bold());
    EXPECT_TRUE(d.Text1->font().bold());
    // The count box lies on the first line, between "contiene" and "página(s)", and is wide enough.
    const QFontMetrics fm(d.Text1->font());
    const QRect caja = d.txtTotPaginas->geometry();
    EXPECT_EQ(d.txtTotPaginas->parentWidget(), d.Text1);
    EXPECT_EQ(caja.top(), 0);
    EXPECT_GE(caja.left(), fm.horizontalAdvance(QStringLiteral("El   reporte   generado   contiene")));
    EXPECT_LE(caja.right(), fm.horizontalAdvance(QStringLiteral("El   reporte   generado   contiene                  ")));
    EXPECT_GE(caja.width(), fm.horizontalAdvance(QStringLiteral("9999")));
}

TEST_F(VentanasImpresion, ListColumnsShowTheirWholeCaptions)
{
    for (bool enviadas : {false, true}) {
        SCOPED_TRACE(enviadas);
        entorno.bEnviada = enviadas;
        frmImprimir w(entorno);
        QHeaderView* cabecera = w.grdContrib->horizontalHeader();
        QFont negrita = cabecera->font();
        negrita.setBold(true);
        const QFontMetrics fm(negrita);
        const int margen = 2 * cabecera->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, cabecera);
        const auto& columnas = w.grdContrib->gridModel()->columns();
        for (int i = 0; i < columnas.size(); ++i) {
            if (w.grdContrib->isColumnHidden(i))
                continue;
            // Each word of the caption (a caption wraps at its blanks) with room to spare beside it.
            for (const QString& palabra : columnas[i].caption.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                EXPECT_GE(w.grdContrib->columnWidth(i), fm.horizontalAdvance(palabra) + margen + 6)
                    << palabra.toStdString();
        }
    }
}

TEST_F(VentanasImpresion, PageRangeChecksInOrder)
{
    const struct {
        const char* desde;
        const char* hasta;
        const char* mensaje; // nullptr: accepted
        int de, a;
    } casos[] = {
        {" ", "1", "Ingrese página de inicio", 0, 0},
        {"0", "1", "Página inicial debe ser a partir de 1", 0, 0},
        {".", "1", "Página inicial debe ser a partir de 1", 0, 0},
        {"5", "9", "Página inicial no debe ser mayor a total de páginas del reporte", 0, 0},
        {"1", "", "Ingrese página de Fin", 0, 0},
        {"2", "1", "Página final no debe ser menor a la página inicial", 0, 0},
        {"1", "1", nullptr, 1, 1},
        {"1", "99", nullptr, 1, 99},
        {"2.5", "3.5", nullptr, 2, 4},
        {"0.4", "1", nullptr, 0, 1},
        {"1 0", "1 2", "Página inicial no debe ser mayor a total de páginas del reporte", 0, 0},
    };
    for (const auto& c : casos) {
        mensajes.shown.clear();
        print::PageRange r;
        const bool ok = frmImpxPag::ValidaRango(QString::fromUtf8(c.desde), QString::fromUtf8(c.hasta), 3,
                                                QStringLiteral("Impresión de 3 páginas"), &r);
        EXPECT_EQ(ok, c.mensaje == nullptr) << c.desde;
        if (c.mensaje) {
            ASSERT_EQ(mensajes.shown.size(), 1) << c.desde;
            EXPECT_EQ(mensajes.shown[0].text, QString::fromUtf8(c.mensaje));
            EXPECT_EQ(mensajes.shown[0].title, QStringLiteral("Impresión de 3 páginas"));
        } else {
            EXPECT_EQ(r.from, c.de) << c.desde;
            EXPECT_EQ(r.to, c.a) << c.desde;
        }
    }
    frmImpxPag d(3, {});
    d.txtPagDesde->setText(QString());
    d.txtPagDesde->insert(QStringLiteral("a1"));
    EXPECT_EQ(d.txtPagDesde->text(), QString()); // letters cannot be typed
}

// The page boxes hold "1" when the dialog opens: entered by a click or by Tab, the page is selected
// and the page typed replaces it.
TEST_F(VentanasImpresion, PageBoxesEnteredSelectTheirPageSoThatTypingReplacesIt)
{
    for (bool porClic : {true, false}) {
        SCOPED_TRACE(porClic ? "click" : "Tab");
        QList<print::PageRange> pedidos;
        frmImpxPag d(3, [&](const print::PageRange& r) { pedidos << r; });
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        d.activateWindow();
        d.cmdPreliminar->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        if (porClic) {
            QTest::mouseClick(d.txtPagDesde, Qt::LeftButton, {}, d.txtPagDesde->rect().center());
        } else {
            d.txtPagHasta->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(&d, Qt::Key_Backtab, Qt::ShiftModifier);
        }
        ASSERT_TRUE(d.txtPagDesde->hasFocus());
        QTest::keyClicks(d.txtPagDesde, QStringLiteral("2"));
        EXPECT_EQ(d.txtPagDesde->text(), QStringLiteral("2"));
        QTest::keyClick(d.txtPagDesde, Qt::Key_Tab);
        ASSERT_TRUE(d.txtPagHasta->hasFocus());
        QTest::keyClicks(d.txtPagHasta, QStringLiteral("3"));
        EXPECT_EQ(d.txtPagHasta->text(), QStringLiteral("3"));
        if (porClic) {
            // A click into the box that already holds the focus places the caret as usual.
            QTest::mouseClick(d.txtPagHasta, Qt::LeftButton, {}, d.txtPagHasta->rect().center());
            EXPECT_FALSE(d.txtPagHasta->hasSelectedText());
        }
        QTest::mouseClick(d.cmdPreliminar, Qt::LeftButton);
        EXPECT_TRUE(mensajes.shown.isEmpty()) << mensajes.shown.value(0).text.toStdString();
        ASSERT_EQ(pedidos.size(), 1);
        EXPECT_EQ(pedidos[0].from, 2);
        EXPECT_EQ(pedidos[0].to, 3);
        d.reject();
    }
}

TEST_F(VentanasImpresion, ConsistencyWindowShowsTheListAndPrintsItFramed)
{
    QStringList lineas;
    for (int i = 1; i <= 45; ++i)
        lineas << QStringLiteral("Inconsistencia número %1").arg(i);
    const QString mens = Lista(lineas);
    ASSERT_FALSE(mens.isEmpty());
    FrmConsist w(mens);
    EXPECT_TRUE(w.TxtPreliminar->isReadOnly());
    EXPECT_TRUE(w.TxtPreliminar->toPlainText().startsWith(QStringLiteral("Inconsistencia número 1\n")));
    ASSERT_TRUE(w.RepInconsist());
    escritor.reset();
    EXPECT_EQ(PaginasPdf(pdf), 2);
}

// A message of 211 characters, split again and again, stays inside the frame and the area a printer
// with 12.7 mm margins can print on (drawn from that area's corner, as printers draw).
TEST_F(VentanasImpresion, ConsistencyListPrintsLongMessagesInsideThePrintableArea)
{
    QString mensaje;
    while (mensaje.size() < 211)
        mensaje += QStringLiteral("Casilla 122 Renta Fuente extranjera no coincide con el detalle, ");
    mensaje.truncate(211);
    const QString mens = Lista({QStringLiteral("Inconsistencia corta"), mensaje});
    ASSERT_FALSE(mens.isEmpty());
    const double margen = 12.7; // mm
    FijaFabricaImpresora([&](int*, QString*) -> std::unique_ptr<print::PageTarget> {
        escritor = std::make_unique<QPdfWriter>(pdf);
        const QMarginsF m(margen, margen, margen, margen);
        escritor->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, m, QPageLayout::Millimeter, m));
        return print::MakeDeviceTarget(escritor.get(), print::SheetOrigin::PrintableArea);
    });
    FrmConsist w(mens);
    ASSERT_TRUE(w.RepInconsist());
    escritor.reset();
    const int dpi = 150;
    const QImage hoja = PaginaPdf(pdf, 1, dpi, dir.filePath(QStringLiteral("consist")));
    ASSERT_FALSE(hoja.isNull());
    // No ink in the right margin, where such a printer cuts.
    const int borde = int((210.0 - margen) / 25.4 * dpi);
    int fuera = 0, dentro = 0;
    for (int y = 0; y < hoja.height(); ++y)
        for (int x = 0; x < hoja.width(); ++x)
            if (qGray(hoja.pixel(x, y)) < 100)
                ++(x >= borde ? fuera : dentro);
    EXPECT_GT(dentro, 0);
    EXPECT_EQ(fuera, 0);
}

// Enter, wherever the focus stands, prints nothing and leaves the window open; "&Imprimir" prints on
// its click or Alt+I, once each.
TEST_F(VentanasImpresion, EnterInTheConsistencyWindowPrintsNothingAndImprimirPrintsOnItsClickOrAltI)
{
    const QString mens = Lista({QStringLiteral("Inconsistencia uno"), QStringLiteral("Inconsistencia dos")});
    ASSERT_FALSE(mens.isEmpty());
    FrmConsist w(mens);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    for (QWidget* foco : {static_cast<QWidget*>(w.TxtPreliminar), static_cast<QWidget*>(w.cmdImprimir),
                          static_cast<QWidget*>(w.CmdGrabar)}) {
        foco->setFocus();
        QApplication::processEvents();
        for (int i = 0; i < 2; ++i) {
            QTest::keyClick(foco, Qt::Key_Return);
            QTest::keyClick(foco, Qt::Key_Enter);
        }
    }
    EXPECT_EQ(impresiones, 0);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.cmdImprimir->isDefault());
    EXPECT_FALSE(w.CmdGrabar->isDefault());
    w.TxtPreliminar->setFocus();
    QTest::keyClick(w.TxtPreliminar, Qt::Key_I, Qt::AltModifier);
    // A button's shortcut clicks it as a pressed-and-released button does, a moment later.
    EXPECT_TRUE(QTest::qWaitFor([&] { return impresiones > 0; }, 2000));
    QTest::qWait(300);
    EXPECT_EQ(impresiones, 1);
    QTest::mouseClick(w.cmdImprimir, Qt::LeftButton);
    EXPECT_EQ(impresiones, 2);
    EXPECT_TRUE(w.isVisible());
}

TEST_F(VentanasImpresion, ConsistencyWindowShowsWholeLinesAndCanBeWidened)
{
    const QString linea = QStringLiteral("Debe consignar el número de documento del cónyuge (casilla ubicada en el rubro Cónyuge)");
    const std::unique_ptr<FrmConsist> ventana = MuestraLista(linea);
    ASSERT_TRUE(ventana);
    FrmConsist& w = *ventana;
    // Opened wide enough for its longest line (the screen is wide enough for it here, the window's
    // first width of 560 pixels was not).
    const int necesario = w.TxtPreliminar->fontMetrics().horizontalAdvance(linea);
    ASSERT_GT(necesario, 560);
    ASSERT_LT(necesario + 60, w.screen()->availableGeometry().width() * 9 / 10);
    EXPECT_GE(w.TxtPreliminar->viewport()->width(), necesario);
    EXPECT_EQ(w.TxtPreliminar->horizontalScrollBar()->maximum(), 0);
    // And it can be made wider, or maximised, with a grip at its corner.
    EXPECT_TRUE(w.isSizeGripEnabled());
    EXPECT_TRUE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    const int antes = w.TxtPreliminar->viewport()->width();
    w.resize(w.width() + 100, w.height());
    QApplication::processEvents();
    EXPECT_EQ(w.TxtPreliminar->viewport()->width(), antes + 100);
    // Narrowed, a line that no longer fits goes on over the next lines: nothing is cut, nothing scrolls sideways.
    const int lineas = w.TxtPreliminar->document()->documentLayout()->documentSize().height();
    w.resize(300, w.height());
    QApplication::processEvents();
    EXPECT_EQ(w.TxtPreliminar->horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(w.TxtPreliminar->document()->documentLayout()->documentSize().height(), lineas);
}

// A line longer than a screen 1024 pixels wide: the window opens within that screen and the line goes on over
// the next lines, whole.
TEST_F(VentanasImpresion, ConsistencyWindowWrapsALineLongerThanANarrowScreen)
{
    QString linea;
    while (linea.size() < 400)
        linea += QStringLiteral("Casilla 122 Renta Fuente extranjera no coincide con el detalle, ");
    const std::unique_ptr<FrmConsist> ventana = MuestraLista(linea);
    ASSERT_TRUE(ventana);
    FrmConsist& w = *ventana;
    EXPECT_LE(w.frameGeometry().width(), 1024);
    EXPECT_EQ(w.TxtPreliminar->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(w.TxtPreliminar->document()->blockCount(), 2);
    EXPECT_GT(w.TxtPreliminar->document()->documentLayout()->documentSize().height(), 2);
}

TEST_F(VentanasImpresion, TagsBecomeOrientationAndPreviewBackground)
{
    const LecturaSpool l = LeeSpool("<!Color!>&H00FFFFC0&<!/Color!>\r\n<!Color!>&H80000005&<!/Color!>\r\n"
                                    "<!Orientacion!>H<!/Orientacion!>\r\n<!Orientacion!>V<!/Orientacion!>\r\nxyz|1|\r\n");
    ASSERT_TRUE(l.ok);
    const QList<print::DrawCommand> c = ComandosDeDibujo(l.comandos);
    ASSERT_EQ(c.size(), 5);
    EXPECT_EQ(c[0].color, QColor(0xC0, 0xFF, 0xFF));
    EXPECT_EQ(c[1].color, QApplication::palette().color(QPalette::Base));
    EXPECT_TRUE(c[2].landscape);
    EXPECT_FALSE(c[3].landscape);
    EXPECT_EQ(c[4].kind, print::DrawCommand::Kind::Other);
    EXPECT_EQ(print::BuildPreview(c, {}).background, c[1].color);
}
