#pragma once

// The compiled-in data of the LCD's permanent frame: the frame layout
// stream with the scripts of the top bar and the help box, and the six
// layouts of the meter column (frame scripts and meter-pane streams). The
// scripts name the run's fonts and frame drawers, so the data is built once
// the LCD drawing objects exist and lives as long as they do; while it
// lives it is the current frame data.

#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMIStream.h"

#include <array>

class CLCDDrawObjects;

class CLCDFrameLayouts {
public:
    static constexpr int kMeterLayoutCount = 6;

    explicit CLCDFrameLayouts(const CLCDDrawObjects& objects);
    CLCDFrameLayouts(const CLCDFrameLayouts&) = delete;
    CLCDFrameLayouts& operator=(const CLCDFrameLayouts&) = delete;
    ~CLCDFrameLayouts();

    [[nodiscard]] const CHMILayout& GetFrame() const noexcept { return m_frame; }
    [[nodiscard]] const SHMIDrawScript* GetTopScript() const noexcept { return m_top.Script(); }
    [[nodiscard]] const SHMIDrawScript* GetHelpScript() const noexcept { return m_help.Script(); }
    // Layout 0-5; a number above 5 counts as 0.
    [[nodiscard]] const SHMIDrawScript* GetMeterScript(int layout) const noexcept;
    [[nodiscard]] const CHMILayout* GetMeterLayout(int layout) const noexcept;

private:
    void WriteScripts(const CLCDDrawObjects& objects);
    void WriteMeterScripts(const CLCDDrawObjects& objects);
    void WriteFrame();

    CHMIDrawScriptData m_top;
    CHMIDrawScriptData m_help;
    CHMIDrawScriptData m_twoMeterLabels;
    CHMIDrawScriptData m_threeMeterLabels;
    CHMIDrawScriptData m_bbcCaption;
    CHMIDrawScriptData m_nordicCaption;
    std::array<CHMIDrawScriptData, kMeterLayoutCount> m_meterScripts;
    std::array<CHMILayout, kMeterLayoutCount> m_meterLayouts;
    CHMILayout m_frame;
    CLCDFrameLayouts* m_previous;
};

// The current frame data (null outside its life).
[[nodiscard]] const CLCDFrameLayouts* GetLCDFrameLayouts() noexcept;
