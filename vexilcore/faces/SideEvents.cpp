/*
 * Intersects lists of parameter intervals and turns coded events along a curve into such
 * intervals. Events at one parameter are folded into a single code, and a walk through the ordered
 * map then pairs neighbours into stretches. Merging has to be finished before pairing, since a
 * later event can still cancel or change one already in the map.
 */
#include "faces/SideEvents.h"

#include <algorithm>
#include <iterator>

#include "geometry/Angles.h"
#include "geometry/Line3d.h"
#include "geometry/Plane3d.h"
#include "geometry/SideCode.h"
#include "geometry/ThreadMemory.h"

namespace {
// An overlap of two intervals must be longer than this.
constexpr double kOverlapMin = 1e-8;
// Intervals ending at most this far past 2 pi are not split.
constexpr double kPeriodEnd = 6.283185317179586;
// A plane hit farther than this (squared) from the line is not on it.
constexpr double kOnLineSquared = 1e-8;

bool HasBothSides(int code) { return (code & SideBoth) == SideBoth; }

ParamInterval Ordered(double a, double b) { return {std::min(a, b), std::max(a, b)}; }

// One interval, or its two pieces on either side of the 2 pi wrap.
int PeriodicPieces(const ParamInterval& in, ParamInterval pieces[2]) {
    if (in.hi <= kPeriodEnd) {
        pieces[0] = in;
        return 1;
    }
    // An interval from 5 to 7 becomes 0 to 0.717 and 5 to 6.283, so both parts compare as plain
    // ordered intervals.
    pieces[0] = Ordered(0.0, in.hi - vexil::detail::kTwoPi);
    pieces[1] = Ordered(in.lo, vexil::detail::kTwoPi);
    return 2;
}

bool Overlap(const ParamInterval& a, const ParamInterval& b, ParamInterval& common,
             double overlapMin) {
    // Intervals that merely touch do not count: 0 to 1 and 1 to 2 fail, because 1 is greater than
    // 1 - 1e-8.
    if (!(a.lo <= b.hi - overlapMin && b.lo <= a.hi - overlapMin)) return false;
    common = Ordered(std::max(a.lo, b.lo), std::min(a.hi, b.hi));
    return true;
}
}  // namespace

bool IntersectIntervalLists(const std::vector<ParamInterval>& a,
                            const std::vector<ParamInterval>& b, std::vector<ParamInterval>* out,
                            bool periodic) {
    return IntersectIntervalLists(a, b, out, periodic, kOverlapMin);
}

bool IntersectIntervalLists(const std::vector<ParamInterval>& a,
                            const std::vector<ParamInterval>& b, std::vector<ParamInterval>* out,
                            bool periodic, double overlapMin) {
    for (const ParamInterval& ia : a) {
        for (const ParamInterval& ib : b) {
            ParamInterval pa[2], pb[2];
            int na = 1, nb = 1;
            if (periodic) {
                na = PeriodicPieces(ia, pa);
                nb = PeriodicPieces(ib, pb);
            } else {
                pa[0] = ia;
                pb[0] = ib;
            }
            for (int i = 0; i < na; ++i)
                for (int j = 0; j < nb; ++j) {
                    ParamInterval common;
                    if (!Overlap(pa[i], pb[j], common, overlapMin)) continue;
                    if (!out) return true;
                    out->push_back(common);
                }
        }
    }
    // out is not cleared here, so entries it held on entry also make the answer true.
    return out && !out->empty();
}

void MergeSideEvent(EventMap& events, double t, int c) {
    const auto at = events.find(t);
    if (at == events.end()) {
        events.emplace(t, c);
        return;
    }
    int& e = at->second;
    if (c == SideBoth && e == SideBoth) {
        // e refers into the erased node, so nothing may read it after this.
        events.erase(at);
    } else if (c == SideBoth) {
        e = (~e & SideBoth) | SideOn;
    } else if (e == SideBoth) {
        e = (~c & SideBoth) | SideOn;
    } else if (c == SideOn) {
        // An "on" event adds nothing to a one-sided one.
    } else if (e == SideOn) {
        e = c;
    } else if (HasBothSides(c | e)) {
        e = SideBoth;
    } else {
        events.erase(at);
    }
}

void MergeSideEvents(EventMap& events, const std::vector<EdgeHit2d>& hits) {
    for (const EdgeHit2d& h : hits) MergeSideEvent(events, h.param, h.side);
}

bool SideEventsToIntervals(const EventMap& events, std::vector<ParamInterval>& out) {
    out.clear();
    auto p = events.begin();
    while (p != events.end()) {
        const auto r = std::next(p);
        if (r == events.end()) break;
        const int c = p->second, d = r->second;
        // A stretch needs a full crossing at one end at least. Crossings at 1, 3, 5 and 8 give 1
        // to 3 and 5 to 8; a last event without a partner gives nothing.
        if (c == SideBoth || d == SideBoth) {
            out.push_back(Ordered(p->first, r->first));
            if (c == SideBoth && d != SideBoth) {
                const auto s = std::next(r);
                if (s == events.end()) break;
                // r and s bound a run along the boundary. After a crossing at 1, opposite sides at
                // 3 and 5 give 1 to 3 and the walk goes on after 5; with the same side at both,
                // pairing resumes from 5, and a crossing at 7 adds 5 to 7.
                const int rs = d | s->second;
                if (rs == SideUndetermined)
                    p = s;
                else if (HasBothSides(rs))
                    p = std::next(s);
                else
                    p = s;
            } else {
                p = std::next(r);
            }
        } else {
            // A run between two one-sided events gives no interval itself. Opposite sides let the
            // next stretch start at r; otherwise both events are passed over.
            const int cd = c | d;
            p = (cd != SideUndetermined && HasBothSides(cd)) ? r : std::next(r);
        }
    }
    return true;
}

bool LineOnPlaneIntervals(const std::vector<Edge3d*>& edges, const Plane3d& plane,
                          const Line3d& line, std::vector<ParamInterval>& out) {
    const vexil::detail::Lent<std::vector<PlaneEdgeHit>> hitList;
    std::vector<PlaneEdgeHit>& hits = *hitList;
    plane.IntersectEdges(edges, hits);
    EventMap events;
    for (const PlaneEdgeHit& h : hits)
        if (line.DistanceSquared(h.point) < kOnLineSquared)
            MergeSideEvent(events, line.ParamOfPoint(h.point), h.code);
    // With no event left, out keeps what the caller passed in.
    if (events.empty()) return false;
    return SideEventsToIntervals(events, out);
}
