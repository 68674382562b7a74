#pragma once
// The installed font that stands for a font named in a drawing: the
// Liberation metric twins for Arial, Times New Roman and Courier New.

#include <QString>

#include <string>

namespace qm::draw {

QString installedFamily(const std::string& family);

}  // namespace qm::draw
