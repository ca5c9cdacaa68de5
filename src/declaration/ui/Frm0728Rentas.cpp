// The income tabs: their rows of numbered boxes and the handlers of every box.

#include "declaration/ui/Frm0728.h"
#include "declaration/ui/Frm0728Interno.h"

using frm0728::marco;
using frm0728::numero;

// The three income tabs, after the identification.
void Frm0728::construyeRentas()
{
    // addTab order fixes each page's index, and ayudaPestana, tab0743_Click and tab0743_GotFocus
    // compare currentIndex with fixed positions. The three pages must therefore be added in the
    // sequence first category, second category, work, after the identification; another order
    // would pair a page with the wrong help topic and initial box.
    tab0743_->addTab(construyeFilas({{100, QStringLiteral("Rentas declaradas a la administración tributaria (total de los pagos de la casilla 133)")},
                                     {102, QStringLiteral("Renta no declarada, renta presunta, mejoras y renta ficta")},
                                     {501, QStringLiteral("Renta bruta (casillas 100 + 102)")},
                                     {502, QStringLiteral("Deducción del 20% de la renta bruta")},
                                     {503, QStringLiteral("Renta neta")},
                                     {151, QStringLiteral("Pérdidas de ejercicios anteriores")},
                                     {515, QStringLiteral("Renta neta imponible de primera categoría")}},
                                    QStringLiteral("Rentas de capital - Primera Categoría")),
                     QStringLiteral("Rentas de Capital - Primera Categoría"));
    tab0743_->addTab(construyeFilas({{350, QStringLiteral("Renta bruta por enajenación de valores")},
                                     {351, QStringLiteral("Deducción de 5 UIT")},
                                     {352, QStringLiteral("Renta bruta menos la deducción (casillas 350 - 351)")},
                                     {353, QStringLiteral("Deducción del 20%")},
                                     {354, QStringLiteral("Renta neta")},
                                     {355, QStringLiteral("Pérdidas de capital")},
                                     {385, QStringLiteral("Renta neta de fuente extranjera por enajenación de valores")},
                                     {356, QStringLiteral("Renta neta imponible de segunda categoría")}},
                                    QStringLiteral("Rentas de capital - Segunda Categoría")),
                     QStringLiteral("Rentas de Capital - Segunda Categoría"));
    // Held in a variable, unlike the two pages before it, because one of its captions has to be
    // found after the rows are built.
    auto* trabajo = construyeFilas({{107, QStringLiteral("Renta bruta de cuarta categoría por trabajo independiente")},
                                    {507, QString()},
                                    {508, QStringLiteral("Renta neta de cuarta categoría (casillas 107 - 507)")},
                                    {108, QStringLiteral("Otras rentas de cuarta categoría")},
                                    {509, QStringLiteral("Total rentas de cuarta categoría")},
                                    {111, QStringLiteral("Rentas de quinta categoría")},
                                    {510, QStringLiteral("Total rentas de trabajo")},
                                    {511, QStringLiteral("Deducción de 7 UIT")},
                                    {512, QStringLiteral("Renta neta de trabajo")},
                                    {522, QStringLiteral("Impuesto a las transacciones financieras (ITF)")},
                                    {519, QStringLiteral("Donaciones")},
                                    {513, QStringLiteral("Renta neta de trabajo luego de deducciones")},
                                    {116, QStringLiteral("Renta neta de fuente extranjera")},
                                    {115, QStringLiteral("Pérdidas de ejercicios anteriores")},
                                    {517, QStringLiteral("Renta neta imponible de trabajo y de fuente extranjera")}},
                                   QStringLiteral("Rentas de trabajo y/o fuente extranjera"));
    // Row 507 is created with an empty caption. Its label is found by the object name
    // construyeFilas gave it and registered under a second name, kLblDeduccion107. If the row were
    // dropped from the list, findChild would return null and the registration would be skipped.
    if (auto* l = trabajo->findChild<QLabel*>(ctl::Elemento(ctl::kLblDesc, 507)))
        registra(ctl::kLblDeduccion107, l);
    tab0743_->addTab(trabajo, QStringLiteral("Rentas de Trabajo y/o Fuente Extranjera"));
}

// Builds one page from pairs of box number and caption, one grid row per pair in list order. The
// number names the caption label and is passed to both numero and creaCaja, so a wrong number in
// the list misplaces the whole row. The page has no parent on return: the caller must hand it to
// the tab widget, which takes ownership.
QWidget* Frm0728::construyeFilas(const QList<QPair<int, QString>>& filas, const QString& titulo)
{
    auto* pagina = new QWidget;
    auto* externo = new QVBoxLayout(pagina);
    auto* g = marco(titulo, pagina);
    auto* grid = new QGridLayout(g);
    grid->setVerticalSpacing(2);
    // Spare width goes to the caption column, where long texts wrap; the number and amount columns
    // stay narrow and aligned.
    grid->setColumnStretch(1, 1);
    int fila = 0;
    for (const auto& [n, texto] : filas) {
        auto* desc = new QLabel(texto, g);
        desc->setWordWrap(true);
        desc->setObjectName(ctl::Elemento(ctl::kLblDesc, n));
        grid->addWidget(desc, fila, 1);
        grid->addWidget(numero(n, g), fila, 2);
        grid->addWidget(creaCaja(n, g), fila, 3);
        ++fila;
    }
    externo->addWidget(g);
    // The stretch takes the spare height, so a page with few rows keeps them together at the top.
    externo->addStretch(1);
    return pagina;
}

// The model decides what a key does in box n. tecla is both input and output: the model's key
// replaces the one received, and only then does the focus move on if the model asks for it.
void Frm0728::TxtValor_KeyPress(int n, int& tecla)
{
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

// When the model refuses the focus, it goes to the tabs. eventFilter answers that focus-in with
// tab0743_GotFocus, which on the second-category and work tabs passes it on to box 350 or 107
// unless that box is locked.
void Frm0728::TxtValor_GotFocus(int n)
{
    if (!modelo_.TxtValor_GotFocus(n))
        tab0743_->setFocus();
}

void Frm0728::TxtValor_LostFocus(int n)
{
    modelo_.TxtValor_LostFocus(n);
}

// Opens the assistant of box n. Box 102 builds frmFicta here, 125 builds frmEjercicioAnt with
// "125", and 133 goes through the registry as frmPagos with "133". A box without a destination,
// such as 501, does nothing.
void Frm0728::ActivaCasilla(int n)
{
    const DestinoCasilla d = DestinoDeCasilla(n);
    if (d.ventana.isEmpty())
        return;
    if (d.ventana == QLatin1String(ventanas::kFicta)) {
        // Each dialog is a local of its branch, destroyed when the branch ends, so nothing may
        // keep a pointer to it after EjecutaDialogo returns.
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
        // bNuevo and modo keep their defaults, as they serve list entry windows. The result of the
        // call can be ignored because a missing opener has already been reported to the user.
        PedidoVentana p;
        p.ventana = this;
        p.padre = this;
        p.sCasilla = d.sCasilla;
        AbreVentanaDeclaracion(d.ventana, p);
    }
}
