#pragma once
// The stand-in geometry core, everything a caller reaches.
#include "kxEnt.h"
#include "kxGeometry.h"
#include "kxLists.h"
#include "kxMemory.h"
#include "kxSession.h"
#include "kxTopology.h"
