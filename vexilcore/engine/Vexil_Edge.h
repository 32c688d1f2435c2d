#pragma once
// The engine's record of a boundary edge: the caller's handle and curve code
// and the first two faces it bounds (an edge without a second face is open).
#include <cstdint>

class Vexil_wrapper;
class Vexil_Face;

class Vexil_Edge {
public:
    Vexil_Edge(Vexil_wrapper* engine_, void* hostEdge_, int32_t curveType_)
        : engine(engine_), hostEdge(hostEdge_), curveType(curveType_) {}
    Vexil_Edge(const Vexil_Edge&) = delete;
    Vexil_Edge& operator=(const Vexil_Edge&) = delete;

    Vexil_wrapper* engine = nullptr;
    void* hostEdge = nullptr;
    int32_t curveType = 0;  // EdgeCurveType
    Vexil_Face* face1 = nullptr;
    Vexil_Face* face2 = nullptr;
    bool curveTypeKnown = false;
    bool loaded = false;
};
