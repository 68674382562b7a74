#pragma once
// What both schema tree windows are built from: places in twips, the six
// paging buttons, and putting a freshly loaded tree into a view.

#include "browse/model/SchemaTree.h"
#include "browse/widgets/TwipsRect.h"

#include <QRect>

class QLineEdit;
class QTreeView;
class QWidget;

namespace qm::browse {

class cTreeView;
class ExtendedTreeView;
class PopupWindows;
class SchemaTreeModel;
class SchemaTreeView;

// The search box Text1 with its placeholder, at the place in twips.
QLineEdit* addSearchText(QWidget& window, int left, int top, int width, int height);

// Binds the wrapper to the tree and gives the tree its look: lines, plus
// and minus, pictures, the nesting indentation in twips; right clicks
// select on release and nodes can be dragged.
void setUpSchemaTree(cTreeView& wrapper, QTreeView& tree, int indentTwips);

// Hides and ends both pop-ups, as a tree window's unload does.
void unloadPopups(PopupWindows& popups);

// A paging button's press: scrolls the tree and gives it the focus.
void scrollTreePage(cTreeView* tree, int index);

struct PagingButton {
    const char* caption;
    const char* tip;
};
// Index 0 to 5: top, page up, line up, line down, page down, bottom.
inline constexpr PagingButton kPagingButtons[] = {
    {"HM", "Go to Top of Treeview"}, {"PUP", "Page Up"},   {"UP", "Scroll 1 line up"},
    {"DN", "Scroll 1 line down"},    {"PDN", "Page Down"}, {"END", "Go to bottom of tree view"}};

// Replaces the model's tree, expands what the load expanded and selects the
// node the load selected (which is no node click).
void showLoadedTree(SchemaTreeModel& model, SchemaTreeView& view, SchemaTree tree);

// EXPAND: expands the tree up to the shown-node limit and, when the limit
// stops it, says so on the main window's status bar.
void expandWholeTree(ExtendedTreeView* tree, QWidget& window);
// What the status bar says when EXPAND stops at its limit.
void tellExpandStopped(QWidget& window);

}  // namespace qm::browse
