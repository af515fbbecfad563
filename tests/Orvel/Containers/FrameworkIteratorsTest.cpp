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

TEST(FrameworkIteratorsTest, ListOfValuesSeenThroughTheirConstFace)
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

TEST(FrameworkIteratorsTest, ListOfOwnershipHoldersGivesTheHeldObjects)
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
