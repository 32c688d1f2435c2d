#pragma once
// Two placed trees compared in one frame: the frame moves rigidly with the
// first placement and keeps world units, so a point q of the first tree sits
// at sA q and a point q of the second at R (sB q) + t. The relative placement
// is computed once per tree pair in double; node boxes are then tested
// without being carried to world coordinates, and precision follows the
// parts' size rather than their distance from the origin.
#include "engine/OBB.h"
#include "geometry/Box3d.h"
#include "geometry/Transform3d.h"
#include "geometry/Vector3d.h"

class Triangle;

namespace vexil::detail {

// A box of the second tree carried into the frame once: its centre, its
// half extents and their reach along the frame's axes.
struct MappedBox {
    double centre[3];
    double half[3];
    double reach[3];  // sum over j of half_j |R_ij|
    bool degenerate;
};

struct PairFrame {
    double R[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    double absR[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    double t[3] = {0, 0, 0};
    double sA = 1.0, sB = 1.0;        // the placements' scales
    double absSA = 1.0, absSB = 1.0;  // what the half extents are multiplied by
    // Gap still counted as overlap: the boxes' own slack plus a bound on the
    // float rounding of a test done on boxes carried to world coordinates,
    // so that no box pair that test calls overlapping is rejected here.
    double slack = 0.0;
    // Some pair of axes is near parallel: the edge axes are not tested.
    bool nearParallel = false;

    // extentA and extentB bound |centre| + 2 |half extents| (1-norms) of
    // every box of the two trees, in their own coordinates.
    void Set(const Transform3d& a, double extentA, const Transform3d& b, double extentB);

    // Axis-aligned boxes (centre, half extents) of the first and of the
    // second tree, in their trees' coordinates.
    bool BoxesOverlap(const float centreA[3], const float halfA[3], const float centreB[3],
                      const float halfB[3]) const;
    // The same test split in two: the second box mapped once, then tested
    // against any box of the first tree.
    void Map(const float centreB[3], const float halfB[3], MappedBox& out) const;
    bool BoxesOverlap(const float centreA[3], const float halfA[3], const MappedBox& b) const;

    Point3d OfA(const Vector3f& v) const { return {sA * v.x, sA * v.y, sA * v.z}; }
    Point3d OfB(const Vector3f& v) const {
        const double x = sB * v.x, y = sB * v.y, z = sB * v.z;
        return {R[0][0] * x + R[0][1] * y + R[0][2] * z + t[0],
                R[1][0] * x + R[1][1] * y + R[1][2] * z + t[1],
                R[2][0] * x + R[2][1] * y + R[2][2] * z + t[2]};
    }
};

// The placements of two records in the frame of their pair, for the exact
// face tests and distances: the frame moves rigidly with the first placement,
// so the first record is only scaled and the second carries the relative
// placement, formed once in double. Coordinates there are of the parts' size
// and distance whatever the pair's distance from the origin. Lengths in the
// frame are world lengths times unit, a power of two (exact both ways) that
// brings a tolerance finer than the default one up to it: small parts with a
// tolerance scaled along are seen at the size whose fixed thresholds the
// geometry was built for. A coarser tolerance keeps world units (those
// thresholds are then only finer than needed). With unit 1 and the first
// placement the identity, the frame is world space and the second placement
// is copied unchanged.
struct RecordFrame {
    Transform3d first;    // the first record's coordinates to the frame
    Transform3d second;   // the second record's coordinates to the frame
    Transform3d toWorld;  // the frame to world
    double unit = 1.0;    // frame lengths per world length

    void Set(const Transform3d& a, const Transform3d& b, double unit_ = 1.0);
    void PointToWorld(double p[3]) const;
};

// The power of two nearest to the default tolerance over the given one, when
// that is above 1; else (and for a tolerance that is not a positive number) 1.
double FrameUnit(double tolerance);

// A face record's box (six doubles in its set's coordinates) carried into a
// frame by the record's placement there, in double: the axis-aligned box the
// distance steps test closest points against, and the oriented float box of
// the face tests, widened by the float rounding of its corners.
struct FrameBox {
    Box3d aligned;
    OBB oriented;
};
void BoxInFrame(const double box[6], const Transform3d& placement, FrameBox& out);

// The float transform widened to double (no rounding).
Transform3d Widened(const Transform3f& f);

// Whether two mesh triangles of closed parts meet, in the frame; first and
// second keep the order of the leaf call. Crossing triangles meet (the
// transversal test of TrianglesOverlap); so do coplanar triangles of the same
// facing whose interiors overlap, because the volumes behind them overlap.
// Coplanar triangles facing each other only touch and do not meet. Without
// coplanarMeets (faces of open shells) coplanar triangles never meet.
bool TrianglesMeet(const PairFrame& frame, const Triangle& first, bool firstInA,
                   const Triangle& second, bool coplanarMeets = true);

// The coplanar part of TrianglesMeet on points already in one frame.
bool CoplanarSameFacingOverlap(const Point3d first[3], const Point3d second[3]);

}  // namespace vexil::detail
