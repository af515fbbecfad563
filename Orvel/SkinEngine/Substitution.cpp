/*
 * Expands $name$ references with values from a named-attribute source, in a single text or across
 * an attribute list. The list form calls the bounded text form for one value after another and
 * hands it what is left of a shared length budget. New text is built aside and stored only on
 * success, so a result that is too long leaves its value as written.
 */
#include "Orvel/SkinEngine/Substitution.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Orvel::SkinEngine
{

ESubstitution SubstituteVariables(const Containers::IConstNamedAttributes& source, Core::CCharString& text,
                                  int64_t maxLength)
{
    const char* input = text.GetText();
    const int length = text.GetLength();

    std::string output;
    bool replaced = false;
    int copyFrom = 0;
    int open = text.Find('$');
    if (open < 0 || open >= length)
        return ESubstitution::eUnchanged;

    while (open >= 0)
    {
        const int close = text.Find('$', open + 1);
        if (close < 0 || close >= length)
            break;
        const std::string name(input + open + 1, size_t(close - open - 1));
        // An empty name, as in "$$", counts as not found. With only b defined, "$a$b$" first fails
        // on a; its second '$' then opens b, giving "$a" followed by the value of b.
        const char* value = name.empty() ? nullptr : source.GetAttribute(name.c_str());
        if (!value)
        {
            // The closing '$' opens the next candidate.
            open = close;
            continue;
        }
        output.append(input + copyFrom, size_t(open - copyFrom));
        output.append(value);
        // Checked after each replacement so that growth stops early, and once more after the tail
        // is added.
        if (int64_t(output.size()) > maxLength)
            return ESubstitution::eTooLong;
        replaced = true;
        copyFrom = close + 1;
        open = copyFrom < length ? text.Find('$', copyFrom) : -1;
        if (open >= length)
            open = -1;
    }

    if (!replaced)
        return ESubstitution::eUnchanged;
    output.append(input + copyFrom, size_t(length - copyFrom));
    if (int64_t(output.size()) > maxLength)
        return ESubstitution::eTooLong;
    text.Assign(output.c_str());
    return ESubstitution::eReplaced;
}

bool SubstituteVariables(const Containers::IConstNamedAttributes& source, Core::CCharString& text)
{
    return SubstituteVariables(source, text, kMaxSubstitutedLength) == ESubstitution::eReplaced;
}

bool SubstituteAttributes(const Containers::IConstNamedAttributes& source,
                          Containers::INamedAttributes& attributes, bool* tooLong)
{
    // Changed values are collected first: the list is not changed while its
    // iterators walk it.
    std::vector<std::pair<Core::CCharString, Core::CCharString>> changes;
    {
        std::unique_ptr<Containers::TIConstValueIterator<const char*>> names(attributes.CreateNameIterator());
        std::unique_ptr<Containers::TIConstValueIterator<const char*>> values(
            attributes.CreateValueIterator());
        if (!names || !values)
            return false;
        // Only replaced values use up the budget, with their whole length: after one of 1,000,000
        // characters, 48,576 remain for the next.
        int64_t budget = kMaxSubstitutedLength;
        for (names->MoveFirst(), values->MoveFirst(); !names->IsEnd() && !values->IsEnd();
             names->MoveNext(), values->MoveNext())
        {
            Core::CCharString value(values->GetCurrent());
            const ESubstitution result = SubstituteVariables(source, value, budget);
            if (result == ESubstitution::eTooLong)
            {
                // The flag is only raised here, never cleared, so the caller must initialize it.
                if (tooLong)
                    *tooLong = true;
                // Changes collected so far are still stored below, so true can be returned along
                // with a raised flag.
                break;
            }
            if (result == ESubstitution::eReplaced)
            {
                budget -= value.GetLength();
                changes.emplace_back(Core::CCharString(names->GetCurrent()), std::move(value));
            }
        }
    }
    for (const auto& change : changes)
        attributes.SetAttribute(change.first.GetText(), change.second.GetText());
    return !changes.empty();
}

} // namespace Orvel::SkinEngine
