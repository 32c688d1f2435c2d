#pragma once
// The root interface of every model object but the settings node. A holder of
// one interface of an object asks it for another one of the same object; the
// answer shares the object's ownership.
//
// Header-only: the platform's own objects derive from it too, and a library
// that links nothing of the model must still find its destructor.
#include <boost/any.hpp>

#include "foundation/QRDResultCodes.h"

class IQRDUnknown {
public:
    virtual ~IQRDUnknown() = default;
    // The request holds a pointer to the caller's boost::shared_ptr of the
    // wanted interface. 0 and the pointer filled, or 2 and the pointer as it was.
    virtual int QueryInterface(boost::any& request) = 0;
    // Kept for the table's sake: no object answers through it.
    virtual int QueryInterfaceEx(boost::any& /*request*/) { return eNoInterface; }
};
