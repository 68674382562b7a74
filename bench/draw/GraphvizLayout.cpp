#include "GraphvizLayout.h"

#include <graphviz/gvc.h>

#include <array>
#include <charconv>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

namespace qm::bench {

namespace {

constexpr double kPointsPerInch = 72.0;
constexpr int kCurveSteps = 8;  // straight steps a spline's cubic piece is followed in

// Numbers in the C form whatever the process locale.
std::string number(double v) {
    char buffer[32];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
}

// How the engine is asked to draw: dot ranks and routes as it does; the
// force-directed engines would leave cards over one another without overlap
// removal.
std::string graphAttributes(const GraphvizPeer& peer) {
    const std::string lines = peer.straight ? "splines=line;\n" : "splines=true;\n";
    return peer.engine == "dot" ? lines : lines + "overlap=prism;\n";
}

std::string sizeOf(const drawcheck::Box& box) {
    return "width=" + number(box.right - box.left) + ", height=" + number(box.top - box.bottom);
}

// The graph in dot's language. A label is an empty table of the label's size
// (in points), so that the engine makes room for exactly what ours shows
// (dot does; neato and sfdp put it at its line's middle whatever its size),
// or, for a peer that gives labels room, a node "l<set>" of its own that the
// set's line runs through in two edges.
std::string graphText(const drawcheck::DrawnPage& ours, const GraphvizPeer& peer) {
    std::string text = "digraph schema {\n" + graphAttributes(peer) +
                       "node [shape=box, fixedsize=true, label=\"\"];\n";
    for (std::size_t i = 0; i < ours.cards.size(); ++i) text += "c" + std::to_string(i) + " [" + sizeOf(ours.cards[i]) + "];\n";
    for (std::size_t i = 0; i < ours.connectors.size(); ++i) {
        const drawcheck::DrawnConnector& c = ours.connectors[i];
        if (c.from < 0 || c.to < 0) continue;
        const std::string set = std::to_string(i), from = "c" + std::to_string(c.from), to = "c" + std::to_string(c.to);
        if (c.label && peer.labelRoom) {
            text += "l" + set + " [" + sizeOf(*c.label) + "];\n" + from + " -> l" + set + " [set=" + set +
                    ", part=0];\nl" + set + " -> " + to + " [set=" + set + ", part=1];\n";
            continue;
        }
        text += from + " -> " + to + " [set=" + set;
        if (c.label) {
            const long width = std::max(1L, std::lround((c.label->right - c.label->left) * kPointsPerInch));
            const long height = std::max(1L, std::lround((c.label->top - c.label->bottom) * kPointsPerInch));
            text += ", label=<<TABLE FIXEDSIZE=\"TRUE\" WIDTH=\"" + std::to_string(width) + "\" HEIGHT=\"" +
                    std::to_string(height) +
                    "\" BORDER=\"0\" CELLBORDER=\"0\" CELLSPACING=\"0\" CELLPADDING=\"0\"><TR><TD></TD></TR></TABLE>>";
        }
        text += "];\n";
    }
    return text + "}\n";
}

struct ContextDeleter {
    void operator()(GVC_t* c) const { gvFreeContext(c); }
};

struct GraphDeleter {
    GVC_t* context;
    bool laidOut = false;
    void operator()(Agraph_t* g) const {
        if (laidOut) gvFreeLayout(context, g);
        agclose(g);
    }
};

// A cubic piece's point at t.
pointf along(const pointf* p, double t) {
    const double u = 1 - t;
    return {u * u * u * p[0].x + 3 * u * u * t * p[1].x + 3 * u * t * t * p[2].x + t * t * t * p[3].x,
            u * u * u * p[0].y + 3 * u * u * t * p[1].y + 3 * u * t * t * p[2].y + t * t * t * p[3].y};
}

}  // namespace

GraphvizPeer GraphvizPeer::parse(const std::string& written) {
    GraphvizPeer peer;
    const std::size_t colon = written.find(':');
    peer.engine = written.substr(0, colon);
    if (peer.engine != "dot" && peer.engine != "neato" && peer.engine != "sfdp")
        throw std::invalid_argument("unknown Graphviz engine " + peer.engine);
    const std::string lines = colon == std::string::npos ? "" : written.substr(colon + 1);
    if (colon != std::string::npos && lines != "line" && lines != "room")
        throw std::invalid_argument("unknown lines in " + written);
    peer.straight = !lines.empty();
    peer.labelRoom = lines == "room";
    if (peer.labelRoom && peer.engine == "dot") throw std::invalid_argument("dot makes room for labels itself");
    return peer;
}

drawcheck::DrawnPage layOutWithGraphviz(const drawcheck::DrawnPage& ours, const GraphvizPeer& peer) {
    std::unique_ptr<GVC_t, ContextDeleter> context(gvContext());
    const std::string text = graphText(ours, peer);
    GraphDeleter deleter{context.get()};
    std::unique_ptr<Agraph_t, GraphDeleter> graph(agmemread(text.c_str()), deleter);
    if (!graph) throw std::runtime_error(peer.engine + " could not read the graph");
    if (gvLayout(context.get(), graph.get(), peer.engine.c_str()) != 0)
        throw std::runtime_error(peer.engine + " could not lay out the graph");
    graph.get_deleter().laidOut = true;

    Agraph_t* g = graph.get();
    const boxf bounds = GD_bb(g);
    auto onPage = [&](pointf p) {
        return drawcheck::Point{(p.x - bounds.LL.x) / kPointsPerInch, (p.y - bounds.LL.y) / kPointsPerInch};
    };
    drawcheck::DrawnPage page;
    page.width = (bounds.UR.x - bounds.LL.x) / kPointsPerInch;
    page.height = (bounds.UR.y - bounds.LL.y) / kPointsPerInch;
    page.cards.resize(ours.cards.size());
    page.connectors.resize(ours.connectors.size());
    // Each set's line in one or two parts (two when it runs through its label's node).
    std::vector<std::array<std::vector<drawcheck::Point>, 2>> parts(ours.connectors.size());
    std::vector<bool> drawn(ours.connectors.size(), false);
    for (Agnode_t* n = agfstnode(g); n; n = agnxtnode(g, n)) {
        const drawcheck::Point centre = onPage(ND_coord(n));
        const double halfWidth = ND_width(n) / 2, halfHeight = ND_height(n) / 2;
        const drawcheck::Box box{centre.x - halfWidth, centre.y - halfHeight, centre.x + halfWidth, centre.y + halfHeight};
        const char* name = agnameof(n);
        if (name[0] == 'l') page.connectors[std::stoul(name + 1)].label = box;
        else page.cards[std::stoul(name + 1)] = box;
        for (Agedge_t* e = agfstout(g, n); e; e = agnxtout(g, e)) {
            const std::size_t set = std::stoul(agget(e, const_cast<char*>("set")));
            const char* part = agget(e, const_cast<char*>("part"));
            std::vector<drawcheck::Point>& path = parts[set][part && part[0] == '1' ? 1 : 0];
            drawn[set] = true;
            if (const splines* spline = ED_spl(e))
                for (int b = 0; b < spline->size; ++b) {
                    const bezier& piece = spline->list[b];
                    if (piece.sflag) path.push_back(onPage(piece.sp));
                    if (piece.size > 0) path.push_back(onPage(piece.list[0]));
                    for (int k = 0; k + 3 < piece.size; k += 3)
                        for (int step = 1; step <= kCurveSteps; ++step)
                            path.push_back(onPage(along(piece.list + k, static_cast<double>(step) / kCurveSteps)));
                    if (piece.eflag) path.push_back(onPage(piece.ep));
                }
            if (const textlabel_t* label = ED_label(e); label && label->set && ours.connectors[set].label) {
                const drawcheck::Point middle = onPage(label->pos);
                const double w = label->dimen.x / kPointsPerInch / 2, h = label->dimen.y / kPointsPerInch / 2;
                page.connectors[set].label = drawcheck::Box{middle.x - w, middle.y - h, middle.x + w, middle.y + h};
            }
        }
    }
    for (std::size_t set = 0; set < parts.size(); ++set) {
        drawcheck::DrawnConnector& c = page.connectors[set];
        c.from = ours.connectors[set].from;
        c.to = ours.connectors[set].to;
        c.endArrow = true;
        c.path = std::move(parts[set][0]);
        c.path.insert(c.path.end(), parts[set][1].begin(), parts[set][1].end());
    }
    // Connectors dot was not given (not glued in ours) are left out.
    std::vector<drawcheck::DrawnConnector> kept;
    for (std::size_t i = 0; i < page.connectors.size(); ++i)
        if (drawn[i]) kept.push_back(std::move(page.connectors[i]));
    page.connectors = std::move(kept);
    return page;
}

}  // namespace qm::bench
