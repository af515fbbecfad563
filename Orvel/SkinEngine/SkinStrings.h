#pragma once

#include <cstdint>

#include "Orvel/Containers/INamedAttributes.h"
#include "Orvel/GUI/Cursor.h"

// Small readers of attribute values for element handlers. Texts are 8-bit
// and NUL-terminated, comparisons byte-wise and case-sensitive. A value that
// cannot be read gives the documented fallback; nothing is reported. Numbers
// are read in the classic "C" form whatever the process locale.

namespace Orvel::SkinEngine
{

// True when the whole text matches the pattern, where '*' matches any run of
// characters (also none) and every other character matches itself.
bool WildcardMatch(const char* text, const char* pattern);
// True when the text is not null and contains '*'.
bool HasWildcard(const char* text);
// Position of the last '%', -1 when there is none.
int32_t FindLastPercentSign(const char* text);
// Position of the first occurrence of c (NUL is found at the text's length),
// -1 when there is none.
int32_t FindChar(const char* text, char c);
// Number of characters before the NUL.
int32_t GetTextLength(const char* text);
// -1 for an empty text; else the position of the first '.', '+', '-', space
// or digit, the text's length when there is none.
int32_t FindNumberStart(const char* text);

// "boolean" 0, "integer" and "enumeration" 1, anything else (absent too) 2.
int32_t ParseTypeName(const Containers::IConstNamedAttributes& attributes, const char* name);
// The index of a response-curve name: "log3" 0, "log2" 1, "log1" 2,
// "square_root" 4, "log" 5, "exp" 7, "square" 8, "exp1" 10, "exp2" 11,
// "exp3" 12, any other text 6.
int32_t ParseResponseCurveName(const char* text);

// A base-10 integer as the C library reads it (leading white space and a
// sign allowed; values beyond 32 bits are clamped). Returns the number of
// characters consumed, 0 when nothing was read (value unchanged).
int32_t ParseInt(const char* text, int32_t& value);
// A floating-point number as the C library reads it in the "C" locale.
// Returns the number of characters consumed, 0 when nothing was read.
int32_t ParseDouble(const char* text, double& value);
// The number read as a double and converted to float; the default when
// nothing is consumed.
float ParseFloat(float defaultValue, const char* text);
// The attribute read as a base-10 integer; the default when it is absent or
// nothing is consumed.
int32_t GetIntAttribute(const Containers::IConstNamedAttributes& attributes, const char* name,
                        int32_t defaultValue);
// False when the attribute is absent; else whether its value equals the text.
bool IsAttributeEqual(const Containers::IConstNamedAttributes& attributes, const char* name,
                      const char* text);

// When the text contains '#', the hexadecimal number after the first '#'
// gives r (bits 16 to 23), g (8 to 15) and b (0 to 7); otherwise the bytes are
// left unchanged.
void ParseColor(uint8_t& r, uint8_t& g, uint8_t& b, const char* text);

// Null when the attribute is absent; else folder + '\' (unless the folder is
// empty or ends with one) + value, normalised (new[] text owned by the
// caller).
char* GetPathAttribute(const Containers::IConstNamedAttributes& attributes, const char* name,
                       const char* folder);

// A cursor loaded from a file at the default cursor size (owned by the
// caller); null for a null path or when loading fails (always outside
// Windows).
GUI::CCursor* CreateCursorFromFile(const char* path);
// The system cursor of the index (owned by the caller); null when there is
// none.
GUI::CCursor* CreateSystemCursor(int32_t index);

} // namespace Orvel::SkinEngine
