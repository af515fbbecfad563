/*
 * Checks that the mux presents two function lists as one, the first list's entries before the
 * second's, and that it reads the lists when asked instead of keeping a snapshot.
 */
#include "Orvel/Math/ConstFunctionValuesMux.h"
#include "Orvel/Math/ConstantFunction.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Orvel::Math;

namespace
{

// Holds pointers it does not own, so the functions must outlive the list. The vector is public so
// that a test can change it behind the mux.
class CFunctionList : public virtual Orvel::Containers::TIConstValueVector<const IFunction&>
{
public:
    explicit CFunctionList(std::vector<const IFunction*> functions) : functions(std::move(functions)) {}
    int GetCount() const override { return int(functions.size()); }
    const IFunction& GetValue(int index) const override { return *functions[size_t(index)]; }

    std::vector<const IFunction*> functions;
};

} // namespace

TEST(FunctionValuesMuxSources, SourcesSetAgainReplaceBothVectors)
{
    const CConstantFunction a(1.0f), b(2.0f), c(3.0f), d(4.0f), e(5.0f);
    const CFunctionList one({&a}), two({&b, &c}), three({&d, &e}), none({});
    CConstFunctionValuesMux mux(one, two);
    ASSERT_EQ(mux.GetCount(), 3);
    // With one entry in the first list, index 2 maps to entry 2 - 1 = 1 of the second, which is c.
    EXPECT_EQ(&mux.GetValue(2), &c);

    mux.SetVectors(three, one);
    ASSERT_EQ(mux.GetCount(), 3);
    EXPECT_EQ(&mux.GetValue(0), &d);
    EXPECT_EQ(&mux.GetValue(1), &e);
    EXPECT_EQ(&mux.GetValue(2), &a);

    mux.SetVectors(none, none);
    EXPECT_EQ(mux.GetCount(), 0);
}

TEST(FunctionValuesMuxSources, FollowsTheSourcesCurrentContent)
{
    const CConstantFunction a(1.0f), b(2.0f);
    CFunctionList first({&a}), second({});
    const CConstFunctionValuesMux mux(first, second);
    second.functions.push_back(&b);
    ASSERT_EQ(mux.GetCount(), 2);
    EXPECT_EQ(mux.GetValue(1).Evaluate(0.0f), 2.0f);
}
