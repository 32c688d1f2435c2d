#include "vqMath.h"

void vqPoint_c::set(double x, double y, double z) {
    v_[0] = x;
    v_[1] = y;
    v_[2] = z;
}

void vqPoint_c::get(double xyz[3]) const {
    xyz[0] = v_[0];
    xyz[1] = v_[1];
    xyz[2] = v_[2];
}

void vqVector_c::set(double x, double y, double z) {
    v_[0] = x;
    v_[1] = y;
    v_[2] = z;
}

void vqVector_c::get(double xyz[3]) const {
    xyz[0] = v_[0];
    xyz[1] = v_[1];
    xyz[2] = v_[2];
}

void vqUnitVector_c::set(double x, double y, double z) {
    v_[0] = x;
    v_[1] = y;
    v_[2] = z;
}

void vqUnitVector_c::get(double xyz[3]) const {
    xyz[0] = v_[0];
    xyz[1] = v_[1];
    xyz[2] = v_[2];
}

void vq2DPoint_c::set(double u, double v) {
    v_[0] = u;
    v_[1] = v;
}
