#pragma once
// The extraction command as the tree window hosts it: captions on its
// status bar, percentages on its counted bar, the tree rebuilt at the end.
// Each bar is painted at most every kBarIntervalMs; a caption held back is
// shown when the interval has passed (from the event loop if no newer one
// comes), and the counted bar's last step is always shown.

#include "extract/ExtractionCommand.h"

#include <QElapsedTimer>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace qm::browse {

class TreeWindow;

class TreeExtraction : public extract::ExtractionCommandHost, public extract::ExtractionProgress {
public:
    static constexpr int kBarIntervalMs = 50;

    TreeExtraction(TreeWindow& window, std::function<void()> showSettingsModal, std::function<void()> showSettings);
    ~TreeExtraction() override;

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
    void applyText();

    TreeWindow& window_;
    std::function<void()> showSettingsModal_;
    std::function<void()> showSettings_;

    std::optional<std::string> pendingText_;
    QElapsedTimer sinceText_;
    QTimer heldText_;

    std::int64_t steps_ = 0;
    std::int64_t counted_ = 0;  // steps taken
    std::int64_t shown_ = 0;    // steps on the bar
    QElapsedTimer sinceStep_;
};

}  // namespace qm::browse
