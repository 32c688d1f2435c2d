#pragma once
// The three interfaces every feature answers: the feature itself, its
// parameters, and the concentration-collection part most features add.
#include <boost/shared_ptr.hpp>

#include "CQRDString.h"
#include "features/IQRDExcelParam.h"
#include "foundation/IQRDUnknown.h"
#include "foundation/QRDResultCodes.h"

namespace qrd_task_file {

class IQRDFeature : public virtual IQRDUnknown {
public:
    // The rank among features of one kind; a class that ranks replaces it.
    virtual int GetPriority(int& priority) const {
        priority = -1;
        return eOK;
    }
    virtual int GetFeatureType(unsigned& featureType) const = 0;
    // 1 when the feature has a name, 0 when not.
    virtual int GetName(CQRDString& name) const = 0;
    virtual int SetName(const wchar_t* name) = 0;
    virtual int GetGUID(CQRDString& guid) const = 0;
    // A 4 x 4 transform; the first nine numbers hold the 3 x 3 part row by row.
    virtual int GetFeatureFrameOfRefXform(double (&xform)[16]) const = 0;
    virtual int GetParentFeatureUUID(CQRDString& uuid) const = 0;
};

}  // namespace qrd_task_file

class IQRDParamCollFeature : public virtual qrd_task_file::IQRDFeature {
public:
    // An empty sub id finds the only parameter of the type whatever its sub
    // id; otherwise the sub id must match exactly. A miss is logged.
    virtual int GetExcelParam(const int& type, const wchar_t* subId,
                              boost::shared_ptr<IQRDExcelParam>& param) const = 0;
    virtual int GetExcelParam(const int& type, boost::shared_ptr<IQRDExcelParam>& param) const = 0;
    virtual int GetExcelParam1037Flag(bool& flag) const = 0;
    virtual int GetRotateAxis(bool& rotate) const = 0;
};

class IQRDConcCollFeature : public virtual IQRDParamCollFeature {
public:
    virtual int GetExcelParam1001Value(int& value) const = 0;
    virtual int Reserved1() const = 0;
};
