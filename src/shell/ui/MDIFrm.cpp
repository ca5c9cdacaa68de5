/*
 * Builds the program's main window and turns its commands into settings of the shared
 * EstadoAplicacion followed by the opening of another window by name. The constructor creates the
 * controls and publishes the window and its status bar to the rest of the program; Carga must then
 * run, and its true result means the database is open. A toolbar click ends in the same handler as
 * the menu item, which writes the state before abre opens the window that reads it. Help and the
 * version check go through a replaceable opener instead, and an application-wide event filter
 * catches F1.
 */
#include "shell/ui/MDIFrm.h"

#include "shell/ModGen.h"
#include "shell/ui/BarradeEstadoXDV.h"
#include "shell/ui/Arranque.h"
#include "shell/ui/ModCombo.h"
#include "shell/ui/Ventanas.h"
#include "shell/ui/frmAcercade.h"
#include "shell/ui/frmBancos.h"

#include "platform/host/ShellOpen.h"
#include "platform/hostconfig/HostConfig.h"
#include "platform/runtime/MessageService.h"
#include "platform/ui/Units.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QIconEngine>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QToolBar>

namespace {

// Holds the one exit action shared by all instances. The static local is built on the first call,
// so FijaTerminador can replace it through this reference before a window exists.
std::function<void()>& terminador()
{
    static std::function<void()> t = [] { QCoreApplication::exit(0); };
    return t;
}

// Same scheme as terminador(): one shared function, replaced by assigning through the returned
// reference. Its bool result tells whether the destination could be opened.
std::function<bool(const QString&)>& abridorExterno()
{
    static std::function<bool(const QString&)> a = [](const QString& destino) { return host::ShellOpen(destino); };
    return a;
}

// Registers a window only when its name is still free, so a registration made earlier stays in
// force and building a second MDIFrm changes nothing. The parent is looked up when the window
// opens, not here, because FijaVentanaPrincipal runs later in the constructor.
void registraVentanasPropias()
{
    if (!VentanaRegistrada(QString::fromLatin1(kVentanaBancos)))
        RegistraVentana(QString::fromLatin1(kVentanaBancos), [](EstadoAplicacion& estado) {
            // The window lives on the stack and exec() blocks until it is closed, so each opening
            // starts with a fresh window.
            frmBancos ventana(estado, VentanaPrincipal());
            ventana.exec();
        });
    if (!VentanaRegistrada(QString::fromLatin1(kVentanaAcercade)))
        RegistraVentana(QString::fromLatin1(kVentanaAcercade), [](EstadoAplicacion& estado) {
            frmAcercade ventana(estado, VentanaPrincipal());
            ventana.exec();
        });
}

// A standard icon of the style, fetched the first time a button draws it: the style's icons (an
// icon theme looked up, several images read) are not needed to put the window on the screen.
class IconoDelEstilo : public QIconEngine {
public:
    IconoDelEstilo(const QStyle* estilo, QStyle::StandardPixmap cual) : estilo_(estilo), cual_(cual) {}

    void paint(QPainter* pintor, const QRect& rect, QIcon::Mode modo, QIcon::State estado) override
    {
        icono().paint(pintor, rect, Qt::AlignCenter, modo, estado);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode modo, QIcon::State estado) override
    {
        return icono().pixmap(size, modo, estado);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode modo, QIcon::State estado, qreal escala) override
    {
        // The size arrives in device pixels while QIcon::pixmap wants logical ones: 32 × 32 at
        // scale 2 becomes 16 × 16 at ratio 2, which gives 32 device pixels again.
        return icono().pixmap(size / escala, escala, modo, estado);
    }
    QSize actualSize(const QSize& size, QIcon::Mode modo, QIcon::State estado) override
    {
        return icono().actualSize(size, modo, estado);
    }
    QList<QSize> availableSizes(QIcon::Mode modo, QIcon::State estado) override
    {
        return icono().availableSizes(modo, estado);
    }
    QString key() const override { return QStringLiteral("IconoDelEstilo"); }
    // The copy takes the loaded icon and its flag along, so a clone of an engine that has already
    // drawn does not ask the style again.
    QIconEngine* clone() const override { return new IconoDelEstilo(*this); }

private:
    // Every drawing and size query passes through here, so whichever comes first loads the icon.
    // The separate flag, rather than a test for a null icon, keeps a style that has no such icon
    // from being asked again at each paint.
    const QIcon& icono()
    {
        if (!cargado_) {
            icono_ = (estilo_ ? estilo_.data() : QApplication::style())->standardIcon(cual_);
            cargado_ = true;
        }
        return icono_;
    }

    // Becomes null by itself if the style is destroyed before the first draw; icono() then uses
    // the application's current style.
    QPointer<const QStyle> estilo_;
    QStyle::StandardPixmap cual_;
    QIcon icono_;
    bool cargado_ = false;
};

// Paints the picture at a fixed 640 × 400; the label stretches it to the window. The two captions
// are placed by shrinking the rectangle they are centred in: the title gets the top 280 pixels and
// is centred at 140, the subtitle gets 60 to 400 and is centred at 230.
QPixmap fondoPredeterminado()
{
    QPixmap imagen(640, 400);
    QPainter pintor(&imagen);
    QLinearGradient degradado(0, 0, 0, imagen.height());
    degradado.setColorAt(0, QColor(QRgb(kColorFondoOscuro)));
    degradado.setColorAt(1, QColor(QRgb(kColorFondoClaro)));
    pintor.fillRect(imagen.rect(), degradado);
    pintor.setPen(Qt::white);
    QFont letra = pintor.font();
    letra.setPointSize(28);
    letra.setBold(true);
    pintor.setFont(letra);
    pintor.drawText(imagen.rect().adjusted(0, 0, 0, -120), Qt::AlignCenter, QStringLiteral("Renta Anual ") + QString::fromLatin1(kEjercicio));
    letra.setPointSize(14);
    letra.setBold(false);
    pintor.setFont(letra);
    pintor.drawText(imagen.rect().adjusted(0, 60, 0, 0), Qt::AlignCenter,
                    QStringLiteral("Persona Natural - Otras Rentas"));
    return imagen;
}

// The background picture, drawn the first time it is painted rather than while the window is built.
class Fondo : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        // setPixmap asks for another repaint, so the null test is also what keeps painting from
        // triggering itself endlessly.
        if (pixmap().isNull())
            setPixmap(fondoPredeterminado());
        QLabel::paintEvent(e);
    }
};

} // namespace

// The names given with setObjectName are lookup keys for findChild, not captions. The window and
// its status bar are published only after they are complete, and the event filter goes in last,
// once the members it may reach exist.
MDIFrm::MDIFrm(EstadoAplicacion& estado, QWidget* parent) : QMainWindow(parent), estado_(estado)
{
    setObjectName(QStringLiteral("MDIFrm"));
    registraVentanasPropias();
    creaMenus();
    creaToolbar();

    barra_ = new BarradeEstadoXDV(this);
    setStatusBar(barra_);

    auto* picture = new QWidget(this);
    picture->setObjectName(QStringLiteral("Picture1"));
    // The label is a plain child without a layout, so resizeEvent has to size it by hand.
    fondo_ = new Fondo(picture);
    fondo_->setObjectName(QStringLiteral("Image1"));
    fondo_->setScaledContents(true);
    setCentralWidget(picture);

    FijaVentanaPrincipal(this);
    FijaBarradeEstado(barra_);
    qApp->installEventFilter(this);
}

// Withdraws what the constructor published, but only where this window is still the registered
// one, so that destroying an old window does not unregister its successor. The status bar is a
// child widget and is destroyed after this body, so barra_ can still be compared here.
MDIFrm::~MDIFrm()
{
    qApp->removeEventFilter(this);
    if (VentanaPrincipal() == this)
        FijaVentanaPrincipal(nullptr);
    // The leading :: picks the global function, since the class has a member of the same name. The
    // cast gives the address of the interface part of the bar, which is what the global function
    // refers to.
    if (&::BarradeEstadoXDV1() == static_cast<InterfazBarraEstado*>(barra_))
        FijaBarradeEstado(nullptr);
}

// Gives every action an object name, which is what Accion() searches by. The names must stay
// unique because captions repeat: "&Eliminar" is both mnuEliminar and mnuEliminarE, and findChild
// returns a single match.
void MDIFrm::creaMenus()
{
    QMenuBar* barraMenu = menuBar();
    auto accion = [this](QMenu* menu, const QString& texto, const char* nombre, void (MDIFrm::*slot)()) {
        QAction* a = menu->addAction(texto);
        a->setObjectName(QString::fromLatin1(nombre));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };

    QMenu* declara = barraMenu->addMenu(QStringLiteral("&Declaraciones"));
    declara->setObjectName(QStringLiteral("mnuDeclara"));
    accion(declara, QStringLiteral("&Nueva"), "mnuNueva", &MDIFrm::mnuNueva_Click);
    accion(declara, QStringLiteral("&Modificar"), "mnuModificar", &MDIFrm::mnuModificar_Click);
    accion(declara, QStringLiteral("&Eliminar"), "mnuEliminar", &MDIFrm::mnuEliminar_Click);
    declara->addSeparator();
    accion(declara, QStringLiteral("&Imprimir"), "mnuImprimir", &MDIFrm::mnuImprimir_Click);
    declara->addSeparator();
    accion(declara, QStringLiteral("&Salir"), "mnuSalir", &MDIFrm::mnuSalir_Click);

    QMenu* enviadas = barraMenu->addMenu(QStringLiteral("Declaraciones &Enviadas"));
    enviadas->setObjectName(QStringLiteral("mnuDeclaraE"));
    accion(enviadas, QStringLiteral("&Registrar número de orden"), "mnuRegistrar", &MDIFrm::mnuRegistrar_Click);
    accion(enviadas, QStringLiteral("&Eliminar"), "mnuEliminarE", &MDIFrm::mnuEliminarE_Click);
    enviadas->addSeparator();
    accion(enviadas, QStringLiteral("&Recuperar Declaración"), "Recuperar", &MDIFrm::Recuperar_Click);
    enviadas->addSeparator();
    accion(enviadas, QStringLiteral("&Imprimir"), "mnuImprimirE", &MDIFrm::mnuImprimirE_Click);

    QMenu* consultas = barraMenu->addMenu(QStringLiteral("&Consultas"));
    consultas->setObjectName(QStringLiteral("mnuConsultas"));
    accion(consultas, QStringLiteral("&Codigos de profesión"), "mnuPro", &MDIFrm::mnuPro_Click);
    accion(consultas, QStringLiteral("&Bancos"), "mnuBancos", &MDIFrm::mnuBancos_Click);
    accion(consultas, QStringLiteral("&Consulta de UIT"), "mnuUit", &MDIFrm::mnuUit_Click);

    QMenu* ayuda = barraMenu->addMenu(QStringLiteral("&Ayuda"));
    ayuda->setObjectName(QStringLiteral("mnuayuda"));
    accion(ayuda, QStringLiteral("&Contenido de la Ayuda"), "mnuContenido", &MDIFrm::mnuContenido_Click);
    ayuda->addSeparator();
    accion(ayuda, QStringLiteral("&Acerca de ..."), "mnuAcerca", &MDIFrm::mnuAcerca_Click);

    QAction* verificar = barraMenu->addAction(QStringLiteral("&Verificar Versión"));
    verificar->setObjectName(QStringLiteral("Verificar"));
    connect(verificar, &QAction::triggered, this, &MDIFrm::Verificar_Click);
}

// Builds the ten positions from one table. The position in the table plus one is the number
// Toolbar1_ButtonClick switches on, so moving an entry means changing that switch too.
void MDIFrm::creaToolbar()
{
    toolbar_ = addToolBar(QStringLiteral("Toolbar1"));
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    toolbar_->setMovable(false);
    // Small pictures beside the captions: every button fits the window's width, none goes behind
    // the overflow, and the bar keeps close to its 360 twips.
    toolbar_->setIconSize(QSize(16, 16));
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolbar_->setFixedHeight(std::max(ui::twipsToPixels(360), toolbar_->sizeHint().height()));

    struct Boton {
        const char* texto;
        QStyle::StandardPixmap icono;
    };
    // A null text marks a separator, while an empty text is a real button that shows only its
    // icon. The separators take up numbers 6, 8 and 9.
    const Boton botones[10] = {
        {"Nueva", QStyle::SP_FileIcon},
        {"Modifcar", QStyle::SP_FileDialogDetailedView},
        {"Eliminar", QStyle::SP_TrashIcon},
        {"Imprimir", QStyle::SP_DialogSaveButton},
        {"Salir", QStyle::SP_DialogCloseButton},
        {nullptr, QStyle::SP_CustomBase},
        {"Numero de orden", QStyle::SP_FileDialogListView},
        {nullptr, QStyle::SP_CustomBase},
        {nullptr, QStyle::SP_CustomBase},
        {"", QStyle::SP_DialogHelpButton},
    };
    for (int i = 0; i < 10; ++i) {
        QAction* a = nullptr;
        if (!botones[i].texto) {
            a = toolbar_->addSeparator();
        } else {
            // QIcon takes ownership of the engine, so nothing here deletes it.
            a = toolbar_->addAction(QIcon(new IconoDelEstilo(style(), botones[i].icono)),
                                    QString::fromUtf8(botones[i].texto));
            a->setToolTip(QString::fromUtf8(botones[i].texto)); // the help button has no text
            // Captured by value, so each button keeps its own number: "Numero de orden" has i = 6
            // and reports 7.
            const int indice = i + 1;
            connect(a, &QAction::triggered, this, [this, indice] { Toolbar1_ButtonClick(indice); });
        }
        a->setObjectName(QStringLiteral("Button%1").arg(i + 1));
        // Separators are stored as well, which keeps index and button number aligned for
        // BotonToolbar.
        botones_.append(a);
    }
}

// The search goes through all descendants, so toolbar buttons are found too, as "Button1" to
// "Button10".
QAction* MDIFrm::Accion(const QString& nombreControl) const
{
    return findChild<QAction*>(nombreControl);
}

QAction* MDIFrm::BotonToolbar(int indice) const
{
    // Callers count from 1. Anything outside 1 to 10 gives nullptr, and 6, 8 or 9 gives a
    // separator action.
    return indice >= 1 && indice <= botones_.size() ? botones_[indice - 1] : nullptr;
}

// An empty function brings the default back instead of being stored, so mnuSalir_Click can call
// the result without testing it.
void MDIFrm::FijaTerminador(std::function<void()> t)
{
    terminador() = t ? std::move(t) : [] { QCoreApplication::exit(0); };
}

// As in FijaTerminador, an empty function means the default opener, never an empty call.
void MDIFrm::FijaAbridorExterno(std::function<bool(const QString&)> a)
{
    abridorExterno() = a ? std::move(a) : [](const QString& destino) { return host::ShellOpen(destino); };
}

// Every false return leaves the window shown, and the caller has to end the program. The fields of
// the status bar and the caption are filled only after both database checks have passed.
bool MDIFrm::Carga()
{
    // Height comes before width in this call: 7320 twips high and 9555 wide.
    UbicaFormulario(this, 0, 0, 7320, 9555);
    // Changing the flags of a widget hides it, so this has to come before show().
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                    | Qt::WindowCloseButtonHint)
                   & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    show();

    LeeConfiguracion(estado_);
    if (!AbreBaseDatos(estado_))
        return false;

    // The host's error table must be there; nothing reads it.
    if (const db::Result<std::unique_ptr<db::Recordset>> tabla = estado_.dbBase->openTable(QStringLiteral("error")); !tabla.ok()) {
        rt::MsgBox(MensajeConexion(tabla.error()), rt::MsgButtons::Ok, rt::MsgIcon::None, QStringLiteral("Error de Conección"));
        // The database did open at this point, so it is closed again before reporting failure.
        CierraBaseDatos(estado_);
        return false;
    }

    barra_->setNumdoc(QString());
    barra_->setRazonsocial(QString());
    barra_->setFormulario(QString::fromLatin1(kFormulario));
    barra_->setPeriodo_ejercicio(estado_.sEjercicio);
    barra_->setEsruc(1);

    ui::setHelpId(this, ayudas::kPrincipal);
    IniciaVersion();
    estado_.bRecuperar = false;
    setWindowTitle(QString::fromLatin1(kFormulario) + QStringLiteral(" Renta Anual ") + estado_.sEjercicio
                   + QStringLiteral(" - Persona Natural - Otras Rentas - v 1.0"));
    return true;
}

// Leaves the minimized, maximized or full-screen state first, so that the position and size below
// apply to a normal window. Since event() calls this on each activation, a place or size chosen by
// the user lasts only until the next one.
void MDIFrm::pCuadra()
{
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        setWindowState(Qt::WindowNoState);
    move(ui::twipsToPixels(-60), ui::twipsToPixels(-60));
    resize(ui::twipsToPixels(9720), ui::twipsToPixels(7320));
}

// The :: in the call is essential: without it the method would call itself without end instead of
// the global function.
void MDIFrm::IniciaVersion()
{
    ::IniciaVersion(estado_);
}

QString MDIFrm::ArchivoAyuda() const
{
    return hostcfg::JoinPath(estado_.sSysPath,
                             QString::fromLatin1(kFormulario) + QLatin1Char('/') + QString::fromLatin1(kNombreInstancia));
}

// Common path of the commands that open a window. An unregistered name only produces a notice, and
// the cursor is not touched.
void MDIFrm::abre(const QString& ventana, bool relojDeArena)
{
    if (!VentanaRegistrada(ventana)) {
        AvisaVentanaNoDisponible();
        return;
    }
    if (relojDeArena)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    (void)AbreVentana(ventana, estado_); // every window of the menus is registered at start
    // Empties the whole stack of override cursors, not just the one pushed above, and does so even
    // when relojDeArena is false. A wait cursor left behind by the opened window therefore cannot
    // stay on the screen.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void MDIFrm::mnuNueva_Click()
{
    estado_.FijaModo(Operacion::Nueva, false, false, false);
    abre(QString::fromLatin1(kVentanaDeclaracion), false);
}

// Opens the same list as mnuEliminar_Click; only the Operacion stored beforehand tells the two
// apart.
void MDIFrm::mnuModificar_Click()
{
    estado_.FijaModo(Operacion::Modifica, false, false, false);
    abre(QString::fromLatin1(kVentanaListaDeclaraciones), false);
}

void MDIFrm::mnuEliminar_Click()
{
    estado_.FijaModo(Operacion::Elimina, false, false, false);
    abre(QString::fromLatin1(kVentanaListaDeclaraciones), false);
}

// Does not call FijaModo, so the operation set by an earlier command stays as it was. bEnviada is
// cleared in both cases, and bListaEnviadas alone carries the choice.
void MDIFrm::abreImpresion(bool enviadas)
{
    estado_.bEnviada = false;
    estado_.bListaEnviadas = enviadas;
    abre(QString::fromLatin1(kVentanaImprimir), false);
}

// The three consultations share one window, so the type must be stored before it opens.
void MDIFrm::abreConsulta(TipoConsulta tipo)
{
    estado_.nTipoConsulta = tipo;
    abre(QString::fromLatin1(kVentanaBancos), true);
}

void MDIFrm::mnuImprimir_Click()
{
    abreImpresion(false);
}

// The order matters: the window closes first, then the database, and the exit action runs last
// because it may end the event loop.
void MDIFrm::mnuSalir_Click()
{
    close();
    CierraBaseDatos(estado_);
    terminador()();
}

void MDIFrm::mnuRegistrar_Click()
{
    estado_.FijaModo(Operacion::Modifica, true, false, false);
    abre(QString::fromLatin1(kVentanaListaEnviadas), true);
}

// Shares its list window with mnuEliminar_Click and is told apart by the second flag, which no
// other command here sets.
void MDIFrm::mnuEliminarE_Click()
{
    estado_.FijaModo(Operacion::Elimina, false, true, false);
    abre(QString::fromLatin1(kVentanaListaDeclaraciones), false);
}

// Differs from mnuRegistrar_Click only in the last flag. bRecuperar is cleared once abre returns,
// so that the recovery mode does not leak into later commands.
void MDIFrm::Recuperar_Click()
{
    estado_.FijaModo(Operacion::Modifica, true, false, true);
    abre(QString::fromLatin1(kVentanaListaEnviadas), true);
    estado_.bRecuperar = false;
}

void MDIFrm::mnuImprimirE_Click()
{
    abreImpresion(true);
}

void MDIFrm::mnuPro_Click()
{
    abreConsulta(TipoConsulta::Profesiones);
}

void MDIFrm::mnuBancos_Click()
{
    abreConsulta(TipoConsulta::Bancos);
}

void MDIFrm::mnuUit_Click()
{
    abreConsulta(TipoConsulta::Uit);
}

// The topic is recorded before the file is looked for, so UltimoContextoAyuda changes even when
// help is missing. The opener receives only the path, not the topic, and true means the path was
// passed to it, whatever it answered.
bool MDIFrm::MuestraAyuda(int idContexto)
{
    ultimoContexto_ = idContexto;
    const QString archivo = ArchivoAyuda();
    if (!QFileInfo::exists(archivo)) {
        rt::MsgBox(QString::fromUtf8(kMensajeAyudaNoInstalada).arg(archivo), rt::MsgButtons::Ok, rt::MsgIcon::Information,
                   QStringLiteral("Ayuda"));
        return false;
    }
    abridorExterno()(archivo);
    return true;
}

void MDIFrm::mnuContenido_Click()
{
    MuestraAyuda(0);
}

void MDIFrm::mnuAcerca_Click()
{
    abre(QString::fromLatin1(kVentanaAcercade), false);
}

void MDIFrm::Verificar_Click()
{
    const QString direccion = DireccionVerificaVersion(estado_);
    // Here the opener's answer counts: on failure the address is shown so that the user can type
    // it in.
    if (!abridorExterno()(direccion))
        rt::MsgBox(QStringLiteral("No se pudo abrir un navegador de Internet para verificar la versión del programa.\n"
                                  "Visite la página: ")
                       + direccion,
                   rt::MsgButtons::Ok, rt::MsgIcon::Information, QStringLiteral("Verificar Versión"));
}

// Numbers are positions in the table of creaToolbar plus one; separators and unknown numbers fall
// into default and do nothing.
void MDIFrm::Toolbar1_ButtonClick(int indice)
{
    switch (indice) {
    case 1:
        mnuNueva_Click();
        break;
    case 2:
        mnuModificar_Click();
        break;
    case 3:
        mnuEliminar_Click();
        break;
    case 4:
        mnuImprimir_Click();
        break;
    case 5:
        mnuSalir_Click();
        break;
    case 7:
        mnuRegistrar_Click();
        break;
    case 10:
        mnuContenido_Click();
        break;
    default:
        break;
    }
}

void MDIFrm::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
}

// Sees the events of the whole application. Qt delivers a key first to the native window object
// and then to the widget, so the isWidgetType test avoids answering the same F1 twice.
bool MDIFrm::eventFilter(QObject* objeto, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F1 && objeto->isWidgetType()) {
        // The topic belongs to the widget with the focus; the receiver stands in when nothing has
        // it.
        QWidget* w = QApplication::focusWidget();
        if (!w)
            w = static_cast<QWidget*>(objeto);
        MuestraAyuda(ui::helpId(w));
        // Consuming the key stops Qt from offering it to the parent widgets, each of which would
        // bring it back through this filter.
        return true;
    }
    return QMainWindow::eventFilter(objeto, e);
}

bool MDIFrm::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        pCuadra();
    return QMainWindow::event(e);
}

void MDIFrm::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    // Resize events can arrive before the constructor has created the background, hence the null
    // tests.
    if (fondo_ && centralWidget())
        fondo_->setGeometry(centralWidget()->rect());
}
