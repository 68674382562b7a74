/*
 * Test support for drawing runs: a fixture that adds a drawing context, an application with one
 * flowchart page, and helpers that insert schema rows, plus fakes that record what the tree and
 * the progress window were told. Members are built in declaration order: ctx needs state,
 * currentSchema and statusTexts above it, doc needs app, and page needs doc. So reordering them
 * breaks construction.
 */
#pragma once
// A schema database with records, sets and indexes, a drawing to put them
// on, and fakes for the tree's nodes and the window's progress.

#include "ProgramFixture.h"

#include "browse/model/SchemaTreeNodes.h"
#include "draw/model/Application.h"
#include "draw/model/BuiltInLibrary.h"
#include "diagram/DrawingContext.h"
#include "diagram/DrawingProgress.h"
#include "diagram/RandomColors.h"

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace qm::draw::test {

// Stands in for the schema tree: nodes are (text, key) pairs, and each call is recorded for tests
// to check.
class FakeTreeNodes : public browse::SchemaTreeNodes {
public:
    void add(std::string text, std::string key) { nodes_.emplace_back(std::move(text), std::move(key)); }
    std::int32_t nodeCount() const override { return static_cast<std::int32_t>(nodes_.size()); }
    std::string nodeText(std::int32_t i) const override { return nodes_.at(i).first; }
    std::string nodeKey(std::int32_t i) const override { return nodes_.at(i).second; }
    void selectNode(std::int32_t i) override { selected = i; }
    // Red nodes are kept by text, so marking the same node twice leaves one entry.
    void markNodeRed(std::int32_t i) override { red.insert(nodeText(i)); }
    void makeNodeVisible(std::int32_t i) override { shown.push_back(nodeText(i)); }

    // Stays -1 until a node is selected.
    std::int32_t selected = -1;
    std::set<std::string> red;
    std::vector<std::string> shown;

private:
    std::vector<std::pair<std::string, std::string>> nodes_;
};

class FakeProgress : public DrawingProgress {
public:
    void statusText(const std::string& text) override { texts.push_back(text); }
    void showBars(bool visible) override { barsVisible = visible; }
    // Resetting sets the maximum and zeroes the value; each step then adds to the value.
    void ResetProgress(std::int32_t count) override { max = count, value = 0; }
    void StepProgress(std::int32_t step) override { value += step; }
    void layoutStep(const LayoutProgress& now) override { layoutSteps.push_back(now); }

    std::vector<std::string> texts;
    std::vector<LayoutProgress> layoutSteps;
    bool barsVisible = false;
    std::int32_t max = 0, value = 0;
};

struct DrawingRunFixture : qm::test::ProgramFixture {
    FixedTextMeasurer measurer;
    ClockRandomSource random;
    DrawingState state;
    std::string currentSchema = "EMPSCHM";
    std::vector<std::string> statusTexts;
    // The status callback collects each status text into statusTexts for tests to check.
    DrawingContext ctx{db, settings, ui, random, state, currentSchema, "EMPSCHM", true, {},
                       [this](const std::string& t) { statusTexts.push_back(t); }, {}, nullptr, {}};
    Application app{measurer};
    // The document is made from the flowchart template; tests draw on its first page.
    Document& doc = app.documents().add(kFlowchartTemplate);
    Page& page = doc.page(1);

    // A record row; the fields of its card are filled, nothing else.
    void addRecord(const std::string& schema, const std::string& name, db::Param next = nullptr) const;
    void addEntry(const std::string& schema, const std::string& name) const;
    // The owner is stored as Recordname and the member as next_step.
    void addSet(const std::string& schema, const std::string& owner, const std::string& member,
                const std::string& set, const std::string& linkage) const;
    // Names are listed in the page's shape order.
    std::vector<std::string> shapeNames() const;
};

// Every text of a saved drawing's first page, one after the other.
std::string drawnText(const std::filesystem::path& file);

}  // namespace qm::draw::test
