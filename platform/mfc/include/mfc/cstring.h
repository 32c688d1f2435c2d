// The framework's wide string. Format keeps the platform's meaning of a wide
// format (%s wide, %S narrow).
#pragma once

#include <cstdarg>
#include <string>

#include "mfc/extension.h"

// Null text counts as empty in construction, assignment, appending and comparison, because
// std::wstring must not be given a null pointer; a null therefore compares equal to an empty
// string.
class MFC_API CString {
public:
    CString() = default;
    CString(const wchar_t* text) : m_text(text ? text : L"") {}
    CString(const std::wstring& text) : m_text(text) {}

    // The pointer belongs to this string and may dangle after the next change to it.
    const wchar_t* GetString() const { return m_text.c_str(); }
    operator const wchar_t*() const { return m_text.c_str(); }
    // Counts wchar_t units, without the terminator.
    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }

    void Format(const wchar_t* format, ...);
    void FormatV(const wchar_t* format, va_list args);

    CString& operator=(const wchar_t* text) {
        m_text = text ? text : L"";
        return *this;
    }
    CString& operator+=(const wchar_t* text) {
        m_text += text ? text : L"";
        return *this;
    }
    bool operator==(const wchar_t* text) const { return m_text == (text ? text : L""); }

private:
    std::wstring m_text;
};
