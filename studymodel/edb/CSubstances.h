#pragma once
// The database collections: one section of the task file's database, which
// lists its items or finds one by GUID. Every call builds new item objects
// over copies of the item nodes; a collection keeps no cache and never looks
// back at the project.
#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>
#include <cstddef>
#include <vector>

#include "edb/CSubstance.h"
#include "edb/IQRDEDBItemsCollection.h"
#include "foundation/CQRDProjectSettings.h"
#include "foundation/IQRDUnknown.h"
#include "foundation/QRDResultCodes.h"
#include "foundation/qrd_shared_array.h"

// The two operations of every collection, over the section node it holds.
class CSubstances : public CSubstance {
public:
    explicit CSubstances(const CQRDProjectSettings& section) : CSubstance(section) {}

    template <typename Item>
    int FindItem(const wchar_t* guidText, boost::shared_ptr<IQRDEDBItem>& item,
                 const wchar_t* itemTag) const {
        const CQRDProjectSettings* node = FindItemNode(guidText, itemTag);
        if (!node) return eDatabaseNotFound;
        item = boost::make_shared<Item>(*node);
        return eOK;
    }

    template <typename Item>
    int GetAllItems(qrd_shared_array<boost::shared_ptr<IQRDEDBItem>>& items,
                    const wchar_t* itemTag) const {
        const std::vector<CQRDProjectSettings>* nodes = ItemNodes(itemTag);
        if (!nodes || nodes->empty()) return eDatabaseNotFound;
        items.resize(nodes->size());
        for (std::size_t i = 0; i < nodes->size(); ++i) {
            const boost::shared_ptr<IQRDEDBItem> next = boost::make_shared<Item>((*nodes)[i]);
            items[i] = next;  // the subscript makes shared storage private
        }
        return eOK;
    }

protected:
    ~CSubstances() = default;

private:
    const std::vector<CQRDProjectSettings>* ItemNodes(const wchar_t* itemTag) const;
    // The first item node whose "GUID" names the GUID the text names; none for
    // a null text or a text that names no GUID.
    const CQRDProjectSettings* FindItemNode(const wchar_t* guidText, const wchar_t* itemTag) const;
};

namespace qrd::detail {

// The collection operations of kind Self, whose items are Item objects found
// under Self::kItemTag. Self derives from CSubstances.
template <typename I, typename Self, typename Item>
class CCollectionCommon : public I {
public:
    typedef I CollectionInterface;

    int GetItem(const wchar_t* guidText, boost::shared_ptr<IQRDEDBItem>& item) override {
        return Substances().template FindItem<Item>(guidText, item, Self::kItemTag);
    }
    int GetItems(qrd_shared_array<boost::shared_ptr<IQRDEDBItem>>& items) override {
        return Substances().template GetAllItems<Item>(items, Self::kItemTag);
    }

private:
    const CSubstances& Substances() const {
        return static_cast<const CSubstances&>(static_cast<const Self&>(*this));
    }
};

// A new collection of kind Collection over a copy of the section node, owned
// by a shared pointer to its interface (its weak self pointer set).
template <typename Collection>
boost::shared_ptr<typename Collection::CollectionInterface> MakeCollection(
    const CQRDProjectSettings& section) {
    return boost::make_shared<Collection>(section);
}

}  // namespace qrd::detail
