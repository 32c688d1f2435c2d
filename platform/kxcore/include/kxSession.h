#pragma once
// Modelling state of the stand-in core: partitions, partition marks and the
// session environment.
class kxBody_w;
class kxEntityArray_c;
class kxPMark_w;

class kxPartition_w {
public:
    static kxPartition_w* createEmpty(int option);
    kxPMark_w* createPMark(int option);
    void destroy();
    int getBodies(kxBody_w*** bodies);
    void setCurrent();
};

class kxPMark_w {
public:
    int rollto();
};

class kxEnvironment_c {
public:
    static kxEnvironment_c* get();
    kxPartition_w* getCurrentPartition();
    void getBodies(kxEntityArray_c& bodies);
    double getPrecision();
};
