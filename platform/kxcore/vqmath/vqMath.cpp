/*
 * Overwrites or copies out the components of space and plane points one by one, without
 * normalising or checking them.
 */
#include "vqMath.h"

namespace vqmath::detail {

void Xyz::set(double x, double y, double z) {
    v_[0] = x;
    v_[1] = y;
    v_[2] = z;
}

void Xyz::get(double xyz[3]) const {
    xyz[0] = v_[0];
    xyz[1] = v_[1];
    xyz[2] = v_[2];
}

}  // namespace vqmath::detail

void vq2DPoint_c::set(double u, double v) {
    v_[0] = u;
    v_[1] = v;
}
