// The identification tab: the declarant, the income types, the first questions, the profession and
// the order number of a sent declaration.

#include "declaration/ui/Frm0728.h"
#include "declaration/ui/Frm0728Interno.h"

#include "platform/ui/Appearance.h"

using frm0728::marco;

// Builds the identification page and answers its events. construyeIdentificacion creates the
// widgets and registers them under their control names; llenaCombos later fills the profession and
// document-type lists and copies their items into modelo_; CargaIdent then shows either the RUC
// combo or the fixed RUC text, by the operation in estado_. The handlers take their input from the
// model or the widgets and pass it to the ventana and edicion rules, with results going to
// modelo_, estado_, the status bar or a text box. The page must be built first, because the other
// methods use its widgets unchecked.
int Frm0728::AnchoCmbRuc() const
{
    // The design's 1340 twips, or what the font needs to show the whole 11-digit RUC in the closed
    // combo: the RUC and one of its two blanks fill the text field, so the names after them stay out
    // of it even where the style draws the text a pixel or two off.
    const QFontMetrics medidas = cmbRuc_->fontMetrics();
    // Digits can differ in width in a proportional font, so the widest one stands for all eleven
    // and no RUC comes out wider than the estimate.
    int digito = 0;
    for (char c = '0'; c <= '9'; ++c)
        digito = std::max(digito, medidas.horizontalAdvance(QLatin1Char(c)));
    // With 8-pixel digits and a 4-pixel blank this gives 11 * 8 + 4 = 92 pixels.
    const int texto = 11 * digito + medidas.horizontalAdvance(QLatin1Char(' '));
    QStyleOptionComboBox opcion;
    opcion.initFrom(cmbRuc_);
    // The 400 is just a trial width: what counts is the part of it the style keeps for frame and
    // arrow. If the edit field comes out 370 wide, that part is 30, and the 92 pixels of text need
    // 92 + 2 + 30 = 124.
    opcion.rect = QRect(0, 0, 400, cmbRuc_->sizeHint().height());
    const QRect campo = cmbRuc_->style()->subControlRect(QStyle::CC_ComboBox, &opcion, QStyle::SC_ComboBoxEditField, cmbRuc_);
    // The label is drawn one pixel inside the text field on either side.
    return std::max(Tw(1340), texto + 2 + (opcion.rect.width() - campo.width()));
}

void Frm0728::AjustaListaCmbRuc()
{
    // The drop-down shows every item whole: the RUC and the names. The three name lengths at the
    // end of an item stay beyond the blanks that precede them, clipped rather than elided.
    QAbstractItemView* vista = cmbRuc_->view();
    if (!vista)
        return;
    vista->setTextElideMode(Qt::ElideNone);
    const QFontMetrics medidas = vista->fontMetrics();
    int texto = 0;
    // The last six characters of an item are the name lengths, so they are cut off before
    // measuring, and the blanks left at the end are trimmed. Left in, those blanks would widen the
    // list and bring the lengths into view.
    for (int i = 0; i < cmbRuc_->count(); ++i)
        texto = std::max(texto, medidas.horizontalAdvance(rt::RTrim(rt::Left(cmbRuc_->itemText(i),
                                                                             cmbRuc_->itemText(i).size() - 6))));
    // Room beyond the text: both frame sides, a vertical scroll bar and four average characters of
    // slack.
    const int margen = 2 * vista->frameWidth() + vista->style()->pixelMetric(QStyle::PM_ScrollBarExtent)
                       + 4 * medidas.averageCharWidth();
    // The minimum width can grow but not shrink here, so a later list with shorter names keeps the
    // earlier width.
    vista->setMinimumWidth(std::max(vista->minimumWidth(), texto + margen));
}

QWidget* Frm0728::construyeIdentificacion()
{
    auto* pagina = new QWidget;
    auto* grid = new QGridLayout(pagina);

    auto* decl = marco(QStringLiteral("Datos del declarante"), pagina);
    auto* gd = new QGridLayout(decl);
    gd->addWidget(new QLabel(QStringLiteral("RUC:"), decl), 0, 0);
    cmbRuc_ = creaCombo(ctl::kCmbRuc, decl);
    cmbRuc_->setFixedWidth(AnchoCmbRuc());
    cmbRuc_->installEventFilter(this);
    // The text box shares the row with the combo and starts hidden. CargaIdent makes one of the
    // two visible, and the equal widths keep the layout from shifting.
    txtNumRuc_ = new QLineEdit(decl);
    registra(ctl::kTxtNumRuc, txtNumRuc_);
    txtNumRuc_->setFixedWidth(AnchoCmbRuc());
    txtNumRuc_->setVisible(false);
    txtNumRuc_->setEnabled(false);
    auto* rucs = new QHBoxLayout;
    rucs->addWidget(cmbRuc_);
    rucs->addWidget(txtNumRuc_);
    rucs->addStretch(1);
    gd->addLayout(rucs, 0, 1);
    const char* nombres[] = {"Apellido paterno:", "Apellido materno:", "Nombres:"};
    for (int i = 0; i < 3; ++i) {
        gd->addWidget(new QLabel(QString::fromUtf8(nombres[i]), decl), i + 1, 0);
        // Boxes 801 to 803 follow the order of the labels: 801 paternal surname, 802 maternal
        // surname, 803 given names.
        gd->addWidget(creaCaja(801 + i, decl), i + 1, 1);
    }
    grid->addWidget(decl, 0, 0, 1, 2);

    auto* renta = marco(QStringLiteral("Tipo de renta a declarar"), pagina);
    registra(ctl::kFraRenta, renta);
    auto* gr = new QVBoxLayout(renta);
    const char* conceptos[] = {"Rentas de Primera Categoría", "Rentas de Trabajo y/o Fuente Extranjera",
                               "Rentas de Segunda Categoría"};
    for (int i = 1; i <= 3; ++i) {
        auto* chk = new QCheckBox(QString::fromUtf8(conceptos[i - 1]), renta);
        registra(ctl::Elemento(ctl::kChkConcepto, i), chk);
        // The clicked signal comes from the user's action, not from setChecked, so a box ticked by
        // code does not write back to the model through here.
        connect(chk, &QCheckBox::clicked, this, [this, i](bool marcado) {
            modelo_.setChkConcepto(i, marcado ? 1 : 0);
        });
        gr->addWidget(chk);
    }
    // Spans rows 1 and 2, beside the two Si/No frames stacked in the right column.
    grid->addWidget(renta, 1, 0, 2, 1);

    auto* rect = marco(QStringLiteral("¿Es declaración rectificatoria?"), pagina);
    registra(ctl::kFraRectifica, rect);
    auto* hr = new QHBoxLayout(rect);
    hr->addWidget(creaOpcion(ctl::kOptRectifica, ctl::kSi, QStringLiteral("Si"), rect));
    hr->addWidget(creaOpcion(ctl::kOptRectifica, ctl::kNo, QStringLiteral("No"), rect));
    grid->addWidget(rect, 1, 1);

    auto* som = marco(QStringLiteral("¿Utilizará el archivo personalizado?"), pagina);
    registra(ctl::kFraPersonalizado, som);
    auto* hs = new QHBoxLayout(som);
    hs->addWidget(creaOpcion(ctl::kOptSom, ctl::kSi, QStringLiteral("Si"), som));
    hs->addWidget(creaOpcion(ctl::kOptSom, ctl::kNo, QStringLiteral("No"), som));
    auto* importar = creaBoton(ctl::Elemento(ctl::kCmdGeneral, ctl::kImportar), QStringLiteral("Archivo personalizado"), som);
    importar->setEnabled(false);
    connect(importar, &QPushButton::clicked, this, [this] { Cmdgeneral_Click(ctl::kImportar); });
    hs->addWidget(importar);
    grid->addWidget(som, 2, 1);

    auto* prof = marco(QStringLiteral("Profesión u oficio"), pagina);
    auto* hp = new QHBoxLayout(prof);
    auto* cboProfesion = creaCombo(ctl::kCboProfesion, prof);
    cboProfesion->setFixedWidth(Tw(900));
    // The index goes into the model before cboProfesion_Click, which reads the item's text from
    // there; the other way round it would show the previous profession.
    connect(cboProfesion, &QComboBox::activated, this, [this, cboProfesion](int i) {
        modelo_.setListIndex(ctl::kCboProfesion, i);
        Q_UNUSED(cboProfesion)
        cboProfesion_Click();
    });
    auto* txtProfesion = new QLineEdit(prof);
    registra(ctl::kTxtProfesion, txtProfesion);
    ui::showAsReadOnly(txtProfesion);
    hp->addWidget(cboProfesion);
    hp->addWidget(txtProfesion, 1);
    grid->addWidget(prof, 3, 0, 1, 2);

    auto* orden = marco(QStringLiteral("Número de orden"), pagina);
    registra(ctl::kFrmOrden, orden);
    auto* ho = new QHBoxLayout(orden);
    auto* txtOrden = new CajaFoco(orden);
    registra(ctl::kTxtOrden, txtOrden);
    txtOrden->setFixedWidth(Tw(1500));
    // The handler changes the lambda's own copy of the key through its reference parameter, so the
    // copy has to be returned for the filtering to count.
    txtOrden->setKeyFilter([this](int tecla) {
        txtOrden_KeyPress(tecla);
        return tecla;
    });
    auto* txtVerifica = new CajaFoco(orden);
    registra(ctl::kTxtVerifica, txtVerifica);
    txtVerifica->setFixedWidth(Tw(500));
    txtVerifica->setLimit(2);
    txtVerifica->setKeyFilter([this](int tecla) {
        txtVerifica_KeyPress(tecla);
        return tecla;
    });
    ho->addWidget(txtOrden);
    ho->addWidget(new QLabel(QStringLiteral("-"), orden));
    ho->addWidget(txtVerifica);
    ho->addStretch(1);
    // The order box is hidden on its own as well as through its frame: a Qt child hidden
    // explicitly stays hidden when its parent is shown, so both must be made visible.
    orden->setVisible(false);
    txtOrden->setVisible(false);
    grid->addWidget(orden, 4, 0, 1, 2);

    // Income-type options of the old layout: kept for the read-only view, not shown.
    auto* tipoRenta = marco(QString(), pagina);
    registra(ctl::kFraTipoRenta, tipoRenta);
    auto* ht = new QHBoxLayout(tipoRenta);
    for (int i = 1; i <= 3; ++i)
        ht->addWidget(creaOpcion(ctl::kOptTipoRenta, i, QString::number(i), tipoRenta));
    tipoRenta->setVisible(false);

    // Row 6 lies below the last frame, in row 4, and takes the spare height so the frames stay
    // together at the top.
    grid->setRowStretch(6, 1);
    return pagina;
}

void Frm0728::llenaCombos()
{
    // Copies a filled combo's items into the model and leaves both sides with nothing selected.
    // The signals are blocked so that resetting the widget is not taken for a choice. It must run
    // after the combo is filled, or the model would hold an old list.
    auto copia = [this](ctl::Nombre nombre, QComboBox* c) {
        QStringList items;
        for (int i = 0; i < c->count(); ++i)
            items << c->itemText(i);
        modelo_.setItemsCombo(nombre, items);
        modelo_.setListIndex(nombre, -1);
        QSignalBlocker b(c);
        c->setCurrentIndex(-1);
    };
    auto* profesion = static_cast<QComboBox*>(Control(ctl::kCboProfesion));
    profesion->clear();
    CargaComboParametro(estado_, profesion, QStringLiteral("979"), QStringLiteral("*"), 60, 1);
    AjustaAnchoLista(this, profesion);
    FijaAnchoLista(this, profesion, 40);
    copia(ctl::kCboProfesion, profesion);
    QList<std::pair<ctl::Nombre, QComboBox*>> tipos;
    for (int k : {301, 235, 204, 205, 206, 224, 225, 226, 227}) {
        const ctl::Nombre nombre = ctl::Elemento(ctl::kCmbTipDoc, k);
        auto* c = static_cast<QComboBox*>(Control(nombre));
        // Combos 224 to 227 are filled with 81 and the others in the list with 96: k = 225 passes
        // 81, k = 301 passes 96.
        LlenaComboTipoDoc(estado_, c, k >= 224 && k <= 227 ? 81 : 96, true);
        tipos.append({nombre, c});
    }
    for (const auto& [nombre, c] : tipos)
        AjustaAnchoLista(this, c);
    for (const auto& [nombre, c] : tipos) {
        FijaAnchoLista(this, c, 40);
        copia(nombre, c);
    }
}

// A new declaration gets the selectable combo, and a modified one gets its RUC as disabled text,
// taken from estado_.sRucDeclarante, which must be set by then. Any other operation returns early
// and leaves the name boxes as they were too.
void Frm0728::CargaIdent()
{
    auto ponEstado = [this](ctl::Nombre nombre, bool habilitado, bool visible) {
        modelo_.setControlHabilitado(nombre, habilitado);
        modelo_.setControlVisible(nombre, visible);
    };
    if (estado_.iOperacion == Operacion::Nueva) {
        ponEstado(ctl::kTxtNumRuc, false, false);
        ponEstado(ctl::kCmbRuc, true, true);
    } else if (estado_.iOperacion == Operacion::Modifica) {
        ponEstado(ctl::kCmbRuc, false, false);
        ponEstado(ctl::kTxtNumRuc, false, true);
        txtNumRuc_->setText(estado_.sRucDeclarante);
    } else {
        return;
    }
    for (int n = 801; n <= 803; ++n)
        modelo_.setHabilitado(n, false);
}

void Frm0728::CmbRuc_Click()
{
    modelo_.setListIndex(ctl::kCmbRuc, cmbRuc_->currentIndex());
    const QString t = cmbRuc_->currentText();
    const ventana::ItemContribuyente contribuyente = ventana::LeeItemContribuyente(t);
    // A blank item leaves the declarant in the model, estado_ and the status bar as it was. Within
    // the block the contributor goes into the model first, because RazonSocial composes the name
    // from there.
    if (!Trim(t).isEmpty()) {
        ventana::PonContribuyente(modelo_, contribuyente);
        estado_.sRazonSocial = ventana::RazonSocial(modelo_);
        BarradeEstadoXDV1().setNumdoc(contribuyente.ruc);
        BarradeEstadoXDV1().setRazonsocial(Trim(estado_.sRazonSocial));
        estado_.sRucDeclarante = contribuyente.ruc;
    }
    // Measured again because the combo's font or style may have changed since the page was built.
    cmbRuc_->setFixedWidth(AnchoCmbRuc());
    // A declarant who already has a declaration of the year stops on the identification.
    if (estado_.iOperacion == Operacion::Nueva && estado_.dbBase) {
        const db::Result<QVariant> n = estado_.dbBase->scalar(QStringLiteral("SELECT count(*) FROM CAB WHERE DOC_ID_D=? AND PERIODO=? "
                                                                             "AND FORMULARIO=? AND SEMANA=?"),
                                                              {contribuyente.ruc, estado_.sEjercicio, QString::fromLatin1(kFormulario), estado_.iSemana});
        if (!n.ok()) {
            // Whether the declarant has a declaration is not known: the identification stays in front.
            MuestraErrorTecnico(n.error());
            MuestraPrimeraPestana();
        } else if (n->toInt() > 0) {
            // The identification tab comes forward before ValIdent shows its finding, so the
            // message appears over the page it concerns.
            MuestraPrimeraPestana();
            (void)ValIdent(ModoValidacion::Muestra); // shows the finding
        }
    }
}

void Frm0728::cmbtipdoc_Click(int k)
{
    // The rule asks for a document type's length through this callback, which looks it up with
    // estado_.
    ventana::CambiaTipoDocumento(modelo_, k, [this](const QString& t) { return LongitudDocumento(estado_, t); });
}

void Frm0728::cboProfesion_Click()
{
    auto* t = static_cast<QLineEdit*>(Control(ctl::kTxtProfesion));
    // Positions count from 1, so the first six characters are skipped and up to 60 are taken: "123
    // ABOGADO" gives "ABOGADO".
    t->setText(Trim(rt::Mid(modelo_.textoCombo(ctl::kCboProfesion), 7, 60)));
}

// Reads the tick from the model, so the model must be updated before this runs. The notice appears
// on ticking, not on clearing, and not while a declaration is being loaded. The tab and the
// concept's rules follow the new state in either case.
void Frm0728::chkConcepto_Click(int i)
{
    if (i < ctl::kConceptoPrimera || i > ctl::kConceptoSegunda)
        return;
    const bool marcado = modelo_.chkConcepto(i) != 0;
    if (marcado && !estado_.bCargando)
        rt::MsgBox(QStringLiteral("El Tipo de Renta seleccionado no podrá ser cambiado posteriormente en esta "
                                  "declaración, verifique"),
                   rt::MsgButtons::Ok, rt::MsgIcon::Information, windowTitle());
    disponibilidadPestana(i, marcado);
    ventana::CambiaConcepto(modelo_, i);
}

void Frm0728::disponibilidadPestana(int indiceConcepto, bool disponible)
{
    // The concept's number is not used as a tab index directly; PestanaDeConcepto translates it.
    tab0743_->setTabEnabled(ventana::PestanaDeConcepto(indiceConcepto), disponible);
}

// The key is both input and output: the caller gets back what the filter made of it. The modified
// flag is raised here but not lowered, and when the filter asks to move on, focus passes to the
// verification box.
void Frm0728::txtOrden_KeyPress(int& tecla)
{
    const edicion::ResultadoTecla r = edicion::FiltrarTeclaOrden(tecla);
    if (r.modificado)
        estado_.bOrdenModificado = true;
    tecla = r.tecla;
    if (r.siguiente)
        if (QWidget* v = Control(ctl::kTxtVerifica))
            v->setFocus();
}

void Frm0728::txtVerifica_KeyPress(int& tecla)
{
    tecla = edicion::FiltrarTeclaVerifica(tecla).tecla;
}
