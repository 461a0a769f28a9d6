/*
 * Checks patch-bay bank selection. CPBPortBankSelect maps a row of the chosen bank to an input and
 * an output port number, maps a port back to its row, and tells its listeners when the bank really
 * changes. Listeners join a selection when constructed and leave it when destroyed. The global
 * ZIRA status listeners also call OnBankChanged on a refresh or a port change.
 */
#include "console/routing/CPBPortBank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

class CRecordingListener : public CPBPortBankListener {
public:
    CRecordingListener(CPBPortBankSelect& select, std::vector<int>& log, int tag)
        : CPBPortBankListener(select), m_log(log), m_tag(tag)
    {}
    // Logs tag × 10 + bank, so 12 means listener 1 saw bank 2; the log records both who was told
    // and the bank at that moment.
    void OnBankChanged() override { m_log.push_back(m_tag * 10 + GetBankSelect().GetBank()); }

private:
    std::vector<int>& m_log;
    int m_tag;
};

struct SRowCase {
    int bank;
    int row;
    int input;
    int output;
};

// Rows of every bank, with the CONSOLE bank's three groups and their edges.
constexpr SRowCase kRows[] = {
    {0, 0, 0, 0},       {0, 39, 39, 39},    {1, 0, 40, 40},     {1, 39, 79, 79},   {2, 0, 80, 80},
    {2, 11, 91, 91},    {2, 12, 94, 92},    {2, 19, 101, 99},   {2, 20, 92, 100},  {2, 21, 93, 101},
    {0, -1, -1, -1},    {2, -1, -1, -1},    {3, 0, -1, -1},     {4, 5, -1, -1},
};

// Row to port is checked both ways only where a port exists. On the CONSOLE bank, rows 12–19 take
// inputs 94–101 and rows 20–21 take 92–93, while outputs stay 80 + row, so input and output
// numbers differ there.
TEST(PortBank, RowsMapToPortsAndPortsBackToRows)
{
    CPBPortBankSelect select;
    for (const SRowCase& c : kRows) {
        SCOPED_TRACE(testing::Message() << "bank " << c.bank << " row " << c.row);
        select.SetBank(c.bank);
        EXPECT_EQ(select.GetPortNumber(c.row), c.input);
        EXPECT_EQ(select.GetOutputPortNumber(c.row), c.output);
        if (c.input >= 0) {
            EXPECT_EQ(select.GetBankRow(c.input), c.row);
        }
    }
}

TEST(PortBank, PortsOutsideTheBankHaveNoRow)
{
    CPBPortBankSelect select;
    select.SetBank(CPBPortBank::kZiraB);
    EXPECT_EQ(select.GetBankRow(39), -1);
    select.SetBank(CPBPortBank::kConsole);
    EXPECT_EQ(select.GetBankRow(79), -1);
    select.SetBank(CPBPortBank::kTalkback);
    EXPECT_EQ(select.GetBankRow(92), -1);
    // Every CONSOLE row leads to a different port.
    select.SetBank(CPBPortBank::kConsole);
    std::vector<int> ports;
    // All 22 CONSOLE rows must give distinct ports; counting each port among those already seen
    // catches any repeat.
    for (int row = 0; row < 22; ++row) {
        const int port = select.GetPortNumber(row);
        EXPECT_EQ(std::count(ports.begin(), ports.end(), port), 0) << row;
        ports.push_back(port);
    }
}

// SetBank ignores the current bank and the out-of-range banks 5 and −1 without telling anyone. A
// change to bank 2 tells the listeners in the order they were made, 12 then 22, and repeating it
// tells nobody.
TEST(PortBank, OnlyARealChangeOfAValidBankNotifiesEveryListenerInOrder)
{
    CPBPortBankSelect select;
    std::vector<int> log;
    CRecordingListener first(select, log, 1);
    CRecordingListener second(select, log, 2);
    EXPECT_EQ(select.GetBank(), CPBPortBank::kZiraA);
    select.SetBank(CPBPortBank::kZiraA);
    select.SetBank(5);
    select.SetBank(-1);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(select.GetBank(), CPBPortBank::kZiraA);
    select.SetBank(CPBPortBank::kConsole);
    select.SetBank(CPBPortBank::kConsole);
    EXPECT_EQ(log, (std::vector<int>{12, 22}));
}

TEST(PortBank, ListenersFollowTheStageNetworkAndLeaveWhenDestroyed)
{
    CPBPortBankSelect select;
    std::vector<int> log;
    CRecordingListener stays(select, log, 1);
    auto goes = std::make_unique<CRecordingListener>(select, log, 2);
    // Each global status call makes every live listener report the unchanged bank 0, once per
    // call.
    GetZiraStatusListeners().ForEach([](CUIZIRAStatusListener& l) { l.OnZiraRefresh(); });
    GetZiraStatusListeners().ForEach([](CUIZIRAStatusListener& l) { l.OnZiraPortChanged(1); });
    EXPECT_EQ(log, (std::vector<int>{10, 20, 10, 20}));
    log.clear();
    goes.reset();
    // Only the remaining listener is told from here: once by the change to bank 1 and once by the
    // refresh.
    select.SetBank(CPBPortBank::kZiraB);
    GetZiraStatusListeners().ForEach([](CUIZIRAStatusListener& l) { l.OnZiraRefresh(); });
    EXPECT_EQ(log, (std::vector<int>{11, 11}));
}

TEST(PortBank, TheRunsSelectionStartsAtZiraA)
{
    EXPECT_EQ(GetPortBankSelect().GetBank(), CPBPortBank::kZiraA);
    EXPECT_EQ(&GetPortBankSelect(), &GetPortBankSelect());
}

} // namespace
