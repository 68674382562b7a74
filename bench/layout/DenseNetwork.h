#pragma once
// The links of a dense dictionary's network: cards in a flow, each owned by
// one of the 15 before it or by a hub among the first thirtieth, and by two
// or three more: near it in the flow (before or after it), hubs, or any card.
// The same graph on every platform.

#include "draw/layout/LayoutGraph.h"

namespace qm::draw::bench {

LayoutGraph denseNetwork(int cards);

}  // namespace qm::draw::bench
