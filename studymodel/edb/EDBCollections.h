#pragma once
// The collections of the fluid, solid, radiation and plain device items. Each
// kind has its own interface, which adds nothing to IQRDEDBItemsCollection but
// a type of its own for the project getters and the interface query.
#include <boost/any.hpp>

#include "edb/CCombustible.h"
#include "edb/CGas.h"
#include "edb/CNNLiquid.h"
#include "edb/CPCB.h"
#include "edb/CRadiative.h"
#include "edb/CSolid.h"
#include "edb/CSubstances.h"
#include "foundation/CQRDAPIBaseClass.h"
#include "foundation/CQRDProjectSettings.h"

class IQRDEDBCombustibles : public IQRDEDBItemsCollection {};
class IQRDEDBCompressibleLiquids : public IQRDEDBItemsCollection {};
class IQRDEDBGases : public IQRDEDBItemsCollection {};
class IQRDEDBLiquids : public IQRDEDBItemsCollection {};
class IQRDEDBNonNewtonianLiquids : public IQRDEDBItemsCollection {};
class IQRDEDBPCBs : public IQRDEDBItemsCollection {};
class IQRDEDBPeltiers : public IQRDEDBItemsCollection {};
class IQRDEDBRadiationSpectrums : public IQRDEDBItemsCollection {};
class IQRDEDBRadiativeSurfaces : public IQRDEDBItemsCollection {};
class IQRDEDBSolids : public IQRDEDBItemsCollection {};
class IQRDEDBTracers : public IQRDEDBItemsCollection {};

class CCombustibles
    : public qrd::detail::CCollectionCommon<IQRDEDBCombustibles, CCombustibles, CCombustible>,
      public CQRDAPIBaseClass<CCombustibles>,
      public CSubstances {
public:
    static constexpr const wchar_t* kSectionKey = L"DB_Combustibles";
    static constexpr const wchar_t* kItemTag = L"Combustible";

    explicit CCombustibles(const CQRDProjectSettings& section);
    int QueryInterface(boost::any& request) override;
};

class CCompLiquids
    : public qrd::detail::CCollectionCommon<IQRDEDBCompressibleLiquids, CCompLiquids, CCompLiquid>,
      public CQRDAPIBaseClass<CCompLiquids>,
      public CSubstances {
public:
    static constexpr const wchar_t* kSectionKey = L"DB_CompLiquids";
    static constexpr const wchar_t* kItemTag = L"CompLiquid";

    explicit CCompLiquids(const CQRDProjectSettings& section);
    int QueryInterface(boost::any& request) override;
};

class CGases : public qrd::detail::CCollectionCommon<IQRDEDBGases, CGases, CGas>,
               public CQRDAPIBaseClass<CGases>,
               public CSubstances {
public:
    static constexpr const wchar_t* kSectionKey = L"DB_Gases";
    static constexpr const wchar_t* kItemTag = L"Gas";

    explicit CGases(const CQRDProjectSettings& section);
    int QueryInterface(boost::any& request) override;
};

class CLiquids : public qrd::detail::CCollectionCommon<IQRDEDBLiquids, CLiquids, CLiquid>,
                 public CQRDAPIBaseClass<CLiquids>,
                 public CSubstances {
public:
    static constexpr const wchar_t* kSectionKey = L"DB_Liquids";
    static constexpr const wchar_t* kItemTag = L"Liquid";

    explicit CLiquids(const CQRDProjectSettings& section);
    int QueryInterface(boost::any& request) override;
};

class CNNLiquids
    : public qrd::detail::CCollectionCommon<IQRDEDBNonNewtonianLiquids, CNNLiquids, CNNLiquid>,
      public CQRDAPIBaseClass<CNNLiquids>,
      public CSubstances {
public:
    static constexpr const wchar_t* kSectionKey = L"DB_NNLiquids";
    static constexpr const wchar_t* kItemTag = L"NNLiquid";

    explicit CNNLiquids(const CQRDProjectSettings& section);
    int QueryInterface(boost::any& request) override;
};

class CPCBs : public qrd::detail::CCollectionCommon<IQRDEDBPCBs, CPCBs, CPCB>,
              public CQRDAPIBaseClass<CPCBs>,
              public CSubstances {
public:
    static constexpr const wchar_t* kSectionKey = L"DB_PCBs";
    static constexpr const wchar_t* kItemTag = L"PCB";

    explicit CPCBs(const CQRDProjectSettings& section);
    int QueryInterface(boost::any& request) override;
};

class CPeltiers : public qrd::detail::CCollectionCommon<IQRDEDBPeltiers, CPeltiers, CPeltier>,
                  public CQRDAPIBaseClass<CPeltiers>,
                  public CSubstances {
public:
    static constexpr const wchar_t* kSectionKey = L"DB_Peltiers";
    static constexpr const wchar_t* kItemTag = L"Peltier";

    explicit CPeltiers(const CQRDProjectSettings& section);
    int QueryInterface(boost::any& request) override;
};

class CRadiationSpectrums
    : public qrd::detail::CCollectionCommon<IQRDEDBRadiationSpectrums, CRadiationSpectrums,
                                            CRadiationSpectrum>,
      public CQRDAPIBaseClass<CRadiationSpectrums>,
      public CSubstances {
public:
    static constexpr const wchar_t* kSectionKey = L"DB_RadiationSpectrums";
    static constexpr const wchar_t* kItemTag = L"DB_RadiationSpectrum";

    explicit CRadiationSpectrums(const CQRDProjectSettings& section);
    int QueryInterface(boost::any& request) override;
};

class CRadiatives
    : public qrd::detail::CCollectionCommon<IQRDEDBRadiativeSurfaces, CRadiatives, CRadiative>,
      public CQRDAPIBaseClass<CRadiatives>,
      public CSubstances {
public:
    static constexpr const wchar_t* kSectionKey = L"DB_RadiativeMedia";
    static constexpr const wchar_t* kItemTag = L"RadiativeMedium";

    explicit CRadiatives(const CQRDProjectSettings& section);
    int QueryInterface(boost::any& request) override;
};

class CSolids : public qrd::detail::CCollectionCommon<IQRDEDBSolids, CSolids, CSolid>,
                public CQRDAPIBaseClass<CSolids>,
                public CSubstances {
public:
    static constexpr const wchar_t* kSectionKey = L"DB_Solids";
    static constexpr const wchar_t* kItemTag = L"Solid";

    explicit CSolids(const CQRDProjectSettings& section);
    int QueryInterface(boost::any& request) override;
};

class CTracers : public qrd::detail::CCollectionCommon<IQRDEDBTracers, CTracers, CTracer>,
                 public CQRDAPIBaseClass<CTracers>,
                 public CSubstances {
public:
    static constexpr const wchar_t* kSectionKey = L"DB_Tracers";
    static constexpr const wchar_t* kItemTag = L"DB_Tracer";

    explicit CTracers(const CQRDProjectSettings& section);
    int QueryInterface(boost::any& request) override;
};
