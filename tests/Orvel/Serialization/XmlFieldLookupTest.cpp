// Field lookup on levels with many fields: whatever way a stream finds its
// fields, the result is the first matching child element in document order,
// through duplicates, interleaved writes and removals, and other streams over
// the same element.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "Orvel/Serialization/XmlDataObject.h"

using namespace Orvel::Serialization;

namespace
{

// Above the number of children that a stream searches one by one.
constexpr int32_t ManyFields = 100;

std::string ReadStringField(const IReadDataStream& stream, const char* name)
{
    char* text = nullptr;
    if (!stream.ReadString(name, text))
        return "<absent>";
    std::string result(text);
    delete[] text;
    return result;
}

bool LoadText(CXmlDataObject& xml, const std::string& text)
{
    return xml.LoadFromText(text.data(), static_cast<int32_t>(text.size()));
}

const char* KeyOf(const TiXmlElement* child, int32_t mode)
{
    return mode == CXmlBaseDataObject::TypedElements ? child->Attribute("name") : child->Value();
}

// The first matching child, found by walking the children.
const TiXmlElement* ReferenceFind(const TiXmlElement* level, int32_t mode, const char* name)
{
    for (const TiXmlElement* child = level->FirstChildElement(); child; child = child->NextSiblingElement())
    {
        const char* key = KeyOf(child, mode);
        if (key && std::strcmp(key, name) == 0)
            return child;
    }
    return nullptr;
}

// What ReadString gives for the name, from the reference walk.
std::string ReferenceString(const TiXmlElement* level, int32_t mode, const char* name)
{
    const char* attribute = mode == CXmlBaseDataObject::Attributes ? level->Attribute(name) : nullptr;
    const TiXmlElement* field = ReferenceFind(level, mode, name);
    if (!attribute && !field)
        return "<absent>";
    if (mode == CXmlBaseDataObject::Attributes)
        return attribute ? attribute : "";
    const TiXmlNode* first = field->FirstChild();
    return (first && first->ToText()) ? first->Value() : "";
}

// A child in the layout of the mode, holding text.
void AppendChild(TiXmlElement& level, int32_t mode, const std::string& name, const std::string& text)
{
    TiXmlElement* child =
        new TiXmlElement(mode == CXmlBaseDataObject::TypedElements ? "STRING" : name.c_str());
    if (mode == CXmlBaseDataObject::TypedElements)
        child->SetAttribute("name", name.c_str());
    child->LinkEndChild(new TiXmlText(text.c_str()));
    level.LinkEndChild(child);
}

// Reads nothing; notes the element of the level it was given.
class CElementProbe : public virtual IDeSerialize
{
public:
    const TiXmlElement* element = nullptr;
    bool DeSerialize(const IReadDataStream& stream) override
    {
        const auto* xml = dynamic_cast<const CXmlBaseDataObject*>(&stream);
        element = xml ? xml->GetElement() : nullptr;
        return true;
    }
};

// The field element that the stream finds for the name (through ReadObject).
const TiXmlElement* FoundBy(const IReadDataStream& stream, const char* name)
{
    CElementProbe probe;
    return stream.ReadObject(name, probe) ? probe.element : nullptr;
}

const TiXmlElement* ChildAt(const TiXmlElement& level, int32_t position)
{
    const TiXmlElement* child = level.FirstChildElement();
    for (int32_t i = 0; child && i < position; ++i)
        child = child->NextSiblingElement();
    return child;
}

class CPoint : public virtual ISerializable
{
public:
    int32_t x = 0;
    int32_t y = 0;
    bool Serialize(IWriteDataStream& stream) const override
    {
        bool result = stream.WriteInt("x", x);
        return stream.WriteInt("y", y) && result;
    }
    bool DeSerialize(const IReadDataStream& stream) override
    {
        bool result = stream.ReadInt("x", x);
        return stream.ReadInt("y", y) && result;
    }
};

// A stored container of ints with many items, on a level of its own.
class CIntList : public virtual ISerializable
{
public:
    std::vector<int32_t> items;
    bool Serialize(IWriteDataStream& stream) const override
    {
        bool result = stream.WriteInt("itemsCount", static_cast<int32_t>(items.size()));
        for (size_t i = 0; i < items.size(); ++i)
            result = stream.WriteInt(("items" + std::to_string(i)).c_str(), items[i]) && result;
        return result;
    }
    bool DeSerialize(const IReadDataStream& stream) override
    {
        int32_t count = 0;
        if (!stream.ReadInt("itemsCount", count) || count < 0 || count > 1000000)
            return false;
        items.assign(static_cast<size_t>(count), -1);
        bool result = true;
        for (int32_t i = 0; i < count; ++i)
            result = stream.ReadInt(("items" + std::to_string(i)).c_str(), items[static_cast<size_t>(i)]) &&
                     result;
        return result;
    }
};

const int32_t AllModes[] = {CXmlBaseDataObject::NamedElements, CXmlBaseDataObject::TypedElements,
                            CXmlBaseDataObject::Attributes};

} // namespace

TEST(XmlFieldLookup, FirstOfDuplicateFieldsWinsUntilRemoved)
{
    for (const int32_t mode : AllModes)
    {
        SCOPED_TRACE(mode);
        // Three fields "dup" spread over a long level, the first one late.
        TiXmlElement level("level");
        for (int32_t i = 0; i < ManyFields; ++i)
        {
            const bool dup = i == 60 || i == 70 || i == ManyFields - 1;
            AppendChild(level, mode, dup ? "dup" : "f" + std::to_string(i), std::to_string(i));
        }
        const TiXmlElement* second = ChildAt(level, 70);
        const TiXmlElement* third = ChildAt(level, ManyFields - 1);
        const TiXmlElement* f98 = ChildAt(level, 98);
        CXmlBaseDataObject stream(&level, mode);
        EXPECT_EQ(FoundBy(stream, "f5"), ChildAt(level, 5));
        EXPECT_EQ(FoundBy(stream, "dup"), ChildAt(level, 60));
        EXPECT_EQ(FoundBy(stream, "f70"), nullptr);
        EXPECT_TRUE(stream.RemoveField("dup"));
        EXPECT_EQ(FoundBy(stream, "dup"), second);
        // A rewrite removes the first and appends after the last.
        EXPECT_TRUE(stream.WriteString("dup", "new"));
        EXPECT_EQ(FoundBy(stream, "dup"), third);
        EXPECT_TRUE(stream.RemoveField("dup"));
        if (mode == CXmlBaseDataObject::Attributes)
        {
            // The value went into an attribute.
            EXPECT_EQ(FoundBy(stream, "dup"), nullptr);
            EXPECT_EQ(ReadStringField(stream, "dup"), "<absent>");
        }
        else
        {
            EXPECT_EQ(FoundBy(stream, "dup"), level.LastChild());
            EXPECT_EQ(ReadStringField(stream, "dup"), "new");
            EXPECT_TRUE(stream.RemoveField("dup"));
        }
        EXPECT_EQ(FoundBy(stream, "dup"), nullptr);
        EXPECT_FALSE(stream.HasField("dup"));
        EXPECT_EQ(FoundBy(stream, "f98"), f98);
        EXPECT_EQ(ReadStringField(stream, "f98"), mode == CXmlBaseDataObject::Attributes ? "" : "98");
    }
}

TEST(XmlFieldLookup, DuplicatesInALoadedDocument)
{
    std::string text = "<Preset>";
    for (int32_t i = 0; i < ManyFields; ++i)
        text +=
            "<a" + std::to_string(i % 10) + ">" + std::to_string(i) + "</a" + std::to_string(i % 10) + ">";
    text += "</Preset>";
    CXmlDataObject xml("Preset");
    ASSERT_TRUE(LoadText(xml, text));
    EXPECT_EQ(ReadStringField(xml, "b"), "<absent>");
    for (int32_t round = 0; round < ManyFields / 10; ++round)
    {
        for (int32_t k = 0; k < 10; ++k)
        {
            const std::string name = "a" + std::to_string(k);
            EXPECT_EQ(ReadStringField(xml, name.c_str()), std::to_string(round * 10 + k));
            EXPECT_TRUE(xml.RemoveField(name.c_str()));
        }
    }
    EXPECT_FALSE(xml.HasField("a0"));
    EXPECT_EQ(xml.GetElement()->FirstChildElement(), nullptr);
}

TEST(XmlFieldLookup, RandomWritesReadsAndRemovalsMatchTheWalkOverTheChildren)
{
    std::mt19937 random(20240611);
    for (const int32_t mode : AllModes)
    {
        SCOPED_TRACE(mode);
        TiXmlElement level("level");
        // Names from a small set, so that fields are duplicated, replaced,
        // removed and missed.
        const auto randomName = [&random] { return "n" + std::to_string(random() % 90); };
        for (int32_t i = 0; i < 150; ++i)
            AppendChild(level, mode, randomName(), "start" + std::to_string(i));
        for (int32_t i = 0; i < 20; ++i)
        {
            // Children without a name (found only by tag) and other nodes.
            level.LinkEndChild(new TiXmlElement("n" + std::to_string(i)));
            level.LinkEndChild(new TiXmlComment("c"));
        }
        // A second stream over the same element, of the next mode.
        const int32_t otherMode = (mode + 1) % 3;
        CXmlBaseDataObject stream(&level, mode);
        CXmlBaseDataObject other(&level, otherMode);
        for (int32_t step = 0; step < 3000; ++step)
        {
            CXmlBaseDataObject& acting = random() % 4 == 0 ? other : stream;
            const std::string name = randomName();
            const uint32_t action = random() % 100;
            if (action < 35)
                EXPECT_TRUE(acting.WriteString(name.c_str(), ("v" + std::to_string(step)).c_str()));
            else if (action < 45)
            {
                CPoint point;
                point.x = step;
                EXPECT_TRUE(acting.WriteObject(name.c_str(), point));
            }
            else if (action < 75)
                EXPECT_TRUE(acting.RemoveField(name.c_str()));
            else if (action == 75)
                acting.Clear();
            for (int32_t check = 0; check < 3; ++check)
            {
                const std::string probe = randomName();
                const char* p = probe.c_str();
                ASSERT_EQ(FoundBy(stream, p), ReferenceFind(&level, mode, p)) << "step " << step << ", " << p;
                ASSERT_EQ(ReadStringField(stream, p), ReferenceString(&level, mode, p)) << "step " << step;
                ASSERT_EQ(FoundBy(other, p), ReferenceFind(&level, otherMode, p))
                    << "step " << step << ", " << p;
                ASSERT_EQ(ReadStringField(other, p), ReferenceString(&level, otherMode, p))
                    << "step " << step;
            }
        }
    }
}

TEST(XmlFieldLookup, NestedObjectsOnLongLevels)
{
    for (const int32_t mode : AllModes)
    {
        SCOPED_TRACE(mode);
        TiXmlElement root("root");
        CXmlBaseDataObject stream(&root, mode);
        CIntList list;
        for (int32_t i = 0; i < 500; ++i)
            list.items.push_back(i * 7);
        std::vector<CPoint> points(ManyFields);
        for (int32_t i = 0; i < ManyFields; ++i)
        {
            points[static_cast<size_t>(i)].x = i;
            points[static_cast<size_t>(i)].y = -i;
            EXPECT_TRUE(
                stream.WriteObject(("p" + std::to_string(i)).c_str(), points[static_cast<size_t>(i)]));
        }
        EXPECT_TRUE(stream.WriteObject("list", list));

        CIntList listBack;
        EXPECT_TRUE(stream.ReadObject("list", listBack));
        EXPECT_EQ(listBack.items, list.items);
        for (int32_t i = ManyFields - 1; i >= 0; --i)
        {
            CPoint back;
            EXPECT_TRUE(stream.ReadObject(("p" + std::to_string(i)).c_str(), back));
            EXPECT_EQ(back.x, i);
            EXPECT_EQ(back.y, -i);
        }
        // A rewritten nested object replaces the old one.
        points[3].x = 333;
        EXPECT_TRUE(stream.WriteObject("p3", points[3]));
        CPoint back;
        EXPECT_TRUE(stream.ReadObject("p3", back));
        EXPECT_EQ(back.x, 333);
        EXPECT_TRUE(stream.RemoveField("p3"));
        EXPECT_FALSE(stream.ReadObject("p3", back));
        EXPECT_TRUE(stream.ReadObject("p4", back));
        EXPECT_EQ(back.x, 4);
    }
}

TEST(XmlFieldLookup, TypedLookupFollowsNameAttributesChangedByAnotherStream)
{
    TiXmlElement level("level");
    for (int32_t i = 0; i < ManyFields; ++i)
        AppendChild(level, CXmlBaseDataObject::TypedElements, "f" + std::to_string(i), std::to_string(i));
    CXmlBaseDataObject typed(&level, CXmlBaseDataObject::TypedElements);
    CXmlBaseDataObject named(&level, CXmlBaseDataObject::NamedElements);
    EXPECT_EQ(ReadStringField(typed, "f80"), "80");
    EXPECT_EQ(ReadStringField(named, "STRING"), "0");

    // An attribute-mode stream over one field changes that field's name.
    TiXmlElement* field = level.FirstChildElement();
    for (int32_t i = 0; i < 50; ++i)
        field = field->NextSiblingElement();
    CXmlBaseDataObject attributes(field, CXmlBaseDataObject::Attributes);
    EXPECT_TRUE(attributes.WriteString("name", "renamed"));
    EXPECT_EQ(ReadStringField(typed, "f50"), "<absent>");
    EXPECT_EQ(ReadStringField(typed, "renamed"), "50");
    EXPECT_TRUE(attributes.WriteString("name", "f0"));
    EXPECT_EQ(ReadStringField(typed, "f0"), "0");
    EXPECT_TRUE(typed.RemoveField("f0"));
    EXPECT_EQ(ReadStringField(typed, "f0"), "50");
    EXPECT_TRUE(attributes.RemoveField("name"));
    EXPECT_EQ(ReadStringField(typed, "f0"), "<absent>");
    EXPECT_TRUE(attributes.WriteString("name", "back"));
    EXPECT_EQ(ReadStringField(typed, "back"), "50");
    attributes.Clear();
    EXPECT_EQ(ReadStringField(typed, "back"), "<absent>");
    // The tags did not change.
    EXPECT_EQ(ReadStringField(named, "STRING"), "1");
    EXPECT_EQ(ReadStringField(typed, "f99"), "99");
}

TEST(XmlFieldLookup, ClearAndLoadsStartAfresh)
{
    CXmlDataObject xml("Preset");
    for (int32_t i = 0; i < ManyFields; ++i)
        EXPECT_TRUE(xml.WriteInt(("i" + std::to_string(i)).c_str(), i));
    int32_t value = -1;
    EXPECT_TRUE(xml.ReadInt("i99", value));
    EXPECT_EQ(value, 99);
    xml.Clear();
    EXPECT_FALSE(xml.HasField("i99"));
    EXPECT_TRUE(xml.WriteInt("i99", 1));
    EXPECT_TRUE(xml.ReadInt("i99", value));
    EXPECT_EQ(value, 1);

    std::string text = "<Other>";
    for (int32_t i = 0; i < ManyFields; ++i)
        text += "<j" + std::to_string(i) + ">" + std::to_string(i + 1000) + "</j" + std::to_string(i) + ">";
    text += "</Other>";
    ASSERT_TRUE(LoadText(xml, text));
    EXPECT_FALSE(xml.HasField("i99"));
    EXPECT_TRUE(xml.ReadInt("j99", value));
    EXPECT_EQ(value, 1099);
    EXPECT_FALSE(LoadText(xml, "<Other><j1>"));
    EXPECT_FALSE(xml.HasField("j99"));
    ASSERT_TRUE(LoadText(xml, text));
    EXPECT_TRUE(xml.ReadInt("j98", value));
    EXPECT_EQ(value, 1098);
}

// A field element that counts how often a walk over its level looks at it
// (TinyXML's sibling and child walks ask every node whether it is an element).
class CCountingElement : public TiXmlElement
{
public:
    CCountingElement(const char* tag, int64_t& visits) : TiXmlElement(tag), visits(visits) {}
    const TiXmlElement* ToElement() const override
    {
        ++visits;
        return this;
    }
    TiXmlElement* ToElement() override
    {
        ++visits;
        return this;
    }

private:
    int64_t& visits;
};

// A state chunk with one flat level of many items is read and rewritten in
// full without walking the level for every item: the elements of the level
// are looked at a number of times in proportion to the items, where a walk
// per item would look at them some count * count / 2 times.
TEST(XmlFieldLookup, LargeFlatDocument)
{
    constexpr int32_t count = 4000;
    // Building the index walks the level once; the first items are found by
    // walking before the index exists.
    constexpr int64_t visitLimit = 4 * int64_t(count) + int64_t(ManyFields) * ManyFields;
    for (const int32_t mode : {CXmlBaseDataObject::NamedElements, CXmlBaseDataObject::TypedElements})
    {
        SCOPED_TRACE(mode);
        const bool typed = mode == CXmlBaseDataObject::TypedElements;
        int64_t visits = 0;
        TiXmlElement level("Preset");
        const auto appendField = [&level, &visits, typed](const std::string& name, int32_t value)
        {
            TiXmlElement* field = new CCountingElement(typed ? "INTEGER" : name.c_str(), visits);
            if (typed)
                field->SetAttribute("name", name.c_str());
            field->LinkEndChild(new TiXmlText(std::to_string(value).c_str()));
            level.LinkEndChild(field);
        };
        appendField("itemsCount", count);
        for (int32_t i = 0; i < count; ++i)
            appendField("items" + std::to_string(i), i * 3);

        CXmlBaseDataObject stream(&level, mode);
        CIntList list;
        visits = 0;
        EXPECT_TRUE(list.DeSerialize(stream));
        EXPECT_LE(visits, visitLimit);
        ASSERT_EQ(list.items.size(), static_cast<size_t>(count));
        int32_t wrong = 0;
        for (int32_t i = 0; i < count; ++i)
            wrong += list.items[static_cast<size_t>(i)] != i * 3 ? 1 : 0;
        EXPECT_EQ(wrong, 0);

        // Every item rewritten in turn (each write replaces a counting
        // element), then read again.
        for (int32_t i = 0; i < count; ++i)
            list.items[static_cast<size_t>(i)] = count - i;
        visits = 0;
        EXPECT_TRUE(list.Serialize(stream));
        EXPECT_LE(visits, visitLimit);
        CIntList back;
        EXPECT_TRUE(back.DeSerialize(stream));
        EXPECT_EQ(back.items, list.items);
    }
}
