#pragma once
// The schema tree as the drawing runs and the search see it, over a tree
// view showing a SchemaTreeModel: the nodes made so far, in the order they
// were made; selecting, marking and bringing nodes into view act on the
// view.

#include "browse/model/SchemaTreeNodes.h"

class QTreeView;

namespace qm::browse {

class SchemaTree;
class SchemaTreeModel;

class TreeViewNodes : public SchemaTreeNodes {
public:
    TreeViewNodes(SchemaTreeModel& model, QTreeView& view) : model_(model), view_(view) {}

    std::int32_t nodeCount() const override;
    std::string nodeText(std::int32_t index) const override;
    std::string nodeKey(std::int32_t index) const override;
    void selectNode(std::int32_t index) override;
    void markNodeRed(std::int32_t index) override;
    void makeNodeVisible(std::int32_t index) override;

    // The tree itself, for making nodes the view then shows.
    SchemaTree& tree();

private:
    SchemaTreeModel& model_;
    QTreeView& view_;
};

}  // namespace qm::browse
