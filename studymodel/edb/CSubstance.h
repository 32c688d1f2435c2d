#pragma once
// The base of every database item: the item interface with its four common
// operations, the holder of the item's own node copy, and the conversions by
// which every property getter reads one attribute of that copy.
#include <cstdint>

#include "CQRDString.h"
#include "edb/IQRDEDBItem.h"
#include "foundation/CQRDProjectSettings.h"
#include "foundation/IQRDUnknown.h"
#include "foundation/QRDResultCodes.h"
#include "foundation/qrd_shared_array.h"

namespace qrd::detail {
template <typename Interface, typename Self>
class CItemCommon;
}

// Holds the item's (or, in a collection, the section's) own copy of its node.
// The copy is taken once and never changed.
class CSubstance {
public:
    explicit CSubstance(const CQRDProjectSettings& node) : m_node(node) {}

protected:
    ~CSubstance() = default;

    const CQRDProjectSettings m_node;

private:
    template <typename Interface, typename Self>
    friend class qrd::detail::CItemCommon;
};

namespace qrd::detail {

// The conventions of the property getters, one per value type. Each returns 0
// when the value was delivered, 20 when the attribute is missing or does not
// convert, and 3 when a table text is rejected.

// The output is cleared first.
int ReadItemText(const CQRDProjectSettings& node, const wchar_t* key, CQRDString& out);
// The output is left alone unless the value converts.
int ReadItemNumber(const CQRDProjectSettings& node, const wchar_t* key, double& out);
int ReadItemInteger(const CQRDProjectSettings& node, const wchar_t* key, int& out);
// An integer text: false first, then value != 0. A word is no integer.
int ReadItemFlag(const CQRDProjectSettings& node, const wchar_t* key, bool& out);
// Two columns through the platform's table filler; the arrays are not cleared
// here, so a missing attribute leaves them as the caller passed them.
int ReadItemTable(const CQRDProjectSettings& node, const wchar_t* key, qrd_shared_array<double>& x,
                  qrd_shared_array<double>& y);
// The first column of a two-column table; the second is dropped. The array is
// not cleared here either.
int ReadItemFirstColumn(const CQRDProjectSettings& node, const wchar_t* key,
                        qrd_shared_array<double>& x);
// Blocks of rows, each opened by its parameter value, through ParseValueTable.
int ReadItemValueTable(const CQRDProjectSettings& node, const wchar_t* key,
                       qrd_shared_array<double>& x, qrd_shared_array<double>& y,
                       qrd_shared_array<double>& parameters,
                       qrd_shared_array<int32_t>& rowsPerParameter, int& rowCount,
                       int& parameterCount);

// The four common operations, written once for every item class. Self is the
// item class, which derives from CSubstance.
template <typename Interface, typename Self>
class CItemCommon : public Interface {
public:
    int GetName(CQRDString& name) override { return ReadItemText(Node(), L"Name", name); }
    int GetGUID(CQRDString& guid) override { return ReadItemText(Node(), L"GUID", guid); }
    int GetPath(CQRDString& path) override { return ReadPath(path); }
    int GetItemPath(CQRDString& path) override { return ReadPath(path); }

protected:
    // The node copy of the item's CSubstance part.
    const CQRDProjectSettings& Node() const {
        return static_cast<const CSubstance&>(static_cast<const Self&>(*this)).m_node;
    }

private:
    int ReadPath(CQRDString& path) const { return ReadItemText(Node(), L"Path", path); }
};

}  // namespace qrd::detail
