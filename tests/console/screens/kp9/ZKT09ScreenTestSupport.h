#pragma once

// A started console side for the KP-9 screens: panel keys through the
// bridge, units reported on a port, the link online with every KP-9
// message recorded, and the windows and panes on the LCD.

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIWindow.h"
#include "console/kp9/CZKT09LinkSends.h"
#include "console/kp9/CZKT09Model.h"
#include "console/kp9/CZiraSplitUnitInfoZKT09.h"
#include "console/lcd/CHMIToolkit.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/params/CPrmSoloManager.h"
#include "console/screens/kp9/ZKT09Kit.h"
#include "console/screens/kp9/ZKT09Manager.h"
#include "console/stage/CZiraSplitDevInfoManager.h"
#include "tests/app/EmuScreenTestSupport.h"
#include "tests/support/ZKT09UnitReport.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace test {

inline constexpr std::int32_t kHostZiraA = 0x0D0C;
inline constexpr std::int32_t kHostZiraB = 0x0D0D;
inline constexpr std::int32_t kHostF1 = 0x0300;
inline constexpr std::int32_t kHostF8 = 0x0307;
inline constexpr std::int32_t kHostEnter = 0x040D;

// A soft key's host code, F1 = 0.
[[nodiscard]] constexpr std::int32_t HostF(int position) noexcept { return kHostF1 + position; }

// Every KP-9 message the screens send.
struct SZKT09Recorder : CZKT09LinkSends {
    struct SRequest {
        int port;
        int unit;
        int kind;
        int entry;
        bool operator==(const SRequest&) const = default;
    };
    struct SName {
        int port;
        int unit;
        int entry;
        std::string name;
    };
    std::vector<std::pair<prm::Address, std::int32_t>> values;
    std::vector<SRequest> requests;
    std::vector<SName> names;
    std::vector<SRequest> bulks;
    std::vector<std::pair<int, int>> transferEnds;

    void SendValue(prm::Address address, std::int32_t value) override { values.emplace_back(address, value); }
    void SendBulk(int port, int unit, int kind, int entry, int /*device*/) override
    {
        bulks.push_back({port, unit, kind, entry});
    }
    void SendMemoryName(int port, int unit, int entry, const char* name16, int /*device*/) override
    {
        names.push_back({port, unit, entry, std::string(name16, 16)});
    }
    void RequestBulk(int port, int unit, int kind, int entry) override { requests.push_back({port, unit, kind, entry}); }
    void SendUnitList(int) override {}
    void SendTransferEnd(int port, int unit) override { transferEnds.emplace_back(port, unit); }
    void Clear()
    {
        values.clear();
        requests.clear();
        names.clear();
        bulks.clear();
        transferEnds.clear();
    }
};

[[nodiscard]] inline prm::Address On(prm::Address address, int port, int unit)
{
    return ZKT09OnUnit(address, port, unit);
}

// A page another screen will own, as a plain popup.
inline const CHMILayout* TestPage()
{
    static CHMILayout layout;
    if (layout.Bytes().empty()) {
        CHMILayoutBuilder b;
        b.Add<CLCDWindowPopup>(std::int16_t{-1}, std::int16_t{-1}, std::int16_t{200}, std::int16_t{100}, "TEST PAGE",
                               static_cast<const SHMIDrawScript*>(nullptr));
        b.End();
        b.BuildInto(layout);
    }
    return &layout;
}

// The ports' split-unit tables are globals that outlive a console: the
// console of each test starts with no KP-9 unit on either port.
struct SNoKP9UnitsYet {
    SNoKP9UnitsYet()
    {
        for (const int port : {0, 1}) {
            (void)GetZiraSplitDevManager(port).GetTable().RemoveKind(CZiraSplitDevInfoManager::kPersonalMixerKind);
        }
    }
};

// Its console starts with no units reported and the unit lists at their
// first row and UNIT NAME column, whatever tests ran before.
class ZKT09ScreenFixture : private SNoKP9UnitsYet, public EmuScreenFixture {
protected:
    explicit ZKT09ScreenFixture(int pressTicks = 3) : EmuScreenFixture(pressTicks) { ForgetZKT09ListPlaces(); }
    ~ZKT09ScreenFixture() override
    {
        SetZKT09LinkSends(nullptr);
        SetOnlineStateQuery(nullptr);
    }

    [[nodiscard]] CHMIWindow* Front() { return system->GetToolkit().lcdGroup.GetFront(); }
    // The frontmost window of a kind.
    template <class W>
    [[nodiscard]] W* Window()
    {
        for (CHMIWindow* w = Front(); w != nullptr; w = w->GetNext()) {
            if (auto* found = dynamic_cast<W*>(w); found != nullptr) return found;
        }
        return nullptr;
    }
    [[nodiscard]] CLCDWindowPopupMsg* Message() { return dynamic_cast<CLCDWindowPopupMsg*>(Front()); }
    [[nodiscard]] CTargetZKT09Server& Server() { return *GetTargetZKT09Server(); }

    // Units the console reports on a port, listed at once.
    void Report(int port, std::initializer_list<int> units)
    {
        ReportZKT09Units(port, units);
        Ticks(3);
    }
    void GoOnline()
    {
        SetZKT09LinkSends(&sends);
        SetOnlineStateQuery(+[] { return kOnlineStateOnline; });
    }
    void PutUnit(prm::Address address, std::int32_t value)
    {
        ASSERT_TRUE(GetCurZKT09PrmRW().SetClamped(address, value));
        Ticks(3);
    }
    void PutSys(prm::Address address, std::int32_t value)
    {
        ASSERT_TRUE(GetSysPrmRW().SetClamped(address, value));
        Ticks(3);
    }
    // Pixels of a colour in a rect (absolute LCD coordinates).
    int CountIn(SRect16 rect, int colour)
    {
        int n = 0;
        for (int y = rect.top; y < rect.bottom; ++y) {
            for (int x = rect.left; x < rect.right; ++x) n += LcdPixelIs(x, y, colour) ? 1 : 0;
        }
        return n;
    }

    SZKT09Recorder sends;
};

// Online with one unit reported on port B and selected.
class ZKT09SelectedUnitFixture : public ZKT09ScreenFixture {
protected:
    static constexpr int kUnit = 4;
    explicit ZKT09SelectedUnitFixture(int pressTicks = 3) : ZKT09ScreenFixture(pressTicks)
    {
        GoOnline();
        Report(1, {kUnit});
        EXPECT_TRUE(Server().SetPortAndUnit(1, kUnit));
        Ticks(3);
    }
};

} // namespace test
