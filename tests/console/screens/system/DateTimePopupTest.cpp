/*
 * Tests the date-and-time popup opened as a SYSTEM page against a clock fixed at a chosen local
 * time. Each opening shows the clock's fields, not values edited before. Dials stop at their range
 * ends and step by ten while the host Shift key is held. SET writes neither the date record nor
 * the system record. The date-format radio is written even when the user has no rights. Helpers
 * find a value box by its caption and take its parent as the dial that edits it.
 */
#include "console/screens/system/DateTimePopup.h"

#include "console/hmi/CHMICursor.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDCrsRadio.h"
#include "console/lcd/CLCDPaneDial.h"
#include "console/lcd/CLCDPaneValueBox.h"
#include "console/params/CUIRtcManager.h"
#include "console/params/PrmRecordLayout.h"
#include "console/params/UserRights.h"
#include "console/screens/system/SystemScreen.h"
#include "tests/console/screens/system/SystemPageTestSupport.h"
#include "tests/console/screens/system/SystemScreenTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// A clock that stands at a chosen local time.
class CFixedClock : public CUIRtcSource {
public:
    std::int64_t GetSeconds() override { return seconds; }
    std::int32_t GetMilliseconds() override { return 0; }
    // The seconds argument is ignored: whatever is asked, the fields are always the time member,
    // so a test changes the shown time by changing that member.
    bool GetLocalTime(std::int64_t /*seconds*/, SUIRtcLocalTime& fields) override
    {
        fields = time;
        return true;
    }
    std::int64_t seconds = 1000;
    // These fields appear as HOUR 23, MINUTE 7, SECOND 59, YEAR 2000, MONTH 12 and DATE 31, so
    // month counts from 0 and the year adds 1900.
    SUIRtcLocalTime time{.seconds = 59, .minutes = 7, .hours = 23, .dayOfMonth = 31, .month = 11,
                         .yearsSince1900 = 100};
};

class DateTimePopupTest : public test::CSystemPageFixture {
protected:
    CHMIWindow* Open() { return OpenPage(ESystemPage::kDateTime); }
    std::int32_t Shown(const char* label)
    {
        CLCDPaneValueBox* box = test::BoxCaptioned(Front(), label);
        // -99999 is a value no field shows, so a missing box fails the comparison instead of being
        // dereferenced.
        return box != nullptr ? box->GetShownValue() : -99999;
    }
    // The dial whose value box carries the label.
    CLCDCrsDialSP* Dial(const char* label)
    {
        CLCDPaneValueBox* box = test::BoxCaptioned(Front(), label);
        // Null when no box has the label or the box's parent is not a dial.
        return box != nullptr ? dynamic_cast<CLCDCrsDialSP*>(box->GetParent()) : nullptr;
    }
    void Step(const char* label, int step)
    {
        CLCDCrsDialSP* dial = Dial(label);
        ASSERT_NE(dial, nullptr) << label;
        (void)static_cast<CHMICursor*>(dial)->StepValue(step, 0);
        Ticks(2);
    }

    CFixedClock clock;
    // rtc takes clock by reference and is declared after it, so clock is constructed first.
    CUIRtcManager rtc{clock};
    CDateTimePopup popup{objects};
};

TEST_F(DateTimePopupTest, EveryOpeningShowsTheClockNotTheEditedValues)
{
    ASSERT_NE(Open(), nullptr);
    EXPECT_STREQ(Front()->GetTitle(), "DATE & TIME");
    const struct {
        const char* label;
        std::int32_t value;
    } fields[] = {{"HOUR", 23}, {"MINUTE", 7}, {"SECOND", 59}, {"YEAR", 2000}, {"MONTH", 12}, {"DATE", 31}};
    for (const auto& f : fields) {
        EXPECT_EQ(Shown(f.label), f.value) << f.label;
    }
    // 7 stepped by -3 gives 4; the reopening below must show the clock's 30, not this edited 4.
    Step("MINUTE", -3);
    EXPECT_EQ(Shown("MINUTE"), 4);
    Front()->Close();
    Ticks(2);
    clock.time.minutes = 30;
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Shown("MINUTE"), 30);
}

TEST_F(DateTimePopupTest, StepsStopAtTheRangeEndsAndShiftStepsByTen)
{
    ASSERT_NE(Open(), nullptr);
    // HOUR is already 23, its top, so +1 leaves it; YEAR 2000 is its bottom, so -1 leaves it too.
    Step("HOUR", 1);
    EXPECT_EQ(Shown("HOUR"), 23);
    Step("YEAR", -1);
    EXPECT_EQ(Shown("YEAR"), 2000);
    Step("YEAR", 1);
    EXPECT_EQ(Shown("YEAR"), 2001);
    // With Shift held a step of 1 moves by ten: 2001 becomes 2011, and the same value reaches the
    // date-time record.
    shiftKeys.shift = true;
    Step("YEAR", 1);
    EXPECT_EQ(Shown("YEAR"), 2011);
    EXPECT_EQ(DateTimeRecord().year, 2011);
}

TEST_F(DateTimePopupTest, SetChangesNothingAndTheWindowStays)
{
    CHMIWindow* window = Open();
    ASSERT_NE(window, nullptr);
    Step("DATE", -5);
    // Both records are captured after the DATE step, so the checks isolate what SET itself writes.
    const SDateTimeRecord before = DateTimeRecord();
    const std::vector<std::uint8_t> system(SysRecord(), SysRecord() + prm::kSysRecordSize);
    // Rebuilt so the soft-key labels belong to the popup before F6 is read and pressed.
    FKeys().Rebuild();
    ASSERT_EQ(KeyLabel(5), "SET");
    EXPECT_TRUE(FKeys().PressKey(5));
    Ticks(2);
    EXPECT_EQ(Front(), window);
    EXPECT_EQ(DateTimeRecord().day, before.day);
    EXPECT_EQ(DateTimeRecord().year, before.year);
    EXPECT_EQ(std::vector<std::uint8_t>(SysRecord(), SysRecord() + prm::kSysRecordSize), system);
}

TEST_F(DateTimePopupTest, TheFormatIsWrittenForEveryUser)
{
    // Bound before opening so the manager's date text follows the date-format parameter.
    rtc.BindDateFormat();
    // Rights set to 0: the format radio must still write.
    PutUser(user_rights::kSingleRights, 0);
    ASSERT_NE(Open(), nullptr);
    CLCDCrsRadioBlue* ymd = test::RadioCaptioned(Front(), "YYYY/MM/DD");
    ASSERT_NE(ymd, nullptr);
    EXPECT_TRUE(ymd->Press());
    // YYYY/MM/DD is written as 2; after a service tick the date text starts with the year 2000.
    EXPECT_EQ(sys.Get(date_time::kDateFormat), 2);
    service.Tick(2);
    EXPECT_EQ(rtc.GetDateText().substr(0, 4), "2000");
}

} // namespace
