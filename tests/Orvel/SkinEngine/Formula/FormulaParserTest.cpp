// The formula grammar: token choice, trees, precedence and error counting.
#include "Orvel/SkinEngine/Formula/FormulaParse.h"
#include "Orvel/SkinEngine/Formula/FormulaGenerated.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Orvel::SkinEngine::Formula::CFormulaParse;

namespace
{
std::string Text(pANTLR3_BASE_TREE node)
{
    pANTLR3_STRING s = node->getText(node);
    return s ? std::string(reinterpret_cast<const char*>(s->chars)) : std::string();
}

// [ROOT child ...], with [PARAM n] written as n
std::string Show(pANTLR3_BASE_TREE node)
{
    const ANTLR3_UINT32 n = node->getChildCount(node);
    if (node->getType(node) == PARAM && n == 1)
        return Show(static_cast<pANTLR3_BASE_TREE>(node->getChild(node, 0)));
    if (n == 0)
        return Text(node);
    std::string out = "[" + Text(node);
    for (ANTLR3_UINT32 i = 0; i < n; ++i)
        out += " " + Show(static_cast<pANTLR3_BASE_TREE>(node->getChild(node, i)));
    return out + "]";
}

struct TreeCase
{
    const char* formula;
    const char* tree;
};

// Token types of the lexer alone, default channel only.
std::vector<int> Tokens(const char* text, int* lexErrors)
{
    std::vector<int> types;
    pANTLR3_INPUT_STREAM input =
        antlr3StringStreamNew(reinterpret_cast<pANTLR3_UINT8>(const_cast<char*>(text)), ANTLR3_ENC_8BIT,
                              static_cast<ANTLR3_UINT32>(std::string(text).size()),
                              reinterpret_cast<pANTLR3_UINT8>(const_cast<char*>("t")));
    pFormulaLexer lexer = FormulaLexerNew(input);
    pANTLR3_COMMON_TOKEN_STREAM tokens =
        antlr3CommonTokenStreamSourceNew(ANTLR3_SIZE_HINT, TOKENSOURCE(lexer));
    for (int i = 1;; ++i)
    {
        const int type = static_cast<int>(tokens->tstream->istream->_LA(tokens->tstream->istream, i));
        if (type == static_cast<int>(ANTLR3_TOKEN_EOF))
            break;
        types.push_back(type);
    }
    *lexErrors = static_cast<int>(lexer->pLexer->rec->state->errorCount);
    tokens->free(tokens);
    lexer->free(lexer);
    input->close(input);
    return types;
}
} // namespace

TEST(FormulaParser, TreesFollowPrecedenceAndAssociativity)
{
    const TreeCase cases[] = {
        {"1 + 2 * 3", "[+ 1 [* 2 3]]"},
        {"(1 + 2) * 3", "[* [+ 1 2] 3]"},
        {"2^3^2", "[^ [^ 2 3] 2]"},
        {"8 / 4 / 2", "[/ [/ 8 4] 2]"},
        {"a or b and c", "[or a [and b c]]"},
        {"a || b && c", "[|| a [&& b c]]"},
        {"a < b == c < d", "[== [< a b] [< c d]]"},
        {"a = b", "[= a b]"},
        {"a <> b", "[<> a b]"},
        {"-x^2", "[^ [NEGATE x] 2]"},
        {"!a > 1", "[> [! a] 1]"},
        {"not a", "[not a]"},
        {"2^-1", "[^ 2 [NEGATE 1]]"},
        {"2--3", "[- 2 [NEGATE 3]]"},
        {"7 % 4 - 1", "[- [% 7 4] 1]"},
        {"max(a, b + 1)", "[max a [+ b 1]]"},
        {"pi", "pi"},
        {"pi()", "pi"},
        {"order", "order"},
        {"nothing", "nothing"},
        {"truex", "truex"},
        {"True", "True"},
        {"band.gain * 2", "[* band.gain 2]"},
        {"$1", "$1"},
        {".5", ".5"},
        {"true", "true"},
        {"'it\\'s'", "'it\\'s'"},
        {"#2011-02-05#", "#2011-02-05#"},
        {"1 + ?2", "[+ 1 2]"},
        {" \t\r\n\f1", "1"},
    };
    for (const TreeCase& c : cases)
    {
        CFormulaParse parse(c.formula);
        ASSERT_EQ(parse.GetSyntaxErrorCount(), 0) << c.formula;
        ASSERT_TRUE(parse.IsUsable()) << c.formula;
        EXPECT_EQ(Show(parse.GetTree()), c.tree) << c.formula;
    }
}

TEST(FormulaParser, NodeTypesAndImaginaryRoots)
{
    CFormulaParse call("pi()");
    ASSERT_TRUE(call.IsUsable());
    EXPECT_EQ(call.GetTree()->getType(call.GetTree()), IDENT);
    EXPECT_EQ(call.GetTree()->getChildCount(call.GetTree()), 0u);

    CFormulaParse param("pi");
    ASSERT_TRUE(param.IsUsable());
    pANTLR3_BASE_TREE p = param.GetTree();
    EXPECT_EQ(p->getType(p), PARAM);
    EXPECT_EQ(Text(p), "PARAM");
    ASSERT_EQ(p->getChildCount(p), 1u);
    EXPECT_EQ(static_cast<pANTLR3_BASE_TREE>(p->getChild(p, 0))
                  ->getType(static_cast<pANTLR3_BASE_TREE>(p->getChild(p, 0))),
              IDENT);

    CFormulaParse neg("-1");
    ASSERT_TRUE(neg.IsUsable());
    EXPECT_EQ(neg.GetTree()->getType(neg.GetTree()), NEGATE);
    EXPECT_EQ(Text(neg.GetTree()), "NEGATE");
}

TEST(FormulaParser, SyntaxErrorsAreCounted)
{
    const char* bad[] = {"--1", "-!x", "!-x", "- -x", "+x", "or",  "not",  "5.",    "1e3", "x y", "x 2",
                         "2x",  "1 2", "1)",  "(1",   "",   "   ", "f(1,", "f(,1)", "a +", "'a"};
    for (const char* formula : bad)
    {
        CFormulaParse parse(formula);
        EXPECT_GT(parse.GetSyntaxErrorCount(), 0) << formula;
        EXPECT_FALSE(parse.IsUsable()) << formula;
    }
}

TEST(FormulaParser, LexicalErrorsAreCountedApart)
{
    CFormulaParse dropped("1 + ?2");
    EXPECT_EQ(dropped.GetLexicalErrorCount(), 1);
    EXPECT_EQ(dropped.GetSyntaxErrorCount(), 0);

    CFormulaParse trailingPoint("5.");
    EXPECT_GE(trailingPoint.GetLexicalErrorCount(), 1);
    EXPECT_GE(trailingPoint.GetSyntaxErrorCount(), 1);
}

TEST(FormulaParser, TokenChoice)
{
    struct Case
    {
        const char* text;
        std::vector<int> types;
        int lexErrors;
    };
    const Case cases[] = {
        {"<= <> < >= > != ! == =", {LTEQ, NOTEQUALS, LTH, GTEQ, GT, NOTEQUALS, NOT, EQUALS, EQUALS}, 0},
        {"or and not true false", {OR, AND, NOT, BOOLEAN, BOOLEAN}, 0},
        {"order and.x o an fals Or", {IDENT, IDENT, IDENT, IDENT, IDENT, IDENT}, 0},
        {"12 1.5 .5", {INTEGER, FLOAT, FLOAT}, 0},
        {"'a\\u00e9\\n' #x#", {STRING, DATETIME}, 0},
        {"( ) , + - * / % ^", {31, 32, 33, PLUS, MINUS, MULT, DIV, MOD, POW}, 0},
        {"1 ; 2", {INTEGER, INTEGER}, 1},
        {"1 \"2", {INTEGER, INTEGER}, 1},
        {"1 \v 2", {INTEGER, INTEGER}, 1},
    };
    for (const Case& c : cases)
    {
        int lexErrors = 0;
        std::vector<int> types = Tokens(c.text, &lexErrors);
        EXPECT_EQ(types, c.types) << c.text;
        EXPECT_EQ(lexErrors, c.lexErrors) << c.text;
    }

    // lexical errors whose repair is left to the runtime: only the count matters
    const char* failing[] = {"a | b", "a & b", "'a\tb'", "'a", "#x", "5.", "'\\q'", "'\\u12'", "~", "{1}"};
    for (const char* text : failing)
    {
        int lexErrors = 0;
        Tokens(text, &lexErrors);
        EXPECT_GE(lexErrors, 1) << text;
    }
}

TEST(FormulaParser, HostileTextsAreRejectedWithoutCrashing)
{
    std::string deep(10000, '(');
    deep += "1";
    deep += std::string(10000, ')');
    CFormulaParse nested(deep.c_str());
    EXPECT_FALSE(nested.IsUsable());

    std::string longSum = "1";
    for (int i = 0; i < 5000; ++i)
        longSum += "+1";
    CFormulaParse sum(longSum.c_str());
    EXPECT_EQ(sum.GetSyntaxErrorCount(), 0);
    EXPECT_FALSE(sum.IsUsable()); // deeper than a walk may go

    std::string shallow = "1";
    for (int i = 0; i < 100; ++i)
        shallow += "+1";
    EXPECT_TRUE(CFormulaParse(shallow.c_str()).IsUsable());

    std::string garbage;
    for (int i = 0; i < 256; ++i)
        garbage += static_cast<char>(i == 0 ? 1 : i);
    CFormulaParse g(garbage.c_str());
    EXPECT_FALSE(g.IsUsable());

    CFormulaParse null(nullptr);
    EXPECT_FALSE(null.IsUsable());
}
