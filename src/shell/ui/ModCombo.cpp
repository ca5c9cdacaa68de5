/*
 * Fills, measures and selects in combos whose item texts carry codes at fixed character positions,
 * and places windows given in twips. The full text stays in the item for the code that reads it by
 * position, while a shorter text may be stored beside it under kRolTextoVisible. An event filter
 * draws that shorter text in the closed combo and a delegate draws it in the open list; both fall
 * back to the full text when none is stored. The width functions turn character counts into pixels
 * and end in fijaAncho.
 */
#include "shell/ui/ModCombo.h"

#include "platform/runtime/Strings.h"
#include "platform/ui/Units.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QWidget>

namespace {

// Draws a closed combo with its item's shown text instead of the whole item text.
class DibujoVisible : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning true replaces the combo's own painting; false leaves it to Qt. Editable combos, an
    // empty selection and items without a shown text take the second way.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        auto* cbo = qobject_cast<QComboBox*>(watched);
        if (!cbo || cbo->isEditable() || cbo->currentIndex() < 0)
            return false;
        const QVariant visible = cbo->itemData(cbo->currentIndex(), kRolTextoVisible);
        if (!visible.isValid())
            return false;
        QStylePainter pintor(cbo);
        pintor.setPen(cbo->palette().color(QPalette::Text));
        QStyleOptionComboBox opcion;
        opcion.initFrom(cbo);
        opcion.editable = false;
        opcion.frame = cbo->hasFrame();
        if (cbo->hasFocus())
            opcion.state |= QStyle::State_Selected;
        opcion.subControls = QStyle::SC_All;
        // Draws the combo as pressed while its list is open.
        if (cbo->view() && cbo->view()->isVisible())
            opcion.state |= QStyle::State_On;
        opcion.currentText = visible.toString();
        opcion.currentIcon = cbo->itemIcon(cbo->currentIndex());
        opcion.iconSize = cbo->iconSize();
        pintor.drawComplexControl(QStyle::CC_ComboBox, opcion);
        pintor.drawControl(QStyle::CE_ComboBoxLabel, opcion);
        return true;
    }
};

// The list of the combo with the items' shown texts.
class DelegadoVisible : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base call fills in the full item text, so the replacement has to come after it.
        QStyledItemDelegate::initStyleOption(option, index);
        const QVariant visible = index.data(kRolTextoVisible);
        if (visible.isValid())
            option->text = visible.toString();
    }
};

// Width of the widest item as the list draws it, its margins and its scroll bar included.
int anchoItems(QComboBox* cbo)
{
    QAbstractItemView* vista = cbo->view();
    const QFontMetrics medidas = vista->fontMetrics();
    int ancho = 0;
    for (int i = 0; i < cbo->count(); ++i) {
        QString texto = TextoVisibleCombo(cbo, i);
        // Items are padded with blanks to fixed positions; measuring those would widen the list
        // for nothing.
        while (!texto.isEmpty() && texto.back().isSpace())
            texto.chop(1);
        ancho = std::max(ancho, medidas.horizontalAdvance(texto));
    }
    if (ancho == 0)
        return 0;
    QStyle* estilo = vista->style();
    // With a focus margin of 2 and a frame of 1, this adds 2 × 3 + 16 + 2 × 1 = 24 pixels.
    ancho += 2 * (estilo->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, vista) + 1) + 16
             + 2 * estilo->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, vista);
    // A scroll bar takes room only when the items do not all fit: with a maximum of 10 visible,
    // from the eleventh item on.
    if (cbo->count() > cbo->maxVisibleItems())
        ancho += estilo->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, vista);
    return ancho;
}

// The width asked for is kept as asked; the list is never narrower than its widest item, so that
// no item is cut whatever the style does with the lists of combos.
void fijaAncho(QComboBox* cbo, int pixeles)
{
    if (!cbo || pixeles <= 0)
        return;
    if (QAbstractItemView* vista = cbo->view())
        vista->setMinimumWidth(std::max(pixeles, anchoItems(cbo)));
}

} // namespace

QString TextoVisibleCombo(const QComboBox* cbo, int i)
{
    if (!cbo || i < 0 || i >= cbo->count())
        return QString();
    // Validity is tested, not emptiness: a shown text stored as "" is displayed as blank, and only
    // an item without one falls back to its full text.
    const QVariant visible = cbo->itemData(i, kRolTextoVisible);
    return visible.isValid() ? visible.toString() : cbo->itemText(i);
}

void MuestraSoloNombre(QComboBox* cbo, int i, int nCaracteres)
{
    if (!cbo || i < 0 || i >= cbo->count())
        return;
    cbo->setItemData(i, rt::RTrim(cbo->itemText(i).left(nCaracteres)), kRolTextoVisible);
    // The property marks the combo as prepared, so the filter and the delegate are installed once,
    // not once per item. Both are children of the combo and die with it. They remain after
    // clear(), and new items without a shown text are then drawn in full.
    if (!cbo->property("kvSoloNombre").toBool()) {
        cbo->setProperty("kvSoloNombre", true);
        cbo->installEventFilter(new DibujoVisible(cbo));
        cbo->setItemDelegate(new DelegadoVisible(cbo));
    }
}

void MuestraSoloNombresTipoDoc(QComboBox* cbo)
{
    if (!cbo)
        return;
    // Two characters of code, five of separator and sixty of name: 67 characters are shown.
    constexpr int kNombre = 2 + 5 + 60;
    for (int i = 0; i < cbo->count(); ++i) {
        const QString t = cbo->itemText(i);
        // The separator test leaves out items of another layout: one of 75 blanks is long enough
        // but has no dash, so it stays as it is.
        if (t.size() > kNombre && t.mid(2, 5) == QLatin1String("  -  "))
            MuestraSoloNombre(cbo, i, kNombre);
    }
}

void CargaComboContribuyentes(EstadoAplicacion& estado, QComboBox* cbo)
{
    if (!cbo)
        return;
    // Items already in the combo are not touched; only those from this index on get a shown text.
    const int desde = cbo->count();
    cbo->addItems(ValorOMuestraError(ItemsComboContribuyentes(estado)));
    // Shown: the number and the name; the 100 blanks and the three 2-digit lengths are the program's.
    for (int i = desde; i < cbo->count(); ++i)
        MuestraSoloNombre(cbo, i, int(cbo->itemText(i).size()) - 6);
}

void CargaComboParametro(const EstadoAplicacion& estado, QComboBox* cbo, const QString& sNumParm, const QString& slike, int iLenFuncion, int iDesde)
{
    if (!cbo)
        return;
    cbo->addItems(ValorOMuestraError(ItemsComboParametro(estado, sNumParm, slike, iLenFuncion, iDesde)));
}

void LlenaComboTipoDoc(const EstadoAplicacion& estado, QComboBox* cbo, int pPosicion, bool pbElementoBlanco)
{
    if (!cbo)
        return;
    // Clears first, unlike the two fillers above, so calling it again does not pile up items.
    cbo->clear();
    cbo->addItems(ValorOMuestraError(ItemsComboTipoDoc(estado, pPosicion, pbElementoBlanco)));
    MuestraSoloNombresTipoDoc(cbo);
}

// Searches before selecting, so a failed search raises no click. With iLargo 2, value "06" and
// items starting "01", "04" and "06", indices 0, 1 and 2 are each activated and 2 stays selected.
// Of duplicates the first wins, and a blank value matches the first item whose leading characters
// are blank.
void SeleccionaEnCombo(QComboBox* cbo, const QString& sValor, int iLargo)
{
    if (!cbo || cbo->count() == 0)
        return;
    const QString buscado = rt::Trim(sValor);
    int elegido = -1;
    for (int i = 0; i < cbo->count() && elegido < 0; ++i)
        if (rt::Trim(rt::Left(cbo->itemText(i), iLargo)) == buscado)
            elegido = i;
    // A value no item carries selects nothing (another item would stand for it).
    if (elegido < 0) {
        cbo->setCurrentIndex(-1);
        return;
    }
    // Every item passed is selected and announced as a click (activated), as a choice of the user
    // would be, so the window's click handler runs for each of them.
    for (int i = 0; i <= elegido; ++i) {
        cbo->setCurrentIndex(i);
        emit cbo->activated(i);
    }
}

// Integer division drops the fraction: 390 pixels for the 52 letters give 7, not 7.5. Without a
// window the default font is measured.
int AnchoPromedioLetra(QWidget* frm)
{
    static const QString kLetras = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const QFontMetrics medidas = frm ? frm->fontMetrics() : QFontMetrics(QFont());
    return medidas.horizontalAdvance(kLetras) / 52;
}

// Counts the full item texts, hidden codes included. A longest item of 75 characters at 7 pixels
// asks for 7 × 73 = 511; two characters or fewer give no positive width and change nothing.
void AjustaAnchoLista(QWidget* frm, QComboBox* cbo)
{
    if (!cbo)
        return;
    int maximo = 0;
    for (int i = 0; i < cbo->count(); ++i)
        maximo = std::max(maximo, int(cbo->itemText(i).size()));
    fijaAncho(cbo, AnchoPromedioLetra(frm) * (maximo - 2));
}

void FijaAnchoLista(QWidget* frm, QComboBox* cbo, int nCaracteres)
{
    fijaAncho(cbo, AnchoPromedioLetra(frm) * (nCaracteres - 2));
}

// A main window framed at left 100 and 640 wide puts a 400-wide form at 100 + 120 = 220. A form
// larger than the main window gets a negative offset and overhangs it on both sides.
void CentraFormulario(QWidget* principal, QWidget* frm)
{
    if (!principal || !frm)
        return;
    const QRect marco = principal->frameGeometry();
    const int left = (marco.width() - frm->width()) / 2;
    const int top = (marco.height() - frm->height()) / 2;
    frm->move(marco.left() + left, marco.top() + top);
}

// The parameters take height before width. The special window states are removed first so that the
// geometry applies to the normal window, and each resize keeps the other dimension as it stands.
void UbicaFormulario(QWidget* frm, int left, int top, int height, int width)
{
    if (!frm)
        return;
    frm->setWindowState(frm->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    frm->move(ui::twipsToPixels(left), ui::twipsToPixels(top));
    frm->resize(frm->width(), ui::twipsToPixels(height));
    frm->resize(ui::twipsToPixels(width), frm->height());
}
