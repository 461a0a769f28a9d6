/*
 * Tests for the routing name tables. Port numbers are turned into a bank and an index, then
 * formatted as short or long names, and the port ranges and bank folding are checked. The list of
 * output sources is checked for its order, its codes and the strips those codes stand for. A
 * fixture installs a recording store as the current parameter store, so the patch lookups read the
 * test's own patch values.
 */
#include "console/routing/PBPortNames.h"

#include "tests/console/stage/StageTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// One expected lookup result: which table to use (input or output), the port, the two expected
// texts, and the bank and index that the info lookup must fill in.
struct SNameCase {
    bool input;
    int port;
    const char* shortName;
    const char* longName;
    int bank;
    int index;
};

// Ports are grouped into banks, and the index counts from the bank's first port. For example,
// input 85 is 5 past input 80, where bank 2 starts, so it has index 5. Input 40 opens bank 1 at
// index 0. The last banks take their text from the port itself rather than from a bank prefix plus
// a number.
constexpr SNameCase kNames[] = {
    {true, 0, "A: IN 1", "ZIRA A IN1", 0, 0},
    {true, 39, "A: IN 40", "ZIRA A IN40", 0, 39},
    {true, 40, "B: IN 1", "ZIRA B IN1", 1, 0},
    {true, 85, "C: IN 6", "CONSOLE IN6", 2, 5},
    {true, 92, "PLAY  L", "PLAY L", 3, 0},
    {true, 95, "FX1 OUT  R", "FX1 OUT R", 4, 1},
    {true, 101, "FX4 OUT  R", "FX4 OUT R", 4, 7},
    {true, 102, "IN 9", "RECORDER IN9", 4, 8},
    {true, 103, "IN 10", "RECORDER IN10", 4, 9},
    {false, 41, "B: OUT 2", "ZIRA B OUT2", 1, 1},
    {false, 80, "C: OUT 1", "CONSOLE OUT1", 2, 0},
    {false, 88, "C: D OUT L", "D OUTL", 2, 8},
    {false, 91, "C: OUT 12", "CONSOLE OUT12", 2, 11},
};

TEST(PortNames, PortsAreNamedByTheirBankAndNumberOrTheirOwnText)
{
    for (const SNameCase& c : kNames) {
        SCOPED_TRACE(testing::Message() << (c.input ? "input " : "output ") << c.port);
        SPBPortInfo info;
        // The formatters below need a filled info. ASSERT ends the whole test on the first port
        // that has none, so later cases are not checked against stale data.
        ASSERT_TRUE(c.input ? GetInputPortInfo(c.port, info) : GetOutputPortInfo(c.port, info));
        EXPECT_EQ(info.bank, c.bank);
        EXPECT_EQ(info.index, c.index);
        std::string text;
        // The same string is reused for both names, so each formatter must replace the text, not
        // append to it.
        FormatPortShortName(info, text);
        EXPECT_EQ(text, c.shortName);
        FormatPortName(info, text);
        EXPECT_EQ(text, c.longName);
    }
}

TEST(PortNames, TheBankAndPortPartsStandAlone)
{
    SPBPortInfo info;
    ASSERT_TRUE(GetInputPortInfo(0, info));
    std::string text;
    // The two flags pick the bank part and the port part. The bank part keeps its trailing space
    // so that the two parts join into the full name.
    FormatPortName(info, text, true, false);
    EXPECT_EQ(text, "ZIRA A ");
    FormatPortName(info, text, false, true);
    EXPECT_EQ(text, "IN1");
    EXPECT_TRUE(GetOutputPortLongName(80, text));
    EXPECT_EQ(text, "CONSOLE OUT1");
}

// A failed lookup still resets the info: bank 7 is set beforehand to show that it is overwritten
// with -1. The name text is emptied as well.
TEST(PortNames, PortsOutsideTheRangesHaveNoInfoAndNoName)
{
    for (int port : {-1, 104, 500}) {
        SPBPortInfo info;
        info.bank = 7;
        EXPECT_FALSE(GetInputPortInfo(port, info)) << port;
        EXPECT_EQ(info.bank, -1);
        std::string text = "x";
        EXPECT_FALSE(GetInputPortLongName(port, text));
        EXPECT_TRUE(text.empty());
    }
    SPBPortInfo info;
    // Output ports stop after 91, while inputs run up to 103.
    EXPECT_FALSE(GetOutputPortInfo(92, info));
    EXPECT_TRUE(GetOutputPortInfo(91, info));
}

struct SBankCase {
    int port;
    int bank;
    int row;
};
// GetInputPortBank folds every input into three banks. Some ports share a row: 92 and 102 both
// land on bank 2, row 20. Out-of-range ports answer -1 for both the bank and the row.
constexpr SBankCase kInputBanks[] = {
    {0, 0, 0}, {79, 1, 39}, {80, 2, 0}, {91, 2, 11}, {92, 2, 20}, {93, 2, 21}, {94, 2, 12},
    {101, 2, 19}, {102, 2, 20}, {103, 2, 21}, {-1, -1, -1}, {104, -1, -1},
};

TEST(PortNames, InputPortsFoldIntoTheThreeBanks)
{
    for (const SBankCase& c : kInputBanks) {
        // The row starts at 99 so the test can see that it is written even for ports that have no
        // bank.
        int row = 99;
        EXPECT_EQ(GetInputPortBank(c.port, &row), c.bank) << c.port;
        EXPECT_EQ(row, c.row) << c.port;
    }
    int index = 99;
    EXPECT_EQ(GetOutputPortBank(89, &index), 2);
    EXPECT_EQ(index, 9);
    EXPECT_EQ(GetOutputPortBank(92, &index), -1);
    EXPECT_EQ(index, -1);
}

TEST(OutputSources, TheListHoldsEveryCodeOnceInDisplayOrder)
{
    EXPECT_EQ(GetOutputSourceCount(), 145);
    EXPECT_EQ(GetOutputSource(145), nullptr);
    EXPECT_EQ(GetOutputSource(-1), nullptr);
    std::set<int> codes;
    for (int n = 0; n < GetOutputSourceCount(); ++n) {
        const SPBOutputSource* source = GetOutputSource(n);
        ASSERT_NE(source, nullptr);
        EXPECT_TRUE(codes.insert(source->code).second) << n;
        EXPECT_EQ(FindOutputSourceIndex(source->code), n);
        // An entry carries its own long name exactly when it has no strip (its kind is negative).
        // Entries that have a strip take their name from it.
        EXPECT_EQ(source->longName == nullptr, source->kind >= 0) << n;
    }
    // These codes have no entry, so the reverse lookup and the port-key lookup both answer -1.
    for (int code : {-1, 3, 4, 5, 56, 67, 160}) {
        EXPECT_EQ(FindOutputSourceIndex(code), -1) << code;
        EXPECT_EQ(FindPortByKey(code), -1) << code;
    }
}

struct SSourceNameCase {
    int position;
    const char* name;
    bool named;
};
// The flag tells whether the text came from the entry's own name. Strip-named entries such as CH1
// still produce text but answer false. Positions outside the list empty the text.
constexpr SSourceNameCase kSourceNames[] = {
    {0, "MAIN L", false},   {2, "MAIN C", false},       {3, "MAIN MONO", true}, {4, "AUX1", false},
    {15, "MTX4", false},    {16, "MONITOR L", true},    {18, "REC L", true},    {20, "CH1", false},
    {52, "TALKBACK/OSC", true}, {53, "ZIRA A IN1", true}, {132, "ZIRA B IN40", true}, {144, "CONSOLE IN12", true},
    {145, "", false},       {-1, "", false},
};

TEST(OutputSources, EntriesAreNamedByTheirOwnNameOrTheirStrip)
{
    for (const SSourceNameCase& c : kSourceNames) {
        std::string text = "x";
        EXPECT_EQ(GetOutputSourceName(c.position, text), c.named) << c.position;
        EXPECT_EQ(text, c.name) << c.position;
    }
    EXPECT_STREQ(GetOutputSource(16)->shortName, "MON L");
}

struct SCodeCase {
    int code;
    int kind;
    int index;
};
// Codes run in blocks, one per strip kind. Aux starts at 7, so code 14 is aux index 7. Matrix
// starts at 15, so code 18 is matrix 3. Channels start at 23, so code 54 is channel 31. Codes
// between the blocks, such as 6, 19 and 55, have no strip.
constexpr SCodeCase kCodes[] = {
    {0, CTargetCh::kMain, 0},  {1, CTargetCh::kMain, 1}, {2, CTargetCh::kMainC, 0}, {7, CTargetCh::kAux, 0},
    {14, CTargetCh::kAux, 7},  {15, CTargetCh::kMtx, 0}, {18, CTargetCh::kMtx, 3},  {23, CTargetCh::kCh, 0},
    {54, CTargetCh::kCh, 31},  {6, CTargetCh::kNone, -1}, {19, CTargetCh::kNone, -1}, {55, CTargetCh::kNone, -1},
    {68, CTargetCh::kNone, -1}, {-1, CTargetCh::kNone, -1},
};

TEST(OutputSources, CodesTurnIntoStripsAndStripsFindTheirEntry)
{
    for (const SCodeCase& c : kCodes) {
        const CTargetCh target = SourceCodeToTarget(c.code);
        EXPECT_EQ(target.GetKind(), c.kind) << c.code;
        EXPECT_EQ(ChannelOfPatchCode(c.code).GetKind(), c.kind) << c.code;
        // Codes without a strip have no index and no entry found by target, so only the kind is
        // checked for them.
        if (c.kind < 0) continue;
        EXPECT_EQ(target.GetIndex(), c.index) << c.code;
        const int position = FindOutputSourceOfTarget(target);
        ASSERT_GE(position, 0) << c.code;
        EXPECT_EQ(GetOutputSource(position)->code, c.code);
        EXPECT_TRUE(GetOutputSourceTarget(position) == target);
    }
    EXPECT_EQ(GetOutputSourceTarget(3).GetKind(), CTargetCh::kNone);
    EXPECT_EQ(FindOutputSourceOfTarget(CTargetCh(CTargetCh::kDca, 0)), -1);
}

// The fixture sets every output patch to -1, so at the start no port carries any source. The
// destructor clears the current store so that no later test reads this fixture's store after it is
// gone.
class PatchLookupTest : public testing::Test {
protected:
    PatchLookupTest()
    {
        SetCurrentPrmRW(&scene);
        for (int port = 0; port < patch::kOutputPorts; ++port) scene.Put(patch::OutputPatchAddress(port), -1);
    }
    ~PatchLookupTest() override { SetCurrentPrmRW(nullptr); }
    test::CRecordingStore scene;
};

TEST_F(PatchLookupTest, ABusFindsItsFirstPortAndWhetherMoreCarryIt)
{
    const CTargetCh aux3(CTargetCh::kAux, 2);
    bool further = true;
    EXPECT_EQ(FindFirstOutputPort(aux3, &further), -1);
    EXPECT_FALSE(further);
    // Code 9 is aux index 2 (aux starts at code 7).
    scene.Put(patch::OutputPatchAddress(50), 9);
    EXPECT_EQ(FindFirstOutputPort(aux3, &further), 50);
    EXPECT_FALSE(further);
    // Port 12 is written last but is the lowest, so it is the one found. The flag turns true
    // because ports 50 and 81 carry the same bus too.
    scene.Put(patch::OutputPatchAddress(81), 9);
    scene.Put(patch::OutputPatchAddress(12), 9);
    EXPECT_EQ(FindFirstOutputPort(aux3, &further), 12);
    EXPECT_TRUE(further);
    EXPECT_EQ(FindOutputPortOfTarget(aux3), 12);
    // Code 2 is the centre main and code 16 is matrix 1, following the code blocks above.
    scene.Put(patch::OutputPatchAddress(90), 2);
    EXPECT_EQ(FindFirstOutputPort(CTargetCh(CTargetCh::kMainC, 0)), 90);
    scene.Put(patch::OutputPatchAddress(3), 16);
    EXPECT_EQ(FindFirstOutputPort(CTargetCh(CTargetCh::kMtx, 1)), 3);
}

TEST_F(PatchLookupTest, OnlyBusesHaveOutputPortsAndOnlyChannelsInputPorts)
{
    scene.Put(patch::OutputPatchAddress(0), 23); // CH 1 on a port
    bool further = true;
    // Channels are looked up only on the input side. The lookup answers -1 and leaves the flag as
    // it was.
    EXPECT_EQ(FindFirstOutputPort(CTargetCh(CTargetCh::kCh, 0), &further), -1);
    EXPECT_TRUE(further); // left alone
    EXPECT_EQ(FindFirstOutputPort(CTargetCh(CTargetCh::kDca, 0), &further), -1);
    scene.Put(patch::InputPatchAddress(2), 84);
    EXPECT_EQ(GetInputPatchOfTarget(MakeInputChTarget(2)), 84);
    EXPECT_EQ(GetInputPatchOfTarget(CTargetCh(CTargetCh::kAux, 2)), -1);
    // BusSourceCode reverses SourceCodeToTarget for buses only: main index 1 gives code 1, and a
    // channel gives -1.
    EXPECT_EQ(BusSourceCode(CTargetCh(CTargetCh::kMain, 1)), 1);
    EXPECT_EQ(BusSourceCode(CTargetCh(CTargetCh::kCh, 1)), -1);
}

} // namespace
