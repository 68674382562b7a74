#pragma once
// Moves a child window of the main window's area when the user drags its
// body with the left button alone. A press on a control (a label, a
// picture, a disabled control) does not drag, unless the control is named
// as a drag handle. The cursor stays inside the area while it carries the
// window.

#include <QObject>
#include <QPoint>
#include <QSet>

class QMouseEvent;
class QWidget;

namespace qm::look {

class BodyDrag : public QObject {
    Q_OBJECT
public:
    // The body's frame in the area (its parent window) is what moves.
    explicit BodyDrag(QWidget& body);

    // A control that drags the window like its body.
    void dragFrom(QWidget& control);

signals:
    // The frame's new top-left corner in the area, in pixels.
    void moved(QPoint topLeft);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* frame() const;
    bool pressStartsDrag(const QPoint& posInBody) const;
    QPoint cursorInArea(const QPointF& globalPos) const;
    void handle(const QMouseEvent& event, bool armed);
    void DragForm(const QPointF& globalPos, Qt::MouseButtons buttons);

    QWidget& body_;
    QSet<QWidget*> handles_;
    bool armed_ = false;
    bool dragging_ = false;
    QPoint grabOffset_;
};

}  // namespace qm::look
