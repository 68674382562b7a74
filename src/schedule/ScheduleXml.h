#pragma once
// The rule's XML form: one element named "schedule" whose attributes carry
// the fields of a ScheduleSpec as texts. It lives in memory only; what the
// scheduler stores are the run times computed from it.

#include "schedule/LocalClock.h"
#include "schedule/ScheduleSpec.h"
#include "schedule/XmlElement.h"

namespace qm {

class NextTimeEngine;

// Copies `spec` into the engine's record, computes its next run time there
// and returns a new element with the 38 attributes, that time first.
XmlElement WriteScheduleXml(NextTimeEngine& engine, const ScheduleSpec& spec);

// A record filled from the element's attributes, missing ones taking their
// defaults (the current time from `clock` for the two run times). A date
// text that does not parse throws DateTextError, a number too large for its
// field NumberOverflowError, a built date out of range DateRangeError.
ScheduleSpec ReadScheduleXml(const XmlElement& element, const LocalClock& clock);

}  // namespace qm
