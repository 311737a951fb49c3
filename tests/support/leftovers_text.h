// M4 and M5 as the user must read them, in either language: the header, a
// blank line, each item named on a line of its own behind the item mark,
// the count of those not named when there are any, a blank line, the
// advice; lines joined by "\r\n".
#pragma once

#include <string>
#include <vector>

inline std::string LeftoversText(const std::string& header, const std::vector<std::string>& items,
                                 unsigned notNamed, const std::string& advice,
                                 const std::string& mark, const std::string& moreFormat)
{
    std::string text = header + "\r\n";
    for (const std::string& item : items)
        text += "\r\n" + mark + item;
    if (notNamed != 0) {
        std::string more = moreFormat;
        more.replace(more.find("%u"), 2, std::to_string(notNamed));
        text += "\r\n" + more;
    }
    return text + "\r\n\r\n" + advice;
}
