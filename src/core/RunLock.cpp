/*
 * Gives the refusal text for a second start, chosen by the kind of run that holds the lock.
 */
#include "core/RunLock.h"

namespace qm {

std::string RunLock::busyMessage() const {
    switch (holder_) {
    case Run::Drawing: return "A drawing is already running. Please wait until it has finished.";
    case Run::ScheduledJob: return "A scheduled run is in progress. Please wait until it has finished.";
    // Extraction falls through to the closing return, which also answers any value outside these
    // cases.
    case Run::Extraction: break;
    }
    return "An extraction is already running. Please wait until it has finished.";
}

}  // namespace qm
