#pragma once
// ViewIDMSReport: shows the report file as plain text.

#include <QWidget>

#include <filesystem>

class QPlainTextEdit;

namespace qm {

class ReportViewer : public QWidget {
    Q_OBJECT
public:
    explicit ReportViewer(QWidget* parent = nullptr);
    // Loads the file's bytes as Latin-1 text; false when it cannot be read.
    bool loadFile(const std::filesystem::path& path);
    QString text() const;

private:
    QPlainTextEdit* RichTextBox1_;
};

}  // namespace qm
