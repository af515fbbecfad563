/*
 * Finds tokens by moving m_position from one separator to the next. First must run before the
 * other calls; "a;" then yields "a" and an empty token, an empty text none.
 */
#include "Orvel/Core/StringTokenizer.h"

namespace Orvel::Core
{

CStringTokenizer::CStringTokenizer(const CCharString& source, char separator)
    : m_source(&source), m_separator(separator), m_position(0), m_end(false)
{
}

CStringTokenizer::CStringTokenizer(const CCharString* source, char separator)
    : m_source(source), m_separator(separator), m_position(0), m_end(false)
{
}

void CStringTokenizer::First()
{
    const int length = SourceLength();
    m_token.Assign(static_cast<const char*>(nullptr));
    if (length == 0)
    {
        m_end = true;
        m_position = 1;
        return;
    }
    m_end = false;
    m_position = 0;
    if (m_source->GetText()[0] == m_separator)
        return; // the first token is empty
    // Stands for a separator before the text, so Next scans from index 0.
    m_position = -1;
    Next();
}

void CStringTokenizer::Next()
{
    const int length = SourceLength();
    const int p = m_position;
    if (p >= length)
    {
        m_token.Assign(static_cast<const char*>(nullptr));
        m_end = true;
        m_position = length + 1;
        return;
    }
    const char* text = m_source->GetText();
    int s = p + 1;
    while (s < length && text[s] != m_separator)
        ++s;
    m_position = s;
    // For "a;b" the second token has p = 1 and s = 3, so index 2 is copied.
    if (s - p >= 2)
        m_token.AssignMid(*m_source, p + 1, s - 1);
    else
        m_token.Assign(static_cast<const char*>(nullptr));
}

} // namespace Orvel::Core
