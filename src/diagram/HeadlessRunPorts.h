#pragma once
// The ports a drawing run needs from windows, for runs without any: no tree
// to mark and no bars to move.

#include "browse/model/SchemaTreeNodes.h"
#include "diagram/DrawingProgress.h"

namespace qm::draw {

class NoTreeNodes : public browse::SchemaTreeNodes {
public:
    std::int32_t nodeCount() const override { return 0; }
    std::string nodeText(std::int32_t) const override { return {}; }
    std::string nodeKey(std::int32_t) const override { return {}; }
    void selectNode(std::int32_t) override {}
    void markNodeRed(std::int32_t) override {}
    void makeNodeVisible(std::int32_t) override {}
};

class NoDrawingProgress : public DrawingProgress {
public:
    void statusText(const std::string&) override {}
    void showBars(bool) override {}
    void ResetProgress(std::int32_t) override {}
    void StepProgress(std::int32_t) override {}
    void layoutStep(const LayoutProgress&) override {}
};

}  // namespace qm::draw
