#pragma once

#include <cstdint>

#include "Orvel/Core/CharString.h"

namespace Orvel::Core
{

// Splits a text at a separator character (';' unless told otherwise) and
// delivers the pieces one by one. Empty pieces are delivered as empty tokens;
// there is no quoting or escaping and white space belongs to the tokens.
//
//     CStringTokenizer tokens(list);
//     for (tokens.First(); !tokens.IsEnd(); tokens.Next())
//         Use(tokens.GetText());
//
// The source is not copied: the caller keeps it alive and unchanged while
// tokenizing. A temporary source (a text literal, a string returned by value)
// would be gone before the first token: those constructors are deleted.
class CStringTokenizer
{
public:
    explicit CStringTokenizer(const CCharString& source, char separator = ';');
    // A null source tokenizes as the empty text.
    explicit CStringTokenizer(const CCharString* source, char separator = ';');
    CStringTokenizer(const CCharString&& source, char separator = ';') = delete;
    CStringTokenizer(const char* source, char separator = ';') = delete;

    // Restarts at the beginning of the source and delivers the first token.
    void First();
    // Delivers the next token, or sets the end flag (with an empty token).
    void Next();
    bool IsEnd() const { return m_end; }

    // The current token, valid until the next call.
    const CCharString& GetToken() const { return m_token; }
    const char* GetText() const { return m_token.GetText(); }
    int GetLength() const { return m_token.GetLength(); }

    char GetSeparator() const { return m_separator; }

private:
    int SourceLength() const { return m_source ? m_source->GetLength() : 0; }

    CCharString m_token;
    const CCharString* m_source;
    char m_separator;
    // Index in the source of the separator that ends the current token (the
    // source's length for the last token), length + 1 once the end is reached.
    int32_t m_position;
    bool m_end;
};

} // namespace Orvel::Core
