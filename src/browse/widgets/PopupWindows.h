#pragma once
// The record pop-up (frmToolTip) and the schema pop-up (frmToolTip2): small
// borderless windows inside the main window that show a node's details near
// the pointer. They have no behaviour of their own; the browser windows fill,
// place, show, hide and unload them. Each exists once for the whole run,
// made the first time anything touches it, even only to hide it.

#include "browse/model/NodePopupTexts.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>

class QMdiArea;

namespace qm::browse {

class PopupWindow : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Record, Schema };
    explicit PopupWindow(Kind kind);

    // A label by its name (lblRecordname, lbltableid, ...); null when the
    // window has none of that name.
    QLabel* label(const QString& name) const;
    // Writes each named label's text (recordPopupTexts, schemaPopupTexts).
    void setLabelTexts(const PopupTexts& texts);

    // Left and top in twips of the main window's area.
    void moveTwips(int left, int top);
    // Shows the window without blocking and without taking the focus.
    void Show();
    void Hide();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget& frame();
    Kind kind_;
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
