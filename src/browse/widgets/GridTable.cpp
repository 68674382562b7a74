/*
 * Shows a TextGrid in a read-only table that selects one cell at a time. Grid row 0 becomes the
 * header labels, and grid rows 1 onward become table rows 0 onward. Columns are measured in
 * regular Verdana 6 pt while the cells use bold Verdana at the given size.
 */
#include "browse/widgets/GridTable.h"

#include "look/chrome/ChromeFonts.h"
#include "look/skin/Twips.h"

#include <QFontMetricsF>
#include <QHeaderView>

namespace qm::browse {

GridTable::GridTable(const QString& name, const QString& tip, double pointSize, QWidget* parent)
    : QTableWidget(parent) {
    setObjectName(name);
    setToolTip(tip);
    setFont(look::verdanaFont(pointSize, true));
    horizontalHeader()->setFont(look::verdanaFont(pointSize, true));
    verticalHeader()->hide();
    // Rows are 240 twips high, converted to pixels.
    verticalHeader()->setDefaultSectionSize(look::twipsToPixels(240));
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(false);
    // One empty cell stands until a grid is shown.
    setColumnCount(1);
    setRowCount(1);
}

void GridTable::showGrid(const TextGrid& grid) {
    setUpdatesEnabled(false);
    setColumnCount(grid.cols());
    // A grid of 4 rows and 3 columns gives 3 table rows, with grid cell (2,1) going to table cell
    // (1,1).
    setRowCount(grid.rows() - 1);
    QStringList headers;
    for (std::int32_t c = 0; c < grid.cols(); ++c) headers << QString::fromStdString(grid.text(0, c));
    setHorizontalHeaderLabels(headers);
    for (std::int32_t r = 1; r < grid.rows(); ++r)
        for (std::int32_t c = 0; c < grid.cols(); ++c) {
            const QString text = QString::fromStdString(grid.text(r, c));
            // Existing items are given new text rather than replaced; new items are made only
            // where a cell has none.
            if (QTableWidgetItem* cell = item(r - 1, c))
                cell->setText(text);
            else
                setItem(r - 1, c, new QTableWidgetItem(text));
        }
    setUpdatesEnabled(true);
}

void GridTable::sizeColumns(const TextGrid& grid, const ColumnSizing& sizing) {
    // Painting waits until every column is sized. (Hiding instead would move
    // a focused grid's current cell.)
    setUpdatesEnabled(false);
    // Widths are measured in the window's font, not the grid's bold one.
    const QFontMetricsF metrics(look::verdanaFont(6, false));
    widths_ = columnWidths(grid, sizing, [&metrics](const std::string& text) {
        // The width in pixels times twips per pixel gives twips; widths_ keeps twips, converted
        // back to pixels for setColumnWidth.
        return metrics.horizontalAdvance(QString::fromStdString(text)) * look::kTwipsPerPixel;
    });
    for (std::size_t c = 0; c < widths_.size(); ++c)
        setColumnWidth(static_cast<int>(c), look::twipsToPixels(widths_[c]));
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    setUpdatesEnabled(true);
}

QString GridTable::currentText() const {
    const QTableWidgetItem* cell = currentItem();
    // With no current item the text is an empty QString.
    return cell ? cell->text() : QString();
}

}  // namespace qm::browse
