/*
 * Checks that an object held by value in a base class is built from the arguments its owner passes
 * on, and is destroyed with that owner. A CTally counts the living squares, so it has to outlive
 * the widget.
 */
#include "Orvel/Core/RefHolder.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Orvel::Core;

namespace
{

// Counts constructions and destructions of tracked objects.
struct CTally
{
    int alive = 0;
    int destroyed = 0;
};

class IShape
{
public:
    virtual float Area() const = 0;
    virtual IShape* Clone() const = 0;
    virtual ~IShape() {}
};

class CSquare : public virtual IShape
{
public:
    CSquare(CTally& tally, float side) : tally(tally), side(side) { ++tally.alive; }
    CSquare(const CSquare& other) : IShape(), tally(other.tally), side(other.side) { ++tally.alive; }
    ~CSquare() override
    {
        --tally.alive;
        ++tally.destroyed;
    }
    float Area() const override { return side * side; }
    IShape* Clone() const override { return new CSquare(*this); }

    CTally& tally;
    float side;
};

} // namespace

TEST(RefHolder, HoldsByValueAndDestroysWithOwner)
{
    CTally tally;
    struct CWidget : public TRefHolder<CSquare, 0>
    {
        // The tally must arrive as a reference: the square keeps it, and counts made on a copy
        // would not reach the test.
        explicit CWidget(CTally& tally) : TRefHolder<CSquare, 0>(tally, 5.0f) {}
    };
    {
        TRefHolder<CSquare, 0>* widget = new CWidget(tally);
        EXPECT_EQ(25.0f, widget->GetRef().Area());
        EXPECT_EQ(1, tally.alive);
        // Deletes through the base type, so the holder needs a virtual destructor.
        delete widget;
    }
    EXPECT_EQ(0, tally.alive);
}
