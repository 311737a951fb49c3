// A removal plan's items as the tests read them: each item's path, in the
// plan's order.
#pragma once

#include <string>
#include <vector>

#include "detect/plan.h"

inline std::vector<std::string> PlanPaths(const CRemovalPlan& plan)
{
    std::vector<std::string> paths;
    for (unsigned i = 0; i < plan.ItemCount(); ++i) {
        char path[kPathBufferSize];
        if (plan.PrintItemPath(plan.ItemAt(i), path))
            paths.push_back(path);
        else
            paths.push_back("(no path)");
    }
    return paths;
}

// Whether the plan holds the key at path.
inline bool Planned(const CRemovalPlan& plan, const std::string& path)
{
    for (const std::string& p : PlanPaths(plan))
        if (p == path)
            return true;
    return false;
}
