#pragma once

// CHANNEL COPY: chosen parameter groups of the source channel (the selected
// channel) copied onto ticked channels of its family, input channels onto
// input channels ("CHANNEL COPY"), buses onto buses ("AUX/MTX/MAIN COPY").
// The source is captured once into a channel-library record and recalled
// into each destination with a filter that leaves out what is not chosen.

#include "common/CurrentInstance.h"
#include "console/hmi/CHMIStream.h"
#include "console/lcd/CLCDCrsSelBtn.h"
#include "console/lcd/CLCDPanePrmBlk.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/library/CLibRecallFilter.h"
#include "console/params/CPrmListener.h"
#include "console/params/CTargetChServer.h"
#include "console/params/CUICenterBus.h"

#include <array>
#include <cstdint>
#include <memory>

class CHMIFKeyCmdr;
class CHMIWindow;
class CLCDDrawObjects;

namespace ch_copy {
inline constexpr std::uint32_t kInitialOptions = 0x000FFFFE;
inline constexpr int kPageInput = 0;
inline constexpr int kPageBus = 1;
inline constexpr int kPageNone = 2;
inline constexpr int kSections = 17;
inline constexpr const char* kQuestion = "Are you sure you want to paste?";
} // namespace ch_copy

// The option word every opening shares (bit set: the group is copied).
[[nodiscard]] std::uint32_t& ChCopyOptions() noexcept;
// The destination flag of a strip (1 ticked); null for kinds without one.
[[nodiscard]] std::uint8_t* ChCopyDestination(int kind, int index) noexcept;
// The page of a source kind: 0 input channel, 1 bus, 2 none.
[[nodiscard]] int ChCopyPageOf(int kind) noexcept;
// The options the source has (bits of groups its kind lacks cleared).
[[nodiscard]] std::uint32_t MaskChCopyOptions(std::uint32_t options, std::uint32_t kindFlags) noexcept;
// The recall filter of a page: the section of every option that is off set.
void FillChCopyFilter(CLibRecallFilter& filter, std::uint32_t options, int page);
// Copies the source onto every ticked destination of its page and clears
// the page's ticks; false for a source without a page.
bool PasteChCopy(const CTargetCh& source);

// The popup. Record: the window's, then the source server reference. It
// follows its source: another page rebuilds it, a kind without a page closes it.
class CLCDWinPopupChCopy : public CLCDWindowPopup, public CTargetChListener {
public:
    explicit CLCDWinPopupChCopy(CDataStream& stream);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                            std::int16_t height, CTargetChServer* source);

    void OnTargetChanged() override;
    void OnTargetKindChanged() override { OnTargetChanged(); }
    [[nodiscard]] int GetPage() const noexcept { return m_page; }
    [[nodiscard]] CTargetChServer* GetSource() const noexcept { return m_source; }

private:
    CTargetChServer* m_source;
    int m_page;
};

// The page body: the layout of its window's page, rebuilt when the source
// moves to another page. Record: position, size, two unused layout words.
class CChCopyPanePage : public CLCDPanePrmBlk, public CTargetChListener {
public:
    CChCopyPanePage(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChCopyPanePage>(stream, parent);
    }
    // 1 input-channel page, 2 bus page, 0 none.
    [[nodiscard]] std::int32_t GetMode() override;
    [[nodiscard]] const CHMILayout* GetLayoutScript() const override;
    [[nodiscard]] const SHMIDrawScript* GetDrawScript() const override { return nullptr; }
    void OnTargetChanged() override { Refresh(); }
    void OnTargetKindChanged() override { Refresh(); }
};

// An option the source may lack: enabled while its kind flags meet the mask;
// disabled it gives up the cursor and is blanked. Record: the blue button's,
// then the mask (u32) and the blank width (u8).
class CChCopyCrsSelBtnSrc : public CLCDCrsSelBtnBlue, public CTargetChListener {
public:
    CChCopyCrsSelBtnSrc(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChCopyCrsSelBtnSrc>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, const SHMICtrlRecord& control,
                            const char* caption, std::uint32_t mask, std::uint8_t blank);

    void DrawSelf(CHMIGraphPort& port) override;
    void OnTargetChanged() override { Reevaluate(); }
    void OnTargetLinkChanged() override { Reevaluate(); }
    [[nodiscard]] bool IsSourceEnabled() const;

protected:
    void Reevaluate();
    [[nodiscard]] std::uint8_t GetBlankWidth() const noexcept { return m_blank; }

private:
    std::uint32_t m_mask;
    std::uint8_t m_blank;
};

// "(AUX ONLY)" after the label while enabled.
class CChCopyCrsSelBtnSrcAuxOnly : public CChCopyCrsSelBtnSrc {
public:
    using CChCopyCrsSelBtnSrc::CChCopyCrsSelBtnSrc;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChCopyCrsSelBtnSrcAuxOnly>(stream, parent);
    }
    void DrawCaption(CHMIGraphPort& port) override;
};

// "Comp" while the source's dynamics type (parameter 62) is 1, else its label.
class CChCopyCrsSelBtnSrcLimiter : public CChCopyCrsSelBtnSrc {
public:
    CChCopyCrsSelBtnSrcLimiter(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChCopyCrsSelBtnSrcLimiter>(stream, parent);
    }
    void DrawCaption(CHMIGraphPort& port) override;
    [[nodiscard]] const char* GetShownCaption();

private:
    class CTypeListener : public CPrmListener {
    public:
        explicit CTypeListener(CChCopyCrsSelBtnSrcLimiter& owner) : CPrmListener(static_cast<CHMIPane*>(&owner)) {}
    };
    CTypeListener m_type{*this};
};

// LCR: redrawn when the centre-bus mode changes. Record: the blue button's, blank width (u8).
class CChCopyCrsSelBtnLCR : public CLCDCrsSelBtnBlue, public CUICenterBusListener {
public:
    CChCopyCrsSelBtnLCR(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChCopyCrsSelBtnLCR>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, const SHMICtrlRecord& control,
                            const char* caption, std::uint8_t blank);
    void DrawSelf(CHMIGraphPort& port) override;
    void OnCenterBusChanged() override { RequestRedraw(); }

private:
    std::uint8_t m_blank;
};

// A column of destination buttons. Record: position, kind, first index,
// count (u8 each); its children are the cells.
class CChCopyPaneDestHolder : public CHMIPane {
public:
    static constexpr std::int16_t kCellPitch = 20;
    static constexpr int kCellsPerColumn = 8;

    CChCopyPaneDestHolder(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChCopyPaneDestHolder>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::uint8_t kind,
                            std::uint8_t first, std::uint8_t count);
    // Builds its cells, one per channel, from the destination cell template.
    void ReadProperties(CHMIPaneStream& stream) override;
    [[nodiscard]] const CHMILayout* GetLayoutScript() const override { return &m_cells; }

    [[nodiscard]] int GetKind() const noexcept { return m_kind; }
    [[nodiscard]] int GetFirst() const noexcept { return m_first; }
    [[nodiscard]] int GetCount() const noexcept { return m_count; }

private:
    std::uint8_t m_kind;
    std::uint8_t m_first;
    std::uint8_t m_count;
    CHMILayout m_cells;
};

// The destination cell template: the name select button of one channel at
// a position, ticking that channel's destination flag.
void WriteChCopyDestCell(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, int kind, int index);

// PASTE (F3): the confirmation; its PASTE copies.
bool ConfirmChCopyPaste(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool ApplyChCopyPaste(std::intptr_t argument, CHMIFKeyCmdr* commander);
// Opens CHANNEL COPY of the selected channel over the opener; true when it opened.
bool OpenChannelCopy(CHMIWindow* opener);

// CHANNEL COPY's streams; built once by the console's start-up.
class CChCopyScreens : public common::CurrentInstance<CChCopyScreens> {
public:
    explicit CChCopyScreens(const CLCDDrawObjects& objects);
    ~CChCopyScreens();
    CChCopyScreens(const CChCopyScreens&) = delete;
    CChCopyScreens& operator=(const CChCopyScreens&) = delete;

    [[nodiscard]] const CHMILayout* GetWindowLayout() const noexcept;
    [[nodiscard]] const CHMILayout* GetPageLayout(int page) const noexcept;

private:
    struct SData;
    std::unique_ptr<SData> m_data;
};
