// The removal list that detection on Windows 2000/XP filled, as strings in
// slot order.
#pragma once

#include <string>
#include <vector>

#include "detect/installation.h"

inline std::vector<std::string> RemovalList(const CInstallation& inst)
{
    std::vector<std::string> paths;
    for (unsigned i = 0; i < inst.m_removalList.Count(); ++i)
        paths.push_back(inst.m_removalList.Item(i));
    return paths;
}
