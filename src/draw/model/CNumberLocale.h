#pragma once
// While it lives, the C library reads and writes numbers on this thread in
// the C form ("0.5"), whatever locale the process took from its
// environment (Qt sets it so). For libraries that parse numbers with the C
// library: Graphviz, and the drawing-file reader.

#include <clocale>
#include <locale.h>

namespace qm::draw {

class CNumberLocale {
public:
    CNumberLocale() : c_(newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr))) {
        if (c_) before_ = uselocale(c_);
    }
    ~CNumberLocale() {
        if (!c_) return;
        uselocale(before_);
        freelocale(c_);
    }
    CNumberLocale(const CNumberLocale&) = delete;
    CNumberLocale& operator=(const CNumberLocale&) = delete;

private:
    locale_t c_;
    locale_t before_ = nullptr;
};

}  // namespace qm::draw
