#pragma once
// The implementation bases of every feature: the feature's own copy of its
// task-file element, the host's geometry database and the feature's
// parameters, completed by the default parameters of each base.
//
//   CFeature                 the element's parameters only (the project keeps
//                            one over the root node)
//   CParamCollFeature        + 999, 1037, 1039, 1429
//   CConcCollFeature         + the concentration set, when a class runs it
//   CFullFlowDefinedFeature  + the concentration and flow sets
#include <boost/shared_ptr.hpp>

#include <cstddef>
#include <iterator>
#include <map>
#include <utility>

#include "CQRDString.h"
#include "features/IQRDExcelParam.h"
#include "foundation/CQRDProjectSettings.h"
#include "foundation/IQRDGeometryDatabase.h"

namespace qrd::detail {
struct DefaultParamTable;
}

class CFeature {
public:
    typedef std::map<CQRDString, boost::shared_ptr<IQRDExcelParam>> SubIdParamMap;

    // A feature's parameters by type and sub id: its own (read from its node
    // or set later) over the default parameters its class adds. The defaults
    // are one immutable table shared by every feature whose constructors add
    // the same defaults in the same order, so a feature pays for its own
    // parameters only. A type the feature has of its own hides the table's;
    // iteration is in type order, as of one map holding both.
    class ExcelParamMap {
    public:
        typedef std::pair<const int, SubIdParamMap> value_type;

        class const_iterator {
        public:
            typedef std::forward_iterator_tag iterator_category;
            typedef CFeature::ExcelParamMap::value_type value_type;
            typedef std::ptrdiff_t difference_type;
            typedef const value_type* pointer;
            typedef const value_type& reference;

            reference operator*() const { return *Current(); }
            pointer operator->() const { return &*Current(); }
            const_iterator& operator++();
            const_iterator operator++(int) {
                const_iterator before = *this;
                ++*this;
                return before;
            }
            bool operator==(const const_iterator& other) const {
                return m_own == other.m_own && m_default == other.m_default;
            }
            bool operator!=(const const_iterator& other) const { return !(*this == other); }

        private:
            friend class ExcelParamMap;
            typedef std::map<int, SubIdParamMap>::const_iterator Base;
            const_iterator(Base own, Base ownEnd, Base defaults, Base defaultEnd);
            // The smaller type of the two; the own entry when both have it.
            Base Current() const;
            void SkipHidden();

            Base m_own, m_ownEnd, m_default, m_defaultEnd;
        };

        ExcelParamMap();

        const_iterator begin() const;
        const_iterator end() const;
        const_iterator find(int type) const;
        bool empty() const { return begin() == end(); }

        // The parameters of the type the feature may change: its own, taking
        // over the defaults of the type first, so that what was visible stays.
        SubIdParamMap& Own(int type);
        // The default of the type, with the element it reads, unless the
        // table has one of that type already.
        void AddDefault(int type, double value, bool integerValue, const int* dependencyType);

    private:
        std::map<int, SubIdParamMap> m_own;
        const qrd::detail::DefaultParamTable* m_defaults;
    };

    // Copies the node and reads its first "ExcelParameterCollection".
    CFeature(const CQRDProjectSettings& node,
             const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase);
    CFeature(const CFeature&) = delete;
    CFeature& operator=(const CFeature&) = delete;
    // Not virtual: a plain CFeature goes as a CFeature, a feature object
    // through its interfaces' virtual destructor.
    ~CFeature();

    // 1 when "Name" is present, 0 when not; the name is emptied first.
    virtual int GetName(CQRDString& name) const;
    virtual int GetGUID(CQRDString& guid) const;
    // "FeatureType" read as a signed number; untouched when it does not read.
    virtual int GetFeatureType(unsigned& featureType) const;
    virtual int GetFrameOfRefUUID(CQRDString& uuid) const;
    virtual int GetExcelParam(const int& type, const wchar_t* subId,
                              boost::shared_ptr<IQRDExcelParam>& param) const;
    // The first parameter of the type the task file lists, whatever its sub id;
    // never logs.
    virtual int FindExcelParam(const int& type, boost::shared_ptr<IQRDExcelParam>& param) const;
    virtual void InitDefaultExcelParams();
    virtual int SetName(const wchar_t* name);
    virtual int GetParentFeatureUUID(CQRDString& uuid) const;

    // Stores under (type, sub id), replacing what was stored there. A null
    // parameter is not stored: every stored pointer can be read.
    void SetExcelParam(int type, CQRDString subId, boost::shared_ptr<IQRDExcelParam> param);
    // Adds a parameter of the type under the empty sub id unless the feature
    // has one of that type already, whatever its sub id.
    void AddDefaultExcelParam(int type, int value);
    void AddDefaultExcelParam(int type, double value);
    // The identity unless "FeatureFrameOfRefXform" holds exactly 16 numbers.
    int GetFeatureFrameOfRefXform(double (&xform)[16]) const;
    // The feature type as int; -1 when "FeatureType" is missing or no number.
    int GetFeatureTypeValue() const;

protected:
    // As AddDefaultExcelParam, with an integer value and a dependency type
    // written as well.
    void AddDefaultExcelParamWithDependency(int type, int value, int dependencyType);
    // The same with a double value.
    void AddDefaultExcelParamWithDependency(int type, double value, int dependencyType);
    // Whether the feature has a parameter of the type, default or its own.
    bool HasExcelParamOfType(int type) const;
    // Another feature's node, for the readers that synthesise from it.
    static const CQRDProjectSettings& NodeOf(const CFeature& feature) { return feature.m_node; }

    // The feature's copy of its node, shared with the parameters read from it
    // so that they need no copies of their own; only the feature writes it,
    // and only its scalars, never the elements a parameter reads.
    boost::shared_ptr<CQRDProjectSettings> m_nodeOwner;
    CQRDProjectSettings& m_node;
    boost::shared_ptr<IQRDGeometryDatabase> m_geometryDatabase;
    ExcelParamMap m_excelParams;
    // The sub id of the first parameter of each type, in the order they came.
    std::map<int, CQRDString> m_firstSubIds;
};

class CParamCollFeature : public CFeature {
public:
    // Adds this base's defaults.
    CParamCollFeature(const CQRDProjectSettings& node,
                      const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase);

    void InitDefaultExcelParams() override;
    // The hook for a class's own defaults; none here.
    virtual void InitSpecificExcelParams();

    // false, flag untouched, without a parameter of the type; else whether
    // its value differs from 0 (a NaN does).
    bool GetExcelParamAsBool(int type, bool& flag) const;
    // false, value untouched, without a parameter of the type; else its
    // integer value (0 when it has none).
    bool GetExcelParamAsInt(int type, int& value) const;
};

class CConcCollFeature : public CParamCollFeature {
public:
    // Adds nothing beyond CParamCollFeature; classes run the concentration
    // set themselves.
    CConcCollFeature(const CQRDProjectSettings& node,
                     const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase);

    void InitDefaultExcelParams() override;
    void InitSpecificExcelParams() override;
    virtual int GetExcelParam1001Value(int& value) const;
};

class CFullFlowDefinedFeature : public CConcCollFeature {
public:
    // Adds the concentration and flow sets.
    CFullFlowDefinedFeature(const CQRDProjectSettings& node,
                            const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase);

    void InitSpecificExcelParams() override;

private:
    void AddFlowDefaults();
};

// Frees a plain CFeature and empties the holder; a null holder or a holder
// holding null is left alone.
void DestroyFeaturePtr(CFeature** holder);
