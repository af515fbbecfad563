#include "Orvel/Core/Command.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Orvel::Core;

namespace
{

struct CTarget
{
    int calls = 0;
    int lastInt = 0;
    const char* lastText = nullptr;
    const int* lastAddress = nullptr;
    int seenThroughReference = 0;
    bool returnValue = false;
    bool destroyed = false;

    ~CTarget() { destroyed = true; }

    void Run() { ++calls; }
    void RunConst() const { ++mutableCalls; }
    void TakeInt(int v)
    {
        ++calls;
        lastInt = v;
    }
    void TakeIntConst(int v) const
    {
        ++mutableCalls;
        mutableLast = v;
    }
    void TakeText(const char* text)
    {
        ++calls;
        lastText = text;
    }
    void TakeRef(const int& value)
    {
        ++calls;
        lastAddress = &value;
        seenThroughReference = value;
    }
    bool Answer()
    {
        ++calls;
        return returnValue;
    }
    bool Check(const int& value)
    {
        ++calls;
        lastInt = value;
        return value > 0;
    }

    mutable int mutableCalls = 0;
    mutable int mutableLast = 0;
};

class IShape
{
public:
    virtual int Sides() = 0;
    virtual void Grow(int by) = 0;
    virtual ~IShape() {}
};

class CBaseShape : public virtual IShape
{
public:
    int Sides() override { return 0; }
    void Grow(int) override {}
};

class CExtra
{
public:
    virtual ~CExtra() {}
    int padding = 7;
};

// Multiple and virtual bases, and overrides reached through the interface.
class CSquare : public CExtra, public CBaseShape
{
public:
    int Sides() override { return 4; }
    void Grow(int by) override { size += by; }
    int size = 1;
};

} // namespace

TEST(Command, BoundCommandCallsMemberOnObject)
{
    CTarget target;
    TCommand<CTarget> command(&target, &CTarget::Run);
    ICommand& face = command;
    face.Execute();
    face.Execute();
    EXPECT_EQ(2, target.calls);

    TConstCommand<CTarget> constCommand(&target, &CTarget::RunConst);
    constCommand.Execute();
    EXPECT_EQ(1, target.mutableCalls);
}

TEST(Command, DestroyingAnyCommandLeavesTargetAlive)
{
    CTarget target;
    int value = 5;
    std::unique_ptr<ICommand> commands[] = {
        std::unique_ptr<ICommand>(NewCommand(&target, &CTarget::Run)),
        std::unique_ptr<ICommand>(NewCommand(static_cast<const CTarget*>(&target), &CTarget::RunConst)),
        std::unique_ptr<ICommand>(NewArgCommandWrapper(&target, &CTarget::TakeInt, 3)),
        std::unique_ptr<ICommand>(NewArgCommandWrapper(&target, &CTarget::TakeIntConst, 4)),
        std::unique_ptr<ICommand>(NewArgCommandWrapper(&target, &CTarget::TakeRef, value)),
    };
    for (auto& command : commands)
        command.reset();
    std::unique_ptr<TIReturnCommand<bool>> ret(new TReturnCommand<CTarget, bool>(&target, &CTarget::Answer));
    ret.reset();
    std::unique_ptr<TIArgReturnCommand<bool, const int&>> argRet(
        new TArgReturnCommand<CTarget, bool, const int&>(&target, &CTarget::Check));
    argRet.reset();
    std::unique_ptr<TIArgCommand<int>> arg(new TArgCommand<CTarget, int>(&target, &CTarget::TakeInt));
    arg.reset();

    EXPECT_FALSE(target.destroyed);
    EXPECT_EQ(0, target.calls);
    EXPECT_EQ(0, target.mutableCalls);
}

TEST(Command, WrapperPassesStoredValueOnEveryExecution)
{
    CTarget target;
    std::unique_ptr<ICommand> command(NewArgCommandWrapper(&target, &CTarget::TakeInt, 3));
    for (int i = 1; i <= 3; ++i)
    {
        target.lastInt = 0;
        command->Execute();
        EXPECT_EQ(3, target.lastInt);
        EXPECT_EQ(i, target.calls);
    }

    std::unique_ptr<ICommand> constCommand(NewArgCommandWrapper(&target, &CTarget::TakeIntConst, 9));
    constCommand->Execute();
    constCommand->Execute();
    EXPECT_EQ(9, target.mutableLast);
    EXPECT_EQ(2, target.mutableCalls);
}

TEST(Command, WrapperWithReferenceSeesTheReferencedObject)
{
    CTarget target;
    int value = 1;
    TArgCommandWrapper<TArgCommand<CTarget, const int&>> wrapper(&target, &CTarget::TakeRef, value);
    value = 42;
    wrapper.Execute();
    EXPECT_EQ(&value, target.lastAddress);
    EXPECT_EQ(42, target.seenThroughReference);
}

TEST(Command, WrapperWithTextKeepsOnlyThePointer)
{
    CTarget target;
    char text[] = "abc";
    std::unique_ptr<ICommand> command(NewArgCommandWrapper(&target, &CTarget::TakeText, text));
    text[0] = 'x';
    command->Execute();
    EXPECT_EQ(text, target.lastText);
    EXPECT_STREQ("xbc", target.lastText);
}

TEST(Command, ReturnCommandsReturnWhatTheMemberReturned)
{
    CTarget target;
    TReturnCommand<CTarget, bool> command(&target, &CTarget::Answer);
    TIReturnCommand<bool>& face = command;
    target.returnValue = true;
    EXPECT_TRUE(face.Execute());
    target.returnValue = false;
    EXPECT_FALSE(face.Execute());

    TArgReturnCommand<CTarget, bool, const int&> check(&target, &CTarget::Check);
    TIArgReturnCommand<bool, const int&>& checkFace = check;
    EXPECT_TRUE(checkFace.Execute(5));
    EXPECT_FALSE(checkFace.Execute(-5));
    EXPECT_EQ(-5, target.lastInt);
    EXPECT_EQ(4, target.calls);
}

TEST(Command, VirtualMemberThroughInterfaceCallsMostDerivedOverride)
{
    CSquare square;
    IShape* shape = &square;
    TReturnCommand<IShape, int> sides(shape, &IShape::Sides);
    EXPECT_EQ(4, sides.Execute());

    std::unique_ptr<ICommand> grow(NewArgCommandWrapper(shape, &IShape::Grow, 2));
    grow->Execute();
    EXPECT_EQ(3, square.size);

    // A member of a base class bound on a derived object with several bases.
    TArgCommand<CSquare, int> growSquare(&square, &CSquare::Grow);
    growSquare.Execute(10);
    EXPECT_EQ(13, square.size);
}

TEST(Command, WrapperWithBaseReferencePassesTheDerivedObjectItself)
{
    struct CShapeUser
    {
        IShape* seen = nullptr;
        void Use(IShape& shape) { seen = &shape; }
    } user;
    CSquare square;
    std::unique_ptr<ICommand> command(NewArgCommandWrapper(&user, &CShapeUser::Use, square));
    command->Execute();
    EXPECT_EQ(static_cast<IShape*>(&square), user.seen);
}

TEST(Command, ArgCommandForwardsArgument)
{
    CTarget target;
    TArgCommand<CTarget, int> command(&target, &CTarget::TakeInt);
    TIArgCommand<int>& face = command;
    face.Execute(11);
    EXPECT_EQ(11, target.lastInt);

    TConstArgCommand<CTarget, int> constCommand(&target, &CTarget::TakeIntConst);
    constCommand.Execute(12);
    EXPECT_EQ(12, target.mutableLast);
}

namespace
{

// Stands in for a timer provider: keeps the registered commands.
struct CFakeTimers
{
    int period = 0;
    ICommand* command = nullptr;
    void AddTimer(int periodMs, ICommand* newCommand)
    {
        period = periodMs;
        command = newCommand;
    }
};

} // namespace

TEST(Command, NewTimerCommandRegistersTheReturnedCommand)
{
    CTarget target;
    CFakeTimers timers;
    std::unique_ptr<ICommand> command(NewTimerCommand(timers, 40, &target, &CTarget::Run));
    EXPECT_EQ(command.get(), timers.command);
    EXPECT_EQ(40, timers.period);
    timers.command->Execute();
    EXPECT_EQ(1, target.calls);

    CFakeTimers* pointer = &timers;
    std::unique_ptr<ICommand> second(NewTimerCommand(pointer, 25, &target, &CTarget::Run));
    EXPECT_EQ(second.get(), timers.command);
    EXPECT_EQ(25, timers.period);
}
