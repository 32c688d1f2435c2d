#pragma once
// The tests drive the engine through the assembly example's host.
#include "TessellatedParts.h"

namespace meshhost = assembly;
