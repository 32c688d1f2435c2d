/*
 * Turns the fixture's part recipes into OpenCASCADE shapes and runs that library's distance and
 * section queries on them. OfPart trims faces from surfaces set on the z axis; closed recipes pass
 * through Sewn to become solids, while sphere zones and torus patches stay bare faces. FaceOf then
 * picks out a single face and Moved places a shape, each handing back a new Shape. Call FaceOf
 * before Moved, because it compares against points in the part's own coordinates. A null shape
 * stands for "nothing built or found", which Empty reports.
 */
#include "OcctPeer.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Section.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepLib.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <gp_Ax2.hxx>
#include <gp_Ax3.hxx>
#include <gp_Circ.hxx>
#include <gp_Cone.hxx>
#include <gp_Cylinder.hxx>
#include <gp_Elips.hxx>
#include <gp_Pln.hxx>
#include <gp_Sphere.hxx>
#include <gp_Torus.hxx>
#include <gp_Trsf.hxx>

#include <cmath>
#include <vector>

// The solids are sewn from faces on the analytic surfaces themselves (the
// packaged primitive builders' headers do not compile: they need a header
// the package leaves out).
namespace exactbench::occt {

struct Shape::Impl {
    TopoDS_Shape shape;
};

Shape::Shape() : impl(std::make_unique<Impl>()) {}
// Defaulted here, where Impl is complete, as unique_ptr needs that to delete it. A moved-from
// Shape has a null impl, so it may only be assigned to or destroyed.
Shape::~Shape() = default;
Shape::Shape(Shape&&) noexcept = default;
Shape& Shape::operator=(Shape&&) noexcept = default;

namespace {

// Absolute, in model units. Side and cap faces each bring their own copy of a shared edge, and
// sewing joins copies that lie within this distance.
constexpr double kSewing = 1e-7;

Shape Wrap(const TopoDS_Shape& s) {
    Shape out;
    out.impl->shape = s;
    return out;
}

gp_Pnt P(const analytic::V3& v) { return gp_Pnt(v[0], v[1], v[2]); }

// With x as the reference direction, u = 0 lies in the xz half-plane on every surface built from
// this frame.
gp_Ax3 ZFrame(double z) { return gp_Ax3(gp_Pnt(0, 0, z), gp::DZ(), gp::DX()); }

// The planar face inside a closed edge.
TopoDS_Face Cap(const TopoDS_Edge& edge) {
    return BRepBuilderAPI_MakeFace(BRepBuilderAPI_MakeWire(edge).Wire(), true).Face();
}
TopoDS_Face Disc(double z, double r) {
    return Cap(BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(gp_Pnt(0, 0, z), gp::DZ()), r)).Edge());
}

TopoDS_Shape Sewn(const std::vector<TopoDS_Shape>& faces) {
    BRepBuilderAPI_Sewing sewing(kSewing);
    for (const TopoDS_Shape& f : faces) sewing.Add(f);
    sewing.Perform();
    const TopoDS_Shape sewn = sewing.SewedShape();
    TopExp_Explorer shells(sewn, TopAbs_SHELL);
    // Without a shell there is nothing to make a solid from, so the sewn result goes back as it
    // is. Otherwise only the first shell is used.
    if (!shells.More()) return sewn;
    TopoDS_Solid solid = BRepBuilderAPI_MakeSolid(TopoDS::Shell(shells.Current())).Solid();
    // The faces arrive with no agreed outward side; this turns the solid so that its material is
    // the bounded inside.
    BRepLib::OrientClosedSolid(solid);
    return solid;
}

TopoDS_Shape BoxSolid(double x0, double y0, double z0, double x1, double y1, double z1) {
    std::vector<TopoDS_Shape> faces;
    // Bits 0, 1 and 2 of c choose the high end in x, y and z: corner 5 is (x1, y0, z1).
    const auto corner = [&](int c) {
        return gp_Pnt(c & 1 ? x1 : x0, c & 2 ? y1 : y0, c & 4 ? z1 : z0);
    };
    // The four corners of each side, axis k fixed at its low or high end.
    for (int k = 0; k < 3; ++k)
        for (int high = 0; high < 2; ++high) {
            // u and v are the bits of the two free axes, base the bit of the fixed one. For k = 0,
            // high = 1 they are 2, 4 and 1, so the loop runs through corners 1, 3, 7, 5: the side
            // x = x1.
            const int u = 1 << ((k + 1) % 3), v = 1 << ((k + 2) % 3), base = high << k;
            BRepBuilderAPI_MakePolygon side(corner(base), corner(base | u), corner(base | u | v),
                                            corner(base | v), true);
            faces.push_back(BRepBuilderAPI_MakeFace(side.Wire(), true).Face());
        }
    return Sewn(faces);
}

TopoDS_Shape CylinderSolid(double r, double z0, double z1) {
    return Sewn({BRepBuilderAPI_MakeFace(gp_Cylinder(ZFrame(0), r), 0, 2 * M_PI, z0, z1).Face(),
                 Disc(z0, r), Disc(z1, r)});
}

}  // namespace

Shape Shape::OfPart(const PartSpec& spec) {
    const auto& p = spec.p;
    switch (spec.recipe) {
        case Recipe::kBox:
            return Wrap(BoxSolid(-p[0], -p[1], -p[2], p[0], p[1], p[2]));
        case Recipe::kCylinder:
            return Wrap(CylinderSolid(p[0], p[1], p[2]));
        case Recipe::kBore:
            // The cutter reaches 1 past each end of the block, so its end discs never coincide
            // with the block's faces and the bore goes right through.
            return Wrap(BRepAlgoAPI_Cut(BoxSolid(-p[0], -p[0], p[2], p[0], p[0], p[3]),
                                        CylinderSolid(p[1], p[2] - 1, p[3] + 1))
                            .Shape());
        case Recipe::kSphereZone:
            // Open: the zone's face alone (u the longitude, v the latitude).
            return Wrap(BRepBuilderAPI_MakeFace(gp_Sphere(ZFrame(0), p[0]), 0, 2 * M_PI, p[1], p[2])
                            .Face());
        case Recipe::kFrustum: {
            // v runs along the generatrix from the radius r0 at z0.
            const double rise = p[3] - p[2], slant = std::hypot(p[1] - p[0], rise);
            const gp_Cone cone(ZFrame(p[2]), std::atan2(p[1] - p[0], rise), p[0]);
            return Wrap(Sewn({BRepBuilderAPI_MakeFace(cone, 0, 2 * M_PI, 0, slant).Face(),
                              Disc(p[2], p[0]), Disc(p[3], p[1])}));
        }
        case Recipe::kTorusPatch:
            return Wrap(BRepBuilderAPI_MakeFace(gp_Torus(ZFrame(0), p[0], p[1]), p[2], p[3], p[4], p[5])
                            .Face());
        case Recipe::kExtrudedEllipse: {
            // The major axis along x when a >= b, along y otherwise.
            const bool alongX = p[0] >= p[1];
            // gp_Elips requires the major radius to be no smaller than the minor, hence the swap
            // of axes. Side and caps share this lambda so that their edges coincide for the
            // sewing.
            const auto ellipse = [&](double z) {
                return gp_Elips(gp_Ax2(gp_Pnt(0, 0, z), gp::DZ(), alongX ? gp::DX() : gp::DY()),
                                std::max(p[0], p[1]), std::min(p[0], p[1]));
            };
            Handle(Geom_SurfaceOfLinearExtrusion) side =
                new Geom_SurfaceOfLinearExtrusion(new Geom_Ellipse(ellipse(0)), gp::DZ());
            return Wrap(Sewn({BRepBuilderAPI_MakeFace(side, 0, 2 * M_PI, 0, p[2], kSewing).Face(),
                              Cap(BRepBuilderAPI_MakeEdge(ellipse(0)).Edge()),
                              Cap(BRepBuilderAPI_MakeEdge(ellipse(p[2])).Edge())}));
        }
        case Recipe::kRevolvedLine: {
            const gp_Pnt a(p[0], 0, p[1]), b(p[2], 0, p[3]);
            // gp_Dir normalises the direction, so the line's parameter is arc length and v runs
            // from 0 to the distance between a and b. The two points must differ, or there is no
            // direction.
            Handle(Geom_SurfaceOfRevolution) side = new Geom_SurfaceOfRevolution(
                new Geom_Line(a, gp_Dir(gp_Vec(a, b))), gp_Ax1(gp_Pnt(0, 0, 0), gp::DZ()));
            return Wrap(Sewn({BRepBuilderAPI_MakeFace(side, 0, 2 * M_PI, 0, a.Distance(b), kSewing).Face(),
                              Disc(p[1], p[0]), Disc(p[3], p[2])}));
        }
    }
    // Reached when no case matches the recipe; the result is Empty.
    return Shape();
}

Shape Shape::FaceOf(const analytic::Face& face) const {
    // Points well inside the fixture face's chart.
    const double at[3][2] = {{0.31, 0.42}, {0.68, 0.57}, {0.5, 0.5}};
    for (TopExp_Explorer x(impl->shape, TopAbs_FACE); x.More(); x.Next()) {
        bool holds = true;
        for (const auto& uv : at) {
            const analytic::V3 q =
                face.at(face.u0 + uv[0] * (face.u1 - face.u0), face.v0 + uv[1] * (face.v1 - face.v0));
            // The distance is to the trimmed face, not its whole surface, so a face on the same
            // surface but elsewhere fails. One miss rejects the face, and the first face to hold
            // all three points wins.
            BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(P(q)).Vertex(), x.Current());
            if (!d.IsDone() || d.Value() > 1e-7) {
                holds = false;
                break;
            }
        }
        if (holds) return Wrap(x.Current());
    }
    return Shape();
}

Shape Shape::Moved(const analytic::Pose& pose) const {
    gp_Trsf t;
    const double* R = pose.R;
    // R is stored by rows, with the translation as fourth column. The pose's scale is not applied:
    // a scaled part has to be built at its final size, as the random-pair bench does through
    // RecipeOf.
    t.SetValues(R[0], R[1], R[2], pose.t[0], R[3], R[4], R[5], pose.t[1], R[6], R[7], R[8],
                pose.t[2]);
    return Wrap(impl->shape.Moved(TopLoc_Location(t)));
}

bool Shape::Empty() const { return impl->shape.IsNull(); }

DistanceAnswer Distance(const Shape& a, const Shape& b) {
    DistanceAnswer out;
    BRepExtrema_DistShapeShape d(a.impl->shape, b.impl->shape);
    // On failure done stays false and distance stays 0, which would read as contact, so callers
    // must check done first.
    if (!d.IsDone() || d.NbSolution() < 1) return out;
    out.done = true;
    out.distance = d.Value();
    // Several point pairs may share the least distance; the first is taken, with both points from
    // the same solution.
    const gp_Pnt pa = d.PointOnShape1(1), pb = d.PointOnShape2(1);
    out.a = {pa.X(), pa.Y(), pa.Z()};
    out.b = {pb.X(), pb.Y(), pb.Z()};
    return out;
}

int SectionItems(const Shape& a, const Shape& b) {
    // The false defers the computation to Build, so that the approximation setting below takes
    // effect.
    BRepAlgoAPI_Section section(a.impl->shape, b.impl->shape, false);
    section.Approximation(false);
    section.Build();
    // -1 marks a failed section, distinct from 0 for faces with nothing in common.
    if (!section.IsDone()) return -1;
    int items = 0;
    for (TopExp_Explorer x(section.Shape(), TopAbs_EDGE); x.More(); x.Next()) ++items;
    // Skips vertices that belong to an edge, leaving isolated points such as a tangential touch.
    // One edge with its two ends plus one lone point counts 2.
    for (TopExp_Explorer x(section.Shape(), TopAbs_VERTEX, TopAbs_EDGE); x.More(); x.Next()) ++items;
    return items;
}

}  // namespace exactbench::occt
