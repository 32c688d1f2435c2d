#pragma once
// One kind of database collection: a type of its own for the project's getter
// and the interface query, adding nothing to IQRDEDBItemsCollection.
#include "edb/IQRDEDBItemsCollection.h"

class IQRDEDBFans : public IQRDEDBItemsCollection {};
