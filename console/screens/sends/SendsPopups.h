#pragma once

// The AUX / MTX SENDS popups of the selected channel (the AUX page, the MTX
// page of an input channel and "MTX SENDS" of the buses that feed the
// matrices), the SENDS key (387) that chooses which of them opens, the ALL
// CH SEND POINTS popup and the COPY MTX MIX popup.

#include "common/CurrentInstance.h"
#include "console/hmi/CHMICrsGroup.h"
#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMIStream.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDCrsColorBtn.h"
#include "console/lcd/CLCDPanePrmBlk.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/params/CTargetChServer.h"
#include "console/screens/channel/ChEditPopup.h"
#include "console/screens/channel/ChEditSends.h"
#include "console/screens/channel/ChEditSoftKeys.h"
#include "console/surface/CUICtrlLock.h"
#include "console/surface/CUISelectedAux.h"

#include <array>
#include <cstdint>
#include <memory>

class CLCDDrawObjects;
class CHMIWindow;

namespace sends_popup {
inline constexpr std::int32_t kSendsKey = 387;
inline constexpr std::int16_t kLed = 16;
inline constexpr std::uint32_t kAuxMask = 0x400;
inline constexpr std::uint32_t kMtxMask = 0x20000;
inline constexpr std::uint8_t kChannelGroup = 10;
inline constexpr std::uint8_t kBusGroup = 8;
inline constexpr std::int16_t kRowPitch = 41;
inline constexpr std::int16_t kMemoryX = 170;
inline constexpr std::int16_t kMemoryY = 50;
inline constexpr const char* kPasteQuestion = "Are you sure you want to paste?";
// The page requests of the SENDS key.
enum EPage : int { kAuxPage = 0, kMtxPage = 1, kFollowBus = 2 };
} // namespace sends_popup

// ---- globals ---------------------------------------------------------------------------

// The bus whose row holds the cursor of the AUX page (of the MTX pages);
// they live with the screens' streams (null outside their life).
class CChEditTargetAux : public CTargetChServer {};
class CChEditTargetMtx : public CTargetChServer {};
[[nodiscard]] CChEditTargetAux* AuxEditTarget() noexcept;
[[nodiscard]] CChEditTargetMtx* MtxEditTarget() noexcept;
[[nodiscard]] SHMICrsMemory& AuxSendsCursorMemory() noexcept;
[[nodiscard]] SHMICrsMemory& MtxSendsCursorMemory() noexcept;
// The row of the selected send bus (modulo 8) in the popup's cursor memory.
void MoveAuxCursorMemory();
void MoveMtxCursorMemory();
// The send points chosen in ALL CH SEND POINTS: -1 keep, 1-3 a point.
[[nodiscard]] std::array<std::int8_t, ch_sends::kAuxCount>& SendPointChoiceAux() noexcept;
[[nodiscard]] std::array<std::int8_t, ch_sends::kMtxCount>& SendPointChoiceMtx() noexcept;
// Bit i: MTX i+1 is a destination of COPY MTX MIX.
[[nodiscard]] std::uint8_t& CopyMtxMixDestinations() noexcept;

// ---- the popup windows ---------------------------------------------------------------------

// A sends page: it lands on the cursor nearest to its remembered rect, and
// the row of the focused cursor names the bus it edits.
class CLCDWinPopupBusSends : public CLCDWinPopupChEdit, public CUISelAuxListener {
public:
    // Opened: the focus goes to the row of the remembered rect.
    void OnOpened() override;
    bool FocusFirstCursor() override;
    void OnFocusChanged(CHMICursor* cursor) override;
    // The selected send bus of the page's kind moves the focus to its row.
    void OnSelAuxChanged() override;
    // The row (0-7) of a cursor: its rect's top below the client top, in rows of 41.
    [[nodiscard]] int CursorRow(CHMICursor& cursor);

protected:
    CLCDWinPopupBusSends(CDataStream& stream, int kind);

private:
    // Focuses the cursor nearest to a remembered rect given in window coordinates.
    bool FocusNearest(const SHMICrsMemory& memory);

    int m_kind;
};

class CLCDWinPopupAuxSends : public CLCDWinPopupBusSends {
public:
    explicit CLCDWinPopupAuxSends(CDataStream& stream) : CLCDWinPopupBusSends(stream, CTargetCh::kAux) {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
};

class CLCDWinPopupMtxSends : public CLCDWinPopupBusSends {
public:
    explicit CLCDWinPopupMtxSends(CDataStream& stream) : CLCDWinPopupBusSends(stream, CTargetCh::kMtx) {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
};

// ---- the rows of a pair ------------------------------------------------------------------

// The row layouts a detail holder builds (send row at rows 0 and 1, pan row,
// labels, link).
struct SSendsRowLayouts {
    const CHMILayout* send0 = nullptr;
    const CHMILayout* send1 = nullptr;
    const CHMILayout* pan = nullptr;
    const CHMILayout* labels = nullptr;
    const CHMILayout* link = nullptr;
};

// One pair of a sends page: rows from x 126, labels at the left, the link at the right.
template <class Base>
class CChDetailPaneSendHolder : public Base {
public:
    void Erase() override;
    void DrawSelf(CHMIGraphPort& port) override;
    [[nodiscard]] int GetBackColor() const override { return kLCDColorBackground; }
    bool BuildFromLayoutScript() override;
    CHMIPane* BuildBusBlock(int bus, int position) override;
    void PreparePairBlock(int bus) override;

protected:
    CChDetailPaneSendHolder(CDataStream& stream, CHMIPane* parent, const SSendsRowLayouts& layouts)
        : Base(stream, parent), m_layouts(layouts)
    {
    }

private:
    const SSendsRowLayouts& m_layouts;
};

class CChDetailPaneAuxSendHolder : public CChDetailPaneSendHolder<CChEditPaneAuxSendHolder> {
public:
    CChDetailPaneAuxSendHolder(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChDetailPaneAuxSendHolder>(stream, parent);
    }
};

class CChDetailPaneMtxSendHolder : public CChDetailPaneSendHolder<CChEditPaneMtxSendHolder> {
public:
    CChDetailPaneMtxSendHolder(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChDetailPaneMtxSendHolder>(stream, parent);
    }
};

// The bus label of a row: its number large, its name fitted. Record: rect, row (u8).
template <class Base>
class CChDetailPaneSendsBG : public Base {
public:
    CChDetailPaneSendsBG(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChDetailPaneSendsBG>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                            std::int16_t height, std::uint8_t row);
    void DrawSelf(CHMIGraphPort& port) override;
};
using CChDetailPaneAuxSendsBG = CChDetailPaneSendsBG<CChEditPaneAuxSendsBG>;
using CChDetailPaneMtxSendsBG = CChDetailPaneSendsBG<CChEditPaneMtxSendsBG>;

// The bracket that joins the two rows of a pair: colour 34 linked, 7 not.
class CChDetailPaneBusLink : public CHMIPane, public CPrmListener {
public:
    void DrawSelf(CHMIGraphPort& port) override;
    void OnValueChanged() override { RequestRedraw(); }

protected:
    CChDetailPaneBusLink(CDataStream& stream, CHMIPane* parent, prm::Address link);
};

class CChDetailPaneAuxLink : public CChDetailPaneBusLink {
public:
    CChDetailPaneAuxLink(CDataStream& stream, CHMIPane* parent)
        : CChDetailPaneBusLink(stream, parent, AuxPairLinkAddress(SendCurrentBus()))
    {
    }
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChDetailPaneAuxLink>(stream, parent);
    }
};

class CChDetailPaneMtxLink : public CChDetailPaneBusLink {
public:
    CChDetailPaneMtxLink(CDataStream& stream, CHMIPane* parent)
        : CChDetailPaneBusLink(stream, parent, MtxPairLinkAddress(SendSecondBus()))
    {
    }
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChDetailPaneMtxLink>(stream, parent);
    }
};

// The face of the link buttons: 35 x 35, the stream's caption ("AUX", "MTX"
// or "PAN") above "LINK", each at its own place.
class CChDetailCrsBtnLinkFace : public CLCDCrsColorBtnSwBF {
public:
    static constexpr std::int16_t kSize = 35;
    static constexpr SPoint16 kFirstAt{5, 6};
    static constexpr SPoint16 kLinkAt{4, 19};

    CChDetailCrsBtnLinkFace(CDataStream& stream, CHMIPane* parent);
    void DrawCaption(CHMIGraphPort& port) override;
};

// LINK of a pair: an unlinked pair is linked only after the LINK
// confirmation; a linked pair is unlinked at once. Its lock is the pair's
// own strip without group tests.
class CChDetailCrsBtnBusLink : public CChDetailCrsBtnLinkFace {
public:
    [[nodiscard]] bool Press() override;
    [[nodiscard]] const CTargetCh& GetPair() const noexcept { return m_pair; }

protected:
    CChDetailCrsBtnBusLink(CDataStream& stream, CHMIPane* parent, int kind);

private:
    CTargetCh m_pair;
    CUICtrlLockTargetCh m_lock{&m_pair};
};

class CChDetailCrsBtnAuxLink : public CChDetailCrsBtnBusLink {
public:
    CChDetailCrsBtnAuxLink(CDataStream& stream, CHMIPane* parent)
        : CChDetailCrsBtnBusLink(stream, parent, CTargetCh::kAux)
    {
    }
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChDetailCrsBtnAuxLink>(stream, parent);
    }
};

class CChDetailCrsBtnMtxLink : public CChDetailCrsBtnBusLink {
public:
    CChDetailCrsBtnMtxLink(CDataStream& stream, CHMIPane* parent)
        : CChDetailCrsBtnBusLink(stream, parent, CTargetCh::kMtx)
    {
    }
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChDetailCrsBtnMtxLink>(stream, parent);
    }
};

class CChDetailCrsBtnPanLink : public CChDetailCrsBtnLinkFace {
public:
    using CChDetailCrsBtnLinkFace::CChDetailCrsBtnLinkFace;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChDetailCrsBtnPanLink>(stream, parent);
    }
};

// PAN LINK shows only for input channels; it builds with the bus it was built in.
class CLCDPanePrmBlkPanLink : public CLCDPanePrmBlkSelCh {
public:
    CLCDPanePrmBlkPanLink(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPanePrmBlkPanLink>(stream, parent);
    }
    [[nodiscard]] std::int32_t GetMode() override;
    bool BuildFromLayoutScript() override;

private:
    std::int8_t m_bus;
};

// "ALL CH POINTS": offered only while an input channel is selected.
class CChDetailFKeySendPoints : public CChEditFKeyCmdrCopyLib {
public:
    using CChEditFKeyCmdrCopyLib::CChEditFKeyCmdrCopyLib;
    [[nodiscard]] bool IsAvailable() override;
    bool Execute() override { return IsAvailable() && CChEditFKeyCmdrCopyLib::Execute(); }
};

// ---- the SENDS key -------------------------------------------------------------------------

// Opens the AUX page, the MTX page or "MTX SENDS" as the selected channel
// and the selected send bus say; a changed choice reopens an open popup.
class CUIPUWKeyAuxSends : public CUIPUWKeyChEdit, public CUISelAuxListener, public CTargetChListener {
public:
    struct SStreams {
        const CHMILayout* aux = nullptr;
        const CHMILayout* mtx = nullptr;
        const CHMILayout* mtxBus = nullptr;
    };

    explicit CUIPUWKeyAuxSends(const SStreams& streams);

    [[nodiscard]] const CHMILayout* GetStream() const override { return m_stream; }
    bool OnOwnKey() override;
    void OnSelAuxChanged() override { Reopen(sends_popup::kFollowBus); }
    void OnTargetChanged() override { Reopen(m_request); }

    // Chooses the stream for a page request; true when it changed.
    bool ChooseSendsPopupStream(int request);
    // Closes an open popup, chooses the page and opens it again.
    bool SwitchPage(int request);

    [[nodiscard]] int GetRequest() const noexcept { return m_request; }

private:
    void Reopen(int request);

    SStreams m_streams;
    const CHMILayout* m_stream = nullptr;
    int m_request = sends_popup::kFollowBus;
};

// ---- soft-key callbacks ----------------------------------------------------------------------

bool SwitchSendsPopupPage(std::intptr_t request, CHMIFKeyCmdr* commander);
bool SetAllAuxSendsOn(std::intptr_t on, CHMIFKeyCmdr* commander);
bool SetAuxSendUnity(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool SetAllMtxSendsOn(std::intptr_t on, CHMIFKeyCmdr* commander);
bool SetMtxSendUnity(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool OpenAllChSendPoints(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool ApplyAllChSendPoints(std::intptr_t argument, CHMIFKeyCmdr* commander);
// Writes the send point of one bus into every input channel the lock allows;
// true when any channel was written.
bool SetSendPointForAllCh(int param, int bus, std::int32_t value);

// ---- ALL CH SEND POINTS ------------------------------------------------------------------------

// The layouts a send-point holder builds: the labels, the choice row at y 0 and at y 37.
struct SSendPointLayouts {
    const CHMILayout* labels = nullptr;
    const CHMILayout* row0 = nullptr;
    const CHMILayout* row1 = nullptr;
};

// One pair of ALL CH SEND POINTS: labels, then a choice row per bus (one for a linked pair).
template <class Base>
class CSendPointPaneSendHolder : public Base {
public:
    void Erase() override;
    void DrawSelf(CHMIGraphPort& port) override;
    [[nodiscard]] int GetBackColor() const override { return kLCDColorValueBack; }
    bool BuildFromLayoutScript() override;
    CHMIPane* BuildBusBlock(int /*bus*/, int /*position*/) override { return nullptr; }
    void PreparePairBlock(int /*bus*/) override {}

protected:
    CSendPointPaneSendHolder(CDataStream& stream, CHMIPane* parent, const SSendPointLayouts& layouts)
        : Base(stream, parent), m_layouts(layouts)
    {
    }

private:
    const SSendPointLayouts& m_layouts;
};

class CSendPointPaneAuxSendHolder : public CSendPointPaneSendHolder<CChEditPaneAuxSendHolder> {
public:
    CSendPointPaneAuxSendHolder(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CSendPointPaneAuxSendHolder>(stream, parent);
    }
};

class CSendPointPaneMtxSendHolder : public CSendPointPaneSendHolder<CChEditPaneMtxSendHolder> {
public:
    CSendPointPaneMtxSendHolder(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CSendPointPaneMtxSendHolder>(stream, parent);
    }
};

// The label of a send-point row: number and name, always pen 34 on 66.
template <class Base>
class CSendPointPaneSendsBG : public Base {
public:
    CSendPointPaneSendsBG(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CSendPointPaneSendsBG>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                            std::int16_t height, std::uint8_t row)
    {
        CChDetailPaneAuxSendsBG::WriteRecord(builder, x, y, width, height, row);
    }
    bool UpdateColours() override { return false; }
    void DrawSelf(CHMIGraphPort& port) override;
};
using CSendPointPaneAuxSendsBG = CSendPointPaneSendsBG<CChEditPaneAuxSendsBG>;
using CSendPointPaneMtxSendsBG = CSendPointPaneSendsBG<CChEditPaneMtxSendsBG>;

// The choice of one bus: its byte in the AUX or MTX choices (second-bus
// global), set to keep when built. Record: the 8-bit control's (no cell,
// range -1 to 3); the cell is the bus's byte.
template <int Kind>
class CUICtrlSendPointsSelOf : public CHMICtrlChar {
public:
    CUICtrlSendPointsSelOf(CDataStream& stream, CHMICtrlHolder* holder);
    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder)
    {
        return std::make_unique<CUICtrlSendPointsSelOf>(stream, holder).release();
    }
};
using CUICtrlSendPointsSel = CUICtrlSendPointsSelOf<CTargetCh::kAux>;
using CUICtrlSendPointsSelMtx = CUICtrlSendPointsSelOf<CTargetCh::kMtx>;

// ---- COPY MTX MIX --------------------------------------------------------------------------------

// One source's mix into one matrix: the send on switch and the level.
struct SMtxMixRecord {
    std::int16_t on = 0;
    std::int32_t level = 0;
};
void ReadMtxMixSource(SMtxMixRecord& record, int matrix, const CTargetCh& source);
void WriteMtxMixSource(const SMtxMixRecord& record, int matrix, const CTargetCh& source);

class CLCDWinPopupCopyMtxMix : public CLCDWindowPopup, public CTargetChListener {
public:
    explicit CLCDWinPopupCopyMtxMix(CDataStream& stream);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    // A selected channel that is no matrix closes the popup.
    void OnTargetChanged() override;
};

bool ConfirmPasteMtxMix(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool PasteMtxMix(std::intptr_t argument, CHMIFKeyCmdr* commander);
// Clears the destinations and opens COPY MTX MIX over `opener`; true when it opened.
bool OpenCopyMtxMix(CHMIWindow* opener);

// ---- the screens' streams ---------------------------------------------------------------------------

// The streams, scripts and the SENDS key; built once by the console's
// start-up, after the selection state and the drawing objects.
class CSendsScreens : public common::CurrentInstance<CSendsScreens> {
public:
    explicit CSendsScreens(const CLCDDrawObjects& objects);
    ~CSendsScreens();
    CSendsScreens(const CSendsScreens&) = delete;
    CSendsScreens& operator=(const CSendsScreens&) = delete;

    [[nodiscard]] const CHMILayout* GetAuxLayout() const noexcept;
    [[nodiscard]] const CHMILayout* GetMtxLayout() const noexcept;
    [[nodiscard]] const CHMILayout* GetMtxBusLayout() const noexcept;
    [[nodiscard]] const CHMILayout* GetAllChSendPointsLayout() const noexcept;
    [[nodiscard]] const CHMILayout* GetCopyMtxMixLayout() const noexcept;
    [[nodiscard]] const SSendsRowLayouts& GetAuxRows() const noexcept;
    [[nodiscard]] const SSendsRowLayouts& GetMtxRows() const noexcept;
    [[nodiscard]] const SSendPointLayouts& GetSendPointLayouts(int kind) const noexcept;
    [[nodiscard]] CUIPUWKeyAuxSends& GetKey() const noexcept { return *m_key; }
    [[nodiscard]] CChEditTargetAux& GetAuxTarget() noexcept { return m_auxTarget; }
    [[nodiscard]] CChEditTargetMtx& GetMtxTarget() noexcept { return m_mtxTarget; }

private:
    struct SData;
    CChEditTargetAux m_auxTarget;
    CChEditTargetMtx m_mtxTarget;
    std::unique_ptr<SData> m_data;
    std::unique_ptr<CUIPUWKeyAuxSends> m_key;
};
