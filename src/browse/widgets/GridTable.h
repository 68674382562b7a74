#pragma once
// A browse grid on screen: a table whose header row and data rows show a
// TextGrid, its columns sized in the window's font (regular Verdana 6 pt).

#include "browse/model/ColumnSizing.h"
#include "browse/model/TextGrid.h"

#include <QTableWidget>

namespace qm::browse {

class GridTable : public QTableWidget {
    Q_OBJECT
public:
    GridTable(const QString& name, const QString& tip, double pointSize, QWidget* parent);

    // Shows the grid's cells; the current cell stays where it was.
    void showGrid(const TextGrid& grid);
    // Sizes the columns to the grid's texts and lets the user drag them.
    void sizeColumns(const TextGrid& grid, const ColumnSizing& sizing);
    // The text of the current data cell; "" when there is none.
    QString currentText() const;
    // Column widths in twips, as last sized.
    const std::vector<std::int32_t>& widthsTwips() const { return widths_; }

private:
    std::vector<std::int32_t> widths_;
};

}  // namespace qm::browse
