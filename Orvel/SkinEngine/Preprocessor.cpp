// The pre-processor's element handlers of the skin parser: includes,
// variables, definitions, templates, repeats and scripts.
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <locale>
#include <memory>
#include <sstream>

#include "Orvel/Core/StringTokenizer.h"
#include "Orvel/Math/IConstant.h"
#include "Orvel/SkinEngine/Formula/LocalFormulaBuilder.h"
#include "Orvel/SkinEngine/SkinParser.h"

namespace Orvel::SkinEngine
{

namespace
{
// The text of a variable computed by a formula: a whole number in decimal,
// anything else with 11 significant digits in the general notation.
Core::CCharString FormatVariableValue(float value)
{
    Core::CCharString text;
    // The bounds come before the cast because converting an out-of-range float to an integer is
    // undefined. As a float, -2147483649 rounds to -2147483648, so that one value goes to the
    // stream instead, which prints the same digits.
    if (std::isfinite(value) && value > -2147483649.0f && value < 2147483648.0f)
    {
        const int32_t whole = static_cast<int32_t>(value);
        if (value == static_cast<float>(whole))
        {
            text.Format("%d", static_cast<int>(whole));
            return text;
        }
    }
    std::ostringstream stream;
    // The classic locale keeps the decimal sign a point whatever the global locale is. 0.1f is
    // widened to double and comes out as 0.10000000149.
    stream.imbue(std::locale::classic());
    stream.precision(11);
    stream << static_cast<double>(value);
    text.Assign(stream.str().c_str());
    return text;
}

// A base-10 integer that uses up the whole text and fits 32 bits.
bool ParseWholeInt(const char* text, int32_t& value)
{
    // strtoll reports overflow through errno and does not clear it on success, so it has to start
    // at zero.
    errno = 0;
    char* end = nullptr;
    const long long number = std::strtoll(text, &end, 10);
    // A text without digits, leftovers as in "12px" and values such as 3000000000 are refused,
    // with value left untouched.
    if (end == text || *end != 0 || errno == ERANGE || number < INT32_MIN || number > INT32_MAX)
        return false;
    value = static_cast<int32_t>(number);
    return true;
}
} // namespace

bool CSkinParser::GetIntOrFormulaAttribute(const Containers::IConstNamedAttributes& attributes,
                                           const char* name, int32_t& value)
{
    const char* attribute = attributes.GetAttribute(name);
    const char* text = attribute ? attribute : "";
    if (!*text)
    {
        // A missing or empty attribute counts as 0, not as an error.
        value = 0;
        return true;
    }
    // Plain integers skip the formula, whose result is a float: 16777217 would come back as
    // 16777216.
    if (ParseWholeInt(text, value))
        return true;

    CConstantFormulaBuilder builder;
    std::unique_ptr<Math::IConstant> constant(builder.Build(text));
    Core::CCharString message;
    message.Format("Line %d:'", static_cast<int>(CurrentLine()));
    message.Append(text);
    if (!constant)
    {
        message.Append("' is an invalid formula.");
        Log(Core::IMessageLog::eError, message);
        return false;
    }
    const float result = constant->GetValue();
    // Both bounds are exact floats: -2147483648 is accepted and 2147483648 is not, so the cast
    // below stays defined.
    if (!std::isfinite(result) || result < -2147483648.0f || result >= 2147483648.0f)
    {
        message.Append("' does not give a whole number in the 32-bit range.");
        Log(Core::IMessageLog::eError, message);
        return false;
    }
    // The cast cuts towards zero: 3.5 gives 3 and -3.5 gives -3.
    value = static_cast<int32_t>(result);
    return true;
}

bool CSkinParser::OnInclude(const Containers::IConstNamedAttributes& attributes)
{
    const char* file = attributes.GetAttribute("file");
    const Core::CCharString path = file ? ResolvePath(file) : Core::CCharString();
    return ReadFile(path.GetText());
}

bool CSkinParser::OnIncludeOnce(const Containers::IConstNamedAttributes& attributes)
{
    const char* file = attributes.GetAttribute("file");
    const Core::CCharString path = file ? ResolvePath(file) : Core::CCharString();
    // The key is the resolved path, so two spellings that resolve alike count as one. OnInclude
    // does not record its files here.
    if (m_includedOnce.count(path))
        return true;
    // Recorded before reading, so that a file that includes itself this way is not entered again.
    m_includedOnce.insert(path);
    return ReadFile(path.GetText());
}

bool CSkinParser::OnDefineOpen(const Containers::IConstNamedAttributes&)
{
    m_defineMode = true;
    return true;
}

bool CSkinParser::OnDefineClose()
{
    m_defineMode = false;
    return true;
}

bool CSkinParser::OnUndefineOpen(const Containers::IConstNamedAttributes&)
{
    m_undefineMode = true;
    return true;
}

bool CSkinParser::OnUndefineClose()
{
    m_undefineMode = false;
    return true;
}

bool CSkinParser::OnTemplateOpen(const Containers::IConstNamedAttributes& attributes)
{
    // Raised even when the recorder returns false; OnTemplateClose lowers it.
    m_templateRecording = true;
    return m_templateRecorder.OnTemplateOpen(attributes);
}

bool CSkinParser::OnTemplateClose()
{
    m_templateRecorder.OnTemplateClose();
    m_templateRecording = false;
    return true;
}

bool CSkinParser::OnVariable(const Containers::IConstNamedAttributes& attributes)
{
    const char* idText = attributes.GetAttribute("id");
    if (!idText || !*idText)
    {
        Log(Core::IMessageLog::eError,
            Core::CCharString("mandatory id for VARIABLE attribute empty or missing"));
        return false;
    }
    const Core::CCharString id(idText);
    if (m_variables.GetAttribute(id.GetText()))
    {
        // Override silences the warning and nothing more: the new definition goes ahead either
        // way.
        const char* override = attributes.GetAttribute("override");
        if (!override || Core::CCharString(override) != "true")
        {
            Core::CCharString text(id);
            text.Append(" variable already in use. New definition will overwrite previous one.");
            Log(Core::IMessageLog::eWarning, text);
        }
    }
    // A formula wins over a value given beside it.
    const char* formula = attributes.GetAttribute("formula");
    if (!formula)
    {
        const char* value = attributes.GetAttribute("value");
        m_variables.SetAttribute(id.GetText(), value ? value : "");
        return true;
    }
    CConstantFormulaBuilder builder;
    std::unique_ptr<Math::IConstant> constant(builder.Build(formula));
    // On failure the earlier value, if there was one, stays in place.
    if (!constant)
    {
        Core::CCharString text(id);
        text.Append(":'");
        text.Append(formula);
        text.Append("' is an invalid formula.");
        Log(Core::IMessageLog::eError, text);
        return false;
    }
    // Computed once, here: the variable stores the resulting text, not the formula.
    m_variables.SetAttribute(id.GetText(), FormatVariableValue(constant->GetValue()).GetText());
    return true;
}

bool CSkinParser::OnLocalVariable(const Containers::IConstNamedAttributes& attributes)
{
    const char* idText = attributes.GetAttribute("id");
    const Core::CCharString id(idText);
    // Looked up before OnVariable, which would itself make the id exist. A variable that was
    // already there is overwritten but not listed as local, so it keeps its new value beyond this
    // scope.
    const bool existed = idText && m_variables.GetAttribute(idText);
    const bool result = OnVariable(attributes);
    // Filed one level below the current depth, 4 when this element is at 5, which ties the
    // variable to the enclosing element.
    if (!existed && idText && *idText)
        m_localVariables.push_back({m_elementDepth - 1, id});
    return result;
}

bool CSkinParser::OnScript(const Containers::IConstNamedAttributes& attributes)
{
    if (!attributes.GetAttribute("src"))
    {
        Log(Core::IMessageLog::eError, Core::CCharString("SCRIPT: missing mandatory src attribute."));
        return false;
    }
    // A script is skipped, not run, and does not fail the element.
    Log(Core::IMessageLog::eWarning, Core::CCharString("SCRIPT: current engine does not supports scripts."));
    return true;
}

bool CSkinParser::OnRepeatOpen(const Containers::IConstNamedAttributes& attributes)
{
    bool result = true;
    int32_t count = 0;
    int32_t start = 0;
    // A bad count or start becomes 0 and fails the element, yet recording still begins below, so
    // that the body is captured and the close finds an open recording.
    if (!GetIntOrFormulaAttribute(attributes, "count", count))
    {
        count = 0;
        result = false;
    }
    if (!GetIntOrFormulaAttribute(attributes, "start", start))
    {
        start = 0;
        result = false;
    }
    if (count > SSkinParserLimits::maxRepeatCount)
    {
        Core::CCharString text;
        text.Format("REPEAT: count %d is above the limit of %d.", static_cast<int>(count),
                    static_cast<int>(SSkinParserLimits::maxRepeatCount));
        Log(Core::IMessageLog::eError, text);
        count = 0;
        result = false;
    }
    const char* indexList = attributes.GetAttribute("index_list");
    if (indexList && attributes.GetAttribute("count"))
        Log(Core::IMessageLog::eWarning,
            Core::CCharString("REPEAT: index_list attribute overrides count attribute"));

    // The body is recorded as a template under a fixed id, which OnRepeatClose uses to take it out
    // again.
    m_repeatRecording = true;
    Containers::CNamedAttributes id;
    id.SetAttribute("id", "RepeatTemplate");
    m_repeatRecorder.OnTemplateOpen(id);

    const char* indexName = attributes.GetAttribute("index_name");
    m_repeatCount = count;
    m_repeatStart = start;
    m_repeatIndexList.Assign(indexList ? indexList : "");
    m_repeatIndexName.Assign(indexName ? indexName : "index");
    return result;
}

bool CSkinParser::OnRepeatClose()
{
    m_repeatRecorder.OnTemplateClose();
    m_repeatRecording = false;
    std::unique_ptr<IParsedTemplate> recorded(m_repeatRecorder.GetTemplates().Remove("RepeatTemplate"));

    // Copied out and cleared before the replay, because a REPEAT inside the body goes through the
    // same members and recorder.
    const int32_t count = m_repeatCount;
    // 64 bits wide, so that start 2147483647 plus 1 gives 2147483648 instead of overflowing.
    const int64_t start = m_repeatStart;
    const Core::CCharString indexList(m_repeatIndexList);
    const Core::CCharString indexName(m_repeatIndexName);
    m_repeatRecorder.Clear();
    m_repeatCount = 0;
    m_repeatStart = 0;
    m_repeatIndexList.Assign("");
    m_repeatIndexName.Assign("");

    if (!recorded)
        return true;

    bool result = true;
    int32_t iterations = 0;
    // One iteration; false when the parse must stop.
    auto iterate = [&](const char* value)
    {
        // OnRepeatOpen checks count alone; this also bounds the pieces of an index list. With a
        // limit of N, pass N + 1 logs the error and ends the loop.
        if (iterations++ >= SSkinParserLimits::maxRepeatCount)
        {
            Core::CCharString text;
            text.Format("REPEAT: more than %d iterations.",
                        static_cast<int>(SSkinParserLimits::maxRepeatCount));
            Log(Core::IMessageLog::eError, text);
            result = false;
            return false;
        }
        if (!Spend(1, 0) || !EnterElement())
            return false;
        Containers::CNamedAttributes parameters;
        parameters.SetAttribute(indexName.GetText(), value);
        std::unique_ptr<IParsedTemplateInstance> instance(recorded->Instantiate(parameters, *this));
        // Undoes EnterElement before the locals are unwound, so that the next pass begins at the
        // same depth.
        --m_elementDepth;
        UnwindLocalVariables();
        return !m_aborted;
    };

    if (indexList.IsEmpty())
    {
        // A start of 3 and a count of 2 replay the body with "3" and "4"; a count of 0 or less
        // replays nothing.
        for (int32_t i = 0; i < count; ++i)
        {
            Core::CCharString value;
            value.Format("%lld", static_cast<long long>(start + i));
            if (!iterate(value.GetText()))
                break;
        }
    }
    else
    {
        // With a list, count and start play no part: "a;b" replays the body with "a" and then "b".
        Core::CStringTokenizer pieces(indexList, ';');
        for (pieces.First(); !pieces.IsEnd(); pieces.Next())
            if (!iterate(pieces.GetText()))
                break;
    }
    return result && !m_aborted;
}

} // namespace Orvel::SkinEngine
