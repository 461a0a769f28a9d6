#pragma once

// The LCD's window group and the LCD window: an 800 x 480 group whose
// windows draw through LCD graph ports, with the deferred screen change of
// the screen keys; LCD windows paint background colour 67 and count layers
// 300 to 999 as temporary.

#include "console/hmi/CHMIWindow.h"
#include "console/runtime/CHMIPeriodical.h"

#include <cstdint>
#include <functional>
#include <span>

class CHMIGraphDevice32;
class CHMITextFont;
class CUIPanelEncoderHandler;
class CUIEqBandHandler;
class CUIPanelChMeterHandler;
class CUIPanelChMuteHandler;
class CUIPanelChSelHandler;
class CUIPanelChSoloHandler;
class CUIPanelChStripHandler;
class CUIPanelFaderHandler;

class CLCDWindowGroup : public CHMIWindowGroup, public CHMIPeriodical {
public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 480;
    static constexpr double kScreenChangeIntervalMs = 1.0;

    // Windows draw into `device` with the LCD palette and default font.
    CLCDWindowGroup(CHMIGraphDevice32& device, std::span<const std::uint32_t> palette, const CHMITextFont& font);
    ~CLCDWindowGroup() override;

    [[nodiscard]] std::unique_ptr<CHMIGraphPort> CreateGraphPort() override;
    // The surface control re-evaluates its fader assignments and the EQ band
    // handler is chosen here, through the hook.
    void OnMasksUpdated() override;
    [[nodiscard]] std::uint32_t GetSize() const override { return PackPoint16(kWidth, kHeight); }

    // The first request of the run is carried out at once; later ones on
    // the next tick (the latest wins).
    void RequestScreen(const CHMILayout* stream);
    // The deferred screen change.
    void OnPeriodic(std::int32_t ticks) override;
    [[nodiscard]] const CHMILayout* GetPendingScreen() const noexcept { return m_pending; }

    using MasksUpdatedHook = std::function<void(CLCDWindowGroup&)>;
    void SetMasksUpdatedHook(MasksUpdatedHook hook) { m_masksUpdated = std::move(hook); }

private:
    CHMIGraphDevice32& m_device;
    std::span<const std::uint32_t> m_palette;
    const CHMITextFont& m_font;
    const CHMILayout* m_pending = nullptr;
    bool m_firstRequestDone = false;
    MasksUpdatedHook m_masksUpdated;
};

class CLCDWindow : public CHMIWindow {
public:
    static constexpr int kBackColor = 67;

    explicit CLCDWindow(CDataStream& stream, CHMIWindowGroup* group = nullptr) : CHMIWindow(stream, group) {}
    ~CLCDWindow() override;

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                            std::int16_t height, const char* title, const SHMIDrawScript* frameScript)
    {
        CHMIWindow::WriteRecord(builder, x, y, width, height, title, frameScript);
    }

    // No port: the window's own when the window lies inside its device,
    // else none (nothing is drawn off the LCD).
    void SetGraphPort(CHMIGraphPort* port) override;
    [[nodiscard]] int GetBackColor() const override { return kBackColor; }
    // The base activation; a window that announces its focus then tells
    // its focused cursor as a focus change.
    void Activate() override;
    [[nodiscard]] bool IsTemporary() const override { return GetLayer() >= 300 && GetLayer() <= 999; }
    // LCD windows draw their whole background themselves.
    void EraseBackground() override {}
    // The window's LED (SetWindowLedCmd) is lit while the window is open.
    void OnOpened() override;
    void OnHiding() override;

    // ---- handlers offered to the panel, in their fixed order ----------------------------
    // The plain LCD window offers none; screens that take over the panel's
    // strips answer the five members of their whole-strip handler record.
    [[nodiscard]] virtual CUIPanelChSelHandler* GetSelHandler() { return nullptr; }
    [[nodiscard]] virtual CUIPanelChSoloHandler* GetSoloHandler() { return nullptr; }
    [[nodiscard]] virtual CUIPanelChMuteHandler* GetMuteHandler() { return nullptr; }
    [[nodiscard]] virtual CUIPanelFaderHandler* GetFaderHandler() { return nullptr; }
    [[nodiscard]] virtual CUIPanelChMeterHandler* GetMeterHandler() { return nullptr; }
    // The whole-strip handler record.
    [[nodiscard]] virtual CUIPanelChStripHandler* GetStripHandler() { return nullptr; }
    [[nodiscard]] virtual CUIPanelEncoderHandler* GetEncoderHandler() { return nullptr; }
    [[nodiscard]] virtual CUIEqBandHandler* GetEqBandHandler() { return nullptr; }

    [[nodiscard]] bool GetAnnounceFocus() const noexcept { return m_announceFocus; }
    void SetAnnounceFocus(bool announce) noexcept { m_announceFocus = announce; }
    [[nodiscard]] bool IsLedAcquired() const noexcept { return m_ledAcquired; }

protected:
    CLCDWindow(const SRect16& rect, CHMIWindowGroup* group) : CHMIWindow(rect, group) {}

private:
    void ReleaseLed();

    bool m_announceFocus = false;
    bool m_ledAcquired = false;
};

// True when a window of the group has a flag of the mask.
[[nodiscard]] bool LCDWindowsHaveFlag(const CHMIWindowGroup& group, std::uint32_t mask);
// Key code 257 goes to the key manager's key-down unless a window of the
// group refuses key feeds (flag 8); true.
bool FeedKeyUnlessFlagged(const CHMIWindowGroup& group);
