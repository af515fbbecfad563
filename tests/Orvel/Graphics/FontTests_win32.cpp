/*
 * Tests the GDI side of fonts: turning a description into an HFONT, a font that owns its handle,
 * and fonts that borrow a counted handle from a manager. Handles are made on the first GetHandle
 * and renewed on the next GetHandle after a real change, so the tests set values, ask for the
 * handle and then look at the GDI object itself. ReadLogFont shows what GDI stored, and IsLiveFont
 * shows whether a handle has been deleted. In the manager tests, the entry and user counts tell
 * when a font is borrowed and given back.
 */
#include "Orvel/Graphics/FontManager_win32.h"
#include "Orvel/Graphics/Font_win32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <string>

using Orvel::Graphics::CFont;
using Orvel::Graphics::CFontDescription;
using Orvel::Graphics::CFontManager;
using Orvel::Graphics::CreateFontFromDescription;
using Orvel::Graphics::CSharedFont;
using Orvel::Graphics::IFont;

namespace
{

// A null or deleted handle fails the size check and returns a zeroed structure, so the caller's
// own checks then run on zeros, not on stray memory.
LOGFONTA ReadLogFont(HFONT font)
{
    LOGFONTA logFont;
    std::memset(&logFont, 0, sizeof(logFont));
    EXPECT_EQ(int(sizeof(logFont)), GetObjectA(font, sizeof(logFont), &logFont));
    return logFont;
}

// GDI may give the value of a deleted handle to a new object. Test for deletion before making
// another font, or allow for the same value coming back.
bool IsLiveFont(HGDIOBJ handle)
{
    return handle && GetObjectType(handle) == OBJ_FONT;
}

// A font handle made directly through GDI, for the reading direction.
HFONT MakeFont(const char* face, LONG height, LONG weight, BYTE quality, LONG escapement, BYTE italic)
{
    LOGFONTA logFont;
    std::memset(&logFont, 0, sizeof(logFont));
    logFont.lfHeight = height;
    logFont.lfWeight = weight;
    logFont.lfQuality = quality;
    logFont.lfEscapement = escapement;
    logFont.lfOrientation = escapement;
    logFont.lfItalic = italic;
    // Copies at most 31 characters. The memset above has already put the terminating zero in the
    // last place.
    std::strncpy(logFont.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirectA(&logFont);
}

} // namespace

TEST(CreateFontFromDescription, FillsTheLogFont)
{
    CFontDescription d;
    d.SetFaceName("Tahoma");
    d.SetHeight(-13);
    d.SetWidth(5);
    d.SetWeight(700);
    d.SetItalic(true);
    d.SetUnderline(true);
    d.SetStrikeOut(true);
    // The caller owns the returned handle, which is why these tests end with DeleteObject.
    HFONT font = CreateFontFromDescription(d);
    ASSERT_TRUE(IsLiveFont(font));
    const LOGFONTA logFont = ReadLogFont(font);
    // In GDI a negative height asks for a character height and a positive one for a cell height,
    // so the sign must survive.
    EXPECT_EQ(-13, logFont.lfHeight);
    EXPECT_EQ(5, logFont.lfWidth);
    EXPECT_EQ(700, logFont.lfWeight);
    EXPECT_EQ(1, logFont.lfItalic);
    EXPECT_EQ(1, logFont.lfUnderline);
    EXPECT_EQ(1, logFont.lfStrikeOut);
    EXPECT_EQ(ANSI_CHARSET, logFont.lfCharSet);
    EXPECT_EQ(OUT_STRING_PRECIS, logFont.lfOutPrecision);
    EXPECT_EQ(CLIP_STROKE_PRECIS, logFont.lfClipPrecision);
    // The quality was not set, so this comes from the default value 1.
    EXPECT_EQ(ANTIALIASED_QUALITY, logFont.lfQuality);
    EXPECT_EQ(0, logFont.lfPitchAndFamily);
    EXPECT_STREQ("Tahoma", logFont.lfFaceName);
    EXPECT_EQ(0, logFont.lfEscapement);
    DeleteObject(font);
}

TEST(CreateFontFromDescription, AngleInTenthsOfADegree)
{
    struct Row
    {
        float angle;
        LONG escapement;
    };
    // The results fit angle * 10 + 0.5 cut toward zero. 12.5 gives 125.5 and so 125; -4.5 gives
    // -45 + 0.5 = -44.5 and so -44; -0.04 gives 0.1 and so 0.
    const Row rows[] = {{12.5f, 125}, {-4.5f, -44}, {90.0f, 900}, {0.04f, 0}, {-0.04f, 0}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.angle);
        CFontDescription d;
        d.SetAngle(row.angle);
        HFONT font = CreateFontFromDescription(d);
        const LOGFONTA logFont = ReadLogFont(font);
        EXPECT_EQ(row.escapement, logFont.lfEscapement);
        EXPECT_EQ(row.escapement, logFont.lfOrientation);
        DeleteObject(font);
    }
}

TEST(CreateFontFromDescription, QualityMapping)
{
    struct Row
    {
        int32_t quality;
        BYTE logQuality;
    };
    // The values 1 to 3 have a GDI quality of their own. 0 and values outside the range, such as 7
    // and -1, fall back to DEFAULT_QUALITY.
    const Row rows[] = {{0, DEFAULT_QUALITY},        {1, ANTIALIASED_QUALITY}, {2, CLEARTYPE_QUALITY},
                        {3, NONANTIALIASED_QUALITY}, {7, DEFAULT_QUALITY},     {-1, DEFAULT_QUALITY}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.quality);
        CFontDescription d;
        d.SetQuality(row.quality);
        HFONT font = CreateFontFromDescription(d);
        EXPECT_EQ(row.logQuality, ReadLogFont(font).lfQuality);
        DeleteObject(font);
    }
}

TEST(CreateFontFromDescription, LongFaceNameIsCut)
{
    const std::string longName(40, 'x');
    CFontDescription d;
    d.SetFaceName(longName.c_str());
    HFONT font = CreateFontFromDescription(d);
    ASSERT_TRUE(IsLiveFont(font));
    // LF_FACESIZE is 32 with the terminating zero, so 31 of the 40 characters remain.
    EXPECT_EQ(std::string(31, 'x'), std::string(ReadLogFont(font).lfFaceName));
    DeleteObject(font);
}

TEST(Font, MakesItsHandleLazilyAndAgainAfterAChange)
{
    CFontDescription d;
    d.SetFaceName("Arial");
    d.SetHeight(-12);
    CFont font(d);
    HFONT first = font.GetHandle();
    ASSERT_TRUE(IsLiveFont(first));
    // A second call without a change returns the stored handle.
    EXPECT_EQ(first, font.GetHandle());
    EXPECT_EQ(-12, ReadLogFont(first).lfHeight);

    // the same value again: no new handle
    font.SetHeight(-12);
    EXPECT_EQ(first, font.GetHandle());

    font.SetHeight(-20);
    HFONT second = font.GetHandle();
    ASSERT_TRUE(IsLiveFont(second));
    EXPECT_EQ(-20, ReadLogFont(second).lfHeight);
    // GDI may reuse the old value for the new font, so a live first handle is accepted when it
    // equals the second.
    EXPECT_FALSE(IsLiveFont(first) && first != second);
}

TEST(Font, ConstHandleIsMadeOnDemandToo)
{
    // The font is const, so GetHandle has to be able to make and keep the handle in a const
    // object.
    const CFont font{CFontDescription()};
    HFONT handle = font.GetHandle();
    EXPECT_TRUE(IsLiveFont(handle));
    EXPECT_EQ(handle, font.GetHandle());
}

TEST(Font, AttachReadsTheDescription)
{
    HFONT handle = MakeFont("Courier New", -17, 700, NONANTIALIASED_QUALITY, 450, 1);
    CFont font(handle);
    // Reading the description from the handle must not count as a change, or GetHandle would
    // replace the attached font here.
    EXPECT_EQ(handle, font.GetHandle());
    EXPECT_STREQ("Courier New", font.GetFaceName());
    EXPECT_EQ(-17, font.GetHeight());
    EXPECT_EQ(700, font.GetWeight());
    // The quality mapping run backwards: NONANTIALIASED_QUALITY is read as 3.
    EXPECT_EQ(3, font.GetQuality());
    EXPECT_TRUE(font.IsItalic());
    EXPECT_FALSE(font.IsUnderline());
    // 450 tenths of a degree are 45 degrees.
    EXPECT_FLOAT_EQ(45.0f, font.GetAngle());
}

TEST(Font, AttachNullResetsToTheDefaults)
{
    CFontDescription d;
    d.SetFaceName("Arial");
    d.SetWeight(700);
    d.SetQuality(3);
    CFont font(d);
    HFONT old = font.GetHandle();
    font.Attach(nullptr);
    // Checked before the next GetHandle, because a new font could be given the same handle value.
    EXPECT_FALSE(IsLiveFont(old));
    EXPECT_STREQ("", font.GetFaceName());
    EXPECT_EQ(400, font.GetWeight());
    EXPECT_EQ(1, font.GetQuality());
    // no handle to match: one is made from the defaults when asked for
    HFONT fresh = font.GetHandle();
    EXPECT_TRUE(IsLiveFont(fresh));
}

TEST(Font, AttachOfItsOwnHandleKeepsIt)
{
    CFont font{CFontDescription()};
    HFONT handle = font.GetHandle();
    // Attach normally deletes the handle held before. With the same handle that would destroy the
    // font it is meant to keep.
    font.Attach(handle);
    EXPECT_TRUE(IsLiveFont(handle));
    EXPECT_EQ(handle, font.GetHandle());
}

TEST(Font, DetachHandsOverAFreshHandle)
{
    HFONT detached = nullptr;
    {
        CFont font{CFontDescription()};
        // No GetHandle came before, so Detach has to make the handle itself before giving it up.
        detached = font.Detach();
        ASSERT_TRUE(IsLiveFont(detached));
    }
    // the font's destructor deleted nothing
    EXPECT_TRUE(IsLiveFont(detached));
    // After Detach the handle belongs to the caller, so the test deletes it.
    DeleteObject(detached);
}

TEST(Font, DestructionDeletesTheHandle)
{
    HFONT handle = nullptr;
    {
        CFont font{CFontDescription()};
        handle = font.GetHandle();
        ASSERT_TRUE(IsLiveFont(handle));
    }
    // Only the handle value outlives the block; the GDI font went with its owner.
    EXPECT_FALSE(IsLiveFont(handle));
}

TEST(Font, CopyAndCloneMakeTheirOwnHandles)
{
    CFontDescription d;
    d.SetFaceName("Arial");
    CFont font(d);
    HFONT handle = font.GetHandle();
    // The caller owns the clone, so it goes straight into a unique_ptr.
    std::unique_ptr<IFont> clone(font.Clone());
    ASSERT_NE(nullptr, dynamic_cast<CFont*>(clone.get()));
    EXPECT_STREQ("Arial", clone->GetFaceName());
    HFONT cloneHandle = clone->GetHandle();
    EXPECT_TRUE(IsLiveFont(cloneHandle));
    // Both fonts are alive, so equal values would mean one GDI font with two owners, deleted
    // twice.
    EXPECT_NE(handle, cloneHandle);

    CFont copy(font);
    EXPECT_NE(handle, copy.GetHandle());
    // the copy's changes do not reach the original
    copy.SetHeight(-30);
    EXPECT_EQ(handle, font.GetHandle());
}

TEST(Font, AssignFromAnotherFont)
{
    CFontDescription d;
    d.SetFaceName("Arial");
    d.SetHeight(-25);
    CFont source(d);
    CFont target{CFontDescription()};
    // Makes a handle from the old description first, so that the assignment has one to replace.
    HFONT before = target.GetHandle();
    target.Assign(source);
    EXPECT_EQ(-25, target.GetHeight());
    EXPECT_STREQ("Arial", target.GetFaceName());
    EXPECT_NE(before, target.GetHandle());
    EXPECT_EQ(-25, ReadLogFont(target.GetHandle()).lfHeight);
}

// Each test gets a new manager, so the counts start at 0. The shared fonts are locals of the test
// body and are gone before the manager is destroyed, so they can still give their handles back.
class FontManager : public ::testing::Test
{
protected:
    CFontManager manager;
};

TEST_F(FontManager, EqualDescriptionsShareOneFont)
{
    CFontDescription d;
    d.SetFaceName("Arial");
    d.SetHeight(-14);
    // Held by pointer so that each user can be dropped in the middle of the test.
    auto a = std::make_unique<CSharedFont>(&manager, d);
    auto b = std::make_unique<CSharedFont>(&manager, d);
    HFONT handle = a->GetHandle();
    ASSERT_TRUE(IsLiveFont(handle));
    EXPECT_EQ(handle, b->GetHandle());
    EXPECT_EQ(1u, manager.GetEntryCount());
    EXPECT_EQ(2u, manager.GetUserCount(d));

    a.reset();
    EXPECT_TRUE(IsLiveFont(handle));
    // One user has left, but the entry stays because the other still borrows the handle.
    EXPECT_EQ(1u, manager.GetUserCount(d));
    b.reset();
    // The last user has gone, so the manager deletes the GDI font together with its entry.
    EXPECT_FALSE(IsLiveFont(handle));
    EXPECT_EQ(0u, manager.GetEntryCount());
}

TEST_F(FontManager, FaceNameCaseMakesTwoEntries)
{
    CFontDescription upper;
    upper.SetFaceName("Arial");
    CFontDescription lower;
    lower.SetFaceName("arial");
    CSharedFont a(&manager, upper);
    CSharedFont b(&manager, lower);
    a.GetHandle();
    b.GetHandle();
    // Matches the equality of descriptions, where the case of the face name counts.
    EXPECT_EQ(2u, manager.GetEntryCount());
    EXPECT_NE(a.GetHandle(), b.GetHandle());
}

TEST_F(FontManager, BorrowsLazily)
{
    CSharedFont font(&manager);
    // Construction only stores the description. The entry appears with the first GetHandle.
    EXPECT_EQ(0u, manager.GetEntryCount());
    font.GetHandle();
    EXPECT_EQ(1u, manager.GetEntryCount());
}

TEST_F(FontManager, ChangedDescriptionReleasesTheOldEntry)
{
    CFontDescription d;
    d.SetFaceName("Arial");
    CSharedFont a(&manager, d);
    CSharedFont b(&manager, d);
    HFONT shared = a.GetHandle();
    b.GetHandle();
    EXPECT_EQ(2u, manager.GetUserCount(d));

    a.SetHeight(-30);
    // nothing happens before the next GetHandle
    EXPECT_EQ(2u, manager.GetUserCount(d));
    // By now the font's own description has changed, so the old entry must be released under the
    // description it was acquired with. Using the new one would leave the old count at 2.
    HFONT own = a.GetHandle();
    EXPECT_NE(shared, own);
    EXPECT_EQ(1u, manager.GetUserCount(d));
    // The font is itself a description, so it can serve as the lookup key.
    EXPECT_EQ(1u, manager.GetUserCount(a));
    EXPECT_EQ(-30, ReadLogFont(own).lfHeight);
    EXPECT_TRUE(IsLiveFont(shared));

    // back to the shared description
    a.SetHeight(0);
    // Height 0 is the default, so the font equals d again and joins the entry that b has kept
    // alive. The entry for -30 loses its only user and is deleted.
    EXPECT_EQ(shared, a.GetHandle());
    EXPECT_FALSE(IsLiveFont(own));
    EXPECT_EQ(2u, manager.GetUserCount(d));
}

TEST_F(FontManager, SameValueKeepsTheHandle)
{
    CSharedFont font(&manager);
    HFONT handle = font.GetHandle();
    // These three are the default values, so none of the calls makes the handle outdated.
    font.SetWeight(400);
    font.SetFaceName("");
    font.SetAngle(0.0f);
    EXPECT_EQ(handle, font.GetHandle());
    EXPECT_EQ(1u, manager.GetUserCount(font));
}

TEST_F(FontManager, CloneUsesTheSameManager)
{
    CFontDescription d;
    d.SetFaceName("Arial");
    CSharedFont font(&manager, d);
    HFONT handle = font.GetHandle();
    std::unique_ptr<IFont> clone(font.Clone());
    ASSERT_NE(nullptr, dynamic_cast<CSharedFont*>(clone.get()));
    // Cloning alone does not borrow. The clone becomes a user only when it is asked for its
    // handle.
    EXPECT_EQ(1u, manager.GetUserCount(d));
    EXPECT_EQ(handle, clone->GetHandle());
    EXPECT_EQ(2u, manager.GetUserCount(d));
    clone.reset();
    EXPECT_EQ(1u, manager.GetUserCount(d));
}

TEST_F(FontManager, AcquireAndReleaseDirectly)
{
    CFontDescription d;
    d.SetFaceName("Arial");
    HFONT first = manager.Acquire(d);
    // Every Acquire adds a user, even for the same description, so two Release calls are needed to
    // free the font.
    HFONT second = manager.Acquire(d);
    EXPECT_EQ(first, second);
    EXPECT_EQ(2u, manager.GetUserCount(d));
    manager.Release(d);
    EXPECT_TRUE(IsLiveFont(first));
    manager.Release(d);
    EXPECT_FALSE(IsLiveFont(first));
    EXPECT_EQ(0u, manager.GetEntryCount());
    // an unknown description does nothing
    manager.Release(d);
    EXPECT_EQ(0u, manager.GetEntryCount());
}

TEST_F(FontManager, NaNAngleIsGivenBack)
{
    // a NaN angle never compares equal, yet the font released must be the one acquired
    CFontDescription d;
    d.SetFaceName("Arial");
    d.SetAngle(std::numeric_limits<float>::quiet_NaN());
    auto a = std::make_unique<CSharedFont>(&manager, d);
    auto b = std::make_unique<CSharedFont>(&manager, d);
    HFONT handle = a->GetHandle();
    ASSERT_TRUE(IsLiveFont(handle));
    EXPECT_EQ(handle, b->GetHandle());
    EXPECT_EQ(1u, manager.GetEntryCount());
    // The lookup finds the entry although d does not equal itself under float comparison; it needs
    // the key comparison that treats NaN angles as the same.
    EXPECT_EQ(2u, manager.GetUserCount(d));
    // setting NaN again counts as a change: the font gives its handle back and takes it again
    a->SetAngle(std::numeric_limits<float>::quiet_NaN());
    // The other font keeps the entry alive while this one lets go and borrows again, so the handle
    // is the same. A sole user would have had its font deleted in between.
    EXPECT_EQ(handle, a->GetHandle());
    EXPECT_EQ(2u, manager.GetUserCount(d));
    a.reset();
    b.reset();
    EXPECT_EQ(0u, manager.GetEntryCount());
    EXPECT_FALSE(IsLiveFont(handle));
}

TEST(SharedFont, WithoutManagerHasNoHandle)
{
    CSharedFont font(nullptr);
    // With no manager there is nobody to borrow from, so the result is null and not a font of its
    // own.
    EXPECT_EQ(nullptr, font.GetHandle());
}

TEST(DefaultFont, IsOneObjectWithTheSystemGuiFontDescription)
{
    IFont* font = CFontManager::GetDefaultFont();
    ASSERT_NE(nullptr, font);
    // Both calls give the same object, so callers share it and must not delete it.
    EXPECT_EQ(font, CFontManager::GetDefaultFont());
    EXPECT_NE(nullptr, dynamic_cast<CSharedFont*>(font));

    // A stock object belongs to the system, so the handle is read but not deleted.
    const LOGFONTA system = ReadLogFont(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    EXPECT_STREQ(system.lfFaceName, font->GetFaceName());
    EXPECT_EQ(system.lfHeight, font->GetHeight());
    EXPECT_EQ(system.lfWeight, font->GetWeight());
    HFONT handle = font->GetHandle();
    EXPECT_TRUE(IsLiveFont(handle));
    // The default font borrows from the manager returned by Instance, which the whole process
    // shares. Another font there with an equal description and a handle would raise this count.
    EXPECT_EQ(1u, CFontManager::Instance().GetUserCount(*font));
}
