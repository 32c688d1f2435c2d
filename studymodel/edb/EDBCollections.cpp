/*
 * Gives each collection kind its constructor, which hands the section node to CSubstances, and its
 * interface query, which passes the kind's own interface to AnswerQuery. Listing and searching are
 * not written here: they run through CCollectionCommon into CSubstances. A collection can be used
 * as soon as its constructor ends, since no separate load step follows.
 */
#include "edb/EDBCollections.h"

// CSubstances has no default constructor and its node copy is const, so the section must be passed
// on here and cannot be set later. The bases left out of the list are default constructed, and
// before CSubstances, which stands last in the class. The same holds for the constructors below.
CBatteriesSubsts::CBatteriesSubsts(const CQRDProjectSettings& section) : CSubstances(section) {}

// The template argument has to be the interface that the class implements through
// CCollectionCommon. The status of AnswerQuery goes back to the caller unchanged.
int CBatteriesSubsts::QueryInterface(boost::any& request) {
    return AnswerQuery<IQRDEDBBatteries>(this, request);
}

CCombustibles::CCombustibles(const CQRDProjectSettings& section) : CSubstances(section) {}

int CCombustibles::QueryInterface(boost::any& request) {
    return AnswerQuery<IQRDEDBCombustibles>(this, request);
}

CCompLiquids::CCompLiquids(const CQRDProjectSettings& section) : CSubstances(section) {}

// The interface name cannot be derived from the class name: CompLiquids becomes
// CompressibleLiquids here. Take it from the base list in the header.
int CCompLiquids::QueryInterface(boost::any& request) {
    return AnswerQuery<IQRDEDBCompressibleLiquids>(this, request);
}

CContConductances::CContConductances(const CQRDProjectSettings& section) : CSubstances(section) {}

int CContConductances::QueryInterface(boost::any& request) {
    return AnswerQuery<IQRDEDBContactConductancies>(this, request);
}

CElResistances::CElResistances(const CQRDProjectSettings& section) : CSubstances(section) {}

int CElResistances::QueryInterface(boost::any& request) {
    return AnswerQuery<IQRDEDBElectricalResistancies>(this, request);
}

CFanCurves::CFanCurves(const CQRDProjectSettings& section) : CSubstances(section) {}

// The interface speaks of fans, while the class, its section and its items speak of fan curves.
int CFanCurves::QueryInterface(boost::any& request) {
    return AnswerQuery<IQRDEDBFans>(this, request);
}

CGases::CGases(const CQRDProjectSettings& section) : CSubstances(section) {}

int CGases::QueryInterface(boost::any& request) { return AnswerQuery<IQRDEDBGases>(this, request); }

CIGBTsSubsts::CIGBTsSubsts(const CQRDProjectSettings& section) : CSubstances(section) {}

int CIGBTsSubsts::QueryInterface(boost::any& request) {
    return AnswerQuery<IQRDEDBIGBTs>(this, request);
}

CIVCurves::CIVCurves(const CQRDProjectSettings& section) : CSubstances(section) {}

int CIVCurves::QueryInterface(boost::any& request) {
    return AnswerQuery<IQRDEDBIVCurves>(this, request);
}

CLedSubsts::CLedSubsts(const CQRDProjectSettings& section) : CSubstances(section) {}

int CLedSubsts::QueryInterface(boost::any& request) {
    return AnswerQuery<IQRDEDBLeds>(this, request);
}

CLiquids::CLiquids(const CQRDProjectSettings& section) : CSubstances(section) {}

int CLiquids::QueryInterface(boost::any& request) {
    return AnswerQuery<IQRDEDBLiquids>(this, request);
}

CMembranes::CMembranes(const CQRDProjectSettings& section) : CSubstances(section) {}

int CMembranes::QueryInterface(boost::any& request) {
    return AnswerQuery<IQRDEDBMembranes>(this, request);
}

CNNLiquids::CNNLiquids(const CQRDProjectSettings& section) : CSubstances(section) {}

int CNNLiquids::QueryInterface(boost::any& request) {
    return AnswerQuery<IQRDEDBNonNewtonianLiquids>(this, request);
}

CPCBs::CPCBs(const CQRDProjectSettings& section) : CSubstances(section) {}

int CPCBs::QueryInterface(boost::any& request) { return AnswerQuery<IQRDEDBPCBs>(this, request); }

CPeltiers::CPeltiers(const CQRDProjectSettings& section) : CSubstances(section) {}

int CPeltiers::QueryInterface(boost::any& request) {
    return AnswerQuery<IQRDEDBPeltiers>(this, request);
}

CPerfPlates::CPerfPlates(const CQRDProjectSettings& section) : CSubstances(section) {}

int CPerfPlates::QueryInterface(boost::any& request) {
    return AnswerQuery<IQRDEDBPerfPlates>(this, request);
}

CPorousMedia::CPorousMedia(const CQRDProjectSettings& section) : CSubstances(section) {}

// Here the interface is named after the collection, not after the plural of the item.
int CPorousMedia::QueryInterface(boost::any& request) {
    return AnswerQuery<IQRDEDBPorousCollection>(this, request);
}

CRadiationSpectrums::CRadiationSpectrums(const CQRDProjectSettings& section)
    : CSubstances(section) {}

int CRadiationSpectrums::QueryInterface(boost::any& request) {
    return AnswerQuery<IQRDEDBRadiationSpectrums>(this, request);
}

CRadiatives::CRadiatives(const CQRDProjectSettings& section) : CSubstances(section) {}

// The interface is the one for radiative surfaces, although the section key and the item tag of
// this class say media and medium. CRadiationSpectrums above is a separate kind with its own
// interface.
int CRadiatives::QueryInterface(boost::any& request) {
    return AnswerQuery<IQRDEDBRadiativeSurfaces>(this, request);
}

CRealGases::CRealGases(const CQRDProjectSettings& section) : CSubstances(section) {}

int CRealGases::QueryInterface(boost::any& request) {
    return AnswerQuery<IQRDEDBRealGases>(this, request);
}

CSolids::CSolids(const CQRDProjectSettings& section) : CSubstances(section) {}

int CSolids::QueryInterface(boost::any& request) {
    return AnswerQuery<IQRDEDBSolids>(this, request);
}

CSteams::CSteams(const CQRDProjectSettings& section) : CSubstances(section) {}

int CSteams::QueryInterface(boost::any& request) {
    return AnswerQuery<IQRDEDBSteams>(this, request);
}

// A further kind needs this same pair of definitions, with its own interface in the query, besides
// its class in the header.
CTracers::CTracers(const CQRDProjectSettings& section) : CSubstances(section) {}

int CTracers::QueryInterface(boost::any& request) {
    return AnswerQuery<IQRDEDBTracers>(this, request);
}
