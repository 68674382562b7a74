// The drawing runs on generated schemas of about 200 and 1,000 records, in
// every layout style: time of the whole run, time of the layout with its
// routing, page size, and the readability figures of the saved file.
//
//   draw_figures [RECORDS...]     (default: 200 1000)
//
// QM_DRAW_FIGURES_STYLES=0,4,5 measures only those styles.

#include "GeneratedSchema.h"
#include "RunServices.h"

#include "core/UiPort.h"
#include "diagram/RecordShapes.h"
#include "diagram/SchemaDrawingRun.h"
#include "diagram/SchemaPage.h"
#include "draw/model/BuiltInLibrary.h"
#include "drawcheck/DrawingCheck.h"

#include <QGuiApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

using namespace qm;
using Clock = std::chrono::steady_clock;

namespace {

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

using Services = bench::RunServices;

// The layout and routing alone: the page built as the run builds it, then only the arrangement timed.
double layoutSeconds(Services& s, const std::string& schema, std::int16_t style) {
    draw::Application app(s.measurer);
    app.setAlertResponse(1);
    draw::Page& page = app.documents().add(draw::kFlowchartTemplate).page(1);
    draw::DrawingState state;
    std::string current = schema;
    const draw::DrawingContext ctx{s.db, s.settings, s.ui, s.random, state, current, schema, true,
                                   [style] { return style; }, {}, {}, &s.log, {}};
    for (const auto& row : s.db.query("SELECT Recordname FROM Parents WHERE schemaname = ? ORDER BY rowid", {schema}))
        draw::DrawRecordTree(ctx, page, row.text("Recordname"));
    Clock::time_point start;
    draw::FinishSchemaPage(ctx, page, schema, [&](draw::PageStep step) {
        if (step == draw::PageStep::Arrange) start = Clock::now();
    });
    return secondsSince(start);
}

void measure(std::size_t records) {
    Services s;
    const std::string schema = "GEN" + std::to_string(records);
    const auto shape = bench::writeGeneratedSchema(s.db, schema, records);
    std::printf("\n%s: %zu records, %zu sets, %zu indexes, %zu entry records\n", schema.c_str(), shape.records,
                shape.sets, shape.indexes, shape.entries);
    std::printf("%5s %7s %7s %15s %6s %6s %6s %6s %6s %6s %6s %6s %6s %6s %6s %7s %7s %9s %6s %6s\n", "style",
                "run s", "layout", "page in", "thru", "shared", "lbl-lb", "lbl-cd", "lbl-aw", "callo", "ldr-cd", "cards",
                "glue", "arrow", "ratio", "ldr in", "cross", "lbl-x", "struck", "close");
    s.state.SinglePageMode = true;
    const char* only = std::getenv("QM_DRAW_FIGURES_STYLES");
    for (std::int16_t style = 0; style <= 7; ++style) {
        if (only && std::string(only).find(std::to_string(style)) == std::string::npos) continue;
        draw::DrawVisioDiagram run({s.ui, s.settings, s.db, s.log, s.state, s.tree, s.progress, s.measurer, s.random,
                                    s.lock, s.program.folder().visioFiles(), s.program.folder().temp(), {},
                                    [style] { return style; }, {}, {}, {}});
        const auto file = s.program.root() / ("style" + std::to_string(style) + ".vsdx");
        const Clock::time_point start = Clock::now();
        const draw::DrawingFile saved = run.drawSchemaFile(schema, file, false);
        const double runSeconds = secondsSince(start);
        if (!saved.failure.empty()) {
            std::printf("%5d failed: %s\n", style, saved.failure.c_str());
            continue;
        }
        const double layout = layoutSeconds(s, schema, style);
        const auto f = drawcheck::checkDrawing(file);
        char page[32];
        std::snprintf(page, sizeof page, "%.1f x %.1f", f.pageWidth, f.pageHeight);
        char crossed[32];
        std::snprintf(crossed, sizeof crossed, "%d/%d", f.labelsCrossed, f.labels);
        std::printf("%5d %7.2f %7.2f %15s %6d %6d %6d %6d %6d %6d %6d %6d %6d %6d %6.1f %7.1f %7d %9s %6d %6d\n", style,
                    runSeconds, layout, page, f.segmentsThroughCards, f.sharedStretches, f.labelLabelOverlaps,
                    f.labelCardOverlaps, f.labelsAway, f.calloutOverlaps, f.leadersThroughCards, f.cardOverlaps, f.unglued,
                    f.arrowsWrong, f.longSide() / std::max(f.shortSide(), 1e-9), f.longestLeader, f.crossings, crossed,
                    f.calloutsStruck, f.closeRuns);
        if (const char* keep = std::getenv("QM_DRAW_FIGURES_KEEP")) {
            std::error_code ignored;
            std::filesystem::copy_file(file, std::filesystem::path(keep) / (schema + "-" + file.filename().string()),
                                       std::filesystem::copy_options::overwrite_existing, ignored);
        }
        std::fflush(stdout);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication application(argc, argv);
    std::printf("thru: segments through foreign cards; shared: stretches >= 0.25 in shared by two connectors;\n"
                "lbl-lb / lbl-cd: label-label / label-card overlaps; lbl-aw: labels > 0.1 in from their line;\n"
                "callo: callouts over a card, label or callout; ldr-cd: callout leaders through a foreign card;\n"
                "ldr in: longest leader; cards: card overlaps; glue / arrow: connectors\n"
                "not glued at both ends / without their arrow at the member end alone; ratio: long / short side;\n"
                "lbl-x: labels with another connector's line through them / labels; struck: callouts another\n"
                "leader runs through; close: connector pairs side by side nearer than 0.07 in over 0.25 in or more\n");
    if (argc < 2) {
        measure(200);
        measure(1000);
    }
    for (int i = 1; i < argc; ++i) measure(static_cast<std::size_t>(std::atoi(argv[i])));
    return 0;
}
