#pragma once
// A round tube of the analytic host, for pairs with a bore.
#include <array>

#include "AnalyticParts.h"

namespace analytictest {

// A round tube about z: outer wall, bore and the two end rings.
inline analytic::Part Tube(double inner, double outer, double z0, double z1) {
    using namespace analytic;
    Part part;
    part.name = "tube";
    const int ib = AddEdge(part, CircleEdge({0, 0, z0}, {0, 0, 1}, {1, 0, 0}, inner));
    const int it = AddEdge(part, CircleEdge({0, 0, z1}, {0, 0, 1}, {1, 0, 0}, inner));
    const int ob = AddEdge(part, CircleEdge({0, 0, z0}, {0, 0, 1}, {1, 0, 0}, outer));
    const int ot = AddEdge(part, CircleEdge({0, 0, z1}, {0, 0, 1}, {1, 0, 0}, outer));
    for (const bool bore : {false, true}) {
        Surface s;
        s.code = kCylinder;
        s.q = {0, 0, 1};
        s.a = bore ? inner : outer;
        const double r = s.a;
        Face wall = RevolvedPatch(s, [r](double v) { return std::array<double, 2>{r, v}; }, z0, z1,
                                  kTwoPi, r);
        if (bore) wall.sense = 2;
        wall.sides[0] = {bore ? ib : ob, true};
        wall.sides[2] = {bore ? it : ot, true};
        part.faces.push_back(wall);
    }
    part.faces.push_back(Disc(z0, inner, outer, -1, {ib, true}, {ob, true}, outer));
    part.faces.push_back(Disc(z1, inner, outer, 1, {it, true}, {ot, true}, outer));
    Finish(part);
    return part;
}

}  // namespace analytictest
