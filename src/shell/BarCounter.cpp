/*
 * Forwards each counted-bar call to the wrapped progress-bar control. The text and tag calls
 * convert between std::string and QString, so the core's progress code works only with standard
 * strings.
 */
#include "shell/BarCounter.h"

#include "look/controls/vbalProgressBar.h"

namespace qm {

void BarCounter::setMin(std::int32_t value) { bar_.setMin(value); }
void BarCounter::setMax(std::int32_t value) { bar_.setMax(value); }
void BarCounter::setValue(std::int32_t value) { bar_.setValue(value); }
std::int32_t BarCounter::Max() const { return bar_.Max(); }
std::int32_t BarCounter::Value() const { return bar_.Value(); }
double BarCounter::Percent() const { return bar_.Percent(); }
void BarCounter::setText(const std::string& text) { bar_.setText(QString::fromStdString(text)); }
std::string BarCounter::Tag() const { return bar_.Tag().toStdString(); }
void BarCounter::setTag(const std::string& tag) { bar_.setTag(QString::fromStdString(tag)); }

}  // namespace qm
