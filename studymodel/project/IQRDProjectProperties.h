#pragma once
// The host's view of a loaded project. Only the database collections the
// features ask the project for are declared so far.
#include <boost/shared_ptr.hpp>

#include "edb/EDBCollections.h"
#include "foundation/IQRDUnknown.h"

class IQRDProjectProperties : public IQRDUnknown {
public:
    // 0 and a new collection over the first "DB_Solids" node; 20, out
    // untouched, when the project has none.
    virtual int GetDBSolids(boost::shared_ptr<IQRDEDBSolids>& solids) = 0;
    // The same over "DB_PCBs".
    virtual int GetDBPCBs(boost::shared_ptr<IQRDEDBPCBs>& pcbs) = 0;
};
