#include "browse/widgets/ListBoxHScroll.h"

#include <QListWidget>

namespace qm::browse {

void CLBHScroll::Init(QListWidget* list) {
    list_ = list;
    list_->clear();
}

void CLBHScroll::AddItem(const QString& text) {
    // The list widens its scroll range to its widest line by itself, leaving
    // room for the vertical bar.
    list_->addItem(text);
    list_->scrollToBottom();
}

}  // namespace qm::browse
