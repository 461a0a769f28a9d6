/*
 * Tests the raw unit image and the stores over it. It covers which addresses resolve, the defaults
 * InitZKT09UnitImage writes, where writes land and how they clamp, the byte-order modes, section
 * reset and copy, and the mirror-list copy. CZKT09PrmRW works on one buffer, while
 * CEveryZKT09PrmRW spans a CZKT09UnitImages set indexed by port and unit and makes each image on
 * first use. Checks read through stores and by byte offset alike, so the layout constants and
 * address decoding must agree.
 */
#include "console/kp9/CZKT09PrmRW.h"
#include "console/kp9/ZKT09Image.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

using namespace zkt09;

namespace {

using Image = std::array<std::uint8_t, kImageSize>;

Image FreshImage(const char* name = nullptr)
{
    Image image{};
    // Every byte is set to 0xAA first, so the zero checks later show that init writes every byte,
    // unused ones included.
    image.fill(0xAA);
    EXPECT_TRUE(InitZKT09UnitImage(image.data(), kModeDefault, name));
    return image;
}

std::uint16_t Word(const Image& image, int at)
{
    // Reads in host order; ByteOrderModes relies on this to see swapped header words.
    std::uint16_t v = 0;
    std::memcpy(&v, image.data() + at, 2);
    return v;
}

std::string Text(const Image& image, int at, int length)
{
    return std::string(reinterpret_cast<const char*>(image.data() + at), static_cast<std::size_t>(length));
}

prm::Address Source(int s, int p) { return MakeAddress(kAreaSource, s, 0, p); }

TEST(ZKT09ImageTest, UnresolvableAddressesFailInEveryStore)
{
    Image image = FreshImage();
    // Two ports of two units each.
    CZKT09UnitImages two(2 * 2);
    CZKT09PrmRW one(image.data());
    CEveryZKT09PrmRW every(two, 2, 2);
    const prm::Address unitB1 = UnitOffset(1, 1);
    const prm::Address cases[] = {
        0x58000000,          0x58000001,           0x60000000, 0x7FFFFFFF, 0xF8000000,
        0x08000000 | 40 << 13, 0x30000000 | 16 << 13, 0x38000001, 0x38000000 | 1 << 7,
        0x50000008,          0x50000012,           0x50000000 | 8 << 7, 0x30000000 | 6 << 7,
        0x40000000,          0x48000000,           0x10000000 | 1 << 13, 0x08000017,
    };
    for (const prm::Address a : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << a);
        SPrmResolved r;
        EXPECT_FALSE(one.Resolve(a, r));
        // Adding a unit offset does not make a bad address resolve in a single-image store either.
        EXPECT_FALSE(one.Resolve(a | unitB1, r));
        EXPECT_FALSE(every.Resolve(a | unitB1, r));
        EXPECT_FALSE(one.SetClamped(a, 1));
        // A failed resolve reads as 0.
        EXPECT_EQ(one.Get(a), 0);
    }
    // Area 10 rows 8-18 have descriptors but no storage.
    for (int p = 8; p <= 18; ++p) EXPECT_NE(GetZKT09PrmDesc(0x50000000 | static_cast<prm::Address>(p)), nullptr);
    EXPECT_EQ(GetZKT09PrmDesc(0x50000013), nullptr);
    // A unit beyond the store's count does not resolve.
    SPrmResolved r;
    // Unit 1 lies within two units per port, while unit 2 is past the count.
    EXPECT_TRUE(every.Resolve(Source(0, 0) | UnitOffset(1, 1), r));
    EXPECT_FALSE(every.Resolve(Source(0, 0) | UnitOffset(1, 2), r));
}

// A unit's image is made when first asked for, as the default image over
// zeros (what every slot held from the start before), and only that unit's.
TEST(ZKT09ImageTest, UnitImagesAreMadeOnFirstUseAsTheDefault)
{
    Image expected{};
    ASSERT_TRUE(InitZKT09UnitImage(expected.data(), kModeDefault, nullptr));
    // Six slots for two ports of three units; slot = port * 3 + unit, so unit (1,1) is slot 4.
    CZKT09UnitImages images(2 * 3);
    CEveryZKT09PrmRW every(images, 2, 3);
    for (int slot = 0; slot < 6; ++slot) EXPECT_FALSE(images.IsMade(slot));
    Image copy{};
    ASSERT_TRUE(every.CopyUnitImage(1, 1, copy.data()));
    EXPECT_EQ(copy, expected);
    for (int slot = 0; slot < 6; ++slot) EXPECT_EQ(images.IsMade(slot), slot == 1 + 1 * 3) << slot;
    // A value set stays in the made image; a unit only read is made as well.
    ASSERT_TRUE(every.SetClamped(Source(2, 14) | UnitOffset(1, 1), -100));
    EXPECT_EQ(every.GetUnitImage(1, 1), images.Get(4));
    EXPECT_EQ(every.Get(Source(2, 14) | UnitOffset(1, 1)), -100);
    // Only reading unit (0,2) makes its image too (slot 2), and that image holds the default.
    EXPECT_EQ(every.Get(Source(2, 14) | UnitOffset(0, 2)), CZKT09PrmRW(expected.data()).Get(Source(2, 14)));
    EXPECT_TRUE(images.IsMade(2));
    // Indices outside 0 to 5 give null and are never made.
    EXPECT_EQ(images.Get(6), nullptr);
    EXPECT_EQ(images.Get(-1), nullptr);
    EXPECT_FALSE(images.IsMade(6));
}

TEST(ZKT09ImageTest, FreshImageHoldsItsDefaults)
{
    Image image = FreshImage();
    CZKT09PrmRW store(image.data());
    // Sources 0 to 15 start at level 0; the next lines show sources 16 to 39 at -32768.
    EXPECT_EQ(store.Get(Source(15, 14)), 0);
    EXPECT_EQ(store.Get(Source(16, 14)), -32768);
    EXPECT_EQ(store.Get(Source(39, 14)), -32768);
    EXPECT_EQ(store.Get(Source(3, 15)), 64);
    EXPECT_EQ(store.Get(Source(3, 12)), 10000);
    // Assigns 0 to 15 start at their own index; from 16 up they start at -1.
    EXPECT_EQ(store.Get(MakeAddress(kAreaAssign, 15, 0, 0)), 15);
    EXPECT_EQ(store.Get(MakeAddress(kAreaAssign, 16, 0, 0)), -1);
    // Group names are "GRP" plus the 1-based number, blank-padded to six bytes.
    EXPECT_EQ(Text(image, kGroupRecords + 9 * kGroupRecordSize, 6), "GRP10 ");
    EXPECT_EQ(Text(image, kGroupRecords + 0 * kGroupRecordSize, 6), "GRP1  ");
    EXPECT_EQ(Text(image, kGroupRecords + 15 * kGroupRecordSize, 6), "GRP16 ");
    EXPECT_EQ(Text(image, kUnitName, 8), "NO NAME ");
    // The memory name is zero-padded, unlike the blank-padded names.
    EXPECT_EQ(Text(image, kMemoryName, 16), std::string("MEMORY") + std::string(10, '\0'));
    EXPECT_EQ(Word(image, 0), 0);
    EXPECT_EQ(Word(image, 2010), 1);
    EXPECT_EQ(Word(image, 2012), 0x1003);
    EXPECT_EQ(Word(image, 2014), 0x1000);
    EXPECT_EQ(store.Get(0x50000007), 1);
    EXPECT_EQ(store.Get(0x18000004), -32768);
    EXPECT_EQ(store.Get(0x20000003), 1500);
    EXPECT_EQ(store.Get(0x30000000 | 2 << 13 | 8), -32768);
    // The unused bytes are zero.
    for (int at = 1972; at < 2010; ++at) EXPECT_EQ(image[static_cast<std::size_t>(at)], 0) << at;
    for (int at = 2031; at < kImageSize; ++at) EXPECT_EQ(image[static_cast<std::size_t>(at)], 0) << at;

    // The unit name is blank-padded to eight bytes, and a longer name is cut to eight.
    EXPECT_EQ(Text(FreshImage("Virtual"), kUnitName, 8), "Virtual ");
    EXPECT_EQ(Text(FreshImage("ABCDEFGHIJ"), kUnitName, 8), "ABCDEFGH");
}

TEST(ZKT09ImageTest, WritesAreClampedAndTyped)
{
    Image image = FreshImage();
    CZKT09PrmRW store(image.data());
    EXPECT_TRUE(store.SetClamped(Source(2, 15), 200));
    // This 8-bit parameter stops at 127.
    EXPECT_EQ(store.Get(Source(2, 15)), 127);
    EXPECT_TRUE(store.SetClamped(Source(2, 14), -40000));
    // The 16-bit level saturates at -32768.
    EXPECT_EQ(store.Get(Source(2, 14)), -32768);
    // The character index in bits 7 and up puts the byte at kUnitName + index.
    EXPECT_TRUE(store.SetClamped(0x50000000 | 3 << 7, 'X'));
    EXPECT_EQ(image[kUnitName + 3], 'X');
    // Group 4 sits in bits 13 and up and character 5 in bits 7 and up, giving byte 5 of group
    // record 4.
    EXPECT_TRUE(store.SetClamped(0x30000000 | 4 << 13 | 5 << 7, 'Q'));
    EXPECT_EQ(image[kGroupRecords + 4 * kGroupRecordSize + 5], 'Q');
}

TEST(ZKT09ImageTest, ResetSections)
{
    Image image = FreshImage();
    CZKT09PrmRW store(image.data());
    EXPECT_TRUE(ResetZKT09Sections(image.data(), kSectionAssigns));
    // After the reset, every assign is -1, even for sources 0 to 15, which start at their own
    // index in a fresh image.
    for (int s = 0; s < kSourceCount; ++s) EXPECT_EQ(store.Get(MakeAddress(kAreaAssign, s, 0, 0)), -1);

    (void)store.SetClamped(Source(4, 5), 500);
    EXPECT_TRUE(ResetZKT09Sections(image.data(), kSectionSources));
    // Every level becomes -32768, unlike a fresh image where sources 0 to 15 hold 0, and parameter
    // 5 goes back from 500 to 120.
    for (int s = 0; s < kSourceCount; ++s) EXPECT_EQ(store.Get(Source(s, 14)), -32768);
    EXPECT_EQ(store.Get(Source(4, 5)), 120);

    (void)store.SetClamped(0x30000000 | 2 << 13 | 2, 100);
    (void)store.SetClamped(0x20000000, 1);
    EXPECT_TRUE(ResetZKT09Sections(image.data(), kSectionGroups));
    EXPECT_EQ(store.Get(0x30000000 | 2 << 13 | 2), 0);
    EXPECT_EQ(store.Get(0x20000000), 0);
    // The group name is restored to its default as well.
    EXPECT_EQ(Text(image, kGroupRecords + 2 * kGroupRecordSize, 6), "GRP3  ");

    (void)store.SetClamped(0x50000002, 1);
    (void)store.SetClamped(0x10000001, 2);
    (void)store.SetClamped(0x50000004, 1);
    EXPECT_TRUE(ResetZKT09Sections(image.data(), kSectionPrefs));
    EXPECT_EQ(store.Get(0x50000002), 0);
    EXPECT_EQ(store.Get(0x10000001), 0);
    // The value at 0x50000004 keeps what was set, so the prefs section does not cover it.
    EXPECT_EQ(store.Get(0x50000004), 1);

    const Image before = image;
    EXPECT_TRUE(ResetZKT09Sections(image.data(), kSectionNone));
    EXPECT_TRUE(ResetZKT09Sections(image.data(), kSectionUnitName));
    EXPECT_FALSE(ResetZKT09Sections(image.data(), 64));
    // None and UnitName succeed with nothing to change, since the name is already the default. The
    // unknown bit 64 fails, so the image ends unchanged.
    EXPECT_EQ(image, before);
}

TEST(ZKT09ImageTest, CopySections)
{
    Image src = FreshImage("SOURCE");
    Image dst = FreshImage("DEST");
    CZKT09PrmRW from(src.data());
    CZKT09PrmRW to(dst.data());
    (void)from.SetClamped(Source(7, 15), 10);
    (void)from.SetClamped(MakeAddress(kAreaAssign, 7, 0, 0), 3);
    (void)from.SetClamped(0x30000000 | 1 << 13 | 6, 150);
    (void)from.SetClamped(0x20000000, 1);
    (void)from.SetClamped(0x50000003, 1);

    struct SCase {
        std::uint32_t bits;
        prm::Address address;
        std::int32_t copied;
    };
    const SCase cases[] = {
        {kSectionSources, Source(7, 15), 10},
        {kSectionAssigns, MakeAddress(kAreaAssign, 7, 0, 0), 3},
        {kSectionGroups, 0x30000000 | 1 << 13 | 6, 150},
        {kSectionGroups, 0x20000000, 1},
        {kSectionPrefs, 0x50000003, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.bits);
        // The destination is rebuilt for each case, so earlier copies do not carry over.
        dst = FreshImage("DEST");
        // The destination differs before the copy, so equality afterwards proves the copy
        // happened.
        EXPECT_NE(to.Get(c.address), c.copied);
        EXPECT_TRUE(CopyZKT09Sections(dst.data(), src.data(), c.bits));
        EXPECT_EQ(to.Get(c.address), c.copied);
        // No value section touches the unit name.
        EXPECT_EQ(Text(dst, kUnitName, 8), "DEST    ");
    }
    EXPECT_TRUE(CopyZKT09Sections(dst.data(), src.data(), kSectionUnitName));
    EXPECT_EQ(Text(dst, kUnitName, 8), "SOURCE  ");
    // A section by number is the bit of that number.
    dst = FreshImage();
    EXPECT_TRUE(CopyZKT09Section(dst.data(), src.data(), 1));
    EXPECT_EQ(to.Get(MakeAddress(kAreaAssign, 7, 0, 0)), 3);
    // Number 1 copied only the assigns; the source parameter keeps its default of 64.
    EXPECT_EQ(to.Get(Source(7, 15)), 64);
    // Number 4 and an empty bit set both fail.
    EXPECT_FALSE(CopyZKT09Section(dst.data(), src.data(), 4));
    EXPECT_FALSE(CopyZKT09Sections(dst.data(), src.data(), 0));
}

TEST(ZKT09ImageTest, ByteOrderModes)
{
    Image image = FreshImage();
    CZKT09PrmRW store(image.data());
    (void)store.SetClamped(Source(1, 14), -100);
    (void)store.SetClamped(Source(1, 15), 20);
    const Image original = image;

    Image swapped = original;
    // Bulk mode swaps the two bytes of each 16-bit field in place and leaves 8-bit fields and
    // header words alone.
    EXPECT_TRUE(InitZKT09UnitImage(swapped.data(), kModeBulk, nullptr));
    const int level = kSourceRecords + kSourceRecordSize + 24;
    EXPECT_EQ(swapped[level], original[level + 1]);
    EXPECT_EQ(swapped[level + 1], original[level]);
    EXPECT_EQ(swapped[kSourceRecords + kSourceRecordSize + 3], 20); // 8-bit: unchanged
    EXPECT_EQ(Word(swapped, 2012), 0x1003);                          // headers kept
    // A second pass restores the original, so the mode is its own inverse.
    EXPECT_TRUE(InitZKT09UnitImage(swapped.data(), kModeBulk, nullptr));
    EXPECT_EQ(swapped, original);

    Image both = original;
    // FromBE followed by Bulk puts the data back as it was but leaves the header words at 2010 to
    // 2015 byte-swapped; for example, 0x1003 becomes 0x0310.
    EXPECT_TRUE(InitZKT09UnitImage(both.data(), kModeFromBE, nullptr));
    EXPECT_TRUE(InitZKT09UnitImage(both.data(), kModeBulk, nullptr));
    EXPECT_EQ(Word(both, 2010), 0x0100);
    EXPECT_EQ(Word(both, 2012), 0x0310);
    EXPECT_EQ(Word(both, 2014), 0x0010);
    EXPECT_EQ(std::memcmp(both.data() + 2, original.data() + 2, 2008), 0);
    EXPECT_EQ(std::memcmp(both.data() + 2016, original.data() + 2016, kImageSize - 2016), 0);
}

TEST(ZKT09ImageTest, MirrorListCopiesItsParametersOnly)
{
    Image src = FreshImage("SRC");
    Image dst = FreshImage("DST");
    CZKT09PrmRW from(src.data());
    CZKT09PrmRW to(dst.data());
    int rows = 0;
    // The row counts summed over the list give the number of parameters the mirror list covers.
    for (const SMirrorRow& row : MirrorList()) rows += row.count;
    EXPECT_EQ(rows, 1017);
    (void)from.SetClamped(Source(5, 0), 1);
    (void)from.SetClamped(Source(5, 1), 1);
    (void)from.SetClamped(Source(5, 22), 50);
    (void)from.SetClamped(0x30000000 | 3 << 13 | 3 << 7, 'Z');
    (void)from.SetClamped(0x30000000 | 3 << 13 | 1, 1);
    (void)from.SetClamped(0x10000001, 2);
    (void)from.SetClamped(0x10000002, 50);
    (void)from.SetClamped(0x18000000, 9);
    (void)from.SetClamped(0x50000007, 0);
    // Only listed parameters move: source 5 parameters 0 and 22, group 3's name character and
    // 0x10000001 copy. Source 5 parameter 1, group 3 parameter 1 and 0x18000000 keep the
    // destination's values, and 0x10000002 keeps the destination's default of -32768.
    CopyZKT09MirrorList(dst.data(), src.data());
    EXPECT_EQ(to.Get(Source(5, 0)), 1);
    EXPECT_EQ(to.Get(Source(5, 1)), 0);
    EXPECT_EQ(to.Get(Source(5, 22)), 50);
    EXPECT_EQ(to.Get(0x30000000 | 3 << 13 | 3 << 7), 'Z');
    EXPECT_EQ(to.Get(0x30000000 | 3 << 13 | 1), 0);
    EXPECT_EQ(to.Get(0x10000001), 2);
    EXPECT_EQ(to.Get(0x10000002), -32768);
    EXPECT_EQ(to.Get(0x18000000), 0);
    // The 0 copied here overwrites the destination's default of 1.
    EXPECT_EQ(to.Get(0x50000007), 0);
    EXPECT_EQ(Text(dst, kUnitName, 8), "DST     ");

    // An older unit's parameter 7 is not copied: the destination's becomes 0.
    dst = FreshImage();
    (void)from.SetClamped(0x50000007, 1);
    const std::uint16_t old = 0x1002;
    // Writes a version word below the fresh default, in host order.
    std::memcpy(src.data() + kSystemVersion, &old, 2);
    CopyZKT09MirrorList(dst.data(), src.data());
    EXPECT_EQ(to.Get(0x50000007), 0);
}

} // namespace
