#pragma once
// The yardstick for the drawing measures: the same graph laid out and routed
// by Graphviz's dot, as a DBA could have it drawn elsewhere. The cards keep
// their sizes, each set its owner and member and its label's size; dot
// places everything and draws each set as a spline.

#include "drawcheck/DrawnPage.h"

namespace qm::bench {

// Dot's page for the cards and connectors of `ours` (callouts are left out):
// the same cards in the same order, one connector for each glued connector
// of ours, in order, with its label where dot puts it. Throws
// std::runtime_error when dot fails.
drawcheck::DrawnPage layOutWithDot(const drawcheck::DrawnPage& ours);

}  // namespace qm::bench
