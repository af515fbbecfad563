/*
 * Checks a resizable collection that stores concrete elements in a dynamic vector and shows them
 * through an interface. GetElement and GetElements give the owner the concrete elements and the
 * vector itself, while GetAt gives readers interface pointers to the same objects. Copies can come
 * from another collection or from any vector of the interface whose elements are of the element
 * class. A second form, built on a non-copying vector, holds elements that cannot be copied or
 * assigned.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "Orvel/CoreUtilities/DynamicCollection.h"

using namespace Orvel::CoreUtilities;
using Orvel::Containers::TIConstVector;
using Orvel::Containers::TIVector;

namespace
{

class IConstSetting
{
public:
    virtual int GetValue() const = 0;
    virtual ~IConstSetting() {}
};

class CSetting : public virtual IConstSetting
{
public:
    CSetting() : value(0) {}
    explicit CSetting(int v) : value(v) {}
    int GetValue() const override { return value; }
    int value;
};

// Not assignable: only the non-copying vector can hold it.
class CFixed : public virtual IConstSetting
{
public:
    // The value 7 tells a properly constructed element from zeroed memory.
    CFixed() : value(7) {}
    CFixed(const CFixed&) = delete;
    CFixed& operator=(const CFixed&) = delete;
    int GetValue() const override { return value; }
    int value;
};

using Settings = TDynamicCollection<CSetting, IConstSetting>;
using FixedSettings =
    TDynamicCollection<CFixed, IConstSetting, TIVector<IConstSetting>,
                       Orvel::Core::TNCDynamicVector<CFixed, Orvel::Core::CStepGrowthStrategy>>;

// A plain vector of settings that are not held by a dynamic collection.
class CForeign : public virtual TIVector<IConstSetting>
{
public:
    // The items are real CSetting objects, though the vector shows them as IConstSetting; copying
    // them into the collection depends on that.
    CSetting items[3] = {CSetting(4), CSetting(5), CSetting(6)};
    int GetCount() const override { return 3; }
    const IConstSetting* GetAt(int i) const override { return &items[i]; }
    IConstSetting* GetAt(int i) override { return &items[i]; }
};

} // namespace

TEST(DynamicCollection, DefaultIsEmptyAndCountConstructsDefaults)
{
    Settings empty;
    EXPECT_EQ(empty.GetCount(), 0);
    EXPECT_EQ(empty.GetAt(0), nullptr);
    Settings three(3);
    ASSERT_EQ(three.GetCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(three.GetAt(i)->GetValue(), 0);
    // A negative count gives an empty collection.
    Settings negative(-2);
    EXPECT_EQ(negative.GetCount(), 0);
}

TEST(DynamicCollection, GetAtGivesTheElementInsideTheVector)
{
    Settings s(2);
    // Written through the concrete class, since the interface has no way to change the value.
    s.GetElement(1).value = 9;
    const TIConstVector<IConstSetting>& constFace = s;
    TIVector<IConstSetting>& face = s;
    EXPECT_EQ(constFace.GetAt(1), face.GetAt(1));
    // The same address proves that GetAt returns the stored element and not a copy. The cast makes
    // both sides interface pointers, which can differ from the element's own address because the
    // base is virtual.
    EXPECT_EQ(constFace.GetAt(1), static_cast<const IConstSetting*>(&s.GetElements()[1]));
    EXPECT_EQ(constFace.GetAt(1)->GetValue(), 9);
    EXPECT_EQ(face.GetAt(2), nullptr);
    EXPECT_EQ(face.GetAt(-1), nullptr);
}

TEST(DynamicCollection, OwnerResizesThroughTheVector)
{
    Settings s;
    s.GetElements().SetSize(2, true);
    s.GetElement(0).value = 1;
    s.GetElement(1).value = 2;
    // Growing from 2 to 3 keeps the values 1 and 2 and adds a default element with value 0.
    s.SetSize(3);
    ASSERT_EQ(s.GetCount(), 3);
    // The copying vector keeps what still fits.
    EXPECT_EQ(s.GetAt(0)->GetValue(), 1);
    EXPECT_EQ(s.GetAt(1)->GetValue(), 2);
    EXPECT_EQ(s.GetAt(2)->GetValue(), 0);
}

TEST(DynamicCollection, CopyHoldsEqualButDistinctElements)
{
    Settings a(2);
    a.GetElement(0).value = 3;
    a.GetElement(1).value = 4;
    Settings b(a);
    ASSERT_EQ(b.GetCount(), 2);
    EXPECT_NE(b.GetAt(0), a.GetAt(0));
    EXPECT_EQ(b.GetAt(0)->GetValue(), 3);
    EXPECT_EQ(b.GetAt(1)->GetValue(), 4);
    // Changing the copy must leave the source at 3.
    b.GetElement(0).value = 30;
    EXPECT_EQ(a.GetAt(0)->GetValue(), 3);

    Settings c(5);
    // The target shrinks from 5 elements to the 2 of its source.
    c = a;
    EXPECT_EQ(c.GetCount(), 2);
    EXPECT_EQ(c.GetAt(1)->GetValue(), 4);
}

TEST(DynamicCollection, CopiesAnyVectorOfItsElementClass)
{
    CForeign foreign;
    Settings s(foreign);
    ASSERT_EQ(s.GetCount(), 3);
    EXPECT_EQ(s.GetAt(2)->GetValue(), 6);
    Settings t(1);
    // The cast selects assignment from the interface, which takes the count from 1 to 3.
    t = static_cast<const TIConstVector<IConstSetting>&>(foreign);
    ASSERT_EQ(t.GetCount(), 3);
    EXPECT_EQ(t.GetAt(0)->GetValue(), 4);
    // Assigning a collection to itself through the interface changes nothing.
    t = static_cast<const TIConstVector<IConstSetting>&>(t);
    // Had the collection emptied itself before reading its source, the count would be 0 here.
    EXPECT_EQ(t.GetCount(), 3);
    EXPECT_EQ(t.GetAt(1)->GetValue(), 5);
}

TEST(DynamicCollection, NonCopyingFormHoldsUnassignableElements)
{
    // Copying has to be ruled out at compile time, because the elements have no copy constructor.
    static_assert(!std::is_copy_constructible_v<FixedSettings>);
    FixedSettings f(2);
    ASSERT_EQ(f.GetCount(), 2);
    EXPECT_EQ(f.GetAt(1)->GetValue(), 7);
    // Resizing has to work without copying or assigning an element; the last one reads 7 because
    // it is default constructed.
    f.SetSize(4);
    EXPECT_EQ(f.GetCount(), 4);
    EXPECT_EQ(f.GetAt(3)->GetValue(), 7);
}
