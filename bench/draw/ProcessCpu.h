#pragma once
// CPU seconds of a benchmark process, its threads and the children it has
// reaped (the layout places in a child process of its own).

#include <sys/resource.h>

namespace qm::bench {

inline double cpuSeconds(const rusage& u) {
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

inline double cpuSecondsSoFar() {
    rusage self{}, children{};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    return cpuSeconds(self) + cpuSeconds(children);
}

}  // namespace qm::bench
