#pragma once
// The engine's record of one face of a set: the caller's handle, the surface
// kind and sense (0 until known) and the boundary edges in the order added.
// The face's geometry is asked from the caller when it is first needed.
#include <cstdint>
#include <vector>

class Vexil_wrapper;
class Vexil_Edge;

class Vexil_Face {
public:
    Vexil_Face(void* hostFace_, Vexil_wrapper* engine_, int32_t surfaceType_)
        : hostFace(hostFace_), engine(engine_), surfaceType(surfaceType_) {}
    Vexil_Face(const Vexil_Face&) = delete;
    Vexil_Face& operator=(const Vexil_Face&) = delete;

    void* hostFace = nullptr;
    Vexil_wrapper* engine = nullptr;
    std::vector<Vexil_Edge*> boundaryEdges;
    std::vector<int32_t> edgeSenses;  // one per boundary edge
    int32_t surfaceType = 0;          // 0: to be asked
    int32_t sense = 0;                // 0: to be asked; 2: opposite to the surface normal
    int32_t attributes[3] = {0, 0, 0};  // the caller's, read by nobody
    bool hasAttributes = false;
};
