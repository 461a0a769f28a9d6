#pragma once

// The EQUALIZER popup's response graphs: the selected channel's curves with
// a dotted frequency and level grid and the band handles on top. On the
// 4-band graph a handle dragged with the mouse sets its band's frequency and
// gain; the 8-band graph drags its handles through the toolkit's graph.

#include "console/hmi/CHMIMouseCommander.h"
#include "console/surface/CLCDPaneEQGraphTargetCh.h"
#include "console/surface/CUICtrlLock.h"

#include <array>
#include <cstdint>
#include <span>

class CHMILayoutBuilder;

namespace eq_popup {
inline constexpr std::uint8_t kChannelGroup = 6;
inline constexpr std::uint8_t kBusGroup = 1;
inline constexpr int kGrabMargin = 10;
inline constexpr std::int32_t kTopFreq = 20000;
} // namespace eq_popup

// The frequencies of the 8-band grid's columns (entry 0 is not read).
[[nodiscard]] std::span<const std::uint16_t, 11> EqPopup8GridFreqs() noexcept;

// The axes of the two graphs (one each, sized by the graph that uses it).
[[nodiscard]] CEQFreqAxis& EqPopup4BandAxis() noexcept;
[[nodiscard]] CEQFreqAxis& EqPopup8BandAxis() noexcept;

// The 4-band graph (HPF, LO, LO-MID, HI-MID, HI) whose handles the mouse drags.
class CChEditPaneEQGraph : public CLCDPaneEQGraphSelCh, public CHMIMouseTracker {
public:
    static constexpr int kBands = 4;
    static constexpr std::array<std::int32_t, 8> kGridHz = {50, 100, 200, 500, 1000, 2000, 5000, 10000};

    CChEditPaneEQGraph(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChEditPaneEQGraph>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                            std::int16_t height);

    // After the base: the grid columns and the half height.
    void ReadProperties(CHMIPaneStream& stream) override;
    // The grid and the handles over the curve.
    void DrawOverlay(CHMIGraphPort& port) override;
    // The base's update, then the handles.
    bool Update() override;

    void OnTrackStarted() override;
    bool TrackTo(SPoint16 local) override { return OnDrag(local); }
    void OnTrackEnded(SPoint16 /*local*/) override { OnRelease(); }

    // ---- the drag, in graph coordinates ----------------------------------------------
    void OnPress(SPoint16 point);
    // True when it wrote.
    bool OnDrag(SPoint16 point);
    void OnRelease() noexcept { m_dragBand = -1; }

    // The 7 x 7 handle of a band at (frequency Hz, gain 0.1 dB).
    [[nodiscard]] SRect16 GetHandleRect(std::int32_t hz, std::int32_t gainTenths) const;
    [[nodiscard]] const SRect16& GetHandle(int band) const noexcept
    {
        return m_handles[static_cast<std::size_t>(band)];
    }
    [[nodiscard]] std::span<const int, 8> GetGridColumns() const noexcept { return m_gridX; }
    [[nodiscard]] int GetHalfHeight() const noexcept { return m_half; }
    [[nodiscard]] int GetDragBand() const noexcept { return m_dragBand; }
    [[nodiscard]] CUICtrlLockSelCh& GetEditLock() noexcept { return m_lock; }

private:
    void PlaceHandles();
    [[nodiscard]] int ColumnOf(std::int32_t hz) const;

    std::array<int, 8> m_gridX{};
    int m_half = 0;
    std::array<SRect16, kBands> m_handles{};
    int m_dragBand = -1;
    SPoint16 m_dragOffset{0, 0};
    CUICtrlLockSelCh m_lock{eq_popup::kChannelGroup, eq_popup::kBusGroup};
};

// The 8-band graph with its handles shown.
class CChEditPaneEQGraph8 : public CLCDPaneEQGraph8SelCh {
public:
    CChEditPaneEQGraph8(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChEditPaneEQGraph8>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                            std::int16_t height);

    // After the base: the ten grid columns.
    void ReadProperties(CHMIPaneStream& stream) override;
    // The grid (the base draws the handles after it).
    void DrawOverlay(CHMIGraphPort& port) override;

    // Columns 1-10 (entry 0 unused).
    [[nodiscard]] std::span<const int, 11> GetGridColumns() const noexcept { return m_gridX; }

private:
    std::array<int, 11> m_gridX{};
};
