#pragma once

#include <cstdint>

#include "Orvel/Containers/INamedAttributes.h"
#include "Orvel/Core/CharString.h"

namespace Orvel::SkinEngine
{

// The longest text that variable or parameter substitution may produce for
// one element (all of its substituted values together). A reference that
// expands a value beyond it leaves the value as written and fails the element.
constexpr int32_t kMaxSubstitutedLength = 1 << 20;

// Result of a bounded substitution.
enum class ESubstitution
{
    eUnchanged, // no reference named an entry of the source
    eReplaced,  // at least one reference was replaced
    eTooLong    // the result would exceed the bound; the text is unchanged
};

// Replaces the references $name$ in 'text' by the values that 'source' holds
// for them, in one pass from left to right: a '$' that does not open a
// reference to an existing name stays as written, the closing '$' of a
// replaced reference never opens another one, and replaced values are not
// scanned again. True when at least one reference was replaced. A result
// longer than kMaxSubstitutedLength leaves the text unchanged (false).
bool SubstituteVariables(const Containers::IConstNamedAttributes& source, Core::CCharString& text);

// The same with an explicit bound on the result's length (in characters).
ESubstitution SubstituteVariables(const Containers::IConstNamedAttributes& source, Core::CCharString& text,
                                  int64_t maxLength);

// Applies SubstituteVariables to every value of 'attributes' and stores each
// changed value back. True when any value changed. When the substituted
// values of the list together would exceed kMaxSubstitutedLength, the values
// from the first one that does not fit on are left as written and 'tooLong'
// (when given) is set.
bool SubstituteAttributes(const Containers::IConstNamedAttributes& source,
                          Containers::INamedAttributes& attributes, bool* tooLong = nullptr);

} // namespace Orvel::SkinEngine
