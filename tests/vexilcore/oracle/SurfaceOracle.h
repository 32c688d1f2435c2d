#pragma once
// An oracle of the distance between two exact parts that shares nothing with
// the engine: each face's own parametric patch is sampled densely, the
// samples are grouped in tiles bounded by spheres so that only tiles that can
// hold the nearest pair are compared, and the best sample pairs are polished
// on the two patches by a damped Gauss-Newton search over the four
// parameters, kept inside the patches. Everything runs in the unit frame of
// the first part, where the parts have sizes near 1, so the answers do not
// suffer from the placements' offsets.
//
// Precision: a polished minimum is exact to the rounding of the patch
// evaluations (about 1e-15 of the pair's size); the oracle states 1e-11 of
// the pair's size (kPrecision), far below the engine's tolerance (1e-9 of
// the size), leaving room for minima met at a patch's corner, where the
// clamped search converges more slowly. A sampling can miss a minimum in a
// basin narrower than its tiles; the callers add every pair of points on
// the parts they know of (a constructed pair, the engine's own points
// projected back on the parts), each an upper bound of the truth.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "AnalyticParts.h"

namespace oracle {

using analytic::Face;
using analytic::Part;
using analytic::Pose;
using analytic::V3;
using analytic::operator+;
using analytic::operator-;
using analytic::operator*;

constexpr double kPrecision = 1e-11;

// The samples of one part's faces, placed by a pose into the frame.
struct SampledPart {
    struct FaceGrid {
        const Face* face = nullptr;
        int nu = 0, nv = 0;
        size_t first = 0;  // index of sample (0, 0) in points
    };
    struct Tile {
        int face = 0;
        int i0 = 0, i1 = 0, j0 = 0, j1 = 0;  // sample index ranges, inclusive
        V3 centre{};
        double radius = 0.0;
    };
    const Part* part = nullptr;
    Pose pose;
    std::vector<FaceGrid> faces;
    std::vector<V3> points;
    std::vector<Tile> tiles;
    double spacing = 0.0;  // the widest sample step

    V3 At(int face, double u, double v) const { return pose(faces[size_t(face)].face->at(u, v)); }
    std::array<double, 2> Param(int face, int i, int j) const {
        const Face& f = *faces[size_t(face)].face;
        const FaceGrid& g = faces[size_t(face)];
        return {f.u0 + (f.u1 - f.u0) * i / g.nu, f.v0 + (f.v1 - f.v0) * j / g.nv};
    }
    const V3& Sample(int face, int i, int j) const {
        const FaceGrid& g = faces[size_t(face)];
        return points[g.first + size_t(i * (g.nv + 1) + j)];
    }
};

inline double Clamp(double x, double lo, double hi) { return std::min(std::max(x, lo), hi); }

// Samples every face at steps of about step (in the frame).
inline SampledPart Sample(const Part& part, const Pose& pose, double step) {
    SampledPart s;
    s.part = &part;
    s.pose = pose;
    for (const Face& f : part.faces) {
        // The longest sampled length of the patch along u and along v.
        double lu = 0, lv = 0;
        const int k = 8;
        for (int a = 0; a <= k; ++a) {
            double su = 0, sv = 0;
            for (int b = 0; b < k; ++b) {
                const double ua = f.u0 + (f.u1 - f.u0) * a / k, va = f.v0 + (f.v1 - f.v0) * a / k;
                const double ub = f.u0 + (f.u1 - f.u0) * b / k,
                             ub1 = f.u0 + (f.u1 - f.u0) * (b + 1) / k;
                const double vb = f.v0 + (f.v1 - f.v0) * b / k,
                             vb1 = f.v0 + (f.v1 - f.v0) * (b + 1) / k;
                su += analytic::Norm(pose(f.at(ub1, va)) - pose(f.at(ub, va)));
                sv += analytic::Norm(pose(f.at(ua, vb1)) - pose(f.at(ua, vb)));
            }
            lu = std::max(lu, su);
            lv = std::max(lv, sv);
        }
        SampledPart::FaceGrid g;
        g.face = &f;
        g.nu = int(Clamp(std::ceil(lu / step), 4, 160));
        g.nv = int(Clamp(std::ceil(lv / step), 4, 160));
        g.first = s.points.size();
        s.spacing = std::max({s.spacing, lu / g.nu, lv / g.nv});
        for (int i = 0; i <= g.nu; ++i)
            for (int j = 0; j <= g.nv; ++j)
                s.points.push_back(
                    pose(f.at(f.u0 + (f.u1 - f.u0) * i / g.nu, f.v0 + (f.v1 - f.v0) * j / g.nv)));
        s.faces.push_back(g);
    }
    // Tiles of up to 8 x 8 steps; the radius covers the bulge between samples.
    const int t = 8;
    for (int fi = 0; fi < int(s.faces.size()); ++fi) {
        const auto& g = s.faces[size_t(fi)];
        for (int i0 = 0; i0 < g.nu; i0 += t)
            for (int j0 = 0; j0 < g.nv; j0 += t) {
                SampledPart::Tile tile;
                tile.face = fi;
                tile.i0 = i0;
                tile.i1 = std::min(i0 + t, g.nu);
                tile.j0 = j0;
                tile.j1 = std::min(j0 + t, g.nv);
                V3 lo{1e300, 1e300, 1e300}, hi{-1e300, -1e300, -1e300};
                for (int i = tile.i0; i <= tile.i1; ++i)
                    for (int j = tile.j0; j <= tile.j1; ++j) {
                        const V3& q = s.Sample(fi, i, j);
                        for (size_t c = 0; c < 3; ++c)
                            lo[c] = std::min(lo[c], q[c]), hi[c] = std::max(hi[c], q[c]);
                    }
                tile.centre = 0.5 * (lo + hi);
                double r = 0;
                for (int i = tile.i0; i <= tile.i1; ++i)
                    for (int j = tile.j0; j <= tile.j1; ++j)
                        r = std::max(r, analytic::Norm(s.Sample(fi, i, j) - tile.centre));
                tile.radius = r + 0.5 * s.spacing;
                s.tiles.push_back(tile);
            }
    }
    return s;
}

// A nearest pair: the points and where they lie.
struct Nearest {
    double distance = std::numeric_limits<double>::infinity();
    V3 a{}, b{};
    int faceA = -1, faceB = -1;
    std::array<double, 4> x{};
};

// Damped Gauss-Newton on |A(x0, x1) - B(x2, x3)| (or, with pointOnly, on
// |A(x0, x1) - q|), with central differences; each coordinate stays in its
// patch's rectangle.
template <int N>
double LevenbergMarquardt(const std::function<V3(const std::array<double, N>&)>& residual,
                          std::array<double, N>& x, const std::array<double, N>& lo,
                          const std::array<double, N>& hi) {
    double best = analytic::Norm(residual(x));
    double lambda = 1e-6;
    for (int it = 0; it < 80 && best > 0; ++it) {
        V3 J[N];
        for (int k = 0; k < N; ++k) {
            const double h = 1e-6 * (hi[size_t(k)] - lo[size_t(k)]);
            std::array<double, N> a = x, b = x;
            a[size_t(k)] = Clamp(x[size_t(k)] + h, lo[size_t(k)], hi[size_t(k)]);
            b[size_t(k)] = Clamp(x[size_t(k)] - h, lo[size_t(k)], hi[size_t(k)]);
            const double span = a[size_t(k)] - b[size_t(k)];
            J[k] = span > 0 ? (1.0 / span) * (residual(a) - residual(b)) : V3{0, 0, 0};
        }
        const V3 r = residual(x);
        // A parameter on its bound whose descent leaves the patch stays
        // there: the step is solved in the others.
        bool held[N];
        for (int k = 0; k < N; ++k) {
            const double g = analytic::Dot(J[k], r);
            held[k] = (x[size_t(k)] <= lo[size_t(k)] && g > 0) ||
                      (x[size_t(k)] >= hi[size_t(k)] && g < 0) || analytic::Dot(J[k], J[k]) == 0;
        }
        bool improved = false;
        for (int tries = 0; tries < 10 && !improved; ++tries, lambda *= 10) {
            double M[N][N + 1];
            for (int i = 0; i < N; ++i) {
                for (int j = 0; j < N; ++j)
                    M[i][j] = held[i] || held[j] ? double(i == j) : analytic::Dot(J[i], J[j]);
                M[i][i] += lambda * M[i][i] + 1e-300;
                M[i][N] = held[i] ? 0.0 : -analytic::Dot(J[i], r);
            }
            bool singular = false;
            for (int c = 0; c < N && !singular; ++c) {
                int piv = c;
                for (int i = c + 1; i < N; ++i)
                    if (std::fabs(M[i][c]) > std::fabs(M[piv][c])) piv = i;
                if (!(std::fabs(M[piv][c]) > 1e-290)) {
                    singular = true;
                    break;
                }
                for (int j = 0; j <= N; ++j) std::swap(M[c][j], M[piv][j]);
                for (int i = c + 1; i < N; ++i) {
                    const double f = M[i][c] / M[c][c];
                    for (int j = c; j <= N; ++j) M[i][j] -= f * M[c][j];
                }
            }
            if (singular) continue;
            double step[N];
            for (int i = N - 1; i >= 0; --i) {
                double v = M[i][N];
                for (int j = i + 1; j < N; ++j) v -= M[i][j] * step[j];
                step[i] = v / M[i][i];
            }
            std::array<double, N> y;
            for (int k = 0; k < N; ++k)
                y[size_t(k)] = Clamp(x[size_t(k)] + step[k], lo[size_t(k)], hi[size_t(k)]);
            const double d = analytic::Norm(residual(y));
            if (d < best) {
                improved = best - d > 1e-15 * best;
                best = d;
                x = y;
                lambda = std::max(lambda * 0.01, 1e-12);
            }
        }
        if (!improved) break;
    }
    return best;
}

// Newton steps on F = |r|^2 / 2 with the whole Hessian (Gauss-Newton drops
// the curvature terms, and crawls where two faces nearly fit each other):
// the derivatives by central differences, parameters held on their bounds
// as above, the step halved until |r| falls.
template <int N>
double Newton(const std::function<V3(const std::array<double, N>&)>& residual,
              std::array<double, N>& x, const std::array<double, N>& lo,
              const std::array<double, N>& hi) {
    const auto at = [&](std::array<double, N> y, int k, double dk, int l, double dl) {
        if (k >= 0) y[size_t(k)] += dk;
        if (l >= 0) y[size_t(l)] += dl;
        return residual(y);
    };
    double best = analytic::Norm(residual(x));
    for (int it = 0; it < 20 && best > 0; ++it) {
        const V3 r = residual(x);
        double h[N];
        bool room = true;
        for (int k = 0; k < N; ++k) {
            h[k] = 1e-5 * (hi[size_t(k)] - lo[size_t(k)]);
            if (x[size_t(k)] - 2 * h[k] < lo[size_t(k)] || x[size_t(k)] + 2 * h[k] > hi[size_t(k)])
                room = false;
        }
        V3 J[N];
        for (int k = 0; k < N; ++k)
            J[k] = (0.5 / h[k]) * (at(x, k, h[k], -1, 0) - at(x, k, -h[k], -1, 0));
        bool held[N];
        double g[N];
        for (int k = 0; k < N; ++k) {
            g[k] = analytic::Dot(J[k], r);
            const bool onLo = x[size_t(k)] -
                              2 * h[k]<lo[size_t(k)], onHi = x[size_t(k)] + 2 * h[k]> hi[size_t(k)];
            held[k] = (onLo || onHi) || analytic::Dot(J[k], J[k]) == 0;
        }
        (void)room;
        double H[N][N + 1];
        for (int k = 0; k < N; ++k)
            for (int l = 0; l < N; ++l) {
                if (held[k] || held[l]) {
                    H[k][l] = double(k == l);
                    continue;
                }
                V3 d2;
                if (k == l)
                    d2 = (1.0 / (h[k] * h[k])) *
                         (at(x, k, h[k], -1, 0) - 2.0 * r + at(x, k, -h[k], -1, 0));
                else
                    d2 = (0.25 / (h[k] * h[l])) *
                         (at(x, k, h[k], l, h[l]) - at(x, k, h[k], l, -h[l]) -
                          at(x, k, -h[k], l, h[l]) + at(x, k, -h[k], l, -h[l]));
                H[k][l] = analytic::Dot(J[k], J[l]) + analytic::Dot(r, d2);
            }
        for (int k = 0; k < N; ++k) H[k][N] = held[k] ? 0.0 : -g[k];
        // Gaussian elimination; a pivot that is not positive means no
        // minimum of the quadratic model: stop.
        bool ok = true;
        for (int c = 0; c < N && ok; ++c) {
            if (!(H[c][c] > 0)) {
                ok = false;
                break;
            }
            for (int i = c + 1; i < N; ++i) {
                const double f = H[i][c] / H[c][c];
                for (int j = c; j <= N; ++j) H[i][j] -= f * H[c][j];
            }
        }
        if (!ok) break;
        double step[N];
        for (int i = N - 1; i >= 0; --i) {
            double v = H[i][N];
            for (int j = i + 1; j < N; ++j) v -= H[i][j] * step[j];
            step[i] = v / H[i][i];
        }
        bool improved = false;
        for (double t = 1.0; t > 1e-3 && !improved; t *= 0.5) {
            std::array<double, N> y;
            for (int k = 0; k < N; ++k)
                y[size_t(k)] = Clamp(x[size_t(k)] + t * step[k], lo[size_t(k)], hi[size_t(k)]);
            const double d = analytic::Norm(residual(y));
            if (d < best) {
                improved = best - d > 1e-15 * best;
                best = d;
                x = y;
            }
        }
        if (!improved) break;
    }
    return best;
}

// Whether the patch closes on itself across its u bounds (along 0) or its v
// bounds (along 1): the bounds are a seam the surface runs on across.
inline bool Closes(const Face& f, int along) {
    for (int i = 0; i <= 4; ++i) {
        const double u = f.u0 + (f.u1 - f.u0) * i / 4, v = f.v0 + (f.v1 - f.v0) * i / 4;
        const V3 p = along == 0 ? f.at(f.u0, v) : f.at(u, f.v0);
        const V3 q = along == 0 ? f.at(f.u1, v) : f.at(u, f.v1);
        if (analytic::Norm(p - q) > 1e-12 * (1 + analytic::Norm(p))) return false;
    }
    return true;
}

// A restart's gain within the oracle's precision (in the frame, where sizes
// are near 1) does not count: the first answer stands.
constexpr double kRestartGain = kPrecision;

// Both searches from x, and again from where they stop while that gains
// (the damped search stalls along a bound, where a restart moves on).
template <int N>
double Polish(const std::function<V3(const std::array<double, N>&)>& residual,
              std::array<double, N>& x, const std::array<double, N>& lo,
              const std::array<double, N>& hi) {
    double best = LevenbergMarquardt<N>(residual, x, lo, hi);
    if (best > 0) best = std::min(best, Newton<N>(residual, x, lo, hi));
    for (int round = 0; round < 20 && best > 0; ++round) {
        std::array<double, N> y = x;
        double d = LevenbergMarquardt<N>(residual, y, lo, hi);
        if (d > 0) d = std::min(d, Newton<N>(residual, y, lo, hi));
        if (!(d < best - kRestartGain)) break;
        best = d;
        x = y;
    }
    return best;
}

// Polish, and again from the far side of each seam the answer stops on: a
// minimum just across the seam lies past the other bound.
template <int N>
double PolishAcrossSeams(const std::function<V3(const std::array<double, N>&)>& residual,
                         std::array<double, N>& x, const std::array<double, N>& lo,
                         const std::array<double, N>& hi, const std::array<bool, N>& seam) {
    double best = Polish<N>(residual, x, lo, hi);
    for (int pass = 0; pass < 2; ++pass) {
        bool moved = false;
        for (size_t k = 0; k < size_t(N); ++k) {
            if (!seam[k] || (x[k] != lo[k] && x[k] != hi[k])) continue;
            std::array<double, N> y = x;
            y[k] = x[k] == lo[k] ? hi[k] : lo[k];
            const double d = Polish<N>(residual, y, lo, hi);
            if (d < best - kRestartGain) {
                best = d;
                x = y;
                moved = true;
            }
        }
        if (!moved) break;
    }
    return best;
}

inline Nearest PolishPair(const SampledPart& sa, int fa, const SampledPart& sb, int fb,
                          std::array<double, 4> x) {
    const Face& a = *sa.faces[size_t(fa)].face;
    const Face& b = *sb.faces[size_t(fb)].face;
    const std::function<V3(const std::array<double, 4>&)> residual =
        [&](const std::array<double, 4>& y) {
            return sa.At(fa, y[0], y[1]) - sb.At(fb, y[2], y[3]);
        };
    Nearest n;
    const std::array<double, 4> lo{a.u0, a.v0, b.u0, b.v0}, hi{a.u1, a.v1, b.u1, b.v1};
    n.distance = PolishAcrossSeams<4>(residual, x, lo, hi,
                                      {Closes(a, 0), Closes(a, 1), Closes(b, 0), Closes(b, 1)});
    n.a = sa.At(fa, x[0], x[1]);
    n.b = sb.At(fb, x[2], x[3]);
    n.faceA = fa;
    n.faceB = fb;
    n.x = x;
    return n;
}

// The nearest pair of the two parts' boundaries (distance 0 where they meet).
inline Nearest NearestPair(const SampledPart& sa, const SampledPart& sb) {
    struct TilePair {
        double bound;
        int ta, tb;
    };
    std::vector<TilePair> pairs;
    pairs.reserve(sa.tiles.size() * sb.tiles.size());
    for (int i = 0; i < int(sa.tiles.size()); ++i)
        for (int j = 0; j < int(sb.tiles.size()); ++j) {
            const auto &p = sa.tiles[size_t(i)], &q = sb.tiles[size_t(j)];
            pairs.push_back({analytic::Norm(p.centre - q.centre) - p.radius - q.radius, i, j});
        }
    std::sort(pairs.begin(), pairs.end(),
              [](const TilePair& l, const TilePair& r) { return l.bound < r.bound; });
    struct Seed {
        double d;
        int fa, ia, ja, fb, ib, jb;
    };
    std::vector<Seed> seeds;
    double best = std::numeric_limits<double>::infinity();
    for (const TilePair& tp : pairs) {
        if (tp.bound > best) break;
        const auto &p = sa.tiles[size_t(tp.ta)], &q = sb.tiles[size_t(tp.tb)];
        Seed s{std::numeric_limits<double>::infinity(), 0, 0, 0, 0, 0, 0};
        for (int i = p.i0; i <= p.i1; ++i)
            for (int j = p.j0; j <= p.j1; ++j) {
                const V3& x = sa.Sample(p.face, i, j);
                for (int k = q.i0; k <= q.i1; ++k)
                    for (int l = q.j0; l <= q.j1; ++l) {
                        const V3 d = x - sb.Sample(q.face, k, l);
                        const double dd = analytic::Dot(d, d);
                        if (dd < s.d) s = {dd, p.face, i, j, q.face, k, l};
                    }
            }
        s.d = std::sqrt(s.d);
        best = std::min(best, s.d);
        seeds.push_back(s);
    }
    std::sort(seeds.begin(), seeds.end(), [](const Seed& l, const Seed& r) { return l.d < r.d; });
    const double reach = best + 2.0 * (sa.spacing + sb.spacing);
    Nearest out;
    int polished = 0;
    for (const Seed& s : seeds) {
        if (s.d > reach || polished == 32) break;
        const auto xa = sa.Param(s.fa, s.ia, s.ja), xb = sb.Param(s.fb, s.ib, s.jb);
        const Nearest n = PolishPair(sa, s.fa, sb, s.fb, {xa[0], xa[1], xb[0], xb[1]});
        ++polished;
        if (n.distance < out.distance) out = n;
    }
    return out;
}

// A seed on a row (or column) of samples that collapses to one point, a
// pole: there the other parameter has no pull, and the search from the
// seed's value of it may be held on the bound while the nearest point lies
// off towards another. The seed is tried again from the nearest sample of
// the neighbouring row.
inline std::pair<int, int> OffPole(const SampledPart& s, int face, int i, int j, const V3& q) {
    const SampledPart::FaceGrid& g = s.faces[size_t(face)];
    const auto collapsed = [&](const V3& p0, const V3& p1, const V3& p2) {
        return analytic::Norm(p1 - p0) <= 1e-9 * s.spacing &&
               analytic::Norm(p2 - p0) <= 1e-9 * s.spacing;
    };
    if ((j == 0 || j == g.nv) &&
        collapsed(s.Sample(face, 0, j), s.Sample(face, g.nu / 2, j), s.Sample(face, g.nu, j))) {
        const int row = j == 0 ? 1 : g.nv - 1;
        int best = 0;
        for (int k = 1; k <= g.nu; ++k)
            if (analytic::Norm(s.Sample(face, k, row) - q) <
                analytic::Norm(s.Sample(face, best, row) - q))
                best = k;
        return {best, row};
    }
    if ((i == 0 || i == g.nu) &&
        collapsed(s.Sample(face, i, 0), s.Sample(face, i, g.nv / 2), s.Sample(face, i, g.nv))) {
        const int column = i == 0 ? 1 : g.nu - 1;
        int best = 0;
        for (int k = 1; k <= g.nv; ++k)
            if (analytic::Norm(s.Sample(face, column, k) - q) <
                analytic::Norm(s.Sample(face, column, best) - q))
                best = k;
        return {column, best};
    }
    return {i, j};
}

// The point of the part's boundary nearest to q, and its distance.
inline Nearest NearestPoint(const SampledPart& s, const V3& q) {
    struct TileBound {
        double bound;
        int t;
    };
    std::vector<TileBound> order;
    for (int i = 0; i < int(s.tiles.size()); ++i)
        order.push_back(
            {analytic::Norm(q - s.tiles[size_t(i)].centre) - s.tiles[size_t(i)].radius, i});
    std::sort(order.begin(), order.end(),
              [](const TileBound& l, const TileBound& r) { return l.bound < r.bound; });
    struct Seed {
        double d;
        int f, i, j;
    };
    std::vector<Seed> seeds;
    double best = std::numeric_limits<double>::infinity();
    for (const TileBound& tb : order) {
        if (tb.bound > best) break;
        const auto& p = s.tiles[size_t(tb.t)];
        Seed seed{std::numeric_limits<double>::infinity(), p.face, 0, 0};
        for (int i = p.i0; i <= p.i1; ++i)
            for (int j = p.j0; j <= p.j1; ++j) {
                const double d = analytic::Norm(s.Sample(p.face, i, j) - q);
                if (d < seed.d) seed = {d, p.face, i, j};
            }
        best = std::min(best, seed.d);
        seeds.push_back(seed);
    }
    std::sort(seeds.begin(), seeds.end(), [](const Seed& l, const Seed& r) { return l.d < r.d; });
    Nearest out;
    int polished = 0;
    for (const Seed& seed : seeds) {
        if (seed.d > best + 2.0 * s.spacing || polished == 8) break;
        ++polished;
        const Face& f = *s.faces[size_t(seed.f)].face;
        const std::function<V3(const std::array<double, 2>&)> residual =
            [&](const std::array<double, 2>& y) { return s.At(seed.f, y[0], y[1]) - q; };
        const auto polish = [&](int i, int j, std::array<double, 2>& x) {
            x = s.Param(seed.f, i, j);
            return PolishAcrossSeams<2>(residual, x, {f.u0, f.v0}, {f.u1, f.v1},
                                        {Closes(f, 0), Closes(f, 1)});
        };
        std::array<double, 2> x;
        double d = polish(seed.i, seed.j, x);
        const auto [i, j] = OffPole(s, seed.f, seed.i, seed.j, q);
        if (i != seed.i || j != seed.j) {
            std::array<double, 2> y;
            const double e = polish(i, j, y);
            if (e < d - kRestartGain) d = e, x = y;
        }
        if (d < out.distance) {
            out.distance = d;
            out.a = s.At(seed.f, x[0], x[1]);
            out.b = q;
            out.faceA = seed.f;
            out.x = {x[0], x[1], 0, 0};
        }
    }
    return out;
}

}  // namespace oracle
