/*
 * Asks for a page range of a written report and hands each accepted one to a callback, staying
 * open for the next. Preliminar takes the texts of the two boxes, ValidaRango checks them against
 * total_, and only a range that passes reaches previsualiza_. ValidaRango is static and uses no
 * member or widget, so it works without a dialog; it stops at the first rule broken and reports it
 * through Falla.
 */
#include "printing/ui/frmImpxPag.h"

#include "platform/runtime/MessageService.h"
#include "platform/runtime/Strings.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Units.h"

#include <QGridLayout>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Leading number with blanks inside ignored ("1 0" is 10); an empty text is 0.
double ValorPagina(const QString& texto) { return rt::Val(texto).toDouble(); }

// Its result is false whatever the text, so a check can show its message and refuse the range in
// one return statement.
bool Falla(const QString& texto, const QString& titulo)
{
    rt::MsgBox(texto, rt::MsgButtons::Ok, rt::MsgIcon::Critical, titulo);
    return false;
}

} // namespace

frmImpxPag::frmImpxPag(int iNroHojas, std::function<void(const print::PageRange&)> previsualiza, QWidget* parent)
    : QDialog(parent), total_(iNroHojas), previsualiza_(std::move(previsualiza))
{
    setObjectName(QStringLiteral("frmImpxPag"));
    setWindowTitle(QStringLiteral("Impresión de %1 páginas").arg(iNroHojas));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    if (parent)
        ui::setHelpId(this, ui::helpId(parent)); // the print chooser's topic
    auto* v = new QVBoxLayout(this);
    // The notice as plain text, its blanks kept; the page count stands in its own box over the gap
    // that the first line leaves for it.
    Text1 = new QLabel(QStringLiteral("El   reporte   generado   contiene                  página(s).\n"
                                      "\n"
                                      "Si  su  consulta  contiene  más  de  10  páginas  puede\n"
                                      "ocasionar la caída del programa debido a la saturación\n"
                                      "de la memoria de la computadora.\n"
                                      "\n"
                                      "Se  recomienda  imprimir  en  rangos  no  mayores a 10\n"
                                      "páginas."),
                       this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setTextFormat(Qt::PlainText);
    Text1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Margin and indent are zero so that the text starts at the label's left edge. The count box
    // is placed by text widths measured from that edge, and any offset would push it out of the
    // gap.
    Text1->setMargin(0);
    Text1->setIndent(0);
    QFont negrita = Text1->font();
    negrita.setBold(true);
    Text1->setFont(negrita);
    // A child of Text1, so its geometry is relative to the notice and it moves along with it.
    txtTotPaginas = new QLabel(QString::number(iNroHojas), Text1);
    txtTotPaginas->setObjectName(QStringLiteral("txtTotPaginas"));
    txtTotPaginas->setTextFormat(Qt::PlainText);
    txtTotPaginas->setAlignment(Qt::AlignCenter);
    txtTotPaginas->setFont(negrita);
    {
        // The metrics must be those of the bold font the notice is shown in; measured with the
        // normal one, the gap would be found too far to the left.
        const QFontMetrics fm(negrita);
        const QString primera = Text1->text().section(QLatin1Char('\n'), 0, 0);
        // The 8 is the length of "contiene", so the box begins right after that word and ends
        // where "página(s)" starts. Changing either word in the notice means changing these
        // searches too.
        const int antes = int(primera.indexOf(QLatin1String("contiene"))) + 8;
        const int despues = int(primera.indexOf(QStringLiteral("página(s)")));
        const int x1 = fm.horizontalAdvance(primera.left(antes));
        const int x2 = fm.horizontalAdvance(primera.left(despues));
        txtTotPaginas->setGeometry(x1, 0, x2 - x1, fm.height());
    }
    v->addWidget(Text1);
    auto* marco = new QGroupBox(QStringLiteral("Imprimir"), this);
    marco->setObjectName(QStringLiteral("Frame1"));
    auto* g = new QGridLayout(marco);
    // Keeps out letters and signs, but lets through an empty text, "0" and "2.5"; those are left
    // to ValidaRango.
    auto* validador = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9. ]*")), this);
    txtPagDesde = new ui::TextBox(marco);
    txtPagDesde->setText(QStringLiteral("1"));
    txtPagDesde->setObjectName(QStringLiteral("txtPagDesde"));
    txtPagDesde->setValidator(validador);
    txtPagHasta = new ui::TextBox(marco);
    txtPagHasta->setText(QStringLiteral("1"));
    txtPagHasta->setObjectName(QStringLiteral("txtPagHasta"));
    txtPagHasta->setValidator(validador);
    // A page box entered, by the keyboard or a click, shows its page selected: typing replaces it.
    for (ui::TextBox* caja : {txtPagDesde, txtPagHasta})
        caja->installEventFilter(this);
    auto* l1 = new QLabel(QStringLiteral("&Desde :"), marco);
    l1->setBuddy(txtPagDesde);
    auto* l2 = new QLabel(QStringLiteral("&Hasta :"), marco);
    l2->setBuddy(txtPagHasta);
    g->addWidget(l1, 0, 0);
    g->addWidget(txtPagDesde, 0, 1);
    g->addWidget(l2, 0, 2);
    g->addWidget(txtPagHasta, 0, 3);
    v->addWidget(marco);
    auto* botones = new QHBoxLayout;
    cmdPreliminar = new QPushButton(QStringLiteral("&Preliminar"), this);
    cmdPreliminar->setObjectName(QStringLiteral("cmdAccion0"));
    // As the default button it answers Enter typed in either page box. Cancelar gives up
    // autoDefault so that it does not take over that role when focused.
    cmdPreliminar->setDefault(true);
    cmdPreliminar->setAutoDefault(true);
    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdAccion1"));
    cmdCancelar->setAutoDefault(false);
    botones->addStretch();
    botones->addWidget(cmdPreliminar);
    botones->addWidget(cmdCancelar);
    v->addLayout(botones);
    // Connected to the member function and not to accept, so a preview leaves the dialog open;
    // reject is what closes it.
    connect(cmdPreliminar, &QPushButton::clicked, this, &frmImpxPag::Preliminar);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

bool frmImpxPag::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::FocusIn && (objeto == txtPagDesde || objeto == txtPagHasta)) {
        const Qt::FocusReason razon = static_cast<QFocusEvent*>(evento)->reason();
        // A message or a list that took the focus and gave it back is no entry.
        if (razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason)
            static_cast<ui::TextBox*>(objeto)->selectForTyping();
    }
    // The event goes on to the base class in every case: the selection is an addition to the
    // normal handling of focus.
    return QDialog::eventFilter(objeto, evento);
}

bool frmImpxPag::ValidaRango(const QString& desde, const QString& hasta, int total, const QString& titulo,
                             print::PageRange* rango)
{
    // Tested before the number is read, because a blank text has the value 0 and would get the
    // message about starting from 1.
    if (rt::Trim(desde).isEmpty())
        return Falla(QStringLiteral("Ingrese página de inicio"), titulo);
    const double inicio = ValorPagina(desde);
    if (inicio <= 0)
        return Falla(QStringLiteral("Página inicial debe ser a partir de 1"), titulo);
    if (inicio > total)
        return Falla(QStringLiteral("Página inicial no debe ser mayor a total de páginas del reporte"), titulo);
    // The same order as for the first page: a blank read as 0 would be reported as an end before
    // the start.
    if (rt::Trim(hasta).isEmpty())
        return Falla(QStringLiteral("Ingrese página de Fin"), titulo);
    const double fin = ValorPagina(hasta);
    // Equal pages are accepted and mean a single page. The end is compared with the start only:
    // for a report of 12 pages, 3 to 99 passes as typed.
    if (fin < inicio)
        return Falla(QStringLiteral("Página final no debe ser menor a la página inicial"), titulo);
    // The range is written only after the last check, so a refused one leaves the caller's value
    // alone.
    rango->active = true;
    // The checks above compare the unrounded values. Halves go to the even page: "2.5" gives 2 and
    // "3.5" gives 4. The cap comes before the conversion because a double too large for int has no
    // defined result; an end of 99999 becomes 32767.
    rango->from = int(std::nearbyint(std::min(inicio, 32767.0)));
    rango->to = int(std::nearbyint(std::min(fin, 32767.0)));
    return true;
}

void frmImpxPag::Preliminar()
{
    print::PageRange rango;
    if (!ValidaRango(txtPagDesde->text(), txtPagHasta->text(), total_, windowTitle(), &rango))
        return;
    // An empty callback is allowed, and the accepted range then has no effect.
    if (previsualiza_)
        previsualiza_(rango);
}
