#pragma once

// Sub-display drawers of a strip: the strip's kind and number come before
// the caption. They follow the selected channel unless given another
// target; the switch drawer also toggles an on/off parameter and shows its
// new state.

#include <cstdint>

#include "console/lcd/CLCDSubDispPrmDraw.h"
#include "console/params/SPrmDesc.h"

class CTargetCh;

class CLCDSubDispDrawSelCh : public CLCDSubDispPrmDraw {
public:
    // The target is the selected channel.
    explicit CLCDSubDispDrawSelCh(const char* caption = nullptr, const CUIValueFormatter* formatter = nullptr,
        const char* second = nullptr) noexcept;

    static CLCDCursorAttachment* Make();
    // "CH5 ", then the caption (and second caption).
    void DrawName(CHMIGraphPort& port) override;

    // Null: the selected channel.
    void SetTarget(const CTargetCh* target) noexcept { m_target = target; }
    [[nodiscard]] const CTargetCh* GetTarget() const noexcept;

private:
    const CTargetCh* m_target;
};

// With a second caption in its stream record.
class CLCDSubDispDrawSelCh2S : public CLCDSubDispDrawSelCh {
public:
    using CLCDSubDispDrawSelCh::CLCDSubDispDrawSelCh;
    static CLCDCursorAttachment* Make();
    // Stream record: caption, formatter, second caption.
    void Read(CDataStream& stream) override;
};

// The same on the strip of the target-channel server that the V controls
// being built follow (the selected channel when none is set).
class CLCDSubDispDrawTargetChV2S : public CLCDSubDispDrawSelCh2S {
public:
    CLCDSubDispDrawTargetChV2S() noexcept;
    static CLCDCursorAttachment* Make();
};

// Toggles an on/off parameter of the strip and shows its new state.
class CLCDSubDispDrawSelChSW : public CLCDSubDispDrawSelCh {
public:
    static constexpr const char* kCaption = "SW";

    CLCDSubDispDrawSelChSW() noexcept;

    // False when a kind mask is set and the target's kind flags share no bit
    // with it, when the parameter does not exist, or when the store did not
    // take the new value; otherwise the value is toggled, shown (with a
    // caption) and given back.
    bool ToggleSwitch(prm::Address parameter, std::int32_t* newValue = nullptr);

    void SetKindMask(std::uint32_t mask) noexcept { m_kindMask = mask; }
    [[nodiscard]] std::uint32_t GetKindMask() const noexcept { return m_kindMask; }

private:
    std::uint32_t m_kindMask = 0;
};
