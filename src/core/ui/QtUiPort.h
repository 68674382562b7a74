#pragma once
// Message boxes, questions and input boxes shown with Qt dialogs.

#include "core/UiPort.h"

class QWidget;

namespace qm {

class QtUiPort : public UiPort {
public:
    // parent: the window the dialogs are centred on (may be null).
    explicit QtUiPort(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    Answer show(const MessageBox& box) override;
    std::optional<std::string> input(const std::string& prompt, const std::string& title,
                                     const std::string& defaultText) override;

private:
    QWidget* parent_;
};

}  // namespace qm
