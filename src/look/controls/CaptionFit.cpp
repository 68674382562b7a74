/*
 * Shrinks the font of labels and non-editable combo boxes until their caption fits. captionRoom
 * measures the width the caption needs against the width the control gives it. fitCaption records
 * the control's first point size as its design size, then steps down from it until the caption
 * fits, restoring the design size if none does. A label owning a PictureButton child may then
 * widen to its picture and try again. fitCaptions runs this over every label and combo box in a
 * window.
 */
#include "look/controls/CaptionFit.h"

#include "look/controls/ImageControl.h"
#include "look/controls/PictureButton.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace qm::look {

namespace {

constexpr double kStepPoints = 0.25;
constexpr double kMostPoints = 1.5;
// The point size a control had before its first fit; every later fit starts from it, so repeated
// fits never shrink the caption further.
constexpr const char* kDesignSize = "designPointSize";
// Between a widened button caption and the edge of its picture.
constexpr int kButtonEdge = 2;

// Multi-line text needs the width of its widest line, measured in fractional pixels.
double widestLine(const QFontMetricsF& metrics, const QString& text) {
    double widest = 0;
    for (const QString& line : text.split('\n')) widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// Where a control drawn over a left-aligned label covers its right end, the
// label's text ends where that control begins.
int uncoveredWidth(const QLabel& label) {
    // Example: a label spanning x 10 to 109, with a later sibling starting at x 80 and reaching
    // past 109 across the label's middle row, leaves 70 pixels.
    const QWidget* parent = label.parentWidget();
    const QRect own = label.geometry();
    int width = own.width();
    if (!parent || !(label.alignment() & Qt::AlignLeft)) return width;
    const QObjectList& siblings = parent->children();
    // Siblings after the label are drawn over it.
    for (qsizetype i = siblings.indexOf(const_cast<QLabel*>(&label)) + 1; i < siblings.size(); ++i) {
        const auto* sibling = qobject_cast<const QWidget*>(siblings[i]);
        if (!sibling || sibling->isWindow() || !sibling->isVisibleTo(parent)) continue;
        const QRect over = sibling->geometry();
        // A sibling counts as on the same line only if it spans the label's vertical middle.
        const bool sameLine = over.top() < own.center().y() && over.bottom() > own.center().y();
        if (sameLine && over.left() > own.left() && over.left() <= own.right() && over.right() >= own.right())
            width = std::min(width, over.left() - own.left());
    }
    return width;
}

std::optional<CaptionRoom> labelRoom(const QLabel& label) {
    // Word-wrapped and rich-text labels are left out, since their width cannot be taken from
    // single lines of plain text.
    if (label.text().isEmpty() || label.wordWrap() || label.textFormat() == Qt::RichText ||
        (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text())))
        return std::nullopt;
    const QMargins margins = label.contentsMargins();
    const int indent = std::max(label.indent(), 0);
    // The room is the uncovered width less the contents margins on both sides, the margin counted
    // twice, and the indent, with a negative indent counted as zero.
    const double available =
        uncoveredWidth(label) - margins.left() - margins.right() - 2.0 * label.margin() - indent;
    return CaptionRoom{widestLine(QFontMetricsF(label.font()), label.text()), available};
}

std::optional<CaptionRoom> comboRoom(const QComboBox& combo) {
    // Empty lists and editable lists have no caption to fit.
    if (combo.count() == 0 || combo.isEditable()) return std::nullopt;
    const QFontMetricsF metrics(combo.font());
    double widest = 0;
    for (int i = 0; i < combo.count(); ++i) widest = std::max(widest, metrics.horizontalAdvance(combo.itemText(i)));
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.editable = false;
    option.frame = combo.hasFrame();
    // The style gives the edit field's rectangle, so the arrow's width is left out of the room.
    const QRect field = combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo);
    // The style draws the chosen text one pixel in from each side of the field.
    return CaptionRoom{widest, field.width() - 2.0};
}

// The first call records the current point size; later calls return the recorded size even if the
// font has changed since.
double designSize(QWidget& control) {
    const QVariant kept = control.property(kDesignSize);
    if (kept.isValid()) return kept.toDouble();
    const double size = control.font().pointSizeF();
    control.setProperty(kDesignSize, size);
    return size;
}

bool fitFromDesignSize(QWidget& control) {
    const double design = designSize(control);
    // A font sized in pixels reports a point size of -1, so it is not stepped; the result only
    // says whether the caption already fits.
    if (design <= 0) return captionRoom(control).value_or(CaptionRoom{}).fits();
    QFont font = control.font();
    // Seven sizes are tried, from the design size down to design minus 1.5 in 0.25 steps; the 1e-9
    // keeps the last one in.
    for (double size = design; size >= design - kMostPoints - 1e-9; size -= kStepPoints) {
        font.setPointSizeF(size);
        control.setFont(font);
        const auto room = captionRoom(control);
        // A control whose caption can no longer be measured counts as fitted.
        if (!room || room->fits()) return true;
    }
    // When no size fits, the design size comes back rather than the smallest one tried.
    font.setPointSizeF(design);
    control.setFont(font);
    return false;
}

}  // namespace

std::optional<CaptionRoom> captionRoom(const QWidget& control) {
    if (const auto* label = qobject_cast<const QLabel*>(&control)) return labelRoom(*label);
    if (const auto* combo = qobject_cast<const QComboBox*>(&control)) return comboRoom(*combo);
    return std::nullopt;
}

bool fitCaption(QWidget& control) {
    const auto room = captionRoom(control);
    if (!room) return true;
    // A control that fits and was never fitted is left alone, with no design size recorded; once a
    // size is recorded, every fit restarts from it.
    if (room->fits() && !control.property(kDesignSize).isValid()) return true;
    if (fitFromDesignSize(control)) return true;

    // A button's caption may cover its whole picture but the edge.
    auto* label = qobject_cast<QLabel*>(&control);
    const auto* button = label ? label->findChild<PictureButton*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    // Widening applies only when the button's picture shares the label's parent, so both
    // rectangles are in the same coordinates.
    if (!button || button->picture().parentWidget() != label->parentWidget()) return false;
    const QRect picture = button->picture().geometry().adjusted(kButtonEdge, 0, -kButtonEdge, 0);
    // Example: a picture at x 20, 80 wide, becomes x 22, 76 wide, so a label 60 wide moves to x 22
    // and widens to 76; a picture no wider than the label gives no more room.
    if (picture.width() <= label->width()) return false;
    label->setGeometry(picture.left(), label->y(), picture.width(), label->height());
    return fitFromDesignSize(*label);
}

void fitCaptions(QWidget& window) {
    for (QWidget* control : window.findChildren<QWidget*>()) {
        // Children that are windows of their own are skipped.
        if (control->isWindow()) continue;
        if (qobject_cast<QLabel*>(control) || qobject_cast<QComboBox*>(control)) fitCaption(*control);
    }
}

}  // namespace qm::look
