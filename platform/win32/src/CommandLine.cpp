/*
 * Splits a command line in one pass from left to right, with one index moving through all the
 * steps. The program name comes first and treats backslashes as plain text, since paths are full
 * of them; the loop after it applies the quote and backslash rules to each argument.
 */
#include "CommandLine.h"

namespace win32::detail {
namespace {
bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }
}

std::vector<std::wstring> SplitCommandLine(const std::wstring& line) {
    std::vector<std::wstring> args;
    size_t i = 0;
    const size_t n = line.size();
    while (i < n && IsBlank(line[i])) ++i;
    // A blank line gives an empty list, so callers cannot count on a program element.
    if (i == n) return args;
    std::wstring program;
    if (line[i] == L'"') {
        ++i;
        while (i < n && line[i] != L'"') program += line[i++];
        // Without a closing quote the name runs to the end of the line.
        if (i < n) ++i;
    } else {
        while (i < n && !IsBlank(line[i])) program += line[i++];
    }
    args.push_back(program);
    while (true) {
        while (i < n && IsBlank(line[i])) ++i;
        if (i == n) break;
        std::wstring arg;
        bool quoted = false;
        while (i < n && (quoted || !IsBlank(line[i]))) {
            if (line[i] == L'\\') {
                size_t slashes = 0;
                while (i < n && line[i] == L'\\') {
                    ++slashes;
                    ++i;
                }
                // Three backslashes and a quote give one backslash and a literal quote. Two give
                // one backslash and leave the quote unread, so the next turn treats it as a
                // delimiter.
                if (i < n && line[i] == L'"') {
                    arg.append(slashes / 2, L'\\');
                    if (slashes % 2 == 1) {
                        arg += L'"';
                        ++i;
                    }
                } else {
                    arg.append(slashes, L'\\');
                }
            } else if (line[i] == L'"') {
                if (quoted && i + 1 < n && line[i + 1] == L'"') {
                    arg += L'"';  // "" inside quotes is a literal quote
                    i += 2;
                } else {
                    // Quotes may open inside an argument: a"b c"d becomes ab cd.
                    quoted = !quoted;
                    ++i;
                }
            } else {
                arg += line[i++];
            }
        }
        args.push_back(arg);
    }
    return args;
}
}  // namespace win32::detail
