#pragma once
// CLBHScroll: fills a list line by line, its horizontal scroll range as wide
// as its widest line and its newest line in view.

#include <QPointer>
#include <QString>

#include <QListWidget>

namespace qm::browse {

class CLBHScroll {
public:
    // Binds the list and empties it.
    void Init(QListWidget* list);
    void AddItem(const QString& text);

private:
    QPointer<QListWidget> list_;
};

}  // namespace qm::browse
