#pragma once

// The parts of the channel and output-channel library windows, each
// following the selected channel: the window, titled for an input channel
// or an output channel and closing itself for any other kind; the block
// whose content is the input-channel or the output-channel layout; and the
// box showing the target channel's kind, number and name.

#include "console/lcd/CLCDPaneBGC.h"
#include "console/lcd/CLCDPanePrmBlk.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/params/CPrmListenerName.h"
#include "console/params/CTargetChServer.h"

#include <string>

namespace lib {

// Which content a target kind has: 1 input channel, 2 AUX, MAIN, MTX or
// MAIN C, 0 none.
[[nodiscard]] int ChLibContentOf(const CTargetChServer* server);

} // namespace lib

class CLCDWinPopupChLib : public CLCDWindowPopup2, public CTargetChListener {
public:
    // Record: the window record, then the output-channel title.
    explicit CLCDWinPopupChLib(CDataStream& stream);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
        std::int16_t height, const char* title, const SHMIDrawScript* frameScript, const char* outputTitle);

    // A target without content closes the window as soon as it opens.
    void OnOpened() override;
    // The title of the new target, or a close when it has none.
    void OnTargetChanged() override;

private:
    // The title of the target's content, null for none.
    [[nodiscard]] const char* ChooseTitle() const;

    const char* m_inputTitle;
    const char* m_outputTitle;
};

class CLCDPanePrmBlkChLib : public CLCDPanePrmBlk, public CTargetChListener {
public:
    // Record: position, size, the input-channel layout, the output-channel layout.
    CLCDPanePrmBlkChLib(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPanePrmBlkChLib>(stream, parent);
    }
    using CLCDPanePrmBlk::WriteRecord;

    [[nodiscard]] std::int32_t GetMode() override { return lib::ChLibContentOf(GetServer()); }
    [[nodiscard]] const CHMILayout* GetLayoutScript() const override;
    [[nodiscard]] const SHMIDrawScript* GetDrawScript() const override { return nullptr; }
    void OnTargetChanged() override { Refresh(); }
};

class CLCDPanePrmBoxLibTargCh : public CLCDPanePrmBox, public CTargetChListener {
public:
    static constexpr std::int16_t kWidth = 133;
    static constexpr std::int16_t kHeight = 36;
    // Kind and number at kTextAt, the name in kNameRect.
    static constexpr SPoint16 kTextAt{14, 13};
    static constexpr SRect16 kNameRect{59, 9, 120, 27};

    // Record: the pane position.
    CLCDPanePrmBoxLibTargCh(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPanePrmBoxLibTargCh>(stream, parent);
    }
    using CLCDPanePrmBox::WriteRecord;

    // Kind and number, then the name, cut to the box.
    void DrawSelf(CHMIGraphPort& port) override;
    void OnTargetChanged() override;

    // "CH5 Vocal": the kind, number and the name without trailing blanks.
    [[nodiscard]] std::string GetText() const;

private:
    void BindName();

    CPrmListenerChName m_name;
};
