/*
 * Shows a report file read-only in a skinned 850 x 510 window, in one fixed-pitch, unwrapped text
 * box. loadFile replaces the box's text with the file's bytes, and text returns what is shown.
 */
#include "shell/ReportViewer.h"

#include "core/TextUtil.h"
#include "look/skin/WindowSize.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace qm {

ReportViewer::ReportViewer(look::LookContext& look)
    : SkinnedWindow(look, "ViewIDMSReport", look::kSize850x510, "IDMS Report View"),
      RichTextBox1_(new QPlainTextEdit(this)) {
    RichTextBox1_->setObjectName("RichTextBox1");
    RichTextBox1_->setReadOnly(true);
    // Without wrapping, long report lines scroll sideways instead of breaking the columns.
    RichTextBox1_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // A print image lines up only in a fixed-pitch font.
    RichTextBox1_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 40, 8, 8);
    layout->addWidget(RichTextBox1_);
}

bool ReportViewer::loadFile(const std::filesystem::path& path) {
    std::string bytes;
    // A file that cannot be read leaves the previous text in place.
    if (!readWholeFile(path, bytes)) return false;
    // Each byte becomes one character, so any file loads without a decoding failure.
    RichTextBox1_->setPlainText(QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return true;
}

QString ReportViewer::text() const { return RichTextBox1_->toPlainText(); }

}  // namespace qm
