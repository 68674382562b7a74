#pragma once
// Finding a stencil by name (an open one, or the built-in one opened
// read-only and docked), and the message box those routines show only while
// the application's alerts are not answered automatically.

#include "core/UiPort.h"

#include <string>
#include <string_view>

namespace qm::draw {

class Document;
class Documents;

inline constexpr const char* kSampleCaption = "Flowchart Sample";

// The open document of that name, or the stencil opened read-only and docked;
// null (after the hidden-or-shown message) when there is no such stencil.
Document* OpenStencil(Documents& documents, std::string_view name, UiPort& ui);

// Shows the message only when alertResponse is 0; style as a message-box style number.
void ShowSampleMessage(UiPort& ui, int alertResponse, const std::string& message, int style);

}  // namespace qm::draw
