/*
 * Builds terminated heap copies of text; the one-argument form measures with strlen, so its text
 * must not be null.
 */
#include "Orvel/Core/TextCopy.h"

#include <cstring>

namespace Orvel::Core
{

char* NewTextCopy(const char* text, size_t length)
{
    char* copy = new char[length + 1];
    if (length > 0)
        std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

char* NewTextCopy(const char* text)
{
    return NewTextCopy(text, std::strlen(text));
}

} // namespace Orvel::Core
