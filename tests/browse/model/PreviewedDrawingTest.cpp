// What a view shows when a run ends: the drawing it stays on, never a
// preview whose file went with the run.

#include "browse/model/PreviewedDrawing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qm::browse;
using ::testing::ElementsAreArray;

namespace {

struct Case {
    const char* name;
    // "d:<path>" a drawing that stays is shown, "p:<path>" a preview, "end" the run ends.
    std::vector<std::string> steps;
    // What the view showed of the previews, and was given at the run's end.
    std::vector<std::string> shown;
};

TEST(PreviewedDrawingTest, ARunEndingOnAPreviewGoesBackToTheLastDrawingThatStays) {
    const Case cases[] = {
        {"failed save, nothing shown before", {"p:1.vsdx", "p:2.vsdx", "end"}, {"1.vsdx", "2.vsdx", ""}},
        {"failed save, a drawing shown before", {"d:old.vsdx", "p:1.vsdx", "end"}, {"1.vsdx", "old.vsdx"}},
        {"saved drawing shown last", {"d:old.vsdx", "p:1.vsdx", "d:new.vsdx", "end"}, {"1.vsdx"}},
        {"second file of a run failed", {"p:1.vsdx", "d:a.vsdx", "p:2.vsdx", "end"}, {"1.vsdx", "2.vsdx", "a.vsdx"}},
        {"no previews", {"d:old.vsdx", "end"}, {}},
        {"one end per run", {"p:1.vsdx", "end", "end"}, {"1.vsdx", ""}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> shown;
        PreviewedDrawing view;
        for (const std::string& step : c.steps) {
            if (step == "end") {
                if (const auto back = view.runEnded()) shown.push_back(*back);
            }
            else if (step.rfind("p:", 0) == 0) {
                view.previewShown();
                shown.push_back(step.substr(2));
            }
            else view.drawingShown(step.substr(2));
        }
        EXPECT_THAT(shown, ElementsAreArray(c.shown)) << c.name;
        EXPECT_FALSE(view.onPreview()) << c.name;
    }
}

}  // namespace
