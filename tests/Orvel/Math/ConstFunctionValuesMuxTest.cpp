#include "Orvel/Math/ConstFunctionValuesMux.h"
#include "Orvel/Math/ConstantFunction.h"
#include "Orvel/Math/FunctionsOperation.h"
#include "Orvel/Runtime/ObjectsFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

namespace
{

using namespace Orvel::Math;
namespace FL = Orvel::Math::FunctionsLibrary;
using Orvel::Runtime::CObjectsFactory;

// A read-only vector over an array of function pointers.
class CFunctionsArray : public virtual Orvel::Containers::TIConstValueVector<const IFunction&>
{
public:
    explicit CFunctionsArray(std::vector<const IFunction*> functions) : m_functions(std::move(functions)) {}
    int GetCount() const override { return static_cast<int>(m_functions.size()); }
    const IFunction& GetValue(int index) const override { return *m_functions[size_t(index)]; }

private:
    std::vector<const IFunction*> m_functions;
};

TEST(ConstFunctionValuesMux, ConcatenatesTwoVectors)
{
    const CConstantFunction f0(0.0f), f1(1.0f), g0(10.0f), g1(11.0f), g2(12.0f);
    const CFunctionsArray first({&f0, &f1});
    const CFunctionsArray second({&g0, &g1, &g2});
    const CConstFunctionValuesMux mux(first, second);
    EXPECT_EQ(mux.GetCount(), 5);
    EXPECT_EQ(&mux.GetValue(0), &f0);
    EXPECT_EQ(&mux.GetValue(1), &f1);
    EXPECT_EQ(&mux.GetValue(3), &g1);
    EXPECT_EQ(&mux.GetValue(4), &g2);

    const CFunctionsArray empty({});
    const CConstFunctionValuesMux secondOnly(empty, second);
    EXPECT_EQ(secondOnly.GetCount(), 3);
    EXPECT_EQ(&secondOnly.GetValue(0), &g0);
}

} // namespace
