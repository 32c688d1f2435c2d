// The two reserved places of the operation table keep their slots for the
// host's layout and answer 14 (not implemented) for good.
#include "project/CProject.h"

int CProject::ReservedOperation1() { return eNotImplemented; }
int CProject::ReservedOperation2() { return eNotImplemented; }
