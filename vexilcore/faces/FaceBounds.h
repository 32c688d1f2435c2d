#pragma once
// Cheap exact rejections of a face pair before any sampling: a face lies on
// its surface and inside its box, so two faces within a reach of each other
// need each surface to pass through the region the other face's box, grown
// by that reach, leaves it. Each test below is conservative: it answers
// "clear" only when no point of the surface lies in the region.
#include "geometry/Vector3d.h"

class ExtrudeSurf3d;
class InstSetFace;
class Surface3d;
struct OBB;
struct Box3d;

namespace vexil::detail {

// A box in double: centre, three unit axes and the half extents along them;
// the region meant is the convex hull of its eight corners.
struct BoundRegion {
    Point3d centre{};
    Vector3d axes[3]{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    double half[3] = {0, 0, 0};

    static BoundRegion Of(const OBB& box, double grownBy);
    static BoundRegion Of(const Box3d& box);
    void Corners(Point3d out[8]) const;
};

// True only when no point of the surface lies within margin of all the
// regions at once (of the one region). The last region is halved up to
// splits times where the whole of it is not clear (a few dozen pieces
// tested at most), and its pieces outside
// clip (when given, grown by the margin) are clear. Surfaces of a kind
// without a bound here (extrusions) are never clear.
bool SurfaceClearOfRegions(const Surface3d& surface, const BoundRegion* regions, int count,
                           double margin, int splits, const Box3d* clip);
bool SurfaceClearOfRegion(const Surface3d& surface, const BoundRegion& region, double margin);

// True only when no point of the surface inside own lies within margin of
// the extrusion's points inside both swept and clip. Extrusions of a
// profile other than a circle or an ellipse are never clear.
bool SurfaceClearOfExtrusion(const Surface3d& surface, const BoundRegion& own,
                             const ExtrudeSurf3d& extrusion, const BoundRegion& swept,
                             const Box3d& clip, double margin);

// True only when the two faces are certainly farther apart than a few of
// their tolerances: then they neither cross nor touch. Faces without a
// surface or a box are never apart here.
bool FacesApart(InstSetFace& a, InstSetFace& b);

}  // namespace vexil::detail
