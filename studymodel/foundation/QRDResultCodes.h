#pragma once
// The status every interface operation of the model returns.
enum eQRDResultCodes {
    eOK = 0,
    eNoInterface = 2,
    eFailed = 3,
    eBadArgument = 11,
    eNotFound = 12,
    eNotImplemented = 14,
    eDatabaseNotFound = 20,
};
