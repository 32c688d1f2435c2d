#pragma once
#include "nwkxTopEnt_w.h"

class NWKXWRAP_API nwkxSurface_w : public nwkxGeomEnt_w {};
