// Decodes arbitrary text as Base64, and encodes arbitrary bytes. A text that
// decodes has the announced size and its bytes encode to a text of the same
// length that decodes to the same bytes; encoded bytes always decode back.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Orvel/Serialization/Base64.h"

using namespace Orvel::Serialization;

namespace
{

[[noreturn]] void Fail(const char* what, const std::string& text)
{
    std::fprintf(stderr, "%s: \"%s\"\n", what, text.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);

    // the text as Base64 (up to its first NUL)
    const uint32_t length = static_cast<uint32_t>(std::strlen(text.c_str()));
    const int64_t announced = GetBase64DecodedSize(text.c_str(), length);
    if (announced < 0 || announced > int64_t(length))
        Fail("a decoded size out of range", text);
    uint32_t decodedSize = 0xDEADBEEFu;
    uint8_t* decoded = DecodeBase64(text.c_str(), decodedSize);
    if (decoded == nullptr)
    {
        if (decodedSize != 0xDEADBEEFu)
            Fail("a failed decode set the size", text);
    }
    else
    {
        if (int64_t(decodedSize) != announced)
            Fail("a decode of another size than announced", text);
        char* again = EncodeBase64(decoded, decodedSize);
        if (again == nullptr)
            Fail("decoded bytes do not encode", text);
        if (std::strlen(again) != length)
            Fail("decoded bytes encode to another length", text);
        uint32_t secondSize = 0;
        uint8_t* second = DecodeBase64(again, secondSize);
        if (second == nullptr || secondSize != decodedSize ||
            (decodedSize > 0 && std::memcmp(second, decoded, decodedSize) != 0))
            Fail("a canonical encoding decodes differently", text);
        delete[] second;
        delete[] again;
        delete[] decoded;
    }
    // a prefix of the text, as the length argument allows
    (void)GetBase64DecodedSize(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size));

    // the input as bytes
    char* encoded = EncodeBase64(data, static_cast<uint32_t>(size));
    if (encoded == nullptr)
        Fail("bytes do not encode", "");
    if (std::strlen(encoded) != 4 * ((size + 2) / 3))
        Fail("an encoding of the wrong length", encoded);
    uint32_t backSize = 0;
    uint8_t* back = DecodeBase64(encoded, backSize);
    if (back == nullptr || backSize != size || (size > 0 && std::memcmp(back, data, size) != 0))
        Fail("encoded bytes do not decode back", encoded);
    delete[] back;
    delete[] encoded;
    return 0;
}
