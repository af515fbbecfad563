#include "Orvel/SkinEngine/Formula/FormulaParse.h"

#include "Orvel/SkinEngine/Formula/FormulaGenerated.h"

#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace Orvel::SkinEngine::Formula
{

namespace
{
char kInputName[] = "formula";

// Error messages go to the standard error stream, each naming the input. A
// hostile text may hold an error at nearly every character: the name is
// shortened and each recognizer shows its first errors only (it still counts
// them all), so the messages stay short whatever the text.
constexpr size_t kMaxNameLength = 200;
constexpr ANTLR3_UINT32 kMaxShownErrors = 50;

typedef void (*DisplayFunction)(pANTLR3_BASE_RECOGNIZER, pANTLR3_UINT8*);

// The runtime's own displays, the same for every lexer and every parser.
DisplayFunction& LexerDisplay()
{
    static DisplayFunction display = nullptr;
    return display;
}
DisplayFunction& ParserDisplay()
{
    static DisplayFunction display = nullptr;
    return display;
}

// The count is raised before the display is called.
void ShowLexerError(pANTLR3_BASE_RECOGNIZER recognizer, pANTLR3_UINT8* tokenNames)
{
    if (recognizer->state->errorCount <= kMaxShownErrors && LexerDisplay() != nullptr)
        LexerDisplay()(recognizer, tokenNames);
}
void ShowParserError(pANTLR3_BASE_RECOGNIZER recognizer, pANTLR3_UINT8* tokenNames)
{
    if (recognizer->state->errorCount <= kMaxShownErrors && ParserDisplay() != nullptr)
        ParserDisplay()(recognizer, tokenNames);
}

// Installs the bounded display on a recognizer, keeping the runtime's one
// (set once: every recognizer of a kind starts with the same display).
void BoundDisplay(pANTLR3_BASE_RECOGNIZER recognizer, DisplayFunction& original, DisplayFunction bounded)
{
    static std::mutex lock;
    std::lock_guard<std::mutex> guard(lock);
    if (recognizer->displayRecognitionError == bounded)
        return;
    if (original == nullptr)
        original = recognizer->displayRecognitionError;
    recognizer->displayRecognitionError = bounded;
}

// Nesting of parentheses, counted on the raw text, strings and dates
// included: never less than the nesting the parser will see, so it bounds
// the parser's recursion.
int MaxNesting(const char* text, int length)
{
    int depth = 0;
    int deepest = 0;
    for (int i = 0; i < length; ++i)
    {
        const char c = text[i];
        if (c == '(')
        {
            ++depth;
            if (depth > deepest)
                deepest = depth;
        }
        else if (c == ')')
        {
            if (depth > 0)
                --depth;
        }
    }
    return deepest;
}
} // namespace

int TreeDepth(pANTLR3_BASE_TREE tree, int limit)
{
    if (tree == nullptr)
        return 0;
    struct Item
    {
        pANTLR3_BASE_TREE node;
        int depth;
    };
    std::vector<Item> stack;
    stack.push_back({tree, 1});
    int deepest = 0;
    while (!stack.empty())
    {
        const Item item = stack.back();
        stack.pop_back();
        if (item.depth > deepest)
            deepest = item.depth;
        if (deepest > limit)
            return deepest;
        const ANTLR3_UINT32 n = item.node->getChildCount(item.node);
        for (ANTLR3_UINT32 i = 0; i < n; ++i)
        {
            auto child = static_cast<pANTLR3_BASE_TREE>(item.node->getChild(item.node, i));
            if (child != nullptr)
                stack.push_back({child, item.depth + 1});
        }
    }
    return deepest;
}

CFormulaParse::CFormulaParse(const char* text)
{
    const size_t length = text ? std::strlen(text) : 0;
    if (length > static_cast<size_t>(INT32_MAX))
    {
        m_SyntaxErrors = 1;
        return;
    }
    Parse(text, static_cast<int>(length), text);
}

CFormulaParse::CFormulaParse(const char* text, int length)
{
    Parse(text, length, kInputName);
}

void CFormulaParse::Parse(const char* text, int length, const char* name)
{
    static char empty[] = "";
    if (text == nullptr || length < 0)
    {
        text = empty;
        length = 0;
    }
    if (name == nullptr)
        name = empty;
    // The runtime copies the name into the input stream.
    std::string shortName;
    if (std::strlen(name) > kMaxNameLength)
    {
        shortName.assign(name, kMaxNameLength);
        shortName += "...";
        name = shortName.c_str();
    }
    if (length > kMaxLength || MaxNesting(text, length) > kMaxNesting)
    {
        m_SyntaxErrors = 1;
        return;
    }
    m_Input = antlr3StringStreamNew(reinterpret_cast<pANTLR3_UINT8>(const_cast<char*>(text)), ANTLR3_ENC_8BIT,
                                    static_cast<ANTLR3_UINT32>(length),
                                    reinterpret_cast<pANTLR3_UINT8>(const_cast<char*>(name)));
    if (m_Input == nullptr)
    {
        m_SyntaxErrors = 1;
        return;
    }
    m_Lexer = FormulaLexerNew(m_Input);
    if (m_Lexer == nullptr)
    {
        m_SyntaxErrors = 1;
        return;
    }
    BoundDisplay(m_Lexer->pLexer->rec, LexerDisplay(), &ShowLexerError);
    m_Tokens = antlr3CommonTokenStreamSourceNew(ANTLR3_SIZE_HINT, TOKENSOURCE(m_Lexer));
    if (m_Tokens == nullptr)
    {
        m_SyntaxErrors = 1;
        return;
    }
    m_Parser = FormulaParserNew(m_Tokens);
    if (m_Parser == nullptr)
    {
        m_SyntaxErrors = 1;
        return;
    }
    BoundDisplay(m_Parser->pParser->rec, ParserDisplay(), &ShowParserError);
    FormulaParser_formula_return result = m_Parser->formula(m_Parser);
    m_Tree = result.tree;
    m_SyntaxErrors = static_cast<int>(m_Parser->pParser->rec->state->errorCount);
    m_LexicalErrors = static_cast<int>(m_Lexer->pLexer->rec->state->errorCount);
    m_Usable = m_SyntaxErrors == 0 && m_Tree != nullptr && TreeDepth(m_Tree, kMaxTreeDepth) <= kMaxTreeDepth;
}

CFormulaParse::~CFormulaParse()
{
    if (m_Parser != nullptr)
        m_Parser->free(m_Parser);
    if (m_Tokens != nullptr)
        m_Tokens->free(m_Tokens);
    if (m_Lexer != nullptr)
        m_Lexer->free(m_Lexer);
    if (m_Input != nullptr)
        m_Input->close(m_Input);
}

} // namespace Orvel::SkinEngine::Formula
