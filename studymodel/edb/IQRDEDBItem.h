#pragma once
// The base of every database item interface: the four operations every item
// answers. A collection hands items out as this interface; the item's own
// interface is reached through the query.
#include "CQRDString.h"
#include "QRDGuid.h"
#include "foundation/IQRDUnknown.h"

class IQRDEDBItem : public IQRDUnknown {
public:
    virtual int GetName(CQRDString& name) = 0;
    // The stored text, not a converted GUID.
    virtual int GetGUID(CQRDString& guid) = 0;
    virtual int GetPath(CQRDString& path) = 0;
    // The same "Path" attribute as GetPath: there is no second path.
    virtual int GetItemPath(CQRDString& path) = 0;
};
