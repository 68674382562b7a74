/*
 * Shows Qt's colour dialog from the kept colour, keeping the pick only when valid.
 */
#include "look/settings/ColourDialog.h"

#include <QColorDialog>

namespace qm::look {

bool ColourDialog::showColor(QWidget* parent) {
    const QColor chosen = QColorDialog::getColor(color_, parent);
    if (!chosen.isValid()) return false;
    color_ = chosen;
    return true;
}

}  // namespace qm::look
