#pragma once
// A drawing or stencil document: pages, masters, the font table, and SaveAs.

#include "draw/model/Master.h"
#include "draw/model/Page.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qm::draw {

class Application;

struct Font {
    int id = 0;
    std::string name;
};

class Document {
public:
    enum class Kind { Drawing, Stencil };

    Document(Application& application, Kind kind, std::string name);
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    Application& application() const { return *application_; }
    Kind kind() const { return kind_; }
    const std::string& name() const { return name_; }
    const std::string& templateName() const { return templateName_; }
    void setTemplateName(std::string name) { templateName_ = std::move(name); }
    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    const std::filesystem::path& fullName() const { return path_; }

    Page& addPage(const std::string& name);
    Page& page(int oneBased);
    const std::vector<std::unique_ptr<Page>>& pages() const { return pages_; }

    // Masters.Item: found without regard to letter case; fails when absent.
    Master& master(std::string_view name);
    Master* findMaster(std::string_view name);
    Master& addMaster(const std::string& name);
    const std::vector<std::unique_ptr<Master>>& masters() const { return masters_; }
    // Document.Drop(master, 0, 0): the document's own copy of the master,
    // made once per master name.
    Master& drop(const Master& master, double x = 0, double y = 0);

    // Fonts.Item: fails for a font the document does not know.
    const Font& font(std::string_view name) const;
    const Font* fontById(int id) const;
    const std::vector<Font>& fonts() const { return fonts_; }

    // Writes the drawing as a .vsdx package (temporary file, then rename).
    void saveAs(const std::filesystem::path& path);

private:
    Application* application_;
    Kind kind_;
    std::string name_;
    std::string templateName_;
    bool readOnly_ = false;
    std::filesystem::path path_;
    std::vector<std::unique_ptr<Page>> pages_;
    std::vector<std::unique_ptr<Master>> masters_;
    std::vector<Font> fonts_;
    int nextPageId_ = 0;
    int nextMasterId_ = 2;
};

}  // namespace qm::draw
