/*
 * Drives layout settings through float-valued capture wrappers and checks what reaches the wrapped
 * object and what comes back. A wrapper is built from an object and a getter/setter pair; SetValue
 * converts the float to the setter's type, and GetValue reads the object afresh. Explicit
 * instantiations cover the wrapper template for the object and value types in use, and the tests
 * then go through options, groups and single cells. In the group and cell tests the row is
 * activated first, so a write through a wrapper shows up in sizes and positions without a separate
 * layout call.
 */
#include "Orvel/Layout/PropertyWrappers/LayoutPropertyWrappers.h"

#include <gtest/gtest.h>

#include <memory>

#include "Orvel/DataModel/CreateCaptureValueWrapper.h"
#include "Orvel/DataModel/Objects/ParamValueToText.h"
#include "Orvel/Layout/LayoutCell.h"

// Every member of every row compiles.
using Orvel::Core::CEventProvider;
using Orvel::DataModel::TCaptureValueWrapper;
using Orvel::DataModel::Objects::CParamInfo;
using Orvel::DataModel::Objects::IConstParamInfo;
// An explicit instantiation generates all members of the class template, while ordinary use
// generates just the ones called. A member that fails to compile for one of these type
// combinations therefore breaks the build here, even if no test calls it.
template class Orvel::DataModel::TCaptureValueWrapper<Orvel::Layout::ILayoutOptions, IConstParamInfo,
                                                      CParamInfo, Orvel::Core::Align::EHAlign, int,
                                                      CEventProvider>;
template class Orvel::DataModel::TCaptureValueWrapper<Orvel::Layout::ILayoutOptions, IConstParamInfo,
                                                      CParamInfo, Orvel::Core::Align::EVAlign, int,
                                                      CEventProvider>;
template class Orvel::DataModel::TCaptureValueWrapper<Orvel::Layout::ILayoutOptions, IConstParamInfo,
                                                      CParamInfo, float, float, CEventProvider>;
template class Orvel::DataModel::TCaptureValueWrapper<Orvel::Layout::IGroupLayoutCell, IConstParamInfo,
                                                      CParamInfo, int, int, CEventProvider>;
template class Orvel::DataModel::TCaptureValueWrapper<Orvel::Layout::IGroupLayoutCell, IConstParamInfo,
                                                      CParamInfo, Orvel::Core::Align::EHAlign, int,
                                                      CEventProvider>;
template class Orvel::DataModel::TCaptureValueWrapper<Orvel::Layout::IGroupLayoutCell, IConstParamInfo,
                                                      CParamInfo, Orvel::Core::Align::EVAlign, int,
                                                      CEventProvider>;
template class Orvel::DataModel::TCaptureValueWrapper<Orvel::Layout::ILayoutCell, IConstParamInfo, CParamInfo,
                                                      bool, bool, CEventProvider>;
// These last two rows name the class CGroupLayoutCell and not the interface, because the layout
// type and spacing accessors wrapped below are taken from the class.
template class Orvel::DataModel::TCaptureValueWrapper<Orvel::Layout::CGroupLayoutCell, IConstParamInfo,
                                                      CParamInfo, Orvel::Layout::ELayoutType, int,
                                                      CEventProvider>;
template class Orvel::DataModel::TCaptureValueWrapper<Orvel::Layout::CGroupLayoutCell, IConstParamInfo,
                                                      CParamInfo, int, int, CEventProvider>;

using namespace Orvel;
using namespace Orvel::Layout;
using namespace Orvel::DataModel;
using namespace Orvel::DataModel::Objects;

namespace
{

// Counts how often the event it is registered on fires.
class CCounter : public virtual Core::ICommand
{
public:
    void Execute() override { ++count; }
    int count = 0;
};

// A leaf of a fixed size.
class CLeaf : public CLayoutCell
{
public:
    explicit CLeaf(Graphics::C2DSize natural) : natural(natural) {}
    void RemoveAllCells() override {}
    // The natural size is applied only while the cell is dirty, so a size given to the leaf by its
    // group survives a later pass over a clean cell.
    void UpdateSize() override
    {
        if (IsDirty())
            SetSize(natural);
        ClearDirty();
    }
    void Arrange(const Core::C2DPoint& at) override { StorePosition(at); }
    Graphics::C2DSize natural;
};

// Returns the text that the wrapper's parameter info gives for a value, or an empty string if no
// text was produced.
std::string TextOf(TICaptureObjectWrapper<float, IConstParamInfo>& wrapper, float value)
{
    char* text = nullptr;
    wrapper.GetInfo().GetValueToText()->ValueToText(value, text);
    // ValueToText hands over an array that the caller must release with delete[]. The returned
    // string is built from it before owned is destroyed, so the result never refers to freed
    // memory.
    const std::unique_ptr<char[]> owned(text);
    return text ? text : "";
}

} // namespace

TEST(LayoutPropertyWrappers, HAlignIsWrittenAsAWholeNumber)
{
    CLayoutOptions options;
    CParamInfo info(eParamInteger, 0.0f, 2.0f, 1.0f, "H Align", nullptr, nullptr,
                    new CEnumToText(Core::Align::kHAlignValueList));
    // The cast makes the object pointer agree with the class of the member pointers, which belong
    // to ILayoutOptions and not to CLayoutOptions.
    std::unique_ptr<TICaptureObjectWrapper<float, IConstParamInfo>> hAlign(
        CreateCaptureValueWrapper(static_cast<ILayoutOptions*>(&options), info, &ILayoutOptions::GetHAlign,
                                  &ILayoutOptions::SetHAlign));
    // The fraction is dropped, not rounded: 1.7 becomes 1 (eHCenter), where rounding would give 2.
    // Likewise -0.5 below ends as 0 (eLeft), where rounding down would give -1.
    hAlign->SetValue(1.7f);
    EXPECT_EQ(Core::Align::eHCenter, options.GetHAlign());
    EXPECT_EQ(1.0f, hAlign->GetValue());
    hAlign->SetValue(-0.5f);
    EXPECT_EQ(Core::Align::eLeft, options.GetHAlign());
    EXPECT_EQ("right", TextOf(*hAlign, 2.0f));

    CLayoutOptionsVAlignCaptureValueWrapper vAlign(&options, &ILayoutOptions::GetVAlign,
                                                   &ILayoutOptions::SetVAlign, nullptr, nullptr);
    vAlign.SetValue(2.0f);
    EXPECT_EQ(Core::Align::eBottom, options.GetVAlign());
    EXPECT_EQ(2.0f, vAlign.GetValue());
}

TEST(LayoutPropertyWrappers, FlexReportsEveryWriteAndNothingElse)
{
    CLayoutOptions options;
    CLayoutOptionsFlexCaptureValueWrapper flex(&options, &ILayoutOptions::GetFlex, &ILayoutOptions::SetFlex,
                                               nullptr, nullptr);
    CCounter listener;
    flex.GetValueChangedEvent().AddListener(&listener);
    options.SetFlex(3.0f); // not through the wrapper: its listeners hear nothing
    EXPECT_EQ(0, listener.count);
    EXPECT_EQ(3.0f, flex.GetValue());
    // The wrapper's event reports writes, not changes: the second 2.5 leaves the option as it is
    // but still counts, giving 2. The options' own changed event would stay silent on that repeat.
    flex.SetValue(2.5f);
    flex.SetValue(2.5f);
    EXPECT_EQ(2, listener.count);
    EXPECT_EQ(2.5f, options.GetFlex());
    // The listener is declared after the wrapper and so destroyed before it; without this call the
    // wrapper's event would be left with a pointer to a dead object.
    flex.GetValueChangedEvent().RemoveListener(&listener);
}

TEST(LayoutPropertyWrappers, GroupRowsChangeTheLayoutAtOnce)
{
    CGroupLayoutCell row(0, 0, 0, 0, 0, eLayoutHorizontal);
    auto* a = new CLeaf({10, 10});
    auto* b = new CLeaf({10, 10});
    row.AddCell(a, CLayoutOptions(), true);
    row.AddCell(b, CLayoutOptions(), true);
    // The cells were added to an inactive row, so this call does the first layout: 10 + 10 wide
    // with no margins or spacing yet.
    row.SetActive(true);
    EXPECT_EQ(Graphics::C2DSize(20, 10), row.GetSize());

    CGroupLayoutCellMarginCaptureValueWrapper hMargin(static_cast<IGroupLayoutCell*>(&row),
                                                      &IGroupLayoutCell::GetHMargin,
                                                      &IGroupLayoutCell::SetHMargin, nullptr, nullptr);
    CGroupLayoutCellMarginCaptureValueWrapper vMargin(static_cast<IGroupLayoutCell*>(&row),
                                                      &IGroupLayoutCell::GetVMargin,
                                                      &IGroupLayoutCell::SetVMargin, nullptr, nullptr);
    CGroupLayoutCellSpacingCaptureValueWrapper spacing(&row, &CGroupLayoutCell::GetSpacing,
                                                       &CGroupLayoutCell::SetSpacing, nullptr, nullptr);
    CGroupLayoutCellLayoutTypeCaptureValueWrapper type(&row, &CGroupLayoutCell::GetLayoutType,
                                                       &CGroupLayoutCell::SetLayoutType, nullptr, nullptr);
    // 3.9 is cut to 3, and reading back gives 3.0 because the value comes from the row and not
    // from the last float written. A negative margin is kept as given and makes the row smaller
    // than its content.
    hMargin.SetValue(3.9f);
    vMargin.SetValue(-2.0f);
    spacing.SetValue(4.0f);
    EXPECT_EQ(3, row.GetHMargin());
    EXPECT_EQ(3.0f, hMargin.GetValue());
    EXPECT_EQ(-2.0f, vMargin.GetValue());
    // 3 + 10 + 4 + 10 + 3 wide; 10 - 4 high
    EXPECT_EQ(Graphics::C2DSize(30, 6), row.GetSize());
    // b starts after the left margin, a and the spacing: 3 + 10 + 4 = 17. Its top is the vertical
    // margin itself, -2.
    EXPECT_EQ(Core::C2DPoint(17, -2), b->GetPosition());
    type.SetValue(1.0f);
    EXPECT_EQ(eLayoutVertical, row.GetLayoutType());
    EXPECT_EQ(1.0f, type.GetValue());
    // 16 wide; -2 + 10 + 4 + 10 - 2 high
    EXPECT_EQ(Graphics::C2DSize(16, 20), row.GetSize());

    CGroupLayoutCellInternalHAlignCaptureValueWrapper internalH(
        static_cast<IGroupLayoutCell*>(&row), &IGroupLayoutCell::GetInternalHAlign,
        &IGroupLayoutCell::SetInternalHAlign, nullptr, nullptr);
    CGroupLayoutCellInternalVAlignCaptureValueWrapper internalV(
        static_cast<IGroupLayoutCell*>(&row), &IGroupLayoutCell::GetInternalVAlign,
        &IGroupLayoutCell::SetInternalVAlign, nullptr, nullptr);
    // Internal alignment needs free space. With automatic size the row would stay 16 x 20, just as
    // big as its content; the fixed height of 40 leaves 20 to distribute. The width of 16 leaves
    // none, so the horizontal alignment is checked by its value alone.
    row.SetAutoSize(false);
    row.SetFixedSize(Graphics::C2DSize(16, 40));
    internalV.SetValue(2.0f);
    internalH.SetValue(1.0f);
    EXPECT_EQ(Core::Align::eBottom, row.GetInternalVAlign());
    EXPECT_EQ(1.0f, internalH.GetValue());
    // the content (20 high) at the bottom of 40: starts at -2 + 20
    EXPECT_EQ(18, a->GetPosition().y);
}

TEST(LayoutPropertyWrappers, DisplayShowsAndHidesTheCell)
{
    CGroupLayoutCell row(0, 0, 0, 0, 0, eLayoutHorizontal);
    auto* a = new CLeaf({10, 10});
    auto* b = new CLeaf({10, 10});
    row.AddCell(a, CLayoutOptions(), true);
    row.AddCell(b, CLayoutOptions(), true);
    row.SetActive(true);
    // The wrapper is bound to the child cell, yet its effect is read from the neighbour b, which
    // moves only if the parent row is laid out again.
    CLayoutCellDisplayCaptureValueWrapper display(static_cast<ILayoutCell*>(a), &ILayoutCell::IsDisplayed,
                                                  &ILayoutCell::SetDisplayed, nullptr, nullptr);
    EXPECT_EQ(1.0f, display.GetValue());
    // A hidden cell takes up no room, so b moves from 10 to 0.
    display.SetValue(0.0f);
    EXPECT_FALSE(a->IsDisplayed());
    EXPECT_EQ(0, b->GetPosition().x);
    // Any nonzero float counts as true for a bool setting. Had 0.5 been cut to a whole number
    // first, as the alignments are, it would have become 0 and left the cell hidden.
    display.SetValue(0.5f);
    EXPECT_TRUE(a->IsDisplayed());
    EXPECT_EQ(10, b->GetPosition().x);
}
