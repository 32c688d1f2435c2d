#pragma once
// Shared declarations of the wrapper API: the export macro, the wrapper
// classes, the enumeration scope and the clash record.

#define NWKXWRAP_API __attribute__((visibility("default")))

class kxTopEnt_w;

class nwkxEnt_w;
class nwkxTopEnt_w;
class nwkxGeomEnt_w;
class nwkxBody_w;
class nwkxRegion_w;
class nwkxShell_w;
class nwkxFace_w;
class nwkxLoop_w;
class nwkxFin_w;
class nwkxEdge_w;
class nwkxVertex_w;
class nwkxPoint_w;
class nwkxCurve_w;
class nwkxSurface_w;
class nwkxSPCurve_w;
class nwkxXform_w;
class nwkxPartition_w;
class nwkxPMark_w;
class nwkxSession_w;

class nwkxTypes_c {
public:
    // Boolean operation of nwkxBody_w::boolean; its values are the caller's.
    enum nwkxBooleanType : int {};
    // The core's body types 0 to 4 unchanged; any other is nwkxBodyOther.
    enum nwkxBodyType : int { nwkxBodyOther = 5 };
    enum nwkxLoopType : int {
        nwkxLoopOther = 0,
        nwkxLoopHole = 1,
        nwkxLoopPeripheral = 2,
        nwkxLoopWire = 3,
    };
    // The core's B-surface shapes 1 to 3 unchanged; any other is nwkxBSurfShapeOther.
    enum nwkxBSurfShapeType : int { nwkxBSurfShapeOther = 0 };
};

// The core's clash record, handed out as it is.
struct nwkxTopEntClash {
    nwkxTopEnt_w* first;
    nwkxTopEnt_w* second;
    int type;
};

// Frees an array that the core handed out through the wrapper.
NWKXWRAP_API void nwkx_MemoryFree(void* block);
