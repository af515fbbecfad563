#pragma once

namespace Orvel::Core
{

// A callback without argument and without result.
class ICommand
{
public:
    virtual void Execute() = 0;
    virtual ~ICommand() {}
};

// A callback taking one argument of type A.
template <class A> class TIArgCommand
{
public:
    virtual void Execute(A argument) = 0;
    virtual ~TIArgCommand() {}
};

// A callback without argument returning an R.
template <class R> class TIReturnCommand
{
public:
    virtual R Execute() = 0;
    virtual ~TIReturnCommand() {}
};

// A callback taking one argument of type A and returning an R.
template <class R, class A> class TIArgReturnCommand
{
public:
    virtual R Execute(A argument) = 0;
    virtual ~TIArgReturnCommand() {}
};

} // namespace Orvel::Core
