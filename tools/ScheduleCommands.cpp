// qm-tool next-runs: the run times a schedule rule gives.

#include "ToolCommands.h"

#include "schedule/DateTimeText.h"
#include "schedule/NextTimeEngine.h"
#include "schedule/NumberText.h"

#include <iostream>

namespace qm::tools {

int nextRunsCommand(const std::vector<std::string>& args) {
    std::string rule, last, count, now;
    for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == "--rule") rule = args[i + 1];
        else if (args[i] == "--last") last = args[i + 1];
        else if (args[i] == "--count") count = args[i + 1];
        else if (args[i] == "--now") now = args[i + 1];
        else return usage();
    }
    if (args.size() % 2 != 0 || rule.empty() || last.empty() || count.empty()) return usage();

    qm::XmlElement element = qm::LoadXmlElement(rule);
    if (element.name() != "schedule") {
        std::cerr << "qm-tool: not a schedule element: " << qm::GetAttributeOrDefault(element, "msg", rule) << "\n";
        return 1;
    }
    qm::FixedClock fixed(now.empty() ? qm::LocalDateTime{} : qm::readDateTime(now));
    qm::SystemLocalClock system;
    qm::NextTimeEngine engine(now.empty() ? static_cast<const qm::LocalClock&>(system) : fixed);

    std::string previous = qm::dateTimeText(qm::readDateTime(last));
    for (int n = qm::readNumber<int>(count); n > 0; --n) {
        element.setAttribute("LastActionDateTime", previous);
        previous = qm::dateTimeText(engine.GetNextActionTime(element));
        std::cout << previous << "\n";
    }
    return 0;
}

}  // namespace qm::tools
