#include "diagram/PageDressing.h"

#include "core/ErrorInfo.h"
#include "core/LogBook.h"
#include "core/SettingsStore.h"
#include "draw/model/Application.h"
#include "draw/model/BuiltInLibrary.h"
#include "draw/model/Document.h"
#include "draw/model/DrawError.h"
#include "draw/model/FormulaText.h"
#include "draw/layout/LayoutAside.h"
#include "draw/layout/LayoutStyle.h"
#include "draw/model/StencilLookup.h"

namespace qm::draw {

namespace {

constexpr const char* kModule = "PageDressing";

void logSkipped(const DrawingContext& ctx, const std::string& what) {
    if (!ctx.log) return;
    ctx.log->WriteProcessLog(kModule, "FormatPageBackgroundAndTitle", what + ": " + currentErrorInfo().description);
}

// The document's own copy of the chosen background, its drop action emptied
// so that dropping it places it and does nothing more; null when the stencil
// or the master is missing.
Master* backgroundMaster(const DrawingContext& ctx, Document& doc) {
    Document* backgrounds = OpenStencil(doc.application().documents(), kBackgroundsStencil, ctx.ui);
    if (!backgrounds) throw DrawError("Stencil not found: " + std::string(kBackgroundsStencil));
    Master& own = doc.drop(backgrounds->master(ctx.settings.getvisiobackground()), 0, 0);
    Master& edit = own.open();
    edit.shapeItem(1).cellSRC(1, 5, 4).setFormulaU(QuoteFormulaString(""));
    edit.close();
    return &own;
}

Master* titleBlockMaster(const DrawingContext& ctx, Document& doc) {
    Document* borders = OpenStencil(doc.application().documents(), kBordersStencil, ctx.ui);
    if (!borders) throw DrawError("Stencil not found: " + std::string(kBordersStencil));
    return &borders->master("Title block deco");
}

}  // namespace

void FormatPageBackgroundAndTitle(const DrawingContext& ctx, Page& page, const std::string& title) {
    Document& doc = page.document();
    // A background or title that cannot be had is left out; the rest of the page is still dressed.
    Master* background = nullptr;
    Master* titleMaster = nullptr;
    try {
        background = backgroundMaster(ctx, doc);
    } catch (...) {
        logSkipped(ctx, "The background was left out");
    }
    try {
        titleMaster = titleBlockMaster(ctx, doc);
    } catch (...) {
        logSkipped(ctx, "The title block was left out");
    }
    ctx.yieldNow();
    Layer& layer = page.addLayer("Background Design");
    ctx.setStatus("Formating Page " + title);

    if (background) {
        Shape& shape = page.drop(*background, 0, 0);
        shape.sendToBack();
        layer.add(shape, 0);
    }
    Shape* block = nullptr;
    if (titleMaster) {
        block = &page.drop(*titleMaster, 0, 0);
        block->setText(title);
        layer.add(*block, 0);
        block->cellSRC(1, 1, 0).setFormulaU("Width * 0.2 + 0.625 + 0.25 in");
        block->cellSRC(1, 1, 1).setFormulaU("ThePage!PageHeight-Height * 0.1 - 0.125 - 0.25 in");
    }
    layer.cellsC(7).setFormulaU("TRUE");
    ctx.yieldNow();
    if (block) block->cell("Char.Size").setFormula("=6 pt.");
    ctx.yieldNow();
}

void ArrangePage(const DrawingContext& ctx, Page& page) {
    setLayoutStyleCells(page, ctx.layoutStyle ? ctx.layoutStyle() : 0, ctx.yield);
    // Placement and routing take long on a large page: they run aside while
    // this thread keeps the windows answering and the bars moving.
    const auto waiting = [&ctx](const LayoutProgress& now) {
        if (ctx.layoutProgress) ctx.layoutProgress(now);
        ctx.yieldNow();
    };
    try {
        if (!layOutAside(page, {waiting, ctx.stopRequested})) return;
    } catch (const DrawError& e) {
        // The step is passed over; the log says why the page is not arranged.
        if (ctx.log) ctx.log->WriteProcessLog(kModule, "ArrangePage", std::string("Layout error: ") + e.what());
        throw;
    }
    page.resizeToFitContents();
    page.centerDrawing();
}

void FontChange(Page& page) {
    for (int i = 1; i <= page.count(); ++i) page.item(i).cell("Char.Size").setFormula("=6 pt.");
}

}  // namespace qm::draw
