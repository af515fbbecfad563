// Smoke tests of the third-party libraries: each is found, links and works
// in both builds.
#include <gtest/gtest.h>

#include <antlr3.h>
#include <tinyxml.h>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/SAXParser.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <cstring>
#include <string>

TEST(Dependencies, TinyXmlBuildsAndParsesADocument)
{
    TiXmlDocument doc;
    doc.Parse("<?xml version=\"1.0\" ?><Root a=\"1\"><Child>text</Child></Root>");
    ASSERT_FALSE(doc.Error());
    TiXmlElement* root = doc.RootElement();
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->Value(), "Root");
    EXPECT_STREQ(root->Attribute("a"), "1");
    ASSERT_NE(root->FirstChildElement("Child"), nullptr);
    EXPECT_STREQ(root->FirstChildElement("Child")->GetText(), "text");

    // The printer is a visitor that writes the tree back to text. An element with a single text
    // child stays on one line, so the search string is not split by indentation.
    TiXmlPrinter printer;
    doc.Accept(&printer);
    EXPECT_NE(std::string(printer.CStr()).find("<Child>text</Child>"), std::string::npos);

    TiXmlDocument broken;
    // The end tag of Root arrives while Child is still open, which the parser must report as an
    // error.
    broken.Parse("<Root><Child></Root>");
    EXPECT_TRUE(broken.Error());
}

namespace
{
// HandlerBase is both a document handler and an error handler, so one object receives both kinds
// of callback. Its own fatalError throws; the override only notes the failure, so that parse
// returns normally.
class CountingHandler : public xercesc::HandlerBase
{
public:
    int elements = 0;
    bool failed = false;
    void startElement(const XMLCh* const, xercesc::AttributeList&) override { ++elements; }
    void fatalError(const xercesc::SAXParseException&) override { failed = true; }
};
} // namespace

TEST(Dependencies, XercesParsesFromMemory)
{
    // Must run before any other Xerces call. The inner block destroys the parser and the sources
    // before Terminate, after which they could no longer be destroyed properly.
    xercesc::XMLPlatformUtils::Initialize();
    {
        const char text[] = "<SKIN><A/><B><C/></B></SKIN>";
        xercesc::MemBufInputSource input(reinterpret_cast<const XMLByte*>(text), std::strlen(text), "mem");
        xercesc::SAXParser parser;
        CountingHandler handler;
        parser.setDocumentHandler(&handler);
        parser.setErrorHandler(&handler);
        parser.parse(input);
        EXPECT_FALSE(handler.failed);
        // SKIN, A, B and C: the empty elements count as well.
        EXPECT_EQ(handler.elements, 4);

        const char broken[] = "<SKIN><A></SKIN>";
        xercesc::MemBufInputSource badInput(reinterpret_cast<const XMLByte*>(broken), std::strlen(broken),
                                            "bad");
        CountingHandler badHandler;
        // The parser is reused, but with a new handler, so nothing recorded by the first parse can
        // affect the second result.
        parser.setDocumentHandler(&badHandler);
        parser.setErrorHandler(&badHandler);
        parser.parse(badInput);
        EXPECT_TRUE(badHandler.failed);
    }
    xercesc::XMLPlatformUtils::Terminate();
}

TEST(Dependencies, Antlr3RuntimeCreatesAStringStream)
{
    const char text[] = "1+2";
    pANTLR3_INPUT_STREAM input =
        antlr3StringStreamNew(reinterpret_cast<pANTLR3_UINT8>(const_cast<char*>(text)), ANTLR3_ENC_8BIT,
                              static_cast<ANTLR3_UINT32>(std::strlen(text)),
                              reinterpret_cast<pANTLR3_UINT8>(const_cast<char*>("f")));
    ASSERT_NE(input, nullptr);
    // The C runtime keeps its methods as function pointers, so the stream is passed to its own
    // calls. Looking ahead by 1 gives the next character without consuming it.
    EXPECT_EQ(input->size(input), 3u);
    EXPECT_EQ(input->istream->_LA(input->istream, 1), static_cast<ANTLR3_UCHAR>('1'));
    input->close(input);
}
