#pragma once
// The task-file reader behind CQRDProjectSettings::LoadFromFile and
// LoadFromText. It scans the text once and builds the tree as it goes: a file
// is read through a buffer of fixed size and only the names and values it
// keeps are decoded, so a load holds neither the whole file nor a wide copy.
#include <cstddef>
#include <streambuf>
#include <string>
#include <string_view>

#include "foundation/TaskTreeBuilder.h"

namespace qrd::detail {

constexpr std::size_t kTaskReadBuffer = 1 << 20;

// Reads wide task text (two header lines, then the root's elements) into node.
void ReadTaskText(CQRDProjectSettings& node, std::wstring_view text, const std::wstring& directory,
                  const TaskReaderLimits& limits = {});

// Reads UTF-8 task bytes from in, bufferSize bytes at a time. False when the
// stream reports a read error; node then holds what was read before it.
bool ReadTaskBytes(CQRDProjectSettings& node, std::streambuf& in, const std::wstring& directory,
                   const TaskReaderLimits& limits = {}, std::size_t bufferSize = kTaskReadBuffer);

}  // namespace qrd::detail
