#pragma once

// The page table of FX EDIT: (effect type, page) -> layout stream, filled
// by the page files at start-up and read by everything that asks which
// pages a type has (page keys, the page area, the page server). The page
// server keeps each effect unit's page and tells its listeners when the
// selected unit's page changes.

#include "console/hmi/CHMIStream.h"
#include "console/params/CPrmListener.h"
#include "console/runtime/CObjList.h"
#include "console/surface/CUIUserBtnServices.h"

#include <array>
#include <cstdint>

namespace fx_edit {
inline constexpr int kTypes = 19;
inline constexpr int kMaxPages = 8;
inline constexpr int kUnits = 4;
} // namespace fx_edit

// Registers a page stream (null removes it); false outside the table.
bool RegisterFxEditPage(int type, int page, const CHMILayout* stream) noexcept;
// The registered stream, none outside the table or unregistered.
[[nodiscard]] const CHMILayout* FxEditPageStream(int type, int page) noexcept;
// True when the type has a page 1 and the given page: single-page types
// show no page keys.
[[nodiscard]] bool FxEditHasPage(int type, int page) noexcept;

class CUIEditFxPageListener : public CObjLinker<CUIEditFxPageListener> {
public:
    CUIEditFxPageListener() noexcept;
    CUIEditFxPageListener(const CUIEditFxPageListener&) = delete;
    CUIEditFxPageListener& operator=(const CUIEditFxPageListener&) = delete;
    virtual ~CUIEditFxPageListener();
    virtual void OnPageChanged() {}
};

class CUIEditFxPageServer : public CUIUserBtnFxEditPage {
public:
    CUIEditFxPageServer() noexcept = default;
    CUIEditFxPageServer(const CUIEditFxPageServer&) = delete;
    CUIEditFxPageServer& operator=(const CUIEditFxPageServer&) = delete;

    // The selected unit's page.
    [[nodiscard]] std::int32_t GetPage() override;
    [[nodiscard]] int GetPageOf(int unit) const noexcept;
    // For the selected unit: refused (false) when the page is the current
    // one or the unit's type has no stream for it; else stored, and every
    // listener told unless silent.
    bool SetPage(std::int32_t page, bool silent);
    bool SetPage(std::int32_t page) override { return SetPage(page, false); }
    // Stores a page without asking the table or telling anyone (a type
    // change resets the page to 0 this way).
    void ResetPageSilently(int unit, int page = 0) noexcept;

    [[nodiscard]] CObjAnchor<CUIEditFxPageListener>& GetListeners() noexcept { return m_listeners; }

private:
    std::array<std::uint8_t, fx_edit::kUnits> m_pages{};
    CObjAnchor<CUIEditFxPageListener> m_listeners;
};

[[nodiscard]] CUIEditFxPageServer& GetEditFxPageServer() noexcept;
// The selected effect unit's type (group 1, index 0) in the current store.
[[nodiscard]] int SelectedFxType();
// The selected effect unit (0 to 3).
[[nodiscard]] int SelectedFxUnit();
// The selected unit's (group, index) address, the A/B link folded in.
[[nodiscard]] prm::Address SelectedFxAddress(int group, int index);

// A parameter listener that calls its owner back (the owners listen to
// more than one parameter).
class CFxEditPrmWatch : public CPrmListener {
public:
    using Callback = void (*)(void* owner);
    CFxEditPrmWatch(void* owner, Callback callback) noexcept : m_owner(owner), m_callback(callback) {}
    void OnValueChanged() override { m_callback(m_owner); }

private:
    void* m_owner;
    Callback m_callback;
};
