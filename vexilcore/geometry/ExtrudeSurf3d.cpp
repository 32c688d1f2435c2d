/*
 * Copies an extruded surface deeply: the profile is duplicated through its virtual Clone, and a
 * null profile stays null in the copy.
 */
#include "geometry/ExtrudeSurf3d.h"

ExtrudeSurf3d::ExtrudeSurf3d(const ExtrudeSurf3d& other)
    : Surface3d(other),
      direction(other.direction),
      profile(other.profile ? other.profile->Clone() : nullptr) {}

ExtrudeSurf3d& ExtrudeSurf3d::operator=(const ExtrudeSurf3d& other) {
    if (this != &other) {
        direction = other.direction;
        profile = other.profile ? other.profile->Clone() : nullptr;
    }
    return *this;
}
