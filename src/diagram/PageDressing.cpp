#include "diagram/PageDressing.h"

#include "core/SettingsStore.h"
#include "draw/model/Application.h"
#include "draw/model/BuiltInLibrary.h"
#include "draw/model/Document.h"
#include "draw/model/FormulaText.h"
#include "draw/layout/LayoutStyle.h"
#include "draw/model/StencilLookup.h"

namespace qm::draw {

void FormatPageBackgroundAndTitle(const DrawingContext& ctx, Page& page, const std::string& title) {
    Document& doc = page.document();
    Documents& documents = doc.application().documents();
    Document* backgrounds = OpenStencil(documents, kBackgroundsStencil, ctx.ui);
    if (!backgrounds) return;
    const std::string backgroundName = ctx.settings.getvisiobackground();
    Master& own = doc.drop(backgrounds->master(backgroundName), 0, 0);
    // An empty drop action: dropping the background places it and does nothing more.
    Master& edit = own.open();
    edit.shapeItem(1).cellSRC(1, 5, 4).setFormulaU(QuoteFormulaString(""));
    edit.close();

    Document* borders = OpenStencil(documents, kBordersStencil, ctx.ui);
    if (!borders) return;
    Master& titleMaster = borders->master("Title block deco");
    ctx.yieldNow();
    Layer& layer = page.addLayer("Background Design");
    ctx.setStatus("Formating Page " + title);

    Shape& background = page.drop(own, 0, 0);
    background.sendToBack();
    layer.add(background, 0);

    Shape& block = page.drop(titleMaster, 0, 0);
    block.setText(title);
    layer.add(block, 0);
    block.cellSRC(1, 1, 0).setFormulaU("Width * 0.2 + 0.625 + 0.25 in");
    block.cellSRC(1, 1, 1).setFormulaU("ThePage!PageHeight-Height * 0.1 - 0.125 - 0.25 in");
    layer.cellsC(7).setFormulaU("TRUE");
    ctx.yieldNow();
    block.cell("Char.Size").setFormula("=6 pt.");
    ctx.yieldNow();

    applyLayoutStyle(page, ctx.layoutStyle ? ctx.layoutStyle() : 0, ctx.yield);
    page.resizeToFitContents();
    page.centerDrawing();
}

void FontChange(Page& page) {
    for (int i = 1; i <= page.count(); ++i) page.item(i).cell("Char.Size").setFormula("=6 pt.");
}

}  // namespace qm::draw
