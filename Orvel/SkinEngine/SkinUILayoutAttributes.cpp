/*
 * Reads the layout attributes of skin elements and turns them into layout cells, child options and
 * parameters through which the skin can change a cell later. ReadGroupGeometry feeds the functions
 * that create cells, and AddCellToParent puts a cell into its parent and applies the child
 * options. Properties are published after the attributes have been applied, because a descriptor
 * takes its starting value from the cell or the options. The published wrappers refer to those
 * objects by pointer, so the objects must live as long as the model uses the wrappers. Unusable
 * attribute text falls back to a default, while a failed registration is reported as false.
 */
#include "Orvel/SkinEngine/SkinUILayoutAttributes.h"

#include <cmath>
#include <cstring>

#include "Orvel/Core/CharString.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"
#include "Orvel/DataModel/Objects/ParamValueToText.h"
#include "Orvel/GUI/WidgetLayoutCellPropertyWrappers.h"
#include "Orvel/Layout/LayoutOptions.h"
#include "Orvel/Layout/PropertyWrappers/LayoutPropertyWrappers.h"
#include "Orvel/SkinEngine/SkinModel.h"
#include "Orvel/SkinEngine/SkinModelExposure.h"
#include "Orvel/SkinEngine/SkinStrings.h"

namespace Orvel::SkinEngine
{

using Containers::IConstNamedAttributes;
using Core::CCharString;
using DataModel::Objects::CEnumToText;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::CParamValueToText;

namespace
{

bool Equals(const char* text, const char* word)
{
    // A null text matches no word, so a missing attribute can be compared directly. Case matters.
    return text && std::strcmp(text, word) == 0;
}

// A decimal integer; false when absent or not a number.
bool ReadInt(const IConstNamedAttributes& attributes, const char* name, int32_t& value)
{
    const char* text = attributes.GetAttribute(name);
    int32_t number = 0;
    if (!text || ParseInt(text, number) == 0)
        return false;
    // Written only on success. ReadGroupGeometry relies on this: it presets a value and lets the
    // attribute replace it.
    value = number;
    return true;
}

// A finite decimal number; false when absent or not a number.
bool ReadFinite(const char* text, double& value)
{
    double number = 0.0;
    // Infinite and NaN results are refused like text without a number, since they would upset any
    // later arithmetic on sizes.
    if (!text || ParseDouble(text, number) == 0 || !std::isfinite(number))
        return false;
    value = number;
    return true;
}

// "N%": a value that ends with '%' and starts with a number gives N / 100.
bool ReadRatio(const char* text, float& ratio)
{
    const size_t length = text ? std::strlen(text) : 0;
    // The sign has to be the very last character, so "50% " with a trailing blank is not a ratio.
    if (length == 0 || text[length - 1] != '%')
        return false;
    double number = 0.0;
    if (!ReadFinite(text, number))
        return false;
    // "50%" gives 0.5. The value is not limited: "150%" gives 1.5.
    ratio = static_cast<float>(number * 0.01);
    return true;
}

CCharString PublishedName(const IConstNamedAttributes& attributes, const char* suffix)
{
    CCharString name;
    const char* id = attributes.GetAttribute("id");
    // Without an id there is no name to refer to. The empty result tells the callers to publish
    // nothing and still succeed.
    if (!id || !*id)
        return name;
    name.Assign(id);
    name.Append(".");
    name.Append(suffix);
    return name;
}

// Registers the wrapper that 'make' builds (with its descriptor) under
// "<id>.<suffix>" when the skin refers to the name; the model owns it.
template <class Make>
bool Publish(const SLayoutPublishing& publishing, const IConstNamedAttributes& attributes, const char* suffix,
             const CParamInfo& info, Make make)
{
    const CCharString name = PublishedName(attributes, suffix);
    if (name.GetLength() == 0)
        return true;
    // A zero mask means that nothing in the skin asks for this name. That is the normal case and
    // counts as success: false would break the && chains of the callers and stop the names that
    // follow.
    const unsigned mask = publishing.exposure.GetParamRequestMask(name.GetText());
    if (mask == 0)
        return true;
    // Built only after both checks, so a name that nobody requests creates no wrapper.
    auto* wrapper = make();
    // The descriptor goes in before AddParam, so the model receives the wrapper with its range and
    // starting value in place.
    wrapper->GetOwnInfo().Set(info);
    return publishing.model.AddParam(name.GetText(), static_cast<TParamWrapper*>(wrapper), mask, 1);
}

CParamInfo EnumInfo(int kind, float max, float value, const char* name, const char* names)
{
    // The range starts at 0, so 'max' has to be one less than the count of names: 2 for
    // "left;center;right", 1 for "Hide;Show".
    return CParamInfo(kind, 0.0f, max, value, name, "", "", new CEnumToText(names));
}

CParamInfo NumberInfo(float min, float max, float value, const char* name)
{
    return CParamInfo(DataModel::Objects::eParamInteger, min, max, value, name, "", "",
                      new CParamValueToText());
}

float RangeEnd(const IConstNamedAttributes& attributes, const char* name, float fallback)
{
    double value = 0.0;
    // Each end falls back by itself: with "min_spacing" "0" and no "max_spacing", the spacing runs
    // from 0 to 100.
    return ReadFinite(attributes.GetAttribute(name), value) ? static_cast<float>(value) : fallback;
}

template <class TCell>
void ApplyWidgetCellSize(TCell& cell, const Graphics::C2DSize& size, bool autoWidth, bool autoHeight,
                         bool applySize)
{
    cell.SetAutoWidth(autoWidth);
    cell.SetAutoHeight(autoHeight);
    // One fixed dimension is enough to set the size. When both are automatic, or the caller
    // declines with 'applySize', the cell keeps the fixed size it was built with. Negative
    // dimensions count as 0.
    if (!(autoWidth && autoHeight) && applySize)
        cell.SetFixedSize(
            Graphics::C2DSize(size.width < 0 ? 0 : size.width, size.height < 0 ? 0 : size.height));
}

template <class TWrapper, class TCell>
bool PublishVisible(TCell& cell, const IConstNamedAttributes& attributes, const SLayoutPublishing& publishing)
{
    // The name is built here as well because this descriptor carries the full "<id>.visible" as
    // its label. Returning early also avoids building a descriptor that could not be used.
    const CCharString name = PublishedName(attributes, "visible");
    if (name.GetLength() == 0)
        return true;
    return Publish(
        publishing, attributes, "visible",
        EnumInfo(DataModel::Objects::eParamSwitch, 1.0f, cell.IsWidgetVisible() ? 1.0f : 0.0f, name.GetText(),
                 "Hide;Show"),
        [&]()
        { return new TWrapper(&cell, &TCell::IsWidgetVisible, &TCell::SetWidgetVisible, nullptr, nullptr); });
}

} // namespace

int32_t ParseCellLayoutType(const IConstNamedAttributes& attributes)
{
    const char* type = attributes.GetAttribute("layout_type");
    if (Equals(type, "row"))
        return Layout::eLayoutHorizontal;
    if (Equals(type, "layer_stack"))
        return Layout::eLayoutStack;
    // The default for a missing "layout_type" and for any other word, misspelt ones included.
    return Layout::eLayoutVertical;
}

SGroupGeometry ReadGroupGeometry(const IConstNamedAttributes& attributes)
{
    SGroupGeometry geometry;
    geometry.widthGiven = ReadInt(attributes, "width", geometry.width);
    geometry.heightGiven = ReadInt(attributes, "height", geometry.height);
    // Only the size is corrected; the given flag stays true. A "width" of "-5" is therefore a
    // fixed width of 0, not an automatic one.
    if (geometry.width < 0)
        geometry.width = 0;
    if (geometry.height < 0)
        geometry.height = 0;
    // The common margin has to be read before the two specific ones, which then replace it:
    // "margin" "8" with "h_margin" "2" gives 2 horizontally and 8 vertically.
    int32_t margin = 0;
    ReadInt(attributes, "margin", margin);
    geometry.hMargin = margin;
    geometry.vMargin = margin;
    ReadInt(attributes, "h_margin", geometry.hMargin);
    ReadInt(attributes, "v_margin", geometry.vMargin);
    ReadInt(attributes, "spacing", geometry.spacing);
    // Same scheme as the margins, except that 'spacing' itself is kept too: container and widget
    // cells use that single value, and tables use the two directions.
    geometry.hSpacing = geometry.spacing;
    geometry.vSpacing = geometry.spacing;
    ReadInt(attributes, "h_spacing", geometry.hSpacing);
    ReadInt(attributes, "v_spacing", geometry.vSpacing);
    return geometry;
}

void ApplyGroupAutoSize(Layout::IGroupLayoutCell& cell, const SGroupGeometry& geometry)
{
    // A dimension is automatic exactly when it was not given, and -1 then stands in for its fixed
    // size. With only "width" "200" the width is fixed, the height is automatic and the fixed size
    // is (200, -1).
    cell.SetAutoWidth(!geometry.widthGiven);
    cell.SetAutoHeight(!geometry.heightGiven);
    cell.SetFixedSize(Graphics::C2DSize(geometry.widthGiven ? geometry.width : -1,
                                        geometry.heightGiven ? geometry.height : -1));
}

Layout::CGroupLayoutCell* CreateContainerCell(const SGroupGeometry& geometry, int32_t layoutType)
{
    // The new cell belongs to the caller until it is handed to a parent that takes ownership.
    auto* cell = new Layout::CGroupLayoutCell(geometry.width, geometry.height, geometry.hMargin,
                                              geometry.vMargin, geometry.spacing, layoutType);
    // Must follow the constructor, which receives the dimensions but not whether the skin gave
    // them.
    ApplyGroupAutoSize(*cell, geometry);
    return cell;
}

Layout::CTableLayoutCell* CreateTableCell(const SGroupGeometry& geometry)
{
    // Takes no width or height here; ApplyGroupAutoSize supplies them just below.
    auto* table = new Layout::CTableLayoutCell(geometry.hMargin, geometry.vMargin, geometry.hSpacing,
                                               geometry.vSpacing);
    ApplyGroupAutoSize(*table, geometry);
    return table;
}

bool ApplyChildLayoutOptions(Layout::ILayoutOptions* options, const IConstNamedAttributes& attributes,
                             const SLayoutPublishing& publishing)
{
    // Null options leave nothing to set or publish, which is not a failure.
    if (!options)
        return true;
    const char* hAlign = attributes.GetAttribute("h_align");
    // Another word, "center" included, leaves the alignment that the options already have.
    // ParseGroupAlignAttributes differs: it always sets one.
    if (Equals(hAlign, "left"))
        options->SetHAlign(Core::Align::eLeft);
    else if (Equals(hAlign, "right"))
        options->SetHAlign(Core::Align::eRight);
    const char* vAlign = attributes.GetAttribute("v_align");
    if (Equals(vAlign, "top"))
        options->SetVAlign(Core::Align::eTop);
    else if (Equals(vAlign, "bottom"))
        options->SetVAlign(Core::Align::eBottom);
    if (const char* x = attributes.GetAttribute("h_position"))
    {
        // The attribute's presence is enough to set a position. Whether a number was read is not
        // tested, and 0 is the starting value.
        int32_t position = 0;
        ParseInt(x, position);
        options->SetHPosition(position);
    }
    if (const char* y = attributes.GetAttribute("v_position"))
    {
        int32_t position = 0;
        ParseInt(y, position);
        options->SetVPosition(position);
    }
    float ratio = 0.0f;
    // Only a percentage is taken here: "50%" sets 0.5. A plain "200" leaves the ratio alone and is
    // a matter for ReadGroupGeometry.
    if (ReadRatio(attributes.GetAttribute("width"), ratio))
        options->SetWidthRatio(ratio);
    if (ReadRatio(attributes.GetAttribute("height"), ratio))
        options->SetHeightRatio(ratio);
    double flex = 0.0;
    // A share of the spare extent: never negative.
    if (!ReadFinite(attributes.GetAttribute("flex"), flex) || flex < 0.0)
        flex = 0.0;
    // Set in every case, so a missing, negative or non-numeric "flex" gives 0 instead of keeping
    // what the options held.
    options->SetFlex(static_cast<float>(flex));

    // The values are read back from the options, so this has to come after the setters above. The
    // && chain stops at the first registration that fails, and later names are then not published.
    return Publish(publishing, attributes, "h_align",
                   EnumInfo(DataModel::Objects::eParamInteger, 2.0f, float(options->GetHAlign()), "H Align",
                            "left;center;right"),
                   [&]()
                   {
                       // The wrapper works on these very options through the getter and setter, so
                       // a change made by the skin reaches the child's place in its parent.
                       return new Layout::CLayoutOptionsHAlignCaptureValueWrapper(
                           options, &Layout::ILayoutOptions::GetHAlign, &Layout::ILayoutOptions::SetHAlign,
                           nullptr, nullptr);
                   }) &&
           Publish(publishing, attributes, "v_align",
                   EnumInfo(DataModel::Objects::eParamInteger, 2.0f, float(options->GetVAlign()), "V Align",
                            "top;center;bottom"),
                   [&]()
                   {
                       return new Layout::CLayoutOptionsVAlignCaptureValueWrapper(
                           options, &Layout::ILayoutOptions::GetVAlign, &Layout::ILayoutOptions::SetVAlign,
                           nullptr, nullptr);
                   }) &&
           Publish(publishing, attributes, "flex", NumberInfo(0.0f, 100.0f, options->GetFlex(), "Flex"),
                   [&]()
                   {
                       return new Layout::CLayoutOptionsFlexCaptureValueWrapper(
                           options, &Layout::ILayoutOptions::GetFlex, &Layout::ILayoutOptions::SetFlex,
                           nullptr, nullptr);
                   });
}

bool ParseGroupAlignAttributes(Layout::IGroupLayoutCell& cell, const IConstNamedAttributes& attributes,
                               const SLayoutPublishing& publishing)
{
    // Centre is both the start and the fallback, so a missing or unknown word resets the internal
    // alignment to centre.
    int32_t hAlign = Core::Align::eHCenter;
    const char* h = attributes.GetAttribute("internal_h_align");
    if (Equals(h, "left"))
        hAlign = Core::Align::eLeft;
    else if (Equals(h, "right"))
        hAlign = Core::Align::eRight;
    int32_t vAlign = Core::Align::eVCenter;
    const char* v = attributes.GetAttribute("internal_v_align");
    if (Equals(v, "top"))
        vAlign = Core::Align::eTop;
    else if (Equals(v, "bottom"))
        vAlign = Core::Align::eBottom;
    cell.SetInternalAlign(std::make_pair(hAlign, vAlign));
    // Only the exact word "false" hides the group; a missing attribute or another word shows it.
    cell.SetDisplayed(!Equals(attributes.GetAttribute("display"), "false"));

    // The lambdas run inside Publish, before this function returns, so they may capture these
    // locals by reference. There are two pointers because the display wrapper takes the accessors
    // of ILayoutCell and the others those of IGroupLayoutCell.
    Layout::IGroupLayoutCell* group = &cell;
    Layout::ILayoutCell* plain = &cell;
    // The range comes from the skin's "min_h_margin" and "max_h_margin" or else from -100 to 100.
    // It describes the published parameter only; the margin already in the cell is not adjusted to
    // it.
    return Publish(publishing, attributes, "h_margin",
                   NumberInfo(RangeEnd(attributes, "min_h_margin", -100.0f),
                              RangeEnd(attributes, "max_h_margin", 100.0f), float(cell.GetHMargin()),
                              "H Margin"),
                   [&]()
                   {
                       return new Layout::CGroupLayoutCellMarginCaptureValueWrapper(
                           group, &Layout::IGroupLayoutCell::GetHMargin,
                           &Layout::IGroupLayoutCell::SetHMargin, nullptr, nullptr);
                   }) &&
           Publish(publishing, attributes, "v_margin",
                   NumberInfo(RangeEnd(attributes, "min_v_margin", -100.0f),
                              RangeEnd(attributes, "max_v_margin", 100.0f), float(cell.GetVMargin()),
                              "V Margin"),
                   [&]()
                   {
                       return new Layout::CGroupLayoutCellMarginCaptureValueWrapper(
                           group, &Layout::IGroupLayoutCell::GetVMargin,
                           &Layout::IGroupLayoutCell::SetVMargin, nullptr, nullptr);
                   }) &&
           Publish(publishing, attributes, "internal_h_align",
                   EnumInfo(DataModel::Objects::eParamInteger, 2.0f, float(cell.GetInternalHAlign()),
                            "Internal H-Align", "left;center;right"),
                   [&]()
                   {
                       return new Layout::CGroupLayoutCellInternalHAlignCaptureValueWrapper(
                           group, &Layout::IGroupLayoutCell::GetInternalHAlign,
                           &Layout::IGroupLayoutCell::SetInternalHAlign, nullptr, nullptr);
                   }) &&
           Publish(publishing, attributes, "internal_v_align",
                   EnumInfo(DataModel::Objects::eParamInteger, 2.0f, float(cell.GetInternalVAlign()),
                            "Internal V-Align", "top;center;bottom"),
                   [&]()
                   {
                       return new Layout::CGroupLayoutCellInternalVAlignCaptureValueWrapper(
                           group, &Layout::IGroupLayoutCell::GetInternalVAlign,
                           &Layout::IGroupLayoutCell::SetInternalVAlign, nullptr, nullptr);
                   }) &&
           Publish(publishing, attributes, "display",
                   EnumInfo(DataModel::Objects::eParamSwitch, 1.0f, cell.IsDisplayed() ? 1.0f : 0.0f,
                            "Display", "false;true"),
                   [&]()
                   {
                       return new Layout::CLayoutCellDisplayCaptureValueWrapper(
                           plain, &Layout::ILayoutCell::IsDisplayed, &Layout::ILayoutCell::SetDisplayed,
                           nullptr, nullptr);
                   });
}

bool ParseGroupAttributes(Layout::CGroupLayoutCell& cell, const IConstNamedAttributes& attributes,
                          const SLayoutPublishing& publishing)
{
    // Handles what all group cells share, tables included. The layout type and the spacing are
    // left to this function because their accessors belong to CGroupLayoutCell.
    if (!ParseGroupAlignAttributes(cell, attributes, publishing))
        return false;
    Layout::CGroupLayoutCell* group = &cell;
    // The range of 0 to 2 has to match the entries and the order of kLayoutTypeValueList; a
    // further layout type needs a higher maximum as well.
    return Publish(publishing, attributes, "layout_type",
                   EnumInfo(DataModel::Objects::eParamInteger, 2.0f, float(cell.GetLayoutType()), "Layout",
                            Layout::kLayoutTypeValueList),
                   [&]()
                   {
                       return new Layout::CGroupLayoutCellLayoutTypeCaptureValueWrapper(
                           group, &Layout::CGroupLayoutCell::GetLayoutType,
                           &Layout::CGroupLayoutCell::SetLayoutType, nullptr, nullptr);
                   }) &&
           Publish(publishing, attributes, "spacing",
                   NumberInfo(RangeEnd(attributes, "min_spacing", -100.0f),
                              RangeEnd(attributes, "max_spacing", 100.0f), float(cell.GetSpacing()),
                              "Spacing"),
                   [&]()
                   {
                       return new Layout::CGroupLayoutCellSpacingCaptureValueWrapper(
                           group, &Layout::CGroupLayoutCell::GetSpacing,
                           &Layout::CGroupLayoutCell::SetSpacing, nullptr, nullptr);
                   });
}

bool AddCellToParent(Layout::ILayoutCell& cell, Layout::IGroupLayoutCell* parent, bool parentOwns,
                     const IConstNamedAttributes& attributes, const SLayoutPublishing& publishing,
                     bool& added)
{
    // Kept apart from the return value. A false result with 'added' true means that the cell is
    // already in the parent and only the publishing failed, so a caller must not delete a cell
    // that the parent owns.
    added = false;
    // A cell without a parent succeeds with 'added' false and stays with the caller.
    if (!parent)
        return true;
    // Default options go in, and the attributes are applied to the object that comes back. The
    // published wrappers have to point to the options that the parent uses, not to this temporary.
    Layout::ILayoutOptions* options = parent->AddCell(&cell, Layout::CLayoutOptions(), parentOwns);
    added = options != nullptr;
    return ApplyChildLayoutOptions(options, attributes, publishing);
}

void ReadTableRowHeight(const IConstNamedAttributes& attributes, float& heightRatio, int32_t& fixedHeight)
{
    // -1 means not set, and at most one of the two gets a value. "25%" gives a ratio of 0.25 and
    // no fixed height, "40" gives a fixed height of 40 and no ratio, and "abc" leaves both at -1.
    heightRatio = -1.0f;
    fixedHeight = -1;
    const char* text = attributes.GetAttribute("height");
    // Tried first because "25%" also begins with a number and could be taken for a fixed height of
    // 25. A failed attempt leaves the ratio at -1.
    if (ReadRatio(text, heightRatio))
        return;
    int32_t height = 0;
    // The test is on the result of ParseInt, which tells whether a number was read, not on the
    // height itself.
    if (text && ParseInt(text, height) > 0)
        fixedHeight = height;
}

GUI::CLightWidgetLayoutCell* CreateLightWidgetCell(GUI::ILightWidget* widget,
                                                   const IConstNamedAttributes& attributes,
                                                   const Graphics::C2DSize& size, bool autoWidth,
                                                   bool autoHeight, bool applySize)
{
    // Only the margins and the spacing are used from this. The size comes from the caller, who may
    // have measured the widget or replaced a dimension.
    const SGroupGeometry geometry = ReadGroupGeometry(attributes);
    // The cell of a widget arranges children too, so it takes a layout type like a container. The
    // caller owns the new cell.
    auto* cell = new GUI::CLightWidgetLayoutCell(widget, geometry.hMargin, geometry.vMargin, geometry.spacing,
                                                 ParseCellLayoutType(attributes));
    ApplyWidgetCellSize(*cell, size, autoWidth, autoHeight, applySize);
    return cell;
}

GUI::CWidgetLayoutCell* CreateNativeWidgetCell(GUI::IWidget* widget, const IConstNamedAttributes& attributes,
                                               const Graphics::C2DSize& size, bool autoWidth, bool autoHeight,
                                               bool applySize)
{
    // Same steps as for a light widget; only the cell type differs, so a change to one function
    // usually belongs in both.
    const SGroupGeometry geometry = ReadGroupGeometry(attributes);
    auto* cell = new GUI::CWidgetLayoutCell(widget, geometry.hMargin, geometry.vMargin, geometry.spacing,
                                            ParseCellLayoutType(attributes));
    ApplyWidgetCellSize(*cell, size, autoWidth, autoHeight, applySize);
    return cell;
}

bool PublishWidgetCellVisible(GUI::CLightWidgetLayoutCell& cell, const IConstNamedAttributes& attributes,
                              const SLayoutPublishing& publishing)
{
    // The wrapper type has to fit the cell class, because PublishVisible hands it pointers to that
    // class's own member functions. This is why each kind of cell has its overload.
    return PublishVisible<GUI::CLightWidgetLayoutCellVisibleCaptureValueWrapper>(cell, attributes,
                                                                                 publishing);
}

bool PublishWidgetCellVisible(GUI::CWidgetLayoutCell& cell, const IConstNamedAttributes& attributes,
                              const SLayoutPublishing& publishing)
{
    return PublishVisible<GUI::CWidgetLayoutCellVisibleCaptureValueWrapper>(cell, attributes, publishing);
}

} // namespace Orvel::SkinEngine
