/*
 * Records element events as trees of nodes and plays them back through an element handler. During
 * recording, m_stack borrows pointers to the open nodes, while ownership runs from the templates
 * map through each root to its children, so opens and closes must arrive in pairs. Instantiate
 * walks a tree depth first; an inner-content mark leaves a chain of unfinished node instances,
 * each held in its parent's m_pending, and Resume runs down that chain to continue after the mark.
 * Serialize and DeSerialize store the trees under numbered keys.
 */
#include "Orvel/SkinEngine/TemplateParser.h"

#include "Orvel/Serialization/DataStream.h"
#include "Orvel/Serialization/NamedAttributesSerializer.h"
#include "Orvel/Serialization/NamedValue.h"
#include "Orvel/SkinEngine/Substitution.h"

namespace Orvel::SkinEngine
{

namespace
{
// Stored counts above this are refused as damaged.
const int32_t kMaxStoredItems = 1 << 20;

// Nesting of the node being read back, per thread.
thread_local int32_t t_readDepth = 0;

// Counts one nested DeSerialize call on this thread for as long as it lives, so early returns
// there also give the level back. The count rises before TooDeep looks at it: level 1024 passes,
// level 1025 is refused.
class CReadDepthGuard
{
public:
    CReadDepthGuard() { ++t_readDepth; }
    ~CReadDepthGuard() { --t_readDepth; }
    bool TooDeep() const { return t_readDepth > kMaxRecordingDepth; }
};
} // namespace

// ---- CTemplateNode ----------------------------------------------------------

CTemplateNode::CTemplateNode() = default;

CTemplateNode::CTemplateNode(const char* name, const Containers::IConstNamedAttributes& attributes)
    : m_name(name), m_attributes(attributes)
{
}

CTemplateNode::~CTemplateNode() = default;

void CTemplateNode::AddChild(CTemplateNode* child)
{
    m_children.emplace_back(child);
}

// Runs the first pass at once. A node that finishes is destroyed here and reported as null; a
// paused one is handed over, and the parent's ReplayChildren keeps it in m_pending.
CParsedTemplateNodeInstance*
CTemplateNode::CreateInstance(const Containers::IConstNamedAttributes& parameters,
                              IParserElementHandler& handler)
{
    auto instance = std::make_unique<CParsedTemplateNodeInstance>(handler, *this);
    if (instance->Replay(parameters))
        return nullptr;
    return instance.release();
}

bool CTemplateNode::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool ok = stream.WriteString("name", m_name.GetText());
    // The write stands left of "&& ok" so that it still runs after an earlier failure.
    ok = stream.WriteObject("attributes", Serialization::CNamedAttributesSerializer(&m_attributes)) && ok;
    ok = stream.WriteInt("childrenCount", static_cast<int32_t>(m_children.size())) && ok;
    for (size_t i = 0; i < m_children.size(); ++i)
    {
        Core::CCharString key;
        key.Format("child%d", static_cast<int>(i));
        ok = stream.WriteObject(key.GetText(), *m_children[i]) && ok;
    }
    return ok;
}

bool CTemplateNode::DeSerialize(const Serialization::IReadDataStream& stream)
{
    CReadDepthGuard depth;
    if (depth.TooDeep())
        return false;
    m_children.clear();
    bool ok = Serialization::TSerializableNamedValue<Core::CCharString>::ReadText(stream, "name", m_name);
    Serialization::CNamedAttributesDeSerializer attributes(&m_attributes);
    ok = stream.ReadObject("attributes", attributes) && ok;
    int32_t count = 0;
    if (!stream.ReadInt("childrenCount", count) || count < 0 || count > kMaxStoredItems)
        return false;
    for (int32_t i = 0; i < count; ++i)
    {
        Core::CCharString key;
        key.Format("child%d", i);
        auto child = std::make_unique<CTemplateNode>();
        if (stream.ReadObject(key.GetText(), *child))
            m_children.push_back(std::move(child));
        else
            ok = false;
    }
    return ok;
}

// ---- CTemplateRootNode ------------------------------------------------------

CTemplateRootNode::CTemplateRootNode() : m_instantiationDepth(0) {}

CTemplateRootNode::CTemplateRootNode(const char* name, const Containers::IConstNamedAttributes& attributes)
    : CTemplateNode(name, attributes), m_instantiationDepth(0)
{
}

IParsedTemplateInstance* CTemplateRootNode::Instantiate(const Containers::IConstNamedAttributes& parameters,
                                                        IParserElementHandler& handler)
{
    // The instance has its own parameter list but only points to the handler and this root, so
    // both must outlive a paused instance. The first Resume starts the replay.
    auto instance = std::make_unique<CParsedTemplateRootNodeInstance>(handler, *this, parameters);
    if (instance->Resume())
        return nullptr;
    return instance.release();
}

// ---- CTemplateContentNode ---------------------------------------------------

CTemplateContentNode::CTemplateContentNode(const char* name,
                                           const Containers::IConstNamedAttributes& attributes)
    : CTemplateNode(name, attributes)
{
}

CParsedTemplateNodeInstance* CTemplateContentNode::CreateInstance(const Containers::IConstNamedAttributes&,
                                                                  IParserElementHandler& handler)
{
    // Never null, so the parent sees a pending child and stops. Replay is called on it only in the
    // next pass and returns true at once, which lets the parent move on to the following sibling.
    return new CParsedTemplateContentNodeInstance(handler, *this);
}

// ---- instances --------------------------------------------------------------

CParsedTemplateNodeInstance::CParsedTemplateNodeInstance(IParserElementHandler& handler, CTemplateNode& node)
    : m_handler(&handler), m_node(&node), m_position(0), m_opened(false)
{
}

CParsedTemplateNodeInstance::~CParsedTemplateNodeInstance() = default;

// With children A, mark, B the first call replays A, stores the mark's instance in m_pending with
// m_position at 2 and returns false. The second call finishes the mark, replays B and returns
// true. A pending child that pauses again keeps the loop from starting, so siblings never overtake
// each other.
bool CParsedTemplateNodeInstance::ReplayChildren(const Containers::IConstNamedAttributes& parameters)
{
    if (m_pending && m_pending->Replay(parameters))
        m_pending.reset();
    while (!m_pending && m_position < m_node->GetChildCount())
    {
        CTemplateNode* child = m_node->GetChild(m_position++);
        m_pending.reset(child->CreateInstance(parameters, *m_handler));
    }
    return !m_pending;
}

// The open event goes out on the first pass only and the close event on the pass that completes
// the children, so whatever the handler receives during a pause falls between the two.
bool CParsedTemplateNodeInstance::Replay(const Containers::IConstNamedAttributes& parameters)
{
    if (!m_opened)
    {
        m_opened = true;
        // Substitution works on a copy: the recorded node keeps its $name$ references for the next
        // replay with other parameters.
        Containers::CNamedAttributes list(m_node->GetAttributes());
        bool tooLong = false;
        SubstituteAttributes(parameters, list, &tooLong);
        if (tooLong)
        {
            // The error sink is an optional interface of the handler. With or without it the
            // element is still opened below.
            if (auto* sink = dynamic_cast<IReplayErrorSink*>(m_handler))
            {
                Core::CCharString text("'");
                text.Append(m_node->GetName());
                text.Append("': template parameters expand the attribute values beyond the length limit.");
                sink->OnReplayError(text.GetText());
            }
        }
        m_handler->OnElementOpen(m_node->GetName().GetText(), list);
    }
    if (!ReplayChildren(parameters))
        return false;
    m_handler->OnElementClose(m_node->GetName().GetText());
    return true;
}

bool CParsedTemplateContentNodeInstance::Replay(const Containers::IConstNamedAttributes&)
{
    return true;
}

CParsedTemplateRootNodeInstance::CParsedTemplateRootNodeInstance(
    IParserElementHandler& handler, CTemplateRootNode& root,
    const Containers::IConstNamedAttributes& parameters)
    : CParsedTemplateNodeInstance(handler, root), m_root(&root), m_parameters(root.GetAttributes())
{
    // Defaults are already in the list and the caller's values go over them: a default size of 10
    // with 20 passed replays as 20.
    m_parameters.CopyAttributes(parameters);
}

bool CParsedTemplateRootNodeInstance::Resume()
{
    // The depth also covers resumed parts, so a template that instantiates
    // itself after its inner content stays bounded too.
    m_root->EnterReplay();
    // Calling this directly instead of the base Replay means the root sends no open or close event
    // of its own. LeaveReplay follows as soon as the pass returns, so a paused instance does not
    // count towards the depth.
    const bool complete = ReplayChildren(m_parameters);
    m_root->LeaveReplay();
    return complete;
}

bool CParsedTemplateRootNodeInstance::Replay(const Containers::IConstNamedAttributes&)
{
    return Resume();
}

// ---- CTemplateParser::CTemplatesMap ----------------------------------------

CTemplateParser::CTemplatesMap::CTemplatesMap() = default;

CTemplateParser::CTemplatesMap::~CTemplatesMap() = default;

CTemplateRootNode* CTemplateParser::CTemplatesMap::FindRoot(const char* name)
{
    auto found = m_templates.find(Core::CCharString(name));
    return found == m_templates.end() ? nullptr : found->second.get();
}

IParsedTemplate* CTemplateParser::CTemplatesMap::Find(const char* name)
{
    return FindRoot(name);
}

bool CTemplateParser::CTemplatesMap::Contains(const char* name) const
{
    return m_templates.find(Core::CCharString(name)) != m_templates.end();
}

IParsedTemplate* CTemplateParser::CTemplatesMap::Remove(const char* name)
{
    auto found = m_templates.find(Core::CCharString(name));
    if (found == m_templates.end())
        return nullptr;
    // Ownership must leave the map entry before erase, which would otherwise delete the root being
    // returned.
    CTemplateRootNode* root = found->second.release();
    m_templates.erase(found);
    return root;
}

void CTemplateParser::CTemplatesMap::Add(const char* name, CTemplateRootNode* root)
{
    m_templates[Core::CCharString(name)].reset(root);
}

void CTemplateParser::CTemplatesMap::Clear()
{
    m_templates.clear();
}

bool CTemplateParser::CTemplatesMap::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool ok = stream.WriteInt("itemsCount", static_cast<int32_t>(m_templates.size()));
    int32_t index = 0;
    for (const auto& entry : m_templates)
    {
        Serialization::TSerializableNamedPointer<CTemplateRootNode> item(entry.first.GetText(),
                                                                         entry.second.get());
        Core::CCharString key;
        key.Format("item%d", index++);
        ok = stream.WriteObject(key.GetText(), item) && ok;
    }
    return ok;
}

bool CTemplateParser::CTemplatesMap::DeSerialize(const Serialization::IReadDataStream& stream)
{
    Clear();
    int32_t count = 0;
    if (!stream.ReadInt("itemsCount", count) || count < 0 || count > kMaxStoredItems)
        return false;
    for (int32_t i = 0; i < count; ++i)
    {
        auto root = std::make_unique<CTemplateRootNode>();
        // The unique_ptr keeps the root while the item fills it, so a failed read deletes this
        // one; items added earlier stay in the map.
        Serialization::TSerializableNamedPointer<CTemplateRootNode> item(nullptr, root.get());
        Core::CCharString key;
        key.Format("item%d", i);
        if (!stream.ReadObject(key.GetText(), item))
            return false;
        Add(item.GetName().GetText(), root.release());
    }
    return true;
}

// ---- CTemplateParser --------------------------------------------------------

CTemplateParser::CTemplateParser(const char* templateElement, const char* innerContentElement,
                                 Core::IMessageLog* log)
    : m_log(log), m_templateElement(templateElement), m_innerContentElement(innerContentElement),
      m_innerContentUsed(false), m_nestingCount(0), m_droppedDepth(0)
{
}

CTemplateParser::~CTemplateParser() = default;

// False comes only together with a logged error. With no log, a missing or duplicate id gives
// true, but no root is pushed and m_stack stays as it was.
bool CTemplateParser::OnTemplateOpen(const Containers::IConstNamedAttributes& attributes)
{
    const char* id = attributes.GetAttribute("id");
    if (!id)
    {
        if (!m_log)
            return true;
        m_log->LogMessage(Core::IMessageLog::eError, "id attribute missing in template definition.", 0);
        return false;
    }
    if (m_templates.Contains(id))
    {
        if (!m_log)
            return true;
        Core::CCharString text("'");
        text.Append(id);
        text.Append("': ");
        text.Append("template already defined.");
        m_log->LogMessage(Core::IMessageLog::eError, text.GetText(), 0);
        return false;
    }
    CreateTemplate(id, attributes);
    return true;
}

void CTemplateParser::CreateTemplate(const char* name, const Containers::IConstNamedAttributes& attributes)
{
    // 'attributes' may hold 'name' itself: copy it before the list changes.
    const Core::CCharString id(name);
    Containers::CNamedAttributes parameters(attributes);
    // The id names the template and is dropped so that it does not become a default parameter.
    parameters.RemoveAttribute("id");
    auto* root = new CTemplateRootNode(id.GetText(), parameters);
    m_templates.Add(id.GetText(), root);
    m_stack.push_back(root);
}

bool CTemplateParser::OnTemplateClose()
{
    if (!m_stack.empty())
        m_stack.pop_back();
    m_innerContentUsed = false;
    return true;
}

bool CTemplateParser::OnElementOpen(const char* name, const Containers::IConstNamedAttributes& attributes)
{
    if (m_templateElement == name)
        ++m_nestingCount;
    if (m_stack.empty())
        return true;
    // Once an element is dropped, everything inside it is dropped too. With 1024 entries on the
    // stack, an open and its child raise m_droppedDepth to 2, and their two closes bring it back
    // to 0 before a close pops the stack again.
    if (m_droppedDepth > 0 || static_cast<int32_t>(m_stack.size()) >= kMaxRecordingDepth)
    {
        ++m_droppedDepth;
        return false;
    }

    CTemplateNode* node = nullptr;
    // A mark inside a nested template element is recorded as a plain node, so on replay it reaches
    // the handler as an ordinary element instead of pausing this template.
    if (!m_innerContentElement.IsEmpty() && m_innerContentElement == name && m_nestingCount == 0)
    {
        // With a log, a second mark is reported and falls through to a plain node; without one it
        // becomes another pausing mark.
        if (!m_innerContentUsed || !m_log)
        {
            node = new CTemplateContentNode(name, attributes);
            m_innerContentUsed = true;
        }
        else
        {
            Core::CCharString text("TEMPLATE_INNER_CONTENT");
            text.Append(": cannot be used multiple times within a TEMPLATE");
            m_log->LogMessage(Core::IMessageLog::eWarning, text.GetText(), 0);
        }
    }
    if (!node)
        node = new CTemplateNode(name, attributes);
    m_stack.back()->AddChild(node);
    m_stack.push_back(node);
    return true;
}

void CTemplateParser::OnElementClose(const char* name)
{
    // Dropped elements are the innermost open ones, so their closes are used up first.
    if (m_droppedDepth > 0)
        --m_droppedDepth;
    else if (!m_stack.empty())
        m_stack.pop_back();
    if (m_templateElement == name)
        --m_nestingCount;
}

void CTemplateParser::Clear()
{
    // The stack only borrows nodes that m_templates owns, so it is emptied together with them.
    m_stack.clear();
    m_templates.Clear();
    m_nestingCount = 0;
    m_innerContentUsed = false;
    m_droppedDepth = 0;
}

} // namespace Orvel::SkinEngine
