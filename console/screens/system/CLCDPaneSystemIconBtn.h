#pragma once

// A picture button of the SYSTEM screen: it always shows its icon of the
// system icon strip (no pressed look) and a press runs its callback.

#include "console/lcd/CLCDPaneVImg.h"

#include <cstdint>

class CLCDPaneSystemIconBtn : public CLCDPaneVImgBtn {
public:
    // Answers whether the press acted.
    using PressCallback = bool (*)();

    // Record: the holder's fields (the default one-byte control), icon number, press callback.
    CLCDPaneSystemIconBtn(CDataStream& stream, CHMIPane* parent);

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneSystemIconBtn>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::uint8_t icon,
                            PressCallback callback);

    [[nodiscard]] int GetImageIndex() override { return m_icon; }
    // The callback's answer; false without one.
    [[nodiscard]] bool Press() override { return m_callback != nullptr && m_callback(); }

    [[nodiscard]] std::uint8_t GetIcon() const noexcept { return m_icon; }

private:
    std::uint8_t m_icon;
    PressCallback m_callback;
};
