#pragma once
// frmAbout: what the program is for and what it needs.

#include <QWidget>

namespace qm {

class AboutWindow : public QWidget {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget* parent = nullptr);
};

}  // namespace qm
