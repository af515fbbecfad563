/*
 * Implements the storing, searching and editing of CCharString on top of its inherited buffer.
 * Assignments funnel into one Assign that measures, resizes, copies and terminates; the editing
 * methods follow the same order, since a resize may replace the buffer and make older pointers
 * into it stale. Methods that take a raw text therefore first check whether it lies in the
 * string's own buffer and, if so, usually work from a temporary copy. Reading methods go through
 * GetText or test the length first, so a string without a buffer needs no special case in callers.
 */
#include "Orvel/Core/CharString.h"
#include "Orvel/Core/TextCopy.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <utility>

namespace Orvel::Core
{

namespace
{

// A base of CCharString, named explicitly in calls to SetSize where the old characters are about
// to be overwritten and need not survive a reallocation. Where they must survive, the plain
// SetSize is called.
typedef TNCDynamicVector<char, CExpGrowthStrategy> CNonCopyingBuffer;

// Longest text a string can hold: the count (length + 1) is a 32-bit int.
constexpr size_t MaxLength = size_t(std::numeric_limits<int32_t>::max()) - 1;

} // namespace

const char CCharString::s_emptyText[1] = {0};

CCharString::CCharString(const char* text)
{
    if (text)
        Assign(text);
}

CCharString::CCharString(const CCharString& other) : CCharBuffer()
{
    // A source with count 0 allocates nothing here, whereas assigning the same source through
    // Assign yields a buffer holding just the terminator.
    if (other.m_count > 0)
        Assign(other.GetText());
}

CCharString::CCharString(CCharString&& other) noexcept : CCharBuffer(static_cast<CCharBuffer&&>(other)) {}

CCharString& CCharString::operator=(const CCharString& other)
{
    // Self-assignment needs no test: Assign sees that the text lies in its own buffer and copies
    // it first.
    Assign(other);
    return *this;
}

CCharString& CCharString::operator=(CCharString&& other) noexcept
{
    CCharBuffer::operator=(static_cast<CCharBuffer&&>(other));
    return *this;
}

CCharString& CCharString::operator=(const char* text)
{
    Assign(text);
    return *this;
}

bool CCharString::Aliases(const char* text) const
{
    if (!m_data || !text)
        return false;
    // std::less gives a total order even for pointers into unrelated objects, which the built-in <
    // does not promise.
    std::less<const char*> less;
    // The range is the whole capacity, not just the count, because a reallocation releases the
    // reserved part as well.
    return !less(text, m_data) && less(text, m_data + m_capacity);
}

void CCharString::Assign(const char* text)
{
    Assign(text, true);
}

void CCharString::Assign(const CCharString& other)
{
    Assign(other.GetText(), true);
}

void CCharString::Assign(const char* text, bool shrink)
{
    if (!text)
    {
        SetSize(0, true);
        return;
    }
    if (Aliases(text))
    {
        // The source lives in the buffer that is about to be replaced.
        const CCharString copy(text);
        Assign(copy.GetText(), shrink);
        return;
    }
    size_t length = std::strlen(text);
    if (length > MaxLength)
        length = MaxLength;
    // The length is capped at MaxLength, so adding 1 for the terminator still fits an int32_t.
    CNonCopyingBuffer::SetSize(int32_t(length) + 1, shrink);
    std::memcpy(m_data, text, length);
    // Written separately because a capped copy does not reach the terminator of the source.
    m_data[length] = 0;
}

void CCharString::Attach(char* buffer)
{
    // Attaching the buffer already held must not free it. The text is only measured again, for
    // instance after a caller wrote into it: "abc" gives a count of 4.
    if (buffer && buffer == m_data)
    {
        m_count = m_capacity = int32_t(std::strlen(buffer)) + 1;
        return;
    }
    delete[] m_data;
    m_data = buffer;
    if (buffer)
        m_count = m_capacity = int32_t(std::strlen(buffer)) + 1;
    else
        m_count = m_capacity = 0;
}

char* CCharString::GetTextCopy() const
{
    return NewTextCopy(m_data, size_t(GetLength()));
}

const char* CCharString::GetText() const
{
    return m_count >= 2 ? m_data : s_emptyText;
}

char* CCharString::GetTextAt(int position)
{
    if (position < 0 || position > GetLength())
        return nullptr;
    if (m_count >= 2)
        return m_data + position;
    if (m_data && m_capacity > 0)
    {
        // An empty string with a buffer hands out its own terminator, never
        // the text that every empty string shares.
        m_data[0] = 0;
        return m_data;
    }
    return const_cast<char*>(s_emptyText);
}

const char* CCharString::GetTextAt(int position) const
{
    if (position < 0 || position > GetLength())
        return nullptr;
    return m_count >= 2 ? m_data + position : s_emptyText;
}

bool CCharString::operator==(const char* text) const
{
    return std::strcmp(GetText(), text ? text : "") == 0;
}

bool CCharString::operator==(const CCharString& other) const
{
    // strcmp stops at the first NUL, so bytes behind a NUL stored by Append(text, n) take no part
    // in the comparison.
    return std::strcmp(GetText(), other.GetText()) == 0;
}

bool CCharString::operator<(const CCharString& other) const
{
    return std::strcmp(GetText(), other.GetText()) < 0;
}

int CCharString::Find(const char* text, int from) const
{
    if (!text)
        return -1;
    if (from < 0)
        from = 0;
    // Also protects the strstr call below: a string without a buffer has length 0, so it returns
    // here before m_data is used. Even an empty text is thus not found in an empty string.
    if (from >= GetLength())
        return -1;
    const char* found = std::strstr(m_data + from, text);
    return found ? int(found - m_data) : -1;
}

int CCharString::Find(char c, int from) const
{
    if (from < 0)
        from = 0;
    const int length = GetLength();
    if (from > length)
        return -1;
    const char* text = GetText();
    // The loop includes the terminator, so searching "abc" for the NUL character returns 3.
    for (int i = from; i <= length; ++i)
        if (text[i] == c)
            return i;
    return -1;
}

int CCharString::ReverseFind(char c) const
{
    const char* text = GetText();
    for (int i = GetLength(); i >= 0; --i)
        if (text[i] == c)
            return i;
    return -1;
}

int CCharString::CountOccurrences(const char* text) const
{
    if (!text || !*text)
        return 0;
    const size_t textLength = std::strlen(text);
    const char* own = GetText();
    const int length = GetLength();
    int count = 0;
    int position = 0;
    while (position < length)
    {
        const char* found = std::strstr(own + position, text);
        if (!found)
            break;
        ++count;
        // Continues behind the whole match, so matches never overlap: "aa" in "aaaaa" is found at
        // 0 and 2 and counts 2.
        position = int(found - own) + int(textLength);
    }
    return count;
}

void CCharString::Append(const char* text, bool shrink)
{
    if (!text || !*text)
        return;
    if (Aliases(text))
    {
        const CCharString copy(text);
        Append(copy.GetText(), shrink);
        return;
    }
    const int length = GetLength();
    size_t textLength = std::strlen(text);
    // Cuts the added text to the space left, unlike the overload with a byte count and Insert,
    // which change nothing when the text does not fit.
    if (textLength > MaxLength - size_t(length))
        textLength = MaxLength - size_t(length);
    SetSize(length + int(textLength) + 1, shrink);
    std::memcpy(m_data + length, text, textLength);
    m_data[size_t(length) + textLength] = 0;
}

void CCharString::Append(const CCharString& other)
{
    if (&other == this)
    {
        const CCharString copy(other);
        Append(copy);
        return;
    }
    const int length = GetLength();
    const int otherLength = other.GetLength();
    SetSize(length + otherLength + 1, true);
    if (otherLength > 0)
        std::memcpy(m_data + length, other.m_data, size_t(otherLength));
    m_data[length + otherLength] = 0;
}

void CCharString::Append(const char* text, int n)
{
    // A null text with n = 0 is accepted: it adds no characters but still leaves a terminated
    // buffer.
    if (n < 0 || (n > 0 && !text))
        return;
    if (n > 0 && Aliases(text))
    {
        // Copied by byte count, not through the constructor, so that NULs among the n bytes are
        // kept.
        CCharString copy;
        copy.Append(text, n);
        Append(copy.GetText(), n);
        return;
    }
    const int length = GetLength();
    if (size_t(n) > MaxLength - size_t(length))
        return;
    SetSize(length + n + 1, true);
    if (n > 0)
        std::memcpy(m_data + length, text, size_t(n));
    m_data[length + n] = 0;
}

void CCharString::Insert(const char* text, int position)
{
    const int length = GetLength();
    if (!text || position < 0 || position > length)
        return;
    if (Aliases(text))
    {
        const CCharString copy(text);
        Insert(copy.GetText(), position);
        return;
    }
    const size_t textLength = std::strlen(text);
    if (textLength > MaxLength - size_t(length))
        return;
    // The characters behind the gap are saved before they are overwritten. Inserting "cd" at 2
    // into "abef" saves "ef", resizes to 7, writes "cd" at 2, "ef" at 4 and the terminator at 6.
    CCharString tail;
    tail.Append(GetText() + position, length - position);
    SetSize(length + int(textLength) + 1, false);
    std::memcpy(m_data + position, text, textLength);
    const int tailLength = length - position;
    if (tailLength > 0)
        std::memcpy(m_data + position + textLength, tail.m_data, size_t(tailLength));
    m_data[size_t(length) + textLength] = 0;
}

void CCharString::Truncate(int n)
{
    if (n < 0)
        n = 0;
    if (n >= GetLength())
        return;
    // The early return above guarantees a buffer and n below the length, so this write is in
    // range.
    m_data[n] = 0;
    SetSize(n + 1, true);
}

void CCharString::ToLower()
{
    const int length = GetLength();
    for (int i = 0; i < length; ++i)
        if (m_data[i] >= 'A' && m_data[i] <= 'Z')
            m_data[i] = char(m_data[i] - 'A' + 'a');
}

int CCharString::ReplaceAll(const char* text, const char* replacement)
{
    if (!text)
        return 0;
    if (!replacement)
        replacement = "";
    const int occurrences = CountOccurrences(text);
    if (occurrences == 0)
        return 0;
    const int length = GetLength();
    const int64_t textLength = int64_t(std::strlen(text));
    const int64_t replacementLength = int64_t(std::strlen(replacement));
    // Computed in 64 bits because the growth times the number of matches can exceed an int.
    // Replacing "-" by "::" in "a-b-c" gives 5 + (2 - 1) * 2 = 7.
    const int64_t newLength = int64_t(length) + (replacementLength - textLength) * occurrences;
    if (newLength > int64_t(MaxLength))
        return 0; // would not fit a string: leave the text as it is
    if (newLength <= 0)
    {
        SetSize(0, true);
        return occurrences;
    }

    // Both 'text' and 'replacement' may point into the old buffer, which is
    // only released once the new one is complete.
    char* buffer = new char[size_t(newLength) + 1];
    const char* own = m_data;
    int64_t out = 0;
    int position = 0;
    // Takes the same left-to-right steps as CountOccurrences, on which the buffer size rests. For
    // "a-b-c" the passes write "a::" and "b::", leaving position 4 and a tail of one character.
    for (int i = 0; i < occurrences && position < length; ++i)
    {
        const char* found = std::strstr(own + position, text);
        if (!found)
            break;
        const int64_t before = int64_t(found - own) - position;
        std::memcpy(buffer + out, own + position, size_t(before));
        out += before;
        std::memcpy(buffer + out, replacement, size_t(replacementLength));
        out += replacementLength;
        position = int(found - own) + int(textLength);
    }
    const int64_t tail = int64_t(length) - position;
    if (tail > 0 && out + tail <= newLength)
    {
        std::memcpy(buffer + out, own + position, size_t(tail));
        out += tail;
    }
    buffer[out] = 0;
    delete[] m_data;
    m_data = buffer;
    // The capacity is set to exactly what new[] allocated, without consulting the growth strategy.
    m_count = m_capacity = int32_t(newLength) + 1;
    return occurrences;
}

void CCharString::Reserve(int length, bool shrink)
{
    const int present = GetLength();
    if (length < present)
        length = present;
    if (size_t(length) > MaxLength)
        length = int(MaxLength);
    // The first call obtains the room, the second restores the count without shrinking.
    // Reserve(100) on "abc" sets the count to 101, then back to 4.
    SetSize(length + 1, shrink);
    SetSize(present + 1, false);
    // Needed when the string had no buffer before: its first element becomes the terminator.
    m_data[present] = 0;
}

void CCharString::AssignMid(const CCharString& source, int first, int last)
{
    const int sourceLength = source.GetLength();
    if (first < 0)
        first = 0;
    if (first >= sourceLength)
    {
        SetSize(0, true);
        return;
    }
    if (last > sourceLength - 1)
        last = sourceLength - 1;
    // Both ends are included: 1 to 3 of "hello" gives 3 characters, "ell". A last before first
    // gives the empty text.
    const int n = last - first + 1;
    if (n < 1)
    {
        SetSize(0, true);
        return;
    }
    if (&source == this)
    {
        // The characters move to the front before the buffer shrinks, or those beyond the new size
        // could be lost. The two ranges may overlap, hence memmove.
        std::memmove(m_data, m_data + first, size_t(n));
        SetSize(n + 1, true);
        m_data[n] = 0;
        return;
    }
    CNonCopyingBuffer::SetSize(n + 1, true);
    std::memcpy(m_data, source.m_data + first, size_t(n));
    m_data[n] = 0;
}

void CCharString::AssignLeft(const CCharString& source, int n)
{
    const int sourceLength = source.GetLength();
    // A negative n stays negative here and falls into the empty case below.
    const int m = n < sourceLength ? n : sourceLength;
    if (m < 1)
    {
        SetSize(0, true);
        return;
    }
    if (&source == this)
    {
        // The wanted characters already stand at the front, so the resize that keeps them is
        // enough.
        SetSize(m + 1, true);
        m_data[m] = 0;
        return;
    }
    CNonCopyingBuffer::SetSize(m + 1, true);
    std::memcpy(m_data, source.m_data, size_t(m));
    m_data[m] = 0;
}

void CCharString::Swap(CCharString& other) noexcept
{
    // Only the buffer fields change hands, so no text is copied, and a pointer into one string's
    // buffer afterwards belongs to the other string.
    std::swap(m_data, other.m_data);
    std::swap(m_count, other.m_count);
    std::swap(m_capacity, other.m_capacity);
}

} // namespace Orvel::Core
