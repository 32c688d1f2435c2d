#pragma once
// The intersection of two cones: surfaceA a Cone3d, surfaceB a Cone3d.
#include <deque>
#include <vector>

#include "geometry/Vector3d.h"
#include "intersect/SurfaceSurfaceIntersector.h"

class Cone3d;

class IntsConeCone3d : public SurfaceSurfaceIntersector {
public:
    IntsConeCone3d(const Surface3d* a, const Surface3d* b, const Tolerance* tol)
        : SurfaceSurfaceIntersector(a, b, tol) {}

    // The narrower cone first, unless the half angles agree within 1e-5.
    bool Compute() override;

    bool Intersect(const Cone3d& first, const Cone3d& second, const Tolerance* tol);
    void IntersectCoaxial();
    void IntersectParallel(const Tolerance* tol);
    void IntersectParallelUnequal();
    void IntersectParallelEqual();
    void IntersectCrossing(const Cone3d& first, const Cone3d& second, const Tolerance* tol);
    void IntersectParallelRulings(const Cone3d& first, const Tolerance* tol);
    void IntersectOpenCrossing(const Tolerance* tol);
    void IntersectClosedCrossing(double linear);
    // The frame (axis1, frameN, frameE) of crossing axes and the second
    // cone in it, from the working values.
    void CrossingFrame();
    // The two cones' working values exchanged, the frame rebuilt.
    void SwapCones();
    // The points of the first cone on the second cone's ruling at phi; false
    // when the ruling runs parallel to the first cone or misses it. atApex
    // receives which roots (1 the first, 2 the second) were left out as the
    // second apex itself.
    bool PointsOnRuling(double phi, Point3d& first, bool& hasFirst, Point3d& second,
                        bool& hasSecond, int* atApex = nullptr) const;
    // The ruling angles of the second cone parallel to a ruling of the first:
    // their count, 0 when none.
    int SpecialAngles(double& x, double& y) const;

    // Working values of the sweep, all zero until Compute orders the cones.
    Vector3d axis1{};
    Vector3d frameN{};
    Vector3d frameE{};
    Point3d apex1{};
    Point3d apex2{};
    Vector3d axis2{};
    double halfAngle1 = 0.0;
    double halfAngle2 = 0.0;
    double tan1 = 0.0;
    double tan2 = 0.0;
    double axialOffset = 0.0;
    double axisGap = 0.0;
    bool sameSense = false;
    // Within this distance of the second apex a ruling's root is the apex
    // itself, when that apex lies on the first cone: every ruling meets the
    // first cone there, and only its other root follows the curve.
    double apexRootBand = -1.0;
    // In the frame (axis1, frameN, frameE) of crossing axes.
    double apex2Local[3] = {0.0, 0.0, 0.0};
    double axis2Local[3] = {0.0, 0.0, 0.0};
    double axis2CrossLocal[3] = {0.0, 0.0, 0.0};

private:
    // The sweep lists: a failing ruling moves the sweep to the second pair.
    struct SweepLists {
        std::vector<Point3d> plus[2];
        std::deque<Point3d> minus[2];
        // The ruling (counted from 1) each point came from: a root that
        // falls behind an apex leaves out rulings, and the run breaks there.
        std::vector<int> plusAt[2];
        std::deque<int> minusAt[2];
        int k = 0;
        // The ruling before and whether its roots were real: where they
        // turn complex or real again the sweep looks for the fold between.
        double lastPhi = 0.0;
        int lastReal = -1;  // -1 no ruling yet
        // Rulings swept, and those that gave each list a point.
        size_t swept = 0;
        size_t plusGiven[2] = {0, 0}, minusGiven[2] = {0, 0};
        // Which roots the first and the latest ruling gave: a sweep round
        // the whole turn goes on across its seam where both ends gave one.
        int rulings = 0;
        bool firstP = false, firstQ = false, lastP = false, lastQ = false;
        // Whether the latest ruling's roots were left out as the second apex:
        // a run that leaves or reaches the apex starts or ends there.
        bool lastPAtApex = false, lastQAtApex = false;
        // Back to the state as built, the lists keeping their room (lent
        // lists of the thread's).
        void clear();
    };
    // The rulings strictly between from and to that close in on the
    // special angles, in sweep order, into kept.
    static void ApproachSamples(double from, double to, double x, double y,
                                std::vector<double>& kept);
    struct RulingQuadratic {
        double b, w, f;  // the ruling's direction
        double g, o, disc;
        double t0;       // the ruling's parameter nearest the first apex
        double near[3];  // that point, from the first apex
    };
    RulingQuadratic QuadraticOfRuling(double phi) const;
    void SweepRuling(SweepLists& lists, double phi) const;
    // 1 when the roots at phi are real, 0 when complex, -1 when the ruling
    // runs parallel to the first cone.
    int RulingRootsReal(double phi) const;
    // The double root where the ruling's roots turn complex between the
    // angles real (roots real) and complex; false when it is behind an apex.
    bool FoldPoint(double real, double complex, Point3d& out) const;
    // The fold before or after the rulings of a sweep, across its seam.
    void CloseSeam(SweepLists& lists, double firstPhi, double period) const;
    // Joins the runs after the last break to those before the first one
    // where a branch crosses the seam of a whole-turn sweep.
    static void JoinSeam(SweepLists& lists);
    Vector3d RulingDirection(double phi) const;
    Point3d OnFirst(double z, double theta) const;
    bool Accepted(double z) const;
    void AddOpen(std::vector<Point3d> points);
    // The points as polylines, cut where neighbours come from rulings
    // that are not next to each other in the sweep of period rulings.
    void AddRuns(std::vector<Point3d> pts, const std::vector<int>& at, bool closed, int period);
    void AddSweepPolylines(SweepLists& lists, bool closeFull);
    // Loops of the sweep's rulings narrower than its step, and touches
    // there, found at the greatest discriminant between the samples; the
    // number of curves added.
    int SmallLoops(double linear);
};
