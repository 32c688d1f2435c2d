/*
 * Gives the marker one body, so callers share its address.
 */
#include "features/QRDFeatureHelpers.h"

void LogModuleMarker() {}
