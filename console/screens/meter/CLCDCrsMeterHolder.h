#pragma once

// The strips of the METER screen: each a small vertical fader that takes the
// cursor, stretched over a strip background with a channel number box on
// top and a level meter beside the fader. A strip binds its fader, meter,
// lock and cursor id to the channel its stream record names; the stereo
// strips (MAIN of the 48-channel layouts, MON) carry a meter pair. Beside
// them: the metering-point indicators and the background panes of the
// screen.

#include "console/hmi/CHMIPane.h"
#include "console/lcd/CLCDPaneFader.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CLCDSubDispPrmDraw.h"
#include "console/lcd/CUICtrlPrmTargetCh.h"
#include "console/params/CPrmListenerSys.h"
#include "console/params/CTargetChServer.h"
#include "console/params/CUICenterBus.h"

#include <cstdint>

class CLCDPaneLvMeterVS;
class CLCDPaneMeterChNumber;

namespace meter_strip {
inline constexpr std::int32_t kFaderDefaultStep = 97;
inline constexpr std::int16_t kPaneIdBase = 1000;
inline constexpr std::uint32_t kDcaLevel = 0x0B000005;
inline constexpr std::uint32_t kMonitorEnable = 0x17000029;
inline constexpr std::uint8_t kChPermission = 7;
inline constexpr std::uint8_t kBusPermission = 2;
inline constexpr SPoint16 kMonoMeter{4, 16};
inline constexpr SPoint16 kRightMeter{12, 16};
inline constexpr std::int16_t kBackTop = 14;
// The control id of a strip: kind x 256 + index (-1 for none).
[[nodiscard]] constexpr std::int16_t ControlId(int kind, int index)
{
    return kind < 0 ? std::int16_t{-1} : static_cast<std::int16_t>(kind * 256 + index);
}
} // namespace meter_strip

// The strips' art, drawn once by our own code: strip backgrounds (19 x 99,
// 27 x 99, 19 x 84) and the fader track (15 x 41).
namespace meter_art {
[[nodiscard]] const SHMIPackedImage& StripBack();
[[nodiscard]] const SHMIPackedImage& StereoStripBack();
[[nodiscard]] const SHMIPackedImage& DcaStripBack();
[[nodiscard]] const SHMIPackedImage& FaderTrack();
} // namespace meter_art

// The common strip: the fader with its lock on the strip's channel, the
// level stepper, default step 97 and a sub-display drawer. Record: the
// position, then the control (factory word and its record).
class CLCDCrsMeterHolder : public CLCDCrsFader<CLCDPaneFaderVSS>, public CLCDSubDispPrmDraw {
public:
    CLCDCrsMeterHolder(CDataStream& stream, CHMIPane* parent, const SLCDFaderGeometry& geometry,
                       const SHMIPackedImage& back);
    ~CLCDCrsMeterHolder() override;

    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, CHMIControl::Factory factory);

    // The strip background, then the track image in place of the fader's own.
    void DrawBackground(CHMIGraphPort& port) override;
    virtual void DrawTrack(CHMIGraphPort& port);
    // "<kind and number> FADER".
    void DrawName(CHMIGraphPort& port) override;

    [[nodiscard]] CUICtrlLockTargetChSelf& GetStripLock() noexcept { return m_lock; }
    // The channel the sub display names (none: only the caption).
    [[nodiscard]] virtual const CTargetCh* GetStripTarget() const { return nullptr; }

protected:
    // Control id, lock, stepper and default of the strip's control.
    void SetUpControl(std::int16_t id);

private:
    const SHMIPackedImage& m_back;
    CUICtrlLockTargetChSelf m_lock;
};

// The strip's own target: tells the strip when it moves.
class CLCDCrsMeterHolderCh;
class CMeterStripServer : public CTargetChServer {
public:
    explicit CMeterStripServer(CLCDCrsMeterHolderCh& strip) noexcept : m_strip(strip) {}
    void OnChanged() override;

private:
    CLCDCrsMeterHolderCh& m_strip;
};

// A strip of one channel. Record: the holder's, then kind and index bytes.
class CLCDCrsMeterHolderCh : public CLCDCrsMeterHolder {
public:
    CLCDCrsMeterHolderCh(CDataStream& stream, CHMIPane* parent);
    ~CLCDCrsMeterHolderCh() override;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsMeterHolderCh>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int8_t kind,
                            std::int8_t index);

    void ReadProperties(CHMIPaneStream& stream) override;
    [[nodiscard]] const CTargetCh* GetStripTarget() const override { return &m_server; }
    [[nodiscard]] CTargetChServer& GetServer() noexcept { return m_server; }
    [[nodiscard]] CLCDPaneLvMeterVS* GetMeter() const noexcept { return m_meter; }
    [[nodiscard]] CLCDPaneMeterChNumber* GetNumberBox() const noexcept { return m_number; }

    // The server moved: lock, meter slot, control id, number box, redraw.
    virtual void OnStripChanged();

protected:
    CLCDCrsMeterHolderCh(CDataStream& stream, CHMIPane* parent, const SLCDFaderGeometry& geometry,
                         const SHMIPackedImage& back);
    // Binds the control to the strip's channel (the fader level).
    virtual void BindControl();
    // The strip carries a meter.
    [[nodiscard]] virtual bool HasMeter() const { return true; }

private:
    CMeterStripServer m_server{*this};
    CLCDPaneLvMeterVS* m_meter = nullptr;
    CLCDPaneMeterChNumber* m_number = nullptr;
    bool m_built = false;
};

// An AUX strip: re-applies its target when the centre-bus mode changes.
class CLCDCrsMeterHolderAux : public CLCDCrsMeterHolderCh {
public:
    CLCDCrsMeterHolderAux(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsMeterHolderAux>(stream, parent);
    }
    using CLCDCrsMeterHolderCh::WriteRecord;
    void ReadProperties(CHMIPaneStream& stream) override;

private:
    CUICenterBusChSwitcher m_switcher;
};

// A DCA strip: no meter, the control on the DCA level.
class CLCDCrsMeterHolderDCA : public CLCDCrsMeterHolderCh {
public:
    CLCDCrsMeterHolderDCA(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsMeterHolderDCA>(stream, parent);
    }
    using CLCDCrsMeterHolderCh::WriteRecord;

protected:
    void BindControl() override;
    [[nodiscard]] bool HasMeter() const override { return false; }
};

// A stereo strip: a meter pair on slots s and s + 1. Record: the holder's, then s (16 bits).
class CLCDCrsMeterHolderLR : public CLCDCrsMeterHolder {
public:
    CLCDCrsMeterHolderLR(CDataStream& stream, CHMIPane* parent);
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, CHMIControl::Factory factory,
                            std::uint32_t address, std::int16_t slot);
    void ReadProperties(CHMIPaneStream& stream) override;

    [[nodiscard]] CLCDPaneLvMeterVS* GetLeftMeter() const noexcept { return m_left; }
    [[nodiscard]] CLCDPaneLvMeterVS* GetRightMeter() const noexcept { return m_right; }

private:
    CLCDPaneLvMeterVS* m_left = nullptr;
    CLCDPaneLvMeterVS* m_right = nullptr;
};

// The MAIN strip of the 48-channel layouts: MAIN L's lock, control id 512.
class CLCDCrsMeterHolderMain : public CLCDCrsMeterHolderLR {
public:
    CLCDCrsMeterHolderMain(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsMeterHolderMain>(stream, parent);
    }
    void DrawName(CHMIGraphPort& port) override;
};

// The MON strip: "MONITOR LEVEL"; takes the cursor and the mouse only
// while system parameter 0x17000029 is not 0.
class CLCDCrsMeterHolderMon : public CLCDCrsMeterHolderLR {
public:
    CLCDCrsMeterHolderMon(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsMeterHolderMon>(stream, parent);
    }
    void DrawName(CHMIGraphPort& port) override;
    bool HitTest(SPoint16 point) override;

private:
    class CEnableListener : public CPrmListenerSys {
    public:
        explicit CEnableListener(CLCDCrsMeterHolderMon& strip) noexcept : m_strip(strip) {}
        void OnValueChanged() override;

    private:
        CLCDCrsMeterHolderMon& m_strip;
    };
    void ApplyEnable();

    CEnableListener m_enable{*this};
};

// The channel number box of a strip: the channel's colour and number.
// Record: position, kind and index bytes.
class CLCDPaneMeterChNumber : public CHMIPane {
public:
    static constexpr std::int16_t kWidth = 19;
    static constexpr std::int16_t kHeight = 14;

    CLCDPaneMeterChNumber(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneMeterChNumber>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int8_t kind,
                            std::int8_t index);

    void ReadProperties(CHMIPaneStream& stream) override;
    void DrawSelf(CHMIGraphPort& port) override;
    // Shows another channel: the colour listener follows it.
    void SetTarget(const CTargetCh& target);
    [[nodiscard]] const CTargetCh& GetTarget() const noexcept { return m_target; }

private:
    class CTarget : public CTargetCh {
    public:
        explicit CTarget(CLCDPaneMeterChNumber& box) noexcept : m_box(box) {}
        void OnChanged() override;

    private:
        CLCDPaneMeterChNumber& m_box;
    };
    CTarget m_target{*this};
    CPrmListener m_color{static_cast<CHMIPane*>(this)};
};

// A metering-point indicator: two lines of text on its colour. Record:
// position, background colour byte.
class CMeterPaneMPInfo : public CHMIPane {
public:
    static constexpr std::int16_t kWidth = 30;
    static constexpr std::int16_t kHeight = 24;
    static constexpr std::uint32_t kChPoint = 0x17000007;
    static constexpr std::uint32_t kBusPoint = 0x17000008;
    struct SLines {
        std::int32_t value;
        const char* top;
        const char* bottom;
    };

    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::uint8_t back);
    void DrawSelf(CHMIGraphPort& port) override;
    [[nodiscard]] int GetBackColor() const override { return m_back; }
    // The lines of the current value (null texts: none).
    [[nodiscard]] SLines GetLines();

protected:
    CMeterPaneMPInfo(CDataStream& stream, CHMIPane* parent, std::uint32_t address, std::span<const SLines> table);

private:
    std::uint8_t m_back;
    std::span<const SLines> m_table;
    CPrmListenerSys m_listener{static_cast<CHMIPane*>(this)};
};

class CMeterPaneMPInfoCh : public CMeterPaneMPInfo {
public:
    CMeterPaneMPInfoCh(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CMeterPaneMPInfoCh>(stream, parent);
    }
};

class CMeterPaneMPInfoAux : public CMeterPaneMPInfo {
public:
    CMeterPaneMPInfoAux(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CMeterPaneMPInfoAux>(stream, parent);
    }
};

// A script pane whose children see its own background colour. Record:
// position, draw script, colour byte.
class CMeterPaneScriptWithBG : public CHMIPaneScript {
public:
    CMeterPaneScriptWithBG(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CMeterPaneScriptWithBG>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, const SHMIDrawScript* script,
                            std::uint8_t back);
    [[nodiscard]] int GetBackColor() const override { return m_back; }

private:
    std::uint8_t m_back;
};
