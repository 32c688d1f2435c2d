#pragma once
// The near- and far-field object of the platform kernel (type code 36): it
// reads the settings of an electromagnetic study's field evaluations from one
// text and lists them as items.
//
// Text form: items separated by ';', each three fields separated by ',':
//     kind,name,distance
// kind is "near" or "far"; name is at least one character and holds neither
// ',' nor ';'; distance is a finite decimal number >= 0 (metres; the radius
// of the sampling sphere of a near-field item, the reference distance of a
// far-field one), read in the "C" form whatever the process's locale.
// An empty text holds no items. Example: "near,Probe,0.25;far,Pattern,10".
#include <cstdint>
#include <string>

#include "QRDKernel.h"
#include "foundation/qrd_shared_array.h"

namespace qrd_rpr {

struct SNearAndFarFieldItem {
    enum Kind : int32_t { kNearField = 0, kFarField = 1 };
    int32_t kind = kNearField;
    std::wstring name;
    double distance = 0;
};

class IQRD_NearAndFarField : public virtual IQRDUnknown {
public:
    // Appends the items of the text given to InitFromText, in text order.
    // false when the object was not initialised or an item is malformed; the
    // items before the malformed one have been appended.
    virtual bool GetItems(qrd_shared_array<SNearAndFarFieldItem>& items) = 0;
};

}  // namespace qrd_rpr
