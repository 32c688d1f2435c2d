/*
 * Holds the constructors of the five distance bases and the append functions through which derived
 * classes record what their Compute finds. The three pair bases share the templates below, while
 * the two point bases keep fewer lists and fill them directly. Entries are only ever appended here
 * and nothing clears them, so a second Compute on the same object would add to the first one's
 * results.
 */
#include "distance/DistanceBases.h"

#include "geometry/PointCrv3d.h"
#include "intersect/QuadricVec.h"

using vexil::detail::kEntryRoom;

namespace {
// A template because the three pair bases have no common parent, only lists of the same names.
template <class Dist>
void ReservePairs(Dist& d) {
    d.closestA.reserve(kEntryRoom);
    d.closestB.reserve(kEntryRoom);
    d.distances.reserve(kEntryRoom);
}

// Takes ownership of both curves and pushes once to each list. Readers match the lists by index,
// so no push may be left out or made conditional.
template <class Dist>
void AppendEntry(Dist& d, std::unique_ptr<Curve3d> onA, std::unique_ptr<Curve3d> onB,
                 double distance) {
    d.closestA.push_back(std::move(onA));
    d.closestB.push_back(std::move(onB));
    d.distances.push_back(distance);
}

// Wraps each point as a PointCrv3d, so that single points and whole closest curves fit in the same
// lists.
template <class Dist>
void AppendPair(Dist& d, const Point3d& onA, const Point3d& onB) {
    AppendEntry(d, std::make_unique<PointCrv3d>(onA), std::make_unique<PointCrv3d>(onB),
                vexil::detail::DistanceOf(onA, onB));
}
}  // namespace

SurfaceSurfaceDist::SurfaceSurfaceDist(const Surface3d* a, const Surface3d* b,
                                       const Tolerance* tol)
    : A(a), B(b), tolerance(tol) {
    ReservePairs(*this);
}

// For closest sets, or where the distance is already known: the value is stored as given and not
// checked against the curves.
void SurfaceSurfaceDist::AddEntry(std::unique_ptr<Curve3d> onA, std::unique_ptr<Curve3d> onB,
                                  double distance) {
    AppendEntry(*this, std::move(onA), std::move(onB), distance);
}

void SurfaceSurfaceDist::AddPair(const Point3d& onA, const Point3d& onB) {
    AppendPair(*this, onA, onB);
}

CurveSurfaceDist::CurveSurfaceDist(const Curve3d* a, const Surface3d* b, const Tolerance* tol)
    : A(a), B(b), tolerance(tol) {
    ReservePairs(*this);
}

void CurveSurfaceDist::AddEntry(std::unique_ptr<Curve3d> onA, std::unique_ptr<Curve3d> onB,
                                double distance) {
    AppendEntry(*this, std::move(onA), std::move(onB), distance);
}

void CurveSurfaceDist::AddPair(const Point3d& onA, const Point3d& onB) {
    AppendPair(*this, onA, onB);
}

// extremaMode, useLimit and limit are not constructor arguments; they start at the header's
// defaults, and a caller who wants others has to set them between Create and Compute.
CurveCurveDist::CurveCurveDist(const Curve3d* a, const Curve3d* b, const Tolerance* tol)
    : A(a), B(b), tolerance(tol) {
    ReservePairs(*this);
}

void CurveCurveDist::AddEntry(std::unique_ptr<Curve3d> onA, std::unique_ptr<Curve3d> onB,
                              double distance) {
    AppendEntry(*this, std::move(onA), std::move(onB), distance);
}

void CurveCurveDist::AddPair(const Point3d& onA, const Point3d& onB) {
    AppendPair(*this, onA, onB);
}

PointSurfaceDist::PointSurfaceDist(const Point3d* p, const Surface3d* s, const Tolerance* tol)
    : point(p), surface(s), tolerance(tol) {
    closestB.reserve(kEntryRoom);
    distances.reserve(kEntryRoom);
}

void PointSurfaceDist::AddEntry(std::unique_ptr<Curve3d> onB, double distance) {
    closestB.push_back(std::move(onB));
    distances.push_back(distance);
}

// Reads the query point through the stored pointer at the time of the call, so it must still be
// alive and unchanged during Compute.
void PointSurfaceDist::AddPoint(const Point3d& onB) {
    AddEntry(std::make_unique<PointCrv3d>(onB), vexil::detail::DistanceOf(*point, onB));
}

PointCurveDist::PointCurveDist(const Point3d* p, const Curve3d* c, const Tolerance* tol)
    : point(p), curve(c), tolerance(tol) {
    closestB.reserve(kEntryRoom);
}

void PointCurveDist::AddPoint(const Point3d& onB) {
    closestB.push_back(std::make_unique<PointCrv3d>(onB));
}
