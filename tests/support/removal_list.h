// The removal list that detection on Windows 2000/XP filled, as strings in
// slot order.
#pragma once

#include <string>
#include <vector>

#include "detect/plan.h"

// The bytes the list's paths hold on the heap, each with its zero: all that
// detection may still hold once it has returned.
inline size_t RemovalListBytes(const CRemovalPlan& inst)
{
    size_t n = 0;
    for (unsigned i = 0; i < inst.Page().Count(); ++i)
        n += std::string(inst.Page().Item(i)).size() + 1;
    return n;
}

inline std::vector<std::string> RemovalList(const CRemovalPlan& inst)
{
    std::vector<std::string> paths;
    for (unsigned i = 0; i < inst.Page().Count(); ++i)
        paths.push_back(inst.Page().Item(i));
    return paths;
}
