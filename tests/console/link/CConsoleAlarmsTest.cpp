/*
 * Checks that CConsoleAlarms turns each alarm code into a message window or a ZIRA indication. The
 * checks use a view that records every call as a line of text, so the whole sequence can be
 * compared at once.
 */
#include "console/link/CConsoleAlarms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class RecordingViews : public CConsoleAlarmViews {
public:
    void PostMessageWindowRequest(std::int32_t kind, const char* text, const char* second, std::int16_t id) override
    {
        // A null second text prints as "-", and each id is taken relative to the battery window's
        // id, so the expected lines do not depend on where the global counter starts.
        shown.push_back(std::to_string(kind) + " " + text + " | " + (second ? second : "-") + " #" +
                        std::to_string(id - first));
    }
    void ShowZiraErrorIndication(std::int32_t port, std::int32_t form) override
    {
        shown.push_back("zira " + std::to_string(port) + " " + std::to_string(form));
    }
    std::vector<std::string> shown;
    std::int16_t first = 0;
};

} // namespace

TEST(ConsoleAlarms, EachCodeOpensItsWindowOrIndication)
{
    RecordingViews views;
    CConsoleAlarms alarms(views);
    views.first = alarms.WindowId(CConsoleAlarms::kBattery);
    // Thirteen codes give eleven expected lines, so two of the codes show nothing.
    for (int code = 0; code <= 12; ++code) alarms.ShowConsoleAlarm(code);
    const std::vector<std::string> expected{
        "0 Internal battery is low. | - #0",
        "2 The internal FAN has stopped. | - #1",
        "2 ZIRA A Error. | Fan Stop. #2",
        "2 ZIRA A Error. | Temp High. #3",
        "zira 0 1",
        "zira 0 2",
        "2 ZIRA B Error. | Fan Stop. #2",
        "2 ZIRA B Error. | Temp High. #3",
        "zira 1 1",
        "zira 1 2",
        "2 Media is full. | - #4",
    };
    EXPECT_EQ(views.shown, expected);
    // Five ids in a row from the global counter.
    EXPECT_EQ(alarms.WindowId(CConsoleAlarms::kMediaFull) - alarms.WindowId(CConsoleAlarms::kBattery), 4);
}
