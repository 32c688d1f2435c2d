#pragma once
// The platform's wide string: the text of every key and every value the model
// hands out. Narrow text is UTF-8.
#include <string>

#include "QRDGuid.h"
#include "QRDToolkitAPI.h"

class CQRDBasicArchive;

class QRD_TOOLKIT_API CQRDString {
public:
    CQRDString();
    CQRDString(const wchar_t* text);
    CQRDString(const char* text);
    CQRDString(const std::wstring& text);
    explicit CQRDString(wchar_t unit);
    CQRDString(const CQRDString& other);
    CQRDString(CQRDString&& other) noexcept;
    ~CQRDString();

    CQRDString& operator=(const CQRDString& other);
    CQRDString& operator=(CQRDString&& other) noexcept;
    CQRDString& operator=(const wchar_t* text);

    const wchar_t* c_str() const;
    void clear();
    bool IsEmpty() const;
    int GetLength() const;
    wchar_t& at(int index);
    const wchar_t& at(int index) const;

    // Out-of-range starts and counts are clamped to the text.
    CQRDString Mid(int start, int count) const;
    CQRDString Right(int count) const;
    // Removes leading and trailing white space, in place.
    CQRDString& Trim();

    // Index of the first match at or after start; -1 when there is none.
    int Find(wchar_t unit, int start = 0) const;
    int Find(const wchar_t* text, int start = 0) const;
    // 0 when equal ignoring case; otherwise the sign of the first difference.
    int CompareNoCase(const wchar_t* text) const;

    // printf-style with the platform's meaning: in this wide format "%s" takes a
    // wide text and "%S" a narrow one; "%ld" is a 32-bit long.
    void Format(const wchar_t* format, ...);

    CQRDString& operator+=(const CQRDString& other);
    CQRDString& operator+=(const wchar_t* text);
    CQRDString& operator+=(wchar_t unit);

    bool operator==(const CQRDString& other) const;
    bool operator==(const wchar_t* text) const;
    bool operator!=(const CQRDString& other) const;
    bool operator!=(const wchar_t* text) const;
    // Code-unit order, case-sensitive: the order of every attribute map.
    bool operator<(const CQRDString& other) const;
    bool operator<(const wchar_t* text) const;
    QRD_TOOLKIT_API friend bool operator<(const wchar_t* text, const CQRDString& s);

    QRD_TOOLKIT_API friend CQRDString operator+(const CQRDString& a, const CQRDString& b);
    QRD_TOOLKIT_API friend CQRDString operator+(const CQRDString& a, const wchar_t* b);
    QRD_TOOLKIT_API friend CQRDString operator+(const wchar_t* a, const CQRDString& b);

    // GUID text in the task-file form.
    static CQRDString BuildFromGUID(const _GUID& guid);

    // Reads or writes the text through the archive; false on failure.
    bool serialize(CQRDBasicArchive& archive);

private:
    std::wstring m_text;
};

// The narrow (UTF-8) copy of a wide text; ASCII passes unchanged.
class QRD_TOOLKIT_API CQRDStringA {
public:
    explicit CQRDStringA(const wchar_t* text);
    const char* c_str() const;

private:
    std::string m_text;
};
