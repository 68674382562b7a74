#pragma once
// Turns a widget's mouse presses and releases into the events the chrome
// answers: pressed and released with their button, and clicked: a left
// press and release on the same enabled control. A disabled control
// reports nothing.

#include "look/controls/ButtonLook.h"

#include <QObject>

class QWidget;

namespace qm::look {

class ClickTracker : public QObject {
    Q_OBJECT
public:
    // Watches the widget for as long as it lives.
    explicit ClickTracker(QWidget& widget);

signals:
    void pressed(qm::look::MouseButton button);
    void released(qm::look::MouseButton button);
    void clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& widget_;
    bool leftPressed_ = false;
};

}  // namespace qm::look
