#pragma once

// Rotary dials: a face picture with a knob drawn from a vertical strip of
// knob frames, the frame picked by the control's value. Dragging the mouse
// right or up raises the value; the focusable kinds carry a cursor frame,
// and a press moves the LCD cursor to them.

#include "console/lcd/CLCDCursorFrame.h"
#include "console/lcd/CLCDMouse.h"
#include "console/lcd/CLCDPaneCtrlHolder.h"
#include "console/lcd/CUIDialValueConverter.h"

#include <cstdint>
#include <span>

struct SHMIPackedImage;

class CLCDPaneDial : public CLCDPaneCtrlHolder, public CLCDMouseTracker {
public:
    static constexpr std::int32_t kDefaultDragSpan = 64;

    // Reads the control-holder record; a face sets the pane's size. Becomes
    // the build's last built dial.
    CLCDPaneDial(CDataStream& stream, CHMIPane* parent, const SHMIPackedImage* face, const SHMIPackedImage* knob,
                 int steps);
    ~CLCDPaneDial() override;

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneDial>(stream, parent);
    }
    CLCDPaneDial(CDataStream& stream, CHMIPane* parent) : CLCDPaneDial(stream, parent, nullptr, nullptr, 0) {}

    void DrawSelf(CHMIGraphPort& port) override;
    // A knob frame reaches beyond the face: a knob that moved is cleared to
    // the background first, or its rim would stay beside the face.
    void RequestRedraw() override;
    // The tracker part hands its hit test, start and steps to the dial.
    bool HitTest(SPoint16 point) override;
    void OnTrackStarted() override { BeginDrag(); }
    bool TrackTo(SPoint16 local) override;

    // ---- virtual operations, in their fixed order ----------------------------------
    [[nodiscard]] virtual SPoint16 GetKnobPos(int step);
    [[nodiscard]] virtual bool DialHitTest(SPoint16 point);
    virtual void BeginDrag();
    virtual void DragTo(SPoint16 local);
    [[nodiscard]] virtual const SHMIPackedImage* GetFaceImage();
    [[nodiscard]] virtual const SHMIPackedImage* GetKnobImage();
    // The knob frame for the control's value; -1 without a knob strip.
    [[nodiscard]] virtual int GetKnobStep();

    // ---- settings -----------------------------------------------------------------
    void SetConverter(const CUIDialValueConverter* converter) noexcept
    {
        m_converter = converter != nullptr ? converter : &GetDefaultDialValueConverter();
    }
    [[nodiscard]] const CUIDialValueConverter& GetConverter() const noexcept { return *m_converter; }
    void SetStepRange(int first, int last) noexcept
    {
        m_firstStep = first;
        m_lastStep = last;
    }
    [[nodiscard]] int GetFirstStep() const noexcept { return m_firstStep; }
    [[nodiscard]] int GetLastStep() const noexcept { return m_lastStep; }
    [[nodiscard]] int GetKnobFrameHeight() const noexcept { return m_frameHeight; }
    // Two signed bytes (x, y) per step, added to the knob origin.
    void SetPositionTable(std::span<const std::int8_t> table) noexcept { m_positions = table; }
    void SetKnobOrigin(SPoint16 origin) noexcept { m_origin = origin; }
    [[nodiscard]] SPoint16 GetKnobOrigin() const noexcept { return m_origin; }
    [[nodiscard]] std::int32_t GetDragSpan() const noexcept { return m_dragSpan; }

protected:
    [[nodiscard]] const SHMIPackedImage* StoredFace() const noexcept { return m_face; }
    [[nodiscard]] const SHMIPackedImage* StoredKnob() const noexcept { return m_knob; }

private:
    const CUIDialValueConverter* m_converter;
    const SHMIPackedImage* m_face;
    const SHMIPackedImage* m_knob;
    int m_frameHeight = 0;
    int m_firstStep = 0;
    int m_lastStep = 0;
    std::span<const std::int8_t> m_positions;
    SPoint16 m_origin{0, 0};
    std::int32_t m_dragSpan = kDefaultDragSpan;
    std::int32_t m_dragStartValue = 0;
    SRect16 m_drawnKnob{}; // where DrawSelf last put the knob (empty: none)
};

// The dial the layout build made last, or null.
[[nodiscard]] CLCDPaneDial* GetLastBuiltDial() noexcept;

// Tells whether a pane lies in an owner context of a kind (the 8-band EQ
// band holder is kind 1). The context's subsystem installs the answer;
// until then no pane lies in any context.
using HMIOwnerContextKindFn = int (*)(CHMIOwnerContext* context);
void SetHMIOwnerContextKindFn(HMIOwnerContextKindFn fn) noexcept;
[[nodiscard]] int GetHMIOwnerContextKind(CHMIPane& pane);

// The large (30 x 30) and small (19 x 19) dials: 24 knob frames, frames 2
// to 22 used; inside an EQ band holder they show grey pictures.
class CLCDPaneDialS : public CLCDPaneDial {
public:
    static constexpr int kSteps = 24;
    CLCDPaneDialS(CDataStream& stream, CHMIPane* parent, const SHMIPackedImage* face, const SHMIPackedImage* knob);
    [[nodiscard]] const SHMIPackedImage* GetFaceImage() override;
    [[nodiscard]] const SHMIPackedImage* GetKnobImage() override;
};

class CLCDPaneDialSS : public CLCDPaneDial {
public:
    static constexpr int kSteps = 24;
    CLCDPaneDialSS(CDataStream& stream, CHMIPane* parent, const SHMIPackedImage* face, const SHMIPackedImage* knob);
    CLCDPaneDialSS(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneDialSS>(stream, parent);
    }
    [[nodiscard]] const SHMIPackedImage* GetFaceImage() override;
    [[nodiscard]] const SHMIPackedImage* GetKnobImage() override;
};

// Face colours of the dials.
enum class EDialColor { kPurple, kRed, kGreen, kBlue, kNeutral };

// The dial pictures, drawn once on first use: faces and knob strips per
// colour, and the grey pair for the EQ band holder.
struct SDialPictures {
    const SHMIPackedImage* face;
    const SHMIPackedImage* knob;
};
[[nodiscard]] SDialPictures GetLargeDialPictures(EDialColor color);
[[nodiscard]] SDialPictures GetSmallDialPictures(EDialColor color);
[[nodiscard]] SDialPictures GetLargeDialGreyPictures();
[[nodiscard]] SDialPictures GetSmallDialGreyPictures();
// Knob offsets per step (x, y), 24 steps.
[[nodiscard]] std::span<const std::int8_t> LargeDialPositions() noexcept;
[[nodiscard]] std::span<const std::int8_t> SmallDialPositions() noexcept;

// A large dial of one colour.
template <EDialColor Color>
class CLCDPaneDialSColored : public CLCDPaneDialS {
public:
    CLCDPaneDialSColored(CDataStream& stream, CHMIPane* parent)
        : CLCDPaneDialS(stream, parent, GetLargeDialPictures(Color).face, GetLargeDialPictures(Color).knob)
    {
    }
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneDialSColored>(stream, parent);
    }
};
using CLCDPaneDialSP = CLCDPaneDialSColored<EDialColor::kPurple>;
using CLCDPaneDialSR = CLCDPaneDialSColored<EDialColor::kRed>;
using CLCDPaneDialSG = CLCDPaneDialSColored<EDialColor::kGreen>;
using CLCDPaneDialSB = CLCDPaneDialSColored<EDialColor::kBlue>;
using CLCDPaneDialSN = CLCDPaneDialSColored<EDialColor::kNeutral>;

// A focusable large dial: the tracker focuses its cursor frame.
template <EDialColor Color>
class CLCDCrsDialS : public CLCDPaneDialSColored<Color>, public CLCDCursorFrame {
public:
    CLCDCrsDialS(CDataStream& stream, CHMIPane* parent)
        : CLCDPaneDialSColored<Color>(stream, parent), CLCDCursorFrame(this, this)
    {
        this->SetTargetCursor(this);
        HMIBuildContext().pane = this;
    }
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsDialS>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, CHMIControl::Factory factory)
    {
        CHMIPaneCtrlHolder::WriteRecord(builder, x, y, factory);
    }
};
using CLCDCrsDialSP = CLCDCrsDialS<EDialColor::kPurple>;
using CLCDCrsDialSR = CLCDCrsDialS<EDialColor::kRed>;
using CLCDCrsDialSG = CLCDCrsDialS<EDialColor::kGreen>;
using CLCDCrsDialSB = CLCDCrsDialS<EDialColor::kBlue>;
using CLCDCrsDialSN = CLCDCrsDialS<EDialColor::kNeutral>;

// A focusable small dial of one colour.
template <EDialColor Color>
class CLCDCrsDialSS : public CLCDPaneDialSS, public CLCDCursorFrame {
public:
    CLCDCrsDialSS(CDataStream& stream, CHMIPane* parent)
        : CLCDPaneDialSS(stream, parent, GetSmallDialPictures(Color).face, GetSmallDialPictures(Color).knob),
          CLCDCursorFrame(this, this)
    {
        SetTargetCursor(this);
        HMIBuildContext().pane = this;
    }
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsDialSS>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, CHMIControl::Factory factory)
    {
        CHMIPaneCtrlHolder::WriteRecord(builder, x, y, factory);
    }
};
using CLCDCrsDialSSP = CLCDCrsDialSS<EDialColor::kPurple>;
using CLCDCrsDialSSR = CLCDCrsDialSS<EDialColor::kRed>;
using CLCDCrsDialSSG = CLCDCrsDialSS<EDialColor::kGreen>;
using CLCDCrsDialSSB = CLCDCrsDialSS<EDialColor::kBlue>;
using CLCDCrsDialSSN = CLCDCrsDialSS<EDialColor::kNeutral>;

// The value converter of the last built dial.
struct LayoutCmdDialConverter {
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    static void WriteRecord(CHMILayoutBuilder& builder, const CUIDialValueConverter* converter);
};
