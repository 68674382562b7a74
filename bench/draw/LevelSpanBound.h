#pragma once
// A floor under a levelled drawing's figures that no placement of its
// levels can go below: the levels as drawn, each set's lines must at least
// cross the levels between its two cards, each level as tall as its least
// card and each gap as tall as one label; and the page a card must at least
// hold the card, its callouts and the labels.

#include "drawcheck/DrawnPage.h"

namespace qm::bench {

struct LevelSpanBound {
    int levels = 0;             // rows of cards whose heights overlap
    double pitch = 0;           // least card height plus least label height (in)
    double medianLevels = 0;    // levels between a glued set's two cards, median
    double medianSpan = 0;      // the vertical gap from card to card that span needs at least, median (in)
    double cardArea = 0, calloutArea = 0, labelArea = 0;  // a card, on average (sq in)
    double contentPerCard() const { return cardArea + calloutArea + labelArea; }
};

// The bound for a page drawn in levels from top to bottom.
LevelSpanBound levelSpanBound(const drawcheck::DrawnPage& page);

}  // namespace qm::bench
