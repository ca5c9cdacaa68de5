/*
 * Turns a chosen folder into one import and, on leaving, hands the totals to the declaration. A
 * folder reaches the window from the constructor, a double click or the volume box, and all three
 * go through CambiaCarpeta, which stores carpeta_ and refills both lists. CmdGrabar_Click then
 * reads the archive named in the file list and passes its members to importa_, which lives as long
 * as the window, so what a load leaves there is at hand when CmdCancelar_Click calls Salir. Two
 * flags keep the order: importando_ holds back reject during a load, and salido_ lets the leaving
 * run once.
 */
#include "management/import/ui/frmSombra.h"

#include "shell/ComponenteUtilitario.h"
#include "shell/ui/Ventanas.h"

#include "platform/runtime/MessageService.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Units.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStorageInfo>
#include <QVBoxLayout>

namespace {

// The answer is dropped: no caller in this window branches on it.
void mensaje(const QString& texto, const QString& titulo, rt::MsgIcon icono)
{
    rt::MessageRequest r;
    r.text = texto;
    r.title = titulo;
    r.icon = icono;
    (void)rt::messages().show(r);
}

} // namespace

// Case 71 is the one text that ends without the "try again" sentence. The default case keeps a
// blank in the sign's place for numbers from zero up, so 13 is put in as " 13" and -5 as "-5".
// Both texts go into one arg call, so a "%1" inside descripcion stays as it is.
QString MensajeUnidad(int numero, const QString& d, const QString& descripcion)
{
    const QString otra = QStringLiteral("Intente nuevamente por favor.");
    switch (numero) {
    case 5:
        return QStringLiteral("Llamada a función equivocada.\nSiga correctamente los pasos que se le indica.\n") + otra;
    case 53:
        return QStringLiteral("Archivo no existente.\n") + otra;
    case 57:
        return QStringLiteral("Driver esta protegido contra escritura.\nRetire el disquete , desprotéjalo y coloquelo en el driver .\n") + otra;
    case 61:
        return QStringLiteral("El disquete del Driver %1 esta lleno.\nRetire el disquete y cámbielo por otro disquete en blanco.\n").arg(d) + otra;
    case 68:
        return QStringLiteral("Driver %1 seleccionado no esta disponible.\nEsta seleccionando un driver que no existe.\n").arg(d) + otra;
    case 70:
        return QStringLiteral("El disquete %1 esta protegido contra escritura. \nVerifique la correcta disposición del disquete.\n").arg(d) + otra;
    case 71:
        return QStringLiteral("El disquete no esta listo. Verifique.");
    case 76:
        return QStringLiteral("Ruta de Directorio no encontrado en Driver:%1\nVerifique el correcto colocado del disquete.\n").arg(d) + otra;
    default:
        return QStringLiteral("Error tecnico: %1\n%2\n").arg(numero < 0 ? QString::number(numero) : QLatin1Char(' ') + QString::number(numero), descripcion) + otra;
    }
}

// entorno is copied, but declaracion is kept by reference and must outlive the window, since Salir
// still uses it on the way out.
frmSombra::frmSombra(const EntornoImporta& entorno, DeclaracionImporta& declaracion, QWidget* parent)
    : QDialog(parent), entorno_(entorno), declaracion_(declaracion), importa_(std::make_unique<ImportaPersonalizado>(entorno))
{
    setWindowTitle(TituloImporta());
    // A title bar without a close button, so that leaving goes through Salir or reject.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    ui::setHelpId(this, ayudas::kIdentificacion);
    // Without util the name is just ".zip", and the file list then shows a file only if that is
    // its whole name.
    nombreEsperado_ = entorno.util ? NombreArchivoEsperado(*entorno.util, entorno.sRucDeclarante) : QStringLiteral(".zip");

    auto* raiz = new QVBoxLayout(this);
    auto* frame1 = new QGroupBox(QStringLiteral("Archivo personalizado"), this);
    auto* f1 = new QVBoxLayout(frame1);
    f1->addWidget(new QLabel(QStringLiteral("Seleccione la unidad y el directorio desde el que desea importar la información"), frame1));
    f1->addWidget(new QLabel(QStringLiteral("Unidades de Disco :"), frame1));
    DrvLst = new QComboBox(frame1);
    f1->addWidget(DrvLst);
    // Where the lists stand and what they look for.
    auto* donde = new QHBoxLayout;
    donde->addWidget(new QLabel(QStringLiteral("Directorio actual :"), frame1));
    txtCarpeta = new QLineEdit(frame1);
    ui::showAsReadOnly(txtCarpeta);
    donde->addWidget(txtCarpeta, 1);
    f1->addLayout(donde);
    lblArchivo = new QLabel(QStringLiteral("Archivo a importar : ") + nombreEsperado_, frame1);
    f1->addWidget(lblArchivo);
    auto* listas = new QHBoxLayout;
    auto* izq = new QVBoxLayout;
    izq->addWidget(new QLabel(QStringLiteral("Directorios :"), frame1));
    DirList = new QListWidget(frame1);
    izq->addWidget(DirList);
    auto* der = new QVBoxLayout;
    der->addWidget(new QLabel(QStringLiteral("Archivos a Importar :"), frame1));
    flListaFiles = new QListWidget(frame1);
    // For display only: the user picks a folder, not a file, and CmdGrabar_Click takes the first
    // row.
    flListaFiles->setEnabled(false);
    der->addWidget(flListaFiles);
    listas->addLayout(izq);
    listas->addLayout(der);
    f1->addLayout(listas);
    raiz->addWidget(frame1);

    Frame3 = new QGroupBox(QStringLiteral("Espere un momento..."), this);
    auto* f3 = new QVBoxLayout(Frame3);
    pbar1 = new QProgressBar(Frame3);
    // CmdGrabar_Click sets steps 1 and 2 itself; later values come through the progreso callback.
    pbar1->setRange(0, 28);
    lblbar1 = new QLabel(Frame3);
    f3->addWidget(pbar1);
    f3->addWidget(lblbar1);
    Frame3->hide();
    raiz->addWidget(Frame3);

    auto* botones = new QHBoxLayout;
    CmdGrabar = new QPushButton(QStringLiteral("&Aceptar"), this);
    CmdCancelar = new QPushButton(QStringLiteral("&Salir"), this);
    // Enter presses a button only when the button has the focus: typed anywhere else (the folder
    // box, a list) it never runs Aceptar.
    CmdGrabar->setAutoDefault(false);
    CmdCancelar->setAutoDefault(false);
    botones->addStretch();
    botones->addWidget(CmdGrabar);
    botones->addWidget(CmdCancelar);
    raiz->addLayout(botones);

    // Filled once, and before the first CambiaCarpeta, which looks up the folder's volume here. A
    // volume that is valid but not ready is listed too, so DrvLst_Change has to test for it.
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
        if (v.isValid())
            DrvLst->addItem(v.rootPath());
    connect(CmdGrabar, &QPushButton::clicked, this, [this] { CmdGrabar_Click(); });
    connect(CmdCancelar, &QPushButton::clicked, this, [this] { CmdCancelar_Click(); });
    // A double click opens a folder; Enter in either list moves the focus on and never reaches
    // Aceptar.
    connect(DirList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* it) {
        (void)CambiaCarpeta(QDir(carpeta_).absoluteFilePath(it->text())); // a folder refused is shown
    });
    DirList->installEventFilter(this);
    DrvLst->installEventFilter(this);
    // activated comes from the user's choice alone, so the setCurrentIndex in CambiaCarpeta does
    // not call DrvLst_Change again.
    connect(DrvLst, &QComboBox::activated, this, [this](int i) { DrvLst_Change(i); });

    importa_->progreso = [this](int v) { pbar1->setValue(v); };
    // Lets the window repaint at every 512th call: 1024 records give two turns of the event loop.
    // Clicks and keys are held back, so no button can start a second action inside the load. The
    // count carries on from one attempt to the next.
    importa_->entreRegistros = [n = 0]() mutable {
        if (++n % 512 == 0)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // The program's own folder first.
    (void)CambiaCarpeta(QCoreApplication::applicationDirPath()); // a folder refused is shown
}

frmSombra::~frmSombra() = default;

// Each refusal returns before a member changes, so the former folder and its lists stay as they
// were.
bool frmSombra::CambiaCarpeta(const QString& ruta)
{
    const QFileInfo fi(ruta);
    if (!fi.exists() || !fi.isDir())
        return false;
    if (!fi.isReadable())
        return false;
    // cleanPath resolves the ".." row by its text: from /datos/2024 the double click asks for
    // /datos/2024/.., which becomes /datos.
    carpeta_ = QDir::cleanPath(fi.absoluteFilePath());
    txtCarpeta->setText(QDir::toNativeSeparators(carpeta_));
    // A path longer than the box shows its beginning; the tooltip holds it whole.
    txtCarpeta->setCursorPosition(0);
    txtCarpeta->setToolTip(txtCarpeta->text());
    // The volume list shows the folder's volume.
    const int volumen = DrvLst->findText(QStorageInfo(carpeta_).rootPath());
    // A volume that is not in the list gives -1, and the box keeps its former choice.
    if (volumen >= 0)
        DrvLst->setCurrentIndex(volumen);
    llenaListas();
    return true;
}

// Reads carpeta_, so the caller sets it first.
void frmSombra::llenaListas()
{
    DirList->clear();
    QDir dir(carpeta_);
    // A root has no parent to go up to.
    if (!dir.isRoot())
        DirList->addItem(QStringLiteral(".."));
    for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        DirList->addItem(sub);
    // Only the expected name, as the file list's pattern did (letter case ignored).
    flListaFiles->clear();
    // Where the file system tells letter case apart, several files can match; they come in name
    // order and the first is the one imported.
    for (const QString& f : dir.entryList(QDir::Files, QDir::Name))
        if (f.compare(nombreEsperado_, Qt::CaseInsensitive) == 0)
            flListaFiles->addItem(f);
}

QStringList frmSombra::archivos() const
{
    QStringList r;
    for (int i = 0; i < flListaFiles->count(); ++i)
        r << flListaFiles->item(i)->text();
    return r;
}

// The tests run from the volume down to the folder and the first that fails gives the number. The
// last one is the move itself, so with numero still 0 the folder has already changed.
void frmSombra::DrvLst_Change(int indice)
{
    const QString raiz = DrvLst->itemText(indice);
    const QStorageInfo v(raiz);
    int numero = 0;
    if (!v.isValid())
        numero = 68;
    else if (!v.isReady())
        numero = 71;
    else if (!QFileInfo(raiz).isReadable())
        numero = 70;
    else if (!CambiaCarpeta(raiz))
        numero = 76;
    if (numero == 0)
        return;
    mensaje(MensajeUnidad(numero, raiz), windowTitle(), rt::MsgIcon::None);
    // The refused move left carpeta_ alone, so the box can be set back to that folder's volume.
    const int volver = DrvLst->findText(QStorageInfo(carpeta_).rootPath());
    if (volver >= 0)
        DrvLst->setCurrentIndex(volver);
}

void frmSombra::CmdGrabar_Click()
{
    // Cleared before the file test, so an attempt without a file also drops the totals of an
    // earlier one.
    importa_->dImporte3072 = importa_->dImporte3073 = rt::Decimal();
    importa_->bCargar367 = importa_->bCargar167 = true;
    if (flListaFiles->count() == 0) {
        mensaje(MsgSinArchivo(), windowTitle(), rt::MsgIcon::Exclamation);
        lblbar1->clear();
        return;
    }
    // Enabled again only when Transferencia does not end in Hecha: after a successful import this
    // window takes no second one.
    CmdGrabar->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Frame3->show();
    Frame3->setTitle(QStringLiteral("Espere un momento..."));
    pbar1->setValue(1);
    lblbar1->setText(QStringLiteral("Verificando y descomprimiendo archivo zip"));
    Frame3->repaint();
    // Paints the panel before the archive is read, which holds the event loop; user input stays
    // out.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    const QString ruta = QDir(carpeta_).filePath(flListaFiles->item(0)->text());
    const MiembrosPersonalizado miembros = LeeArchivoPersonalizado(ruta);
    // Only a failed decompression stops here. Other results go on to Transferencia, and
    // AvisoDeImportacion gets miembros as well to choose the message.
    if (miembros.resultado == MiembrosPersonalizado::Resultado::ErrorDescompresion) {
        QApplication::restoreOverrideCursor();
        mensaje(MsgDescomprimir(), windowTitle(), rt::MsgIcon::Critical);
        return; // Aceptar stays disabled: Salir and open the window again to retry
    }
    pbar1->setValue(2);
    lblbar1->setText(QStringLiteral("Verificando archivos descomprimidos"));
    const QString sTipo = MascaraTipos(declaracion_.Concepto(1), declaracion_.Concepto(2), declaracion_.Concepto(3));
    // entreRegistros runs the event loop inside this call, so the flag must be up before it and
    // down after it for reject to hold.
    importando_ = true;
    const db::Result<Importacion> r = importa_->Transferencia(miembros, sTipo, &declaracion_);
    importando_ = false;
    QApplication::restoreOverrideCursor();
    const AvisoImportacion aviso = AvisoDeImportacion(r, miembros);
    // A result can be ok and still not be Hecha; both tests are needed before the declaration is
    // locked.
    if (r.ok() && *r == Importacion::Hecha) {
        mensaje(aviso.texto, windowTitle(), rt::MsgIcon::Information);
        pbar1->setValue(0);
        declaracion_.BloqueaPersonalizado(declaracion_.NoRectifica());
    } else {
        mensaje(aviso.texto, aviso.tituloVentana ? windowTitle() : QString(), rt::MsgIcon::Critical);
        CmdGrabar->setEnabled(true);
        pbar1->setValue(0);
    }
    lblbar1->clear();
    Frame3->setTitle(QString());
}

// Enter on the folder list or the volume box acts as Tab; returning true keeps the key from the
// widget and from the dialog.
bool frmSombra::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == DirList || watched == DrvLst) && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            if (watched == DrvLst && DrvLst->view()->isVisible())
                return false; // the open drop-down takes its choice
            focusNextChild(); // as Tab does
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// QDialog::reject is not called: Escape takes the same path as Salir, so the totals are posted and
// the dialog ends as accepted.
void frmSombra::reject()
{
    if (!importando_)
        CmdCancelar_Click();
}

void frmSombra::CmdCancelar_Click()
{
    if (salido_)
        return;
    // Set before Salir runs, so a second call returns at once and the totals are not posted twice.
    salido_ = true;
    hide();
    // Runs even when nothing was imported. An error is shown, but the window closes all the same.
    if (const db::DbError e = importa_->Salir(declaracion_); !e.ok())
        mensaje(QStringLiteral("Error tecnico: %1\n%2\nIntente nuevamente por favor.").arg(e.number).arg(e.description),
                QStringLiteral("Mensaje"), rt::MsgIcon::Critical);
    accept();
}
