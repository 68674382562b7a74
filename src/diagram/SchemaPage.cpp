/*
 * Finishes a drawn page in a fixed order. Each step is guarded so that a failure passes on to the
 * next, and a stop is checked before each stage.
 */
#include "diagram/SchemaPage.h"

#include "diagram/IndexAnnotations.h"
#include "diagram/PageDressing.h"
#include "diagram/SetConnectors.h"

namespace qm::draw {

namespace {

template <typename Step>
void attempt(Step&& step) {
    try {
        step();
    } catch (...) {
    }
}

}  // namespace

void FinishSchemaPage(const DrawingContext& ctx, Page& page, const std::string& title,
                      const std::function<void(PageStep)>& before) {
    // A run asked to stop leaves the page unfinished.
    auto begin = [&](PageStep step) {
        // The stop is checked before the hook, so no status text is shown for a step that will not
        // run.
        if (ctx.stopping()) return false;
        if (before) before(step);
        return true;
    };
    if (!begin(PageStep::Connect)) return;
    attempt([&] { ConnectRecordShapes(ctx, page); });
    ctx.yieldNow();
    if (!begin(PageStep::Dress)) return;
    attempt([&] { FormatPageBackgroundAndTitle(ctx, page, title); });
    ctx.yieldNow();
    if (!begin(PageStep::Annotate)) return;
    attempt([&] { AnnotateIndexes(ctx, page); });
    ctx.yieldNow();
    // These run after the callouts with no stop check of their own; a stop here ends the page only
    // before the arrangement.
    attempt([&] { FontChange(page); });
    attempt([&] { FormatConnectorTexts(page, ctx.ui); });
    ctx.yieldNow();
    if (!begin(PageStep::Arrange)) return;
    attempt([&] { ArrangePage(ctx, page); });
    ctx.yieldNow();
}

}  // namespace qm::draw
