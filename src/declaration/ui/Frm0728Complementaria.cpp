// The complementary-information tab: representative and spouse, other income, rents paid and
// co-owners, trust investments and dividends.

#include "declaration/ui/Frm0728.h"
#include "declaration/ui/Frm0728Interno.h"

using frm0728::marco;
using frm0728::numero;

// Builds the complementary-information page as five inner tabs and handles two of its fields, the
// spouse's birth date and RUC. Numbered boxes, combos, options and buttons come from the creaXxx
// helpers, while frames and special controls are entered with registra, so that other code finds
// them by ctl name, as the RUC handler does through Control. The tab control, the date box and the
// three grids are kept in members as well. Signals lead from the controls to the window's click
// and change handlers; the RUC handler passes its text on to modelo_, except while reflejando_ is
// set.
QWidget* Frm0728::construyeComplementaria()
{
    // The page is created without a parent, so the caller owns it until it is placed in a
    // container. Everything built below hangs from it and is destroyed with it.
    auto* pagina = new QWidget;
    auto* externo = new QVBoxLayout(pagina);
    sstab3_ = new ui::TabControl(pagina);
    sstab3_->setObjectName(ctl::kPestanasComplementaria);
    externo->addWidget(sstab3_);
    // Connected before any tab exists: adding the first tab moves the current index from -1 to 0,
    // so SSTab3_Click also runs during construction, when the later pages and grid members such as
    // gridCondominos_ are not built yet.
    connect(sstab3_, &QTabWidget::currentChanged, this, [this] { SSTab3_Click(); });

    // 0: taxpayer or legal representative and spouse.
    {
        auto* p = new QWidget;
        auto* v = new QVBoxLayout(p);
        auto* elabora = marco(QStringLiteral("Declaración elaborada por"), p);
        auto* he = new QHBoxLayout(elabora);
        he->addWidget(creaOpcion(ctl::kOptElabora, ctl::kElaboraContribuyente, QStringLiteral("Contribuyente"), elabora));
        he->addWidget(creaOpcion(ctl::kOptElabora, ctl::kElaboraRepresentante, QStringLiteral("Representante Legal"), elabora));
        auto* tipo = marco(QStringLiteral("Tipo de declaración"), p);
        registra(ctl::kFraTipo, tipo);
        auto* htp = new QHBoxLayout(tipo);
        htp->addWidget(creaOpcion(ctl::kOptPor, ctl::kPorPersonal, QStringLiteral("Personal"), tipo));
        htp->addWidget(creaOpcion(ctl::kOptPor, ctl::kPorSociedadConyugal, QStringLiteral("Sociedad Conyugal"), tipo));
        auto* arriba = new QHBoxLayout;
        arriba->addWidget(elabora);
        arriba->addWidget(tipo);
        v->addLayout(arriba);

        auto* legal = marco(QStringLiteral("Contribuyente o representante legal"), p);
        registra(ctl::kFraLegal, legal);
        auto* gl = new QGridLayout(legal);
        // These captions serve both the taxpayer's frame and the spouse's frame below. Their order
        // must agree with the box numbers of both, or a surname would be entered under the wrong
        // caption.
        const char* rot[] = {"Apellido paterno", "Apellido materno", "Nombres"};
        // The boxes are consecutive here, so the number follows from the row: i = 0 gives 811 for
        // the paternal surname, i = 2 gives 813 for the first names.
        for (int i = 0; i < 3; ++i) {
            gl->addWidget(new QLabel(QString::fromUtf8(rot[i]), legal), i, 0);
            gl->addWidget(numero(811 + i, legal), i, 1);
            gl->addWidget(creaCaja(811 + i, legal), i, 2);
        }
        gl->addWidget(new QLabel(QStringLiteral("Documento"), legal), 3, 0);
        auto* docLegal = new QHBoxLayout;
        // The document type combo is an element of kCmbTipDoc whose index is its own number on the
        // form, 301, not a position from zero. The number of the document goes in box 302 beside
        // it.
        auto* c301 = creaCombo(ctl::Elemento(ctl::kCmbTipDoc, 301), legal);
        c301->setFixedWidth(Tw(2200));
        docLegal->addWidget(c301);
        docLegal->addWidget(numero(302, legal));
        docLegal->addWidget(creaCaja(302, legal));
        docLegal->addStretch(1);
        gl->addLayout(docLegal, 3, 1, 1, 2);
        v->addWidget(legal);

        auto* conyuge = marco(QStringLiteral("Cónyuge"), p);
        auto* gc = new QGridLayout(conyuge);
        // The spouse's boxes are not consecutive: the first names are in 890, not 816. A table is
        // needed where the frame above could add the row to a base number.
        const int cajasC[] = {814, 815, 890};
        for (int i = 0; i < 3; ++i) {
            gc->addWidget(new QLabel(QString::fromUtf8(rot[i]), conyuge), i, 0);
            gc->addWidget(numero(cajasC[i], conyuge), i, 1);
            gc->addWidget(creaCaja(cajasC[i], conyuge), i, 2);
        }
        gc->addWidget(new QLabel(QStringLiteral("Documento"), conyuge), 3, 0);
        auto* docC = new QHBoxLayout;
        auto* c235 = creaCombo(ctl::Elemento(ctl::kCmbTipDoc, 235), conyuge);
        c235->setFixedWidth(Tw(2200));
        docC->addWidget(c235);
        docC->addWidget(numero(236, conyuge));
        docC->addWidget(creaCaja(236, conyuge));
        docC->addStretch(1);
        gc->addLayout(docC, 3, 1, 1, 2);
        gc->addWidget(new QLabel(QStringLiteral("Fecha de nacimiento"), conyuge), 4, 0);
        mkeFecNac_ = new ui::MaskedBox(QStringLiteral("##/##/####"), conyuge);
        registra(ctl::kMkeFecNac, mkeFecNac_);
        mkeFecNac_->setFixedWidth(Tw(1300));
        auto* fecha = new QHBoxLayout;
        fecha->addWidget(mkeFecNac_);
        fecha->addWidget(new QLabel(QStringLiteral("RUC"), conyuge));
        auto* rucC = new CajaFoco(conyuge);
        registra(ctl::kTxtRucConyuge, rucC);
        // A RUC has eleven digits.
        rucC->setLimit(11);
        rucC->setFixedWidth(Tw(2100));
        fecha->addWidget(rucC);
        fecha->addStretch(1);
        gc->addLayout(fecha, 4, 1, 1, 2);
        v->addWidget(conyuge);
        v->addStretch(1);
        sstab3_->addTab(p, QStringLiteral("&Datos Contri./Rep. Legal  /Cónyuge"));
        // textChanged is emitted for text set by code as well as for typing, which is why the
        // handler has to look at reflejando_ before it writes to the model.
        connect(rucC, &QLineEdit::textChanged, this, [this] { txtRucConyugue_Change(); });
        // No signal of the date box is connected here. The window sees the box's events through
        // its event filter, before the box itself handles them.
        mkeFecNac_->installEventFilter(this);
    }
    // 1: other income.
    {
        auto* p = new QWidget;
        auto* v = new QVBoxLayout(p);
        auto* fila = new QHBoxLayout;
        auto* exo = marco(QStringLiteral("¿Percibió rentas exoneradas?"), p);
        registra(ctl::kFraExoneradas, exo);
        auto* he = new QHBoxLayout(exo);
        he->addWidget(creaOpcion(ctl::kOptExonera, ctl::kSi, QStringLiteral("Si"), exo));
        he->addWidget(creaOpcion(ctl::kOptExonera, ctl::kNo, QStringLiteral("No"), exo));
        he->addWidget(numero(200, exo));
        he->addWidget(creaCaja(200, exo));
        auto* ina = marco(QStringLiteral("¿Percibió rentas inafectas?"), p);
        registra(ctl::kFraInafectas, ina);
        auto* hi = new QHBoxLayout(ina);
        hi->addWidget(creaOpcion(ctl::kOptInafecta, ctl::kSi, QStringLiteral("Si"), ina));
        hi->addWidget(creaOpcion(ctl::kOptInafecta, ctl::kNo, QStringLiteral("No"), ina));
        hi->addWidget(numero(201, ina));
        hi->addWidget(creaCaja(201, ina));
        fila->addWidget(exo);
        fila->addWidget(ina);
        v->addLayout(fila);
        auto* otros = new QGroupBox(p);
        auto* go = new QGridLayout(otros);
        // The caption column takes the spare width, which keeps the box numbers and the boxes
        // together at the right edge.
        go->setColumnStretch(0, 1);
        go->addWidget(new QLabel(QStringLiteral("Resultado de rentas de tercera categoría"), otros), 0, 0);
        go->addWidget(numero(203, otros), 0, 1);
        go->addWidget(creaCaja(203, otros), 0, 2);
        auto* l30 = creaEtiqueta(ctl::kLblTotalIngresos, QString(), otros);
        l30->setWordWrap(true);
        go->addWidget(l30, 1, 0);
        go->addWidget(numero(518, otros), 1, 1);
        go->addWidget(creaCaja(518, otros), 1, 2);
        v->addWidget(otros);
        auto* amz = marco(QStringLiteral("Beneficiarios de la inversión en la Amazonía"), p);
        registra(ctl::kFraAmazonia, amz);
        auto* ga = new QGridLayout(amz);
        ga->addWidget(new QLabel(QStringLiteral("Nombre o razón social"), amz), 0, 0);
        ga->addWidget(new QLabel(QStringLiteral("RUC"), amz), 0, 1);
        ga->addWidget(new QLabel(QStringLiteral("Monto"), amz), 0, 2);
        // Each row is one beneficiary, in the order of the headings: name, RUC, amount. Row 0 of
        // the grid holds the headings, so r = 1, c = 2 puts box 232 at row 2, column 2.
        const int fa[2][3] = {{817, 229, 231}, {818, 230, 232}};
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c)
                ga->addWidget(creaCaja(fa[r][c], amz), r + 1, c);
        v->addWidget(amz);
        v->addStretch(1);
        sstab3_->addTab(p, QStringLiteral("&Otros ingresos"));
    }
    // 2: rents paid and co-owners.
    {
        auto* p = new QWidget;
        auto* v = new QVBoxLayout(p);
        auto* alq = marco(QStringLiteral("¿Pagó alquileres de bienes muebles o inmuebles?"), p);
        auto* ga = new QGridLayout(alq);
        ga->addWidget(creaOpcion(ctl::kOptInmueble, ctl::kInmuebleSi, QStringLiteral("Si"), alq), 0, 0);
        ga->addWidget(creaOpcion(ctl::kOptInmueble, ctl::kInmuebleNo, QStringLiteral("No"), alq), 0, 1);
        auto* l35 = creaEtiqueta(ctl::kLblAlquileres, QString(), alq);
        l35->setWordWrap(true);
        ga->addWidget(l35, 1, 0, 1, 4);
        ga->addWidget(new QLabel(QStringLiteral("Tipo de documento"), alq), 2, 0);
        ga->addWidget(new QLabel(QStringLiteral("Número"), alq), 2, 1);
        ga->addWidget(new QLabel(QStringLiteral("Nombre o razón social"), alq), 2, 2);
        ga->addWidget(new QLabel(QStringLiteral("Monto anual"), alq), 2, 3);
        // The first number of each row is the index of a document type combo and the other three
        // are boxes: document number, name, annual amount. The numbers cannot be computed from the
        // row, since the document boxes go 208, 209, 211.
        const int filasAlq[3][4] = {{204, 208, 819, 212}, {205, 209, 820, 213}, {206, 211, 821, 214}};
        // Rows 0 to 2 of the grid hold the options, the wrapped caption and the headings, so the
        // data starts at row 3. For r = 1, combo 205 and boxes 209, 820 and 213 land on row 4.
        for (int r = 0; r < 3; ++r) {
            auto* combo = creaCombo(ctl::Elemento(ctl::kCmbTipDoc, filasAlq[r][0]), alq);
            combo->setFixedWidth(Tw(2000));
            ga->addWidget(combo, r + 3, 0);
            for (int c = 1; c < 4; ++c)
                ga->addWidget(creaCaja(filasAlq[r][c], alq), r + 3, c);
        }
        v->addWidget(alq);
        auto* cond = marco(QStringLiteral("Condóminos y/o Sociedad Conyugal"), p);
        registra(ctl::kFraCondominios, cond);
        auto* gc = new QGridLayout(cond);
        gc->addWidget(new QLabel(QStringLiteral("¿Sus rentas de primera categoría incluyen bienes en condominio?"), cond), 0, 0);
        gc->addWidget(creaOpcion(ctl::kOptCondomino, ctl::kSi, QStringLiteral("Si"), cond), 0, 1);
        gc->addWidget(creaOpcion(ctl::kOptCondomino, ctl::kNo, QStringLiteral("No"), cond), 0, 2);
        // The grid, its buttons and the count share one registered container, apart from the
        // question above them, so they can be shown or enabled as a block while the Si/No options
        // stay as they are.
        auto* doc = new QWidget(cond);
        registra(ctl::kFraDoc, doc);
        auto* hd = new QHBoxLayout(doc);
        hd->setContentsMargins(0, 0, 0, 0);
        // Unlike the frame around it, the grid is not entered with registra; it is reached through
        // its member and carries only an object name. The trust and dividend grids follow the same
        // pattern.
        gridCondominos_ = new ui::Grid(doc);
        gridCondominos_->setObjectName(ctl::kGridCondominos);
        gridCondominos_->setFixedHeight(Tw(1500));
        hd->addWidget(gridCondominos_, 1);
        auto* botones = new QVBoxLayout;
        auto* nuevo = creaBotonTrasCaja(ctl::Elemento(ctl::kCmdCondominio, ctl::kCondominioNuevo), QStringLiteral("Nuevo"), doc,
                                        [this] { cmdCondominio_Click(ctl::kCondominioNuevo); });
        auto* eliminar = creaBotonTrasCaja(ctl::Elemento(ctl::kCmdCondominio, ctl::kCondominioEliminar), QStringLiteral("Eliminar"), doc,
                                           [this] { cmdCondominio_Click(ctl::kCondominioEliminar); });
        botones->addWidget(nuevo);
        botones->addWidget(eliminar);
        botones->addWidget(creaEtiqueta(ctl::kLblNumSum, QString(), doc));
        botones->addStretch(1);
        hd->addLayout(botones);
        gc->addWidget(doc, 1, 0, 1, 3);
        v->addWidget(cond);
        // Main clients of fourth-category work: carried, not shown.
        auto* clientes = new QWidget(p);
        registra(ctl::kFraClientes, clientes);
        auto* gcl = new QGridLayout(clientes);
        // Same layout as the rents table: combo index first, then three boxes. The second column
        // skips 216, so these numbers must also stay listed.
        const int filasCli[4][4] = {{224, 215, 822, 220}, {225, 217, 823, 221}, {226, 218, 824, 222}, {227, 219, 825, 223}};
        for (int r = 0; r < 4; ++r) {
            gcl->addWidget(creaCombo(ctl::Elemento(ctl::kCmbTipDoc, filasCli[r][0]), clientes), r, 0);
            for (int c = 1; c < 4; ++c)
                gcl->addWidget(creaCaja(filasCli[r][c], clientes), r, c);
        }
        // This widget is in no layout. Without the explicit hide it would appear with the page,
        // lying over its top left corner. Its combos and boxes still exist for code that looks
        // them up by number.
        clientes->setVisible(false);
        v->addStretch(1);
        // The tab holds the scroll area, not p, so asking the tab control for its third page
        // returns the scroll area. It takes ownership of p and, being resizable, stretches it to
        // the visible width.
        auto* scroll = new QScrollArea;
        scroll->setWidget(p);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        sstab3_->addTab(scroll, QStringLiteral("Alquileres pagados / Condóminos"));
    }
    // 3: trust investments.
    {
        auto* p = new QWidget;
        auto* v = new QVBoxLayout(p);
        // The page's side margins go to the grid, whose nine columns take the window's width.
        v->setContentsMargins(0, v->contentsMargins().top(), 0, v->contentsMargins().bottom());
        auto* f = marco(QStringLiteral("Inversión Fideicomiso"), p);
        auto* gf = new QGridLayout(f);
        gridFideicomisos_ = new ui::Grid(f);
        gridFideicomisos_->setObjectName(ctl::kGridFideicomisos);
        gf->addWidget(gridFideicomisos_, 0, 0, 1, 4);
        const char* textos[] = {"&Nuevo", "&Modificar", "&Eliminar"};
        // The index is both the button's element number and the value its handler receives, and
        // here it starts at 3. Taking 3 away gives the caption and the column: i = 4 is
        // "&Modificar" in column 1.
        for (int i = 3; i <= 5; ++i) {
            auto* b = creaBotonTrasCaja(ctl::Elemento(ctl::kCmdFideicomisos, i), QString::fromUtf8(textos[i - 3]), f,
                                        [this, i] { cmdFideicomisos_Click(i); });
            gf->addWidget(b, 1, i - 3);
        }
        gf->addWidget(creaEtiqueta(ctl::kLblCantidadFideicomisos, QString(), f), 2, 0, 1, 2);
        // A count label kept under its own name and starting at "0". It is in no layout, so it has
        // to be hidden or it would be drawn over the frame.
        auto* oculto = creaEtiqueta(ctl::kLblCtdFideicomiso, QStringLiteral("0"), f);
        oculto->setVisible(false);
        gf->addWidget(creaEtiqueta(ctl::kLblTituloTotalFid, QStringLiteral("Total Saldo al 31/12/2006"), f), 2, 2,
                      Qt::AlignRight);
        auto* total = creaEtiqueta(ctl::kLblTotalFid, QString(), f);
        total->setFrameShape(QFrame::Panel);
        total->setFrameShadow(QFrame::Sunken);
        total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        total->setMinimumWidth(Tw(1500));
        gf->addWidget(total, 2, 3);
        v->addWidget(f);
        connect(gridFideicomisos_, &ui::Grid::rowDoubleClicked, this, [this] { TDBGrid1_DblClick(); });
        sstab3_->addTab(p, QStringLiteral("Inversión Fideicomiso"));
    }
    // 4: dividends received.
    {
        auto* p = new QWidget;
        auto* v = new QVBoxLayout(p);
        auto* f = marco(QStringLiteral("Infomación de Dividendos Percibidos"), p);
        auto* gf = new QGridLayout(f);
        gridDividendos_ = new ui::Grid(f);
        gridDividendos_->setObjectName(ctl::kGridDividendos);
        gf->addWidget(gridDividendos_, 0, 0, 1, 4);
        const char* textos[] = {"&Nuevo", "&Modificar", "&Eliminar"};
        // The dividend buttons count from 0, so the index serves directly as caption position and
        // column. The lambda captures i by value, since the loop variable is gone when the button
        // is pressed.
        for (int i = 0; i <= 2; ++i) {
            auto* b = creaBotonTrasCaja(ctl::Elemento(ctl::kCmdDividendos, i), QString::fromUtf8(textos[i]), f,
                                        [this, i] { CmdDividendos_Click(i); });
            gf->addWidget(b, 1, i);
        }
        gf->addWidget(creaEtiqueta(ctl::kLblCtdRetenciones, QString(), f), 2, 0, 1, 2);
        gf->addWidget(new QLabel(QStringLiteral("Total Dividendo Percibido :"), f), 3, 0, 1, 2, Qt::AlignRight);
        auto* dist = creaEtiqueta(ctl::kLblTotalDistribuido, QString(), f);
        gf->addWidget(dist, 3, 2);
        gf->addWidget(new QLabel(QStringLiteral("Total Retención:"), f), 4, 0, 1, 2, Qt::AlignRight);
        auto* ret = creaEtiqueta(ctl::kLblTotalRetencion, QString(), f);
        gf->addWidget(ret, 4, 2);
        for (auto* l : {dist, ret}) {
            l->setFrameShape(QFrame::Panel);
            l->setFrameShadow(QFrame::Sunken);
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            l->setMinimumWidth(Tw(1500));
        }
        // Box 118 sits on the row of the dividend total, just right of its label, and is placed
        // without the number label that numero gives other boxes.
        gf->addWidget(creaCaja(118, f), 3, 3);
        v->addWidget(f);
        connect(gridDividendos_, &ui::Grid::rowDoubleClicked, this, [this] { Grid_Dividendos_DblClick(); });
        sstab3_->addTab(p, QStringLiteral("Dividendos Percibidos"));
    }
    // By now the members for the tab control, the date box and the three grids are set; code that
    // uses them must run after this method.
    return pagina;
}

// Clears the birth date, with no message, when FechaEnRango does not accept it between the two
// limits: 15/06/1849 is wiped, 15/06/1950 stays. It needs estado_.objUtilitario to be set, and it
// does not touch the model itself.
void Frm0728::MkeFecNac_LostFocus()
{
    if (!estado_.objUtilitario->FechaEnRango(mkeFecNac_->text(), QStringLiteral("01/01/1850"), QStringLiteral("01/01/2500")))
        mkeFecNac_->setMaskedText(QString());
}

// Stores the spouse's RUC in the model as text 236, the same number the spouse's document box on
// this page is built with. A change to either number must keep the two in step.
void Frm0728::txtRucConyugue_Change()
{
    // The cast is unchecked. It holds because the control registered under this name is a
    // CajaFoco, which derives from QLineEdit; registering another kind of widget there would break
    // it.
    auto* t = static_cast<QLineEdit*>(Control(ctl::kTxtRucConyuge));
    // While reflejando_ is set the text is not written back, so filling the box from code does not
    // count as an entry by the user.
    if (!reflejando_)
        modelo_.setTexto(236, t->text());
}
