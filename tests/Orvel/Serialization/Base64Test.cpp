#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Orvel/Serialization/Base64.h"

using namespace Orvel::Serialization;

namespace
{

std::string Encode(const std::string& bytes)
{
    char* text =
        EncodeBase64(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()));
    std::string result(text);
    delete[] text;
    return result;
}

// Decodes; "<null>" when the decoder refuses (size must then be untouched).
std::string Decode(const char* text)
{
    uint32_t size = 12345;
    uint8_t* bytes = DecodeBase64(text, size);
    if (!bytes)
    {
        EXPECT_EQ(size, 12345u);
        return "<null>";
    }
    std::string result(reinterpret_cast<const char*>(bytes), size);
    delete[] bytes;
    return result;
}

} // namespace

TEST(Base64, Rfc4648TestVectors)
{
    const char* vectors[][2] = {{"", ""},
                                {"f", "Zg=="},
                                {"fo", "Zm8="},
                                {"foo", "Zm9v"},
                                {"foob", "Zm9vYg=="},
                                {"fooba", "Zm9vYmE="},
                                {"foobar", "Zm9vYmFy"}};
    for (const auto& v : vectors)
    {
        EXPECT_EQ(Encode(v[0]), v[1]);
        EXPECT_EQ(Decode(v[1]), v[0]);
        EXPECT_EQ(GetBase64DecodedSize(v[1], static_cast<uint32_t>(std::strlen(v[1]))),
                  static_cast<int64_t>(std::strlen(v[0])));
    }
}

TEST(Base64, AllByteValuesRoundTrip)
{
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(i);
    std::mt19937 random(7);
    for (int i = 0; i < 1000; ++i)
        bytes += static_cast<char>(random());
    for (size_t length : {size_t(0), size_t(1), size_t(2), size_t(3), size_t(255), bytes.size()})
    {
        const std::string part = bytes.substr(0, length);
        const std::string text = Encode(part);
        EXPECT_EQ(text.size(), (length + 2) / 3 * 4);
        EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
                  std::string::npos);
        EXPECT_EQ(Decode(text.c_str()), part);
    }
}

TEST(Base64, NullOrEmptyInput)
{
    char* text = EncodeBase64(nullptr, 5);
    EXPECT_STREQ(text, "");
    delete[] text;

    uint32_t size = 9;
    uint8_t* bytes = DecodeBase64("", size);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(size, 0u);
    delete[] bytes;

    size = 9;
    EXPECT_EQ(DecodeBase64(nullptr, size), nullptr);
    EXPECT_EQ(size, 9u);
    EXPECT_EQ(GetBase64DecodedSize(nullptr, 4), 0);
    EXPECT_EQ(GetBase64DecodedSize("Zm9", 3), 0);
    EXPECT_EQ(GetBase64DecodedSize("Zm9v", 0), 0);
}

TEST(Base64, MalformedTextsAreRefused)
{
    const char* bad[] = {
        "Zm9",        // length not a multiple of four
        "Zm9vY",      //
        "Zm 9v",      // white space
        "Zm9v\nYmFy", // line break
        "Zm9*",       // foreign character
        "Zm9\x80",    // byte from 128 up
        "Zm9\xff",    //
        "=m9v",       // padding in front
        "Z=9v",       //
        "Zm=v",       // "xx=y" is not padding
        "Zg==Zg==",   // padding inside the text
        "Z===",       //
        "====",       //
    };
    for (const char* text : bad)
        EXPECT_EQ(Decode(text), "<null>") << text;
}

TEST(Base64, DecodedSizeCountsPaddingPerGroup)
{
    EXPECT_EQ(GetBase64DecodedSize("Zg==Zg==", 8), 2);
    EXPECT_EQ(GetBase64DecodedSize("Zm8=", 4), 2);
    EXPECT_EQ(GetBase64DecodedSize("Zm=v", 4), 3);
    EXPECT_EQ(GetBase64DecodedSize("Zm9vYmFy", 8), 6);
}
