/*
 * Pins down when a pointer holder deletes its object, using squares that count themselves in a
 * CTally. Ownership comes from a flag given with the pointer, and the tests follow it through
 * replacement, emptying, detaching and deletion through base interfaces. The cloning form is
 * tested for copies, which own a clone whether or not their source owned its object. A square
 * keeps a reference to its tally, so the tally has to be declared before the squares and holders.
 */
#include "Orvel/Core/Ownership.h"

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

// The base is virtual, so an IShape pointer need not hold the same address as the CSquare;
// deletion and comparison have to work through the converted pointer.
class CSquare : public virtual IShape
{
public:
    CSquare(CTally& tally, float side) : tally(tally), side(side) { ++tally.alive; }
    // The copy counts itself in the tally of its source, so clones show up in the same numbers as
    // the originals.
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

TEST(Ownership, BorrowingHolderLeavesObjectAlive)
{
    CTally tally;
    CSquare square(tally, 2.0f);
    {
        TOwnership<IShape> holder(&square, 0);
        EXPECT_EQ(&square, holder.Get());
        EXPECT_FALSE(holder.IsOwned());
    }
    {
        // Any value other than 1 means borrowed.
        TOwnership<IShape> holder(&square, 2);
    }
    EXPECT_EQ(0, tally.destroyed);
}

TEST(Ownership, OwningHolderDestroysOnDestructionAndReplacement)
{
    CTally tally;
    {
        TOwnership<IShape> holder(new CSquare(tally, 1.0f), 1);
        holder.Set(new CSquare(tally, 2.0f), 1);
        // The square of side 1 is gone and the one of side 2 is held, hence the area of 4 below.
        EXPECT_EQ(1, tally.destroyed);
        EXPECT_EQ(4.0f, holder->Area());
    }
    EXPECT_EQ(2, tally.destroyed);
    EXPECT_EQ(0, tally.alive);
}

TEST(Ownership, SetNullEmptiesAndDestroysOnce)
{
    CTally tally;
    {
        TOwnership<IShape> holder(new CSquare(tally, 1.0f), 1);
        holder.Set(nullptr, 1);
        EXPECT_EQ(1, tally.destroyed);
        EXPECT_EQ(nullptr, holder.Get());
        // Ownership follows the flag and not the pointer, so an empty holder can still report that
        // it owns.
        EXPECT_TRUE(holder.IsOwned());
    }
    EXPECT_EQ(1, tally.destroyed);
}

TEST(Ownership, SettingTheHeldObjectAgainKeepsItAlive)
{
    CTally tally;
    CSquare* square = new CSquare(tally, 3.0f);
    TOwnership<IShape> holder(square, 1);
    holder.Set(square, 1);
    EXPECT_EQ(0, tally.destroyed);
    EXPECT_EQ(9.0f, holder->Area());
    // Giving up ownership of the same object leaves it to the caller.
    holder.Set(square, 0);
    // The flag was cleared by the previous Set, so emptying the holder deletes nothing and the
    // test has to delete the square itself.
    holder.Set(nullptr, 1);
    EXPECT_EQ(0, tally.destroyed);
    delete square;
}

TEST(Ownership, BorrowedObjectIsNotDestroyedBySet)
{
    CTally tally;
    CSquare square(tally, 1.0f);
    TOwnership<IShape> holder(&square, 0);
    holder.Set(new CSquare(tally, 2.0f), 1);
    EXPECT_EQ(0, tally.destroyed);
    // The replacement was handed over with flag 1, so this Set destroys it, while the square on
    // the stack is left alone: the count is 1, not 2.
    holder.Set(nullptr, 1);
    EXPECT_EQ(1, tally.destroyed);
}

TEST(Ownership, DetachHandsOverTheObject)
{
    CTally tally;
    TOwnership<IShape> holder(new CSquare(tally, 1.0f), 1);
    // Detach gives up the pointer without deleting it, so the caller must take it over at once or
    // the square leaks.
    std::unique_ptr<IShape> taken(holder.Detach());
    EXPECT_EQ(nullptr, holder.Get());
    EXPECT_EQ(0, tally.destroyed);
    taken.reset();
    EXPECT_EQ(1, tally.destroyed);
}

TEST(Ownership, SeenAsIVoid)
{
    CTally tally;
    CSquare square(tally, 2.0f);
    IVoid* holder = new TOwnership<const IShape>(&square, 0);
    // Converts to the interface first, because a void pointer made directly from the CSquare could
    // differ from the address the holder stores.
    const IShape* shape = &square;
    EXPECT_EQ(static_cast<const void*>(shape), holder->GetConstPointer());
    EXPECT_EQ(static_cast<const void*>(shape), holder->GetPointer());
    delete holder; // through IDestroy's virtual destructor
    EXPECT_EQ(0, tally.destroyed);

    IDestroy* owning = new TOwnership<IShape>(new CSquare(tally, 1.0f), 1);
    delete owning;
    EXPECT_EQ(1, tally.destroyed);
}

TEST(OwnershipWithClone, CopyOwnsAnEqualButDistinctClone)
{
    CTally tally;
    TOwnershipWithClone<const IShape> first(new CSquare(tally, 3.0f), 1);
    {
        TOwnershipWithClone<const IShape> copy(first);
        ASSERT_NE(nullptr, copy.Get());
        EXPECT_NE(first.Get(), copy.Get());
        EXPECT_TRUE(copy.IsOwned());
        EXPECT_EQ(first->Area(), copy->Area());
        // Two are alive here, the original and its clone; the end of the scope removes just the
        // clone.
        EXPECT_EQ(2, tally.alive);
    }
    EXPECT_EQ(1, tally.alive);
    EXPECT_EQ(9.0f, first->Area());
}

TEST(OwnershipWithClone, CopyOfBorrowingHolderOwnsItsClone)
{
    CTally tally;
    CSquare shared(tally, 2.0f);
    TOwnershipWithClone<const IShape> borrowing(&shared, 0);
    {
        TOwnershipWithClone<const IShape> copy(borrowing);
        EXPECT_NE(&shared, copy.Get());
        EXPECT_TRUE(copy.IsOwned());
    }
    // The clone has been destroyed with its holder, and the one still alive is the shared square.
    EXPECT_EQ(1, tally.destroyed);
    EXPECT_EQ(1, tally.alive);
}

TEST(OwnershipWithClone, CopyOfEmptyHolderIsEmpty)
{
    TOwnershipWithClone<const IShape> empty;
    TOwnershipWithClone<const IShape> copy(empty);
    EXPECT_EQ(nullptr, copy.Get());
}

TEST(OwnershipWithClone, AssignmentReplacesWithClone)
{
    CTally tally;
    // No flag is passed, and the holder owns its object all the same, as the destruction counted
    // after the assignment shows.
    TOwnershipWithClone<const IShape> a(new CSquare(tally, 1.0f));
    TOwnershipWithClone<const IShape> b(new CSquare(tally, 2.0f));
    a = b;
    EXPECT_EQ(1, tally.destroyed);
    EXPECT_NE(a.Get(), b.Get());
    EXPECT_EQ(4.0f, a->Area());
    // Self-assignment must not replace the object: the count stays at 1, where a plain destroy and
    // clone would raise it or read a deleted square.
    a = a;
    EXPECT_EQ(1, tally.destroyed);
    EXPECT_EQ(4.0f, a->Area());
}
