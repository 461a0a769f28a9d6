/*
 * Formats the HOLD TIME values and opens METER SETUP or clears meter peaks. The key hook and the
 * setup soft key both go through OpenMeterSetup, which fetches the current CMeterScreens instance
 * and returns false when there is none.
 */
#include "console/screens/meter/MeterScreens.h"

#include "console/hmi/CHMITextFont.h"
#include "console/hmi/CHMIWindow.h"
#include "console/meter/CLevelMeterManager.h"


void CMeterVFrmtHoldTime::Format(std::int32_t value, std::span<char> buffer) const
{
    if (value == kContinue) {
        Print(buffer, "%s", "CONTINUE");
    } else {
        // Stored values start at 0, so 0 prints "1sec".
        Print(buffer, "%dsec", value + 1);
    }
}

int CMeterVFrmtHoldTime::GetMaxWidth(const CHMITextFont& font) const { return MeasureText(font, "CONTINUE"); }

const CMeterVFrmtHoldTime& MeterHoldTimeFormatter() noexcept
{
    static const CMeterVFrmtHoldTime formatter;
    return formatter;
}

bool OpenMeterSetup(bool withMainMode, CHMIWindow* opener)
{
    const CMeterScreens* screens = CMeterScreens::Get();
    if (screens == nullptr) {
        return false;
    }
    // The opener is handed over before the window opens from its stream.
    SetWindowOpeningArgument(opener);
    return TryOpenWindowFromStream(screens->GetSetupLayout(withMainMode));
}

bool OnMeterScreenKey(CHMIWindow* window, std::int32_t key)
{
    // Any other key returns false without opening anything.
    return key == meter_screen::kSetupWithMainKey && OpenMeterSetup(true, window);
}

bool MeterSetupFKeyCallback(std::intptr_t /*argument*/, CHMIFKeyCmdr* /*commander*/)
{
    return OpenMeterSetup(false, nullptr);
}

bool PeakClearFKeyCallback(std::intptr_t /*argument*/, CHMIFKeyCmdr* /*commander*/)
{
    if (CLevelMeterManager* meters = GetLevelMeterManager(); meters != nullptr) {
        meters->ClearPeaks();
    }
    // Reports the key as handled even when no meter manager exists.
    return true;
}
