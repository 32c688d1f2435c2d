#pragma once
// Type sets written as the rule tables write them: "3-4, 6-10, 13".
#include <set>
#include <sstream>
#include <string>

inline std::set<int> RangeText(const std::string& text) {
    std::set<int> out;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        const std::size_t dash = part.find('-', 1);
        const int first = std::stoi(part.substr(0, dash));
        const int last = dash == std::string::npos ? first : std::stoi(part.substr(dash + 1));
        for (int t = first; t <= last; ++t) out.insert(t);
    }
    return out;
}

// Every code a rule could see near its tables, the fallbacks around them included.
constexpr int kFirstProbe = -3;
constexpr int kLastGoalProbe = 320;
constexpr int kLastParameterProbe = 1500;

// What a units rule gives from kFirstProbe to last: the distinct units other
// than the fallback, and how many codes have one of them.
struct UnitsSeen {
    std::set<int> units;
    int typed = 0;
};

template <class Rule>
UnitsSeen SeeUnits(int last, int fallback, Rule units_of) {
    UnitsSeen seen;
    for (int t = kFirstProbe; t <= last; ++t) {
        const int u = units_of(t);
        if (u == fallback) continue;
        seen.units.insert(u);
        ++seen.typed;
    }
    return seen;
}
