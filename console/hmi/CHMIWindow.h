#pragma once

// Windows and the window group. A window is the root pane of a tree and also
// its cursor group, message handler, F-key handler and mouse handler. The
// group keeps its windows ordered by layer (lower layers in front), decides
// the active window, works out which pixels of each window show, redraws one
// window per tick and routes keys and value-dial turns front to back.
//
// Ownership: a window built from a stream belongs to whoever built it until
// it is opened; an open window belongs to its group, and closing it deletes
// it.

#include "console/hmi/CHMICrsGroup.h"
#include "console/hmi/CHMIFKeyHandler.h"
#include "console/hmi/CHMIGeometry.h"
#include "console/hmi/CHMIMouseHandler.h"
#include "console/hmi/CHMIMsgHandler.h"
#include "console/hmi/CHMIPane.h"
#include "console/runtime/CObjList.h"

#include <cstdint>
#include <memory>
#include <vector>

class CHMIFKeyBuffer;
class CHMIGraphPort;
class CHMIGraphPort1;
class CHMIKeyHandler;
class CHMIMouseCommander;
class CHMIOffScreen1;
class CHMIValueDialHandler;
class CHMIWindow;
class CHMIWindowGroup;

// A window's non-rectangular outline.
class CHMIWindowShape {
public:
    CHMIWindowShape() = default;
    CHMIWindowShape(const CHMIWindowShape&) = delete;
    CHMIWindowShape& operator=(const CHMIWindowShape&) = delete;
    virtual ~CHMIWindowShape() = default;

    virtual void Build(CHMIWindow& /*window*/) {}
    virtual void DrawFrame(CHMIWindow& /*window*/, CHMIGraphPort& /*port*/) {}
    // Draws the window's visible outline into a 1-bit port.
    virtual void DrawMask(CHMIWindow& window, CHMIGraphPort& port) = 0;
    // The window's local rect as the shape sees it.
    [[nodiscard]] virtual SRect16 GetRect(const CHMIWindow& window) const = 0;
};

// Told when a window opens.
class CHMIWindowOpenObserver {
public:
    virtual ~CHMIWindowOpenObserver() = default;
    virtual void OnWindowOpened(CHMIWindow& window) = 0;
};

// A hook that a window offers its argument to.
class CHMIWindowHook : public CObjLinker<CHMIWindowHook> {
public:
    virtual ~CHMIWindowHook() = default;
    // True when the hook took the argument.
    virtual bool Offer(std::intptr_t argument) = 0;
};

class CHMIWindow : public CHMIPaneRect,
                   public CHMICrsGroup,
                   public CHMIMsgHandler,
                   public CHMIFKeyHandler,
                   public CHMIMouseHandler {
public:
    static constexpr std::int32_t kDefaultLayer = 600;
    // Flags.
    static constexpr std::uint32_t kFlagBlocksScreenChange = 1;
    static constexpr std::uint32_t kFlagExitCloses = 2;
    static constexpr std::uint32_t kFlagNoKeyFeed = 8;
    static constexpr std::uint32_t kDefaultFlags = kFlagExitCloses;
    // Events told to the event callback.
    enum : std::int32_t {
        kEventOpened = 0,
        kEventClosed = 1,
        kEventActivated = 2,
        kEventDeactivated = 3,
        kEventFocusChanged = 4,
        kEventCursorRefresh = 5,
    };

    using EventCallback = void (*)(std::int32_t event, std::intptr_t argument, CHMIWindow* window);
    using KeyCallback = bool (*)(CHMIWindow* window, std::int32_t key);

    // Reads the sized-pane record with no parent (position and size on the
    // LCD), the title and the frame draw script; becomes the build's current
    // window. The opener is taken from the global opening argument.
    explicit CHMIWindow(CDataStream& stream, CHMIWindowGroup* group = nullptr);
    ~CHMIWindow() override;

    // Factory: builds and runs Build. A window never has a parent.
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                            std::int16_t height, const char* title, const SHMIDrawScript* frameScript);

    // ---- pane operations ------------------------------------------------------
    [[nodiscard]] CHMICrsGroup* GetCrsGroup() override { return this; }
    void DrawSelf(CHMIGraphPort& port) override;
    [[nodiscard]] SRect16 GetLocalRect() const override;
    // No port: the window's own.
    void SetGraphPort(CHMIGraphPort* port) override;

    // ---- window operations, in their fixed order ----------------------------------
    virtual void Build();
    virtual void Close();
    [[nodiscard]] virtual std::unique_ptr<CHMIGraphPort> CreateGraphPort();
    [[nodiscard]] virtual std::unique_ptr<CHMIWindowShape> CreateShape();
    virtual void DrawFrame(CHMIGraphPort& port);
    virtual void Open();
    // Asks the window to close; true when it did (or will).
    virtual bool RequestClose();
    [[nodiscard]] virtual bool CanActivate() { return true; }
    virtual bool FocusFirst();
    [[nodiscard]] virtual bool BlocksScreenChange() const { return m_blocksScreenChange; }
    [[nodiscard]] virtual bool GetBlocksScreenChangeFlag() const { return m_blocksScreenChange; }
    virtual void OnFocusChanged(CHMICursor* cursor);
    virtual void Activate();
    virtual void Deactivate();
    // (cursor group) GetGroupId answers -1.
    virtual void DrawShapeMask(CHMIGraphPort& port);
    virtual void Notify(std::int32_t event, std::intptr_t argument);
    // (F-key handler) GetWindow answers the window itself.
    [[nodiscard]] CHMIWindow* GetWindow() override { return this; }
    // Soft-key collection into the manager's buffer: a window in its group
    // collects its own commanders and those of its registered handlers and
    // answers true, so only the front-most window supplies soft keys; a
    // window outside its group answers false and the next one is asked.
    virtual bool CollectFKeys(CHMIFKeyBuffer& buffer);
    // (mouse handler) The point is in the window's visible mask.
    [[nodiscard]] bool HitTest(SPoint16 point) const override;
    // (mouse handler) A click (the button, a global point) on a shaped window.
    bool OnMouse(std::int32_t button, SPoint16 point) override;
    virtual bool Cancel() { return RequestClose(); }
    // The focused cursor of the active window when it is one of this
    // window's, then the key-down callback, then the key handlers; when
    // nobody took the key, EXIT closes a window whose flags allow it. A
    // window that goes away while the key is offered counts as handled.
    virtual bool OnKeyDown(std::int32_t key);
    // The key-up callback, then the key handlers, until one handles it.
    virtual bool OnKeyUp(std::int32_t key);
    virtual bool OnValueDial(std::int32_t first, std::int32_t second);
    virtual bool OfferToHooks(std::intptr_t argument);
    virtual void Hide();
    [[nodiscard]] virtual bool IsTemporary() const { return m_layer >= 400 && m_layer <= 999; }
    virtual void EraseBackground();
    virtual void OnOpened() {}
    virtual void OnHiding() {}
    virtual void DrawInGroup();
    [[nodiscard]] virtual bool IntersectsDirty(const SRect16& rect) const;
    virtual void EraseAll();

    // Message handler: a message is the window's event.
    void Notify(const SHMIMessage& message) override { Notify(message.event, message.argument); }

    // ---- state --------------------------------------------------------------
    [[nodiscard]] std::int32_t GetLayer() const noexcept { return m_layer; }
    void SetLayer(std::int32_t layer) noexcept { m_layer = layer; }
    [[nodiscard]] std::uint32_t GetFlags() const noexcept { return m_flags; }
    void SetFlags(std::uint32_t flags) noexcept { m_flags = flags; }
    [[nodiscard]] std::uint32_t GetKeyLedFlag() const noexcept { return m_keyLedFlag; }
    void SetKeyLedFlag(std::uint32_t flag) noexcept { m_keyLedFlag = flag; }
    void SetBlocking(bool blocking) noexcept { m_blocksScreenChange = blocking; }
    [[nodiscard]] bool IsOpened() const noexcept { return m_opened; }
    [[nodiscard]] bool IsInGroup() const noexcept { return m_inGroup; }
    [[nodiscard]] bool IsActive() const;
    [[nodiscard]] const SRect16& GetDirtyRect() const noexcept { return m_dirty; }
    void AddDirty(const SRect16& rect);
    [[nodiscard]] CHMIWindowGroup* GetGroup() const noexcept { return m_group; }
    [[nodiscard]] CHMIWindow* GetPrev() const noexcept { return m_prev; }
    [[nodiscard]] CHMIWindow* GetNext() const noexcept { return m_next; }
    [[nodiscard]] CHMIWindow* GetOpener() const noexcept { return m_opener; }
    void SetOpener(CHMIWindow* opener) noexcept { m_opener = opener; }
    [[nodiscard]] std::int16_t GetWindowId() const noexcept { return m_windowId; }
    void SetWindowId(std::int16_t id) noexcept { m_windowId = id; }
    [[nodiscard]] CHMIGraphPort* GetOwnPort() const noexcept { return m_ownPort.get(); }
    [[nodiscard]] CHMIWindowShape* GetShape() const noexcept { return m_shape.get(); }
    [[nodiscard]] const SHMIDrawScript* GetFrameScript() const noexcept { return m_frameScript; }
    void SetEventCallback(EventCallback callback) noexcept { m_eventCallback = callback; }
    void SetKeyDownCallback(KeyCallback callback) noexcept { m_keyDownCallback = callback; }
    void SetKeyUpCallback(KeyCallback callback) noexcept { m_keyUpCallback = callback; }
    void SetOpenObserver(CHMIWindowOpenObserver* observer) noexcept { m_openObserver = observer; }
    [[nodiscard]] std::int16_t GetLed() const noexcept { return m_led; }
    void SetLed(std::int16_t led) noexcept { m_led = led; }
    [[nodiscard]] CHMICrsGroup* GetCurrentCrsGroup() const noexcept { return m_currentCrsGroup; }
    void SetCurrentCrsGroup(CHMICrsGroup* group) noexcept { m_currentCrsGroup = group; }

    [[nodiscard]] CObjAnchor<CHMIKeyHandler>& GetKeyHandlers() noexcept { return m_keyHandlers; }
    [[nodiscard]] CObjAnchor<CHMIFKeyHandler>& GetFKeyHandlers() noexcept { return m_fkeyHandlers; }
    [[nodiscard]] CObjAnchor<CHMIValueDialHandler>& GetValueDialHandlers() noexcept { return m_valueDialHandlers; }
    [[nodiscard]] CObjAnchor<CHMICrsGroup>& GetCrsGroups() noexcept { return m_crsGroups; }
    [[nodiscard]] CObjAnchor<CHMIWindowHook>& GetHooks() noexcept { return m_hooks; }

    // Tells whether the window still exists after a call that may close
    // it (a cursor, callback or handler may delete its own window). Checks
    // nest; a check must not outlive the scope it was made in.
    class CAliveCheck {
    public:
        explicit CAliveCheck(CHMIWindow& window) noexcept;
        ~CAliveCheck();
        CAliveCheck(const CAliveCheck&) = delete;
        CAliveCheck& operator=(const CAliveCheck&) = delete;
        [[nodiscard]] explicit operator bool() const noexcept { return m_alive; }

    private:
        friend class CHMIWindow;
        CHMIWindow* m_window;
        CAliveCheck* m_outer;
        bool m_alive = true;
    };

protected:
    // For windows built in code: position and size on the LCD, no title.
    CHMIWindow(const SRect16& rect, CHMIWindowGroup* group);
    void SetFrameScript(const SHMIDrawScript* script) noexcept { m_frameScript = script; }

private:
    friend class CHMIWindowGroup;

    void InitWindow();
    // Asks every open window this one opened to close, once each; true when
    // none is left.
    bool CloseOpenedWindows();
    [[nodiscard]] bool HasOpenedWindows() const;
    // An opened window went away while this one waits to finish its close.
    void OnOpenedWindowGone();
    void FinishClose();
    // Offers a key, turn or argument to the members of one of the window's
    // lists in order until one takes it; a member may leave the list or
    // close the window meanwhile (then the offer counts as taken).
    template <class T, class Offer>
    bool OfferToList(CObjAnchor<T>& list, const CAliveCheck& alive, Offer&& offer);

    std::int32_t m_layer = kDefaultLayer;
    std::uint32_t m_flags = kDefaultFlags;
    std::uint32_t m_keyLedFlag = 0;
    const SHMIDrawScript* m_frameScript = nullptr;
    bool m_opened = false;
    bool m_blocksScreenChange = false;
    bool m_inGroup = false;
    bool m_closePending = false;
    bool m_askingOpened = false;
    SRect16 m_dirty;
    std::unique_ptr<CHMIWindowShape> m_shape;
    CHMIWindowGroup* m_group;
    CHMIWindow* m_prev = nullptr;
    CHMIWindow* m_next = nullptr;
    EventCallback m_eventCallback = nullptr;
    KeyCallback m_keyDownCallback = nullptr;
    KeyCallback m_keyUpCallback = nullptr;
    CHMIWindowOpenObserver* m_openObserver = nullptr;
    CHMIWindow* m_opener = nullptr;
    std::int16_t m_windowId = -1;
    std::int16_t m_led = -1;
    std::uint64_t m_serial;
    std::unique_ptr<CHMIGraphPort> m_ownPort;
    CObjAnchor<CHMIKeyHandler> m_keyHandlers;
    CObjAnchor<CHMIFKeyHandler> m_fkeyHandlers;
    CObjAnchor<CHMIValueDialHandler> m_valueDialHandlers;
    CObjAnchor<CHMICrsGroup> m_crsGroups;
    CObjAnchor<CHMIWindowHook> m_hooks;
    CHMICrsGroup* m_currentCrsGroup = nullptr;
    CAliveCheck* m_aliveChecks = nullptr;
};

class CHMIWindowGroup : public CObjLinker<CHMIWindowGroup> {
public:
    // Joins the list of all window groups.
    CHMIWindowGroup();
    CHMIWindowGroup(const CHMIWindowGroup&) = delete;
    CHMIWindowGroup& operator=(const CHMIWindowGroup&) = delete;
    // Deletes the windows still in the group and leaves the list.
    virtual ~CHMIWindowGroup();

    // ---- virtual operations, in their fixed order --------------------------------
    [[nodiscard]] virtual std::unique_ptr<CHMIGraphPort> CreateGraphPort() = 0;
    virtual void OnActiveWindowChanged() {}
    virtual void Reserved() {}
    virtual void OnMasksUpdated() {}
    // Width in the low, height in the high 16 bits.
    [[nodiscard]] virtual std::uint32_t GetSize() const = 0;

    // ---- the stack ------------------------------------------------------------
    // In front of the windows of its own layer and behind lower layers.
    void Insert(CHMIWindow& window);
    void Remove(CHMIWindow& window, bool erase);
    void RefreshActiveWindow();
    // Closes the windows whose layer lies in [lo, hi] (hi < 0: the one layer
    // lo; lo < 0: every window); answers how many closed.
    int CloseLayerRange(std::int32_t lo, std::int32_t hi);
    [[nodiscard]] int CountLayerRange(std::int32_t lo, std::int32_t hi) const;
    // Closes every temporary window (repeating until none is left).
    int CloseTemporaryWindows();
    // Moves an open window in front of its layer (closing what it opened),
    // unless a lower layer is in front or the manager is busy.
    void BringToFront(CHMIWindow& window);

    // ---- drawing ---------------------------------------------------------------
    // One step: after a change of the stack the visibility masks are
    // recomputed and the front window drawn; else the next window is drawn.
    void RedrawStep();

    // ---- screens -----------------------------------------------------------------
    // Replaces the current screen (layer 700): refused while a window blocks
    // screen changes or the precondition fails.
    bool ChangeScreen(const CHMILayout* stream);
    [[nodiscard]] const CHMILayout* GetCurrentScreen() const noexcept { return m_currentScreen; }

    // ---- routing (front to back, stopping after the active window) ----------------
    bool KeyDown(std::int32_t key);
    bool KeyUp(std::int32_t key);
    bool ValueDial(std::int32_t first, std::int32_t second);
    // Soft-key collection, front to back, until a window answers true.
    bool CollectFKeys(CHMIFKeyBuffer& buffer);
    // The front-most window whose visible mask holds the point (the masks
    // are brought up to date first).
    [[nodiscard]] CHMIWindow* HitTest(SPoint16 point);
    // The mouse target: the commander under the point in the window under
    // it; a window behind the active one gives only a commander that
    // accepts input while its window is inactive. Null when none.
    [[nodiscard]] CHMIMouseCommander* FindMouseTarget(SPoint16 point);

    [[nodiscard]] CHMIWindow* GetActiveWindow() const noexcept { return m_active; }
    [[nodiscard]] CHMIWindow* GetFront() const noexcept { return m_front; }
    [[nodiscard]] CHMIWindow* GetBack() const noexcept { return m_back; }
    [[nodiscard]] CHMIWindow* GetRedrawPosition() const noexcept { return m_redrawPosition; }
    [[nodiscard]] bool IsStackChanged() const noexcept { return m_stackChanged; }
    [[nodiscard]] int CountWindows() const noexcept;
    [[nodiscard]] bool Contains(const CHMIWindow* window) const noexcept;
    [[nodiscard]] CHMIWindow* FindWindowById(std::int16_t id) const noexcept;

private:
    friend class CHMIWindow;

    void UpdateMasks();
    void DrawWindow(CHMIWindow& window);
    // Offers something to the windows from the front to the active one
    // until one takes it; a window that goes away meanwhile took it.
    template <class Offer>
    bool RouteToActive(Offer&& offer);

    CHMIWindow* m_active = nullptr;
    CHMIWindow* m_front = nullptr;
    CHMIWindow* m_back = nullptr;
    const CHMILayout* m_currentScreen = nullptr;
    CHMIWindow* m_redrawPosition = nullptr;
    std::unique_ptr<CHMIOffScreen1> m_maskPort;
    std::vector<std::uint8_t> m_accumulator;
    bool m_stackChanged = false;
};

// Every window group, in construction order.
[[nodiscard]] CObjAnchor<CHMIWindowGroup>& GetHMIWindowGroups() noexcept;
[[nodiscard]] CHMIWindowGroup* GetCurrentWindowGroup() noexcept;
// Makes a group current; the windows of the group that was current are drawn first.
void SetCurrentWindowGroup(CHMIWindowGroup* group);

// The window that a window opened next is opened by.
void SetWindowOpeningArgument(CHMIWindow* opener) noexcept;
[[nodiscard]] CHMIWindow* GetWindowOpeningArgument() noexcept;

// Builds a stream, opens the root of the result; null when nothing was built.
CHMIWindow* OpenWindowFromStream(const CHMILayout* stream);
bool TryOpenWindowFromStream(const CHMILayout* stream);
CHMIWindow* OpenWindow(const CHMILayout* stream, CHMIWindow* opener);
bool ChangeScreen(CHMIWindowGroup* group, const CHMILayout* stream);

// Soft-key callbacks that streams name (argument word, commander) -> done.
// Argument words that stand for objects are reference indices: a layout
// stream, a single-instance window or a memorizer.
bool CloseWindowFKeyCallback(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool TryOpenWindowFromStream(std::intptr_t stream, CHMIFKeyCmdr* commander);
bool OpenWindowWithArg(std::intptr_t stream, CHMIFKeyCmdr* commander);
bool OpenUniWindowFKeyCallback(std::intptr_t uniWindow, CHMIFKeyCmdr* commander);
bool OpenMemorizedWindowFKeyCallback(std::intptr_t memorizer, CHMIFKeyCmdr* commander);
