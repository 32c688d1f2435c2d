/*
 * Chooses the curve/curve distance class that fits the kinds of two curves and returns a fresh
 * object for that pair, with nothing computed yet. Create turns the two kinds into one table key,
 * and Make builds the chosen class behind the base pointer. The result is null for a pair without
 * a row, so callers must test it before they run Compute.
 */
#include "distance/DistanceBases.h"
#include "distance/LineCurveDist.h"
#include "distance/RoundCurveDist.h"
#include "distance/SplinePolylineDist.h"
#include "geometry/CurveKind.h"

namespace {
template <class Dist>
std::unique_ptr<CurveCurveDist> Make(const Curve3d* a, const Curve3d* b, const Tolerance* tol) {
    return std::make_unique<Dist>(a, b, tol);
}
}  // namespace

std::unique_ptr<CurveCurveDist> CurveCurveDist::Create(const Curve3d* a, const Curve3d* b,
                                                       const Tolerance* tol) {
    const int ka = a->GetKind();
    const int kb = b->GetKind();
    // Must come before the key is formed: kinds 0 and 11 would also add up to 11 and pass for
    // circle/circle.
    if (ka < CurveLine || ka > CurvePolyline || kb < CurveLine || kb > CurvePolyline) return nullptr;
    // The first kind is the tens digit: circle (1) with B-spline (3) gives 13, while the reversed
    // pair gives 31, which has no case and ends in null.
    switch (ka * 10 + kb) {
        case 0: return Make<LineLineDist>(a, b, tol);
        case 1: return Make<LineCircleDist>(a, b, tol);
        case 2: return Make<LineEllipseDist>(a, b, tol);
        case 3: return Make<LineBsplineDist>(a, b, tol);
        case 4: return Make<LinePolylineDist>(a, b, tol);
        case 11: return Make<CircleCircleDist>(a, b, tol);
        case 12: return Make<CircleEllipseDist>(a, b, tol);
        case 13: return Make<CircleBsplineDist>(a, b, tol);
        case 14: return Make<CirclePolylineDist>(a, b, tol);
        case 22: return Make<EllipseEllipseDist>(a, b, tol);
        case 23: return Make<EllipseBsplineDist>(a, b, tol);
        case 24: return Make<EllipsePolylineDist>(a, b, tol);
        case 33: return Make<BsplineBsplineDist>(a, b, tol);
        // The one row with the higher kind first; 34 has no case.
        case 43: return Make<PolylineBsplineDist>(a, b, tol);
        case 44: return Make<PolylinePolylineDist>(a, b, tol);
        default: return nullptr;
    }
}
