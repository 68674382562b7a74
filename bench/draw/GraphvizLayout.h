#pragma once
// The yardsticks for the drawing measures: the same graph laid out and routed
// by one of Graphviz's engines, as a DBA could have it drawn elsewhere. The
// cards keep their sizes, each set its owner and member and its label's size;
// the engine places everything and draws each set as it routes lines.

#include "drawcheck/DrawnPage.h"

#include <string>

namespace qm::bench {

// An engine and how it draws lines. Written "ENGINE", "ENGINE:line" or
// "ENGINE:room": dot as it ranks and routes (splines, labels given room);
// neato and sfdp with the nodes' overlaps removed, with splines round the
// cards, or with ":line" straight lines from card to card (the spline
// router's cost grows with the cube of the cards' corners, so dense pages
// get straight lines). These two put each label at its line's middle and
// give it no room; ":room" makes each label a node of its size that the
// set's straight line runs through, so that labels keep off cards and one
// another as cards do.
struct GraphvizPeer {
    std::string engine;
    bool straight = false;
    bool labelRoom = false;

    // Throws std::invalid_argument for an engine other than dot, neato or
    // sfdp, or room for labels asked of dot.
    static GraphvizPeer parse(const std::string& written);
    std::string name() const { return engine + (labelRoom ? ":room" : straight ? ":line" : ""); }
};

// The peer's page for the cards and connectors of `ours` (callouts are left
// out): the same cards in the same order, one connector for each glued
// connector of ours, in order, with its label where the engine puts it.
// Throws std::runtime_error when the engine fails.
drawcheck::DrawnPage layOutWithGraphviz(const drawcheck::DrawnPage& ours, const GraphvizPeer& peer);

}  // namespace qm::bench
