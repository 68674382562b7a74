// How long one step of a long loop spends redrawing the progress bar: every
// property change draws the whole face and shows it at once.

#include "look/chrome/ChromeFonts.h"
#include "look/controls/vbalProgressBar.h"

#include <QApplication>
#include <benchmark/benchmark.h>

using qm::look::vbalProgressBar;

static void SetValueRedrawsTheBar(benchmark::State& state) {
    vbalProgressBar bar;
    bar.setGeometry(0, 0, 337, 17);
    qm::look::applyProgressDesign(bar, qm::look::verdanaFont(6.75, true));
    bar.setMax(1000000);
    bar.show();
    std::int32_t value = 0;
    for (auto _ : state) {
        bar.setValue(value++ % 1000000);
        bar.setText(QString::number(qRound(bar.Percent())) + "% Complete. Loading EMPLOYEE");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SetValueRedrawsTheBar);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
