#pragma once
// ViewIDMSReport: shows the report file as plain text.

#include "look/chrome/SkinnedWindow.h"

#include <filesystem>

class QPlainTextEdit;

namespace qm {

class ReportViewer : public look::SkinnedWindow {
    Q_OBJECT
public:
    explicit ReportViewer(look::LookContext& look);
    // Loads the file's bytes as Latin-1 text; false when it cannot be read.
    bool loadFile(const std::filesystem::path& path);
    QString text() const;

private:
    QPlainTextEdit* RichTextBox1_;
};

}  // namespace qm
