#pragma once
// The curve code that every 3D and 2D curve and edge answers from GetKind;
// the intersection, distance and face code switch on it.
#include <cstdint>

enum CurveKind : int32_t {
    CurveLine = 0,
    CurveCircle = 1,
    CurveEllipse = 2,
    CurveBSpline = 3,
    CurvePolyline = 4,
    CurveHyperbola = 5,
    CurveParabola = 6,
    CurvePoint = 7,
};
