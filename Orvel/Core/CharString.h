#pragma once

#include <cstdarg>
#include <cstddef>
#include <functional>

#include "Orvel/Core/DynamicVector.h"

namespace Orvel::Core
{

// The character buffer behind CCharString.
typedef TDynamicVector<char, CExpGrowthStrategy, TMemoryCopier<char>> CCharBuffer;

// The framework's text type: an 8-bit NUL-terminated text whose element count
// includes the terminator (count = length + 1). A count below 2 is the empty
// text; an empty string either has no buffer at all or a buffer holding only
// the terminator. The text accessors never return null: an empty string hands
// out a shared empty text.
//
// Texts are byte strings: no character set conversion and nothing depends on
// the user's locale. Case folding touches only the letters A to Z, and
// numbers are formatted and parsed in the classic "C" form.
//
// Paths are texts in Windows form, with the backslash as separator; the path
// helpers live in this class too.
class CCharString : public CCharBuffer
{
public:
    CCharString() {}
    CCharString(const char* text);
    CCharString(const CCharString& other);
    CCharString(CCharString&& other) noexcept;
    ~CCharString() override {}

    CCharString& operator=(const CCharString& other);
    CCharString& operator=(CCharString&& other) noexcept;
    CCharString& operator=(const char* text);

    // Copies 'text'; null empties the string (no buffer). The capacity is
    // recomputed for the new length and the buffer reallocated whenever it
    // differs.
    void Assign(const char* text);
    // Copies the text of 'other'; an empty 'other' gives a buffer that holds
    // only the terminator.
    void Assign(const CCharString& other);
    // Copies 'text', reallocating to a smaller buffer only when 'shrink' is
    // true. Null empties the string (no buffer).
    void Assign(const char* text, bool shrink);

    // Frees the present buffer and takes over 'buffer', a NUL-terminated text
    // allocated with new[]. Null leaves the string empty without a buffer.
    void Attach(char* buffer);
    // Hands the buffer (possibly null) to the caller, who frees it with
    // delete[], and leaves the string empty without a buffer.
    using CCharBuffer::Detach;
    // A new[] copy of the text, owned by the caller.
    char* GetTextCopy() const;

    // The text; the shared empty text when the string is empty.
    const char* GetText() const;
    int GetLength() const { return m_count > 1 ? m_count - 1 : 0; }
    bool IsEmpty() const { return m_count < 2; }
    // Pointer to the character at 'position' for 0 <= position <= length
    // (the length gives the terminator); null otherwise. An empty string with
    // a buffer (reserved, say) hands out its own buffer; one without a buffer
    // hands out the shared empty text, which must not be written.
    char* GetTextAt(int position);
    const char* GetTextAt(int position) const;

    // Byte-wise comparisons (as unsigned values); a null text compares as the
    // empty text.
    bool operator==(const char* text) const;
    bool operator!=(const char* text) const { return !(*this == text); }
    bool operator==(const CCharString& other) const;
    bool operator!=(const CCharString& other) const { return !(*this == other); }
    bool operator<(const CCharString& other) const;

    // Index of the first occurrence of 'text' at or after 'from', -1 when
    // none or when from >= length. An empty text is found at 'from'.
    int Find(const char* text, int from = 0) const;
    // Index of the first 'c' at or after 'from' (the terminator position
    // takes part), -1 when none or when from > length.
    int Find(char c, int from = 0) const;
    // Index of the last 'c', the terminator position included; -1 when none.
    int ReverseFind(char c) const;
    // Number of non-overlapping occurrences, searched from left to right.
    int CountOccurrences(const char* text) const;
    // Parses the beginning of the text as a floating-point number, as strtod
    // in the "C" locale does: leading white space is skipped, '.' is the
    // decimal separator and trailing characters are ignored. 'value' is always
    // written; the result tells whether any character was consumed.
    bool ToDouble(double& value) const;

    // Appends 'text' (null or empty appends nothing).
    void Append(const char* text, bool shrink = true);
    void Append(const CCharString& other);
    // Appends exactly n bytes of 'text' and a terminator.
    void Append(const char* text, int n);
    // Inserts 'text' before 'position' (0 <= position <= length); nothing
    // otherwise.
    void Insert(const char* text, int position);
    // Keeps the first n characters (n below 0 counts as 0).
    void Truncate(int n);
    // Lower-cases the letters A to Z.
    void ToLower();
    // Replaces every non-overlapping occurrence of 'text' by 'replacement'
    // and returns how many were replaced. A null replacement counts as the
    // empty text. The buffer is rebuilt in one pass (capacity = count).
    int ReplaceAll(const char* text, const char* replacement);
    // Makes room for at least 'length' characters without changing the text.
    // A length below the present one counts as the present one.
    void Reserve(int length, bool shrink = false);

    // printf-style formatting, replacing the text. Numbers are always
    // written in the classic "C" form, whatever the process locale. The
    // result is written into the present buffer, which grows when the result
    // does not fit: nothing is ever written past the buffer.
    void Format(const char* format, ...)
#if defined(__clang__)
        __attribute__((format(printf, 2, 3)))
#elif defined(__GNUC__)
        __attribute__((format(gnu_printf, 2, 3)))
#endif
        ;
    void FormatV(const char* format, va_list args);

    // This becomes the characters first to last (both included) of 'source'.
    void AssignMid(const CCharString& source, int first, int last);
    void GetMid(int first, int last, CCharString& result) const
    {
        result.AssignMid(*this, first, last);
    }
    // This becomes the first n characters of 'source'.
    void AssignLeft(const CCharString& source, int n);

    void Swap(CCharString& other) noexcept;

    // ---- paths (backslash separated) ----

    // Appends a backslash unless the string is empty or already ends with
    // one, then 'component'.
    void AppendPath(const char* component);
    // new[] texts owned by the caller (hand them to Attach or delete[]).
    // The characters after the last backslash (the whole text without one).
    char* GetFileName() const;
    // The characters up to and including the last backslash; empty without one.
    char* GetFolder() const;
    // Same as GetFolder: the path without its file name.
    char* RemoveFileName() const
    {
        return GetFolder();
    }
    // The file name without the part from its last '.'.
    char* GetFileTitle() const;
    // '/' becomes '\', runs of separators collapse (a leading pair of a
    // network path stays).
    void NormalizePath();
    // Normalises the path; when it then lies inside 'basePath' (compared
    // without regard to the case of A to Z), keeps only the part after it.
    bool MakeRelative(const char* basePath);
    // A drive path (x:\ plus at least one character) or a network path
    // (\\ plus at least one character).
    bool IsAbsolutePath() const;
    // A relative path becomes the normalised 'basePath' joined with it; an
    // absolute one is left alone and false is returned.
    bool MakeAbsolute(const char* basePath);

private:
    // True when 'text' points into this string's own buffer.
    bool Aliases(const char* text) const;
    // The shared empty text handed out by empty strings (read-only).
    static const char s_emptyText[1];
};

} // namespace Orvel::Core

template <> struct std::hash<Orvel::Core::CCharString>
{
    size_t operator()(const Orvel::Core::CCharString& s) const noexcept
    {
        // FNV-1a over the text bytes.
        size_t h = size_t(14695981039346656037ull);
        for (const char* p = s.GetText(); *p; ++p)
        {
            h ^= size_t(static_cast<unsigned char>(*p));
            h *= size_t(1099511628211ull);
        }
        return h;
    }
};
