#pragma once

// The LCD's picture buttons: a pane that shows one frame of a vertical strip
// of frames, chosen by the value of the control it holds. The button kinds
// add clicks, a cursor frame (ENTER presses them), stretchable caps with
// colour-table lines, and the pop-up button. A button keeps no state of its
// own: what it shows and what a press does follow from its control's value
// as a step index.

#include "console/lcd/CLCDCursorFrame.h"
#include "console/lcd/CLCDMouse.h"
#include "console/lcd/CLCDPaneCtrlHolder.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

class CHMILayout;
class CLCDFrameDraw;

// The holder part of a record with fields after it: the position, the
// control factory and the control's own fields, which stand between the
// holder part and the class's fields.
struct SHMICtrlRecord {
    CHMIControl::Factory factory = nullptr;
    std::function<void(CHMILayoutBuilder&)> fields;

    void Write(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y) const
    {
        CHMIPaneCtrlHolder::WriteRecord(builder, x, y, factory);
        if (fields) {
            fields(builder);
        }
    }
};

class CLCDPaneVImg : public CLCDPaneCtrlHolder {
public:
    // Cap-mode colours of one frame: top line, fill, bottom line.
    struct SCapColors {
        std::uint8_t top;
        std::uint8_t fill;
        std::uint8_t bottom;
    };

    // Record: the holder's fields. The picture comes from the class (none
    // draws nothing); the pane takes the size of one frame.
    CLCDPaneVImg(CDataStream& stream, CHMIPane* parent, const SHMIPackedImage* image = nullptr, int frames = 1);
    ~CLCDPaneVImg() override = default;

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneVImg>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                            CHMIControl::Factory factory = nullptr)
    {
        CHMIPaneCtrlHolder::WriteRecord(builder, x, y, factory);
    }

    void ReadProperties(CHMIPaneStream& stream) override;
    void DrawSelf(CHMIGraphPort& port) override { DrawImage(port); }

    // ---- virtual operations, in their fixed order ----------------------------------
    // The frame for the current value: the index itself when it names a frame.
    [[nodiscard]] virtual int GetImageIndex();
    // The caption text at the pen in the port's font.
    virtual void DrawCaption(CHMIGraphPort& port);
    // The frame drawer around the pane, then the frame (plain or with caps).
    virtual void DrawImage(CHMIGraphPort& port);

    // Stores the drawer, grows the pane by the margin on every side and
    // draws the picture inside it.
    void SetFrameDrawer(const CLCDFrameDraw* drawer, int margin);
    // Draws each frame as two caps stretched to the pane with lines and a
    // fill between them in the frame's colours.
    void SetCapMode(std::span<const SCapColors> colors, int capWidth, int capHeight);
    void SetImage(const SHMIPackedImage* image, int frames);
    void SetImageOffset(SPoint16 offset) noexcept { m_offset = offset; }

    [[nodiscard]] bool IsOn() { return GetImageIndex() != 0; }
    [[nodiscard]] const SHMIPackedImage* GetImage() const noexcept { return m_image; }
    [[nodiscard]] int GetFrameCount() const noexcept { return m_frames; }
    [[nodiscard]] int GetFrameHeight() const noexcept { return m_frameHeight; }
    [[nodiscard]] SPoint16 GetImageOffset() const noexcept { return m_offset; }
    [[nodiscard]] const CLCDFrameDraw* GetFrameDrawer() const noexcept { return m_drawer; }

    // The control's index range (0, 0 without a control).
    void GetIndexRange(std::int32_t& lo, std::int32_t& hi);
    // Sets the control to the index (clamped, maybe vetoed by its lock).
    void SetValueTo(std::int32_t index);

protected:
    // The frame height and the pane's size, once, from the picture.
    void UpdateImageMetrics();
    // The frame without the frame drawer.
    void DrawFrameImage(CHMIGraphPort& port, int frame);

private:
    void DrawCaps(CHMIGraphPort& port, int frame);

    const SHMIPackedImage* m_image = nullptr;
    int m_frames = 1;
    int m_frameHeight = 0;
    SPoint16 m_offset;
    const CLCDFrameDraw* m_drawer = nullptr;
    std::span<const SCapColors> m_capColors;
    std::int16_t m_capWidth = 0;
    std::int16_t m_capHeight = 0;
};

// A picture pane that can be clicked. Value steps (encoder, INC, DEC) do
// nothing on a button.
class CLCDPaneVImgBtn : public CLCDPaneVImg, public CLCDMouseCommander {
public:
    CLCDPaneVImgBtn(CDataStream& stream, CHMIPane* parent, const SHMIPackedImage* image = nullptr, int frames = 1);
    ~CLCDPaneVImgBtn() override = default;

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneVImgBtn>(stream, parent);
    }

    bool ButtonDown(int button, SPoint16 local) override;
    // The holder's step: what StepButton does.
    void StepValue(std::int32_t step, std::int32_t extra) override { StepButton(step, extra); }

    // ---- virtual operations, in their fixed order ----------------------------------
    // Press, then the button's cursor takes the focus (unless the press
    // closed the button's window).
    virtual void OnClick();
    // The button's action; answers whether it acted.
    [[nodiscard]] virtual bool Press() { return false; }
    // A value step (encoder, INC, DEC): nothing on a button.
    virtual void StepButton(std::int32_t /*step*/, std::int32_t /*extra*/) {}

protected:
    // Lo when the value is not lo, else hi.
    bool PressToggleLow();

private:
    CLCDLifeToken m_life;
};

// ENTER presses a focused button; other keys keep the cursor's handling.
[[nodiscard]] bool LCDButtonKeyDown(CLCDPaneVImgBtn& button, CHMICursor& cursor, std::int32_t key);

// A two-frame button whose picture is in its record: on while the value is not 0.
class CLCDPaneVImgBtn2S : public CLCDPaneVImgBtn {
public:
    // Record: the holder's fields, then the picture reference.
    CLCDPaneVImgBtn2S(CDataStream& stream, CHMIPane* parent);
    ~CLCDPaneVImgBtn2S() override = default;

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneVImgBtn2S>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, const SHMICtrlRecord& control,
                            const SHMIPackedImage* image);

    void DrawSelf(CHMIGraphPort& port) override { DrawFrameImage(port, GetImageIndex()); }
    [[nodiscard]] int GetImageIndex() override;
    [[nodiscard]] bool Press() override { return PressToggleLow(); }
};

// A focusable picture button: ENTER or a click sets lo, or hi when at lo.
class CLCDCrsVImgBtn : public CLCDPaneVImgBtn, public CLCDCursorFrame {
public:
    CLCDCrsVImgBtn(CDataStream& stream, CHMIPane* parent, const SHMIPackedImage* image = nullptr, int frames = 1);
    ~CLCDCrsVImgBtn() override = default;

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsVImgBtn>(stream, parent);
    }

    bool OnKeyDown(std::int32_t key) override { return LCDButtonKeyDown(*this, *this, key); }
    [[nodiscard]] bool Press() override { return PressToggleLow(); }

    [[nodiscard]] SPoint16 GetCaptionPos() const noexcept { return m_captionPos; }
    void SetCaptionPos(SPoint16 pos) noexcept { m_captionPos = pos; }

private:
    SPoint16 m_captionPos;
};

class CLCDCrsVImgBtn2S : public CLCDPaneVImgBtn2S, public CLCDCursorFrame {
public:
    CLCDCrsVImgBtn2S(CDataStream& stream, CHMIPane* parent);
    ~CLCDCrsVImgBtn2S() override = default;

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsVImgBtn2S>(stream, parent);
    }

    bool OnKeyDown(std::int32_t key) override { return LCDButtonKeyDown(*this, *this, key); }
};

// A button that opens a pop-up window from the layout its subclass names,
// drawn as a blue stretchable key with an arrow.
class CLCDCrsPUWinBtnLF : public CLCDCrsVImgBtn {
public:
    static constexpr std::int16_t kWidth = 102;
    static constexpr std::int16_t kHeight = 35;

    // Record: the holder's fields.
    CLCDCrsPUWinBtnLF(CDataStream& stream, CHMIPane* parent);
    ~CLCDCrsPUWinBtnLF() override = default;

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsPUWinBtnLF>(stream, parent);
    }

    void DrawSelf(CHMIGraphPort& port) override;
    // Opens the pop-up, owned by the pane's window; false without one.
    [[nodiscard]] bool Press() override;
    // The pop-up's layout (none here).
    [[nodiscard]] virtual const CHMILayout* GetPopupScript() { return nullptr; }

    // The channel's kind and number at the pen, then its name centred on x 42 at y 19.
    static void DrawChannelCaption(CHMIGraphPort& port, int kind, int index);

private:
    // The pop-up belongs to the button's window.
    bool m_ownerIsRoot = true;
};
