#pragma once
// The extraction command as the tree window hosts it: captions on its
// status bar, percentages on its counted bar, the tree rebuilt at the end.

#include "extract/ExtractionCommand.h"

#include <functional>

namespace qm::browse {

class TreeWindow;

class TreeExtraction : public extract::ExtractionCommandHost, public extract::ExtractionProgress {
public:
    TreeExtraction(TreeWindow& window, std::function<void()> showSettingsModal, std::function<void()> showSettings)
        : window_(window), showSettingsModal_(std::move(showSettingsModal)), showSettings_(std::move(showSettings)) {}

    // process_Classic_Extract_Report of the tree window.
    bool run(extract::ExtractionCommandContext& context) { return process_Classic_Extract_Report(context, *this); }

    extract::ExtractionProgress& progress() override { return *this; }
    void showSettingsModal() override { showSettingsModal_(); }
    void showSettings() override { showSettings_(); }
    void process_Refresh() override;

    void showText(const std::string& text) override;
    void reset(std::int64_t steps) override;
    void step() override;

private:
    TreeWindow& window_;
    std::function<void()> showSettingsModal_;
    std::function<void()> showSettings_;
};

}  // namespace qm::browse
