#include "ContenidoCortado.h"

#include "shell/ui/ModCombo.h"

#include "platform/ui/Grid.h"
#include "platform/ui/TextBox.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QPointer>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QStyleOptionComboBox>
#include <QStyleOptionViewItem>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>

QString Ruta(const QWidget* w)
{
    QStringList partes;
    partes << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
    for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (!p->objectName().isEmpty() && !p->objectName().startsWith(QLatin1String("qt_")))
            partes.prepend(p->objectName());
    return partes.join(QLatin1Char('/'));
}

namespace {

// Where a widget is: the names of its named ancestors up to the window, then its own name or class.

// The text as drawn: mnemonic markers dropped (when they are markers), blanks at the end ignored.
QString Mostrado(QString t, bool mnemonicos)
{
    if (mnemonicos) {
        t.replace(QLatin1String("&&"), QString(QChar(1)));
        t.remove(QLatin1Char('&'));
        t.replace(QChar(1), QLatin1Char('&'));
    }
    while (!t.isEmpty() && t.back().isSpace())
        t.chop(1);
    return t;
}

QString Citado(const QString& t)
{
    return QLatin1Char('"') + t.simplified() + QLatin1Char('"');
}

// An amount of four whole digits or more written without its thousands separators ("3000.50",
// "(123456789.12)"); a code, a date or a text is none.
bool SinSeparadores(const QString& t)
{
    static const QRegularExpression kMontoPlano(QStringLiteral("^\\(?-?\\d{4,}(\\.\\d+)?\\)?$"));
    return kMontoPlano.match(t).hasMatch();
}

// The characters a stored text can be made of, by kind: letters (upper and lower case), digits and
// the signs names and numbers hold.
const QString kMayusculas = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZÑÁÉÍÓÚ");
const QString kMinusculas = QStringLiteral("abcdefghijklmnopqrstuvwxyzñáéíóú");
const QString kDigitos = QStringLiteral("0123456789");
const QString kSignos = QStringLiteral(" .,-&/()'");
// The widest amount a box holds however it is typed: ten whole digits with their separators,
// between parentheses. Computed boxes and the totals of lists reach further: a window holding them
// is looked at with them in place (its present texts).
const QString kMontoMasAncho = QStringLiteral("(9,999,999,999)");

// The widest of the characters in `de` as fm draws them.
QChar MasAncho(const QFontMetrics& fm, const QString& de)
{
    QChar mejor = de.isEmpty() ? QLatin1Char(' ') : de.front();
    for (QChar c : de)
        if (fm.horizontalAdvance(c) > fm.horizontalAdvance(mejor))
            mejor = c;
    return mejor;
}

// The widest text of the same kinds and length: each character replaced by the widest of its kind
// (an upper-case letter by the widest upper-case letter, a digit by the widest digit), other signs
// kept. A list shows this one as soon as a stored value has that shape.
QString MasAnchoDeSuForma(const QFontMetrics& fm, const QString& t)
{
    const QChar mayuscula = MasAncho(fm, kMayusculas), minuscula = MasAncho(fm, kMinusculas), cifra = MasAncho(fm, kDigitos);
    QString r = t;
    for (QChar& c : r) {
        if (c.isDigit())
            c = cifra;
        else if (c.isUpper())
            c = mayuscula;
        else if (c.isLower())
            c = minuscula;
    }
    return r;
}

// The widest text a box can be given by typing: its length limit filled with the widest character
// its key filter lets through (as the filter turns it: a lower-case letter may be stored upper-cased).
QString MasAnchoTecleable(const QFontMetrics& fm, const ui::TextBox* caja)
{
    QString admitidos;
    for (QChar c : kMayusculas + kMinusculas + kDigitos + kSignos) {
        const int codigo = caja->keyFilter() ? caja->keyFilter()(int(c.unicode())) : int(c.unicode());
        if (codigo > 31)
            admitidos += QChar(codigo);
    }
    if (admitidos.isEmpty())
        return QString();
    return QString(caja->maxLength(), MasAncho(fm, admitidos));
}

// A view that scrolls its content with bars of its own beside it (visible scroll bars of its parent): a
// child past its bottom or top is reached with the vertical bar, past a side with the horizontal one.
bool AlcanzadoConSusBarras(const QWidget* vista, const QWidget* hijo)
{
    const QWidget* padre = vista->parentWidget();
    if (!padre)
        return false;
    bool vertical = false, horizontal = false;
    for (const QScrollBar* b : padre->findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly))
        if (b->isVisible())
            (b->orientation() == Qt::Vertical ? vertical : horizontal) = true;
    const QRect g = hijo->geometry();
    const bool fueraVertical = g.top() < 0 || g.bottom() >= vista->height();
    const bool fueraLado = g.left() < 0 || g.right() >= vista->width();
    return (!fueraVertical || vertical) && (!fueraLado || horizontal);
}

class Revision {
public:
    explicit Revision(QWidget* ventana) : ventana_(ventana) {}

    QStringList faltas;

    void revisaVentana()
    {
        if (const QScreen* pantalla = ventana_->screen()) {
            const QSize disponible = pantalla->availableGeometry().size();
            const QSize tam = ventana_->frameGeometry().size();
            if (tam.width() > disponible.width() || tam.height() > disponible.height())
                falta(ventana_, QStringLiteral("the window (%1 x %2) is larger than its screen (%3 x %4)")
                                    .arg(tam.width())
                                    .arg(tam.height())
                                    .arg(disponible.width())
                                    .arg(disponible.height()));
        }
        revisa(ventana_);
    }

private:
    void falta(const QWidget* w, const QString& que) { faltas << Ruta(w) + QStringLiteral(": ") + que; }

    void revisa(QWidget* w)
    {
        revisaPropio(w);
        if (auto* pestanas = qobject_cast<QTabWidget*>(w)) {
            revisaPestanas(pestanas);
            return;
        }
        // Inside these the children are the control's own machinery, checked above as a whole.
        if (qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QTabBar*>(w)
            || qobject_cast<QToolBar*>(w) || qobject_cast<QMenuBar*>(w) || qobject_cast<QScrollBar*>(w)
            || qobject_cast<QAbstractItemView*>(w))
            return;
        const auto* area = qobject_cast<QAbstractScrollArea*>(w);
        // Checking a child can open and close windows of its own (a box's list), which may take
        // siblings away: the children are held by guarded pointers taken before any is checked.
        QList<QPointer<QWidget>> hijos;
        for (QObject* o : w->children())
            if (auto* h = qobject_cast<QWidget*>(o))
                hijos << h;
        for (const QPointer<QWidget>& guardado : hijos) {
            QWidget* hijo = guardado.data();
            if (!hijo || hijo->isWindow() || !hijo->isVisible())
                continue;
            if (area && hijo != area->viewport()) // the scroll bars and the corner
                continue;
            const bool desplazado = w->parentWidget() && qobject_cast<QAbstractScrollArea*>(w->parentWidget())
                                    && static_cast<QAbstractScrollArea*>(w->parentWidget())->viewport() == w;
            if (!desplazado && !w->rect().contains(hijo->geometry()) && !AlcanzadoConSusBarras(w, hijo))
                falta(hijo, QStringLiteral("lies at (%1, %2, %3 x %4), outside its parent's %5 x %6")
                                .arg(hijo->x())
                                .arg(hijo->y())
                                .arg(hijo->width())
                                .arg(hijo->height())
                                .arg(w->width())
                                .arg(w->height()));
            revisa(hijo);
        }
    }

    void revisaPestanas(QTabWidget* pestanas)
    {
        revisaBarraPestanas(pestanas->tabBar());
        const int actual = pestanas->currentIndex();
        for (int i = 0; i < pestanas->count(); ++i) {
            {
                const QSignalBlocker sin(pestanas);
                pestanas->setCurrentIndex(i);
            }
            Asienta();
            if (QWidget* pagina = pestanas->widget(i)) {
                if (!pestanas->rect().contains(pagina->geometry().translated(pagina->parentWidget()->pos())))
                    falta(pagina, QStringLiteral("the page of tab %1 lies outside its tab control").arg(i));
                revisa(pagina);
            }
        }
        const QSignalBlocker sin(pestanas);
        pestanas->setCurrentIndex(actual);
        Asienta();
    }

    void revisaBarraPestanas(QTabBar* barra)
    {
        for (auto* flecha : barra->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
            if (flecha->isVisible()) {
                falta(barra, QStringLiteral("the tabs need the scroll arrows"));
                break;
            }
        for (int i = 0; i < barra->count(); ++i)
            if (barra->isTabVisible(i) && !barra->rect().contains(barra->tabRect(i)))
                falta(barra, QStringLiteral("tab %1 %2 lies outside the tab strip").arg(i).arg(Citado(barra->tabText(i))));
    }

    // The control itself, by its kind.
    void revisaPropio(QWidget* w)
    {
        if (auto* l = qobject_cast<QLabel*>(w))
            revisaEtiqueta(l);
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            revisaBoton(b);
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            revisaTexto(g, Mostrado(g->title(), true), g->width() - 2 * g->style()->pixelMetric(QStyle::PM_LayoutLeftMargin));
        else if (auto* t = qobject_cast<QToolBar*>(w))
            revisaBarraHerramientas(t);
        else if (auto* m = qobject_cast<QMenuBar*>(w))
            revisaMenu(m);
        else if (auto* c = qobject_cast<QComboBox*>(w)) {
            revisaListaCerrada(c);
            revisaLista(c);
        } else if (auto* e = qobject_cast<QLineEdit*>(w))
            revisaCaja(e);
        if (auto* v = qobject_cast<QAbstractItemView*>(w)) {
            for (QHeaderView* h : v->findChildren<QHeaderView*>())
                if (h->orientation() == Qt::Horizontal && h->isVisible() && h->parentWidget() == v) {
                    revisaCabecera(v, h);
                    revisaCeldas(v, h);
                    if (auto* grid = qobject_cast<ui::Grid*>(v)) {
                        revisaTextosLargos(grid, h);
                        revisaConMasFilas(grid);
                    }
                }
        }
        if (auto* texto = qobject_cast<QPlainTextEdit*>(w))
            revisaLineas(texto);
    }

    // A text shown in a box of lines shows each line whole: no line runs past the box's width.
    void revisaLineas(QPlainTextEdit* texto)
    {
        const QScrollBar* barra = texto->horizontalScrollBar();
        if (barra->maximum() > 0)
            falta(texto, QStringLiteral("a line runs %1 pixels past the box's %2: it needs the horizontal scroll bar")
                             .arg(barra->maximum())
                             .arg(texto->viewport()->width()));
    }

    // The grid holding more rows than it shows, at the size the window gave it: its vertical scroll bar
    // takes room beside the columns, and every column still shows whole (no horizontal scroll). Looked at
    // on a twin of the grid (its columns, font, heading and scroll bar settings), so that the window's
    // rows stay as they are.
    void revisaConMasFilas(ui::Grid* grid)
    {
        const QList<ui::GridColumn>& columnas = grid->gridModel()->columns();
        if (columnas.isEmpty() || !grid->isVisible())
            return;
        ui::Grid gemelo;
        gemelo.setFont(grid->font());
        gemelo.setFrameShape(grid->frameShape());
        gemelo.setVerticalScrollBarPolicy(grid->verticalScrollBarPolicy());
        gemelo.setHorizontalScrollBarPolicy(grid->horizontalScrollBarPolicy());
        gemelo.verticalHeader()->setVisible(!grid->verticalHeader()->isHidden());
        gemelo.setWordWrap(grid->wordWrap());
        gemelo.setColumns(columnas);
        QStringList campos;
        for (const ui::GridColumn& c : columnas) {
            if (!c.field.isEmpty())
                campos << c.field;
            while (c.field.isEmpty() && c.fieldIndex >= campos.size())
                campos << QString();
        }
        const int filas = grid->viewport()->height() / std::max(1, grid->verticalHeader()->defaultSectionSize()) + 2;
        gemelo.setRows(campos, QList<QVariantList>(filas, QVariantList(campos.size())));
        gemelo.setFixedSize(grid->size());
        gemelo.show();
        Asienta();
        const int pasa = gemelo.horizontalHeader()->length() - gemelo.viewport()->width();
        if (pasa > 0 || gemelo.horizontalScrollBar()->maximum() > 0)
            falta(grid, QStringLiteral("holding more rows than it shows (%1), its columns run %2 pixels past its %3: they need the "
                                       "horizontal scroll bar")
                            .arg(filas)
                            .arg(pasa)
                            .arg(gemelo.viewport()->width()));
    }

    // A text box shows the widest text it can hold whole: typed up to its limit when it has one,
    // else its present text at the widest of its shape; an amount box (the right-aligned ones),
    // typed or computed, also the widest amount it can be given.
    void revisaCaja(QLineEdit* e)
    {
        const QFontMetrics fm = e->fontMetrics();
        const auto* caja = qobject_cast<ui::TextBox*>(e);
        if ((e->alignment() & Qt::AlignRight) && e->inputMask().isEmpty())
            revisaTextoCaja(e, MasAnchoDeSuForma(fm, kMontoMasAncho));
        QString texto;
        if (caja && caja->maxLength() > 0 && !caja->isReadOnly() && caja->inputMask().isEmpty()) {
            // Longer texts than the names of 40 characters (addresses, notes) scroll in their box.
            if (caja->maxLength() > 40)
                return;
            texto = MasAnchoTecleable(fm, caja);
        }
        // What the box holds now, typed or written by a list or a computation, at the widest of its
        // shape.
        const QString presente = MasAnchoDeSuForma(fm, Mostrado(e->text(), false));
        if (texto.isEmpty())
            texto = presente;
        else if (fm.horizontalAdvance(presente) > fm.horizontalAdvance(texto))
            texto = presente;
        revisaTextoCaja(e, texto);
    }

    void revisaTextoCaja(QLineEdit* e, const QString& texto)
    {
        if (texto.trimmed().isEmpty())
            return;
        const QFontMetrics fm = e->fontMetrics();
        const QMargins m = e->textMargins();
        const int marco = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e) : 0;
        // The frame, the box's own margin of 2 pixels each side and the caret.
        const int ancho = e->contentsRect().width() - m.left() - m.right() - 2 * marco - 4 - 1;
        const int necesario = fm.horizontalAdvance(texto);
        if (necesario > ancho)
            falta(e, QStringLiteral("the box (%1 pixels) cuts %2, which needs %3").arg(ancho).arg(Citado(texto)).arg(necesario));
    }

    // A text wider than its column's one line still shows whole when the view wraps it at its blanks
    // (word wrap on) into the cell of row `fila` as the cell is drawn (the grid line aside): no line
    // wider than the cell and all of them within its height.
    static bool CabeEnVariasLineas(QAbstractItemView* vista, QHeaderView* h, int c, int fila, const QString& texto)
    {
        const auto* tabla = qobject_cast<const QTableView*>(vista);
        if (!tabla || !tabla->wordWrap())
            return false;
        const int linea = tabla->showGrid() ? 1 : 0;
        const int ancho = h->sectionSize(c) - linea;
        const int alto = (tabla->model() && fila < tabla->model()->rowCount() ? tabla->rowHeight(fila)
                                                                              : tabla->verticalHeader()->defaultSectionSize())
                         - linea;
        QStyleOptionViewItem opcion;
        opcion.initFrom(vista->viewport());
        opcion.font = vista->font();
        opcion.fontMetrics = vista->fontMetrics();
        opcion.features |= QStyleOptionViewItem::WrapText;
        opcion.rect = QRect(0, 0, ancho, alto);
        QStandardItemModel celda(1, 1);
        celda.setData(celda.index(0, 0), texto);
        const QSize necesario = vista->itemDelegate()->sizeHint(opcion, celda.index(0, 0));
        return necesario.width() <= ancho && necesario.height() <= alto;
    }

    // The texts of the rows, each within its column (blanks at the end aside).
    void revisaCeldas(QAbstractItemView* vista, QHeaderView* h)
    {
        QAbstractItemModel* modelo = vista->model();
        if (!modelo)
            return;
        const QFontMetrics fm = vista->fontMetrics();
        const auto* grid = qobject_cast<const ui::GridModel*>(modelo);
        for (int c = 0; c < h->count(); ++c) {
            if (h->isSectionHidden(c) || h->sectionSize(c) == 0)
                continue;
            // A cell that shows one of its column's value items shows a name of a fixed list.
            QStringList nombres;
            if (grid && c < grid->columns().size())
                for (const QString& n : grid->columns().at(c).valueItems)
                    nombres << n.trimmed();
            for (int f = 0; f < std::min(modelo->rowCount(), 500); ++f) {
                const QModelIndex i = modelo->index(f, c);
                const QString texto = modelo->data(i).toString();
                const QString visto = Mostrado(texto, false);
                if (visto.isEmpty())
                    continue;
                // An amount of a grid shows its thousands separators, as every grid does.
                if (grid && c < grid->columns().size() && (grid->columns().at(c).alignment & Qt::AlignRight)
                    && SinSeparadores(visto.trimmed())) {
                    falta(vista, QStringLiteral("the column %1 shows %2 without its thousands separators")
                                     .arg(Citado(modelo->headerData(c, Qt::Horizontal).toString()))
                                     .arg(Citado(visto.trimmed())));
                    break;
                }
                // The cell as drawn, then the same at the widest text of its shape (a name of a
                // fixed list as it is).
                const QString masAncho = nombres.contains(visto.trimmed()) ? visto : MasAnchoDeSuForma(fm, visto);
                const int necesario = vista->sizeHintForIndex(i).width() - (fm.horizontalAdvance(texto) - fm.horizontalAdvance(visto))
                                      + (fm.horizontalAdvance(masAncho) - fm.horizontalAdvance(visto));
                if (necesario > h->sectionSize(c) && !CabeEnVariasLineas(vista, h, c, f, masAncho.trimmed())) {
                    falta(vista, QStringLiteral("the column %1 (%2 pixels) cuts %3, which needs %4")
                                     .arg(Citado(modelo->headerData(c, Qt::Horizontal).toString()))
                                     .arg(h->sectionSize(c))
                                     .arg(Citado(masAncho))
                                     .arg(necesario));
                    break;
                }
            }
        }
    }

    // A grid's columns show, whatever rows it is given, the longest text each holds (a name of 40
    // letters, a RUC) and every text of its value items, each measured as the grid's delegate
    // draws a cell.
    void revisaTextosLargos(ui::Grid* grid, QHeaderView* h)
    {
        const auto* modelo = qobject_cast<const ui::GridModel*>(grid->model());
        if (!modelo)
            return;
        const QFontMetrics fm = grid->fontMetrics();
        QStyleOptionViewItem opcion;
        opcion.initFrom(grid->viewport());
        opcion.font = grid->font();
        opcion.fontMetrics = fm;
        for (int c = 0; c < modelo->columns().size() && c < h->count(); ++c) {
            if (h->isSectionHidden(c) || h->sectionSize(c) == 0)
                continue;
            const ui::GridColumn& columna = modelo->columns().at(c);
            // A column of amounts (right-aligned, as every grid shows them) names the widest it holds.
            if ((columna.alignment & Qt::AlignRight) && columna.valueItems.isEmpty() && columna.fitTexts.isEmpty()) {
                falta(grid, QStringLiteral("the amount column %1 names no widest amount it holds").arg(Citado(columna.caption)));
                continue;
            }
            QStringList textos = columna.valueItems.values();
            textos << columna.fitTexts;
            for (const QString& t : textos) {
                QStandardItemModel celda(1, 1);
                // The sample of the longest text at the widest of its shape: a stored name may be all
                // wide letters.
                celda.setData(celda.index(0, 0), columna.fitTexts.contains(t) ? MasAnchoDeSuForma(fm, t.trimmed()) : t.trimmed());
                const int necesario = grid->itemDelegate()->sizeHint(opcion, celda.index(0, 0)).width();
                if (necesario > h->sectionSize(c) && !CabeEnVariasLineas(grid, h, c, 0, celda.data(celda.index(0, 0)).toString())) {
                    falta(grid, QStringLiteral("the column %1 (%2 pixels) cuts %3, which needs %4")
                                    .arg(Citado(columna.caption))
                                    .arg(h->sectionSize(c))
                                    .arg(Citado(t))
                                    .arg(necesario));
                    break;
                }
            }
        }
    }

    void revisaTexto(const QWidget* w, const QString& texto, int ancho)
    {
        if (texto.isEmpty())
            return;
        const int necesario = w->fontMetrics().horizontalAdvance(texto);
        if (necesario > ancho)
            falta(w, QStringLiteral("%1 needs %2 pixels and has %3").arg(Citado(texto)).arg(necesario).arg(ancho));
    }

    void revisaEtiqueta(QLabel* l)
    {
        if (!l->pixmap().isNull() || l->text().isEmpty())
            return;
        const bool rico = l->textFormat() == Qt::RichText
                          || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
        const int m = l->margin();
        const QRect area = l->contentsRect().adjusted(m, m, -m, -m);
        if (rico) {
            QTextDocument doc;
            doc.setDefaultFont(l->font());
            doc.setHtml(l->text());
            doc.setDocumentMargin(0);
            if (l->wordWrap())
                doc.setTextWidth(area.width());
            const QSize s = doc.size().toSize();
            if (s.width() > area.width() + 1 || s.height() > area.height() + 1)
                falta(l, QStringLiteral("%1 needs %2 x %3 and has %4 x %5")
                             .arg(Citado(doc.toPlainText()))
                             .arg(s.width())
                             .arg(s.height())
                             .arg(area.width())
                             .arg(area.height()));
            return;
        }
        const QString texto = Mostrado(l->text(), l->buddy() != nullptr);
        const QFontMetrics fm = l->fontMetrics();
        QSize s;
        if (l->wordWrap())
            s = fm.boundingRect(QRect(0, 0, area.width(), 100000), int(Qt::TextWordWrap | l->alignment()), texto).size();
        else
            s = fm.size(0, texto);
        if (s.width() > area.width() || s.height() > area.height())
            falta(l, QStringLiteral("%1 needs %2 x %3 and has %4 x %5")
                         .arg(Citado(texto))
                         .arg(s.width())
                         .arg(s.height())
                         .arg(area.width())
                         .arg(area.height()));
    }

    void revisaBoton(QAbstractButton* b)
    {
        if (qobject_cast<QToolButton*>(b))
            return; // tool buttons size themselves; those of a toolbar are checked with it
        if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) {
            if (b->text().isEmpty())
                return;
            const QSize s = b->sizeHint();
            if (s.width() > b->width())
                falta(b, QStringLiteral("%1 needs %2 pixels and has %3").arg(Citado(b->text())).arg(s.width()).arg(b->width()));
            return;
        }
        const QStyle* estilo = b->style();
        const int margen = estilo->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b)
                           + 2 * estilo->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
        int icono = 0;
        if (!b->icon().isNull())
            icono = b->iconSize().width() + 4;
        revisaTexto(b, Mostrado(b->text(), true), b->width() - margen - icono);
    }

    void revisaBarraHerramientas(QToolBar* t)
    {
        for (QAction* a : t->actions()) {
            if (a->isSeparator() || !a->isVisible())
                continue;
            const QWidget* boton = t->widgetForAction(a);
            if (!boton || !boton->isVisible() || !t->rect().contains(boton->geometry()))
                falta(t, QStringLiteral("the button %1 is not shown (it went behind the overflow)")
                             .arg(Citado(a->text().isEmpty() ? a->objectName() : a->text())));
        }
    }

    void revisaMenu(QMenuBar* m)
    {
        for (QAction* a : m->actions())
            if (a->isVisible() && !m->rect().contains(m->actionGeometry(a)))
                falta(m, QStringLiteral("the menu %1 is not shown").arg(Citado(Mostrado(a->text(), true))));
    }

    void revisaLista(QComboBox* c)
    {
        if (c->count() == 0)
            return;
        c->showPopup();
        Asienta();
        QAbstractItemView* vista = c->view();
        // What the window asks for: the combo's width, or the list's when it set one. Some styles
        // widen the list to its items by themselves, others do not.
        const int pedido = std::max(c->width(), vista->minimumWidth()) - (vista->width() - vista->viewport()->width());
        const int disponible = std::min(vista->viewport()->width(), pedido);
        const QFontMetrics fm = vista->fontMetrics();
        for (int i = 0; i < c->count(); ++i) {
            // As the list draws it (codes kept after the name for the program are not shown).
            const QString texto = TextoVisibleCombo(c, i);
            const QString visto = Mostrado(texto, false);
            if (visto.trimmed().isEmpty())
                continue;
            // The text and the item's margins (blanks at the end show nothing).
            const int necesario = fm.horizontalAdvance(visto) + 16;
            if (necesario > disponible) {
                falta(c, QStringLiteral("the drop-down list (%1 pixels) cuts the item %2, which needs %3")
                             .arg(disponible)
                             .arg(Citado(visto))
                             .arg(necesario));
                break;
            }
        }
        c->hidePopup();
        Asienta();
    }

    // A closed list of document types ("06 - REG. UNICO DE CONTRIBUYENTES") shows whichever type is
    // chosen whole, as the list draws it. (Lists of a code beside a long name, as the declarant's RUC
    // or the profession, show the code closed.)
    void revisaListaCerrada(QComboBox* c)
    {
        static const QRegularExpression tipoDocumento(QStringLiteral("^\\d{1,2} +- +\\S"));
        bool tipos = false;
        for (int i = 0; i < c->count() && !tipos; ++i)
            tipos = tipoDocumento.match(TextoVisibleCombo(c, i)).hasMatch();
        if (c->isEditable() || !tipos)
            return;
        QStyleOptionComboBox opcion;
        opcion.initFrom(c);
        opcion.editable = false;
        const int disponible = c->style()->subControlRect(QStyle::CC_ComboBox, &opcion, QStyle::SC_ComboBoxEditField, c).width();
        const QFontMetrics fm = c->fontMetrics();
        for (int i = 0; i < c->count(); ++i) {
            const QString visto = Mostrado(TextoVisibleCombo(c, i), false).trimmed();
            if (visto.isEmpty())
                continue;
            const int necesario = fm.horizontalAdvance(visto) + 2;
            if (necesario > disponible) {
                falta(c, QStringLiteral("the closed list (%1 pixels) cuts the item %2, which needs %3")
                             .arg(disponible)
                             .arg(Citado(visto))
                             .arg(necesario));
                break;
            }
        }
    }

    void revisaCabecera(QAbstractItemView* vista, QHeaderView* h)
    {
        QAbstractItemModel* modelo = h->model();
        if (!modelo)
            return;
        const int margen = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        const int ancho = h->viewport()->width();
        for (int i = 0; i < h->count(); ++i) {
            if (h->isSectionHidden(i) || h->sectionSize(i) == 0)
                continue;
            const QString texto = Mostrado(modelo->headerData(i, Qt::Horizontal).toString(), false).trimmed();
            const int x = h->sectionViewportPosition(i);
            const int tam = h->sectionSize(i);
            if (x < 0 || x + tam > ancho) {
                falta(vista, QStringLiteral("the column %1 ends at %2, beyond the grid's %3 pixels")
                                 .arg(Citado(texto))
                                 .arg(x + tam)
                                 .arg(ancho));
                continue;
            }
            if (texto.isEmpty())
                continue;
            const QVariant a = modelo->headerData(i, Qt::Horizontal, Qt::TextAlignmentRole);
            const int alineacion = a.isValid() ? a.toInt() : int(h->defaultAlignment());
            const QRect area(0, 0, tam - 2 * margen, h->height() - 2 * margen);
            const QFontMetrics fm = h->fontMetrics();
            QSize s;
            if (alineacion & Qt::TextWordWrap)
                s = fm.boundingRect(QRect(0, 0, area.width(), 100000), alineacion, texto).size();
            else
                s = fm.size(0, texto);
            if (s.width() > area.width() || s.height() > area.height())
                falta(vista, QStringLiteral("the heading %1 needs %2 x %3 and has %4 x %5")
                                 .arg(Citado(texto))
                                 .arg(s.width())
                                 .arg(s.height())
                                 .arg(area.width())
                                 .arg(area.height()));
        }
    }

    QWidget* ventana_;
};

} // namespace

void Asienta()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::processEvents();
    }
}

QStringList ContenidoCortado(QWidget* ventana)
{
    Asienta();
    Revision r(ventana);
    r.revisaVentana();
    r.faltas.removeDuplicates();
    return r.faltas;
}
