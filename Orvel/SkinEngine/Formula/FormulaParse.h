#pragma once

// One parse of a formula text: the input stream, the generated lexer, the
// token stream and the generated parser, created together and released in
// the order parser, token stream, lexer, input stream. The tree belongs to the
// parser and stays valid while this object lives.

#include <antlr3.h>

struct FormulaLexer_Ctx_struct;
struct FormulaParser_Ctx_struct;

namespace Orvel::SkinEngine::Formula
{

class CFormulaParse
{
public:
    // Deepest nesting of parentheses that is parsed at all, and the deepest
    // tree handed to a consumer: a formula comes from a skin file, and a
    // hostile one must not overflow the stack of the recursive parser or of
    // the walk over its tree.
    static constexpr int kMaxNesting = 64;
    static constexpr int kMaxTreeDepth = 512;
    // Longest text that is parsed at all: the runtime keeps every token and
    // tree node, close to a kilobyte per character of a text of one-character
    // tokens, so a longer text is refused before it is lexed. A skin's
    // formulas are far shorter; this bounds one hostile text to some 50 MB.
    static constexpr int kMaxLength = 64 * 1024;

    // Parses text (8-bit, length bytes; null text counts as empty). Error
    // messages name the input "formula".
    CFormulaParse(const char* text, int length);
    // Parses a NUL-terminated text; error messages quote the text itself
    // (the beginning of a long one). Each recognizer shows its first 50
    // errors on the standard error stream and counts them all.
    explicit CFormulaParse(const char* text);
    ~CFormulaParse();

    CFormulaParse(const CFormulaParse&) = delete;
    CFormulaParse& operator=(const CFormulaParse&) = delete;

    // The tree of the entry rule, or null when nothing was parsed.
    pANTLR3_BASE_TREE GetTree() const { return m_Tree; }
    // Syntax errors counted by the parser; the result is usable only when 0.
    int GetSyntaxErrorCount() const { return m_SyntaxErrors; }
    // Lexical errors, counted by the lexer on its own.
    int GetLexicalErrorCount() const { return m_LexicalErrors; }
    // True when the text parsed without syntax error into a tree that is
    // not deeper than kMaxTreeDepth. A text longer than kMaxLength or nested
    // deeper than kMaxNesting counts as one syntax error and is not parsed.
    bool IsUsable() const { return m_Usable; }

private:
    void Parse(const char* text, int length, const char* name);

    pANTLR3_INPUT_STREAM m_Input = nullptr;
    ::FormulaLexer_Ctx_struct* m_Lexer = nullptr;
    pANTLR3_COMMON_TOKEN_STREAM m_Tokens = nullptr;
    ::FormulaParser_Ctx_struct* m_Parser = nullptr;
    pANTLR3_BASE_TREE m_Tree = nullptr;
    int m_SyntaxErrors = 0;
    int m_LexicalErrors = 0;
    bool m_Usable = false;
};

// Depth of a tree (a leaf has depth 1), walked without recursion; stops
// counting at limit + 1.
int TreeDepth(pANTLR3_BASE_TREE tree, int limit);

} // namespace Orvel::SkinEngine::Formula
