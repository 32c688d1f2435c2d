#pragma once
#include "su_CPtrArray.h"

// The MFC-utility pointer array the core fills with entities.
class suPtrArray : public su_CPtrArray {
public:
    suPtrArray();
    ~suPtrArray() override;
    void* operator[](int i) const { return GetAt(i); }
};
