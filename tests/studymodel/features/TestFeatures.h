#pragma once
// Feature classes of the tests' own, one over each base, completed the way
// the model's feature classes are.
#include "features/FeatureImpl.h"

// A concentration-collection interface that declares the two flags.
class IQRDTestConcFeature : public IQRDConcCollFeature {
public:
    virtual int GetOwnValue(int& value) const = 0;
    virtual int GetExcelParam1039Flag(bool& flag) const = 0;
    virtual int GetExcelParam1429Flag(bool& flag) const = 0;
};

// A parameter-collection interface that leaves the flags to the class.
class IQRDTestParamFeature : public virtual IQRDParamCollFeature {
public:
    virtual int GetOwnValue(int& value) const = 0;
};

// A feature interface without parameters, as the goals have.
class IQRDTestPlainFeature : public virtual qrd_task_file::IQRDFeature {
public:
    virtual int GetOwnValue(int& value) const = 0;
};

// Runs the concentration set, as fans do.
class CTestConcFeature
    : public qrd::detail::FeatureImpl<CTestConcFeature, IQRDTestConcFeature, CConcCollFeature> {
    typedef qrd::detail::FeatureImpl<CTestConcFeature, IQRDTestConcFeature, CConcCollFeature> Impl;

public:
    CTestConcFeature(const CQRDProjectSettings& node,
                     const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase = {},
                     bool /*mostDerived*/ = true)
        : Impl(node, geometryDatabase) {
        CConcCollFeature::InitSpecificExcelParams();
    }
    int GetOwnValue(int& value) const override {
        value = 1;
        return eOK;
    }
};

// Ranks itself, as some feature classes do.
class CTestParamFeature
    : public qrd::detail::FeatureImpl<CTestParamFeature, IQRDTestParamFeature, CParamCollFeature> {
    typedef qrd::detail::FeatureImpl<CTestParamFeature, IQRDTestParamFeature, CParamCollFeature>
        Impl;

public:
    CTestParamFeature(const CQRDProjectSettings& node,
                      const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase = {},
                      bool /*mostDerived*/ = true)
        : Impl(node, geometryDatabase) {}
    int GetPriority(int& priority) const override {
        priority = 700;
        return eOK;
    }
    int GetOwnValue(int& value) const override {
        value = 2;
        return eOK;
    }
};

class CTestFlowFeature : public qrd::detail::FeatureImpl<CTestFlowFeature, IQRDTestConcFeature,
                                                         CFullFlowDefinedFeature> {
    typedef qrd::detail::FeatureImpl<CTestFlowFeature, IQRDTestConcFeature,
                                     CFullFlowDefinedFeature>
        Impl;

public:
    CTestFlowFeature(const CQRDProjectSettings& node,
                     const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase = {},
                     bool /*mostDerived*/ = true)
        : Impl(node, geometryDatabase) {}
    int GetOwnValue(int& value) const override {
        value = 3;
        return eOK;
    }
};

class CTestPlainFeature
    : public qrd::detail::FeatureImpl<CTestPlainFeature, IQRDTestPlainFeature, CFeature> {
    typedef qrd::detail::FeatureImpl<CTestPlainFeature, IQRDTestPlainFeature, CFeature> Impl;

public:
    CTestPlainFeature(const CQRDProjectSettings& node,
                      const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase = {},
                      bool /*mostDerived*/ = true)
        : Impl(node, geometryDatabase) {}
    int GetOwnValue(int& value) const override {
        value = 4;
        return eOK;
    }
};
