/*
 * Binds each kind of database item to its section of the task file, with one shared implementation
 * for all of them. A class supplies its interface, its item class, two text keys, a constructor
 * and an interface query. Calls to GetItem and GetItems enter through the interface, pass through
 * CCollectionCommon, and end in CSubstances, which looks under kItemTag in its copy of the section
 * and builds new item objects. The item classes must be complete types where those calls are
 * compiled, because make_shared constructs them.
 */
#pragma once
// The collections of every kind of database item, one per section. Each
// kind has its own interface, which adds nothing to IQRDEDBItemsCollection but
// a type of its own for the project getters and the interface query.
#include <boost/any.hpp>

#include "edb/CBatterySubst.h"
#include "edb/CCombustible.h"
#include "edb/CFanCurve.h"
#include "edb/CGas.h"
#include "edb/CNNLiquid.h"
#include "edb/CPCB.h"
#include "edb/CPorousMedium.h"
#include "edb/CRadiative.h"
#include "edb/CRealGas.h"
#include "edb/CSolid.h"
#include "edb/CSubstances.h"
#include "edb/IQRDEDBBatteries.h"
#include "edb/IQRDEDBCombustibles.h"
#include "edb/IQRDEDBCompressibleLiquids.h"
#include "edb/IQRDEDBContactConductancies.h"
#include "edb/IQRDEDBElectricalResistancies.h"
#include "edb/IQRDEDBFans.h"
#include "edb/IQRDEDBGases.h"
#include "edb/IQRDEDBIGBTs.h"
#include "edb/IQRDEDBIVCurves.h"
#include "edb/IQRDEDBLeds.h"
#include "edb/IQRDEDBLiquids.h"
#include "edb/IQRDEDBMembranes.h"
#include "edb/IQRDEDBNonNewtonianLiquids.h"
#include "edb/IQRDEDBPCBs.h"
#include "edb/IQRDEDBPeltiers.h"
#include "edb/IQRDEDBPerfPlates.h"
#include "edb/IQRDEDBPorousCollection.h"
#include "edb/IQRDEDBRadiationSpectrums.h"
#include "edb/IQRDEDBRadiativeSurfaces.h"
#include "edb/IQRDEDBRealGases.h"
#include "edb/IQRDEDBSolids.h"
#include "edb/IQRDEDBSteams.h"
#include "edb/IQRDEDBTracers.h"
#include "foundation/CQRDAPIBaseClass.h"
#include "foundation/CQRDProjectSettings.h"

// The pattern for the classes below. CCollectionCommon gets the class itself as Self, to read
// kItemTag and to cast from the interface side to CSubstances; that base must be public, or the
// cast does not compile. With three DB_Battery nodes in the section, GetItems resizes the array to
// 3 and builds element 0 from node 0, element 1 from node 1 and element 2 from node 2. With none
// it returns eDatabaseNotFound and leaves the array as it was.
class CBatteriesSubsts
    : public qrd::detail::CCollectionCommon<IQRDEDBBatteries, CBatteriesSubsts, CBatterySubst>,
      public CQRDAPIBaseClass<CBatteriesSubsts>,
      public CSubstances {
public:
    // The constructor does not compare its node with this key. Whoever picks the section has to
    // match the two, since a node of another section is accepted without an error.
    static constexpr const wchar_t* kSectionKey = L"DB_Batteries";
    // Public because CCollectionCommon reads it as Self::kItemTag. A tag that the section does not
    // contain gives the same eDatabaseNotFound as an empty section, so a misspelling here has no
    // error of its own.
    static constexpr const wchar_t* kItemTag = L"DB_Battery";

    // MakeCollection calls this through make_shared and returns the object as a pointer to its
    // CollectionInterface.
    explicit CBatteriesSubsts(const CQRDProjectSettings& section);
    int QueryInterface(boost::any& request) override;
};

class CCombustibles
    : public qrd::detail::CCollectionCommon<IQRDEDBCombustibles, CCombustibles, CCombustible>,
      public CQRDAPIBaseClass<CCombustibles>,
      public CSubstances {
public:
    static constexpr const wchar_t* kSectionKey = L"DB_Combustibles";
    // No DB_ prefix here, unlike DB_Battery above. Some item tags carry it and others do not, so
    // it cannot be added or dropped by rule.
    static constexpr const wchar_t* kItemTag = L"Combustible";

    explicit CCombustibles(const CQRDProjectSettings& section);
    int QueryInterface(boost::any& request) override;
};

// Compressible liquids have a section of their own, apart from DB_Liquids and DB_NNLiquids.
// GetItem searches just the section it was given, so a GUID listed only there is not found through
// CLiquids or CNNLiquids.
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

class CContConductances
    : public qrd::detail::CCollectionCommon<IQRDEDBContactConductancies, CContConductances,
                                            CContConductance>,
      public CQRDAPIBaseClass<CContConductances>,
      public CSubstances {
public:
    // The keys spell out Contact where the class name has Cont. The text stored in the file
    // decides, so renaming the class must not touch these strings.
    static constexpr const wchar_t* kSectionKey = L"DB_ContactConductances";
    static constexpr const wchar_t* kItemTag = L"ContactConductance";

    explicit CContConductances(const CQRDProjectSettings& section);
    int QueryInterface(boost::any& request) override;
};

// When GetItem fails, it leaves the caller's pointer as it was. Test the status and not the
// pointer, which may still hold an item from an earlier call.
class CElResistances : public qrd::detail::CCollectionCommon<IQRDEDBElectricalResistancies,
                                                             CElResistances, CElResistance>,
                       public CQRDAPIBaseClass<CElResistances>,
                       public CSubstances {
public:
    static constexpr const wchar_t* kSectionKey = L"DB_ElResistances";
    static constexpr const wchar_t* kItemTag = L"ElResistance";

    explicit CElResistances(const CQRDProjectSettings& section);
    int QueryInterface(boost::any& request) override;
};

// Fan curves are handed out through IQRDEDBFans, so look for that name when following a call from
// the interface to this class.
class CFanCurves : public qrd::detail::CCollectionCommon<IQRDEDBFans, CFanCurves, CFanCurve>,
                   public CQRDAPIBaseClass<CFanCurves>,
                   public CSubstances {
public:
    static constexpr const wchar_t* kSectionKey = L"DB_FanCurves";
    static constexpr const wchar_t* kItemTag = L"FanCurve";

    explicit CFanCurves(const CQRDProjectSettings& section);
    int QueryInterface(boost::any& request) override;
};

// Holds the items of DB_Gases only; CRealGases and CSteams below read sections of their own.
class CGases : public qrd::detail::CCollectionCommon<IQRDEDBGases, CGases, CGas>,
               public CQRDAPIBaseClass<CGases>,
               public CSubstances {
public:
    static constexpr const wchar_t* kSectionKey = L"DB_Gases";
    static constexpr const wchar_t* kItemTag = L"Gas";

    explicit CGases(const CQRDProjectSettings& section);
    int QueryInterface(boost::any& request) override;
};

// Both the section key and the item tag carry the DB_ prefix, and they differ by the final s
// alone. Swapping them compiles, because both are plain wide strings.
class CIGBTsSubsts : public qrd::detail::CCollectionCommon<IQRDEDBIGBTs, CIGBTsSubsts, CIGBTSubst>,
                     public CQRDAPIBaseClass<CIGBTsSubsts>,
                     public CSubstances {
public:
    static constexpr const wchar_t* kSectionKey = L"DB_IGBTs";
    static constexpr const wchar_t* kItemTag = L"DB_IGBT";

    explicit CIGBTsSubsts(const CQRDProjectSettings& section);
    int QueryInterface(boost::any& request) override;
};

class CIVCurves : public qrd::detail::CCollectionCommon<IQRDEDBIVCurves, CIVCurves, CIVCurve>,
                  public CQRDAPIBaseClass<CIVCurves>,
                  public CSubstances {
public:
    static constexpr const wchar_t* kSectionKey = L"DB_IVCurves";
    // The order of the nodes under this tag is the order of the array that GetItems fills.
    static constexpr const wchar_t* kItemTag = L"DB_IVCurve";

    explicit CIVCurves(const CQRDProjectSettings& section);
    int QueryInterface(boost::any& request) override;
};

class CLedSubsts : public qrd::detail::CCollectionCommon<IQRDEDBLeds, CLedSubsts, CLedSubst>,
                   public CQRDAPIBaseClass<CLedSubsts>,
                   public CSubstances {
public:
    // LED is in capitals in both keys, while the class and interface names have Led. Keep the case
    // of the keys as it stands.
    static constexpr const wchar_t* kSectionKey = L"DB_LEDs";
    static constexpr const wchar_t* kItemTag = L"DB_LED";

    explicit CLedSubsts(const CQRDProjectSettings& section);
    int QueryInterface(boost::any& request) override;
};

// A null GUID text, or one that converts to the null GUID, finds no item here or in the other
// collections, even if a node holds such a text itself.
class CLiquids : public qrd::detail::CCollectionCommon<IQRDEDBLiquids, CLiquids, CLiquid>,
                 public CQRDAPIBaseClass<CLiquids>,
                 public CSubstances {
public:
    static constexpr const wchar_t* kSectionKey = L"DB_Liquids";
    static constexpr const wchar_t* kItemTag = L"Liquid";

    explicit CLiquids(const CQRDProjectSettings& section);
    int QueryInterface(boost::any& request) override;
};

// CMembrane objects are built from copies of the nodes, so an item stays usable after this
// collection is gone.
class CMembranes : public qrd::detail::CCollectionCommon<IQRDEDBMembranes, CMembranes, CMembrane>,
                   public CQRDAPIBaseClass<CMembranes>,
                   public CSubstances {
public:
    static constexpr const wchar_t* kSectionKey = L"DB_Membranes";
    static constexpr const wchar_t* kItemTag = L"DB_Membrane";

    explicit CMembranes(const CQRDProjectSettings& section);
    int QueryInterface(boost::any& request) override;
};

// The item class and the tag shorten the kind to NN, while the interface spells out NonNewtonian.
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

// If two nodes hold the same GUID, GetItem returns the first, while GetItems lists both.
class CPCBs : public qrd::detail::CCollectionCommon<IQRDEDBPCBs, CPCBs, CPCB>,
              public CQRDAPIBaseClass<CPCBs>,
              public CSubstances {
public:
    static constexpr const wchar_t* kSectionKey = L"DB_PCBs";
    static constexpr const wchar_t* kItemTag = L"PCB";

    explicit CPCBs(const CQRDProjectSettings& section);
    int QueryInterface(boost::any& request) override;
};

// A node without a GUID attribute is passed over by GetItem but still appears in the result of
// GetItems.
class CPeltiers : public qrd::detail::CCollectionCommon<IQRDEDBPeltiers, CPeltiers, CPeltier>,
                  public CQRDAPIBaseClass<CPeltiers>,
                  public CSubstances {
public:
    static constexpr const wchar_t* kSectionKey = L"DB_Peltiers";
    static constexpr const wchar_t* kItemTag = L"Peltier";

    explicit CPeltiers(const CQRDProjectSettings& section);
    int QueryInterface(boost::any& request) override;
};

class CPerfPlates
    : public qrd::detail::CCollectionCommon<IQRDEDBPerfPlates, CPerfPlates, CPerfPlate>,
      public CQRDAPIBaseClass<CPerfPlates>,
      public CSubstances {
public:
    // The keys say Perforated in full, where the class and interface names have Perf.
    static constexpr const wchar_t* kSectionKey = L"DB_PerforatedPlates";
    static constexpr const wchar_t* kItemTag = L"PerforatedPlate";

    explicit CPerfPlates(const CQRDProjectSettings& section);
    int QueryInterface(boost::any& request) override;
};

class CPorousMedia
    : public qrd::detail::CCollectionCommon<IQRDEDBPorousCollection, CPorousMedia, CPorousMedium>,
      public CQRDAPIBaseClass<CPorousMedia>,
      public CSubstances {
public:
    static constexpr const wchar_t* kSectionKey = L"DB_PorousMedia";
    // The singular is not the section key without its last letter: PorousMedia goes with
    // PorousMedium. That is why each class states both strings and derives neither from the other.
    static constexpr const wchar_t* kItemTag = L"PorousMedium";

    explicit CPorousMedia(const CQRDProjectSettings& section);
    int QueryInterface(boost::any& request) override;
};

// Spectrums are items in their own right, kept apart from the radiative surfaces of the next
// class. This item tag has the DB_ prefix and that one has not.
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

// The class, its interface and its keys use three different words for this kind: Radiatives,
// RadiativeSurfaces and RadiativeMedia.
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

// The lookup treats real gases as unrelated to CGases: another section, another tag and another
// item class.
class CRealGases : public qrd::detail::CCollectionCommon<IQRDEDBRealGases, CRealGases, CRealGas>,
                   public CQRDAPIBaseClass<CRealGases>,
                   public CSubstances {
public:
    static constexpr const wchar_t* kSectionKey = L"DB_RealGases";
    static constexpr const wchar_t* kItemTag = L"RealGas";

    explicit CRealGases(const CQRDProjectSettings& section);
    int QueryInterface(boost::any& request) override;
};

// Builds the CSolid objects of CSolid.h. Two calls with the same GUID give two separate objects,
// so compare solids by their GUID and not by pointer.
class CSolids : public qrd::detail::CCollectionCommon<IQRDEDBSolids, CSolids, CSolid>,
                public CQRDAPIBaseClass<CSolids>,
                public CSubstances {
public:
    static constexpr const wchar_t* kSectionKey = L"DB_Solids";
    static constexpr const wchar_t* kItemTag = L"Solid";

    explicit CSolids(const CQRDProjectSettings& section);
    int QueryInterface(boost::any& request) override;
};

// Steam has its own item class and section, so GetItems of CGases does not list it.
class CSteams : public qrd::detail::CCollectionCommon<IQRDEDBSteams, CSteams, CSteam>,
                public CQRDAPIBaseClass<CSteams>,
                public CSubstances {
public:
    static constexpr const wchar_t* kSectionKey = L"DB_Steams";
    static constexpr const wchar_t* kItemTag = L"Steam";

    explicit CSteams(const CQRDProjectSettings& section);
    int QueryInterface(boost::any& request) override;
};

// To add a kind, follow this shape: its own interface, the class itself as Self, the item class,
// both keys, and CSubstances as the last base.
class CTracers : public qrd::detail::CCollectionCommon<IQRDEDBTracers, CTracers, CTracer>,
                 public CQRDAPIBaseClass<CTracers>,
                 public CSubstances {
public:
    static constexpr const wchar_t* kSectionKey = L"DB_Tracers";
    static constexpr const wchar_t* kItemTag = L"DB_Tracer";

    explicit CTracers(const CQRDProjectSettings& section);
    int QueryInterface(boost::any& request) override;
};
