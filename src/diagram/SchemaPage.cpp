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
    auto begin = [&](PageStep step) {
        if (before) before(step);
    };
    begin(PageStep::Connect);
    attempt([&] { ConnectRecordShapes(ctx, page); });
    ctx.yieldNow();
    begin(PageStep::Dress);
    attempt([&] { FormatPageBackgroundAndTitle(ctx, page, title); });
    ctx.yieldNow();
    begin(PageStep::Annotate);
    attempt([&] { AnnotateIndexes(ctx, page); });
    ctx.yieldNow();
    attempt([&] { FontChange(page); });
    attempt([&] { FormatConnectorTexts(page, ctx.ui); });
    ctx.yieldNow();
    begin(PageStep::Arrange);
    attempt([&] { ArrangePage(ctx, page); });
    ctx.yieldNow();
}

}  // namespace qm::draw
