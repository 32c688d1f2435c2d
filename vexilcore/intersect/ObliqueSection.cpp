#include "intersect/ObliqueSection.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/BSplineCurve3d.h"
#include "geometry/Circle3d.h"
#include "geometry/CurveKind.h"
#include "geometry/ThreadMemory.h"

namespace {
constexpr double kTwoPi = 6.283185307179586;
constexpr double kPi = 3.141592653589793;

Vector3d Combine(double a, const Vector3d& u, double b, const Vector3d& v) {
    return {a * u.x + b * v.x, a * u.y + b * v.y, a * u.z + b * v.z};
}

// The part of [a, b] (b - a <= 2 pi) brought into [0, 2 pi], split there.
void AppendWrapped(double a, double b, std::vector<ParamInterval>& out) {
    const double k = std::floor(a / kTwoPi);
    a -= k * kTwoPi;
    b -= k * kTwoPi;
    if (b <= kTwoPi) {
        out.push_back({a, b});
        return;
    }
    out.push_back({0.0, b - kTwoPi});
    out.push_back({a, kTwoPi});
}
}  // namespace

double ObliqueSection::HeightAt(double s) const {
    return centreHeight + heightCos * std::cos(s) + heightSin * std::sin(s);
}

bool CutObliquely(const Curve3d& profile, const Vector3d& d, const Plane3d& plane,
                  ObliqueSection& out) {
    Point3d c;
    Vector3d x, y;
    double a = 0.0, b = 0.0;
    if (profile.GetKind() == CurveEllipse) {
        const auto& e = static_cast<const Ellipse3d&>(profile);
        c = e.centre, x = e.xAxis, y = e.yAxis, a = e.semiMajor, b = e.semiMinor;
    } else if (profile.GetKind() == CurveCircle) {
        const auto& e = static_cast<const Circle3d&>(profile);
        c = e.centre, x = e.xAxis, y = e.yAxis, a = b = e.radius;
    } else {
        return false;
    }
    const Vector3d& n = plane.normal;
    const double nd = Dot(n, d);
    if (nd == 0.0 || !std::isfinite(nd) || !(a > 0.0) || !(b > 0.0)) return false;
    // Each point moves along d by its signed distance to the plane over n.d:
    // a map linear in the point, so the centre and the two conjugate
    // semi-axes move alike.
    const auto carry = [&](const Vector3d& v, double offset) {
        const double t = (offset - Dot(n, v)) / nd;
        return Combine(1.0, v, t, d);
    };
    const Point3d centre = carry(c, plane.d);
    const Vector3d u = carry(Combine(a, x, 0.0, x), 0.0);
    const Vector3d v = carry(Combine(b, y, 0.0, y), 0.0);
    // |u cos t + v sin t|^2 is largest at 2 t0 = atan2(2 u.v, |u|^2 - |v|^2);
    // the image of t0 and t0 + pi/2 are the principal semi-axes.
    const double uu = Dot(u, u), vv = Dot(v, v), uv = Dot(u, v);
    const double t0 = 0.5 * std::atan2(2.0 * uv, uu - vv);
    const double ct = std::cos(t0), st = std::sin(t0);
    const Vector3d major = Combine(ct, u, st, v);
    const Vector3d minor = Combine(-st, u, ct, v);
    double am = Length(major), bm = Length(minor);
    if (!(bm > 0.0) || !std::isfinite(am)) return false;
    Vector3d xm = major, ym = minor, normal;
    Normalize(xm);
    Normalize(ym);
    Cross(xm, ym, normal);
    Normalize(normal);
    // The two are perpendicular up to rounding: rebuild the second axis
    // from the normal so the frame is exact.
    Cross(normal, xm, ym);
    if (bm > am) std::swap(am, bm);  // rounding of a circle's image only
    out.ellipse = Ellipse3d(centre, normal, xm, am, bm);
    out.centreHeight = Dot(centre, d);
    out.heightCos = am * Dot(xm, d);
    out.heightSin = bm * Dot(ym, d);
    return true;
}

void HeightIntervals(const ObliqueSection& section, double lo, double hi,
                     std::vector<ParamInterval>& out) {
    if (!(lo <= hi)) return;
    // height = centre + r cos(s - phi).
    const double r = std::hypot(section.heightCos, section.heightSin);
    const double phi = std::atan2(section.heightSin, section.heightCos);
    const double h = section.centreHeight;
    if (!(r > 0.0)) {
        if (lo <= h && h <= hi) out.push_back({0.0, kTwoPi});
        return;
    }
    const double p = (lo - h) / r, q = (hi - h) / r;
    if (p > 1.0 || q < -1.0) return;
    if (p <= -1.0 && q >= 1.0) {
        out.push_back({0.0, kTwoPi});
        return;
    }
    // cos w >= p for |w| <= acos p, cos w <= q for |w| >= acos q.
    const double wp = p <= -1.0 ? kPi : std::acos(p);
    const double wq = q >= 1.0 ? 0.0 : std::acos(q);
    const vexil::detail::Lent<std::vector<ParamInterval>> pieceList;
    std::vector<ParamInterval>& pieces = *pieceList;
    if (wq == 0.0) {
        AppendWrapped(phi - wp, phi + wp, pieces);
    } else if (wp == kPi) {
        AppendWrapped(phi + wq, phi + kTwoPi - wq, pieces);
    } else {
        AppendWrapped(phi + wq, phi + wp, pieces);
        AppendWrapped(phi - wp, phi - wq, pieces);
    }
    std::sort(pieces.begin(), pieces.end(),
              [](const ParamInterval& l, const ParamInterval& r_) { return l.lo < r_.lo; });
    out.insert(out.end(), pieces.begin(), pieces.end());
}

void SectionHeightTurns(const BSplineCurve3d& profile, const Vector3d& d, const Plane3d& plane,
                        std::vector<Point3d>& out) {
    const Vector3d& n = plane.normal;
    const double nd = Dot(n, d);
    const double s0 = profile.rangeStart, s1 = profile.rangeEnd;
    if (nd == 0.0 || !std::isfinite(nd) || !(s0 < s1)) return;
    // A profile point p lands at p + (plane.d - n.p) / nd d, at the height
    // d.p + (plane.d - n.p) / nd: its rate along the profile is P'.w.
    const Vector3d w = Combine(1.0, d, -1.0 / nd, n);
    const auto rate = [&](double s) {
        Vector3d first{};
        profile.Derivatives(s, nullptr, &first, nullptr);
        return Dot(first, w);
    };
    const auto carry = [&](double s) {
        Point3d p;
        profile.Evaluate(p, s);
        const double t = (plane.d - Dot(n, p)) / nd;
        return Point3d{p.x + t * d.x, p.y + t * d.y, p.z + t * d.z};
    };
    out.push_back(carry(s0));
    out.push_back(carry(s1));
    // Each knot span is a polynomial of the degree; the rate, one degree
    // less, changes sign at most that often in it: a few samples per span
    // bracket its turns.
    std::vector<double> at;
    const int steps = std::max(2, 2 * profile.degree);
    double last = s0;
    at.push_back(s0);
    for (double k : profile.knots) {
        if (!(k > last) || !(k < s1)) continue;
        for (int i = 1; i <= steps; ++i) at.push_back(last + (k - last) * double(i) / steps);
        last = k;
    }
    for (int i = 1; i <= steps; ++i) at.push_back(last + (s1 - last) * double(i) / steps);
    double a = at[0], ga = rate(a);
    const double precision = 4.0 * std::numeric_limits<double>::epsilon() * (s1 - s0);
    for (size_t i = 1; i < at.size(); ++i) {
        const double b = at[i], gb = rate(b);
        if (ga == 0.0 && a > s0) out.push_back(carry(a));
        if ((ga < 0.0 && gb > 0.0) || (ga > 0.0 && gb < 0.0)) {
            // Regula falsi, the end that stays kept halved (Illinois).
            double lo = a, hi = b, glo = ga, ghi = gb;
            int side = 0;
            for (int k = 0; k < 100 && hi - lo > precision; ++k) {
                double m = (lo * ghi - hi * glo) / (ghi - glo);
                if (!(m > lo && m < hi)) m = 0.5 * (lo + hi);
                const double gm = rate(m);
                if (gm == 0.0) {
                    lo = hi = m;
                    break;
                }
                if ((gm < 0.0) == (glo < 0.0)) {
                    lo = m, glo = gm;
                    if (side == -1) ghi *= 0.5;
                    side = -1;
                } else {
                    hi = m, ghi = gm;
                    if (side == 1) glo *= 0.5;
                    side = 1;
                }
            }
            out.push_back(carry(0.5 * (lo + hi)));
        }
        a = b, ga = gb;
    }
}
