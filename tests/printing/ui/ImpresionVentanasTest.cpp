#include "../BaseImpresion.h"
#include "AlAbrirse.h"

#include "printing/ListaInconsistencias.h"
#include "printing/ui/FrmConsist.h"
#include "printing/ui/frmImprimir.h"
#include "printing/ui/frmImpxPag.h"
#include "printing/ui/frmPreview.h"

#include "platform/ui/Grid.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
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

// Pixels where one image has ink (dark) and the other has not, and the ink pixels of the first.
// The backgrounds differ (the preview's is coloured), so the edges of smoothed letters may differ.
std::pair<int, int> DiferenciaDeTinta(const QImage& a, const QImage& b)
{
    int distintos = 0, tinta = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const bool ta = qGray(a.pixel(x, y)) < 100, tb = qGray(b.pixel(x, y)) < 100;
            tinta += ta;
            distintos += ta != tb;
        }
    return {distintos, tinta};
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
            if (imagenes)
                return std::make_unique<ImagenesCompartidas>(imagenes);
            escritor = std::make_unique<QPdfWriter>(pdf);
            return print::MakeDeviceTarget(escritor.get());
        });
    }
    void TearDown() override
    {
        FijaFabricaImpresora(nullptr);
        BaseImpresion::TearDown();
    }

    // Prints into images that outlive the target.
    struct ImagenesCompartidas : print::ImageTarget {
        explicit ImagenesCompartidas(QList<QImage>* destino) : print::ImageTarget(96), destino_(destino) {}
        bool end(QString* e) override
        {
            const bool ok = print::ImageTarget::end(e);
            *destino_ = images();
            return ok;
        }
        QList<QImage>* destino_;
    };

    QString pdf;
    std::unique_ptr<QPdfWriter> escritor;
    QList<QImage>* imagenes = nullptr;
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

    // All the annexes as well: one page per empty listing and the annex page.
    w.optDeclaracionAnexo->setChecked(true);
    for (int i = 1; i <= 9; ++i)
        w.chkanexos731[size_t(i)]->setChecked(true);
    ASSERT_TRUE(w.Imprimir());
    escritor.reset();
    EXPECT_EQ(PaginasPdf(pdf), w.ultimo.nroHojas);
    EXPECT_EQ(w.ultimo.nroHojas, 3 + 5 + 1 + 5 + 2 + 3 + 1 + 1 + 1 + 2);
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
    EXPECT_EQ(archivos, 0);
}

TEST_F(VentanasImpresion, FailedJobIsNeitherPrintedNorPreviewed)
{
    uit.clear(); // page 1 cannot be written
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

TEST_F(VentanasImpresion, PreliminarPreviewsTheRangeAndPrintsWhatThePreviewShows)
{
    frmImprimir w(entorno);
    QImage vista;
    int paginas = 0;
    QList<QImage> impresas;
    AlAbrirse<frmImpxPag>([&](frmImpxPag* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Impresión de 3 páginas"));
        d->txtPagDesde->setText(QStringLiteral("2"));
        d->txtPagHasta->setText(QStringLiteral("3"));
        AlAbrirse<frmPreview>([&](frmPreview* p) {
            paginas = p->iNroPaginas();
            p->pMostrar(-1);
            p->pMostrar(-1); // no page after the last
            EXPECT_EQ(p->iNroHoja(), 1);
            p->pMostrar(0);
            vista = p->Pagina(0);
            EXPECT_TRUE(p->Imprimir()); // PDF
            imagenes = &impresas;
            EXPECT_TRUE(p->Imprimir()); // images
            imagenes = nullptr;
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
    ASSERT_EQ(impresas.size(), 2);
    // The printed page 2, saved as PNG and read back, carries the same ink as the preview of it.
    const QString png = dir.filePath(QStringLiteral("pagina2.png"));
    ASSERT_TRUE(impresas[0].save(png));
    const QImage leida(png);
    ASSERT_EQ(leida.size(), vista.size());
    const auto [distintos, tinta] = DiferenciaDeTinta(leida, vista);
    EXPECT_GT(tinta, 2000);
    EXPECT_LT(distintos, tinta / 20) << distintos << " of " << tinta;
    EXPECT_EQ(w.rango.from, 2);
    EXPECT_EQ(w.rango.to, 3);
    EXPECT_EQ(w.grdContrib->currentRow(), 0);
}

TEST_F(VentanasImpresion, MalformedSpoolFileIsReportedByLineAndNothingIsPrinted)
{
    QFile f(entorno.rutaRpt + QStringLiteral("/00000007.PRN"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<!font!>Courier New<!/font!>\r\npPos|300|350|TAVRO|True|16|0|\r\npPos|300|750|X|Quizas|8|0|\r\n"
            "pCuadro|150|300|1700|1640|0|\r\n");
    f.close();
    EXPECT_FALSE(MuestraReporte(entorno.rutaRpt, QStringLiteral("00000007.PRN"), QStringLiteral("xx"), {}));
    EXPECT_FALSE(MuestraReporte(entorno.rutaRpt, QStringLiteral("00000007.PRN"), QStringLiteral("Vprevia"), {}));
    EXPECT_EQ(impresiones, 0);
    ASSERT_EQ(mensajes.shown.size(), 2);
    EXPECT_TRUE(mensajes.shown[0].text.contains(QStringLiteral("00000007.PRN")));
    EXPECT_TRUE(mensajes.shown[0].text.contains(QStringLiteral("línea 3")));
    EXPECT_EQ(mensajes.shown[0].title, QStringLiteral("Impresión"));

    EXPECT_FALSE(MuestraReporte(entorno.rutaRpt, QStringLiteral("../KV000.db"), QStringLiteral("xx"), {}));
    EXPECT_EQ(mensajes.shown.last().text, QStringLiteral("Archivo Físico del Reporte no Existe"));
    EXPECT_EQ(impresiones, 0);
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

TEST_F(VentanasImpresion, ConsistencyWindowShowsTheListAndPrintsItFramed)
{
    const QString mens = dir.filePath(QStringLiteral("Mens.txt"));
    QFile f(mens);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (int i = 1; i <= 45; ++i)
        f.write(QStringLiteral("Inconsistencia número %1\r\n").arg(i).toUtf8());
    f.close();
    FrmConsist w(mens);
    EXPECT_TRUE(w.TxtPreliminar->isReadOnly());
    EXPECT_TRUE(w.TxtPreliminar->toPlainText().startsWith(QStringLiteral("Inconsistencia número 1\n")));
    ASSERT_TRUE(w.RepInconsist());
    escritor.reset();
    EXPECT_EQ(PaginasPdf(pdf), 2);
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

// Screenshots of the windows for the documentation, only when KV744_CAPTURAS names a folder
// (run under Xvfb with QT_QPA_PLATFORM=xcb).
TEST_F(VentanasImpresion, Capturas)
{
    const QString carpeta = qEnvironmentVariable("KV744_CAPTURAS");
    if (carpeta.isEmpty())
        GTEST_SKIP() << "KV744_CAPTURAS not set";
    Ejecuta(QStringLiteral("DELETE FROM DET"));
    Ejecuta(QStringLiteral("DELETE FROM CAB WHERE DOC_ID_D = ?"), {kRuc});
    DeclaracionCompleta();
    auto guarda = [&](QWidget* w, const QString& nombre) {
        w->show();
        QApplication::processEvents();
        EXPECT_TRUE(w->grab().save(carpeta + QLatin1Char('/') + nombre));
    };
    frmImprimir chooser(entorno);
    chooser.optDeclaracionAnexo->setChecked(true);
    chooser.chkanexos731[1]->setChecked(true);
    chooser.chkanexos731[5]->setChecked(true);
    guarda(&chooser, QStringLiteral("frmImprimir.png"));
    chooser.optDeclaracion->setChecked(true);
    ASSERT_TRUE(chooser.Imprimir());
    frmImpxPag rango(chooser.ultimo.nroHojas, {});
    guarda(&rango, QStringLiteral("frmImpxPag.png"));
    QList<print::DrawCommand> comandos;
    ASSERT_TRUE(LeeReporte(entorno.rutaRpt, chooser.ultimo.archivo, &comandos));
    frmPreview vista(comandos, print::PageRange{true, 1, 3});
    vista.resize(900, 1000);
    for (int i = 0; i < vista.iNroPaginas(); ++i) {
        guarda(&vista, QStringLiteral("frmPreview_pagina%1.png").arg(i + 1));
        vista.pMostrar(-1);
    }
    const QString mens = dir.filePath(QStringLiteral("Mens.txt"));
    QFile f(mens);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("La casilla 100 no coincide con el detalle de pagos de la casilla 133.\r\n"
            "Debe indicar el tipo de documento del representante legal.\r\n"
            "El total de rentas de cuarta categoria (casilla 509) no coincide con la suma de las casillas 508 y 108 "
            "declaradas en el detalle.\r\n");
    f.close();
    FrmConsist consist(mens);
    guarda(&consist, QStringLiteral("FrmConsist.png"));
}
