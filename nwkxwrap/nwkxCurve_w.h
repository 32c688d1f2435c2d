#pragma once
#include "nwkxTopEnt_w.h"

class NWKXWRAP_API nwkxCurve_w : public nwkxGeomEnt_w {};

// A curve on a surface; reached only through curve and face signatures.
class NWKXWRAP_API nwkxSPCurve_w : public nwkxGeomEnt_w {};
