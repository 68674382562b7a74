/*
 * Keeps a choice-only list of data-source names loaded from its lister under the current driver
 * filter.
 */
#include "sql/windows/DsnCombo.h"

#include "look/skin/Twips.h"

namespace qm::sql {

namespace {
constexpr int kHeightTwips = 315;
}

DsnCombo::DsnCombo(DataSourceLister lister, QWidget* parent) : QComboBox(parent), lister_(std::move(lister)) {
    setObjectName("cboDSN");
    setEditable(false);
    setFixedHeight(look::twipsToPixels(kHeightTwips));
}

void DsnCombo::setDSN(const QString& name) {
    // findText gives -1 for a name not listed, so an unknown name chooses nothing, just as an
    // empty one does.
    setCurrentIndex(name.isEmpty() ? -1 : findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void DsnCombo::Refresh() {
    const QString kept = DSN();
    clear();
    // When the lister throws, the list is already cleared and setDSN is never reached, so nothing
    // stays chosen.
    for (const std::string& name : lister_(filter_.toStdString())) addItem(QString::fromStdString(name));
    setDSN(kept);
}

void DsnCombo::setDriverFilter(const QString& filter) {
    // The filter is stored before Refresh, so it is kept even when the reload throws.
    filter_ = filter;
    Refresh();
}

}  // namespace qm::sql
