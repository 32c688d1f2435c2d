#pragma once
#include "nwkxTypes.h"

class NWKXWRAP_API nwkxPartition_w {
public:
    nwkxPartition_w() = delete;
    // There is nothing to copy: both leave the left operand as it is.
    nwkxPartition_w& operator=(const nwkxPartition_w& other);
    nwkxPartition_w& operator=(nwkxPartition_w&& other);

    static nwkxPartition_w* createEmpty();
    nwkxPMark_w* createPMark();
    void destroy();
    int getBodies(nwkxBody_w*** bodies);
    static nwkxPartition_w* getCurrent();
    void setCurrent();
};

class NWKXWRAP_API nwkxPMark_w {
public:
    nwkxPMark_w() = delete;

    int rollto();
};

// Static access to the core's environment.
class NWKXWRAP_API nwkxSession_w {
public:
    nwkxSession_w() = delete;

    static nwkxPartition_w* getCurrentPartition();
    static int getBodies(nwkxBody_w*** bodies);
    static double getPrecision();
};
