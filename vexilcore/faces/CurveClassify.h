#pragma once
// Cutting a curve on a face into parameter intervals inside the face, on its
// boundary and outside it: the boundary edges' meetings with the curve become
// events at curve parameters, merged where they coincide and walked in order.
#include <memory>
#include <vector>

#include "faces/SideEvents.h"
#include "geometry/ParamInterval.h"
#include "intersect/CurveCurveIntersector.h"

class InstSetFace;
class Curve3d;
class Curve2d;
class Polyline2d;
struct Tolerance;

// Classification event codes.
enum BoundaryEvent : int {
    EventEnter = 0,
    EventLeave = 1,
    EventTouch = 2,
    EventEndEnter = 3,
    EventEndLeave = 4,
    EventStretchStart = 5,
    EventStretchEnd = 6,
    EventStartAtEnter = 7,
    EventEndAtEnter = 8,
    EventStartAtLeave = 9,
    EventEndAtLeave = 10,
    EventRemoved = 11,
};

// Walk states.
enum WalkState : int { WalkOutside = 0, WalkOnBoundary = 1, WalkInside = 2, WalkUnknown = 3 };

// The intersector of the two curves (a of the lower or equal kind) with the
// face's surface kind and tolerance, or null for a pair no class serves.
std::unique_ptr<CurveCurveIntersector> MakeCurveIntersector(const Curve3d& a, const Curve3d& b,
                                                            InstSetFace& face);
// Inserts one event or merges it into an event within the tolerance.
void AddEvent(double t, bool periodic, double period, int code, EventMap& events,
              const Tolerance* tolerance);
// Walks the events from start to end; false when they were inconsistent
// (the intervals found stay in the lists).
bool EventsToIntervals(InstSetFace& face, const Curve3d& curve, const EventMap& events,
                       double start, double end, int initialState,
                       std::vector<ParamInterval>& inside, std::vector<ParamInterval>& boundary,
                       std::vector<ParamInterval>& outside);
// The parts of a closed curve inside the face, judged by sampling each
// stretch between consecutive events (and the period's start) on the face:
// the classification where the events do not pair up.
void StretchesInside(InstSetFace& face, const Curve3d& curve, const EventMap& events,
                     std::vector<ParamInterval>& inside);
// {min, max} of a and b into the list of the state (none for other states).
void AppendInterval(int state, double a, double b, std::vector<ParamInterval>& inside,
                    std::vector<ParamInterval>& boundary, std::vector<ParamInterval>& outside);
// The 2D intersector of a chart curve with one polyline piece, or null for a
// curve kind it does not serve.
std::unique_ptr<CurveCurveIntersector> IntersectCurve2dPolyline(InstSetFace& face, Curve2d& curve,
                                                                Polyline2d& piece);
