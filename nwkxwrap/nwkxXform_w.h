/*
 * Transform handle, made from a 4 by 4 matrix or by combining two.
 */
#pragma once
#include "nwkxEnt_w.h"

class NWKXWRAP_API nwkxXform_w : public nwkxEnt_w {
public:
    static nwkxXform_w* make(double matrix[4][4]);
    nwkxXform_w* transform(nwkxXform_w* other);
};
