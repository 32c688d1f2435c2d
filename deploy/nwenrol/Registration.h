// The registry rows that register the add-in module as a COM class and as an
// add-in of the host, in the order they are written.
#pragma once

#include <span>

#include "win32/types.h"

namespace nwenrol::detail {

struct RegistrationRow {
    bool machine;       // machine hive; otherwise the classes root
    const char* key;
    const char* value;  // null for the key's default value
    const char* data;   // null for the server path
};

std::span<const RegistrationRow> RegistrationRows();

// Written in place of the folder's server path by the command "relative".
inline constexpr const char* kRelativeServer = ".\\nerithcad\\nercad.dll";
inline constexpr const char* kServerFile = "\\nercad.dll";
inline constexpr const char* kLegacyKey = "SOFTWARE\\Torvane\\Torvane 2025\\Applications\\Nerithcad 2009";

}  // namespace nwenrol::detail
