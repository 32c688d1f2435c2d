#pragma once
// A tilted frame about an axis, for tests of surfaces of revolution.
#include <cmath>

#include "geometry/Vector3d.h"

namespace axistest {

inline Vector3d Unit(Vector3d v) {
    const double l = std::sqrt(Dot(v, v));
    return {v.x / l, v.y / l, v.z / l};
}

// An axis through o along a, with x and y = a x x across it.
struct AxisFrame {
    Point3d o;
    Vector3d a, x, y;
    Point3d At(double rho, double angle, double h) const {
        const double c = rho * std::cos(angle), s = rho * std::sin(angle);
        return {o.x + h * a.x + c * x.x + s * y.x, o.y + h * a.y + c * x.y + s * y.y,
                o.z + h * a.z + c * x.z + s * y.z};
    }
    // (rho, h) of p.
    void Meridian(const Point3d& p, double& rho, double& h) const {
        const Vector3d w{p.x - o.x, p.y - o.y, p.z - o.z};
        h = Dot(w, a);
        const double u = Dot(w, x), v = Dot(w, y);
        rho = std::hypot(u, v);
    }
};

// The axis aslant all three coordinate axes.
inline AxisFrame Tilted(const Point3d& o) {
    AxisFrame f;
    f.o = o;
    f.a = Unit({0.3, -0.5, 0.81});
    const Vector3d x0 = Unit({0.5, 0.3, 0.0});
    const double d = Dot(x0, f.a);
    f.x = Unit({x0.x - d * f.a.x, x0.y - d * f.a.y, x0.z - d * f.a.z});
    f.y = {f.a.y * f.x.z - f.a.z * f.x.y, f.a.z * f.x.x - f.a.x * f.x.z,
           f.a.x * f.x.y - f.a.y * f.x.x};
    return f;
}

}  // namespace axistest
