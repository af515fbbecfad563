// The formula grammar: token choice, trees, precedence and error counting.
#include "Orvel/SkinEngine/Formula/FormulaParse.h"
#include "Orvel/SkinEngine/Formula/FormulaGenerated.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Orvel::SkinEngine::Formula::CFormulaParse;

namespace
{
// Copies the node's text into a std::string, so the result does not depend on the lifetime of the
// parse. A node without text gives an empty string.
std::string Text(pANTLR3_BASE_TREE node)
{
    pANTLR3_STRING s = node->getText(node);
    return s ? std::string(reinterpret_cast<const char*>(s->chars)) : std::string();
}

// [ROOT child ...], with [PARAM n] written as n
std::string Show(pANTLR3_BASE_TREE node)
{
    // Walks the tree recursively, operator first: 1 + 2 * 3 becomes "[+ 1 [* 2 3]]". Brackets mark
    // a node with children, so grouping stays visible without any parentheses from the formula.
    const ANTLR3_UINT32 n = node->getChildCount(node);
    // Collapses the wrapper around a parameter, so the expected trees can say x. As a result "pi"
    // and "pi()" print alike, and NodeTypesAndImaginaryRoots has to tell them apart by node type.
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
    // The expected tree in the notation that Show produces, compared as text.
    const char* tree;
};

// Token types of the lexer alone, default channel only.
std::vector<int> Tokens(const char* text, int* lexErrors)
{
    std::vector<int> types;
    // The runtime's C interface takes non-const byte pointers, hence the casts. The length is
    // passed without the terminating zero, and the last argument is just a name for the stream.
    pANTLR3_INPUT_STREAM input =
        antlr3StringStreamNew(reinterpret_cast<pANTLR3_UINT8>(const_cast<char*>(text)), ANTLR3_ENC_8BIT,
                              static_cast<ANTLR3_UINT32>(std::string(text).size()),
                              reinterpret_cast<pANTLR3_UINT8>(const_cast<char*>("t")));
    pFormulaLexer lexer = FormulaLexerNew(input);
    pANTLR3_COMMON_TOKEN_STREAM tokens =
        antlr3CommonTokenStreamSourceNew(ANTLR3_SIZE_HINT, TOKENSOURCE(lexer));
    // Lookahead counts from 1, not 0, and steps over tokens outside the default channel, so white
    // space does not appear. The loop has no bound of its own and relies on the end-of-input
    // token.
    for (int i = 1;; ++i)
    {
        const int type = static_cast<int>(tokens->tstream->istream->_LA(tokens->tstream->istream, i));
        if (type == static_cast<int>(ANTLR3_TOKEN_EOF))
            break;
        types.push_back(type);
    }
    *lexErrors = static_cast<int>(lexer->pLexer->rec->state->errorCount);
    // Released in reverse order of creation, because the token stream draws on the lexer and the
    // lexer on the input. The error count lives in the lexer and must therefore be read before
    // this point.
    tokens->free(tokens);
    lexer->free(lexer);
    input->close(input);
    return types;
}
} // namespace

TEST(FormulaParser, TreesFollowPrecedenceAndAssociativity)
{
    // One row contains a character that starts no token: in "1 + ?2" the question mark is dropped
    // and the tree is that of 1 + 2. This is why the loop checks syntax errors and not lexical
    // ones.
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
        // Both conditions are asserted before the tree is walked, because a refused parse may have
        // no tree to show.
        ASSERT_EQ(parse.GetSyntaxErrorCount(), 0) << c.formula;
        ASSERT_TRUE(parse.IsUsable()) << c.formula;
        EXPECT_EQ(Show(parse.GetTree()), c.tree) << c.formula;
    }
}

// Looks at node types directly, since Show hides the difference between a parameter and a call
// without arguments.
TEST(FormulaParser, NodeTypesAndImaginaryRoots)
{
    CFormulaParse call("pi()");
    ASSERT_TRUE(call.IsUsable());
    EXPECT_EQ(call.GetTree()->getType(call.GetTree()), IDENT);
    // A call without arguments is a bare IDENT without children, whereas the plain name below
    // becomes a PARAM node with the IDENT beneath it. Code that walks the tree can tell "pi()"
    // from "pi" by this alone.
    EXPECT_EQ(call.GetTree()->getChildCount(call.GetTree()), 0u);

    CFormulaParse param("pi");
    ASSERT_TRUE(param.IsUsable());
    pANTLR3_BASE_TREE p = param.GetTree();
    EXPECT_EQ(p->getType(p), PARAM);
    // PARAM stands for no characters of the formula, so its text is the name of the token type;
    // the name as written is found in the child.
    EXPECT_EQ(Text(p), "PARAM");
    ASSERT_EQ(p->getChildCount(p), 1u);
    EXPECT_EQ(static_cast<pANTLR3_BASE_TREE>(p->getChild(p, 0))
                  ->getType(static_cast<pANTLR3_BASE_TREE>(p->getChild(p, 0))),
              IDENT);

    CFormulaParse neg("-1");
    ASSERT_TRUE(neg.IsUsable());
    // The prefix minus gets a node type of its own, so it cannot be confused with the subtraction,
    // whose text is "-".
    EXPECT_EQ(neg.GetTree()->getType(neg.GetTree()), NEGATE);
    EXPECT_EQ(Text(neg.GetTree()), "NEGATE");
}

TEST(FormulaParser, SyntaxErrorsAreCounted)
{
    // Several rows look like numbers or signs in other languages. "1e3" splits into the integer 1
    // and the name e3, two values in a row; a leading plus is not a prefix operator; and a second
    // prefix operator needs parentheses, so "--1" fails where "-(-1)" would parse.
    const char* bad[] = {"--1", "-!x", "!-x", "- -x", "+x", "or",  "not",  "5.",    "1e3", "x y", "x 2",
                         "2x",  "1 2", "1)",  "(1",   "",   "   ", "f(1,", "f(,1)", "a +", "'a"};
    for (const char* formula : bad)
    {
        CFormulaParse parse(formula);
        EXPECT_GT(parse.GetSyntaxErrorCount(), 0) << formula;
        // Checked beside the count because users of a parse decide by IsUsable; a counted error
        // that left the parse usable would let a broken tree through.
        EXPECT_FALSE(parse.IsUsable()) << formula;
    }
}

TEST(FormulaParser, LexicalErrorsAreCountedApart)
{
    // The unknown character is dropped and what remains is sound, so the lexical count rises while
    // the syntax count stays at 0. The builder relies on this split to accept such a formula.
    CFormulaParse dropped("1 + ?2");
    EXPECT_EQ(dropped.GetLexicalErrorCount(), 1);
    EXPECT_EQ(dropped.GetSyntaxErrorCount(), 0);

    CFormulaParse trailingPoint("5.");
    // At least one, not exactly one: how the lexer goes on after the unfinished number is left to
    // the runtime, so the test does not fix the total.
    EXPECT_GE(trailingPoint.GetLexicalErrorCount(), 1);
    EXPECT_GE(trailingPoint.GetSyntaxErrorCount(), 1);
}

TEST(FormulaParser, TokenChoice)
{
    struct Case
    {
        const char* text;
        std::vector<int> types;
        // The exact number of lexical errors. The last rows each hold one character that starts no
        // token, and the tokens around it must come out unchanged.
        int lexErrors;
    };
    // The numbers 31, 32 and 33 are the types of "(", ")" and ",", which have no named constant;
    // TokenNamesAndGrammarFileName checks the same positions in the name table. The row of words
    // shows that a keyword counts only when it is the whole lower-case name: "order" and "and.x"
    // are identifiers.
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
        // The returned types are ignored on purpose; the call is made for its error count.
        Tokens(text, &lexErrors);
        EXPECT_GE(lexErrors, 1) << text;
    }
}

TEST(FormulaParser, HostileTextsAreRejectedWithoutCrashing)
{
    // With 20001 characters the text is well below the length limit, so it is the nesting that
    // gets it refused.
    std::string deep(10000, '(');
    deep += "1";
    deep += std::string(10000, ')');
    CFormulaParse nested(deep.c_str());
    EXPECT_FALSE(nested.IsUsable());

    std::string longSum = "1";
    for (int i = 0; i < 5000; ++i)
        longSum += "+1";
    CFormulaParse sum(longSum.c_str());
    // The sum is correct grammar, so no error is counted, yet the parse is unusable. A count of 0
    // is therefore not enough to walk the tree; IsUsable has to be asked.
    EXPECT_EQ(sum.GetSyntaxErrorCount(), 0);
    EXPECT_FALSE(sum.IsUsable()); // deeper than a walk may go

    std::string shallow = "1";
    for (int i = 0; i < 100; ++i)
        shallow += "+1";
    // The counterpart with 101 terms shows that the depth limit leaves ordinary sums alone.
    EXPECT_TRUE(CFormulaParse(shallow.c_str()).IsUsable());

    std::string garbage;
    // Appends each byte value in order, with 1 in place of 0, because a zero byte would end the C
    // string before the rest was seen.
    for (int i = 0; i < 256; ++i)
        garbage += static_cast<char>(i == 0 ? 1 : i);
    CFormulaParse g(garbage.c_str());
    EXPECT_FALSE(g.IsUsable());

    // A null text must not be dereferenced; it gives an unusable parse like any other text that
    // cannot be parsed.
    CFormulaParse null(nullptr);
    EXPECT_FALSE(null.IsUsable());
}

namespace
{
struct SToken
{
    int type;
    // Channel 0 is the one the parser reads. White space is kept in the buffer on the HIDDEN
    // channel, so it can be inspected here without affecting the grammar.
    int channel;
    // A copy, because the runtime's string goes away with the token stream that AllTokens frees
    // before it returns.
    std::string text;
};

// Every token of the lexer, hidden ones included, and its error count. The
// text is taken with its length, so it may hold any byte but NUL.
std::vector<SToken> AllTokens(const std::string& text, int* lexErrors)
{
    std::vector<SToken> out;
    pANTLR3_INPUT_STREAM input = antlr3StringStreamNew(
        reinterpret_cast<pANTLR3_UINT8>(const_cast<char*>(text.c_str())), ANTLR3_ENC_8BIT,
        static_cast<ANTLR3_UINT32>(text.size()), reinterpret_cast<pANTLR3_UINT8>(const_cast<char*>("t")));
    pFormulaLexer lexer = FormulaLexerNew(input);
    pANTLR3_COMMON_TOKEN_STREAM tokens =
        antlr3CommonTokenStreamSourceNew(ANTLR3_SIZE_HINT, TOKENSOURCE(lexer));
    // fills the buffer up to the end of the input
    tokens->tstream->istream->_LA(tokens->tstream->istream, 1);
    // Must follow the lookahead above, which fills the buffer; the vector belongs to the token
    // stream and may be used only until that is freed.
    pANTLR3_VECTOR all = tokens->getTokens(tokens);
    for (ANTLR3_UINT32 i = 0; all != nullptr && i < all->size(all); ++i)
    {
        auto token = static_cast<pANTLR3_COMMON_TOKEN>(all->get(all, i));
        pANTLR3_STRING s = token->getText(token);
        // Built from the pointer and the length, not from a terminated string, so the text is
        // exactly as long as the token says. A token without text gives an empty string.
        out.push_back({static_cast<int>(token->getType(token)), static_cast<int>(token->getChannel(token)),
                       s ? std::string(reinterpret_cast<const char*>(s->chars), s->len) : std::string()});
    }
    *lexErrors = static_cast<int>(lexer->pLexer->rec->state->errorCount);
    tokens->free(tokens);
    lexer->free(lexer);
    input->close(input);
    return out;
}

// Reduces the full list to what the parser would see, leaving out hidden tokens and the end
// marker, so that results compare directly with a list of expected types.
std::vector<int> VisibleTypes(const std::vector<SToken>& tokens)
{
    std::vector<int> types;
    for (const SToken& t : tokens)
        if (t.channel == 0 && t.type != static_cast<int>(ANTLR3_TOKEN_EOF))
            types.push_back(t.type);
    return types;
}

// The capture is process-wide and cannot be nested, so a body must not start another one. An
// ASSERT that fails inside the lambda leaves just the lambda, and the capture is still ended.
template <class F> void Quietly(F body)
{
    testing::internal::CaptureStderr();
    body();
    testing::internal::GetCapturedStderr();
}

// Written as ASCII ranges and not with the library's character classes, so the answer does not
// depend on the locale and is false for bytes above 127. It covers characters that may continue a
// name; a digit passes although it cannot start one.
bool IsIdentifierCharacter(int c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '$' || c == '.';
}
} // namespace

TEST(FormulaParser, WhitespaceIsOneHiddenTokenPerCharacter)
{
    int lexErrors = 0;
    // Five different white space characters stand between two digits, so seven tokens are
    // expected. A lexer that merged the run into one token would give three.
    const std::vector<SToken> tokens = AllTokens("1 \t\n\f\r2", &lexErrors);
    EXPECT_EQ(lexErrors, 0);
    ASSERT_EQ(tokens.size(), 7u);
    for (size_t i = 1; i < 6; ++i)
    {
        EXPECT_EQ(tokens[i].type, WS) << i;
        EXPECT_EQ(tokens[i].channel, HIDDEN) << i;
        EXPECT_EQ(tokens[i].text.size(), 1u) << i;
    }
    EXPECT_EQ(VisibleTypes(tokens), (std::vector<int>{INTEGER, INTEGER}));
}

// Every byte value that starts no token is a lexical error of its own,
// dropped alone: "1 c 2" still lexes as two integers.
TEST(FormulaParser, EveryCharacterThatStartsNoTokenIsDroppedAlone)
{
    // Characters that begin a token or, like a single & or |, the start of one. They are skipped
    // by the loop because what follows them decides whether an error arises.
    const std::string starters = "\t\n\f\r ()+-*/%^!<>=&|,'#._$";
    // Guards the test itself: a mistake in the filter could skip every byte and still pass. The
    // expected total is 255 - 5 - 52 - 10 - 3 - 17 = 168.
    int dropped = 0;
    Quietly(
        [&]
        {
            for (int c = 1; c < 256; ++c)
            {
                if (IsIdentifierCharacter(c) || starters.find(static_cast<char>(c)) != std::string::npos)
                    continue;
                ++dropped;
                int lexErrors = 0;
                // The spaces around the byte keep it apart from both digits, so exactly one
                // character is in doubt and one error is expected.
                const std::string text = std::string("1 ") + static_cast<char>(c) + " 2";
                EXPECT_EQ(VisibleTypes(AllTokens(text, &lexErrors)), (std::vector<int>{INTEGER, INTEGER}))
                    << c;
                EXPECT_EQ(lexErrors, 1) << c;
                // and the formula still parses when the rest is sound
                const std::string sum = std::string("1 +") + static_cast<char>(c) + "2";
                CFormulaParse parse(sum.c_str());
                EXPECT_EQ(parse.GetSyntaxErrorCount(), 0) << c;
                EXPECT_EQ(parse.GetLexicalErrorCount(), 1) << c;
                // Needed before the tree is shown. It ends the lambda, so the remaining bytes go
                // untested and the final count of dropped bytes would fail as well.
                ASSERT_TRUE(parse.IsUsable()) << c;
                EXPECT_EQ(Show(parse.GetTree()), "[+ 1 2]") << c;
            }
        });
    // 255 codes minus whitespace (5), letters (52), digits (10), "_$." and
    // the 17 characters that start strings, dates, operators and punctuation
    EXPECT_EQ(dropped, 255 - 5 - 52 - 10 - 3 - 17);
}

// Checks both sides of the rule: a keyword is recognised when the name ends there, and the longest
// run of name characters wins otherwise. So "or(" starts with OR, while "or1" and "or.y" are one
// identifier each.
TEST(FormulaParser, KeywordsOnlyBeforeANonIdentifierCharacter)
{
    const struct
    {
        const char* keyword;
        int type;
    } keywords[] = {{"or", OR}, {"and", AND}, {"not", NOT}, {"true", BOOLEAN}, {"false", BOOLEAN}};
    for (const auto& k : keywords)
    {
        // a keyword followed by a character that cannot continue a name
        for (const char* after : {"", " ", "(", ")", ",", "+", "'", "#", "!", "<"})
        {
            // Filled but not checked in this loop, because some followers, such as a lone quote or
            // hash, are lexical errors in themselves. Only the first token is of interest.
            int lexErrors = 0;
            const std::string text = std::string(k.keyword) + after;
            const std::vector<SToken> tokens = AllTokens(text, &lexErrors);
            ASSERT_FALSE(tokens.empty()) << text;
            EXPECT_EQ(tokens[0].type, k.type) << text;
            EXPECT_EQ(tokens[0].text, k.keyword) << text;
        }
        // a keyword run on by any identifier character is one identifier
        for (const char* after : {"x", "Z", "1", "_", "$", ".", ".y"})
        {
            int lexErrors = 0;
            const std::string text = std::string(k.keyword) + after;
            const std::vector<SToken> tokens = AllTokens(text, &lexErrors);
            EXPECT_EQ(lexErrors, 0) << text;
            ASSERT_EQ(VisibleTypes(tokens), std::vector<int>{IDENT}) << text;
            // The token must cover the whole text; the type alone would not show whether the lexer
            // had stopped early.
            EXPECT_EQ(tokens[0].text, text) << text;
        }
        // any capital letter makes an identifier, and so does any prefix
        std::string upper = k.keyword;
        // Plain ASCII arithmetic, valid because the keywords in the table consist of lower-case
        // letters alone.
        upper[0] = static_cast<char>(upper[0] - 'a' + 'A');
        std::string allUpper = k.keyword;
        for (char& ch : allUpper)
            ch = static_cast<char>(ch - 'a' + 'A');
        std::vector<std::string> names = {upper, allUpper};
        // Stops before the full length, which would be the keyword itself. For "true" it adds "t",
        // "tr" and "tru", each of which must lex as a name.
        for (size_t n = 1; n < std::string(k.keyword).size(); ++n)
            names.push_back(std::string(k.keyword, n));
        for (const std::string& name : names)
        {
            int lexErrors = 0;
            EXPECT_EQ(VisibleTypes(AllTokens(name, &lexErrors)), std::vector<int>{IDENT}) << name;
        }
    }
}

TEST(FormulaParser, TokenChoiceOfRunsWithoutSpaces)
{
    // The lexer takes the longest token that fits at each position and then starts afresh. So
    // "!==" is "!=" and "=", "===" is "==" and "=", and "1.5.5" is 1.5 and .5. There is no token
    // "=<", which therefore splits in two, and "x-1" is a subtraction because a minus cannot
    // continue a name.
    const struct
    {
        const char* text;
        std::vector<int> types;
        // The exact characters of each visible token. They show where the text was cut, which the
        // types alone may not: both parts of "<<" have the same type.
        std::vector<std::string> texts;
    } cases[] = {
        {"a||b", {IDENT, OR, IDENT}, {"a", "||", "b"}},
        {"a&&b", {IDENT, AND, IDENT}, {"a", "&&", "b"}},
        {"a<=b", {IDENT, LTEQ, IDENT}, {"a", "<=", "b"}},
        {"a<>b", {IDENT, NOTEQUALS, IDENT}, {"a", "<>", "b"}},
        {"a<b", {IDENT, LTH, IDENT}, {"a", "<", "b"}},
        {"a>=b", {IDENT, GTEQ, IDENT}, {"a", ">=", "b"}},
        {"a>b", {IDENT, GT, IDENT}, {"a", ">", "b"}},
        {"a!=b", {IDENT, NOTEQUALS, IDENT}, {"a", "!=", "b"}},
        {"!a", {NOT, IDENT}, {"!", "a"}},
        {"a==b", {IDENT, EQUALS, IDENT}, {"a", "==", "b"}},
        {"a=b", {IDENT, EQUALS, IDENT}, {"a", "=", "b"}},
        {"=<", {EQUALS, LTH}, {"=", "<"}},
        {"<<", {LTH, LTH}, {"<", "<"}},
        {"!==", {NOTEQUALS, EQUALS}, {"!=", "="}},
        {"<>=", {NOTEQUALS, EQUALS}, {"<>", "="}},
        {"===", {EQUALS, EQUALS}, {"==", "="}},
        {"1e3", {INTEGER, IDENT}, {"1", "e3"}},
        {"12abc", {INTEGER, IDENT}, {"12", "abc"}},
        {"1.5.5", {FLOAT, FLOAT}, {"1.5", ".5"}},
        {"007.250", {FLOAT}, {"007.250"}},
        {"x.5", {IDENT}, {"x.5"}},
        {"a.b.c", {IDENT}, {"a.b.c"}},
        {"_", {IDENT}, {"_"}},
        {"$", {IDENT}, {"$"}},
        {"x-1", {IDENT, MINUS, INTEGER}, {"x", "-", "1"}},
        {"-1", {MINUS, INTEGER}, {"-", "1"}},
        {"f(x,y)", {IDENT, 31, IDENT, 33, IDENT, 32}, {"f", "(", "x", ",", "y", ")"}},
        {"''", {STRING}, {"''"}},
        {"'\\n\\r\\t\\'\\\\\\u09AF\\uabcd'", {STRING}, {"'\\n\\r\\t\\'\\\\\\u09AF\\uabcd'"}},
        {"'\"#(;\x7f\x80\xe9\xff'", {STRING}, {"'\"#(;\x7f\x80\xe9\xff'"}},
        {"##", {DATETIME}, {"##"}},
        {"#a'b(\n\t#", {DATETIME}, {"#a'b(\n\t#"}},
        {"#1##2#", {DATETIME, DATETIME}, {"#1#", "#2#"}},
    };
    for (const auto& c : cases)
    {
        int lexErrors = 0;
        std::vector<SToken> tokens = AllTokens(c.text, &lexErrors);
        EXPECT_EQ(lexErrors, 0) << c.text;
        // Compared in addition to the texts below, since equal pieces can carry different types,
        // as with a name and a keyword.
        EXPECT_EQ(VisibleTypes(tokens), c.types) << c.text;
        std::vector<std::string> texts;
        for (const SToken& t : tokens)
            if (t.channel == 0 && t.type != static_cast<int>(ANTLR3_TOKEN_EOF))
                texts.push_back(t.text);
        EXPECT_EQ(texts, c.texts) << c.text;
    }
}

TEST(FormulaParser, LexicalErrorsInsideStringsAndNumbers)
{
    // each is at least one lexical error; none is a STRING, FLOAT or DATETIME
    // token of the whole text
    const char* const failing[] = {"'a\nb'", "'\x01'", "'\x1f'", "'\\x'", "'\\u'",    "'\\u12g4'", "'\\'",
                                   "'abc",   "#abc",   "5.",     "5.x",   ".",        "1 . 2",     "|",
                                   "&",      "a |b",   "a &b",   "\\",    "'\\U0041'"};
    Quietly(
        [&]
        {
            for (const char* text : failing)
            {
                int lexErrors = 0;
                const std::vector<SToken> tokens = AllTokens(text, &lexErrors);
                EXPECT_GE(lexErrors, 1) << text;
                // The lexer may still find smaller tokens within a bad text, and which ones is not
                // fixed here. What must not happen is that the whole text passes as one valid
                // string, number or date.
                for (const SToken& t : tokens)
                    EXPECT_FALSE((t.type == STRING || t.type == FLOAT || t.type == DATETIME) &&
                                 t.text == text)
                        << text;
            }
        });
}

TEST(FormulaParser, MoreTrees)
{
    // The two long rows run through the binary levels in opposite directions, so a pair of levels
    // in the wrong order would change at least one tree. Rows with several equal operators show
    // grouping to the left: a ^ b ^ c ^ d becomes "[^ [^ [^ a b] c] d]".
    const TreeCase cases[] = {
        // every two-operand level is left-associative
        {"a or b or c", "[or [or a b] c]"},
        {"a and b && c", "[&& [and a b] c]"},
        {"a == b != c", "[!= [== a b] c]"},
        {"a < b <= c > d >= e", "[>= [> [<= [< a b] c] d] e]"},
        {"a - b + c - d", "[- [+ [- a b] c] d]"},
        {"a * b / c % d", "[% [/ [* a b] c] d]"},
        {"a ^ b ^ c ^ d", "[^ [^ [^ a b] c] d]"},
        // each level binds tighter than the one before
        {"a or b and c == d < e + f * g ^ h", "[or a [and b [== c [< d [+ e [* f [^ g h]]]]]]]"},
        {"a ^ b * c + d < e == f and g or h", "[or [and [== [< [+ [* [^ a b] c] d] e] f] g] h]"},
        // prefix operators bind tighter than every two-operand operator
        {"-a * b", "[* [NEGATE a] b]"},
        {"not a and b", "[and [not a] b]"},
        {"!a == !b", "[== [! a] [! b]]"},
        {"2*-3", "[* 2 [NEGATE 3]]"},
        {"1+!x", "[+ 1 [! x]]"},
        {"a and not b", "[and a [not b]]"},
        {"a or -b", "[or a [NEGATE b]]"},
        {"-(1+2)", "[NEGATE [+ 1 2]]"},
        {"!(a)", "[! a]"},
        {"-f(x)", "[NEGATE [f x]]"},
        {"-(-x)", "[NEGATE [NEGATE x]]"},
        // parentheses leave no node
        {"((1))", "1"},
        {"(a or b) and c", "[and [or a b] c]"},
        {"a * (b + c)", "[* a [+ b c]]"},
        // calls
        {"f(1, 2, 3)", "[f 1 2 3]"},
        {"f(g(x), h(), -y)", "[f [g x] h [NEGATE y]]"},
        {"f((x))", "[f x]"},
        {"f (x)", "[f x]"}, // white space is hidden from the parser
        {"f(a or b, c)", "[f [or a b] c]"},
        {"not(a)", "[not a]"},
        {"a or(b)", "[or a b]"},
        // leaves keep their text as written
        {"007", "007"},
        {"1.50", "1.50"},
        {"false", "false"},
        {"''", "''"},
        {"'\\u00E9'", "'\\u00E9'"},
        {"##", "##"},
        {"x || 'a' + #d#", "[|| x [+ 'a' #d#]]"},
        // a parameter before every operator, ")", "," and the end of the input
        {"x || 1", "[|| x 1]"},
        {"x && 1", "[&& x 1]"},
        {"x = 1", "[= x 1]"},
        {"x <> 1", "[<> x 1]"},
        {"x < 1", "[< x 1]"},
        {"x <= 1", "[<= x 1]"},
        {"x > 1", "[> x 1]"},
        {"x >= 1", "[>= x 1]"},
        {"x + 1", "[+ x 1]"},
        {"x - 1", "[- x 1]"},
        {"x * 1", "[* x 1]"},
        {"x / 1", "[/ x 1]"},
        {"x % 1", "[% x 1]"},
        {"x ^ 1", "[^ x 1]"},
        {"(x)", "x"},
        {"f(x, y)", "[f x y]"},
    };
    for (const TreeCase& c : cases)
    {
        CFormulaParse parse(c.formula);
        ASSERT_EQ(parse.GetSyntaxErrorCount(), 0) << c.formula;
        ASSERT_TRUE(parse.IsUsable()) << c.formula;
        EXPECT_EQ(Show(parse.GetTree()), c.tree) << c.formula;
    }

    // The types of the nodes, root first.
    CFormulaParse call("f(x, 1.5, 'a', #d#, true, -2)");
    ASSERT_TRUE(call.IsUsable());
    pANTLR3_BASE_TREE root = call.GetTree();
    EXPECT_EQ(root->getType(root), IDENT);
    // One argument of each kind, in the order written. The name x is wrapped as PARAM and -2 is a
    // NEGATE node, not a negative number.
    const int childTypes[] = {PARAM, FLOAT, STRING, DATETIME, BOOLEAN, NEGATE};
    // Must hold before the loop, which reads as many children as the table has entries.
    ASSERT_EQ(root->getChildCount(root), std::size(childTypes));
    for (ANTLR3_UINT32 i = 0; i < std::size(childTypes); ++i)
    {
        auto child = static_cast<pANTLR3_BASE_TREE>(root->getChild(root, i));
        EXPECT_EQ(child->getType(child), childTypes[i]) << i;
    }
}

TEST(FormulaParser, MoreSyntaxErrors)
{
    // A function can be called only through its name, so a number, a string, a parenthesised value
    // or the result of another call followed by "(" is an error. Commas are accepted between
    // arguments alone, with a value on both sides.
    const char* const bad[] = {
        // a parameter followed by a token that cannot follow a value
        "x z",
        "x 1",
        "x 1.5",
        "x 'a'",
        "x #d#",
        "x true",
        "x !y",
        "x not y",
        // two prefix operators, or a prefix operator without an operand
        "!!x",
        "not not x",
        "!not x",
        "- - 1",
        "-",
        "!",
        "1 + -",
        // operators without operands
        "a +* b",
        "* 2",
        "2 *",
        "a or",
        "and b",
        "1 ^",
        "= 1",
        // parentheses and calls
        "()",
        "(",
        ")",
        "(1))",
        "((1)",
        "f(1 2)",
        "f(1,)",
        "f(,)",
        "f(",
        "f)",
        "1(2)",
        "(1)(2)",
        "true(1)",
        "'a'(1)",
        "f(1)(2)",
        "1 , 2",
        ",",
        // two values in a row
        "1 2",
        "'a' 'b'",
        "true false",
        "#a# 1",
        "1.5 .5",
        "f(x) y",
    };
    Quietly(
        [&]
        {
            for (const char* formula : bad)
            {
                CFormulaParse parse(formula);
                EXPECT_GT(parse.GetSyntaxErrorCount(), 0) << formula;
                // Checked as well as the count, because both facts are used separately: a parse
                // can also be unusable without any syntax error, when the tree is too deep.
                EXPECT_FALSE(parse.IsUsable()) << formula;
            }
        });
}

TEST(FormulaParser, TokenNamesAndGrammarFileName)
{
    // A writable array, since the runtime's interface takes non-const bytes; it serves as the
    // input and as the name of the stream.
    char text[] = "1";
    pANTLR3_INPUT_STREAM input = antlr3StringStreamNew(reinterpret_cast<pANTLR3_UINT8>(text), ANTLR3_ENC_8BIT,
                                                       1, reinterpret_cast<pANTLR3_UINT8>(text));
    pFormulaLexer lexer = FormulaLexerNew(input);
    pANTLR3_COMMON_TOKEN_STREAM tokens =
        antlr3CommonTokenStreamSourceNew(ANTLR3_SIZE_HINT, TOKENSOURCE(lexer));
    // The parser is created just for its tables: no rule is run, so the text is never parsed.
    pFormulaParser parser = FormulaParserNew(tokens);
    EXPECT_STREQ(parser->getGrammarFileName(), "Orvel/SkinEngine/Formula/Formula.g");
    EXPECT_STREQ(lexer->getGrammarFileName(), "Orvel/SkinEngine/Formula/Formula.g");
    pANTLR3_UINT8* names = parser->pParser->rec->state->tokenNames;
    // Listed in the order of the token types, so moving an entry means that the numeric types have
    // moved. That matters because other tests refer to the parentheses and the comma by number.
    const char* const expected[] = {
        "PARAM",         "NEGATE",   "STRING",  "OR",    "AND",      "EQUALS",  "NOTEQUALS", "LTH",
        "LTEQ",          "GT",       "GTEQ",    "PLUS",  "MINUS",    "MULT",    "DIV",       "MOD",
        "POW",           "NOT",      "INTEGER", "FLOAT", "DATETIME", "BOOLEAN", "IDENT",     "EscapeSequence",
        "UnicodeEscape", "HexDigit", "WS",      "'('",   "')'",      "','"};
    // Types 0 to 3 are reserved by the runtime, so the first type of the grammar is 4. Entry 27 is
    // "'('", which gives type 31.
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_STREQ(reinterpret_cast<const char*>(names[i + 4]), expected[i]) << i + 4;
    // From the last created to the first, because the parser uses the token stream, the stream
    // uses the lexer and the lexer uses the input.
    parser->free(parser);
    tokens->free(tokens);
    lexer->free(lexer);
    input->close(input);
}

// Messages on the standard error stream name the formula; a long text is
// named by its beginning, and each recognizer shows its first errors only,
// while it still counts every one: a text with an error at every character
// gives messages of bounded length, not one copy of the text per error.
TEST(FormulaParser, ErrorMessagesNameTheFormulaAndStayShort)
{
    testing::internal::CaptureStderr();
    // The messages are written while the object is constructed, so the capture has to surround
    // this line and nothing more.
    CFormulaParse shortText("1 + ?2");
    const std::string shortMessages = testing::internal::GetCapturedStderr();
    EXPECT_NE(shortMessages.find("1 + ?2("), std::string::npos) << shortMessages;

    // Has a single lexical error near the start, followed by a name of 5000 letters. The formula
    // stays usable, so the length of the message is the only thing under test.
    const std::string longText = "1 + ?2 + " + std::string(5000, 'a');
    testing::internal::CaptureStderr();
    CFormulaParse longParse(longText.c_str());
    const std::string longMessages = testing::internal::GetCapturedStderr();
    EXPECT_EQ(longParse.GetLexicalErrorCount(), 1);
    EXPECT_TRUE(longParse.IsUsable());
    // The name in the message is the first 200 characters, then three dots and the parenthesis
    // that follows a name in the messages.
    EXPECT_NE(longMessages.find(longText.substr(0, 200) + "...("), std::string::npos);
    EXPECT_LT(longMessages.size(), 1000u);

    // The noises strain the lexer and the parser in turn: question marks start no token, while
    // closing parentheses lex well and fail in the grammar.
    for (const std::string& noise :
         {std::string(20000, '?'), std::string(20000, '|'), std::string(10000, ')')})
    {
        const std::string text = "1+" + noise + "1";
        testing::internal::CaptureStderr();
        CFormulaParse parse(text.c_str());
        const std::string messages = testing::internal::GetCapturedStderr();
        // The two counts are added because it depends on the noise which recognizer reports the
        // errors.
        EXPECT_GT(parse.GetLexicalErrorCount() + parse.GetSyntaxErrorCount(), 0);
        // The bound comes to 80000 characters. One message per error would go far beyond it: 20000
        // errors, each quoting 200 characters of the formula, make 4 million.
        EXPECT_LT(messages.size(), 2u * 50u * 800u) << noise[0];
    }
    // every error is still counted
    testing::internal::CaptureStderr();
    CFormulaParse many(("1+" + std::string(20000, '?') + "1").c_str());
    testing::internal::GetCapturedStderr();
    // Holding back messages must not hold back counting, so the full 20000 are expected. With the
    // noise dropped, "1+1" remains, hence no syntax error and a usable parse.
    EXPECT_EQ(many.GetLexicalErrorCount(), 20000);
    EXPECT_EQ(many.GetSyntaxErrorCount(), 0);
    EXPECT_TRUE(many.IsUsable());
}

// Every token and tree node of a parse is kept until the parse ends: a text
// longer than the limit is refused before it is lexed, as one syntax error.
TEST(FormulaParser, TextsLongerThanTheLimitAreRefused)
{
    const int limit = CFormulaParse::kMaxLength;
    // One skin formula never comes near it; a hostile text must not cost the
    // parser hundreds of megabytes.
    EXPECT_EQ(limit, 64 * 1024);
    // Exactly as long as the limit allows, and a single token, so neither depth nor errors
    // interfere with the test of the length.
    const std::string name(static_cast<size_t>(limit), 'a');
    CFormulaParse longest(name.c_str());
    EXPECT_EQ(longest.GetSyntaxErrorCount(), 0);
    EXPECT_TRUE(longest.IsUsable());

    const std::string longer = name + "b";
    CFormulaParse refused(longer.c_str());
    EXPECT_EQ(refused.GetSyntaxErrorCount(), 1);
    // No lexical error is reported because the lexer is not run on a refused text; the one syntax
    // error stands for the refusal.
    EXPECT_EQ(refused.GetLexicalErrorCount(), 0);
    EXPECT_FALSE(refused.IsUsable());
    // There is no tree at all after a refusal, so code that skips the IsUsable check would meet a
    // null pointer.
    EXPECT_EQ(refused.GetTree(), nullptr);

    // the same through the length form, and for a text of one-character
    // tokens, the costliest kind
    std::string sum = "1";
    // The length grows by two from 1 and so stays odd. At 65535 the condition still holds, since
    // 65537 is not above 65538; the last round makes 65537 characters and the loop ends, one
    // character past the limit.
    while (sum.size() + 2 <= static_cast<size_t>(limit) + 2)
        sum += "+1";
    // This form takes the length from the caller, so it needs its own check that the limit
    // applies. The depth of such a sum would make it unusable anyway, which is why the null tree
    // is checked too.
    CFormulaParse byLength(sum.c_str(), static_cast<int>(sum.size()));
    EXPECT_FALSE(byLength.IsUsable());
    EXPECT_EQ(byLength.GetTree(), nullptr);
}
