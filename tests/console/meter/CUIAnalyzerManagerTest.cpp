/*
 * Checks the analyser manager. It picks one joined client by priority, lets that client fill the
 * analyser request, and sends the request through the meter fixture's sender once per period, but
 * only when the request changes. It also resets analyser meters when the source changes. Separate
 * tests cover mapping source codes to channels, names and setting texts.
 */
#include "console/meter/CUIAnalyzerManager.h"

#include "MeterTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using test::CMeterProbe;

// A client with a fixed priority and request. told counts change notices, and Change replaces the
// request and asks for an update.
class CClient : public CUIAnalyzerClient {
public:
    CClient(std::int32_t priority, SAnalyzerRequest request) : m_priority(priority), m_request(request) {}
    [[nodiscard]] std::int32_t GetAnalyzerPriority() const override { return m_priority; }
    void FillAnalyzerRequest(SAnalyzerRequest& request) const override { request = m_request; }
    void OnAnalyzerChanged() override { ++told; }
    void Change(SAnalyzerRequest request)
    {
        m_request = request;
        RequestAnalyzerUpdate();
    }
    int told = 0;

private:
    std::int32_t m_priority;
    SAnalyzerRequest m_request;
};

class AnalyzerTest : public testing::Test, public test::CMeterFixture {
protected:
    // The manager sends through the fixture's recording sender, which Period then reads back.
    AnalyzerTest() { analyzer.SetSender(&sender); }
    // One analyser period; answers the analyser messages it sent.
    std::vector<std::vector<std::uint8_t>> Period()
    {
        sender.sent.clear();
        analyzerService.Tick(10);
        std::vector<std::vector<std::uint8_t>> sent;
        for (const auto& s : sender.sent)
            if (s.address == CUIAnalyzerManager::kRequestAddress) sent.push_back(s.data);
        return sent;
    }

    test::CManualService analyzerService;
    CUIAnalyzerManager analyzer{&manager, &analyzerService};
};

TEST_F(AnalyzerTest, NoClientSendsNothing) { EXPECT_TRUE(Period().empty()); }

TEST_F(AnalyzerTest, ChosenClientFillsTheRequest)
{
    CClient ch1(0, {23, 12, 1, 200, 0});
    ch1.JoinAnalyzer(analyzer);
    const auto sent = Period();
    ASSERT_EQ(sent.size(), 1u);
    // Source 23 is sent as 0x00 0x17 and 200 as 0x01 0x48 (128 + 72), each as two 7-bit bytes. The
    // last request field adds no byte.
    EXPECT_EQ(sent[0], (std::vector<std::uint8_t>{0x00, 0x17, 12, 1, 0x01, 0x48}));
    // The request is sent without waiting for a reply.
    EXPECT_FALSE(sender.sent.back().wait);
    EXPECT_EQ(ch1.told, 1);
    // Nothing changed: nothing sent.
    ch1.RequestAnalyzerUpdate();
    EXPECT_TRUE(Period().empty());
    ch1.Change({-1, 12, 1, 200, 0});
    const auto none = Period();
    ASSERT_EQ(none.size(), 1u);
    // Source -1 is sent as 0x7F 0x7F.
    EXPECT_EQ(none[0][0], 0x7F);
    EXPECT_EQ(none[0][1], 0x7F);
}

TEST_F(AnalyzerTest, PrioritiesPickTheClient)
{
    const struct {
        std::int32_t first;
        std::int32_t second;
        std::int8_t chosen;
    } cases[] = {{2, 5, 24}, {5, 5, 23}, {-1, -1, 23}, {-1, 0, 24}, {3, -1, 23}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " " + std::to_string(c.second));
        CClient a(c.first, {23, 0, 0, 1, 0});
        CClient b(c.second, {24, 0, 0, 1, 0});
        a.JoinAnalyzer(analyzer);
        b.JoinAnalyzer(analyzer);
        (void)Period();
        EXPECT_EQ(analyzer.GetCurrent().source, c.chosen);
    }
}

TEST_F(AnalyzerTest, PeakHoldAloneSendsNothingAndClearsTheBands)
{
    CMeterProbe band(300);
    CClient client(1, {23, 0, 0, 1, 1});
    client.JoinAnalyzer(analyzer);
    ASSERT_EQ(Period().size(), 1u);
    // Turning peak hold on in the first request schedules a reset of the analyser kind, which this
    // tick carries out.
    MeterTicks(1); // the scheduled reset of the analyser kind
    Meter(300).SetLevel(30000);
    EXPECT_EQ(Meter(300).GetPeak(), 30000);
    client.Change({23, 0, 0, 1, 0});
    // Changing only the peak hold field sends nothing, but it clears the band peaks and the over
    // marks.
    EXPECT_TRUE(Period().empty());
    EXPECT_EQ(Meter(300).GetPeak(), 0);
    EXPECT_FALSE(Meter(300).IsOverLit());
}

TEST_F(AnalyzerTest, SourceChangeResetsTheAnalyserMeters)
{
    CMeterProbe band(293);
    CMeterProbe other(20);
    MeterTicks(3);
    CClient client(1, {23, 0, 0, 1, 0});
    client.JoinAnalyzer(analyzer);
    (void)Period();
    // Choosing a source sets the analyser bits in the reset mask, which the next meter tick
    // applies.
    EXPECT_EQ(manager.GetResetMask() & CUIAnalyzerManager::kKindMask, CUIAnalyzerManager::kKindMask);
    MeterTicks(1);
    // After that tick the band meter has one settle tick left, while slot 20, outside the analyser
    // kind, has none.
    EXPECT_EQ(Meter(293).GetSettleTicks(), 1);
    EXPECT_EQ(Meter(20).GetSettleTicks(), 0);
}

TEST(AnalyzerSources, CodesAndChannels)
{
    // Channel codes start at 23, so channel 31 is 54. Aux 0 is 7, matrix 3 is 18, and main and
    // centre take small codes.
    const struct {
        int kind;
        int index;
        std::int32_t code;
    } cases[] = {{CTargetCh::kCh, 0, 23}, {CTargetCh::kCh, 31, 54}, {CTargetCh::kAux, 0, 7}, {CTargetCh::kMain, 1, 1},
                 {CTargetCh::kMtx, 3, 18}, {CTargetCh::kMainC, 0, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        CTargetCh target(c.kind, c.index);
        EXPECT_EQ(CUIAnalyzerManager::SourceOfTarget(target), c.code);
        int kind = -1;
        int index = -1;
        ASSERT_TRUE(CUIAnalyzerManager::TargetOfSource(c.code, kind, index));
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(index, c.index);
    }
    // A DCA has no source code.
    EXPECT_EQ(CUIAnalyzerManager::SourceOfTarget(CTargetCh(CTargetCh::kDca, 0)), -1);
    int kind = -1;
    int index = -1;
    // These codes map to no channel, although code 6 still has a name.
    for (std::int32_t code : {3, 5, 6, 19, 55, 57}) EXPECT_FALSE(CUIAnalyzerManager::TargetOfSource(code, kind, index));
    EXPECT_STREQ(CUIAnalyzerManager::SourceName(6), "MAIN MONO");
    EXPECT_STREQ(CUIAnalyzerManager::SourceName(56), "OSCILLATOR");
    EXPECT_STREQ(CUIAnalyzerManager::SourceName(4), "");
}

TEST(AnalyzerTexts, SettingsValueTexts)
{
    std::array<char, 16> text{};
    CUIValueFormatterAnlyzOfst().Format(48, text);
    EXPECT_STREQ(text.data(), "-48dB");
    CUIValueFormatterAvgTimes().Format(0, text);
    EXPECT_STREQ(text.data(), "1");
    GetAnalyzerAveragingFormatter().Format(2, text);
    EXPECT_STREQ(text.data(), "EXP");
    std::array<char, 3> shortText{};
    CUIValueFormatterAnlyzOfst().Format(48, shortText);
    // A three-byte buffer keeps two characters and the terminator.
    EXPECT_STREQ(shortText.data(), "-4");
    CUIValueStepperAnlyzSrc stepper;
    // Value 23 maps to index 23, and index -1 maps back to value -1.
    EXPECT_EQ(stepper.ValueToIndex(23), 23);
    EXPECT_EQ(stepper.IndexToValue(-1), -1);
}

} // namespace
