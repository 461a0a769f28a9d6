#pragma once

// The panes of the soft-key row: one soft key, which draws the commander the
// F-key manager assigned to it and presses its key when clicked, and the
// underline that marks the current tab of a tab bar.

#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMIMouseCommander.h"
#include "console/hmi/CHMIPane.h"
#include "console/lcd/CLCDFKeyCmdr.h"

#include <cstdint>

class CLCDPaneFKey : public CHMIPane, public CHMIFKeyListener, public CHMIMouseCommander {
public:
    static constexpr std::int16_t kWidth = 78;
    static constexpr std::int16_t kHeight = 48;

    // Record: position, soft-key number byte. Listens to that key of the
    // current F-key manager; takes clicks while its window is behind the
    // active one.
    CLCDPaneFKey(CDataStream& stream, CHMIPane* parent);
    ~CLCDPaneFKey() override = default;

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneFKey>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::uint8_t key);
    // The soft-key row: keys 0-7 side by side at x 8 + 78k, y 0 of the
    // row's pane.
    static void WriteRow(CHMILayoutBuilder& builder);

    // The assigned commander's drawing; nothing without one.
    void DrawSelf(CHMIGraphPort& port) override;
    // Draws the key again unless it would show what it shows.
    void OnFKeyChanged(int key) override;
    // A click presses the soft key.
    bool ButtonDown(int button, SPoint16 local) override;

    [[nodiscard]] int GetSoftKey() const noexcept { return m_key; }

private:
    [[nodiscard]] CHMIFKeyCmdr* Commander() const;
    // The look of the key's commander; false when it has none to tell.
    [[nodiscard]] bool CurrentLook(SLCDFKeyLook& look) const;

    int m_key;
    SLCDFKeyLook m_drawn;
    bool m_drawnKnown = false; // m_drawn is what the pane shows
};

// The underline of the current tab: a line image standing directly above
// the soft key of the current tab at the bottom of the screen area.
class CLCDPaneTabCurLine : public CHMIPane, public CHMIFKeyListener {
public:
    // Record: position; an x above 0 is the 1-based tab to stand under.
    CLCDPaneTabCurLine(CDataStream& stream, CHMIPane* parent);
    ~CLCDPaneTabCurLine() override = default;

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneTabCurLine>(stream, parent);
    }
    using CHMIPane::WriteRecord;

    void ReadProperties(CHMIPaneStream& stream) override;
    void DrawSelf(CHMIGraphPort& port) override;
    // Until shown, looks for the current-tab commander among the window's soft keys.
    void OnFKeyChanged(int key) override;

    // The line image (blue in the base).
    [[nodiscard]] virtual const SHMIPackedImage& GetLineImage() const;
    // Stands under tab n (counted from 1) and shows.
    void SetTab(int n);
    [[nodiscard]] bool IsLineShown() const noexcept { return m_shown; }

private:
    std::int16_t m_streamX;
    bool m_shown = false;
};

class CLCDPaneTabCurLineG : public CLCDPaneTabCurLine {
public:
    using CLCDPaneTabCurLine::CLCDPaneTabCurLine;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneTabCurLineG>(stream, parent);
    }
    [[nodiscard]] const SHMIPackedImage& GetLineImage() const override;
};
