#pragma once
// Counts every change of a widget's window state (minimised, maximised,
// normal), for tests of windows that must or must not change it.

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace qm::test {

class WindowStateChanges : public QObject {
public:
    explicit WindowStateChanges(QWidget& widget) { widget.installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::WindowStateChange) ++count;
        return false;
    }
};

}  // namespace qm::test
