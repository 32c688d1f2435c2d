#pragma once
// A point or a direction of the model's space.
struct QRD3DPoint {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};
