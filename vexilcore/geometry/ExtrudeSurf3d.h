#pragma once
// The surface swept by a profile curve along a direction. It offers no
// normal, parametrisation or on-surface test: its users work from the two
// fields.
#include <memory>

#include "geometry/Curve3d.h"
#include "geometry/Surface3d.h"

class ExtrudeSurf3d : public Surface3d {
public:
    // As the host gives it.
    Vector3d direction{};
    std::unique_ptr<Curve3d> profile;

    ExtrudeSurf3d(const Vector3d& dir, std::unique_ptr<Curve3d> profileCurve)
        : direction(dir), profile(std::move(profileCurve)) {}
    // Deep: the copy owns a clone of the profile.
    ExtrudeSurf3d(const ExtrudeSurf3d& other);
    ExtrudeSurf3d& operator=(const ExtrudeSurf3d& other);

    int GetType() const override { return SurfaceExtrusion; }
};
