/*
 * Tests the image bank against a scratch folder that SetUp empties before each test. Unregistered
 * numbers give an empty entry that is kept per number. Registered files load on first look-up and
 * are retried while loading fails, and re-registering a loaded number is ignored. Plain entries,
 * and names that reach outside the folder, never load; entries can be drawn and referenced from a
 * pane script.
 */
#include "framework/LImageBank.h"

#include "DrawTestSupport.h"
#include "platform/BitmapContext.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

class LImageBankTest : public test::DrawFixture {
protected:
    LImageBankTest() : test::DrawFixture("image-bank") {}

    // Writes a w x h PNG of one colour into the bank's folder.
    void WritePng(const std::string& name, int32_t w, int32_t h, uint32_t pixel)
    {
        // One pixel word per pixel, with a row stride of w * 4 bytes for the ARGB wrapper.
        std::vector<uint32_t> pixels(static_cast<size_t>(w * h), pixel);
        auto surface = platform::ImageSurface::WrapARGB(pixels.data(), w, h, w * 4);
        ASSERT_TRUE(surface);
        ASSERT_TRUE(surface->SavePng((m_folder / name).string()));
    }
    void SetUp() override
    {
        // Empties the folder so that files written by an earlier test cannot satisfy a look-up in
        // this one.
        for (const auto& e : std::filesystem::directory_iterator(m_folder)) std::filesystem::remove(e.path());
    }

    LImageBank& Bank() { return m_services.Images(); }
};

TEST(LImageBankFolderTest, TheBankReadsFromTheResourcesSetting)
{
    const char* setting = std::getenv("KQ_RESOURCES");
    // Skipped when the variable is absent or empty.
    if (!setting || !*setting) GTEST_SKIP() << "KQ_RESOURCES is not set";
    LImageBank bank;
    EXPECT_EQ(bank.GetFolder(), setting);
}

TEST_F(LImageBankTest, UnregisteredNumberGivesAnEmptyEntry)
{
    LImageData& entry = Bank().Get(4711);
    EXPECT_EQ(entry.GetNumber(), 4711);
    EXPECT_EQ(entry.GetImage().GetSize(), (LSize{0, 0}));
    EXPECT_EQ(Bank().Find(4711), nullptr);
    EXPECT_EQ(&Bank().Get(4711), &entry); // one stand-in per number
}

TEST_F(LImageBankTest, ImagesLoadOnFirstLookUpAndRetryAfterFailure)
{
    Bank().Register(130, "Strip.png");
    // While the file is missing, Find gives null and Get gives an empty image; the failure is not
    // kept, since writing the file makes the next Find load it.
    EXPECT_EQ(Bank().Find(130), nullptr); // the file is not there yet
    EXPECT_EQ(Bank().Get(130).GetImage().GetWidth(), 0);

    WritePng("Strip.png", 7, 5, 0xFF336699);
    LImageData* entry = Bank().Find(130);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetImage().GetSize(), (LSize{7, 5}));
    auto* rgb = dynamic_cast<LImageDataRGB*>(entry);
    ASSERT_NE(rgb, nullptr);
    EXPECT_EQ(rgb->GetPixel(6, 4), 0xFF336699u);
    EXPECT_EQ(&Bank().Get(130), entry);
}

TEST_F(LImageBankTest, RegisteringALoadableNumberAgainDoesNothing)
{
    WritePng("One.png", 3, 3, 0xFF000000);
    WritePng("Two.png", 4, 4, 0xFF000000);
    Bank().Register(140, "One.png");
    Bank().Register(140, "Two.png");
    ASSERT_NE(Bank().Find(140), nullptr);
    EXPECT_EQ(Bank().Find(140)->GetFileName().View(), "One.png");
    EXPECT_EQ(Bank().Get(140).GetImage().GetWidth(), 3);
    // Numbers in the same list (130 and 138 share number & 7) stay apart.
    WritePng("Other.png", 2, 2, 0xFF000000);
    Bank().Register(148, "Other.png");
    EXPECT_EQ(Bank().Get(148).GetImage().GetWidth(), 2);
}

TEST_F(LImageBankTest, PlainAndEscapingEntriesNeverLoad)
{
    WritePng("Plain.png", 2, 2, 0xFF000000);
    Bank().Register(150, "Plain.png", true);
    EXPECT_EQ(Bank().Find(150), nullptr);
    Bank().Register(151, "../image-bank/Plain.png");
    EXPECT_EQ(Bank().Find(151), nullptr);
    // Flagged plain entries, names with a parent step and absolute paths stay unloaded, even
    // though each one names an existing file.
    Bank().Register(152, (m_folder / "Plain.png").string().c_str());
    EXPECT_EQ(Bank().Find(152), nullptr);
}

TEST_F(LImageBankTest, DrawingAnEntry)
{
    WritePng("Dot.png", 2, 2, 0xFFFF0000);
    Bank().Register(160, "Dot.png");
    test::Canvas c;
    const LPoint at{5, 5};
    Bank().Get(160).DrawAt(c.port, nullptr, &at);
    EXPECT_EQ(c.Count(0xFFFF0000), 4);
    // DrawPart scales the 2 x 2 image into the 4 x 4 rectangle, adding 16 pixels.
    Bank().Get(160).DrawPart(c.port, {0, 0, 4, 4}, nullptr);
    EXPECT_EQ(c.Count(0xFFFF0000), 4 + 16);
    Bank().Get(161).DrawAt(c.port, nullptr, nullptr); // empty: draws nothing
    EXPECT_EQ(c.Count(0xFFFF0000), 20);
}

TEST_F(LImageBankTest, ReferenceReadsItsNumberFromAScript)
{
    WritePng("Ref.png", 3, 1, 0xFF000000);
    Bank().Register(-2, "Ref.png");
    LPaneScriptRefs refs;
    const uint8_t bytes[] = {0xFE, 0xFF, 0xFF, 0xFF};
    LDataStreamPane stream(bytes, refs);
    LImageDataRef ref;
    // Read takes the number from the stream and resolves it through the bank, so the reference
    // lands on the registered entry.
    ref.Read(stream, Bank());
    ASSERT_NE(ref.Get(), nullptr);
    EXPECT_EQ(ref->GetNumber(), -2);
    EXPECT_EQ(ref->GetImage().GetWidth(), 3);
}

} // namespace
