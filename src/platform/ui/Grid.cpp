#include "Grid.h"

#include "Units.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Strings.h"

#include <QDateTime>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTextLayout>

namespace ui {

void GridModel::setColumns(const QList<GridColumn>& columns)
{
    beginResetModel();
    columns_ = columns;
    endResetModel();
}

void GridModel::setRows(const QStringList& fieldNames, const QList<QVariantList>& rows)
{
    beginResetModel();
    fieldNames_ = fieldNames;
    rows_ = rows;
    endResetModel();
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

int GridModel::fieldPosition(const QString& field) const
{
    for (int i = 0; i < fieldNames_.size(); ++i)
        if (fieldNames_[i].compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int GridModel::sourceIndex(int column) const
{
    if (column < 0 || column >= columns_.size())
        return -1;
    const GridColumn& c = columns_[column];
    return c.field.isEmpty() ? c.fieldIndex : fieldPosition(c.field);
}

QVariant GridModel::rawValue(int row, int column) const
{
    const int src = sourceIndex(column);
    if (row < 0 || row >= rows_.size() || src < 0 || src >= rows_[row].size())
        return QVariant();
    return rows_[row][src];
}

QVariant GridModel::fieldValue(int row, const QString& field) const
{
    const int src = fieldPosition(field);
    if (row < 0 || row >= rows_.size() || src < 0 || src >= rows_[row].size())
        return QVariant();
    return rows_[row][src];
}

void GridModel::setCellFormatter(CellFormatter formatter)
{
    beginResetModel();
    formatter_ = std::move(formatter);
    endResetModel();
}

QString GridModel::columnText(int column, const QVariant& raw) const
{
    if (raw.isNull() || column < 0 || column >= columns_.size())
        return QString();
    const GridColumn& c = columns_[column];
    QString text;
    if (raw.typeId() == QMetaType::QDate) {
        text = rt::Format(raw.toDate(), QStringLiteral("dd/mm/yyyy"));
    } else if (raw.typeId() == QMetaType::QDateTime) {
        const QDateTime moment = raw.toDateTime();
        text = rt::Format(moment.date(), QStringLiteral("dd/mm/yyyy"));
        if (moment.time() != QTime(0, 0))
            text += u' ' + moment.time().toString(QStringLiteral("HH:mm:ss"));
    } else {
        text = raw.toString();
    }
    if (!c.valueItems.isEmpty()) {
        const QString code = text.trimmed();
        const auto it = c.valueItems.constFind(code);
        if (it != c.valueItems.constEnd())
            return it.value();
        rt::Decimal number;
        if (rt::ParseNumber(code, &number)) {
            rt::Decimal key;
            for (auto k = c.valueItems.constBegin(); k != c.valueItems.constEnd(); ++k)
                if (rt::ParseNumber(k.key(), &key) && key == number)
                    return k.value();
        }
    }
    if (!c.numberFormat.isEmpty())
        return rt::FormatValue(raw, c.numberFormat);
    return text;
}

QString GridModel::shownText(int row, int column) const
{
    QString text = columnText(column, rawValue(row, column));
    if (formatter_ && row >= 0 && row < rows_.size() && column >= 0 && column < columns_.size())
        return formatter_(row, column, rawValue(row, column), text);
    return text;
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (role == Qt::DisplayRole)
        return shownText(index.row(), index.column());
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(columns_[index.column()].alignment);
    if (role == Qt::UserRole)
        return rawValue(index.row(), index.column());
    return QVariant();
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Headings wrap at their blanks: a run of blanks is one break, not a gap inside a line.
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section >= 0 && section < columns_.size())
        return columns_[section].caption.simplified();
    return QAbstractTableModel::headerData(section, orientation, role);
}

namespace {

// Headings are measured bold: the style draws them so while a row is selected.
QFontMetrics headingMetrics(const QHeaderView* header)
{
    QFont bold = header->font();
    bold.setBold(true);
    return QFontMetrics(bold);
}

// The widest text of the same shape: each capital, small letter and digit replaced by the widest of
// its kind in the font, other signs kept.
QString widestOfShape(const QFontMetrics& metrics, const QString& text)
{
    auto widest = [&metrics](const QString& of) {
        QChar best = of.front();
        for (QChar c : of)
            if (metrics.horizontalAdvance(c) > metrics.horizontalAdvance(best))
                best = c;
        return best;
    };
    const QChar capital = widest(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZÑÁÉÍÓÚ"));
    const QChar small = widest(QStringLiteral("abcdefghijklmnopqrstuvwxyzñáéíóú"));
    const QChar digit = widest(QStringLiteral("0123456789"));
    QString r = text;
    for (QChar& c : r) {
        if (c.isDigit())
            c = digit;
        else if (c.isUpper())
            c = capital;
        else if (c.isLower())
            c = small;
    }
    return r;
}

} // namespace

Grid::Grid(QWidget* parent) : QTableView(parent), model_(new GridModel(this))
{
    setModel(model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->setDefaultSectionSize(twipsToPixels(255));
    // No row headings: numbered, they widened with each digit the count took (past 9 rows, past 99) and
    // pushed the last column out of the room the grid asked for. The current row shows by its colour.
    verticalHeader()->hide();
    // Room the grid has beyond its columns goes to the last one.
    horizontalHeader()->setStretchLastSection(true);
    connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit rowDoubleClicked(index.row());
    });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) { emit currentRowChanged(current.row()); });
}

void Grid::setColumns(const QList<GridColumn>& columns)
{
    model_->setColumns(columns);
    applyColumnLayout();
}

void Grid::setRows(const QStringList& fieldNames, const QList<QVariantList>& rows)
{
    model_->setRows(fieldNames, rows);
    applyColumnLayout();
    setCurrentRow(rows.isEmpty() ? -1 : 0);
}

void Grid::applyColumnLayout()
{
    const auto& cols = model_->columns();
    QHeaderView* header = horizontalHeader();
    const QFontMetrics metrics = headingMetrics(header);
    const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 2;
    widths_.clear();
    int rowLines = 1;
    for (int i = 0; i < cols.size(); ++i) {
        setColumnHidden(i, !cols[i].visible);
        // A heading wraps at its blanks, so a column is never narrower than its longest word.
        int widest = 0;
        for (const QString& word : cols[i].caption.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            widest = std::max(widest, metrics.horizontalAdvance(word));
        int width = std::max(twipsToPixels(cols[i].widthTwips), widest > 0 ? widest + margin : 0);
        // The longest text the column holds and every text of its value items show whole.
        const int lines = std::max(1, cols[i].lines);
        for (const QString& sample : cols[i].fitTexts)
            if (!sample.isEmpty())
                width = std::max(width, cellWidthFor(widestOfShape(fontMetrics(), sample), lines));
        for (const QString& item : cols[i].valueItems)
            width = std::max(width, cellWidthFor(item.trimmed(), lines));
        setColumnWidth(i, width);
        widths_.append(width);
        if (cols[i].visible)
            rowLines = std::max(rowLines, lines);
    }
    // Rows as high as the most lines a shown column's cells take.
    verticalHeader()->setDefaultSectionSize(twipsToPixels(255) + (rowLines - 1) * fontMetrics().height());
    fitHeader();
}

void Grid::fitHeader()
{
    // Headings on as many lines as the longest of them takes in its column.
    QHeaderView* header = horizontalHeader();
    header->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    header->setTextElideMode(Qt::ElideNone);
    const QFontMetrics metrics = headingMetrics(header);
    const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    int height = metrics.height();
    const auto& cols = model_->columns();
    for (int i = 0; i < cols.size(); ++i) {
        if (isColumnHidden(i))
            continue;
        const QRect room(0, 0, std::max(1, columnWidth(i) - margin), 10000);
        height = std::max(height, metrics.boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, cols[i].caption.simplified()).height());
    }
    header->setFixedHeight(height + margin + 2);
    updateGeometry();
}

QSize Grid::sizeHint() const
{
    // Wide enough for every shown column beside the vertical scroll bar.
    QSize size = QTableView::sizeHint();
    int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    // The row headings count before the grid is first shown too (a window grows to its content then).
    if (!verticalHeader()->isHidden())
        width += verticalHeader()->sizeHint().width();
    // The columns as laid out, not as the last one stretched into the room the grid was given.
    for (int i = 0; i < model_->columnCount(); ++i)
        if (!isColumnHidden(i))
            width += i < widths_.size() ? widths_.at(i) : columnWidth(i);
    size.setWidth(std::max(size.width(), width));
    return size;
}

int Grid::cellWidthFor(const QString& text, int lines) const
{
    // The item's text margins each side, as the delegate draws a cell, and the grid line.
    const int textMargin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const int oneLine = fontMetrics().horizontalAdvance(text);
    if (lines <= 1 || oneLine == 0)
        return oneLine + 2 * textMargin + 2;
    // The narrowest width at which the text, wrapped at its blanks as the delegate wraps it, takes at
    // most `lines` lines, none wider than the width (a word is never broken).
    auto fits = [&](int width) {
        QTextLayout layout(text, font());
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        int taken = 0;
        bool whole = true;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            whole = whole && line.naturalTextWidth() <= width;
            ++taken;
        }
        layout.endLayout();
        return whole && taken <= lines;
    };
    int low = oneLine / lines;
    int high = oneLine;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (fits(middle))
            high = middle;
        else
            low = middle + 1;
    }
    return high + 2 * textMargin + 2;
}

int Grid::currentRow() const
{
    const QModelIndex idx = currentIndex();
    return idx.isValid() ? idx.row() : -1;
}

void Grid::setCurrentRow(int row)
{
    if (row < 0 || row >= model_->rowCount()) {
        setCurrentIndex(QModelIndex());
        return;
    }
    int col = 0;
    while (col < model_->columnCount() && isColumnHidden(col))
        ++col;
    setCurrentIndex(model_->index(row, qMin(col, qMax(0, model_->columnCount() - 1))));
}

QVariant Grid::currentValue(int column) const
{
    return model_->rawValue(currentRow(), column);
}

QVariant Grid::currentField(const QString& field) const
{
    return model_->fieldValue(currentRow(), field);
}

} // namespace ui
