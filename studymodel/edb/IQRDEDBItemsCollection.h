#pragma once
// A database collection: one section of the task file's database, which lists
// its items or finds one by GUID. Every call builds new item objects.
#include <boost/shared_ptr.hpp>

#include "QRDGuid.h"
#include "edb/IQRDEDBItem.h"
#include "foundation/IQRDUnknown.h"
#include "foundation/qrd_shared_array.h"

class IQRDEDBItemsCollection : public IQRDUnknown {
public:
    // 0 and a new item whose "GUID" names the same GUID (the first in node
    // order); 20, item untouched, when none does. A text that names no GUID
    // finds nothing.
    virtual int GetItem(const wchar_t* guidText, boost::shared_ptr<IQRDEDBItem>& item) = 0;
    // 0 and one new item per item node, in node order; 20, items untouched,
    // when the section has none.
    virtual int GetItems(qrd_shared_array<boost::shared_ptr<IQRDEDBItem>>& items) = 0;
};
