#pragma once
// A point or a direction, as the feature interfaces hand it out.
struct QRD3DPoint {
    double x;
    double y;
    double z;
};
