#include "ContenidoCortado.h"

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
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>

namespace {

// Where a widget is: the names of its named ancestors up to the window, then its own name or class.
QString Ruta(const QWidget* w)
{
    QStringList partes;
    partes << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
    for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (!p->objectName().isEmpty() && !p->objectName().startsWith(QLatin1String("qt_")))
            partes.prepend(p->objectName());
    return partes.join(QLatin1Char('/'));
}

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
        for (QObject* o : w->children()) {
            auto* hijo = qobject_cast<QWidget*>(o);
            if (!hijo || hijo->isWindow() || !hijo->isVisible())
                continue;
            if (area && hijo != area->viewport()) // the scroll bars and the corner
                continue;
            const bool desplazado = w->parentWidget() && qobject_cast<QAbstractScrollArea*>(w->parentWidget())
                                    && static_cast<QAbstractScrollArea*>(w->parentWidget())->viewport() == w;
            if (!desplazado && !w->rect().contains(hijo->geometry()))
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
        else if (auto* c = qobject_cast<QComboBox*>(w))
            revisaLista(c);
        if (auto* v = qobject_cast<QAbstractItemView*>(w)) {
            for (QHeaderView* h : v->findChildren<QHeaderView*>())
                if (h->orientation() == Qt::Horizontal && h->isVisible() && h->parentWidget() == v) {
                    revisaCabecera(v, h);
                    revisaCeldas(v, h);
                }
        }
    }

    // The texts of the rows, each within its column (blanks at the end aside).
    void revisaCeldas(QAbstractItemView* vista, QHeaderView* h)
    {
        QAbstractItemModel* modelo = vista->model();
        if (!modelo)
            return;
        const QFontMetrics fm = vista->fontMetrics();
        for (int c = 0; c < h->count(); ++c) {
            if (h->isSectionHidden(c) || h->sectionSize(c) == 0)
                continue;
            for (int f = 0; f < std::min(modelo->rowCount(), 500); ++f) {
                const QModelIndex i = modelo->index(f, c);
                const QString texto = modelo->data(i).toString();
                const QString visto = Mostrado(texto, false);
                if (visto.isEmpty())
                    continue;
                const int necesario = vista->sizeHintForIndex(i).width() - (fm.horizontalAdvance(texto) - fm.horizontalAdvance(visto));
                if (necesario > h->sectionSize(c)) {
                    falta(vista, QStringLiteral("the column %1 (%2 pixels) cuts %3, which needs %4")
                                     .arg(Citado(modelo->headerData(c, Qt::Horizontal).toString()))
                                     .arg(h->sectionSize(c))
                                     .arg(Citado(visto))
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
            const QString texto = c->itemText(i);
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
