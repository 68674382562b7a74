#pragma once
// The record pop-up (frmToolTip) and the schema pop-up (frmToolTip2): small
// borderless boxes over the main window's area that show a node's details
// near the pointer. They are plain child widgets, not windows of the area:
// showing one activates nothing and takes no focus, the pointer passes
// through them to what lies below, and the Window menu never lists them.
// A pop-up shown for a tree belongs to it (PopupOwnership).
// They have no behaviour of their own; the browser windows fill, place,
// show, hide and unload them. Each exists once for the whole run, made the
// first time anything touches it, even only to hide it.

#include "browse/model/NodePopupTexts.h"
#include "browse/widgets/PopupOwnership.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>

class QMdiArea;

namespace qm::browse {

class PopupWindow : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Record, Schema };
    PopupWindow(Kind kind, QMdiArea& area);

    // A label by its name (lblRecordname, lbltableid, ...); null when the
    // window has none of that name.
    QLabel* label(const QString& name) const;
    // Writes each named label's text (recordPopupTexts, schemaPopupTexts).
    void setLabelTexts(const PopupTexts& texts);

    // Left and top in twips of the main window's area, where its windows
    // have theirs.
    void moveTwips(int left, int top);
    QPoint placeTwips() const;
    // Shows the box above every window of the area.
    void Show();
    // Shows the box for a tree: just above the tree's window, and only until
    // the pointer leaves the tree or another window comes in front.
    void Show(QWidget& tree);
    void Hide();
    // The tree it is shown for; null when hidden or shown for none.
    const QWidget* shownFor() const { return ownership_.tree(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showBox();

    Kind kind_;
    PopupOwnership ownership_;
};

class PopupWindows {
public:
    explicit PopupWindows(QMdiArea& area) : area_(area) {}
    PopupWindows(const PopupWindows&) = delete;
    PopupWindows& operator=(const PopupWindows&) = delete;

    PopupWindow& frmToolTip() { return touch(toolTip_, PopupWindow::Kind::Record); }
    PopupWindow& frmToolTip2() { return touch(toolTip2_, PopupWindow::Kind::Schema); }
    bool isToolTipLoaded() const { return !toolTip_.isNull(); }
    bool isToolTip2Loaded() const { return !toolTip2_.isNull(); }
    // Ends the window; the next touch makes it again with empty labels.
    void unloadToolTip() { unload(toolTip_); }
    void unloadToolTip2() { unload(toolTip2_); }

private:
    PopupWindow& touch(QPointer<PopupWindow>& slot, PopupWindow::Kind kind);
    static void unload(QPointer<PopupWindow>& slot);

    QMdiArea& area_;
    QPointer<PopupWindow> toolTip_;
    QPointer<PopupWindow> toolTip2_;
};

}  // namespace qm::browse
