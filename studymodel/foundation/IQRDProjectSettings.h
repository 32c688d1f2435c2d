#pragma once
// The write-only view of an attribute-tree node through which the host builds
// small trees of its own. Not an IQRDUnknown: it has no query and no getter.
#include <boost/shared_ptr.hpp>

#include <cstdint>

#include "CQRDString.h"
#include "foundation/qrd_shared_array.h"

class IQRDProjectSettings {
public:
    // A new, empty node.
    virtual boost::shared_ptr<IQRDProjectSettings> CreateSettings() = 0;
    // A copy of node becomes entry 0 of the child list name; null changes nothing.
    virtual void SetChild(const wchar_t* name, const boost::shared_ptr<IQRDProjectSettings>& node) = 0;
    virtual void SetBool(const wchar_t* name, bool value) = 0;
    virtual void SetDouble(const wchar_t* name, double value) = 0;
    virtual void SetInt(const wchar_t* name, int value) = 0;
    virtual void SetString(const wchar_t* name, const CQRDString& value) = 0;
    // The child list name becomes copies of the nodes; a null among them
    // changes nothing at all.
    virtual void SetChildList(const wchar_t* name,
                              const qrd_shared_array<boost::shared_ptr<IQRDProjectSettings>>& nodes) = 0;
    virtual void SetDoubleArray(const wchar_t* name, const qrd_shared_array<double>& values) = 0;
    virtual void SetIntArray(const wchar_t* name, const qrd_shared_array<int32_t>& values) = 0;
    virtual ~IQRDProjectSettings() = default;
};
