#pragma once

// The meter panes of the LCD: vertical bars drawn from a segment image pair
// (the upper image above the level, the lower from the level down, one row
// per step of the pane's scale law), a one-row held peak and an over mark
// on level meters, gain-reduction bars hanging from the top, framed kinds,
// and the level and clip lamps. A pane binds its slot through its own meter
// listener and redraws only the rows that changed.

#include "console/hmi/CHMIPane.h"
#include "console/meter/CLevelMeterListener.h"

#include <cstdint>

class CLevelMeterSegImg;

// The scale laws: level to lit rows.
enum class ELvMeterLaw { kSmall, kTiny, kMedium, kLarge, kLargeBBC, kLargeNordic };
[[nodiscard]] int LvMeterLevelToRows(ELvMeterLaw law, std::uint16_t level) noexcept;

enum class ELvMeterSeg { kVS, kVM, kVL, kVL_BBC, kVL_NORDIC, kGrVS, kGrVM, kGrVSS };

// The geometry of one pane class.
struct SLvMeterGeometry {
    std::int16_t width;
    std::int16_t height;
    ELvMeterSeg seg;
    ELvMeterLaw law;
    SPoint16 bar;
    SPoint16 over;
    std::int16_t overRows; // 0: no over mark
    std::int16_t frameWidth; // 0: no frame
};

enum class ELvMeterKind {
    kVS, kVSF, kVSF_L, kVSF_R, kVMF, kVMF_L, kVMF_R,
    kVLF_L, kVLF_C, kVLF_R, kVLF_BBC_L, kVLF_BBC_C, kVLF_BBC_R, kVLF_NORDIC_L, kVLF_NORDIC_C, kVLF_NORDIC_R,
    kGrVSF, kGrVSSF, kGrVMF,
    kCount
};
[[nodiscard]] const SLvMeterGeometry& LvMeterGeometry(ELvMeterKind kind) noexcept;

// What a pane draws of its meter.
struct SLvMeterLevels {
    std::uint16_t snapshot = 0;
    std::uint16_t peak = 0;
    bool over = false;
};

class CLCDPaneLvMeter : public CHMIPane, public CLevelMeterView {
public:
    // Record: the position, then a 16-bit slot.
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t slot);

    // ReadProperties binds the slot the record named.
    void ReadProperties(CHMIPaneStream& stream) override;
    void DrawSelf(CHMIGraphPort& port) override;

    // ---- the pane's own operations, in their fixed order ----
    void OnLevelChanged() override = 0;
    [[nodiscard]] virtual SLvMeterLevels GetLevels() const;
    virtual void DrawBackground(CHMIGraphPort& /*port*/) {}
    virtual void DrawLevel(CHMIGraphPort& /*port*/) {}
    virtual void DrawOver(CHMIGraphPort& /*port*/) {}

    // Binds another slot (-1: none).
    void SetSlot(std::int32_t slot) { m_listener.SetMeterIndex(slot); }
    [[nodiscard]] CLevelMeterListenerU& GetListener() noexcept { return m_listener; }

protected:
    // Reads the position and the slot from the record.
    CLCDPaneLvMeter(CDataStream& stream, CHMIPane* parent, bool readsSlot = true);
    // Built by code at a position (x low, y high 16 bits).
    CLCDPaneLvMeter(CHMIPane* parent, std::uint32_t position);
    [[nodiscard]] std::int32_t GetRecordSlot() const noexcept { return m_recordSlot; }

private:
    CLevelMeterListenerU m_listener{this};
    std::int32_t m_recordSlot = CLevelMeterListener::kUnbound;
};

// A bar from a segment image pair.
class CLCDPaneLvMeterBmp : public CLCDPaneLvMeter {
public:
    void OnLevelChanged() override;
    void OnMeterChanged() override { OnLevelChanged(); }
    void ReadProperties(CHMIPaneStream& stream) override;
    [[nodiscard]] virtual int LevelToRows(std::uint16_t level) const;
    [[nodiscard]] virtual const std::uint8_t* GetFrameImage() const;

    [[nodiscard]] int GetDrawnRows() const noexcept { return m_drawnRows; }
    [[nodiscard]] int GetDrawnPeakRows() const noexcept { return m_drawnPeak; }
    [[nodiscard]] bool GetDrawnOver() const noexcept { return m_drawnOver; }
    [[nodiscard]] const SLvMeterGeometry& Geometry() const noexcept { return m_geometry; }

protected:
    CLCDPaneLvMeterBmp(CDataStream& stream, CHMIPane* parent, ELvMeterKind kind);
    CLCDPaneLvMeterBmp(CHMIPane* parent, std::uint32_t position, ELvMeterKind kind);

    // The band of bar rows between the old and the new positions (top, bottom exclusive).
    virtual void GetChangedBand(int oldRows, int newRows, int oldPeak, int newPeak, int& top, int& bottom) const;
    [[nodiscard]] const CLevelMeterSegImg* Seg() const;
    [[nodiscard]] int BarRows() const;
    // Takes what the meter shows as already drawn (the first draw shows it).
    void TakeLevels();
    void DrawBar(CHMIGraphPort& port, int rows);

    int m_drawnRows = 0;
    int m_drawnPeak = 0;
    bool m_drawnOver = false;

private:
    const SLvMeterGeometry& m_geometry;
};

// Level meters: a peak row and an over mark.
class CLCDPaneLvMeterBmpV : public CLCDPaneLvMeterBmp {
public:
    void DrawBackground(CHMIGraphPort& port) override;
    void DrawLevel(CHMIGraphPort& port) override;
    void DrawOver(CHMIGraphPort& port) override;

protected:
    using CLCDPaneLvMeterBmp::CLCDPaneLvMeterBmp;
};

// Gain-reduction meters: no peak, no over mark, the frame over the whole pane.
class CLCDPaneLvMeterBmpGrV : public CLCDPaneLvMeterBmp {
public:
    void DrawBackground(CHMIGraphPort& port) override;
    void DrawLevel(CHMIGraphPort& port) override;

protected:
    using CLCDPaneLvMeterBmp::CLCDPaneLvMeterBmp;
    void GetChangedBand(int oldRows, int newRows, int oldPeak, int newPeak, int& top, int& bottom) const override;
};

// The pane classes. Each reads the position and a slot from its record.
class CLCDPaneLvMeterVS : public CLCDPaneLvMeterBmpV {
public:
    CLCDPaneLvMeterVS(CDataStream& stream, CHMIPane* parent) : CLCDPaneLvMeterVS(stream, parent, ELvMeterKind::kVS) {}
    // Built by code in a holder pane.
    CLCDPaneLvMeterVS(CHMIPane* parent, std::uint32_t position, std::int32_t slot);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneLvMeterVS>(stream, parent);
    }
    // No frame of its own.
    void DrawBackground(CHMIGraphPort& /*port*/) override {}

protected:
    CLCDPaneLvMeterVS(CDataStream& stream, CHMIPane* parent, ELvMeterKind kind) : CLCDPaneLvMeterBmpV(stream, parent, kind) {}
    CLCDPaneLvMeterVS(CHMIPane* parent, std::uint32_t position, std::int32_t slot, ELvMeterKind kind);
};

class CLCDPaneLvMeterVSF : public CLCDPaneLvMeterVS {
public:
    CLCDPaneLvMeterVSF(CDataStream& stream, CHMIPane* parent) : CLCDPaneLvMeterVSF(stream, parent, ELvMeterKind::kVSF) {}
    CLCDPaneLvMeterVSF(CHMIPane* parent, std::uint32_t position, std::int32_t slot);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneLvMeterVSF>(stream, parent);
    }
    void DrawBackground(CHMIGraphPort& port) override { CLCDPaneLvMeterBmpV::DrawBackground(port); }

protected:
    CLCDPaneLvMeterVSF(CDataStream& stream, CHMIPane* parent, ELvMeterKind kind) : CLCDPaneLvMeterVS(stream, parent, kind) {}
};

// A pane class of a fixed kind over a base that takes the kind.
template <class Base, ELvMeterKind Kind>
class CLCDPaneLvMeterOf : public Base {
public:
    CLCDPaneLvMeterOf(CDataStream& stream, CHMIPane* parent) : Base(stream, parent, Kind) {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneLvMeterOf>(stream, parent);
    }
};

using CLCDPaneLvMeterVSF_L = CLCDPaneLvMeterOf<CLCDPaneLvMeterVSF, ELvMeterKind::kVSF_L>;
using CLCDPaneLvMeterVSF_R = CLCDPaneLvMeterOf<CLCDPaneLvMeterVSF, ELvMeterKind::kVSF_R>;

// The framed medium, large, BBC and NORDIC bars are bases of their left,
// centre and right variants.
class CLCDPaneLvMeterVMF : public CLCDPaneLvMeterBmpV {
public:
    CLCDPaneLvMeterVMF(CDataStream& stream, CHMIPane* parent) : CLCDPaneLvMeterBmpV(stream, parent, ELvMeterKind::kVMF) {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneLvMeterVMF>(stream, parent);
    }

protected:
    CLCDPaneLvMeterVMF(CDataStream& stream, CHMIPane* parent, ELvMeterKind kind) : CLCDPaneLvMeterBmpV(stream, parent, kind) {}
};
using CLCDPaneLvMeterVMF_L = CLCDPaneLvMeterOf<CLCDPaneLvMeterVMF, ELvMeterKind::kVMF_L>;
using CLCDPaneLvMeterVMF_R = CLCDPaneLvMeterOf<CLCDPaneLvMeterVMF, ELvMeterKind::kVMF_R>;

class CLCDPaneLvMeterVLF : public CLCDPaneLvMeterBmpV {
protected:
    using CLCDPaneLvMeterBmpV::CLCDPaneLvMeterBmpV;
};
class CLCDPaneLvMeterVLF_BBC : public CLCDPaneLvMeterVLF {
protected:
    using CLCDPaneLvMeterVLF::CLCDPaneLvMeterVLF;
};
class CLCDPaneLvMeterVLF_NORDIC : public CLCDPaneLvMeterVLF {
protected:
    using CLCDPaneLvMeterVLF::CLCDPaneLvMeterVLF;
};
using CLCDPaneLvMeterVLF_L = CLCDPaneLvMeterOf<CLCDPaneLvMeterVLF, ELvMeterKind::kVLF_L>;
using CLCDPaneLvMeterVLF_C = CLCDPaneLvMeterOf<CLCDPaneLvMeterVLF, ELvMeterKind::kVLF_C>;
using CLCDPaneLvMeterVLF_R = CLCDPaneLvMeterOf<CLCDPaneLvMeterVLF, ELvMeterKind::kVLF_R>;
using CLCDPaneLvMeterVLF_BBC_L = CLCDPaneLvMeterOf<CLCDPaneLvMeterVLF_BBC, ELvMeterKind::kVLF_BBC_L>;
using CLCDPaneLvMeterVLF_BBC_C = CLCDPaneLvMeterOf<CLCDPaneLvMeterVLF_BBC, ELvMeterKind::kVLF_BBC_C>;
using CLCDPaneLvMeterVLF_BBC_R = CLCDPaneLvMeterOf<CLCDPaneLvMeterVLF_BBC, ELvMeterKind::kVLF_BBC_R>;
using CLCDPaneLvMeterVLF_NORDIC_L = CLCDPaneLvMeterOf<CLCDPaneLvMeterVLF_NORDIC, ELvMeterKind::kVLF_NORDIC_L>;
using CLCDPaneLvMeterVLF_NORDIC_C = CLCDPaneLvMeterOf<CLCDPaneLvMeterVLF_NORDIC, ELvMeterKind::kVLF_NORDIC_C>;
using CLCDPaneLvMeterVLF_NORDIC_R = CLCDPaneLvMeterOf<CLCDPaneLvMeterVLF_NORDIC, ELvMeterKind::kVLF_NORDIC_R>;

class CLCDPaneLvMeterGrVS : public CLCDPaneLvMeterBmpGrV {
protected:
    using CLCDPaneLvMeterBmpGrV::CLCDPaneLvMeterBmpGrV;
};
using CLCDPaneLvMeterGrVSF = CLCDPaneLvMeterOf<CLCDPaneLvMeterGrVS, ELvMeterKind::kGrVSF>;
using CLCDPaneLvMeterGrVSSF = CLCDPaneLvMeterOf<CLCDPaneLvMeterBmpGrV, ELvMeterKind::kGrVSSF>;
using CLCDPaneLvMeterGrVMF = CLCDPaneLvMeterOf<CLCDPaneLvMeterBmpGrV, ELvMeterKind::kGrVMF>;

// The level lamp: 0 no signal, 1 below -18 dB, 2 up to full scale, 3 full
// scale. Its record holds only the position; it stays unbound until SetSlot.
class CLCDPaneLevelIndi : public CLCDPaneLvMeter {
public:
    static constexpr std::int16_t kSize = 10;
    static constexpr std::uint16_t kYellowLevel = 20481;

    CLCDPaneLevelIndi(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneLevelIndi>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y) { CHMIPane::WriteRecord(builder, x, y); }

    void ReadProperties(CHMIPaneStream& /*stream*/) override {}
    void DrawSelf(CHMIGraphPort& port) override;
    void OnLevelChanged() override;
    [[nodiscard]] static int LevelToState(std::uint16_t snapshot) noexcept;
    void SetSlot(std::int32_t slot);
    [[nodiscard]] int GetState() const noexcept { return m_state; }

protected:
    // Built by code at a position (x low, y high 16 bits), unbound.
    CLCDPaneLevelIndi(CHMIPane* parent, std::uint32_t position);
    void DrawState(CHMIGraphPort& port) const;
    // Where a pane larger than the lamp draws it; the pane's corner by default.
    void SetLampOrigin(SPoint16 origin) noexcept { m_lampAt = origin; }

private:
    std::int32_t m_slot = CLevelMeterListener::kUnbound;
    int m_state = 0;
    SPoint16 m_lampAt{0, 0};
};

// The clip lamp: lit while the meter's over mark is.
class CLCDPaneClipIndi : public CLCDPaneLvMeter {
public:
    void DrawSelf(CHMIGraphPort& port) override;
    void OnLevelChanged() override;
    void OnMeterChanged() override { OnLevelChanged(); }
    [[nodiscard]] bool IsLit() const noexcept { return m_lit; }

protected:
    CLCDPaneClipIndi(CDataStream& stream, CHMIPane* parent);
    [[nodiscard]] virtual const std::uint8_t* GetImage() const = 0;

private:
    void DrawLamp(CHMIGraphPort& port) const;

    bool m_lit = false;
};

class CLCDPaneClipIndi1 : public CLCDPaneClipIndi {
public:
    CLCDPaneClipIndi1(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneClipIndi1>(stream, parent);
    }

protected:
    [[nodiscard]] const std::uint8_t* GetImage() const override;
};
