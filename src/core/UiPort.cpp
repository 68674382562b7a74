/*
 * Turns a classic numeric message-box style into a MessageBox by decoding two bit fields of the
 * number.
 */
#include "core/UiPort.h"

namespace qm {

MessageBox MessageBox::fromStyle(std::string text, std::string title, int style) {
    MessageBox box{std::move(text), std::move(title), Buttons::Ok, Icon::None};
    // Example: 36 is 32 + 4. The low nibble 4 gives Yes/No, and 36 & 0x70 is 32, which gives
    // Question. Values with no case keep OK and no icon.
    switch (style & 0x0F) {
    case 1: box.buttons = Buttons::OkCancel; break;
    case 2: box.buttons = Buttons::AbortRetryIgnore; break;
    case 3: box.buttons = Buttons::YesNoCancel; break;
    case 4: box.buttons = Buttons::YesNo; break;
    case 5: box.buttons = Buttons::RetryCancel; break;
    default: break;
    }
    switch (style & 0x70) {
    case 16: box.icon = Icon::Critical; break;
    case 32: box.icon = Icon::Question; break;
    case 48: box.icon = Icon::Exclamation; break;
    case 64: box.icon = Icon::Information; break;
    default: break;
    }
    return box;
}

}  // namespace qm
