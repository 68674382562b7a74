#include "draw/model/CNumberLocale.h"
#include "draw/model/DrawError.h"
#include "draw/layout/LayoutGraph.h"
#include "draw/layout/ChildProcessRun.h"

#include <graphviz/gvc.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace qm::draw {

namespace {

constexpr double kPointsPerInch = 72.0;
constexpr double kPositionSteps = 1024;  // per point: positions are kept to this
// Boxes and links of the largest graph placed in this process.
constexpr std::size_t kPlacedHereUpTo = 600;

// Graphviz's API takes char* for names and values it does not change.
char* text(std::string& s) { return s.data(); }

void setAttribute(Agraph_t* g, int kind, std::string name, std::string value) {
    agattr(g, kind, text(name), text(value));
}

// Numbers in the C form whatever the process locale (Qt sets it from the environment).
std::string inches(double v) {
    char buffer[32];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, std::max(v, 0.02)).ptr;
    return std::string(buffer, end);
}

struct GraphDeleter {
    GVC_t* context;
    void operator()(Agraph_t* g) const {
        gvFreeLayout(context, g);
        agclose(g);
    }
};

struct ContextDeleter {
    void operator()(GVC_t* c) const { gvFreeContext(c); }
};

using GraphPointer = std::unique_ptr<Agraph_t, GraphDeleter>;

// One layout: the context outlives its graphs (members go in reverse order).
struct GraphvizRun {
    std::unique_ptr<GVC_t, ContextDeleter> context;
    GraphPointer warmUp, graph;
};

// Graph-wide attributes for each arrangement. Routes are the engine's own,
// so no Graphviz edge routing is asked for.
void setGraphAttributes(Agraph_t* g, const LayoutGraph& graph, Placement placement, double spacing) {
    setAttribute(g, AGRAPH, "splines", "false");
    switch (placement) {
    case Placement::Radial: {
        // Rings about as far apart as an average box is wide.
        double mean = 0;
        for (const auto& s : graph.sizes) mean += s.width;
        mean /= static_cast<double>(graph.sizes.size());
        setAttribute(g, AGRAPH, "ranksep", inches(spacing * (mean + 0.5)));
        // Overlaps removed in at most 30 rounds instead of 1,000: on a
        // schema of some 200 records the overlaps are gone well before, the
        // rounds after move the cards only a little more, and each round
        // triangulates the whole graph again.
        setAttribute(g, AGRAPH, "overlap", "prism30");
        setAttribute(g, AGRAPH, "sep", "+18");
        break;
    }
    default:  // circular
        setAttribute(g, AGRAPH, "mindist", inches(0.5 * spacing));
        setAttribute(g, AGRAPH, "overlap", "false");
        setAttribute(g, AGRAPH, "sep", "+18");
        break;
    }
}

const char* engineFor(Placement placement) {
    switch (placement) {
    case Placement::Radial: return "twopi";
    default: return "circo";
    }
}

// The graph Graphviz places: one fixed-size box per node, one edge per link.
GraphPointer graphOf(GVC_t* context, const LayoutGraph& graph, Placement placement, double spacing,
                     std::vector<Agnode_t*>& nodes) {
    std::string name = "page";
    GraphPointer g(agopen(text(name), Agdirected, nullptr), GraphDeleter{context});
    if (!g) throw DrawError("The layout engine could not start.");

    setGraphAttributes(g.get(), graph, placement, spacing);
    setAttribute(g.get(), AGNODE, "shape", "box");
    setAttribute(g.get(), AGNODE, "fixedsize", "true");
    setAttribute(g.get(), AGNODE, "label", "");
    std::string widthName = "width", heightName = "height", size = "1";
    Agsym_t* width = agattr(g.get(), AGNODE, text(widthName), text(size));
    Agsym_t* height = agattr(g.get(), AGNODE, text(heightName), text(size));

    nodes.clear();
    nodes.reserve(graph.sizes.size());
    for (std::size_t i = 0; i < graph.sizes.size(); ++i) {
        std::string id = "n" + std::to_string(i);
        Agnode_t* n = agnode(g.get(), text(id), 1);
        std::string w = inches(graph.sizes[i].width), h = inches(graph.sizes[i].height);
        agxset(n, width, text(w));
        agxset(n, height, text(h));
        nodes.push_back(n);
    }
    std::string minlenName = "minlen", one = "1";
    Agsym_t* minlen = agattr(g.get(), AGEDGE, text(minlenName), text(one));
    for (const auto& link : graph.links) {
        Agedge_t* e = agedge(g.get(), nodes[link.from], nodes[link.to], nullptr, 1);
        if (link.minlen != 1) {
            std::string levels = std::to_string(link.minlen);
            agxset(e, minlen, text(levels));
        }
    }
    return g;
}

}  // namespace

std::vector<Point> placeWithGraphviz(const LayoutGraph& graph, Placement placement, double spacing,
                                     const LayoutWatch& watch) {
    if (graph.sizes.empty()) return {};
    // Graphviz keeps global state (error level, plugins, symbol tables): one layout at a time.
    static std::mutex graphvizLock;
    std::lock_guard lock(graphvizLock);
    CNumberLocale numbers;  // Graphviz reads its attributes with the C library

    // Warnings would only clutter the console.
    struct QuietErrors {
        agerrlevel_t before = agseterr(AGERR);
        ~QuietErrors() { agseterr(before); }
    } quiet;
    // circo keeps the attributes of the last graph it laid out, known by the
    // graph's address and name, across calls; a new graph made where the last
    // one was freed would be read through the freed one's attributes. So the
    // graphs of the last layout stay alive until the next one is laid out.
    static std::unique_ptr<GraphvizRun> previous;
    auto run = std::make_unique<GraphvizRun>();
    run->context.reset(gvContext());
    if (!run->context) throw DrawError("The layout engine could not start.");
    GVC_t* context = run->context.get();
    const char* engine = engineFor(placement);

    // A placement cannot be broken off, and a large one takes seconds (dot
    // on a dense schema of a few hundred records): it runs in a child
    // process that a stop ends at once. The copy of this process costs time
    // of its own (its pages are copied again as it writes them), so a small
    // placement, done in a fraction of a second, runs here. For the child,
    // Graphviz loads its layout plugins here first, on two boxes, so that
    // the child loads no library (a lock another thread held at the moment
    // of the copy would stay held in the child).
    const bool aside = graph.sizes.size() + graph.links.size() > kPlacedHereUpTo;
    bool ready = true;
    std::vector<Agnode_t*> nodes;
    if (aside) {
        run->warmUp = graphOf(context, LayoutGraph{{{1, 1}, {1, 1}}, {{0, 1}}}, placement, spacing, nodes);
        ready = gvLayout(context, run->warmUp.get(), engine) == 0;
    }
    run->graph = graphOf(context, graph, placement, spacing, nodes);
    Agraph_t* g = run->graph.get();
    const ChildComputation place = [&]() -> std::optional<std::vector<double>> {
        if (gvLayout(context, g, engine) != 0) return std::nullopt;
        std::vector<double> xy;
        xy.reserve(2 * nodes.size());
        for (Agnode_t* n : nodes) {
            xy.push_back(ND_coord(n).x);
            xy.push_back(ND_coord(n).y);
        }
        return xy;
    };
    std::optional<std::vector<double>> xy;
    if (!aside) {
        xy = place();
        previous = std::move(run);
    } else {
        // What circo has seen of this process is the two boxes: they are kept from here.
        previous = std::move(run);
        if (ready) xy = computeInChildProcess(place, watch);
    }
    if (!xy || xy->size() != 2 * nodes.size()) throw DrawError("The layout engine could not arrange the page.");
    std::vector<Point> centres;
    centres.reserve(nodes.size());
    // The engines sum in an order that follows where their records lie in
    // memory, so the last digits of a position change from run to run; cut
    // off, they no longer show in the drawing (nor tip a later choice).
    auto settled = [](double points) { return std::round(points * kPositionSteps) / kPositionSteps / kPointsPerInch; };
    for (std::size_t i = 0; i < nodes.size(); ++i) centres.push_back({settled((*xy)[2 * i]), settled((*xy)[2 * i + 1])});
    return centres;
}

}  // namespace qm::draw
