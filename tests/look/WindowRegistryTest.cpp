/*
 * Checks that the window registry lists windows in the order each was first added and ignores a
 * second add of a window already present. It also checks that a removed window goes to the end
 * when added again, and that a different object with the same name does not count as contained.
 * NamedWindow is the smallest SkinTarget that reports a name, and namesOf turns the registry's
 * list into names so a whole ordering compares in one check.
 */
#include "look/skin/SkinTarget.h"
#include "look/skin/WindowRegistry.h"

#include <gtest/gtest.h>

using namespace qm::look;

namespace {

struct NamedWindow : SkinTarget {
    explicit NamedWindow(std::string n) : windowName(std::move(n)) {}
    std::string name() const override { return windowName; }
    std::optional<std::string> sizeName() const override { return std::nullopt; }
    std::vector<std::unique_ptr<SkinControl>> controls() override { return {}; }
    std::string windowName;
};

std::vector<std::string> namesOf(const WindowRegistry& registry) {
    std::vector<std::string> names;
    for (const SkinTarget* window : registry.windows()) names.push_back(window->name());
    return names;
}

}  // namespace

TEST(WindowRegistryTest, KeepsTheLoadOrder) {
    NamedWindow main("mdiMainMenu"), tree("frm_Treeview"), about("frmAbout"), list("frm_Listview");
    WindowRegistry registry;
    registry.add(main);
    registry.add(tree);
    registry.add(about);
    registry.add(tree);  // loading again keeps its first place
    EXPECT_EQ(namesOf(registry), (std::vector<std::string>{"mdiMainMenu", "frm_Treeview", "frmAbout"}));

    // Removal gives up the old place: adding frm_Treeview again after frm_Listview puts it last.
    registry.remove(tree);
    registry.add(list);
    registry.add(tree);
    EXPECT_EQ(namesOf(registry), (std::vector<std::string>{"mdiMainMenu", "frmAbout", "frm_Listview", "frm_Treeview"}));
    EXPECT_FALSE(registry.contains(NamedWindow("frmAbout")));
}
