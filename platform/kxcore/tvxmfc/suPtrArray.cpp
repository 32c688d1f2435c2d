/*
 * Defines the construction and destruction of a pointer array whose storage is entirely the
 * base's.
 */
#include "suPtrArray.h"

suPtrArray::suPtrArray() = default;
suPtrArray::~suPtrArray() = default;
