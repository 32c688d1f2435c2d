/*
 * Answers every QueryInterfaceEx call with eNoInterface, leaving the request untouched.
 */
#include "foundation/IQRDUnknown.h"

#include "foundation/QRDResultCodes.h"

IQRDUnknown::~IQRDUnknown() = default;

int IQRDUnknown::QueryInterfaceEx(boost::any& /*request*/) { return eNoInterface; }
