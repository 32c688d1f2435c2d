#pragma once
// A face's boundary drawn in its own chart, kept for the face's life: the
// partners of a face ask the same region many times, and drawing it anew
// for each question costs its pieces on the heap every time.
#include <memory>
#include <vector>

#include "faces/FaceChartTools.h"
#include "geometry/Curve2d.h"
#include "geometry/Globals.h"
#include "geometry/Tolerance.h"

namespace vexil::detail {

// The tolerances a drawing follows: the face's own and the engine's on
// this thread (the chart steps scale by it), with the process's angle.
struct ChartStamp {
    double linear = 0.0, angular = 0.0, active = 0.0, angle = 0.0;
    static ChartStamp Now(const Tolerance& face) {
        return {face.linear, face.angular, ActiveLinearTolerance(), AngularTolerance};
    }
    bool operator==(const ChartStamp&) const = default;
};

// The pieces drawn on first use and again whenever the stamp changes; the
// pieces' own lazy state (boxes, segments) is kept with them. A face
// belongs to one thread at a time, so nothing here is shared.
class KeptBoundary {
public:
    using Pieces = std::vector<std::unique_ptr<Edge2d>>;

    template <class Draw>
    Pieces& Get(const Tolerance& face, Draw&& draw) {
        const ChartStamp now = ChartStamp::Now(face);
        if (!drawn || !(now == stamp)) {
            drawn = false;
            pieces.clear();
            draw(pieces);
            raw = RawPieces(pieces);
            stamp = now;
            drawn = true;
        }
        return pieces;
    }
    // The pieces of the last Get, nulls left out.
    const std::vector<Edge2d*>& Raw() const { return raw; }

private:
    Pieces pieces;
    std::vector<Edge2d*> raw;
    ChartStamp stamp;
    bool drawn = false;
};

}  // namespace vexil::detail
