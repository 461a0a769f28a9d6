#pragma once

// RECALL PARAMETER EDIT and DETAIL: one static edit buffer (a scene info
// and the nine category states) that the popups' controls edit. A state
// written by a category button sets or clears the category's mask bits and
// its channel bits; a channel bit written in DETAIL makes its category
// write its new state, whose echo then sets the mask bits exactly when all
// its channel bits are set. OK writes the buffer into the cursor scene
// with a library command.

#include "console/lcd/CLCDCrsSelBtn.h"
#include "console/params/CPrmListenerVarBitMap.h"
#include "console/params/CTargetCh.h"
#include "console/lcd/CUICtrlVarBitMap.h"
#include "console/screens/scene/CSceneManager.h"
#include "console/screens/scene/SceneRecallPrm.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CHMIFKeyCmdr;

namespace scene {
// The edit buffer: the info, then the nine states (0 none kept, 1 all, 2 some).
struct alignas(4) SRecallPrmBuffer {
    std::array<std::uint8_t, kInfoSize> info{};
    std::array<std::uint8_t, kCategoryCount> states{};
};
[[nodiscard]] SRecallPrmBuffer& RecallPrmBuffer() noexcept;
// The fade time in the buffer (host order, tenths of a second).
[[nodiscard]] std::uint16_t* RecallPrmFadeTime() noexcept;

// The buffer merged into the stored info: byte 0 bits 0, 1, 2 and 6 and
// bytes 1 to 17 from the buffer, the other bits of byte 0 as stored.
[[nodiscard]] std::array<std::uint8_t, kInfoSize> MergeRecallPrm(const std::array<std::uint8_t, kInfoSize>& stored,
                                                                  const std::array<std::uint8_t, kInfoSize>& edited);

bool RecallPrmOKFKey(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool RecallPrmDetailFKey(std::intptr_t argument, CHMIFKeyCmdr* commander);
// The detail tab of the argument, opened with the closed popup's opener.
bool DetailTabFKey(std::intptr_t tab, CHMIFKeyCmdr* commander);
bool GlobalScopeTabFKey(std::intptr_t tab, CHMIFKeyCmdr* commander);
} // namespace scene

class CSceneRecallPrmServer;

// The listener of one category's state byte with one listener per channel bit.
class CSceneFltCheckerCateListener : public CPrmListenerVar<std::uint8_t> {
public:
    CSceneFltCheckerCateListener(CSceneRecallPrmServer& server, int category);
    ~CSceneFltCheckerCateListener() override;

    // The state byte changed: mask bits and, for 0 or 1, every channel bit follow.
    void OnValueChanged() override;
    // A channel bit changed: the category's state goes into the state byte.
    void OnBitChanged();
    // Caches of the byte and the bits as they are now.
    void Refresh();

private:
    class CBitListener : public CPrmListenerVarBitMap {
    public:
        explicit CBitListener(CSceneFltCheckerCateListener& owner) noexcept : m_owner(owner) {}
        void OnValueChanged() override { m_owner.OnBitChanged(); }

    private:
        CSceneFltCheckerCateListener& m_owner;
    };

    CSceneRecallPrmServer& m_server;
    int m_category;
    std::vector<std::unique_ptr<CBitListener>> m_bits;
};

class CSceneRecallPrmServer {
public:
    explicit CSceneRecallPrmServer(scene::SRecallPrmBuffer& buffer);
    ~CSceneRecallPrmServer();
    CSceneRecallPrmServer(const CSceneRecallPrmServer&) = delete;
    CSceneRecallPrmServer& operator=(const CSceneRecallPrmServer&) = delete;

    // The info into the buffer (zeros for none), the states from it, every
    // cache refreshed so that the writes do not act back; controls refresh.
    void Load(const std::uint8_t* info);
    [[nodiscard]] CUISceneRecallPrm& Categories() noexcept { return m_categories; }
    [[nodiscard]] scene::SRecallPrmBuffer& Buffer() noexcept { return m_buffer; }

private:
    scene::SRecallPrmBuffer& m_buffer;
    CUISceneRecallPrm m_categories;
    std::vector<std::unique_ptr<CSceneFltCheckerCateListener>> m_listeners;
};

// The edit buffer's pane: builds the server over the buffer named in its
// record and loads the cursor scene's info when built and when the cursor
// scene (or its info) changes.
class CLCDPaneSceneRecallPrm : public CHMIPane, public CTargetSceneListener {
public:
    // Record: position, the buffer (reference).
    CLCDPaneSceneRecallPrm(CDataStream& stream, CHMIPane* parent);
    ~CLCDPaneSceneRecallPrm() override;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneSceneRecallPrm>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                            scene::SRecallPrmBuffer* buffer);

    void OnSceneListChanged() override { LoadCursorScene(); }
    void OnCurrentSceneChanged(int number) override;
    [[nodiscard]] CSceneRecallPrmServer* GetServer() const noexcept { return m_server.get(); }
    // The server of the open popup, or null.
    [[nodiscard]] static CSceneRecallPrmServer* Current() noexcept;

private:
    void LoadCursorScene();

    std::unique_ptr<CSceneRecallPrmServer> m_server;
};

// A category button: lit while nothing of the category is kept, the
// partial look while part is kept. Record: the reversed blue button's,
// then the detail tab stream (or none).
class CLCDCrsSceneRecallPrmBtn : public CLCDCrsSelBtnBlueRev {
public:
    static constexpr int kPartialImage = 2;

    CLCDCrsSceneRecallPrmBtn(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsSceneRecallPrmBtn>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, const SHMICtrlRecord& control,
                            const char* caption, const CHMILayout* detail);

    [[nodiscard]] int GetImageIndex() override;
    [[nodiscard]] bool Press() override;
    [[nodiscard]] const CHMILayout* GetDetail() const noexcept { return m_detail; }

private:
    const CHMILayout* m_detail;
};

// One channel bit of DETAIL: the two MAIN channels are one pair, read at
// the even bit and written to both. Record: the bit map's, then the
// channel kind and index.
class CUICtrlVarRecallFltCh : public CUICtrlVarBitMap {
public:
    CUICtrlVarRecallFltCh(CDataStream& stream, CHMICtrlHolder* holder);
    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder);
    static void WriteRecord(CHMILayoutBuilder& builder, std::uint8_t* bytes, std::int32_t index, std::int32_t count,
                            std::int8_t kind, std::int8_t channel);

    void SetRaw(std::int32_t raw) override;

private:
    CTargetCh m_channel;
    std::uint8_t* m_bytes;
    std::int32_t m_index;
};

// Channel select buttons with the reversed look: lit while the value is the
// low end (the item is recalled); an encoder step goes the other way.
class CLCDCrsSelBtnChNameBoxRev : public CLCDCrsSelBtnChNameBox {
public:
    CLCDCrsSelBtnChNameBoxRev(CDataStream& stream, CHMIPane* parent) : CLCDCrsSelBtnChNameBox(stream, parent) {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsSelBtnChNameBoxRev>(stream, parent);
    }

    [[nodiscard]] int GetImageIndex() override { return CLCDCrsSelBtnChNameBox::GetImageIndex() == 0 ? 1 : 0; }
    [[nodiscard]] bool Press() override { return PressToggleLow(); }
    void Select() override { CLCDCrsSelBtnChNameBox::Deselect(); }
    void Deselect() override { CLCDCrsSelBtnChNameBox::Select(); }
    void StepButton(std::int32_t step, std::int32_t extra) override { CHMICtrlHolder::StepValue(-step, extra); }
};

// Drawn with the channel number and name.
class CLCDCrsSelBtnNumNameBoxRev : public CLCDCrsSelBtnChNameBoxRev {
public:
    CLCDCrsSelBtnNumNameBoxRev(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsSelBtnNumNameBoxRev>(stream, parent);
    }
};

// Drawn with the channel kind and name.
class CLCDCrsSelBtnTypGrpChNameBoxRev : public CLCDCrsSelBtnChNameBoxRev {
public:
    CLCDCrsSelBtnTypGrpChNameBoxRev(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsSelBtnTypGrpChNameBoxRev>(stream, parent);
    }
};
