#pragma once

// The library list panes: a vertical list cursor whose dial steps wait for
// the next 100 ms tick and then move the selection at once, and the list of
// one library (its factory presets first) with the row drawing and the
// library operations on the selected row. Each library popup derives from
// CLCDCrsLibList and gives the target its library acts on.

#include "console/lcd/CLCDPaneScrollList.h"
#include "console/params/CTargetChServer.h"
#include "console/runtime/CHMIPeriodical.h"
#include "console/screens/library/CLibStateNotifier.h"
#include "console/screens/library/LibListCore.h"

#include <memory>

class CLCDCrsLibListBase : public CLCDCrsScrollListV, public CHMIPeriodical {
public:
    static constexpr std::int32_t kKeyRowUp = 128;
    static constexpr std::int32_t kKeyRowDown = 129;

    CLCDCrsLibListBase(CDataStream& stream, CHMIPane* parent);

    [[nodiscard]] virtual bool IsCurrentLocked() { return false; }
    [[nodiscard]] virtual bool IsPreviewing() { return false; }
    // Applies the dial steps of the last tick at once.
    virtual void OnTick();

    bool StepValue(std::int32_t step, std::int32_t extra) override;
    // Keys 128 and 129 with SHIFT (held or latched) move by half the visible rows.
    bool OnCursorKey(std::int32_t key) override;
    void OnPeriodic(std::int32_t /*ticks*/) override { OnTick(); }
    [[nodiscard]] std::int32_t GetPendingSteps() const noexcept { return m_pending; }

private:
    std::int32_t m_pending = 0;
};

class CLCDCrsLibList : public CLCDCrsLibListBase, public CLibStateReceiver {
public:
    static constexpr int kStatusX = 225;
    // A recall or store that ran nothing shows nothing.
    static constexpr int kNoResult = -1;

    // Record: position and size, visible rows, the recall filter (or none),
    // the library's manager, the first and the selected row.
    CLCDCrsLibList(CDataStream& stream, CHMIPane* parent);
    ~CLCDCrsLibList() override;
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                            std::int16_t height, std::uint8_t rows, CLibRecallFilter* filter, CLibManager* manager,
                            std::int16_t first, std::int16_t selected);

    // The target the list's library acts on.
    [[nodiscard]] virtual int GetTargetKind() const = 0;
    [[nodiscard]] virtual int GetTargetIndex() const = 0;
    [[nodiscard]] CLibManager* GetManager() const noexcept { return m_manager; }
    // The rows and the operations on the selected row (null without a manager).
    [[nodiscard]] lib::LibListCore* Core() const noexcept { return m_core.get(); }

    [[nodiscard]] bool IsCurrentLocked() override;
    [[nodiscard]] bool IsPreviewing() override;

    // ---- what a kind may change of the operations on the current row
    // Asked before RECALL and PREVIEW; a kind that refuses shows its own message.
    [[nodiscard]] virtual bool CanRecallCurrent() { return true; }
    [[nodiscard]] virtual bool CanPreviewCurrent() { return true; }
    // The recall itself (the base: the library's recall through the list's filter).
    [[nodiscard]] virtual int RecallNow(std::optional<std::uint32_t> bits);
    // The store itself (the base: the store command with its progress).
    virtual std::int32_t StoreNow(const char* name);

    void OnUpdate() override;
    void DrawRow(CHMIGraphPort& port, std::int32_t row, const SRect16& rect) override;

    void OnLibChanged(int entry) override;
    void OnLibRecalled(int entry) override;

protected:
    // The soft keys show the current row's state again (while the list is shown).
    void RenewKeys();
    // Another library with the same rows: the list acts on it and listens to
    // it and its presets from now on.
    void SwitchManager(CLibManager& manager);
    // Drops the library subscriptions and listens again to the library in use and its presets.
    void ResubscribeLibrary();
    // The status marks of a row, the marks' left edge at x.
    void DrawStatus(CHMIGraphPort& port, std::int32_t row, const SRect16& rect, int x);

private:
    class CCore;
    // The keys, when the entry is the current row's or every entry (negative).
    void RenewKeysFor(int entry);

    CLibManager* m_manager = nullptr;
    std::unique_ptr<lib::LibListCore> m_core;
    std::unique_ptr<CLibStateNotifier> m_notifier;
    std::unique_ptr<CLibStateNotifier> m_presetNotifier;
};

// The list of a channel or output-channel library: its target is the
// selected channel, and a new selection closes the preview it opened.
class CLCDCrsChLibList : public CLCDCrsLibList, public CTargetChListener {
public:
    CLCDCrsChLibList(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsChLibList>(stream, parent);
    }

    [[nodiscard]] int GetTargetKind() const override;
    [[nodiscard]] int GetTargetIndex() const override;
    void OnTargetChanged() override;
};
