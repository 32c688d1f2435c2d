#pragma once
#include "nwkxTopEnt_w.h"

class NWKXWRAP_API nwkxFace_w : public nwkxTopEnt_w {};

class NWKXWRAP_API nwkxLoop_w : public nwkxTopEnt_w {};
