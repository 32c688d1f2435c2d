// Network shares (netapi32), kept in the share table under $WIN32_ROOT.
#pragma once

#include "win32/types.h"

using NET_API_STATUS = DWORD;

constexpr NET_API_STATUS NERR_Success = 0;
constexpr NET_API_STATUS NERR_UnknownDevDir = 2116;
constexpr NET_API_STATUS NERR_DuplicateShare = 2118;
constexpr NET_API_STATUS NERR_NetNameNotFound = 2310;

constexpr DWORD STYPE_DISKTREE = 0;
constexpr DWORD SHI_USES_UNLIMITED = static_cast<DWORD>(-1);

struct SHARE_INFO_2 {
    LPWSTR shi2_netname;
    DWORD shi2_type;
    LPWSTR shi2_remark;
    DWORD shi2_permissions;
    DWORD shi2_max_uses;
    DWORD shi2_current_uses;
    LPWSTR shi2_path;
    LPWSTR shi2_passwd;
};

extern "C" {
// servername: null or empty for this computer. Only level 2 is served.
WIN32_API NET_API_STATUS NetShareAdd(LPWSTR servername, DWORD level, LPBYTE buf,
                                     LPDWORD parm_err);
WIN32_API NET_API_STATUS NetShareDel(LPWSTR servername, LPWSTR netname, DWORD reserved);
}
