#include "printing/ui/FrmConsist.h"

#include "printing/ImpRep.h"
#include "printing/ListaInconsistencias.h"
#include "printing/ui/frmPreview.h"

#include <QApplication>
#include <QGuiApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The widest the window opens: a screen 1024 pixels wide, less the window manager's borders.
constexpr int kAnchoMaximo = 1000;

} // namespace

FrmConsist::FrmConsist(const QString& archivo, QWidget* parent) : QDialog(parent), archivo_(archivo)
{
    setObjectName(QStringLiteral("FrmConsist"));
    setWindowTitle(QStringLiteral("Inconsistencias detectadas"));
    // The list's lines can be longer than any window: it can be widened or maximised, and a line that
    // still does not fit goes on over the next lines, never cut.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    auto* v = new QVBoxLayout(this);
    auto* etiqueta = new QLabel(QStringLiteral("En su declaración se han detectado las siguientes inconsistencias :"), this);
    etiqueta->setObjectName(QStringLiteral("Label1"));
    v->addWidget(etiqueta);
    TxtPreliminar = new QPlainTextEdit(this);
    TxtPreliminar->setObjectName(QStringLiteral("TxtPreliminar"));
    TxtPreliminar->setReadOnly(true);
    TxtPreliminar->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    TxtPreliminar->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    TxtPreliminar->setFrameShape(QFrame::NoFrame);
    QFont fuente(QStringLiteral("Courier New"));
    fuente.setStyleHint(QFont::TypeWriter);
    fuente.setPointSizeF(8.25);
    TxtPreliminar->setFont(fuente);
    const rt::Result<QStringList> leidas = LeeListaInconsistencias(archivo_);
    // A list that cannot be read leaves the preview empty; printing it says why.
    const QStringList lineas = leidas.valueOr(QStringList());
    if (leidas.ok())
        TxtPreliminar->setPlainText(lineas.join(QLatin1Char('\n')));
    v->addWidget(TxtPreliminar, 1);
    auto* botones = new QHBoxLayout;
    cmdImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    cmdImprimir->setObjectName(QStringLiteral("cmdImprimir"));
    CmdGrabar = new QPushButton(QStringLiteral("&Aceptar"), this);
    CmdGrabar->setObjectName(QStringLiteral("CmdGrabar"));
    // No default button: Enter prints nothing, "&Imprimir" prints on its click or Alt+I only.
    cmdImprimir->setAutoDefault(false);
    CmdGrabar->setAutoDefault(false);
    botones->addStretch();
    botones->addWidget(cmdImprimir);
    botones->addWidget(CmdGrabar);
    v->addLayout(botones);
    connect(cmdImprimir, &QPushButton::clicked, this, [this] { (void)RepInconsist(); });
    connect(CmdGrabar, &QPushButton::clicked, this, &QDialog::accept);
    // Wide enough for the longest line, within a screen 1024 pixels wide (the room of a window there) and
    // within this one: a longer line wraps at its blanks.
    int ancho = 0;
    const QFontMetrics fm(TxtPreliminar->font());
    for (const QString& linea : lineas)
        ancho = std::max(ancho, fm.horizontalAdvance(linea));
    const int margen = 2 * int(TxtPreliminar->document()->documentMargin()) + TxtPreliminar->verticalScrollBar()->sizeHint().width()
                       + 2 * TxtPreliminar->frameWidth() + 2 * v->contentsMargins().left() + 4;
    int deseado = std::min(std::max(560, ancho + margen), kAnchoMaximo);
    if (const QScreen* pantalla = parent ? parent->screen() : QGuiApplication::primaryScreen())
        deseado = std::min(deseado, pantalla->availableGeometry().width() * 9 / 10);
    resize(deseado, 280);
}

bool FrmConsist::RepInconsist()
{
    const rt::Result<QStringList> leidas = LeeListaInconsistencias(archivo_);
    if (!leidas.ok()) {
        MensajeErrorImpresion(53, leidas.reason());
        return false;
    }
    const QStringList& lineas = leidas.value();
    const QDateTime momento = QDateTime::currentDateTime();
    // The lines are split for the printer's printable width, measured in the font they print in.
    const bool ok = ImprimeComandosAjustados(
        [&](double anchoImprimible) {
            MedidaLineas medida;
            medida.ancho = [](const QString& texto) { return print::TextWidth(texto, false, 8); };
            medida.anchoImprimible = anchoImprimible;
            return ComandosDeDibujo(ComandosInconsistencias(lineas, momento, medida));
        },
        print::PageRange{});
    QApplication::processEvents();
    return ok;
}

void MuestraInconsistencias(const QString& archivo, QWidget* padre)
{
    FrmConsist w(archivo, padre);
    w.exec();
}
