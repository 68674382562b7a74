#pragma once
// The schema tree as the drawing runs see it, over a tree view showing a
// SchemaTreeModel: selecting, marking and bringing nodes into view act on
// the view.

#include "browse/model/SchemaTreeNodes.h"

class QTreeView;

namespace qm::browse {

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

private:
    SchemaTreeModel& model_;
    QTreeView& view_;
};

}  // namespace qm::browse
