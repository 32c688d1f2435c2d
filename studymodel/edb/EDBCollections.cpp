#include "edb/EDBCollections.h"

CCombustibles::CCombustibles(const CQRDProjectSettings& section) : CSubstances(section) {}

int CCombustibles::QueryInterface(boost::any& request) {
    return AnswerQuery<IQRDEDBCombustibles>(this, request);
}

CCompLiquids::CCompLiquids(const CQRDProjectSettings& section) : CSubstances(section) {}

int CCompLiquids::QueryInterface(boost::any& request) {
    return AnswerQuery<IQRDEDBCompressibleLiquids>(this, request);
}

CGases::CGases(const CQRDProjectSettings& section) : CSubstances(section) {}

int CGases::QueryInterface(boost::any& request) { return AnswerQuery<IQRDEDBGases>(this, request); }

CLiquids::CLiquids(const CQRDProjectSettings& section) : CSubstances(section) {}

int CLiquids::QueryInterface(boost::any& request) {
    return AnswerQuery<IQRDEDBLiquids>(this, request);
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

CRadiationSpectrums::CRadiationSpectrums(const CQRDProjectSettings& section)
    : CSubstances(section) {}

int CRadiationSpectrums::QueryInterface(boost::any& request) {
    return AnswerQuery<IQRDEDBRadiationSpectrums>(this, request);
}

CRadiatives::CRadiatives(const CQRDProjectSettings& section) : CSubstances(section) {}

int CRadiatives::QueryInterface(boost::any& request) {
    return AnswerQuery<IQRDEDBRadiativeSurfaces>(this, request);
}

CSolids::CSolids(const CQRDProjectSettings& section) : CSubstances(section) {}

int CSolids::QueryInterface(boost::any& request) {
    return AnswerQuery<IQRDEDBSolids>(this, request);
}

CTracers::CTracers(const CQRDProjectSettings& section) : CSubstances(section) {}

int CTracers::QueryInterface(boost::any& request) {
    return AnswerQuery<IQRDEDBTracers>(this, request);
}
