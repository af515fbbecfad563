#pragma once

#include <cstdint>

// Base64 text form of byte blocks (RFC 4648 alphabet, "=" padding, one line).

namespace Orvel::Serialization
{

// A new NUL-terminated text (delete[] by the caller) of 4 * ceil(size / 3)
// characters; the empty text for zero bytes or null data.
char* EncodeBase64(const uint8_t* data, uint32_t size);

// The number of bytes that the first length characters of text decode to: 3 per
// group of four characters, minus one for a group ending in "=", minus one more
// when its third character is "=" too. 0 for a null text, length 0, or a length
// that is not a multiple of four.
int64_t GetBase64DecodedSize(const char* text, uint32_t length);

// Decodes a NUL-terminated Base64 text into a new array (delete[] by the
// caller) and sets size. The text must consist of groups of four characters of
// the alphabet, with "=" only as the padding of the last group ("xx==" or
// "xxx="); otherwise (foreign characters, white space, bad length) the result is
// null and size is untouched. The empty text gives an empty array.
uint8_t* DecodeBase64(const char* text, uint32_t& size);

} // namespace Orvel::Serialization
