#pragma once
// Parameter-interval lists of one curve and the event maps they are built
// from: events keyed by the curve parameter, keys within 1e-9 being one key,
// each carrying a code (a classification event, or a SideCode).
#include <map>
#include <vector>

#include "geometry/Curve2d.h"
#include "geometry/ParamInterval.h"
#include "geometry/ThreadMemory.h"

class Edge3d;
class Plane3d;
class Line3d;

// a < b - 1e-9: keys closer than that are the same key, and the first one
// inserted keeps its place and its code.
struct EventKeyLess {
    static constexpr double kKeyTolerance = 1e-9;
    bool operator()(double a, double b) const { return a < b - kKeyTolerance; }
};
// Nodes from the thread's pool: maps are filled and dropped per curve.
using EventMap = std::map<double, int, EventKeyLess,
                          vexil::detail::PoolAllocator<std::pair<const double, int>>>;

// Whether some interval of a overlaps some interval of b by more than 1e-8.
// With out, every overlap is appended (a's intervals outer) and the answer
// is whether out holds any; without, the first overlap answers. periodic:
// angles in [0, 2 pi) that may run past 2 pi are split at 2 pi first.
bool IntersectIntervalLists(const std::vector<ParamInterval>& a,
                            const std::vector<ParamInterval>& b, std::vector<ParamInterval>* out,
                            bool periodic);
// The same with overlaps longer than overlapMin counted (the default is an
// angle's margin for curves of about unit speed).
bool IntersectIntervalLists(const std::vector<ParamInterval>& a,
                            const std::vector<ParamInterval>& b, std::vector<ParamInterval>* out,
                            bool periodic, double overlapMin);

// Merges side-code events (t, SideCode) into the map: a second crossing at a
// key cancels the first, a crossing met by a one-sided event leaves an "on"
// event of the other side, two opposite sides make a crossing.
void MergeSideEvents(EventMap& events, const std::vector<EdgeHit2d>& hits);
void MergeSideEvent(EventMap& events, double t, int code);

// Pairs the side-code events into the intervals between them (clears out
// first); always true.
bool SideEventsToIntervals(const EventMap& events, std::vector<ParamInterval>& out);

// The intervals of a line lying in the plane between the crossings of the
// edges with the plane that lie on the line; false when there is none.
bool LineOnPlaneIntervals(const std::vector<Edge3d*>& edges, const Plane3d& plane,
                          const Line3d& line, std::vector<ParamInterval>& out);
