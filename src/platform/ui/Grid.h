#pragma once

#include <QAbstractTableModel>
#include <QMap>
#include <QTableView>
#include <QVariant>

#include <functional>

namespace ui {

// One column of a grid: which field of the rows it shows and how.
struct GridColumn {
    QString field; // field name of the rows (case-insensitive); empty: use fieldIndex
    int fieldIndex = -1;
    QString caption;
    int widthTwips = 1200;
    bool visible = true;
    QString numberFormat; // Format pattern applied to the shown text; empty: shown as stored
    // Stored code (trimmed) -> shown text; the raw value stays readable. A numeric code also matches
    // the same number written otherwise ("06" and 6 both find the item "6").
    QMap<QString, QString> valueItems;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    // Samples of the longest texts the column holds (a name of 40 letters, a RUC of 11 digits, the
    // widest amount its entry takes and the widest negative one, signs and separators included): the
    // column is made wide enough to show each whole with each letter and digit the widest of its kind
    // (a stored name may be all wide letters), as every text of its value items. Empty: the width
    // above. A column of amounts names its widest amounts here.
    QStringList fitTexts;
    // The lines a cell may take, its text wrapped at its blanks: the column is made only as wide as its
    // longest text and its items need in that many lines, and the rows as high as the column needs.
    // Only for texts whose words are known (the items of a fixed list): a typed name may be one word.
    int lines = 1;
};

// Read-only table model over rows copied from a recordset (or any row source).
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The text of a cell as the old FormatText event left it: called with the row, the column, the raw
    // value and the text the column's settings give; returns the text to show.
    using CellFormatter = std::function<QString(int row, int column, const QVariant& raw, const QString& text)>;
    void setCellFormatter(CellFormatter formatter);

    void setColumns(const QList<GridColumn>& columns);
    const QList<GridColumn>& columns() const { return columns_; }
    void setRows(const QStringList& fieldNames, const QList<QVariantList>& rows);

    [[nodiscard]] int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    [[nodiscard]] QVariant rawValue(int row, int column) const;
    [[nodiscard]] QVariant fieldValue(int row, const QString& field) const;
    [[nodiscard]] QString shownText(int row, int column) const;
    [[nodiscard]] int fieldPosition(const QString& field) const;

private:
    [[nodiscard]] int sourceIndex(int column) const;

    [[nodiscard]] QString columnText(int column, const QVariant& raw) const;

    QList<GridColumn> columns_;
    CellFormatter formatter_;
    QStringList fieldNames_;
    QList<QVariantList> rows_;
};

// Grid bound to a row source: captions, widths, hidden columns, number formats, value items, the
// current row with its raw values, AbsolutePosition and a double-click signal. Its headings wrap at
// their blanks and the heading row is as high as the longest of them needs; a column is never
// narrower than the longest word of its heading. The rows have no headings: the width the grid asks for
// (its columns and the vertical scroll bar) shows every column however many rows it holds.
class Grid : public QTableView {
    Q_OBJECT
public:
    explicit Grid(QWidget* parent = nullptr);

    void setColumns(const QList<GridColumn>& columns);
    // Rebinds the grid to new rows; the current row goes to the first row (none when empty).
    void setRows(const QStringList& fieldNames, const QList<QVariantList>& rows);

    GridModel* gridModel() const { return model_; }
    [[nodiscard]] int rowCount() const { return model_->rowCount(); }
    [[nodiscard]] int currentRow() const; // -1 when there is no row
    void setCurrentRow(int row);
    // 0-based position of the current row, as a recordset's AbsolutePosition; -1 without rows.
    [[nodiscard]] int absolutePosition() const { return currentRow(); }
    void setAbsolutePosition(int row) { setCurrentRow(row); }
    [[nodiscard]] QVariant currentValue(int column) const;
    [[nodiscard]] QVariant currentField(const QString& field) const;
    [[nodiscard]] QString shownText(int row, int column) const { return model_->shownText(row, column); }
    void setCellFormatter(GridModel::CellFormatter formatter) { model_->setCellFormatter(std::move(formatter)); }

    // Wide enough to show every shown column.
    [[nodiscard]] QSize sizeHint() const override;
    // The width a cell needs to show `text` whole in this grid, on one line or wrapped at its blanks
    // on at most `lines` lines.
    int cellWidthFor(const QString& text, int lines = 1) const;

signals:
    void rowDoubleClicked(int row);
    void currentRowChanged(int row);

private:
    void applyColumnLayout();
    void fitHeader();

    GridModel* model_;
    QList<int> widths_; // of the columns as laid out
};

} // namespace ui
