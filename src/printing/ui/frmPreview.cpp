/*
 * Reads a spool file into drawing commands and sends them to a printer or to a paged preview
 * window. MuestraReporte joins the steps: LeeReporte checks and parses the file, ComandosDeDibujo
 * translates it, and the mode chooses between frmPreview and ImprimeComandos. Printing, also from
 * the window, ends in ImprimeComandosAjustados, which takes its target from the installed factory
 * or else the default printer. The window splits the commands into pages once, in its constructor,
 * and draws each page when it is shown; Cargada must be asked before exec. Failures show their own
 * message and come back as false, so callers need not report them again.
 */
#include "printing/ui/frmPreview.h"

#include "printing/ImpRep.h"

#include "platform/runtime/MessageService.h"
#include "platform/runtime/Strings.h"
#include "platform/ui/Units.h"

#include <QApplication>
#include <QFileInfo>
#include <QDir>
#include <QLabel>
#include <QPalette>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Holds the installed factory in a local static, created at first use, and returns it by reference
// so that FijaFabricaImpresora can replace it. While it is empty, printing uses the system's
// default printer.
FabricaImpresora& Fabrica()
{
    static FabricaImpresora fabrica;
    return fabrica;
}

// The system's default printer, owned together with its target.
class ImpresoraSistema : public print::PageTarget {
public:
    ImpresoraSistema() : printer_(QPrinter::HighResolution), target_(print::MakeDeviceTarget(&printer_)) {}
    rt::Status begin(QPageLayout::Orientation o) override { return target_->begin(o); }
    rt::Status newPage(QPageLayout::Orientation o) override { return target_->newPage(o); }
    QPainter& painter() override { return target_->painter(); }
    double pixelsPerTwip() const override { return target_->pixelsPerTwip(); }
    double printableWidth() const override { return target_->printableWidth(); }
    rt::Status end() override { return target_->end(); }

private:
    // Declared before target_, which keeps a pointer to it: members are built in this order and
    // destroyed in reverse, so the printer exists for the whole life of the target.
    QPrinter printer_;
    std::unique_ptr<print::PageTarget> target_;
};

std::unique_ptr<print::PageTarget> ImpresoraPorDefecto(int* numero, QString* error)
{
    // Asked before a QPrinter is built. The number and the text are written only on this failure.
    if (QPrinterInfo::defaultPrinter().isNull()) {
        *numero = 482;
        *error = QStringLiteral("No hay impresora");
        return nullptr;
    }
    return std::make_unique<ImpresoraSistema>();
}

QColor ColorDeFondo(const QString& valor)
{
    quint32 c = 0;
    // A text that is no colour gives an invalid QColor, which is different from black.
    if (!ColorDeEtiqueta(valor, &c))
        return {};
    if (c & 0x80000000u) // a system colour: the window background
        return QApplication::palette().color(QPalette::Base);
    // Red is in the lowest byte, then green, then blue: 0x0000FF gives (255, 0, 0), pure red, and
    // 0xFF0000 gives pure blue. The high bit has to be tested first, since the low bytes of a
    // system colour are not an RGB value.
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

} // namespace

// Gives one drawing command for each spool command, in the same order, which matters because page
// breaks and orientation are commands in the sequence too.
QList<print::DrawCommand> ComandosDeDibujo(const QList<ComandoSpool>& comandos)
{
    using K = print::DrawCommand::Kind;
    QList<print::DrawCommand> r;
    r.reserve(comandos.size());
    for (const ComandoSpool& c : comandos) {
        print::DrawCommand d;
        d.x = c.x;
        d.y = c.y;
        d.x2 = c.x2;
        d.y2 = c.y2;
        d.text = c.texto;
        d.bold = c.negrita;
        d.size = c.tamano;
        d.sheet = c.hoja;
        switch (c.tipo) {
        case ComandoSpool::Tipo::Texto:
            d.kind = K::Text;
            break;
        case ComandoSpool::Tipo::Cuadro:
            d.kind = K::Box;
            break;
        case ComandoSpool::Tipo::TextoVertical:
            d.kind = K::VerticalText;
            break;
        case ComandoSpool::Tipo::NuevaHoja:
            d.kind = K::PageBreak;
            break;
        case ComandoSpool::Tipo::NumeroHojas:
            d.kind = K::SheetCount;
            break;
        case ComandoSpool::Tipo::Orientacion:
            d.kind = K::Orientation;
            // Only "H", with blanks around it ignored, means landscape; another letter or an empty
            // text gives portrait.
            d.landscape = c.texto.trimmed() == QLatin1String("H");
            break;
        case ComandoSpool::Tipo::Color:
            d.kind = K::Background;
            d.color = ColorDeFondo(c.texto);
            break;
        default:
            // Types without a drawing counterpart are kept as Other, not dropped.
            d.kind = K::Other;
            break;
        }
        r.append(d);
    }
    return r;
}

// Passing an empty function brings the default printer back.
void FijaFabricaImpresora(FabricaImpresora fabrica) { Fabrica() = std::move(fabrica); }

bool ImprimeComandos(const QList<print::DrawCommand>& comandos, const print::PageRange& rango)
{
    // The list is already laid out, so the printable width is ignored. Capturing by reference is
    // enough because the function is called before this one returns.
    return ImprimeComandosAjustados([&](double) { return comandos; }, rango);
}

bool ImprimeComandosAjustados(const std::function<QList<print::DrawCommand>(double anchoImprimible)>& comandos,
                              const print::PageRange& rango)
{
    int numero = 0;
    QString error;
    auto destino = Fabrica() ? Fabrica()(&numero, &error) : ImpresoraPorDefecto(&numero, &error);
    if (!destino) {
        // A factory may return no target without setting a number; 482, the code for no printer,
        // then stands in for the 0.
        MensajeErrorImpresion(numero ? numero : 482, error);
        return false;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The target is asked for its width before printing begins, because the caller's function may
    // lay out the commands to fit it. The wait cursor covers that layout as well as the printing.
    const print::PrintResult hojas = print::PrintCommands(comandos(destino->printableWidth()), rango, *destino);
    QApplication::restoreOverrideCursor();
    if (!hojas.ok()) {
        // A printer that takes no document is no printer; a sheet or the end refused is the
        // printer's own failure, reported with its reason.
        MensajeErrorImpresion(hojas.failure == print::PrintFailure::Begin ? 482 : 57, hojas.error);
        return false;
    }
    return true;
}

void MensajeErrorCarga(int numero, const QString& descripcion)
{
    // A wait cursor set by a caller would otherwise stay over the message box. With none set, Qt
    // ignores the call.
    QApplication::restoreOverrideCursor();
    rt::MsgBox(QStringLiteral("Error tecnico: ") + rt::Str(numero) + QLatin1Char('\n') + descripcion + QLatin1Char('\n')
                   + QStringLiteral("Intente nuevamente por favor."),
               rt::MsgButtons::Ok, rt::MsgIcon::Critical, QStringLiteral("Error"));
}

void MensajeFaltaMemoria()
{
    QApplication::restoreOverrideCursor();
    rt::MsgBox(QStringLiteral("Memoria insuficiente\nIngrese un rango de hojas menos \nvoluminoso"), rt::MsgButtons::Ok,
               rt::MsgIcon::Critical, QStringLiteral(" Aviso:7"));
}

bool LeeReporte(const QString& carpeta, const QString& nombre, QList<print::DrawCommand>* comandos)
{
    // The name is a file of the report folder, never a path elsewhere.
    const QString ruta = QDir(carpeta).filePath(QFileInfo(nombre).fileName());
    // A name with a folder in it is refused, not shortened: for "../a.txt" the file name is
    // "a.txt", which differs from what was given. A missing file gets the same message.
    if (QFileInfo(nombre).fileName() != nombre || !QFileInfo::exists(ruta)) {
        rt::MsgBox(QStringLiteral("Archivo Físico del Reporte no Existe"), rt::MsgButtons::Ok, rt::MsgIcon::Critical,
                   QStringLiteral("Error al Imprimir"));
        return false;
    }
    // The guard covers both parsing and translation, as either may run out of memory on a long
    // report.
    try {
        const LecturaSpool lectura = LeeArchivoSpool(ruta);
        if (!lectura.ok && lectura.lineaError == 0) {
            MensajeErrorCarga(75, QStringLiteral("Error de acceso a la ruta o el archivo (") + nombre + QLatin1Char(')'));
            return false;
        }
        // One bad line refuses the whole report; `comandos` is not touched, so no partial list
        // gets printed.
        if (!lectura.ok) {
            MensajeErrorCarga(5, QStringLiteral("El archivo del reporte ") + nombre + QStringLiteral(" tiene una línea no válida (línea ")
                                     + QString::number(lectura.lineaError) + QStringLiteral("): ") + lectura.error
                                     + QStringLiteral(". No se imprime."));
            return false;
        }
        *comandos = ComandosDeDibujo(lectura.comandos);
    } catch (const std::bad_alloc&) {
        // Emptied first, which frees memory for the message box and leaves the caller no
        // half-built list.
        comandos->clear();
        MensajeFaltaMemoria();
        return false;
    }
    return true;
}

bool MuestraReporte(const QString& carpeta, const QString& nombre, const QString& modo, const print::PageRange& rango,
                    QWidget* padre)
{
    QList<print::DrawCommand> comandos;
    if (!LeeReporte(carpeta, nombre, &comandos))
        return false;
    if (modo == QLatin1String("Vprevia")) {
        // The list is moved into the window, so it must not be used again in this branch, which
        // returns on both paths.
        frmPreview w(std::move(comandos), rango, padre);
        if (!w.Cargada()) // a preview that failed while loading is not shown
            return false;
        w.exec();
        return true;
    }
    // Modes other than "Vprevia" print at once, with a default PageRange in place of `rango`.
    return ImprimeComandos(comandos, print::PageRange{});
}

// ---- the window ----

frmPreview::frmPreview(QList<print::DrawCommand> comandos, const print::PageRange& rango, QWidget* parent)
    : QDialog(parent), comandos_(std::move(comandos)), rango_(rango)
{
    setObjectName(QStringLiteral("frmPreview"));
    setWindowTitle(QStringLiteral("Presentación Preliminar"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    if (parent)
        ui::setHelpId(this, ui::helpId(parent)); // the print chooser's topic
    // Running out of memory here is caught, not passed on, so the constructor completes and the
    // caller can ask Cargada. One empty page stands in for the pages that could not be built.
    try {
        vista_ = print::BuildPreview(comandos_, rango_);
    } catch (const std::bad_alloc&) {
        vista_ = print::Preview{};
        vista_.pages.append(QList<print::DrawCommand>());
        cargada_ = false;
        MensajeFaltaMemoria();
    }

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    area_ = new QScrollArea(this);
    area_->setObjectName(QStringLiteral("picFondo"));
    area_->setBackgroundRole(QPalette::Base);
    picPrevia_ = new QLabel(area_);
    picPrevia_->setObjectName(QStringLiteral("picPrevia"));
    area_->setWidget(picPrevia_);
    v->addWidget(area_, 1);
    auto* barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("tlbPrevia"));
    barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The arguments of pMostrar are movement codes, not page numbers: -2 goes back, -1 goes
    // forward and 0 returns to the first page.
    barra->addAction(QStringLiteral("Pag Anterior"), this, [this] { pMostrar(-2); })->setObjectName(QStringLiteral("PagAnterior"));
    barra->addAction(QStringLiteral("Pag Sgt"), this, [this] { pMostrar(-1); })->setObjectName(QStringLiteral("PagSgt"));
    barra->addAction(QStringLiteral("Imprimir"), this, [this] { (void)Imprimir(); })->setObjectName(QStringLiteral("Imprimir"));
    barra->addAction(QStringLiteral("Salir"), this, &QDialog::accept)->setObjectName(QStringLiteral("Salir"));
    v->addWidget(barra);
    resize(860, 640);
    // Shown last, since pMostrar needs the label and the scroll area. It may still clear cargada_
    // if the first page cannot be drawn.
    if (cargada_)
        pMostrar(0);
}

QImage frmPreview::Pagina(int n)
{
    // A null image stands for a page that does not exist as well as for one that could not be
    // allocated.
    if (n < 0 || n >= iNroPaginas())
        return {};
    // Pictures are kept by page index. With eight held, asking for a ninth drops them all and then
    // stores the new one, so `it` has to be taken afresh from the insertion.
    auto it = imagenes_.find(n);
    if (it == imagenes_.end()) {
        // Pages are drawn when shown; a few stay drawn, so paging through a long range does not
        // hold a picture of every page.
        if (imagenes_.size() >= 8)
            imagenes_.clear();
        const QImage imagen = print::RenderPage(vista_.pages[n], vista_.background, kPuntosPorPulgada);
        // A failed picture is not stored, so a later request tries to draw it again.
        if (imagen.isNull()) // the page's picture could not be allocated
            return {};
        it = imagenes_.insert(n, imagen);
    }
    return *it;
}

void frmPreview::pMostrar(int n)
{
    // At either end the index stays put and the same page is shown again: with three pages, going
    // forward from index 2 remains at 2.
    if (n == 0)
        iNroHoja_ = 0;
    else if (n == -2 && iNroHoja_ > 0)
        --iNroHoja_;
    else if (n == -1 && iNroHoja_ != iNroPaginas() - 1)
        ++iNroHoja_;
    const QImage imagen = Pagina(iNroHoja_);
    if (imagen.isNull()) {
        // Out of memory: the preview ends (while loading, it is not shown).
        MensajeFaltaMemoria();
        // reject only makes sense while exec is running. During construction the window is not
        // visible, so clearing cargada_ is what tells MuestraReporte not to open it.
        if (cargada_ && isVisible())
            reject();
        cargada_ = false;
        return;
    }
    picPrevia_->setPixmap(QPixmap::fromImage(imagen));
    // The scroll area does not resize its widget by default, so the label takes the picture's size
    // itself; the scroll bars depend on it.
    picPrevia_->resize(imagen.size());
    // A new page starts at its top, while the horizontal position is left as the user set it.
    area_->verticalScrollBar()->setValue(0);
}

// Sends the original commands, not the page pictures, so paper quality does not depend on the
// preview's resolution. The previewed range is printed, whichever page is on screen.
bool frmPreview::Imprimir() { return ImprimeComandos(comandos_, rango_); }
