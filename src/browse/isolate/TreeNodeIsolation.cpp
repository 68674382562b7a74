/*
 * Turns a press on a schema tree node into that node's isolation. Tview_NodeClick ignores presses
 * that hit no node and runs the work under the window guard. isolate takes the schema from the
 * node's key and makes it the program's current schema. It then hands the node's details, a copy
 * of its branch and its saved drawing to the isolation window, and finally asks for the window to
 * be shown.
 */
#include "browse/isolate/TreeNodeIsolation.h"

#include "browse/model/BranchCopy.h"
#include "browse/isolate/IsolateWindow.h"
#include "browse/model/NodeDrawingFile.h"
#include "browse/widgets/NodeHit.h"
#include "browse/widgets/PopupWindows.h"
#include "browse/widgets/SchemaTreeModel.h"
#include "browse/model/TreeNodeKey.h"
#include "core/AppState.h"
#include "core/GuardedHandler.h"
#include "core/SettingsStore.h"
#include "core/TextUtil.h"

#include <QTreeView>

namespace qm::browse {

TreeNodeIsolation::TreeNodeIsolation(QTreeView& view, SchemaTreeModel& model, TreeNodeIsolationServices services)
    : QObject(&view), view_(view), model_(model), services_(std::move(services)) {
    // A press of any button on a node is its click; a left click does not
    // run it a second time.
    onNodePress(view_, [this](const QModelIndex& node) { Tview_NodeClick(model_.nodeOf(node)); });
}

void TreeNodeIsolation::Tview_NodeClick(std::int32_t node) {
    // kNone comes from a press that maps to no node; such a press is dropped before the guard, so
    // nothing is logged for it.
    if (node == SchemaTree::kNone) return;
    runGuarded(services_.log, services_.ui, services_.module, "Tview_NodeClick", [this, node] { isolate(node); });
}

void TreeNodeIsolation::isolate(std::int32_t node) {
    services_.popups.frmToolTip().Hide();
    // The busy scope lives until isolate returns or throws, covering the lookups and all of the
    // window's filling.
    const auto busy = services_.busy();
    const std::string folder = services_.settings.getvisiolocation();
    const TreeNode& clicked = model_.tree()[node];
    const std::string text = clicked.text;
    const std::string schema = schemaOfTreeNodeKey(clicked.key);
    services_.state.CurrentSchemaName = schema;
    model_.markRed(node);

    IsolateWindow& window = services_.isolationWindow();
    window.getinfo(text, schema);
    SchemaTree branch;
    CopyTreeBranch(model_.tree(), node, branch, SchemaTree::kNone);
    services_.popups.frmToolTip().Hide();
    // The drawing path is looked up with the schema exactly as the key gave it; only the name
    // stored in the window is trimmed.
    window.setDrawingSource(existingNodeDrawing(folder, schema, text));
    window.setIsolatedSchemaName(trimBlanks(schema));
    window.setBranch(std::move(branch));
    // show may be empty; the window is then filled but not brought to the front.
    if (services_.show) services_.show(window);
}

}  // namespace qm::browse
