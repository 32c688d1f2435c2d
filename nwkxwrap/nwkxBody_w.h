#pragma once
#include "nwkxTopEnt_w.h"

class NWKXWRAP_API nwkxBody_w : public nwkxTopEnt_w {};

class NWKXWRAP_API nwkxRegion_w : public nwkxTopEnt_w {};

class NWKXWRAP_API nwkxShell_w : public nwkxTopEnt_w {};
