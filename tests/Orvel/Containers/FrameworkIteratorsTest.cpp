#include <gtest/gtest.h>

#include <list>
#include <memory>

#include "Orvel/Containers/Converters.h"
#include "Orvel/Containers/StdIterators.h"
#include "Orvel/Core/Ownership.h"
#include "Orvel/Core/Value.h"

using namespace Orvel::Containers;
using Orvel::Core::TIConstValue;
using Orvel::Core::TOwnership;
using Orvel::Core::TValue;

namespace
{

class IPart
{
public:
    virtual int GetNumber() const = 0;
    virtual ~IPart() {}
};

class CPart : public virtual IPart
{
public:
    explicit CPart(int n) : number(n) {}
    int GetNumber() const override { return number; }
    int number;
};

} // namespace

TEST(FrameworkIterators, ListOfValuesSeenThroughTheirConstFace)
{
    std::list<TValue<float>> values;
    values.emplace_back(1.5f);
    values.emplace_back(2.5f);
    std::unique_ptr<TIConstIterator<TIConstValue<float>>> it(
        new TStdConstIterator<TIConstValue<float>, std::list<TValue<float>>,
                              TPointerToRefConverter<TIConstValue<float>>>(&values));
    float sum = 0.0f;
    int n = 0;
    for (it->MoveFirst(); !it->IsEnd(); it->MoveNext(), ++n)
        sum += it->GetCurrent()->GetValue();
    EXPECT_EQ(n, 2);
    EXPECT_FLOAT_EQ(sum, 4.0f);
}

TEST(FrameworkIterators, ListOfOwnershipHoldersGivesTheHeldObjects)
{
    CPart borrowed(1);
    std::list<TOwnership<IPart>*> holders;
    holders.push_back(new TOwnership<IPart>(&borrowed, 0));
    holders.push_back(new TOwnership<IPart>(new CPart(2), 1));
    {
        std::unique_ptr<TI2WaysIterator<IPart>> it(
            new TStd2WaysIterator<IPart, std::list<TOwnership<IPart>*>, TOwnershipToRefConverter<IPart>>(
                &holders));
        it->MoveFirst();
        EXPECT_EQ(it->GetCurrent(), &borrowed);
        it->MoveLast();
        ASSERT_FALSE(it->IsEnd());
        EXPECT_EQ(it->GetCurrent()->GetNumber(), 2);
        it->MovePrevious();
        EXPECT_EQ(it->GetCurrent()->GetNumber(), 1);
        it->MovePrevious();
        EXPECT_TRUE(it->IsEnd());
    }
    for (TOwnership<IPart>* holder : holders)
        delete holder;
}

namespace
{

class CPadding
{
public:
    virtual ~CPadding() {}
    int padding = 9;
};

// The IPart face of this class does not start at the object's address.
class COffsetPart : public CPadding, public virtual IPart
{
public:
    explicit COffsetPart(int n) : number(n) {}
    int GetNumber() const override { return number; }
    int number;
};

} // namespace

TEST(FrameworkIterators, HoldersOfDerivedClassesGiveTheirBaseFace)
{
    std::list<TOwnership<COffsetPart>*> holders;
    holders.push_back(new TOwnership<COffsetPart>(new COffsetPart(7), 1));
    holders.push_back(new TOwnership<COffsetPart>(nullptr, 1));
    {
        TStdIterator<IPart, std::list<TOwnership<COffsetPart>*>, TOwnershipToRefConverter<IPart>> it(
            &holders);
        it.MoveFirst();
        ASSERT_FALSE(it.IsEnd());
        EXPECT_EQ(it.GetCurrent(), static_cast<IPart*>(holders.front()->Get()));
        EXPECT_EQ(it.GetCurrent()->GetNumber(), 7);
        const auto& constIt = it;
        EXPECT_EQ(constIt.GetCurrent(), static_cast<const IPart*>(holders.front()->Get()));
        it.MoveNext();
        EXPECT_EQ(it.GetCurrent(), nullptr);
    }
    for (TOwnership<COffsetPart>* holder : holders)
        delete holder;
}
