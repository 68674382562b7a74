#pragma once
// Text measurement with the installed fonts (the Liberation metric twins of
// Arial, Times New Roman and Courier New). Needs a running QGuiApplication.

#include "draw/model/TextMeasurer.h"

#include <memory>

namespace qm::draw {

class QtTextMeasurer : public TextMeasurer {
public:
    QtTextMeasurer();
    ~QtTextMeasurer() override;

    double advance(std::u32string_view text, const FontSpec& font) const override;
    double lineSpacing(const FontSpec& font) const override;
    double ascent(const FontSpec& font) const override;

private:
    struct Cache;
    std::unique_ptr<Cache> cache_;
};

}  // namespace qm::draw
