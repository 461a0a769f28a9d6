#pragma once

// What a running command shows on the LCD: the command pane that links the
// command with its progress window, the message line, the progress bar
// (with the LCD's striped bar for work of unknown length), the progress
// window that holds them, and the functions that open it for a command.

#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMIPane.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/runtime/CHMIPeriodical.h"
#include "console/runtime/CObjList.h"

#include <cstdint>

class CCmdHandler;
class CLCDDrawObjects;
class CProgressCount;

class CHMIPaneCmdInfo : public CHMIPane, public CHMIPeriodical {
public:
    static constexpr std::int16_t kId = static_cast<std::int16_t>(65288);
    static constexpr double kIntervalMs = 50.0;

    // Record: position. Counts itself among the open command panes.
    CHMIPaneCmdInfo(CDataStream& stream, CHMIPane* parent);
    // Detaches itself from its command.
    ~CHMIPaneCmdInfo() override;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CHMIPaneCmdInfo>(stream, parent);
    }
    using CHMIPane::WriteRecord;

    // The command's progress into the bar.
    void OnPeriodic(std::int32_t ticks) override;
    // "Now Processing..." in the message line.
    void ShowNowProcessing();
    void ShowText(const char* text);
    void CopyProgress(const CProgressCount& progress);
    void RequestWindowClose();

    [[nodiscard]] CCmdHandler* GetCommand() const noexcept { return m_command; }
    // The command panes open now.
    [[nodiscard]] static int GetOpenCount() noexcept;

private:
    friend class CCmdHandler;
    CCmdHandler* m_command = nullptr;
};

// One line of text, centred.
class CHMIPaneMessage : public CHMIPaneRect {
public:
    static constexpr std::int16_t kId = static_cast<std::int16_t>(65289);
    static constexpr int kPen = 34;
    static constexpr int kBack = 67;

    CHMIPaneMessage(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CHMIPaneMessage>(stream, parent);
    }
    using CHMIPaneRect::WriteRecord;

    void DrawSelf(CHMIGraphPort& port) override;
    // The same text pointer changes nothing; another redraws.
    void SetText(const char* text);
    [[nodiscard]] const char* GetText() const noexcept { return m_text; }

private:
    const char* m_text = nullptr;
    const char* m_drawn = nullptr;
};

class CHMIProgressBar : public CHMIPaneRect, public CHMIPeriodical {
public:
    static constexpr std::int16_t kId = static_cast<std::int16_t>(65290);

    // Record: the rect record, then the total (a negative total: unknown length).
    CHMIProgressBar(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CHMIProgressBar>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                            std::int16_t height, std::int32_t total);

    void DrawSelf(CHMIGraphPort& port) override;
    // The stripes move on.
    void OnPeriodic(std::int32_t ticks) override;
    virtual void DrawFrame(CHMIGraphPort& /*port*/) {}
    virtual void DrawIndeterminate(CHMIGraphPort& /*port*/, int /*phase*/) {}
    virtual void DrawFilled(CHMIGraphPort& /*port*/, int /*length*/) {}

    void SetProgress(std::int32_t position, std::int32_t total);
    [[nodiscard]] std::int32_t GetPosition() const noexcept { return m_position; }
    [[nodiscard]] std::int32_t GetTotal() const noexcept { return m_total; }
    [[nodiscard]] int GetPhase() const noexcept { return m_phase; }
    // The filled length for the bar's width (0 for a total of 0).
    [[nodiscard]] static int FillLength(std::int32_t position, std::int32_t total, int width);

protected:
    int m_width;

private:
    std::int32_t m_position = 0;
    std::int32_t m_total;
    int m_phase = 0;
};

class CLCDProgressBar : public CHMIProgressBar {
public:
    static constexpr int kFrameColor = 0;
    static constexpr int kFillColor = 52;
    static constexpr int kStripePen = 15;
    static constexpr int kStripeBack = 12;

    CLCDProgressBar(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDProgressBar>(stream, parent);
    }
    using CHMIProgressBar::WriteRecord;

    void DrawFrame(CHMIGraphPort& port) override;
    void DrawIndeterminate(CHMIGraphPort& port, int phase) override;
    void DrawFilled(CHMIGraphPort& port, int length) override;
    [[nodiscard]] int GetFillWidth() const noexcept { return m_width; }
};

// The 16 x 32 one-bit stripe: row r is 0x00FF rotated left by r mod 16.
[[nodiscard]] const SHMIPackedImage& LCDProgressStripeImage();

class CLCDProgressWindow;

// The close action of a progress window: told once when the window goes,
// whether its command's end closed it, a key, the window stack, or it was
// destroyed with its group. A listener that goes first leaves its window.
class CLCDProgressCloseListener : public CObjLinker<CLCDProgressCloseListener> {
public:
    CLCDProgressCloseListener() noexcept = default;
    CLCDProgressCloseListener(const CLCDProgressCloseListener&) = delete;
    CLCDProgressCloseListener& operator=(const CLCDProgressCloseListener&) = delete;
    virtual ~CLCDProgressCloseListener();

    // The window is going (its panes still exist); the listener has
    // already left it.
    virtual void OnProgressWindowClosed(CLCDProgressWindow& window) = 0;
    // Leaves the window it listens to (none: nothing happens).
    void StopListening() noexcept;
    [[nodiscard]] CLCDProgressWindow* GetListenedWindow() const noexcept { return m_window; }

private:
    friend class CLCDProgressWindow;
    CLCDProgressWindow* m_window = nullptr;
};

class CLCDProgressWindow : public CLCDWindowPopup {
public:
    static constexpr std::int32_t kLayer = 500;
    static constexpr std::int32_t kEnterKey = 1922;

    explicit CLCDProgressWindow(CDataStream& stream);
    // A window destroyed without closing still tells its close listeners.
    ~CLCDProgressWindow() override;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    using CLCDWindowPopup::WriteRecord;

    // The listener hears the window's close (it leaves any window it
    // listened to before).
    void AddCloseListener(CLCDProgressCloseListener& listener);
    // The command pane's command (null: none).
    [[nodiscard]] CCmdHandler* GetCommand();

    // Refuses screen changes while open, then opens.
    void Open() override;
    // Panel keys of the screen, popup, SEL and user groups and the scene
    // recall and store keys do nothing; ENTER goes to the window; every
    // other key is left to the other windows.
    bool OnKeyDown(std::int32_t key) override;
    // The window closes: its close listeners are told.
    void OnHiding() override;

protected:
    CLCDProgressWindow(CDataStream& stream, std::int32_t layer);

private:
    friend class CLCDProgressCloseListener;
    // Tells each listener once and lets it go.
    void TellClosed();

    CObjAnchor<CLCDProgressCloseListener> m_closeListeners;
};

// The CANCEL soft key and cancel callback of a progress window.
bool CancelCmdProgressFKeyCallback(std::intptr_t argument, CHMIFKeyCmdr* commander);
// The window's cancel: the command pane's command is cancelled, a window
// without a command closes; 1.
std::int32_t CancelCmdProgressWindow(CHMIWindow* window);

// The standard progress windows (they name the run's fonts, so they are
// built once the LCD drawing objects exist; current while they live).
class CCmdProgressLayouts {
public:
    explicit CCmdProgressLayouts(const CLCDDrawObjects& objects);
    CCmdProgressLayouts(const CCmdProgressLayouts&) = delete;
    CCmdProgressLayouts& operator=(const CCmdProgressLayouts&) = delete;
    ~CCmdProgressLayouts();

    [[nodiscard]] const CHMILayout& GetStandard() const noexcept { return m_standard; }
    [[nodiscard]] const CHMILayout& GetCancelable() const noexcept { return m_cancelable; }
    [[nodiscard]] const CHMILayout& GetContent() const noexcept { return m_content; }
    // The "Now Processing..." script of the progress windows.
    [[nodiscard]] const SHMIDrawScript* GetScript() const noexcept { return m_script.Script(); }

private:
    CHMIDrawScriptData m_script;
    CHMILayout m_content;
    CHMILayout m_standard;
    CHMILayout m_cancelable;
    CCmdProgressLayouts* m_previous;
};
[[nodiscard]] const CCmdProgressLayouts* GetCmdProgressLayouts() noexcept;

// Build the window from the stream, link command and command pane and open
// it; the window, or null when the stream built nothing.
CHMIWindow* OpenCmdProgressWindowNamed(const char* title, CCmdHandler* command, const CHMILayout* stream,
                                       CHMIWindow* argument);
CHMIWindow* OpenCmdProgressWindow(const CHMILayout* descriptor, CCmdHandler* command, CHMIWindow* argument);
CHMIWindow* OpenCmdProgressWindowTitled(const char* title, CCmdHandler* command, CHMIWindow* argument);
CHMIWindow* OpenCmdProgressWindowDefault(CCmdHandler* command, CHMIWindow* argument);
CHMIWindow* OpenCmdProgressWindowCancelable(const char* title, CCmdHandler* command, CHMIWindow* argument);
