#pragma once
// OpenCASCADE's side of the comparison: the same analytic parts built as its
// solids (or faces, for the open parts), the fixture's faces found among
// them, and its distance and section queries. Built only when CMake finds
// OpenCASCADE.
#include <memory>

#include "ExactFixture.h"

namespace exactbench::occt {

class Shape {
public:
    Shape();
    ~Shape();
    Shape(Shape&&) noexcept;
    Shape& operator=(Shape&&) noexcept;

    // The part of the recipe: a solid when the part is closed.
    static Shape OfPart(const PartSpec& spec);
    // The face of this shape that holds the fixture face's points; empty when
    // none does.
    Shape FaceOf(const analytic::Face& face) const;
    Shape Moved(const analytic::Pose& pose) const;
    bool Empty() const;

    struct Impl;
    std::unique_ptr<Impl> impl;
};

struct DistanceAnswer {
    bool done = false;
    double distance = 0.0;
    analytic::V3 a{}, b{};
};
DistanceAnswer Distance(const Shape& a, const Shape& b);

// The section of two faces: the number of its edges and vertices (the
// common part of the faces' intersection, restricted to both faces).
int SectionItems(const Shape& a, const Shape& b);

}  // namespace exactbench::occt
