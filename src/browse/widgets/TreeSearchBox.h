#pragma once
// The search box of a tree window and its SEARCH / NEXT button: ties the
// text box's change, focus-in and focus-out and the button's click to a
// TreeSearch over the window's tree, and keeps the button's caption.

#include "browse/model/TreeSearch.h"

#include <QObject>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;

namespace qm {
class BusyScope;
class UiPort;
}  // namespace qm

namespace qm::browse {

class TreeViewNodes;

class TreeSearchBox : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        UiPort& ui;
        std::function<std::unique_ptr<BusyScope>()> busy;
        // Hides the record pop-up.
        std::function<void()> hidePopup;
    };

    TreeSearchBox(QLineEdit& text1, QLabel& caption, TreeViewNodes& tree, Hooks hooks);

    void BrisleButton1_Click();
    const TreeSearch& search() const { return search_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showMode();

    QLineEdit& text1_;
    QLabel& caption_;
    TreeViewNodes& tree_;
    Hooks hooks_;
    TreeSearch search_;
};

}  // namespace qm::browse
