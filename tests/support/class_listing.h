// What a class scan meets on a simulated machine, derived from what the
// machine holds: the instance keys a scan opens, and the calls that list a
// class key.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "tests/sim/sim_machine.h"
#include "tests/support/product_rows.h"

namespace listing
{

// The class key of a class row of product_rows.h (which ends in its
// separator).
inline std::string ClassKey(const char* cls)
{
    const std::string c = cls;
    return c.substr(0, c.size() - 1);
}

// The instance keys a scan of the class opens on m, as rows::Instance spells
// them: the listed names of exactly four decimal digits from 0000 to 0255;
// every number when the class holds more sub-keys than the 256 numbers; none
// when the class key is missing.
inline std::set<std::string> InstancesToOpen(const sim::Machine& m, const char* cls)
{
    std::set<std::string> r;
    if (!m.KeyExists(ClassKey(cls)))
        return r;
    const std::vector<std::string> names = m.SubKeyNames(ClassKey(cls));
    for (int k = 0; k <= 255; ++k) {
        const std::string key = rows::Instance(cls, k);
        bool listed = names.size() > 256;
        for (const std::string& name : names)
            listed = listed || key == cls + name;
        if (listed)
            r.insert(key);
    }
    return r;
}

// The calls that list the class key as m holds it now, rendered.
inline std::vector<std::string> ListingCalls(const sim::Machine& m, const char* cls)
{
    const std::string key = ClassKey(cls);
    std::vector<std::string> calls = {"RegOpenKeyToList " + key + " -> 0",
                                      "RegCountSubKeys " + key + " -> 0"};
    for (const std::string& name : m.SubKeyNames(key))
        calls.push_back("RegEnumSubKey " + key + " [" + name + "] -> 0");
    calls.push_back("RegCloseKey " + key + " -> 0");
    return calls;
}

} // namespace listing
