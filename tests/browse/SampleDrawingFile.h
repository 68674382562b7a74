#pragma once
// A real drawing file for the windows that show and print drawings: the
// engine's sample (EMPLOYEE and DEPARTMENT joined by EMP-DEPT, title EMPDEMO).

#include "SampleDrawing.h"

#include "draw/layout/LayoutStyle.h"
#include "draw/model/TextMeasurer.h"

#include <filesystem>

namespace qm::test {

inline std::filesystem::path writeSampleDrawing(const std::filesystem::path& path) {
    draw::FixedTextMeasurer measurer;
    draw::Application app(measurer);
    draw::Document& doc = draw::test::buildSampleDrawing(app);
    draw::applyLayoutStyle(doc.page(1), 0);
    std::filesystem::create_directories(path.parent_path());
    doc.saveAs(path);
    return path;
}

}  // namespace qm::test
