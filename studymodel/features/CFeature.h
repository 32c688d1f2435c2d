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

#include <map>

#include "CQRDString.h"
#include "features/IQRDExcelParam.h"
#include "foundation/CQRDProjectSettings.h"
#include "foundation/IQRDGeometryDatabase.h"

class CFeature {
public:
    typedef std::map<CQRDString, boost::shared_ptr<IQRDExcelParam>> SubIdParamMap;
    typedef std::map<int, SubIdParamMap> ExcelParamMap;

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

    CQRDProjectSettings m_node;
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
