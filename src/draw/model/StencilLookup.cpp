/*
 * Returns an open document of the given name if there is one, and otherwise opens it with
 * kOpenDockedReadOnly. A DrawError from either step is reported through ShowSampleMessage, and the
 * result is null.
 */
#include "draw/model/StencilLookup.h"

#include "draw/model/Application.h"
#include "draw/model/DrawError.h"

namespace qm::draw {

namespace {
constexpr int kOpenDockedReadOnly = 6;
}

Document* OpenStencil(Documents& documents, std::string_view name, UiPort& ui) {
    try {
        if (Document* open = documents.find(name)) return open;
        return &documents.openEx(name, kOpenDockedReadOnly);
    } catch (const DrawError&) {
        ShowSampleMessage(ui, documents.application().alertResponse(),
                          "Stencil not found: \r\n" + std::string(name), 0);
        return nullptr;
    }
}

void ShowSampleMessage(UiPort& ui, int alertResponse, const std::string& message, int style) {
    // A nonzero alertResponse suppresses the box entirely.
    if (alertResponse != 0) return;
    ui.show(MessageBox::fromStyle(message, kSampleCaption, style));
}

}  // namespace qm::draw
