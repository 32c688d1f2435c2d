// The add-in's self-registration entry points, as the registration tool calls them.
#pragma once

#include "win32/types.h"

#define NWENROL_API __attribute__((visibility("default")))

extern "C" {
// install FALSE unregisters; commands (case ignored): "oem" writes nothing,
// "relative" registers the server by its relative path; others as empty.
NWENROL_API HRESULT DllInstall(BOOL install, const wchar_t* command);
NWENROL_API HRESULT DllRegisterServer();
NWENROL_API HRESULT DllUnregisterServer();
NWENROL_API BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID lpReserved);
}
