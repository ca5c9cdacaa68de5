// Opening the declaration window, the general buttons (validate, save, leave, import) and closing.

#include "declaration/ui/Frm0728.h"
#include "declaration/ui/Frm0728Interno.h"

#include "platform/runtime/SafeFile.h"
#include "platform/ui/Roles.h"

namespace {

// Read-only viewer of the inconsistency list, used while no consistency window is registered.
void muestraLista(QWidget* padre, const QString& archivo, const QString& titulo)
{
    QDialog d(padre);
    d.setObjectName(QString::fromLatin1(ventanas::kConsist));
    d.setWindowTitle(titulo);
    auto* v = new QVBoxLayout(&d);
    auto* texto = new QPlainTextEdit(&d);
    texto->setReadOnly(true);
    // Read as any file of the folder: a FIFO or a device at its name is never waited on.
    QByteArray contenido;
    if (rt::ReadRegularFile(archivo, 16 * 1024 * 1024, &contenido) == rt::FileRead::Ok)
        texto->setPlainText(QString::fromUtf8(contenido));
    v->addWidget(texto);
    auto* botones = new QDialogButtonBox(QDialogButtonBox::Close, &d);
    QObject::connect(botones, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    v->addWidget(botones);
    d.resize(Tw(9000), Tw(5000));
    EjecutaDialogo(d);
}

} // namespace

void Frm0728::Abrir(EstadoAplicacion& estado, QWidget* padre)
{
    Frm0728 w(estado, padre);
    if (!w.Form_Load())
        return;
    if (!w.Cerrada())
        EjecutaDialogo(w);
}

bool Frm0728::Form_Load()
{
    if (!estado_.dbBase)
        return false;
    if (!estado_.bEnviada) {
        Dialog_Inicial hint(estado_.sEjercicio, this);
        EjecutaDialogo(hint);
    }
    ventana::PonTitulosDelEjercicio(modelo_, QString::fromLatin1(kEjercicio).toInt());
    setWindowTitle(TituloVentanaDeclaracion());
    // The income tabs open with their income types.
    CargaListasCasillas(estado_);
    ventana::PreparaApertura(modelo_);
    for (int t : {ctl::kPrimera, ctl::kSegunda, ctl::kTrabajo})
        tab0743_->setTabEnabled(t, false);
    if (const db::DbError e = apertura::PreparaEstado(estado_); !e.ok()) {
        MuestraErrorTecnico(e);
        return false;
    }
    reflejaControl(ctl::kFormaDePago);
    tab0743_->forceTab(ctl::kIdentificacion);
    cerrarAlGrabar_ = false;
    PonCargando(true);
    // The work copies, the identification controls and the header.
    almacen_ = std::make_unique<AlmacenDeclaracion>(estado_, *this);
    CargaIdent();
    if (!almacen_->CargaDetalles()) {
        PonCargando(false);
        return false;
    }
    // A stored declaration whose header or box rows cannot be read is not shown (the message
    // has been): saving an empty window would replace what is stored.
    if (estado_.iOperacion != Operacion::Nueva && !almacen_->CargarCab()) {
        PonCargando(false);
        return false;
    }
    // A tax unit that cannot be read is no tax unit to compute with: the window is not shown.
    if (!CargaParametros()) {
        PonCargando(false);
        return false;
    }
    CargarDesFid();
    Get_Dividendos();
    Get_Condominos();
    Get_Fideicomiso();
    llenaCombos();
    InterfazBarraEstado& barra = BarradeEstadoXDV1();
    barra.setFormulario(QString::fromLatin1(kFormulario));
    if (estado_.iOperacion == Operacion::Nueva) {
        CargaComboContribuyentes(estado_, cmbRuc_);
        AjustaAnchoLista(this, cmbRuc_);
        FijaAnchoLista(this, cmbRuc_, 37);
        AjustaListaCmbRuc();
        QStringList items;
        for (int i = 0; i < cmbRuc_->count(); ++i)
            items << cmbRuc_->itemText(i);
        modelo_.setItemsCombo(ctl::kCmbRuc, items);
        modelo_.setListIndex(ctl::kCmbRuc, -1);
        cmbRuc_->setCurrentIndex(-1);
        barra.setNumdoc(QString());
        barra.setRazonsocial(QString());
        barra.setPeriodo_ejercicio(QString());
    } else {
        if (!almacen_->ColocaValores()) {
            PonCargando(false);
            return false;
        }
        barra.setNumdoc(estado_.sRucDeclarante);
        barra.setPeriodo_ejercicio(estado_.sEjercicio);
    }
    const QString verificador = apertura::ConcluyeApertura(estado_, modelo_, *almacen_);
    if (!verificador.isEmpty())
        static_cast<QLineEdit*>(Control(ctl::kTxtVerifica))->setText(verificador);
    if (estado_.iOperacion != Operacion::Nueva)
        barra.setRazonsocial(estado_.sRazonSocial);
    modelo_.bFormCargado = true;
    modelo_.bCambios = false;
    PonCargando(false);
    ventana::PonTextosUit(modelo_, estado_.dUit);
    modelo_.bCambios = false;
    // Lines of the work income boxes whose payer is gone.
    if (estado_.iOperacion == Operacion::Modifica) {
        almacen_->BorroDetSinCab(QStringLiteral("107"));
        almacen_->BorroDetSinCab108(QStringLiteral("108"));
    }
    cargado_ = true;
    ayudaPestana();
    return true;
}

bool Frm0728::ValIdent(ModoValidacion modo)
{
    return reglas()->ValIdent(modo);
}

bool Frm0728::ValIdent2(ModoValidacion modo)
{
    return reglas()->ValIdent2(modo);
}

bool Frm0728::ValidaTodo(ModoValidacion modo)
{
    return reglas()->ValidaTodo(modo);
}

std::unique_ptr<ReglasConsistencia> Frm0728::reglas()
{
    // The store binds the rules to the application state (including the inconsistency list path);
    // before the declaration is loaded there is no store, and the bare services suffice.
    return std::make_unique<ReglasConsistencia>(*this, almacen_ ? almacen_->Servicios() : ServiciosDelEstado(estado_));
}

void Frm0728::GrabarForm()
{
    if (!almacen_)
        return;
    // A box that still holds a decimal comma is refused, never read as a larger amount: the box
    // left by the press of Grabar has just said so.
    if (RehusaComaDecimal(this))
        return;
    // The save shows its outcome and, on a failure, puts the boxes back.
    (void)almacen_->GrabarForm();
}

void Frm0728::Cmdgeneral_Click(int i)
{
    // Pressed by its key or the close box with the keyboard in a box: the box is left first, as a
    // click on the button leaves it, so that the button reads what Tab would have left.
    const bool dejada = ui::leaveBoxFor(qobject_cast<QAbstractButton*>(Control(ctl::Elemento(ctl::kCmdGeneral, i))));
    // A text refused as its box was left (told then) keeps the buttons that read the boxes from acting.
    if (!dejada && i != ctl::kSalir)
        return;
    switch (i) {
    case ctl::kValidar:
        (void)ValidaTodo(ModoValidacion::Informa); // the findings are the outcome, shown
        return;
    case ctl::kGrabar:
        GrabarForm();
        return;
    case ctl::kSalir: {
        // Leaving by Salir or the close box: an amount refused is discarded, never offered for saving.
        DescartaLoRehusado(this);
        if (estado_.bEnviada && estado_.bOrdenModificado) {
            const auto r = rt::MsgBox(QStringLiteral(" El número de orden ha cambiado. ¿Desea guardar los cambios?"),
                                      rt::MsgButtons::YesNo, rt::MsgIcon::Question, windowTitle());
            if (r != rt::MsgAnswer::Yes) {
                cierra();
                return;
            }
            const QString orden = TextoOrden();
            if (orden.size() < apertura::kLargoNumeroOrden) {
                MensajeError(QStringLiteral("El número de orden es incorrecto"), windowTitle());
                return;
            }
            // The control number is kept as the verifier reads it.
            estado_.sNroControl = NumeroDelDigito(estado_.sNroControl);
            if (!ValidaVerificador(estado_.sNroControl, orden, TextoVerifica())) {
                MensajeError(QStringLiteral("Dígito verificador incorrecto"), windowTitle());
                return;
            }
            // A number the registration refuses (its message shown) stays in the window to be
            // corrected, as does one the database did not take.
            if (!almacen_ || !almacen_->GrabarForm())
                return;
            cierra();
            return;
        }
        if (hayCambios()) {
            const auto r = rt::MsgBox(QStringLiteral("¿El formulario ha sido modificado, desea guardar los cambios?"),
                                      rt::MsgButtons::YesNoCancel, rt::MsgIcon::Question, windowTitle());
            if (r == rt::MsgAnswer::Cancel)
                return;
            cerrarAlGrabar_ = true;
            if (r == rt::MsgAnswer::Yes)
                GrabarForm();
            else
                cierra();
            return;
        }
        cierra();
        return;
    }
    case ctl::kImportar: {
        if (!ValIdent2(ModoValidacion::Muestra))
            return;
        if (modelo_.opcion(ctl::kOptRectifica) < 0)
            MensajeError(QStringLiteral("Debe indicar si es rectificatoria o no"), windowTitle());
        else if (modelo_.opcion(ctl::kOptSom) != ctl::kSi)
            MensajeError(QStringLiteral("Debe indicar que va utilizar el archivo personalizado."), windowTitle());
        else if (!ventana::HayConcepto(modelo_))
            MensajeError(QStringLiteral("Debe indicar el tipo de renta a declarar, rectificar o sustituir."), windowTitle());
        else {
            PedidoVentana p;
            p.ventana = this;
            p.padre = this;
            AbreVentanaDeclaracion(QString::fromLatin1(ventanas::kSombra), p);
            // The import may have closed the income types: their check boxes follow the frame.
            if (!modelo_.control(ctl::kFraRenta).habilitado)
                ventana::HabilitaFraRenta(modelo_, false);
        }
        return;
    }
    default:
        return;
    }
}

bool Frm0728::hayCambios()
{
    if (!almacen_ || estado_.iOperacion == Operacion::Nueva)
        return modelo_.bCambios;
    // A comparison that cannot be made is shown; what the window saw changed since it was loaded or saved
    // then decides: a declaration nobody changed is left without a question (its save would meet the same
    // error), a changed one is still offered the save.
    const Lectura<bool> cambios = almacen_->HayCambios();
    if (!cambios.ok()) {
        MuestraErrorTecnico(cambios.error());
        return modelo_.bCambios;
    }
    return *cambios;
}

void Frm0728::cierra()
{
    if (cerrada_)
        return;
    cerrada_ = true;
    done(QDialog::Rejected);
}

void Frm0728::closeEvent(QCloseEvent* event)
{
    // The window closes through its Salir button, which asks about unsaved changes.
    if (cerrada_) {
        event->accept();
        return;
    }
    event->ignore();
    if (!PulsaSalida(this))
        Cmdgeneral_Click(ctl::kSalir);
}

void Frm0728::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Frm0728::MuestraConsistencia()
{
    // The list is the file the validation run has just written (sArchivoReporte); the system
    // folder's Mens.txt when nothing named one.
    if (estado_.sArchivoReporte.isEmpty()) {
        QString carpeta = estado_.sSysPath;
        if (!carpeta.isEmpty() && !carpeta.endsWith(QLatin1Char('/')))
            carpeta += QLatin1Char('/');
        estado_.sArchivoReporte = carpeta + QStringLiteral("Mens.txt");
    }
    PedidoVentana p;
    p.ventana = this;
    p.padre = this;
    if (VentanaDeclaracionRegistrada(QString::fromLatin1(ventanas::kConsist)))
        AbreVentanaDeclaracion(QString::fromLatin1(ventanas::kConsist), p);
    else
        muestraLista(this, estado_.sArchivoReporte, windowTitle());
}
