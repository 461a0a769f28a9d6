/*
 * Checks the SysEx byte builder: fixed-width appenders that keep seven bits per byte, and a
 * checksum over the bytes appended after a mark, which then clears the mark.
 */
#include "framework/LVariDataSysEx.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<uint8_t> BytesOf(const LVariData& d) { return {d.GetBuffer(), d.GetBuffer() + d.GetLength()}; }

TEST(LVariDataSysEx, SevenBitAppenders)
{
    LVariDataSysEx d;
    d.Put7x2(0x1234);
    d.Put7x3(0x01FF80);
    d.Put7x4(0x0A0B8C0D);
    d.Put14(0x3FFF);
    d.Put28(0x0FFFFFFF);
    d.Put28(0x00204081);
    // Put7xN writes each byte of the value high first with its top bit dropped (0xFF gives 0x7F,
    // 0x80 gives 0x00), while Put14 and Put28 split the value into 7-bit groups: 0x00204081 is 1
    // in each of four groups.
    EXPECT_EQ(BytesOf(d), (std::vector<uint8_t>{0x12, 0x34,                 //
                                                0x01, 0x7F, 0x00,           //
                                                0x0A, 0x0B, 0x0C, 0x0D,     //
                                                0x7F, 0x7F,                 //
                                                0x7F, 0x7F, 0x7F, 0x7F,     //
                                                0x01, 0x01, 0x01, 0x01}));
}

TEST(LVariDataSysEx, ChecksumOverTheBytesAfterTheMark)
{
    LVariDataSysEx d;
    d.AppendByte(0x43);
    d.MarkChecksumStart();
    EXPECT_EQ(d.GetChecksumStart(), 1);
    for (uint8_t b : {0x10, 0x20, 0x30}) {
        d.AppendByte(b);
    }
    d.AppendChecksum();
    // The checksum byte brings the 7-bit sum to zero: 0x10 + 0x20 + 0x30 = 0x60, and 0x60 + 0x20 =
    // 0x80, whose low seven bits are zero. The 0x43 before the mark is left out.
    EXPECT_EQ(BytesOf(d), (std::vector<uint8_t>{0x43, 0x10, 0x20, 0x30, 0x20}));
    EXPECT_EQ(d.GetChecksumStart(), -1);
    // No mark: nothing more.
    d.AppendChecksum();
    EXPECT_EQ(d.GetLength(), 5u);
}

TEST(LVariDataSysEx, ChecksumWithNothingAfterTheMarkAppendsNothing)
{
    LVariDataSysEx d;
    d.AppendByte(0x10);
    // A mark at the current length leaves nothing to sum, so no byte is appended.
    d.MarkChecksumStart(1);
    d.AppendChecksum();
    EXPECT_EQ(d.GetLength(), 1u);
    d.MarkChecksumStart(0);
    d.AppendChecksum();
    EXPECT_EQ(BytesOf(d), (std::vector<uint8_t>{0x10, 0x70}));
}

} // namespace
