#pragma once
// What the drawing runs do with the schema tree: walk its nodes in the order
// they were added (index 0 is the first schema), read each node's text and
// key, and select, mark red and bring into view the record being drawn.

#include <cstdint>
#include <string>

namespace qm::browse {

class SchemaTreeNodes {
public:
    virtual ~SchemaTreeNodes() = default;
    virtual std::int32_t nodeCount() const = 0;
    virtual std::string nodeText(std::int32_t index) const = 0;
    virtual std::string nodeKey(std::int32_t index) const = 0;
    virtual void selectNode(std::int32_t index) = 0;
    virtual void markNodeRed(std::int32_t index) = 0;
    // Expands the node's ancestors and scrolls it into view.
    virtual void makeNodeVisible(std::int32_t index) = 0;
};

}  // namespace qm::browse
