/*
 * Adapts UiPort message and input requests to QMessageBox and QInputDialog, translating the port's
 * button sets, icons and answers to Qt's enums and back. show builds a modal box from a MessageBox
 * and maps the pressed button to an Answer. Any result it cannot map falls back to the refusing
 * answer of the set shown. input returns the typed text, or nothing when the dialog is cancelled.
 * Both dialogs are parented to the stored window and get their texts with CR LF turned into LF.
 */
#include "core/ui/QtUiPort.h"

#include <QInputDialog>
#include <QMessageBox>

namespace qm {

namespace {

// Texts use CR LF between lines; Qt wants LF alone.
QString displayText(const std::string& text) {
    QString s = QString::fromStdString(text);
    // Pairs are replaced before lone CRs so a CR LF does not become two breaks; for example
    // "a\r\nb\rc" becomes "a\nb\nc".
    s.replace("\r\n", "\n");
    s.replace('\r', '\n');
    return s;
}

QMessageBox::StandardButtons buttonsOf(Buttons b) {
    switch (b) {
    case Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::AbortRetryIgnore: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case Buttons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    // Ok, and any value outside the listed cases, gives the single Ok button.
    case Buttons::Ok: break;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon iconOf(Icon i) {
    switch (i) {
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Exclamation: return QMessageBox::Warning;
    case Icon::Information: return QMessageBox::Information;
    case Icon::None: break;
    }
    // None, and any unlisted value, shows no icon.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton buttonOf(Answer a) {
    switch (a) {
    case Answer::Cancel: return QMessageBox::Cancel;
    case Answer::Abort: return QMessageBox::Abort;
    case Answer::Retry: return QMessageBox::Retry;
    case Answer::Ignore: return QMessageBox::Ignore;
    case Answer::Yes: return QMessageBox::Yes;
    case Answer::No: return QMessageBox::No;
    case Answer::Ok: break;
    }
    return QMessageBox::Ok;
}

// The answer that goes ahead with nothing: a box ended by the program
// rather than by the user (the program is ending) gives this one.
Answer refusingAnswer(Buttons b) {
    switch (b) {
    case Buttons::OkCancel:
    case Buttons::YesNoCancel:
    case Buttons::RetryCancel: return Answer::Cancel;
    // A set without Cancel or No refuses with Abort; Ok alone can only answer Ok.
    case Buttons::AbortRetryIgnore: return Answer::Abort;
    case Buttons::YesNo: return Answer::No;
    case Buttons::Ok: break;
    }
    return Answer::Ok;
}

Answer answerOf(int button, Buttons buttons) {
    switch (button) {
    case QMessageBox::Cancel: return Answer::Cancel;
    case QMessageBox::Abort: return Answer::Abort;
    case QMessageBox::Retry: return Answer::Retry;
    case QMessageBox::Ignore: return Answer::Ignore;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Ok: return Answer::Ok;
    // Any other exec result falls back to the refusing answer of the set shown, for example No for
    // YesNo.
    default: return refusingAnswer(buttons);
    }
}

}  // namespace

Answer QtUiPort::show(const MessageBox& box) {
    QMessageBox dialog(iconOf(box.icon), QString::fromStdString(box.title), displayText(box.text),
                       buttonsOf(box.buttons), parent_);
    // Only an explicit default is set; otherwise the dialog keeps Qt's own choice of default
    // button.
    if (box.defaultButton) dialog.setDefaultButton(buttonOf(*box.defaultButton));
    // Closing a box without a Cancel button answers with its first button.
    return answerOf(dialog.exec(), box.buttons);
}

std::optional<std::string> QtUiPort::input(const std::string& prompt, const std::string& title,
                                           const std::string& defaultText) {
    bool ok = false;
    const QString text = QInputDialog::getText(parent_, QString::fromStdString(title), displayText(prompt),
                                               QLineEdit::Normal, QString::fromStdString(defaultText), &ok);
    // ok is false when the dialog is cancelled, so cancelling gives nullopt while an accepted
    // empty field gives an empty string.
    if (!ok) return std::nullopt;
    return text.toStdString();
}

}  // namespace qm
