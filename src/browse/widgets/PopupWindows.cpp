/*
 * Builds the two pop-up boxes as fixed-size children of the area's viewport, lays out their labels
 * from twip tables, paints their frame and dividers, and makes each box lazily. All places and
 * sizes are in twips, turned into pixels by px. A box shown for a tree leaves its stacking and
 * hiding to its PopupOwnership, while the plain Show drops that watch and raises the box.
 */
#include "browse/widgets/PopupWindows.h"

#include <QMdiArea>
#include <QPainter>

#include <span>

namespace qm::browse {

namespace {

// Rounds twips to pixels at 15 twips a pixel: px(3105) is 3112 / 15 = 207, and px(255) is 262 / 15
// = 17.
constexpr int px(int twips) { return (twips + 7) / 15; }

const QColor kBackground(255, 254, 227);
const QColor kText(255, 0, 0);

struct LabelPlace {
    const char* name;
    int left, top, width;  // twips; width 0: sized to its text
};

constexpr LabelPlace kRecordLabels[] = {
    {"lblRecordname", 240, 120, 2415}, {"lbltableid", 120, 600, 615},  {"lbldn", 960, 600, 495},
    {"lblreclen", 1680, 600, 375},     {"lblrecmode", 2280, 600, 735}, {"lblreckey", 120, 1080, 2175},
    {"lblDN2", 2715, 1110, 0},         {"lblareaname", 240, 1560, 2415},
};

constexpr LabelPlace kSchemaLabels[] = {
    {"lblRecordname", 120, 120, 2895},
    {"lblschemaVersion", 120, 600, 2775},
    {"lblSchemaRelease", 120, 1080, 2775},
    {"lblschemadate", 120, 1560, 2775},
};

}  // namespace

PopupWindow::PopupWindow(Kind kind, QMdiArea& area)
    : QWidget(area.viewport()), kind_(kind), ownership_(*this, area) {
    setObjectName(kind == Kind::Record ? "frmToolTip" : "frmToolTip2");
    // Among the area's windows, so that a window in front of its tree's
    // window lies in front of it too.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    setFixedSize(px(3105), px(1935));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kBackground);
    colours.setColor(QPalette::WindowText, kText);
    setPalette(colours);
    setAutoFillBackground(true);
    QFont font("Verdana");
    font.setPointSizeF(6.75);
    font.setBold(true);
    setFont(font);

    const bool record = kind == Kind::Record;
    for (const LabelPlace& place : record ? std::span<const LabelPlace>(kRecordLabels)
                                          : std::span<const LabelPlace>(kSchemaLabels)) {
        auto* label = new QLabel(this);
        label->setObjectName(place.name);
        label->setAlignment(record ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
        // A placed width gives a fixed label 17 pixels high; width 0 (lblDN2 only) is just moved
        // here and sized to its text in showBox.
        if (place.width > 0) {
            label->setGeometry(px(place.left), px(place.top), px(place.width), px(255));
        } else {
            label->move(px(place.left), px(place.top));
            label->setAttribute(Qt::WA_TranslucentBackground);
        }
    }
}

// Only direct children are searched; an unknown name gives null, which setLabelTexts skips.
QLabel* PopupWindow::label(const QString& name) const {
    return findChild<QLabel*>(name, Qt::FindDirectChildrenOnly);
}

void PopupWindow::setLabelTexts(const PopupTexts& texts) {
    for (const auto& [name, text] : texts)
        if (QLabel* l = label(QString::fromStdString(name))) l->setText(QString::fromStdString(text));
}

void PopupWindow::moveTwips(int left, int top) { move(px(left), px(top)); }

// Multiplies back by 15, so a round trip can shift: moveTwips(100, 100) moves to 7 pixels, which
// read back as 105 twips.
QPoint PopupWindow::placeTwips() const { return pos() * 15; }

// Drops any tree's watch first, so nothing hides or restacks this box until it is next shown for a
// tree.
void PopupWindow::Show() {
    ownership_.release();
    showBox();
    raise();
}

void PopupWindow::Show(QWidget& tree) {
    ownership_.showFor(tree);
    showBox();
}

void PopupWindow::showBox() {
    if (QLabel* dn = label("lblDN2")) dn->adjustSize();
    show();
}

void PopupWindow::Hide() { hide(); }

void PopupWindow::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QPainter p(this);
    p.setPen(palette().color(QPalette::Text));
    // The border is px(3075) - 1 = 204 pixels wide, and the rows split at 32, 64 and 96 pixels;
    // record boxes add dividers in the second and third bands.
    p.drawRect(0, 0, px(3075) - 1, px(1935) - 1);
    for (int y : {480, 960, 1440}) p.drawLine(0, px(y), px(3080), px(y));
    if (kind_ == Kind::Record) {
        for (int x : {840, 1560, 2160}) p.drawLine(px(x), px(480), px(x), px(960));
        p.drawLine(px(2400), px(960), px(2400), px(1440));
    }
}

PopupWindow& PopupWindows::touch(QPointer<PopupWindow>& slot, PopupWindow::Kind kind) {
    if (!slot) slot = new PopupWindow(kind, area_);
    return *slot;
}

void PopupWindows::unload(QPointer<PopupWindow>& slot) {
    if (!slot) return;
    // Ended later, never at once: a window being closed may still hold it.
    slot->hide();
    slot->deleteLater();
    // Emptied now, not when the deletion runs, so isToolTipLoaded reports false at once.
    slot = nullptr;
}

}  // namespace qm::browse
