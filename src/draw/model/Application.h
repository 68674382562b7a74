#pragma once
// The in-process diagram application: its documents (drawings from the
// built-in template, stencils opened by name) and its alert setting.

#include "draw/model/Document.h"
#include "draw/model/TextMeasurer.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace qm::draw {

class Application;

// Where templates and stencils come from: the built-in ones unless told otherwise.
struct DrawingLibrary {
    // Fill a new drawing from the named template, or a stencil of that name; false when there is none.
    std::function<bool(std::string_view, Document&)> fillTemplate;
    std::function<bool(std::string_view, Document&)> fillStencil;

    static DrawingLibrary builtIn();
};

class Documents {
public:
    explicit Documents(Application& application) : application_(&application) {}

    Application& application() const { return *application_; }
    // Documents.Add: a new drawing from a built-in template; fails for any other name.
    Document& add(std::string_view templateName);
    int count() const { return static_cast<int>(documents_.size()); }
    // Documents.Item(index), 1-based; fails when out of range.
    Document& item(int oneBased);
    // Documents.Item(name): the open document of that name, or null.
    Document* find(std::string_view name);
    // Documents.OpenEx(name, flags): a built-in stencil, read-only; fails when
    // no stencil of that name exists.
    Document& openEx(std::string_view name, int flags);
    void closeAll() { documents_.clear(); }

private:
    Application* application_;
    std::vector<std::unique_ptr<Document>> documents_;
};

class Application {
public:
    explicit Application(const TextMeasurer& measurer, bool visible = false,
                         DrawingLibrary library = DrawingLibrary::builtIn())
        : measurer_(&measurer), visible_(visible), library_(std::move(library)), documents_(*this) {}
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // 0 lets the message routines show their boxes; the runs set 1.
    int alertResponse() const { return alertResponse_; }
    void setAlertResponse(int value) { alertResponse_ = value; }
    bool visible() const { return visible_; }
    Documents& documents() { return documents_; }
    const TextMeasurer& textMeasurer() const { return *measurer_; }
    const DrawingLibrary& library() const { return library_; }
    // Closes every document without saving.
    void quit() { documents_.closeAll(); }

private:
    const TextMeasurer* measurer_;
    int alertResponse_ = 0;
    bool visible_;
    DrawingLibrary library_;
    Documents documents_;
};

}  // namespace qm::draw
