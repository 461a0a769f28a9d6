#pragma once

// The screen title in the LCD's top bar: one server holds the current
// screen's title and redraws every title pane on the next tick after a change.

#include "common/CurrentInstance.h"
#include "console/hmi/CHMIPane.h"
#include "console/runtime/CHMIPeriodical.h"
#include "console/runtime/CObjList.h"

#include <string>

class CLCDPaneScrTitle;

class CLCDScrTitleServer : public CObjAnchor<CLCDPaneScrTitle>, public CHMIPeriodical {
public:
    // Becomes the server title panes join.
    CLCDScrTitleServer();
    CLCDScrTitleServer(const CLCDScrTitleServer&) = delete;
    CLCDScrTitleServer& operator=(const CLCDScrTitleServer&) = delete;
    ~CLCDScrTitleServer() override;

    // Stores the text (null counts as "") and redraws the panes on the next tick.
    void SetTitle(const char* text);
    [[nodiscard]] const std::string& GetTitle() const noexcept { return m_title; }
    // Redraws every title pane once.
    void OnPeriodic(std::int32_t ticks) override;

private:
    std::string m_title;
    // Last: it is current (GetLCDScrTitleServer()) only while the rest of it exists.
    common::CurrentInstance<CLCDScrTitleServer> m_current{this};
};

// The server of the run (null outside its life).
[[nodiscard]] CLCDScrTitleServer* GetLCDScrTitleServer() noexcept;

// The current screen's title, centred, one line per carriage-return-separated part.
class CLCDPaneScrTitle : public CHMIPane, public CObjLinker<CLCDPaneScrTitle> {
public:
    static constexpr std::int16_t kWidth = 114;
    static constexpr std::int16_t kHeight = 24;

    // Record: position. Joins the server.
    CLCDPaneScrTitle(CDataStream& stream, CHMIPane* parent);
    ~CLCDPaneScrTitle() override;

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneScrTitle>(stream, parent);
    }
    using CHMIPane::WriteRecord;

    void DrawSelf(CHMIGraphPort& port) override;

private:
    CLCDScrTitleServer* m_server;
};

// Draws up to the carriage-return-separated lines of a text, each centred
// on x, the first at y0, the next `lineStep` lower; a one-line text at
// `singleY`. The soft keys and the screen title share it.
void DrawLinesCentered(CHMIGraphPort& port, const char* text, int x, int singleY, int firstY, int lineStep);
