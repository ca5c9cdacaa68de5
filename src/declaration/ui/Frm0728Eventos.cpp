// Opening, the handlers of the declaration window and what the store reads and writes of it.

#include "declaration/ui/Frm0728.h"

#include "declaration/model/Casillas.h"
#include "declaration/store/AlmacenDeclaracion.h"
#include "declaration/store/ReglasConsistencia.h"
#include "declaration/store/VentanaModelo.h"
#include "declaration/ui/Controles.h"
#include "declaration/ui/Dialogos.h"
#include "declaration/ui/VentanasDeclaracion.h"

#include "shell/AppState.h"
#include "shell/ComponenteUtilitario.h"
#include "shell/ControlesHost.h"
#include "shell/ModGen.h"
#include "shell/ui/FormaDePagoXDV.h"
#include "shell/ui/ModCombo.h"

#include "platform/runtime/Format.h"
#include "platform/runtime/MessageService.h"
#include "platform/runtime/Strings.h"
#include "platform/ui/MaskedBox.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/Units.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using rt::Trim;

namespace {

// Builds the name under which the model and Control() look up one member of a control array: group
// "cmbtipdoc" and index 301 give "cmbtipdoc(301)". The spelling must match the literal names used
// elsewhere, such as "optSom(0)", with no space before the bracket.
QString nombreIndice(const QString& grupo, int i)
{
    return grupo + QLatin1Char('(') + QString::number(i) + QLatin1Char(')');
}

// Number box governed by a document-type combo.
int cajaDeCombo(int k)
{
    // The pairs follow no fixed offset (204 goes to 208, but 206 to 211 and 224 to 215), so they
    // are listed one by one. The cases are the same combos that llenaCombos fills; a new combo has
    // to be added in both places. 0 means no box, and cmbtipdoc_Click then does nothing.
    switch (k) {
    case 204: return 208;
    case 205: return 209;
    case 206: return 211;
    case 224: return 215;
    case 225: return 217;
    case 226: return 218;
    case 227: return 219;
    case 235: return 236;
    case 301: return 302;
    default: return 0;
    }
}

// Tab of an income type (chkConcepto index).
int pestanaDeConcepto(int i)
{
    // Types 2 and 3 are crossed: type 1 opens tab 1, type 2 opens tab 3 and type 3 opens tab 2.
    // Any other index would also land on tab 2, which is why chkConcepto_Click rejects indexes
    // outside 1 to 3 first.
    return i == 1 ? 1 : (i == 2 ? 3 : 2);
}

// Read-only viewer of the inconsistency list, used while no consistency window is registered.
void muestraLista(QWidget* padre, const QString& archivo, const QString& titulo)
{
    // The dialog lives on the stack and owns the layout, text box and buttons through Qt
    // parenting, so they are destroyed with it on return.
    QDialog d(padre);
    d.setObjectName(QStringLiteral("FrmConsist"));
    d.setWindowTitle(titulo);
    auto* v = new QVBoxLayout(&d);
    auto* texto = new QPlainTextEdit(&d);
    texto->setReadOnly(true);
    QFile f(archivo);
    // If the file cannot be opened the viewer still appears, with an empty text.
    if (f.open(QIODevice::ReadOnly))
        texto->setPlainText(QString::fromUtf8(f.readAll()));
    v->addWidget(texto);
    auto* botones = new QDialogButtonBox(QDialogButtonBox::Close, &d);
    // A Close button has the reject role, so it raises rejected and not accepted; that is the
    // signal to connect here.
    QObject::connect(botones, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    v->addWidget(botones);
    d.resize(Tw(9000), Tw(5000));
    EjecutaDialogo(d);
}

} // namespace

// Builds the window on the stack, loads it and only then runs it as a dialog. A failed Form_Load
// means it is not shown, and neither is a window that was already closed while loading.
void Frm0728::Abrir(QWidget* padre)
{
    Frm0728 w(padre);
    if (!w.Form_Load())
        return;
    if (!w.Cerrada())
        EjecutaDialogo(w);
}

// ---------------------------------------------------------------------------------------------
// Opening

bool Frm0728::Form_Load()
{
    // The store created further down takes *dbBase by reference, so without an open database
    // nothing can be loaded and the caller is told not to show the window.
    if (!dbBase)
        return false;
    modelo_.bEnviada = bEnviada;
    modelo_.bRecuperar = bRecuperar;
    // 1. The start-up hint.
    if (!bEnviada) {
        Dialog_Inicial hint(this);
        EjecutaDialogo(hint);
    }
    // 2. Captions that carry the year.
    const QString anio = QStringLiteral("2012");
    modelo_.setControlTexto(QStringLiteral("lblCompras(30)"), QStringLiteral("TOTAL ING. DEL EJERCICIO ") + anio
                                                                 + QStringLiteral("   Cas.116+Cas 118+Cas.200+Cas.201+Cas.203"));
    modelo_.setControlTexto(QStringLiteral("lblCompras(35)"),
                            QStringLiteral("A. Detalle de gastos por Alquiler de Bienes muebles e inmuebles "
                                           "correspondientes al año ")
                                + anio + QStringLiteral(" pagados o no en dicho año."));
    modelo_.setControlTexto(QStringLiteral("Label17"), QStringLiteral("Total Saldo al 31/12/") + anio);
    // This caption names the year before the declared one: 2012 gives 2011.
    modelo_.setControlTexto(QStringLiteral("lblCompras(26)"), QStringLiteral("Saldo a Favor del Ejercicio ")
                                                                 + QString::number(anio.toInt() - 1)
                                                                 + QStringLiteral(" según archivo personalizado"));
    setWindowTitle(TituloVentanaDeclaracion());
    // 3. Box lists, boxes 200 and 201, the debt columns, the income tabs.
    modelo_.bFormCargado = false;
    CargaListasCasillas();
    modelo_.Descasilla(200);
    modelo_.Descasilla(201);
    // Debt columns and income tabs start closed. chkConcepto_Click opens the ones that belong to
    // each income type when it is ticked.
    for (int i = 1; i <= 3; ++i)
        modelo_.DesDeuda(i);
    for (int t = 1; t <= 3; ++t)
        tab0743_->setTabEnabled(t, false);
    // 4, 5.
    sEjercicio = anio;
    iSemana = 0;
    // A new declaration (iOperacion 1) starts with no taxpayer; CmbRuc_Click fills sRucDeclarante
    // when one is picked. For the other operations the value is kept, since CargaIdent and the
    // status bar show it.
    if (iOperacion == 1)
        sRucDeclarante.clear();
    dTasaDividendo = rt::Val(TasaPorPeriodo(QStringLiteral("916")));
    // 6.
    modelo_.formaDePago().formapago = QStringLiteral("XX");
    reflejaControl(QStringLiteral("FormaDePagoXDV1"));
    tab0743_->forceTab(0);
    cerrarAlGrabar_ = false;
    // While loading, the handlers still set control states but show no warnings, and
    // cmbtipdoc_Click does not clear the document numbers. Each way out of the load from here on
    // has to lower the flag, including the failure return below.
    PonCargando(true);
    // 7 to 10: work copies, identification controls, header.
    almacen_ = std::make_unique<AlmacenDeclaracion>(*dbBase, *this);
    CargaIdent();
    if (!almacen_->CargaDetalles()) {
        PonCargando(false);
        return false;
    }
    // Only an existing declaration has a header to read; for a new one the identification stays
    // blank until a taxpayer is chosen.
    if (iOperacion != 1)
        almacen_->CargarCab();
    // 11.
    CargaParametros();
    // 12. Lists.
    CargarDesFid();
    Get_Dividendos();
    Get_Condominos();
    Get_Fideicomiso();
    // 13. Combos.
    llenaCombos();
    // 15, 16.
    InterfazBarraEstado& barra = BarradeEstadoXDV1();
    barra.setFormulario(QStringLiteral("0744"));
    if (iOperacion == 1) {
        CargaComboContribuyentes(cmbRuc_);
        AjustaAnchoLista(this, cmbRuc_);
        FijaAnchoLista(this, cmbRuc_, 37);
        AjustaListaCmbRuc();
        // The model keeps its own copy of the list and of the selection, so both are set here: the
        // same items, and index -1 for no taxpayer chosen.
        QStringList items;
        for (int i = 0; i < cmbRuc_->count(); ++i)
            items << cmbRuc_->itemText(i);
        modelo_.setItemsCombo(QStringLiteral("CmbRuc"), items);
        modelo_.setListIndex(QStringLiteral("CmbRuc"), -1);
        cmbRuc_->setCurrentIndex(-1);
        barra.setNumdoc(QString());
        barra.setRazonsocial(QString());
        barra.setPeriodo_ejercicio(QString());
    } else {
        // Has to follow llenaCombos, because SeleccionaEnCombo gives up on a combo with no items.
        // It also has to precede the group checks below, which decide from the box values what is
        // enabled.
        almacen_->ColocaValores();
        barra.setNumdoc(sRucDeclarante);
        barra.setPeriodo_ejercicio(sEjercicio);
    }
    // 17. Groups that depend on the values.
    const rt::Decimal cero(0);
    if (modelo_.Vale(117) > cero)
        modelo_.HabAmazonia();
    else
        modelo_.DesAmazonia();
    // Each pair is a balance box and the box that says how it is used. With 500 in box 141, box
    // 140 is enabled; when 141 is empty, zero or negative, 140 is disabled. The pairs 159/160 and
    // 360/361 work the same way.
    for (auto [saldo, uso] : {std::pair{141, 140}, std::pair{159, 160}, std::pair{360, 361}}) {
        if (modelo_.Vacio(saldo))
            modelo_.Descasilla(uso);
        else if (modelo_.Vale(saldo) > cero)
            modelo_.Habcasilla(uso);
        else
            modelo_.Descasilla(uso);
    }
    // Either box being above zero is enough to keep the group enabled; it is disabled only when
    // neither is.
    if (!(modelo_.Vale(107) > cero) && !(modelo_.Vale(108) > cero))
        modelo_.DesCuarta();
    else
        modelo_.HabCuarta();
    {
        // With an amount in box 100 or 102 the co-ownership controls are enabled. Without one they
        // depend on the records: a count of "0" disables them, while "2" keeps them usable so that
        // the existing records can still be reached.
        bool habilita = true;
        if (!(modelo_.Vale(100) > cero) && !(modelo_.Vale(102) > cero))
            habilita = Trim(NumSuministros()) != QLatin1String("0");
        for (const char* c : {"fraCondominios", "optCondomino(0)", "optCondomino(1)"})
            modelo_.setControlHabilitado(QString::fromLatin1(c), habilita);
    }
    // The second test runs last and wins. With a positive 141 and an empty 142, box 145 is
    // disabled; with both positive it ends up enabled. If neither is positive its state is left as
    // it was.
    for (auto [favor, tesoro, interes] : {std::tuple{141, 142, 145}, std::tuple{159, 161, 163}, std::tuple{360, 362, 364}}) {
        if (modelo_.Vale(favor) > cero)
            modelo_.Descasilla(interes);
        if (modelo_.Vale(tesoro) > cero)
            modelo_.Habcasilla(interes);
    }
    // A negative option index means that no button of the group is chosen.
    if (modelo_.opcion(QStringLiteral("optInmueble")) < 0)
        modelo_.DesAlquiler();
    // 18. Sent declaration: read-only but for the order number.
    if (bEnviada) {
        // Comes after the group checks above, since some of them enable boxes and would reopen
        // parts of a sent declaration if they ran later. The order number and its check digit are
        // then made visible again.
        modelo_.DesTodo();
        modelo_.setControlVisible(QStringLiteral("txtOrden"), true);
        modelo_.setControlVisible(QStringLiteral("txtVerifica"), true);
        // The check digit is worked out only when the order number has at least 8 characters, the
        // same minimum that the exit button demands before saving it.
        if (Trim(sNroOrden).size() >= 8)
            static_cast<QLineEdit*>(Control(QStringLiteral("txtVerifica")))->setText(CalculaVerificador(sNroControl, sNroOrden));
    }
    // 19.
    if (iOperacion != 1) {
        almacen_->CargaNombre();
        if (modelo_.opcion(QStringLiteral("optSom")) == 1)
            for (const char* c : {"Frame5", "optSom(0)", "optSom(1)"})
                modelo_.setControlHabilitado(QString::fromLatin1(c), false);
        if (modelo_.opcion(QStringLiteral("OptRectifica")) == 0)
            HabilitaFraRenta(false);
        // The name is rebuilt from boxes 801 to 803 in the form "801 802, 803", as CmbRuc_Click
        // does. For a sent declaration sRazonSocial is used as it already stands.
        if (!bEnviada)
            sRazonSocial = Trim(modelo_.texto(801) + QLatin1Char(' ') + modelo_.texto(802) + QStringLiteral(", ")
                                + modelo_.texto(803));
        barra.setRazonsocial(sRazonSocial);
    }
    // 20.
    const rt::Decimal uit = rt::Val(sUit);
    modelo_.setControlTexto(QStringLiteral("lblVentas(4)"),
                            QStringLiteral("Deducción (20% del monto consignado en la casilla 107 - Máximo S/ ")
                                + rt::Format(uit * rt::Decimal(24), QStringLiteral("###,##0")) + QLatin1Char(')'));
    // 21.
    modelo_.bFormCargado = true;
    // Filling the window can raise the change flag, for example through OptRectifica, so it is
    // lowered once the values are in place. Otherwise the exit button would ask to save a
    // declaration that nobody has touched.
    modelo_.bCambios = false;
    PonCargando(false);
    // 22.
    modelo_.setTexto(351, QLatin1Char('(') + rt::CStr(uit * rt::Decimal(5)) + QLatin1Char(')'));
    // Lowered once more because box 351 was written after the first reset.
    modelo_.bCambios = false;
    // 23.
    if (iOperacion == 2) {
        almacen_->BorroDetSinCab(QStringLiteral("107"));
        almacen_->BorroDetSinCab108(QStringLiteral("108"));
    }
    cargado_ = true;
    ayudaPestana();
    return true;
}

// Fills the profession combo and the document-type combos and copies their items into the model.
// SeleccionaEnCombo searches the model's copy and not the widget, so a combo that is filled but
// not copied could not be set from stored values.
void Frm0728::llenaCombos()
{
    // To be called once the combo is filled. It leaves nothing selected in either the model or the
    // widget, and blocks the widget's signals so that clearing the selection does not run the
    // click handlers.
    auto copia = [this](QComboBox* c) {
        QStringList items;
        for (int i = 0; i < c->count(); ++i)
            items << c->itemText(i);
        modelo_.setItemsCombo(c->objectName(), items);
        modelo_.setListIndex(c->objectName(), -1);
        QSignalBlocker b(c);
        c->setCurrentIndex(-1);
    };
    auto* profesion = static_cast<QComboBox*>(Control(QStringLiteral("cboProfesion")));
    profesion->clear();
    CargaComboParametro(profesion, QStringLiteral("979"), QStringLiteral("*"), 60, 1);
    AjustaAnchoLista(this, profesion);
    FijaAnchoLista(this, profesion, 40);
    copia(profesion);
    QList<QComboBox*> tipos;
    for (int k : {301, 235, 204, 205, 206, 224, 225, 226, 227}) {
        auto* c = static_cast<QComboBox*>(Control(nombreIndice(QStringLiteral("cmbtipdoc"), k)));
        // Combos 224 to 227 are filled with 81 and the others with 96: 226 takes 81, 301 takes 96.
        LlenaComboTipoDoc(c, k >= 224 && k <= 227 ? 81 : 96, true);
        tipos << c;
    }
    for (QComboBox* c : tipos)
        AjustaAnchoLista(this, c);
    for (QComboBox* c : tipos) {
        FijaAnchoLista(this, c, 40);
        copia(c);
    }
}

// Decides how the taxpayer is shown. Operation 1 offers the CmbRuc list and hides the number box;
// operation 2 hides the list and shows the stored number, disabled. Any other operation returns
// early and leaves the controls as they are, name boxes included.
void Frm0728::CargaIdent()
{
    auto ponEstado = [this](const char* nombre, bool habilitado, bool visible) {
        modelo_.setControlHabilitado(QString::fromLatin1(nombre), habilitado);
        modelo_.setControlVisible(QString::fromLatin1(nombre), visible);
    };
    if (iOperacion == 1) {
        ponEstado("TxtNumRUC", false, false);
        ponEstado("CmbRuc", true, true);
    } else if (iOperacion == 2) {
        ponEstado("CmbRuc", false, false);
        ponEstado("TxtNumRUC", false, true);
        txtNumRuc_->setText(sRucDeclarante);
    } else {
        return;
    }
    // The three name boxes are not typed into; CmbRuc_Click fills them from the chosen taxpayer.
    for (int n = 801; n <= 803; ++n)
        modelo_.setHabilitado(n, false);
}

// ---------------------------------------------------------------------------------------------
// Boxes

void Frm0728::TxtValor_KeyPress(int n, int& tecla)
{
    // The model decides on the key. The key it returns replaces the caller's, and if it asks for
    // the next field the focus moves on from this box. TxtValor can give no widget for a number,
    // hence the null test.
    const edicion::ResultadoTecla r = modelo_.TxtValor_KeyPress(n, tecla);
    tecla = r.tecla;
    if (r.siguiente)
        if (CajaFoco* c = TxtValor(n))
            c->siguienteCampo();
}

void Frm0728::TxtValor_DblClick(int n)
{
    const edicion::ResultadoTecla r = modelo_.TxtValor_DblClick(n);
    if (r.siguiente)
        if (CajaFoco* c = TxtValor(n))
            c->siguienteCampo();
}

void Frm0728::TxtValor_GotFocus(int n)
{
    // When the model refuses the focus, it is handed to the tab control so that the cursor does
    // not stay in the box.
    if (!modelo_.TxtValor_GotFocus(n))
        tab0743_->setFocus();
}

void Frm0728::TxtValor_LostFocus(int n)
{
    modelo_.TxtValor_LostFocus(n);
}

// Opens the assistant of a box. DestinoDeCasilla gives the window name, empty when the box has
// none. Four windows are built here directly and work on this window; any other name goes to
// AbreVentanaDeclaracion, with the box passed in the request.
void Frm0728::ActivaCasilla(int n)
{
    const DestinoCasilla d = DestinoDeCasilla(n);
    if (d.ventana.isEmpty())
        return;
    if (d.ventana == QLatin1String(ventanas::kFicta)) {
        frmFicta w(*this, this);
        EjecutaDialogo(w);
    } else if (d.ventana == QLatin1String(ventanas::kEjercicioAnt)) {
        frmEjercicioAnt w(*this, this, d.sCasilla);
        EjecutaDialogo(w);
    } else if (d.ventana == QLatin1String(ventanas::kExoneradas)) {
        FrmExoneradas w(*this, this);
        EjecutaDialogo(w);
    } else if (d.ventana == QLatin1String(ventanas::kInafectas)) {
        FrmInafectas w(*this, this);
        EjecutaDialogo(w);
    } else {
        PedidoVentana p;
        p.ventana = this;
        p.padre = this;
        p.sCasilla = d.sCasilla;
        AbreVentanaDeclaracion(d.ventana, p);
    }
}

// ---------------------------------------------------------------------------------------------
// Identification

void Frm0728::CmbRuc_Click()
{
    // The model's index is updated first, because it does not read the widget by itself.
    modelo_.setListIndex(QStringLiteral("CmbRuc"), cmbRuc_->currentIndex());
    const QString t = cmbRuc_->currentText();
    const QString ruc = Trim(rt::Left(t, 11));
    if (!Trim(t).isEmpty()) {
        const int largo = t.size();
        // The last six characters of the item are three two-digit lengths, one for each part of
        // the name. An item ending in "060504" gives 6, 5 and 4; text that is not a number gives
        // 0.
        const int l1 = rt::Mid(t, largo - 5, 2).toInt();
        const int l2 = rt::Mid(t, largo - 3, 2).toInt();
        const int l3 = rt::Mid(t, largo - 1, 2).toInt();
        // The name starts at position 14 and one separator stands between its parts. With lengths
        // 6, 5 and 4, box 801 takes positions 14 to 19, box 802 takes 21 to 25 and box 803 takes
        // 27 to 30. Changing the item layout in the combo breaks these offsets.
        modelo_.setTexto(801, Trim(rt::Mid(t, 14, l1)));
        modelo_.setTexto(802, rt::Mid(t, l1 + 15, l2));
        modelo_.setTexto(803, rt::Mid(t, l1 + l2 + 16, l3));
        sRazonSocial = modelo_.texto(801) + QLatin1Char(' ') + modelo_.texto(802) + QStringLiteral(", ") + modelo_.texto(803);
        BarradeEstadoXDV1().setNumdoc(ruc);
        BarradeEstadoXDV1().setRazonsocial(Trim(sRazonSocial));
        sRucDeclarante = ruc;
    }
    cmbRuc_->setFixedWidth(AnchoCmbRuc());
    if (iOperacion == 1 && dbBase) {
        // For a new declaration, checks whether a header is already stored for the same taxpayer,
        // year and week. If so, the first tab is brought up and the identification rules run at
        // once, without waiting for the user to leave the tab.
        const QVariant n = dbBase->scalar(QStringLiteral("SELECT count(*) FROM CAB WHERE DOC_ID_D=? AND PERIODO=? "
                                                         "AND FORMULARIO='0744' AND SEMANA=?"),
                                          {ruc, sEjercicio, iSemana});
        if (n.toInt() > 0) {
            MuestraPrimeraPestana();
            ValIdent(QStringLiteral("1"));
        }
    }
}

// Adapts a number box to the document type chosen in its combo; the type code is the first two
// characters of the item. The maximum length is set in every case, also while loading.
void Frm0728::cmbtipdoc_Click(int k)
{
    const int caja = cajaDeCombo(k);
    if (!caja)
        return;
    const QString codigo = rt::Left(modelo_.textoCombo(nombreIndice(QStringLiteral("cmbtipdoc"), k)), 2);
    modelo_.setMaxLength(caja, LongitudDocumento(codigo));
    // While loading it stops here, so that a number read from the store is not erased by selecting
    // its type.
    if (modelo_.bCargando)
        return;
    // A chosen type opens the box and a blank one locks it. Either way the old number is cleared,
    // since it was typed for the previous type.
    const bool con = !Trim(codigo).isEmpty();
    modelo_.setHabilitado(caja, con);
    modelo_.setBloqueado(caja, !con);
    modelo_.setTexto(caja, QString());
}

void Frm0728::cboProfesion_Click()
{
    auto* t = static_cast<QLineEdit*>(Control(QStringLiteral("txtProfesion")));
    // The item carries a six-character prefix, so the description is taken from position 7, up to
    // 60 characters.
    t->setText(Trim(rt::Mid(modelo_.textoCombo(QStringLiteral("cboProfesion")), 7, 60)));
}

// Ticking an income type opens its tab and its debt column, and type 1 also enables the assistant
// of box 156. Unticking closes the tab and calls DesDeudaRec for the column. The warning is shown
// only for a user's click, not while the stored values are loading.
void Frm0728::chkConcepto_Click(int i)
{
    if (i < 1 || i > 3)
        return;
    if (modelo_.chkConcepto(i) != 0) {
        if (!modelo_.bCargando)
            rt::MsgBox(QStringLiteral("El Tipo de Renta seleccionado no podrá ser cambiado posteriormente en esta "
                                      "declaración, verifique"),
                       rt::MsgButtons::Ok, rt::MsgIcon::Information, windowTitle());
        disponibilidadPestana(i, true);
        modelo_.HabDeuda(i);
        if (i == 1)
            modelo_.HabcasillaAsis(156);
    } else {
        disponibilidadPestana(i, false);
        modelo_.DesDeudaRec(i);
    }
}

void Frm0728::disponibilidadPestana(int indiceConcepto, bool disponible)
{
    tab0743_->setTabEnabled(pestanaDeConcepto(indiceConcepto), disponible);
}

bool Frm0728::ValIdent(const QString& modo)
{
    return reglas()->ValIdent(modo);
}

bool Frm0728::ValIdent2(const QString& modo)
{
    return reglas()->ValIdent2(modo);
}

bool Frm0728::ValidaTodo(const QString& tipo)
{
    return reglas()->ValidaTodo(tipo);
}

std::unique_ptr<ReglasConsistencia> Frm0728::reglas()
{
    // The store binds the rules to the application state (including the inconsistency list path);
    // before the declaration is loaded there is no store, and the bare services suffice.
    ServiciosReglas s = almacen_ ? almacen_->Servicios() : ServiciosDelEstado();
    // The count always comes from this window, whichever services were chosen above; text that is
    // not a number counts as 0. The lambda holds a pointer to the window, so the rules object must
    // not outlive it. The callers here use it for a single call and drop it.
    s.NumSuministros = [this] { return Trim(NumSuministros()).toInt(); };
    return std::make_unique<ReglasConsistencia>(*this, s);
}

// ---------------------------------------------------------------------------------------------
// General buttons

void Frm0728::GrabarForm()
{
    if (!almacen_)
        return;
    almacen_->GrabarForm();
}

void Frm0728::Cmdgeneral_Click(int i)
{
    // The buttons are 0 to validate, 1 to save, 2 to leave and 3 to open the personalised file
    // window. closeEvent also uses 2, so every question about leaving belongs there.
    switch (i) {
    case 0:
        ValidaTodo(QStringLiteral("0"));
        return;
    case 1:
        GrabarForm();
        return;
    case 2: {
        // In a sent declaration the order number has its own exit path. Answering no closes
        // without saving. Answering yes saves and closes only if the number has at least 8
        // characters and its check digit agrees; otherwise the window stays open for correction.
        if (bEnviada && bOrdenModificado) {
            const auto r = rt::MsgBox(QStringLiteral(" El número de orden ha cambiado. ¿Desea guardar los cambios?"),
                                      rt::MsgButtons::YesNo, rt::MsgIcon::Question, windowTitle());
            if (r != rt::MsgAnswer::Yes) {
                cierra();
                return;
            }
            const QString orden = TextoOrden();
            if (orden.size() < 8) {
                MensajeError(QStringLiteral("El número de orden es incorrecto"), windowTitle());
                return;
            }
            if (!ValidaVerificador(sNroControl, orden, TextoVerifica())) {
                MensajeError(QStringLiteral("Dígito verificador incorrecto"), windowTitle());
                return;
            }
            GrabarForm();
            cierra();
            return;
        }
        if (modelo_.bCambios) {
            const auto r = rt::MsgBox(QStringLiteral("¿El formulario ha sido modificado, desea guardar los cambios?"),
                                      rt::MsgButtons::YesNoCancel, rt::MsgIcon::Question, windowTitle());
            if (r == rt::MsgAnswer::Cancel)
                return;
            // Raised before GrabarForm so that it is already set while the save runs. On yes, this
            // method does not call cierra() itself; on no, the window closes at once.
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
    case 3: {
        // The conditions are tested in order and only the first one missing is reported:
        // identification, rectifying or not, use of the personalised file (optSom 1), and at least
        // one income type.
        if (!ValIdent2(QStringLiteral("1")))
            return;
        bool concepto = false;
        for (int k = 1; k <= 3; ++k)
            concepto = concepto || modelo_.chkConcepto(k) != 0;
        if (modelo_.opcion(QStringLiteral("OptRectifica")) < 0)
            MensajeError(QStringLiteral("Debe indicar si es rectificatoria o no"), windowTitle());
        else if (modelo_.opcion(QStringLiteral("optSom")) != 1)
            MensajeError(QStringLiteral("Debe indicar que va utilizar el archivo personalizado."), windowTitle());
        else if (!concepto)
            MensajeError(QStringLiteral("Debe indicar el tipo de renta a declarar, rectificar o sustituir."), windowTitle());
        else {
            PedidoVentana p;
            p.ventana = this;
            p.padre = this;
            AbreVentanaDeclaracion(QString::fromLatin1(ventanas::kSombra), p);
            // On return the check boxes are made to follow their frame again: if fraRenta is
            // locked, the three income types are locked too.
            if (!modelo_.control(QStringLiteral("fraRenta")).habilitado)
                for (int k = 1; k <= 3; ++k)
                    modelo_.setControlHabilitado(nombreIndice(QStringLiteral("chkConcepto"), k), false);
        }
        return;
    }
    default:
        return;
    }
}

void Frm0728::cierra()
{
    // Closing can be asked for from several places, so a second call does nothing. The flag is set
    // before done(), so that a close event arriving afterwards is accepted without asking again.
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
    // The event is refused first and the exit button's logic decides. If the user cancels, the
    // window simply stays; if not, cierra() ends the dialog through done().
    event->ignore();
    Cmdgeneral_Click(2);
}

void Frm0728::keyPressEvent(QKeyEvent* event)
{
    // QDialog answers Escape by rejecting the dialog, which would skip the question about unsaved
    // changes, so the key is swallowed here.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---------------------------------------------------------------------------------------------
// Option buttons

void Frm0728::Opcion_Click(const QString& grupo, int i)
{
    bool concepto = false;
    for (int k = 1; k <= 3; ++k)
        concepto = concepto || modelo_.chkConcepto(k) != 0;
    const QString titulo = windowTitle();
    auto pregunta = [&](const QString& texto) {
        return rt::MsgBox(texto, rt::MsgButtons::YesNo, rt::MsgIcon::Critical, titulo, 1) == rt::MsgAnswer::Yes;
    };
    const QString importar = QStringLiteral("Cmdgeneral(3)");

    if (grupo == QLatin1String("OptRectifica")) {
        // Raised even while loading, which is one reason why Form_Load lowers it at the end.
        modelo_.bCambios = true;
        if (i == 1) {
            if (!modelo_.bCargando)
                rt::MsgBox(QStringLiteral("Recuerde que debe consignar información en todas las casillas inclusive "
                                          "aquellas que no está rectificando."),
                           rt::MsgButtons::Ok, rt::MsgIcon::Exclamation, titulo);
            HabilitaFraRenta(!bEnviada);
        } else if (i == 0) {
            // With no income type ticked the frame is not locked yet, since the user could then no
            // longer choose one. tab0743_Click locks it later, once the identification is valid.
            if (!bEnviada && !concepto)
                return;
            HabilitaFraRenta(false);
        }
    } else if (grupo == QLatin1String("optSom")) {
        const QString mensajeRenta =
            QStringLiteral("Indique el tipo de renta (s) a declarar (dato ubicado en el rubro Identificación)");
        if (i == 1) {
            modelo_.setControlHabilitado(importar, true);
            // Loading only sets the state of the button. The checks below would undo a stored
            // choice, and they show messages.
            if (modelo_.bCargando)
                return;
            if (iOperacion == 1 && Trim(cmbRuc_->currentText()).isEmpty()) {
                MensajeError(QStringLiteral("Debe seleccionar un declarante (dato ubicado en el rubro Identificación)"), titulo);
                // A choice made too early is undone: the group is left with nothing chosen and the
                // import button returns to disabled.
                modelo_.limpiarOpcion(grupo);
                modelo_.setControlHabilitado(importar, false);
            } else if (!concepto) {
                MensajeInformacion(mensajeRenta, titulo);
                modelo_.limpiarOpcion(grupo);
                modelo_.setControlHabilitado(importar, false);
            }
        } else if (i == 0) {
            modelo_.setControlHabilitado(importar, false);
            if (modelo_.bCargando)
                return;
            if (!concepto) {
                MensajeInformacion(mensajeRenta, titulo);
                modelo_.limpiarOpcion(grupo);
                modelo_.setControlHabilitado(importar, true);
            }
        }
    } else if (grupo == QLatin1String("optExonera")) {
        if (i == 1) {
            modelo_.Habcasilla(200);
            modelo_.setColorFondo(200, colores::kCian);
        } else if (i == 0 && modelo_.bFormCargado) {
            // The question is asked only if box 200 holds something; when it is empty the box is
            // simply disabled.
            if (!modelo_.Vacio(200)) {
                if (pregunta(QStringLiteral("Ya ha registrado datos en el asistente de la casilla 200. Si cambia se "
                                            "borrará esta información. ¿Esta seguro?"))) {
                    // The detail boxes, the assistant's rows and box 386 are cleared before
                    // Calcular518 runs, so that the total is worked out without them. Answering no
                    // skips all this and sets the option back to 1.
                    for (int n = 535; n <= 538; ++n)
                        modelo_.setTexto(n, QString());
                    BorraAsis(QStringLiteral("386"));
                    modelo_.setTexto(386, QString());
                    modelo_.Descasilla(200);
                    modelo_.Calcular518();
                } else {
                    modelo_.setOpcion(grupo, 1);
                }
            } else {
                modelo_.Descasilla(200);
            }
        }
    } else if (grupo == QLatin1String("optInafecta")) {
        if (i == 1) {
            modelo_.Habcasilla(201);
            modelo_.setColorFondo(201, colores::kCian);
        } else if (i == 0) {
            if (!modelo_.Vacio(201)) {
                if (pregunta(QStringLiteral("Ya ha registrado datos en el asistente de la casilla 201. Si cambia se "
                                            "borrará esta información. ¿Esta seguro?"))) {
                    // Same order as for box 200, with its own set: boxes 530 to 534 and 387, the
                    // assistant rows of 540 and box 540, then the recalculation.
                    for (int n = 530; n <= 534; ++n)
                        modelo_.setTexto(n, QString());
                    modelo_.setTexto(387, QString());
                    BorraAsis(QStringLiteral("540"));
                    modelo_.setTexto(540, QString());
                    modelo_.Descasilla(201);
                    modelo_.Calcular518();
                } else {
                    modelo_.setOpcion(grupo, 1);
                }
            } else {
                modelo_.Descasilla(201);
            }
        }
    } else if (grupo == QLatin1String("optCondomino")) {
        const QStringList botones = {QStringLiteral("cmdCondominio(0)"), QStringLiteral("cmdCondominio(1)"),
                                     QStringLiteral("fraDoc")};
        if (i == 1) {
            for (const QString& b : botones)
                modelo_.setControlHabilitado(b, true);
        } else if (i == 0) {
            for (const QString& b : botones)
                modelo_.setControlHabilitado(b, false);
            // The records are erased only after confirmation, and only once the window is loaded.
            // If boxes 100 and 102 are both empty after that, the option itself is cleared too,
            // leaving the question unanswered.
            if (modelo_.bFormCargado && Trim(NumSuministros()).toInt() >= 1) {
                if (pregunta(QStringLiteral("Ya ha registrado condóminos. Si cambia se borrará esta información. "
                                            "¿Esta seguro?"))) {
                    BorraSuministros();
                    modelo_.setControlTexto(QStringLiteral("lblNumSum"), QStringLiteral("0 Registro(s)"));
                    if (modelo_.Vacio(100) && modelo_.Vacio(102))
                        modelo_.limpiarOpcion(grupo);
                } else {
                    modelo_.setOpcion(grupo, 1);
                }
            }
        }
    } else if (grupo == QLatin1String("OptElabora")) {
        // The stored data of the preparer must not be overwritten or blanked while the form is
        // being filled.
        if (!modelo_.bFormCargado)
            return;
        if (i == 1) {
            modelo_.setControlHabilitado(QStringLiteral("FraLegal"), false);
            // Option 1 takes the declarant's own data: boxes 801 to 803 are copied to 811 to 813,
            // so with k = 2 box 803 goes to 813.
            for (int k = 0; k < 3; ++k)
                modelo_.setTexto(811 + k, modelo_.texto(801 + k));
            // The type must be selected before box 302 is written, because the selection runs
            // cmbtipdoc_Click, which clears that box.
            SeleccionaEnCombo(301, QStringLiteral("06"), 2);
            modelo_.setTexto(302, sRucDeclarante);
        } else if (i == 2) {
            modelo_.setControlHabilitado(QStringLiteral("FraLegal"), true);
            for (int n : {811, 812, 813, 302})
                modelo_.setTexto(n, QString());
            modelo_.setListIndex(QStringLiteral("cmbtipdoc(301)"), -1);
        }
    }
}

void Frm0728::MkeFecNac_LostFocus()
{
    // A date outside the range, or one that the check does not accept, is wiped when the field is
    // left.
    if (!objUtilitario->FechaEnRango(mkeFecNac_->text(), QStringLiteral("01/01/1850"), QStringLiteral("01/01/2500")))
        mkeFecNac_->setMaskedText(QString());
}

void Frm0728::txtRucConyugue_Change()
{
    auto* t = static_cast<QLineEdit*>(Control(QStringLiteral("txtRucConyugue")));
    // Skipped while the window is itself copying the model into its controls; otherwise the value
    // would be written straight back.
    if (!reflejando_)
        modelo_.setTexto(236, t->text());
}

void Frm0728::txtOrden_KeyPress(int& tecla)
{
    // Any key raises the flag, even Enter or one refused below. For a sent declaration this flag
    // is what makes the exit button ask about the order number.
    bOrdenModificado = true;
    if (tecla == 13) {
        if (QWidget* v = Control(QStringLiteral("txtVerifica")))
            v->setFocus();
        tecla = 0;
        return;
    }
    // Only digits and Backspace (8) get through; setting the key to 0 discards it.
    if (tecla != 8 && !(tecla >= '0' && tecla <= '9'))
        tecla = 0;
}

void Frm0728::txtVerifica_KeyPress(int& tecla)
{
    if (tecla != 8 && !(tecla >= '0' && tecla <= '9'))
        tecla = 0;
}

// ---------------------------------------------------------------------------------------------
// Tabs and scroll bars

void Frm0728::ayudaPestana()
{
    static const int ayudas[] = {1049, 1066, 1090, 1065, 1042, 1050};
    static const int ayudas3[] = {1068, 1059, 1007, 1053, 1045};
    const int t = tab0743_->currentIndex();
    int id = (t >= 0 && t < 6) ? ayudas[t] : 0;
    // Tab 5 holds a second tab control, whose page decides the help topic: tab 5 with inner page 2
    // gives 1007, while tab 3 gives 1065. If the inner index is out of range the tab's own topic
    // stays, and an outer index out of range gives 0.
    if (t == 5) {
        const int s = sstab3_->currentIndex();
        if (s >= 0 && s < 5)
            id = ayudas3[s];
    }
    ui::setHelpId(this, id);
}

void Frm0728::tab0743_Click(int tabPrevio)
{
    // Leaving the first tab is the checkpoint for the identification, except in a sent
    // declaration. If the rules fail, the user is put back on it and nothing is locked.
    if (!bEnviada && tabPrevio == 0) {
        if (!ValIdent(QStringLiteral("1"))) {
            tab0743_->forceTab(0);
            return;
        }
        // Once the identification is accepted, the choices that the other tabs build on are fixed:
        // the use of the personalised file, the income types when not rectifying, and the taxpayer
        // of a new declaration.
        if (modelo_.opcion(QStringLiteral("optSom")) == 1) {
            modelo_.setControlHabilitado(QStringLiteral("optSom(0)"), false);
            modelo_.setControlHabilitado(QStringLiteral("optSom(1)"), false);
        }
        if (modelo_.opcion(QStringLiteral("OptRectifica")) == 0)
            HabilitaFraRenta(false);
        if (iOperacion == 1)
            modelo_.setControlHabilitado(QStringLiteral("CmbRuc"), false);
    }
    ayudaPestana();
    if (tab0743_->currentIndex() == 2) {
        modelo_.setBloqueado(355, false);
        modelo_.setColorFondo(355, colores::kCian);
    }
}

void Frm0728::tab0743_GotFocus()
{
    ayudaPestana();
    const int t = tab0743_->currentIndex();
    if (t == 2) {
        modelo_.setBloqueado(355, false);
        modelo_.setColorFondo(355, colores::kCian);
        // Focus on the tab control is passed on to a box of the page, 350 on tab 2 or 107 on tab
        // 3, unless that box is locked.
        if (!modelo_.bloqueado(350))
            TxtValor(350)->setFocus(Qt::OtherFocusReason);
    } else if (t == 3 && !modelo_.bloqueado(107)) {
        TxtValor(107)->setFocus(Qt::OtherFocusReason);
    }
}

void Frm0728::SSTab3_Click()
{
    ayudaPestana();
}

void Frm0728::HScroll1_Change(int valor)
{
    // As with the spouse's number, a bar moved while the model is being reflected must not reorder
    // the debts again.
    if (!reflejando_)
        modelo_.OrdenaDeuda(valor);
}

void Frm0728::hsDeuda_Change(int valor)
{
    if (!reflejando_)
        modelo_.Arregla(valor);
}

// ---------------------------------------------------------------------------------------------
// VentanaDeclaracion

bool Frm0728::ExisteCasilla(int n) const { return modelo_.existe(n); }
QString Frm0728::Texto(int n) const { return modelo_.texto(n); }
void Frm0728::PonTexto(int n, const QString& texto) { modelo_.setTexto(n, texto); }
rt::Decimal Frm0728::Vale(int n) const { return modelo_.Vale(n); }
bool Frm0728::Vacio(int n) const { return modelo_.Vacio(n); }
void Frm0728::Forma(int n) { modelo_.Forma(n); }
QString Frm0728::Calcular122() const { return modelo_.Calcular122(); }

void Frm0728::Calcular(int n)
{
    // Lets callers ask for a calculation by box number. A number with no case is ignored without a
    // message, so a new calculated box needs its own line here. Calcular122 stands apart because
    // it returns a text.
    switch (n) {
    case 501: modelo_.Calcular501(); break;
    case 502: modelo_.Calcular502(); break;
    case 503: modelo_.Calcular503(); break;
    case 515: modelo_.Calcular515(); break;
    case 153: modelo_.Calcular153(); break;
    case 164: modelo_.Calcular164(); break;
    case 352: modelo_.Calcular352(); break;
    case 353: modelo_.Calcular353(); break;
    case 354: modelo_.Calcular354(); break;
    case 356: modelo_.Calcular356(); break;
    case 357: modelo_.Calcular357(); break;
    case 365: modelo_.Calcular365(); break;
    case 507: modelo_.Calcular507(); break;
    case 508: modelo_.Calcular508(); break;
    case 509: modelo_.Calcular509(); break;
    case 510: modelo_.Calcular510(); break;
    case 511: modelo_.Calcular511(); break;
    case 512: modelo_.Calcular512(); break;
    case 513: modelo_.Calcular513(); break;
    case 517: modelo_.Calcular517(); break;
    case 518: modelo_.Calcular518(); break;
    case 120: modelo_.Calcular120(); break;
    case 158: modelo_.Calcular158(); break;
    case 146: modelo_.Calcular146(); break;
    case 200: modelo_.Calcular200(); break;
    case 201: modelo_.Calcular201(); break;
    default: break;
    }
}

int Frm0728::OpcionElegida(Opcion grupo) const { return modelo_.opcion(VentanaModelo::Grupo(grupo)); }
void Frm0728::EligeOpcion(Opcion grupo, int indice) { modelo_.setOpcion(VentanaModelo::Grupo(grupo), indice); }
bool Frm0728::Concepto(int i) const { return modelo_.chkConcepto(i) != 0; }
void Frm0728::ActivaBotonesForm(const QString& numCas, const QString& valor) { modelo_.ActivaBotonesForm(numCas, valor); }
QString Frm0728::TextoCombo(int combo) const { return modelo_.textoCombo(VentanaModelo::Combo(combo)); }

void Frm0728::SeleccionaEnCombo(int combo, const QString& valor, int largo)
{
    const QString nombre = VentanaModelo::Combo(combo);
    const QStringList items = modelo_.control(nombre).items;
    if (items.isEmpty())
        return;
    // The last item is the fallback when nothing matches. With items starting "01", "06" and "07"
    // and a length of 2, the value "06" selects index 1, while "99" selects index 2.
    int elegido = items.size() - 1;
    for (int i = 0; i < items.size(); ++i) {
        if (Trim(rt::Left(items.at(i), largo)) == Trim(valor)) {
            elegido = i;
            break;
        }
    }
    modelo_.setListIndex(nombre, elegido);
    // The click handler is called explicitly so that what hangs on the combo is updated too: the
    // profession text, or the length and state of the number box.
    if (combo == kComboProfesion)
        cboProfesion_Click();
    else
        cmbtipdoc_Click(combo);
}

QString Frm0728::FechaNacimiento() const { return mkeFecNac_->text(); }
void Frm0728::PonFechaNacimiento(const QString& fecha) { mkeFecNac_->setMaskedText(fecha); }
QString Frm0728::TextoCmbRuc() const { return cmbRuc_->currentText(); }
QString Frm0728::TextoNumRuc() const { return txtNumRuc_->text(); }
void Frm0728::PonNumRuc(const QString& ruc) { txtNumRuc_->setText(ruc); }
QString Frm0728::TotalFideicomiso() const { return modelo_.control(QStringLiteral("LblTotalFid")).texto; }
QString Frm0728::FormaPago() const { return modelo_.formaDePago().formapago; }
QString Frm0728::Banco() const { return modelo_.formaDePago().banco; }
QString Frm0728::NumCheque() const { return modelo_.formaDePago().numcheque; }
QString Frm0728::Importe() const { return modelo_.formaDePago().importe; }

void Frm0728::PonFormaPago(const QString& v)
{
    // The payment data lives in the model, so each setter changes it there and then refreshes the
    // control; without the second step the screen would keep showing the old value.
    modelo_.formaDePago().formapago = v;
    reflejaControl(QStringLiteral("FormaDePagoXDV1"));
}

void Frm0728::PonBanco(const QString& v)
{
    modelo_.formaDePago().banco = v;
    reflejaControl(QStringLiteral("FormaDePagoXDV1"));
}

void Frm0728::PonNumCheque(const QString& v)
{
    modelo_.formaDePago().numcheque = v;
    reflejaControl(QStringLiteral("FormaDePagoXDV1"));
}

void Frm0728::PonImporte(const QString& v) { modelo_.setImporte(v); }

QString Frm0728::TextoOrden() const
{
    return static_cast<QLineEdit*>(Control(QStringLiteral("txtOrden")))->text();
}

QString Frm0728::TextoVerifica() const
{
    return static_cast<QLineEdit*>(Control(QStringLiteral("txtVerifica")))->text();
}

void Frm0728::PonOrden(const QString& orden)
{
    static_cast<QLineEdit*>(Control(QStringLiteral("txtOrden")))->setText(orden);
}

void Frm0728::PonCambios(bool v) { modelo_.bCambios = v; }

void Frm0728::PonCargando(bool v)
{
    // Two flags say the same thing, one read by the model and the handlers here and one shared
    // with the application. Change them only through this method so that they stay equal.
    modelo_.bCargando = v;
    bCargando = v;
}

bool Frm0728::Cargando() const { return modelo_.bCargando; }
QString Frm0728::Titulo() const { return windowTitle(); }
void Frm0728::MuestraPrimeraPestana() { tab0743_->forceTab(0); }
void Frm0728::PonPeriodoBarra(const QString& periodo) { BarradeEstadoXDV1().setPeriodo_ejercicio(periodo); }
void Frm0728::FocoCmbRuc() { cmbRuc_->setFocus(); }

void Frm0728::FocoVerifica()
{
    if (QWidget* v = Control(QStringLiteral("txtVerifica")))
        v->setFocus();
}

void Frm0728::MuestraConsistencia()
{
    // The list is the file the validation run has just written (sArchivoReporte); the system
    // folder's Mens.txt when nothing named one.
    if (sArchivoReporte.isEmpty()) {
        QString carpeta = sSysPath;
        // The slash is added only where it is missing: "/datos" gives "/datos/Mens.txt", and an
        // empty folder leaves the bare file name. The result is stored in sArchivoReporte, so
        // later calls reuse it.
        if (!carpeta.isEmpty() && !carpeta.endsWith(QLatin1Char('/')))
            carpeta += QLatin1Char('/');
        sArchivoReporte = carpeta + QStringLiteral("Mens.txt");
    }
    PedidoVentana p;
    p.ventana = this;
    p.padre = this;
    // The built-in viewer takes over when the request opens no window.
    if (!AbreVentanaDeclaracion(QString::fromLatin1(ventanas::kConsist), p))
        muestraLista(this, sArchivoReporte, windowTitle());
}

// Locks or unlocks the income types as a whole. The frame and its three check boxes are changed
// together, because the import button reads the state of the frame to decide about the boxes.
void Frm0728::HabilitaFraRenta(bool v)
{
    modelo_.setControlHabilitado(QStringLiteral("fraRenta"), v);
    for (int k = 1; k <= 3; ++k)
        modelo_.setControlHabilitado(nombreIndice(QStringLiteral("chkConcepto"), k), v);
}

void Frm0728::CursorEspera(bool v)
{
    // Qt keeps override cursors on a stack, so each call with true needs one with false, or the
    // waiting cursor stays.
    if (v)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void Frm0728::CierraVentana()
{
    cierra();
}

// Calls the application's function of the same name; the leading :: keeps it from calling itself.
// The model takes the unit value only if it is not blank, and otherwise keeps the one it had.
void Frm0728::CargaParametros()
{
    ::CargaParametros();
    if (!Trim(sUit).isEmpty())
        modelo_.sUit = sUit;
}
