/*
 * Tests building, checking, byte swapping and comparing the console image of kConsoleImageSize
 * bytes, framed by "PROJ" and holding a mix scene at kImageMixOffset laid out as blocks of
 * fixed-size elements, plus system, network and scene entry records. ApplyConsoleImageMode and its
 * per-part counterparts run in four modes: write defaults, check (which repairs values and returns
 * a bit per repaired part), and to or from big-endian. The fixtures reach single fields through
 * FindMixSceneBlock offsets, the descriptors and PrmFieldOffset, whose result can depend on an
 * element's board kind tag. Installing a CFxPrmUnitTypeInfo with SetPrmUnitTypeInfo changes global
 * state that later tests see, so fixtures that install it remove it in TearDown. Two differential
 * tests require the whole-image pass to match a walk of each element on its own.
 */
#include "console/params/PrmImageDefaults.h"

#include "console/params/CPrmUnitTypeInfo.h"
#include "console/params/FxTypeTable.h"
#include "console/params/PrmDescriptors.h"
#include "console/params/PrmRecordLayout.h"
#include "console/params/SMixScenePrm.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace prm;

// The image starts filled with 0xCC and then receives the defaults, so any byte the default pass
// does not write keeps that fill.
class ConsoleImageTest : public ::testing::Test {
protected:
    // Writes the full default image, framing included, before each test.
    void SetUp() override { ApplyConsoleImageMode(image.data(), kPrmModeDefault); }

    // Start of one element: mix offset plus the block's offset plus index times element size; the
    // index is not range-checked and the block lookup not null-checked.
    std::uint8_t* Element(int block, int index)
    {
        const SMixSceneBlock* b = FindMixSceneBlock(block);
        return image.data() + kImageMixOffset + b->offset + index * b->size;
    }
    // Field address for parameter p, sub-index s; the offset uses the shared row's count and the
    // element's board kind, and a negative offset (field absent for that kind) gives null.
    std::uint8_t* Member(int block, int index, int p, int s = 0)
    {
        const SPrmDesc* d = GetBlockPrmDesc(block, p, -1);
        std::uint8_t* e = Element(block, index);
        const int off = PrmFieldOffset(*SceneBlockLayout(block), p, s, d->count, PortElementKind(e));
        return off < 0 ? nullptr : e + off;
    }
    // Reads with the row for sub-index s, so a per-element row's storage type is honoured.
    int Get(int block, int index, int p, int s = 0)
    {
        return GetTypedValue(GetBlockPrmDesc(block, p, s), Member(block, index, p, s));
    }
    // Writes through SetTypedValue with the same row and address as Get uses.
    void Set(int block, int index, int p, int s, int value)
    {
        SetTypedValue(GetBlockPrmDesc(block, p, s), Member(block, index, p, s), value);
    }
    // Raw name bytes of parameter 0 with no terminator; 6 fits strip names, effect units pass 12.
    std::string Name(int block, int index, int n = 6)
    {
        return std::string(reinterpret_cast<const char*>(Member(block, index, 0)), static_cast<std::size_t>(n));
    }

    std::vector<std::uint8_t> image = std::vector<std::uint8_t>(kConsoleImageSize, 0xCC);
};

// 15868 bytes: "PROJ" at 0 and again at 15864, the last four bytes, with the bytes at 4..6 as the
// checked version 9, 0, 0.
TEST_F(ConsoleImageTest, FrameAndVersion)
{
    EXPECT_EQ(image.size(), 15868u);
    EXPECT_EQ(0, std::memcmp(image.data(), "PROJ", 4));
    EXPECT_EQ(0, std::memcmp(image.data() + 15864, "PROJ", 4));
    EXPECT_EQ(image[4], 9);
    EXPECT_EQ(image[5], 0);
    EXPECT_EQ(image[6], 0);
}

// Names are padded with spaces to six characters; input patches follow the listed channel to
// source pairs.
TEST_F(ConsoleImageTest, ChannelDefaults)
{
    EXPECT_EQ(Name(kBlockCh, 0), "CH1   ");
    EXPECT_EQ(Name(kBlockCh, 31), "CH32  ");
    struct Case {
        int channel;
        int patch;
    };
    for (const Case& c : {Case{0, 0}, Case{15, 15}, Case{16, 80}, Case{28, 100}, Case{30, 92}}) {
        SCOPED_TRACE(c.channel);
        EXPECT_EQ(Get(kBlockInPatch, c.channel, 0), c.patch);
    }
    // Channels 24 and 25 get values other than the row default for parameters 9 and 3, and 28 and
    // 29 get 0 for parameter 8, while channels 27 and 0 keep the row defaults.
    EXPECT_EQ(Get(kBlockCh, 24, 9), 1);
    EXPECT_EQ(Get(kBlockCh, 25, 9), 127);
    EXPECT_EQ(Get(kBlockCh, 24, 3), 1);
    EXPECT_EQ(Get(kBlockCh, 25, 3), 0);
    EXPECT_EQ(Get(kBlockCh, 28, 8), 0);
    EXPECT_EQ(Get(kBlockCh, 29, 8), 0);
    EXPECT_EQ(Get(kBlockCh, 27, 8), GetBlockPrmDesc(kBlockCh, 8, 0)->defaultValue);
    EXPECT_EQ(Get(kBlockCh, 0, 9), GetBlockPrmDesc(kBlockCh, 9, 0)->defaultValue);
}

TEST_F(ConsoleImageTest, OutputPatchDefaults)
{
    struct Case {
        int output;
        int source;
    };
    // Output to source pairs from the default patch; e.g. outputs 0, 40 and 84 all take source 7.
    for (const Case& c : {Case{0, 7}, Case{6, 0}, Case{7, 1}, Case{8, 23}, Case{40, 7}, Case{46, 0}, Case{48, 23},
                          Case{80, 0}, Case{82, 21}, Case{84, 7}, Case{88, 21}, Case{91, 1}}) {
        SCOPED_TRACE(c.output);
        EXPECT_EQ(Get(kBlockOutPatch, c.output, 0), c.source);
    }
}

TEST_F(ConsoleImageTest, BusGroupAndUnitDefaults)
{
    EXPECT_EQ(Name(kBlockMain, 0), "MAIN L");
    EXPECT_EQ(Name(kBlockMain, 1), "MAIN R");
    EXPECT_EQ(Name(kBlockMainC, 0), "MAIN C");
    EXPECT_EQ(Name(kBlockAux, 7), "AUX8  ");
    EXPECT_EQ(Name(kBlockMtx, 0), "MTX 1 ");
    EXPECT_EQ(Name(kBlockMuteGrp, 3), "MGP 4 ");
    EXPECT_EQ(Name(kBlockDca, 1), "DCA 2 ");
    // Sub-index 2 of parameter 87 on MAIN L is 1, while MAIN R's sub-index 0 is 127 and MAIN C
    // keeps its row default.
    EXPECT_EQ(Get(kBlockMain, 0, 87, 2), 1);
    EXPECT_EQ(Get(kBlockMain, 1, 87, 0), 127);
    EXPECT_EQ(Get(kBlockMainC, 0, 87, 0), GetBlockPrmDesc(kBlockMainC, 87, 0)->defaultValue);

    // Unit 0 defaults to type 12 with a 12-byte name, unit 2 to type 4, unit 3 to type 1, each
    // with its own name and values.
    EXPECT_EQ(Get(kBlockFx, 0, 1), 12);
    EXPECT_EQ(Name(kBlockFx, 0, 12), "GEQ x1      ");
    EXPECT_EQ(Get(kBlockFx, 2, 1), 4);
    EXPECT_EQ(Name(kBlockFx, 2, 12), "LONG DELAY  ");
    EXPECT_EQ(Get(kBlockFx, 2, 3), 1);
    EXPECT_EQ(Get(kBlockFx, 2, 5, 0), 48);
    EXPECT_EQ(Get(kBlockFx, 2, 5, 1), 48);
    EXPECT_EQ(Get(kBlockFx, 3, 1), 1);
    EXPECT_EQ(Name(kBlockFx, 3, 12), "St.REVERB   ");
    EXPECT_EQ(Get(kBlockFx, 3, 5, 0), 49);
    EXPECT_EQ(Get(kBlockGeq, 1, 1), 12);
    EXPECT_EQ(Name(kBlockGeq, 1, 12), "GEQ         ");
    // Sub-indices 0 and 1 of the same parameter get 0 and 1.
    EXPECT_EQ(Get(kBlockMemRec, 0, 0, 0), 0);
    EXPECT_EQ(Get(kBlockMemRec, 0, 0, 1), 1);
}

// Byte 0 of each input port element is its board kind tag; 0x80 is the default tag (the row for
// 0x01000000 defaults to 128), and elements 80 and 84..91 get kinds 3 and 5.
TEST_F(ConsoleImageTest, BoardKinds)
{
    EXPECT_EQ(Element(kBlockInPort, 0)[0], 0x80);
    EXPECT_EQ(Element(kBlockInPort, 80)[0], 3);
    EXPECT_EQ(Element(kBlockInPort, 84)[0], 5);
    EXPECT_EQ(Element(kBlockInPort, 91)[0], 5);
    // The extras input port in the monitor area defaults to kind 4.
    EXPECT_EQ(image[kImageMonitorOffset + kExtrasInPortOffset], 4);
    EXPECT_EQ(Element(kBlockOutPort, 79)[0], 1);
    EXPECT_EQ(Element(kBlockOutPort, 80)[0], 0);
}

// The longer PrmFieldOffset overload takes extra index arguments; these pin system bytes whose
// defaults differ from their neighbours.
TEST_F(ConsoleImageTest, SystemRecordExceptions)
{
    const SPrmRecordLayout& layout = SysRecordLayout();
    std::uint8_t* sys = image.data() + kImageSysOffset;
    EXPECT_EQ(sys[PrmFieldOffset(layout, 25, 2, 5, -1, 1, 4)], 1);
    EXPECT_EQ(sys[PrmFieldOffset(layout, 26, 2, 5, -1, 1, 4)], 1);
    EXPECT_EQ(sys[PrmFieldOffset(layout, 25, 2, 5, -1, 0, 4)], 0);
    EXPECT_EQ(sys[PrmFieldOffset(layout, 47, 0, 4)], 1);
    EXPECT_EQ(sys[PrmFieldOffset(layout, 47, 1, 4)], 0);
    EXPECT_EQ(sys[PrmFieldOffset(layout, 37, 0, 1)], 10);
    // Parameter 51 is S8 with default -1, stored as 0xFF, so the byte is read back as signed.
    EXPECT_EQ(static_cast<std::int8_t>(sys[PrmFieldOffset(layout, 51, 0, 1)]), -1);
    EXPECT_EQ(sys[PrmFieldOffset(layout, 48, 5, 6)], 255);
}

// Check mode on a freshly defaulted image must report nothing and change no byte.
TEST_F(ConsoleImageTest, DefaultsPassTheirOwnCheck)
{
    std::vector<std::uint8_t> copy = image;
    EXPECT_EQ(ApplyConsoleImageMode(copy.data(), kPrmModeCheck), 0u);
    EXPECT_EQ(copy, image);
}

// Check mode resets an out-of-range value, a name with a control character and an unknown board
// kind, and returns one bit per part repaired.
TEST_F(ConsoleImageTest, CheckRepairsPartsAndReportsTheirBits)
{
    Set(kBlockCh, 3, 5, 0, 1000);             // above the CH 5 maximum
    Member(kBlockAux, 1, 0, 2)[0] = 7;         // a control character in a name
    Element(kBlockInPort, 10)[0] = 9;          // no such board kind
    // SetMixImageDefaults takes the mix scene's start, not the image's.
    const std::uint32_t mask = SetMixImageDefaults(image.data() + kImageMixOffset, kPrmModeCheck);
    // Bits 4, 7 and 0 are the CH, AUX and input port parts, matching the table in the next test.
    EXPECT_EQ(mask, (1u << 4) | (1u << 7) | (1u << 0));
    // The out-of-range value falls back to 0, the row default for CH parameter 5.
    EXPECT_EQ(Get(kBlockCh, 3, 5), 0);
    EXPECT_EQ(Name(kBlockAux, 1), "AUX2  ");
    // Unknown kind 9 goes back to the default tag 0x80.
    EXPECT_EQ(Element(kBlockInPort, 10)[0], 0x80);
}

// Damages one value per part and requires check mode to report exactly that part's bit; MAIN and
// MAIN C share bit 5.
TEST_F(ConsoleImageTest, EachPartReportsItsOwnBit)
{
    struct Case {
        int block;
        int index;
        int bit;
    };
    // Block 1 element 80 holds a board of kind 3; block 2 element 0 one of kind 1.
    const Case cases[] = {
        {kBlockInPort, 80, 0}, {kBlockOutPort, 0, 1}, {kBlockInPatch, 0, 2}, {kBlockOutPatch, 0, 3},
        {kBlockCh, 0, 4},      {kBlockMain, 1, 5},    {kBlockMainC, 0, 5},   {kBlockAux, 0, 7},
        {kBlockMtx, 0, 8},     {kBlockTalkback, 0, 9}, {kBlockMuteGrp, 0, 10}, {kBlockDca, 0, 11},
        {kBlockFx, 0, 12},     {kBlockGeq, 0, 13},    {kBlockExtIns, 0, 14}, {kBlockMemRec, 0, 15},
        {kBlockTempo, 0, 16},
    };
    const std::vector<std::uint8_t> clean = image;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "block " << c.block << " bit " << c.bit);
        image = clean;
        // The first parameter whose storage can hold a value above its maximum.
        bool damaged = false;
        // Takes the first parameter whose maximum leaves room in its storage so maximum + 1 is
        // storable; S32 rows are never picked, and fields absent for the element's board kind give
        // a null Member and are passed over.
        for (int p = 0; p < 128 && !damaged; ++p) {
            const SPrmDesc* d = GetBlockPrmDesc(c.block, p, 0);
            // A parameter needs both an element-0 row and a shared row, since Member uses the
            // shared row's count.
            if (d == nullptr || GetBlockPrmDesc(c.block, p, -1) == nullptr) {
                continue;
            }
            const bool fits = (d->type == kPrmTypeS8 && d->maximum < 127) ||
                              (d->type == kPrmTypeU8 && d->maximum < 255) ||
                              (d->type == kPrmTypeS16 && d->maximum < 32767);
            std::uint8_t* member = fits ? Member(c.block, c.index, p, 0) : nullptr;
            if (member != nullptr) {
                SetTypedValue(d, member, d->maximum + 1);
                damaged = true;
            }
        }
        ASSERT_TRUE(damaged);
        // Equality with a single bit also proves no other part was reported.
        EXPECT_EQ(SetMixImageDefaults(image.data() + kImageMixOffset, kPrmModeCheck), 1u << c.bit);
    }
}

// -300 as S16 is 0xFED4; after the conversion to big-endian the high byte comes first, and
// converting back restores every byte.
TEST_F(ConsoleImageTest, ByteOrderRoundTripRestoresTheImage)
{
    Set(kBlockCh, 2, 8, 0, -300);
    const std::vector<std::uint8_t> before = image;
    ApplyConsoleImageMode(image.data(), kPrmModeToBE);
    EXPECT_NE(image, before);
    const std::uint8_t* level = Member(kBlockCh, 2, 8);
    EXPECT_EQ(level[0], 0xFE);
    EXPECT_EQ(level[1], 0xD4);
    ApplyConsoleImageMode(image.data(), kPrmModeFromBE);
    EXPECT_EQ(image, before);
}

// Network defaults write the net record without touching the current scene entry, even though the
// network id byte is reset.
TEST_F(ConsoleImageTest, NetworkDefaultsLeaveTheCurrentSceneIntact)
{
    // A distinct byte per position, so any overwrite of the entry shows.
    std::uint8_t* info = image.data() + kImageSceneInfoOffset;
    for (int i = 0; i < kSceneEntrySize; ++i) {
        info[i] = static_cast<std::uint8_t>(0xA0 + i);
    }
    const std::vector<std::uint8_t> scene(info, info + kSceneEntrySize);
    image[kImageNetIdOffset] = 55;
    ASSERT_TRUE(ApplyNetRecordMode(image.data() + kImageNetOffset, kPrmModeDefault));
    EXPECT_EQ(std::vector<std::uint8_t>(info, info + kSceneEntrySize), scene);
    // The byte at kImageNetIdOffset takes network parameter 10's default.
    EXPECT_EQ(image[kImageNetIdOffset], GetBlockPrmDesc(kBlockNet, 10, 0)->defaultValue);
    // The current scene number and modified mark sit at 15,858 and 15,860.
    EXPECT_EQ(kImageSceneInfoOffset + kSceneEntryNumberOffset, 15858);
    EXPECT_EQ(kImageSceneInfoOffset + kSceneEntryModifiedOffset, 15860);
    // Rebuilding the whole default image clears it, framing included.
    ApplyConsoleImageMode(image.data(), kPrmModeDefault);
    // Only the whole-image default pass zeroes the scene entry.
    EXPECT_EQ(image[kImageSceneInfoOffset], 0);
}

// CompareMixImages compares meaningful values, not raw bytes.
TEST_F(ConsoleImageTest, CompareMixImagesByValue)
{
    std::vector<std::uint8_t> other = image;
    const std::uint8_t* a = image.data() + kImageMixOffset;
    EXPECT_TRUE(CompareMixImages(a, other.data() + kImageMixOffset));
    // Bytes of an absent board do not count.
    other[kImageMixOffset + FindMixSceneBlock(kBlockInPort)->offset + 5] ^= 0x55;
    EXPECT_TRUE(CompareMixImages(a, other.data() + kImageMixOffset));
    // Unused bytes do not count either.
    other = image;
    // Byte 23 of channel element 0 is an unused byte.
    other[kImageMixOffset + FindMixSceneBlock(kBlockCh)->offset + 23] ^= 0x55;
    EXPECT_TRUE(CompareMixImages(a, other.data() + kImageMixOffset));
    // Set changes image, not other, so the images now differ in a real value and the comparison
    // must fail.
    Set(kBlockCh, 5, 8, 0, -100);
    EXPECT_FALSE(CompareMixImages(a, other.data() + kImageMixOffset));
}

TEST_F(ConsoleImageTest, CompareMixImagesLooksAtPresentBoardsOfOneKind)
{
    std::vector<std::uint8_t> other = image;
    // Element 80 of the input port block, holding a kind 3 board, with 16 bytes per element.
    const int port80 = kImageMixOffset + FindMixSceneBlock(kBlockInPort)->offset + 80 * 16;
    other[static_cast<std::size_t>(port80 + 2)] ^= 1;  // kind 3: parameter 12
    EXPECT_FALSE(CompareMixImages(image.data() + kImageMixOffset, other.data() + kImageMixOffset));
    other = image;
    // Changing the kind tag alone must count as a difference.
    other[static_cast<std::size_t>(port80)] = 1;  // another kind
    EXPECT_FALSE(CompareMixImages(image.data() + kImageMixOffset, other.data() + kImageMixOffset));
}

// A scene entry defaults to 34 zero bytes followed by 0xFF, 0xFF.
TEST(SceneEntry, DefaultsAndModes)
{
    std::vector<std::uint8_t> entry(kSceneEntrySize, 0x77);
    ApplySceneEntryMode(entry.data(), kPrmModeDefault);
    for (int i = 0; i < 34; ++i) {
        EXPECT_EQ(entry[static_cast<std::size_t>(i)], 0) << i;
    }
    EXPECT_EQ(entry[34], 0xFF);
    EXPECT_EQ(entry[35], 0xFF);
    // Byte 17 gets 16, which check mode resets to 0, while bytes 18 and 19 get a 16-bit value that
    // check mode leaves alone.
    entry[16 + 1] = 16;
    entry[16 + 2] = 0x12;
    entry[16 + 3] = 0x34;
    ApplySceneEntryMode(entry.data(), kPrmModeCheck);
    EXPECT_EQ(entry[17], 0);
    // 0x0105 is 261; memcpy writes it in host order at bytes 34..35.
    const std::int16_t number = 0x0105; // scene 261
    std::memcpy(entry.data() + 34, &number, 2);
    // Bytes 18..19 and 34..35 are swapped as 16-bit fields.
    ApplySceneEntryMode(entry.data(), kPrmModeToBE);
    EXPECT_EQ(entry[18], 0x34);
    EXPECT_EQ(entry[19], 0x12);
    EXPECT_EQ(entry[34], 0x01) << "the scene number big-endian";
    EXPECT_EQ(entry[35], 0x05);
    ApplySceneEntryMode(entry.data(), kPrmModeFromBE);
    EXPECT_EQ(entry[18], 0x12);
    std::int16_t back = 0;
    std::memcpy(&back, entry.data() + 34, 2);
    // Converting back from big-endian restores the stored number.
    EXPECT_EQ(back, number);
}

// A console image built while the effect type table is installed.
class ConsoleImageWithFxTypes : public ::testing::Test {
protected:
    // The table is installed before the defaults are written, so unit algorithm parameters take
    // their type's defaults.
    void SetUp() override
    {
        SetPrmUnitTypeInfo(&info);
        ApplyConsoleImageMode(image.data(), kPrmModeDefault);
    }
    // Removes the global table so later tests see the state without it.
    void TearDown() override { SetPrmUnitTypeInfo(nullptr); }

    // Effect unit n of the image.
    std::uint8_t* FxUnit(int n)
    {
        const SMixSceneBlock* fx = FindMixSceneBlock(kBlockFx);
        return image.data() + kImageMixOffset + fx->offset + n * fx->size;
    }

    // The installed table must outlive its installation; it lives in the fixture and is removed in
    // TearDown.
    const CFxPrmUnitTypeInfo info{};
    std::vector<std::uint8_t> image = std::vector<std::uint8_t>(kConsoleImageSize);
};

TEST_F(ConsoleImageWithFxTypes, UnitsTakeTheirTypesDefaultsAndPassTheCheck)
{
    const std::uint8_t* unit2 = FxUnit(2);
    // Unit 2 is type 4; its algorithm values start at byte 14, two bytes each.
    for (int n = 0; n < FxTypeParamCount(4); ++n) {
        SCOPED_TRACE(n);
        const SPrmDesc* d = FxParamDescriptor(4, n, 0);
        EXPECT_EQ(GetTypedValue(d, unit2 + 14 + 2 * n), d->defaultValue);
    }
    std::vector<std::uint8_t> copy = image;
    // Defaults built with the table must also pass check mode with no repair.
    EXPECT_EQ(ApplyConsoleImageMode(copy.data(), kPrmModeCheck), 0u);
    EXPECT_EQ(copy, image);
}

TEST_F(ConsoleImageWithFxTypes, ByteOrderRoundTripKeepsUnitParameters)
{
    std::uint8_t* unit0 = FxUnit(0);
    // Little-endian 0x0134 at algorithm value 5, so a swap is visible.
    unit0[14 + 2 * 5] = 0x34;  // an algorithm value whose bytes differ
    unit0[14 + 2 * 5 + 1] = 0x01;
    const std::vector<std::uint8_t> before = image;
    ApplyConsoleImageMode(image.data(), kPrmModeToBE);
    EXPECT_EQ(unit0[14 + 2 * 5], 0x01);
    // The unit type sits at bytes 12..13; 12 becomes 00 0C in big-endian.
    EXPECT_EQ(unit0[12], 0x00);  // type 12, big-endian
    EXPECT_EQ(unit0[13], 0x0C);
    ApplyConsoleImageMode(image.data(), kPrmModeFromBE);
    EXPECT_EQ(image, before);
}

// The whole-image modes against the walk of each element on its own.
std::vector<std::uint8_t> WalkEachElement(std::vector<std::uint8_t> mix, int mode)
{
    // Runs ApplyMixElementMode on every element in table order; offsets are relative to the mix
    // scene start, and the copy taken by value leaves the caller's sample untouched.
    for (const SMixSceneBlock& b : kMixSceneBlocks) {
        if (b.block == kBlockOsc) {
            continue; // walked with the talkback record
        }
        for (int e = 0; e < b.count; ++e) {
            (void)ApplyMixElementMode(b.block, e, mix.data() + b.offset + e * b.size, mode);
        }
    }
    return mix;
}

// The whole-image pass on its own copy, for comparison with the walk above.
std::vector<std::uint8_t> WholeImage(std::vector<std::uint8_t> mix, int mode)
{
    (void)SetMixImageDefaults(mix.data(), mode);
    return mix;
}

// Mix images to convert: defaults with the effect types installed and units
// of other types, and bytes at random (every kind tag and unit type).
std::vector<std::vector<std::uint8_t>> SampleMixImages()
{
    // Three samples: plain defaults, defaults with units of types 12 and above holding filled
    // algorithm bytes, and random bytes.
    std::vector<std::uint8_t> defaults(kMixSceneSize, 0);
    (void)SetMixImageDefaults(defaults.data(), kPrmModeDefault);
    std::vector<std::uint8_t> units = defaults;
    const SMixSceneBlock* fx = FindMixSceneBlock(kBlockFx);
    for (int n = 0; n < fx->count; ++n) {
        std::uint8_t* unit = units.data() + fx->offset + n * fx->size;
        // Unit 0 keeps type 12; unit n gets type n + 12, covering types the defaults never use.
        const std::int16_t type = static_cast<std::int16_t>(n == 0 ? 12 : n + 12);
        std::memcpy(unit + 12, &type, 2);
        unit[14] = 3;        // sub-type of the first half
        unit[14 + 112] = 7;  // sub-type of the second half
        // Writes only the low byte of values 1..39.
        for (int v = 1; v < 40; ++v) {
            unit[14 + 2 * v] = static_cast<std::uint8_t>(v);
        }
    }
    // Fixed seed, so the random sample is the same on every run.
    std::mt19937 random(51);
    std::vector<std::uint8_t> noise(kMixSceneSize);
    for (std::uint8_t& byte : noise) {
        byte = static_cast<std::uint8_t>(random());
    }
    return {defaults, units, noise};
}

// Run once with the effect type table installed and once without, via the bool parameter.
class MixImageModes : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { SetPrmUnitTypeInfo(GetParam() ? &info : nullptr); }
    void TearDown() override { SetPrmUnitTypeInfo(nullptr); }

    const CFxPrmUnitTypeInfo info{};
};

// For each sample, to and from big-endian and check must give the same bytes as the per-element
// walk.
TEST_P(MixImageModes, WholeImageConvertsAsEachElementWalked)
{
    const auto samples = SampleMixImages();
    for (std::size_t i = 0; i < samples.size(); ++i) {
        for (const int mode : {kPrmModeToBE, kPrmModeFromBE, kPrmModeCheck}) {
            SCOPED_TRACE(testing::Message() << "sample " << i << ", mode " << mode);
            EXPECT_EQ(WholeImage(samples[i], mode), WalkEachElement(samples[i], mode));
        }
    }
}

// With fills 0x00, 0xA5 and 0xFF, defaulting the whole image and walking each element must write
// the same bytes and leave every other byte at the fill.
TEST_P(MixImageModes, DefaultsWriteWhatTheWalkWritesAndLeaveTheRest)
{
    for (const std::uint8_t fill : {0x00, 0xA5, 0xFF}) {
        SCOPED_TRACE(static_cast<int>(fill));
        const std::vector<std::uint8_t> image(kMixSceneSize, fill);
        EXPECT_EQ(WholeImage(image, kPrmModeDefault), WalkEachElement(image, kPrmModeDefault));
    }
}

// Instantiates MixImageModes for false and true.
INSTANTIATE_TEST_SUITE_P(EffectTypeTable, MixImageModes, ::testing::Bool());

// The default image follows the effect type table installed at the time:
// one built before the table is installed is not handed out after.
TEST(MixImageDefaults, FollowTheInstalledEffectTypeTable)
{
    // The table is installed only between the first and last builds.
    const CFxPrmUnitTypeInfo info{};
    SetPrmUnitTypeInfo(nullptr);
    const std::vector<std::uint8_t> before = WholeImage(std::vector<std::uint8_t>(kMixSceneSize, 0), kPrmModeDefault);
    SetPrmUnitTypeInfo(&info);
    const std::vector<std::uint8_t> with = WholeImage(std::vector<std::uint8_t>(kMixSceneSize, 0), kPrmModeDefault);
    SetPrmUnitTypeInfo(nullptr);
    const std::vector<std::uint8_t> after = WholeImage(std::vector<std::uint8_t>(kMixSceneSize, 0), kPrmModeDefault);

    EXPECT_NE(with, before) << "the table gives the units' algorithm parameters other defaults";
    // Identical output before and after shows no default image built with the table is reused once
    // it is removed.
    EXPECT_EQ(after, before);
    const SMixSceneBlock* fx = FindMixSceneBlock(kBlockFx);
    const std::uint8_t* unit2 = with.data() + fx->offset + 2 * fx->size;
    // Unit 2, type 4, carries its type's defaults in the image built with the table.
    for (int n = 0; n < FxTypeParamCount(4); ++n) {
        SCOPED_TRACE(n);
        const SPrmDesc* d = FxParamDescriptor(4, n, 0);
        EXPECT_EQ(GetTypedValue(d, unit2 + 14 + 2 * n), d->defaultValue);
    }
}

} // namespace
