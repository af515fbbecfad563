#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "Orvel/Containers/NamedAttributes.h"
#include "Orvel/Core/CharString.h"
#include "Orvel/Core/MessageLog.h"
#include "Orvel/Serialization/Serializable.h"
#include "Orvel/SkinEngine/ParserElementHandler.h"

namespace Orvel::SkinEngine
{

// The deepest element nesting a recording keeps and a stored recording may
// hold; deeper content is refused, so replays never recurse without bound.
constexpr int32_t kMaxRecordingDepth = 1024;

// A paused replay of a template: its content up to the inner-content mark
// has been replayed.
class IParsedTemplateInstance
{
public:
    // Continues the replay; true when it is complete.
    virtual bool Resume() = 0;
    virtual ~IParsedTemplateInstance() {}
};

// A recorded piece of element content that can be replayed through an
// element handler.
class IParsedTemplate
{
public:
    // Replays the content with the recording's default parameters overridden
    // by 'parameters'. Returns null when the replay completed, else the paused
    // instance (owned by the caller), which the caller resumes later.
    virtual IParsedTemplateInstance* Instantiate(const Containers::IConstNamedAttributes& parameters,
                                                 IParserElementHandler& handler) = 0;
    // The number of replays of this template running now, one inside another.
    virtual int32_t GetInstantiationDepth() const = 0;
    virtual ~IParsedTemplate() {}
};

// Templates by name.
class IParsedTemplatesMap
{
public:
    // The template of that name (the map keeps it), or null.
    virtual IParsedTemplate* Find(const char* name) = 0;
    // Takes the template out of the map (the caller deletes it), or null.
    virtual IParsedTemplate* Remove(const char* name) = 0;
    virtual ~IParsedTemplatesMap() {}
};

class CParsedTemplateNodeInstance;

// One recorded element: its name, its attributes as recorded (references not
// replaced) and its children in order.
class CTemplateNode : public virtual Serialization::ISerializable
{
public:
    CTemplateNode();
    CTemplateNode(const char* name, const Containers::IConstNamedAttributes& attributes);
    CTemplateNode(const CTemplateNode&) = delete;
    CTemplateNode& operator=(const CTemplateNode&) = delete;
    ~CTemplateNode() override;

    // Starts the replay of this node: null when it completed, else the paused
    // replay (owned by the caller).
    virtual CParsedTemplateNodeInstance* CreateInstance(const Containers::IConstNamedAttributes& parameters,
                                                        IParserElementHandler& handler);

    const Core::CCharString& GetName() const { return m_name; }
    const Containers::CNamedAttributes& GetAttributes() const { return m_attributes; }
    int GetChildCount() const { return static_cast<int>(m_children.size()); }
    CTemplateNode* GetChild(int index) const { return m_children[size_t(index)].get(); }
    // Appends a child (owned from now on).
    void AddChild(CTemplateNode* child);

    // "name", "attributes", "childrenCount", "child0", "child1", ...
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Children are read back as plain nodes; children that fail are dropped
    // and make the result false. Nesting deeper than kMaxRecordingDepth fails.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

protected:
    Core::CCharString m_name;
    Containers::CNamedAttributes m_attributes;
    std::vector<std::unique_ptr<CTemplateNode>> m_children;
};

// The recorded TEMPLATE or REPEAT element: its name is the template's id, its
// attributes are the default parameters, its children the content.
class CTemplateRootNode : public CTemplateNode, public virtual IParsedTemplate
{
public:
    CTemplateRootNode();
    CTemplateRootNode(const char* name, const Containers::IConstNamedAttributes& attributes);

    IParsedTemplateInstance* Instantiate(const Containers::IConstNamedAttributes& parameters,
                                         IParserElementHandler& handler) override;
    int32_t GetInstantiationDepth() const override { return m_instantiationDepth; }

    // Maintained by the running replays of this template.
    void EnterReplay() { ++m_instantiationDepth; }
    void LeaveReplay() { --m_instantiationDepth; }

private:
    int32_t m_instantiationDepth;
};

// A recorded TEMPLATE_INNER_CONTENT: the place of an instance's own content.
class CTemplateContentNode : public CTemplateNode
{
public:
    CTemplateContentNode(const char* name, const Containers::IConstNamedAttributes& attributes);
    CParsedTemplateNodeInstance* CreateInstance(const Containers::IConstNamedAttributes& parameters,
                                                IParserElementHandler& handler) override;
};

// The replay of one node.
class CParsedTemplateNodeInstance
{
public:
    CParsedTemplateNodeInstance(IParserElementHandler& handler, CTemplateNode& node);
    CParsedTemplateNodeInstance(const CParsedTemplateNodeInstance&) = delete;
    CParsedTemplateNodeInstance& operator=(const CParsedTemplateNodeInstance&) = delete;
    virtual ~CParsedTemplateNodeInstance();
    // Replays (the first call opens the node) until complete or paused by an
    // inner-content mark; true when the node's replay is complete.
    virtual bool Replay(const Containers::IConstNamedAttributes& parameters);

protected:
    // Replays the pending child and the following children until one pauses;
    // true when nothing is pending afterwards.
    bool ReplayChildren(const Containers::IConstNamedAttributes& parameters);

    IParserElementHandler* m_handler;
    CTemplateNode* m_node;
    int m_position;
    std::unique_ptr<CParsedTemplateNodeInstance> m_pending;
    bool m_opened;
};

// The replay of an inner-content mark: it pauses every replay above it.
class CParsedTemplateContentNodeInstance : public CParsedTemplateNodeInstance
{
public:
    using CParsedTemplateNodeInstance::CParsedTemplateNodeInstance;
    bool Replay(const Containers::IConstNamedAttributes& parameters) override;
};

// The replay of a whole template with its parameters.
class CParsedTemplateRootNodeInstance : public CParsedTemplateNodeInstance,
                                        public virtual IParsedTemplateInstance
{
public:
    // The parameters are the root's defaults, overridden by 'parameters'.
    CParsedTemplateRootNodeInstance(IParserElementHandler& handler, CTemplateRootNode& root,
                                    const Containers::IConstNamedAttributes& parameters);
    bool Resume() override;
    bool Replay(const Containers::IConstNamedAttributes& parameters) override;

private:
    CTemplateRootNode* m_root;
    Containers::CNamedAttributes m_parameters;
};

// The recorder of TEMPLATE, REPEAT and content recordings.
class CTemplateParser
{
public:
    // The templates of a recorder by name (exact names).
    class CTemplatesMap : public virtual IParsedTemplatesMap, public virtual Serialization::ISerializable
    {
    public:
        CTemplatesMap();
        CTemplatesMap(const CTemplatesMap&) = delete;
        CTemplatesMap& operator=(const CTemplatesMap&) = delete;
        ~CTemplatesMap() override;

        IParsedTemplate* Find(const char* name) override;
        IParsedTemplate* Remove(const char* name) override;
        CTemplateRootNode* FindRoot(const char* name);
        bool Contains(const char* name) const;
        // Stores 'root' (owned) under 'name', replacing a template of that name.
        void Add(const char* name, CTemplateRootNode* root);
        void Clear();
        int GetCount() const { return static_cast<int>(m_templates.size()); }

        // "itemsCount", then "item0", ...: named pointers with "name" and the
        // root node under "value".
        bool Serialize(Serialization::IWriteDataStream& stream) const override;
        bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    private:
        std::unordered_map<Core::CCharString, std::unique_ptr<CTemplateRootNode>> m_templates;
    };

    // 'templateElement': the name of the recording element ("TEMPLATE",
    // "REPEAT" or empty); 'innerContentElement': the inner-content mark or
    // null; messages go to 'log' (may be null).
    CTemplateParser(const char* templateElement, const char* innerContentElement, Core::IMessageLog* log);
    CTemplateParser(const CTemplateParser&) = delete;
    CTemplateParser& operator=(const CTemplateParser&) = delete;
    virtual ~CTemplateParser();

    // Starts recording the template named by "id".
    virtual bool OnTemplateOpen(const Containers::IConstNamedAttributes& attributes);
    // Ends the recording of the template.
    virtual bool OnTemplateClose();
    // Records an element start. False when the element lies deeper than
    // kMaxRecordingDepth: it is not recorded (its end is still expected).
    virtual bool OnElementOpen(const char* name, const Containers::IConstNamedAttributes& attributes);
    virtual void OnElementClose(const char* name);
    // A new root named 'name' with the attributes minus "id" goes into the
    // map and onto the element stack.
    virtual void CreateTemplate(const char* name, const Containers::IConstNamedAttributes& attributes);

    // Deletes every template and forgets the recording in progress.
    void Clear();

    CTemplatesMap& GetTemplates() { return m_templates; }
    const CTemplatesMap& GetTemplates() const { return m_templates; }
    // The number of open recorded elements, the root included.
    int GetStackSize() const { return static_cast<int>(m_stack.size()) + m_droppedDepth; }
    int32_t GetNestingCount() const { return m_nestingCount; }
    const Core::CCharString& GetTemplateElementName() const { return m_templateElement; }

private:
    CTemplatesMap m_templates;
    Core::IMessageLog* m_log;
    std::vector<CTemplateNode*> m_stack;
    Core::CCharString m_templateElement;
    Core::CCharString m_innerContentElement;
    bool m_innerContentUsed;
    int32_t m_nestingCount;
    // Open elements beyond the depth bound, not recorded.
    int32_t m_droppedDepth;
};

} // namespace Orvel::SkinEngine
