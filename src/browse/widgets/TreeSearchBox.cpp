/*
 * Ties a line edit, a caption label and the tree's nodes to one TreeSearch. Text changes go to
 * Text1_Change, focus-in lets TreeSearch rewrite the text, focus-out upper-cases it, and the
 * button runs the search. After a change or a search, the caption shows the search's mode.
 */
#include "browse/widgets/TreeSearchBox.h"

#include "browse/widgets/TreeViewNodes.h"
#include "core/ShellWindows.h"
#include "core/TextUtil.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>

namespace qm::browse {

TreeSearchBox::TreeSearchBox(QLineEdit& text1, QLabel& caption, TreeViewNodes& tree, Hooks hooks)
    : QObject(&text1), text1_(text1), caption_(caption), tree_(tree), hooks_(std::move(hooks)) {
    text1_.installEventFilter(this);
    connect(&text1_, &QLineEdit::textChanged, this, [this] {
        search_.Text1_Change();
        showMode();
    });
}

bool TreeSearchBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &text1_) return false;
    if (event->type() == QEvent::FocusIn) {
        const QString text = QString::fromStdString(TreeSearch::Text1_GotFocus(text1_.text().toStdString()));
        // Written back only when it differs, since setText fires textChanged and so Text1_Change.
        if (text != text1_.text()) text1_.setText(text);
    } else if (event->type() == QEvent::FocusOut) {
        // An unchanged text is not written back, so leaving the box keeps
        // a search under way.
        const QString upper = QString::fromStdString(toUpperAscii(text1_.text().toStdString()));
        if (upper != text1_.text()) text1_.setText(upper);
    }
    // Never consumes focus events, so the line edit still gains and loses focus as usual.
    return false;
}

void TreeSearchBox::BrisleButton1_Click() {
    if (hooks_.hidePopup) hooks_.hidePopup();
    // The busy scope, when the hook gives one, lasts until the search returns.
    const std::unique_ptr<BusyScope> busy = hooks_.busy ? hooks_.busy() : nullptr;
    search_.BrisleButton1_Click(text1_.text().toStdString(), tree_.tree(), tree_, hooks_.ui);
    showMode();
}

void TreeSearchBox::showMode() { caption_.setText(QString::fromStdString(search_.caption())); }

}  // namespace qm::browse
