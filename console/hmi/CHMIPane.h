#pragma once

// The pane tree of the LCD: a window is the root, every frame, label, value
// box, graph and button is a pane below it. Panes are built from layout
// streams (each constructor reads its own record right after its factory
// word), own their children, follow their parent's resizes by their layout
// flags and draw through the graph port their window hands down.

#include "console/hmi/CHMIFKeyHandler.h"
#include "console/hmi/CHMIGeometry.h"
#include "console/hmi/CHMIStream.h"
#include "console/runtime/CObjList.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

class CDataStream;
class CHMICrsGroup;
class CHMICursor;
class CHMIGraphPort;
class CHMILayoutBuilder;
class CHMIOwnerContext;

// Records that streams refer to.
struct SHMIPackedImage {
    std::span<const std::uint8_t> bytes;
};
// A packed image's width and height in pixels, from its header (0 for no
// image or one too short to hold a header).
[[nodiscard]] int PackedImageWidth(const SHMIPackedImage* image) noexcept;
[[nodiscard]] int PackedImageHeight(const SHMIPackedImage* image) noexcept;
struct SHMIDrawScript {
    std::span<const std::uint8_t> bytes;
};

// Runs a draw script on a port. The draw-script interpreter installs itself
// here; until it does, scripts draw nothing.
using HMIDrawScriptRunner = void (*)(const SHMIDrawScript& script, CHMIGraphPort& port);
void SetHMIDrawScriptRunner(HMIDrawScriptRunner runner) noexcept;
void RunHMIDrawScript(const SHMIDrawScript& script, CHMIGraphPort& port);

// Builds a pane of class T for a factory word; the parent (or, for a root,
// whoever opens the window) owns it.
template <class T>
CHMIPane* HMICreatePane(CHMIPaneStream& stream, CHMIPane* parent)
{
    return std::make_unique<T>(stream, parent).release();
}

class CHMIPane : public CObjLinker<CHMIPane> {
public:
    // How a pane follows a resize of its parent.
    enum : std::uint8_t {
        kLayoutLeftStays = 1,
        kLayoutRightFollows = 2,
        kLayoutTopStays = 4,
        kLayoutBottomFollows = 8,
    };

    // Marks the record start, joins the parent's children, reads the
    // position and becomes the build's current pane.
    CHMIPane(CDataStream& stream, CHMIPane* parent);
    CHMIPane(const CHMIPane&) = delete;
    CHMIPane& operator=(const CHMIPane&) = delete;
    // Deletes the children (last first) and leaves the parent.
    virtual ~CHMIPane();

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent) { return HMICreatePane<CHMIPane>(stream, parent); }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y);

    // ---- virtual operations, in their fixed order --------------------------
    virtual void Erase();
    virtual void ReadProperties(CHMIPaneStream& stream);
    virtual void OnBuilt();
    [[nodiscard]] virtual CHMICrsGroup* GetCrsGroup();
    virtual void Invalidate();
    virtual void Draw();
    virtual void DrawSelf(CHMIGraphPort& port);
    virtual void RequestRedraw();
    virtual void UpdateLayout();
    [[nodiscard]] virtual SRect16 GetLocalRect() const;
    [[nodiscard]] virtual SRect16 GetClientRect() const;
    [[nodiscard]] virtual SPoint16 GetClientOrigin() const;
    virtual void SetGraphPort(CHMIGraphPort* port);
    [[nodiscard]] virtual int GetBackColor() const;
    [[nodiscard]] virtual CHMIOwnerContext* GetOwnerContext();
    [[nodiscard]] virtual const CHMILayout* GetLayoutScript() const;
    virtual void Rebuild();
    // False when the script was malformed (what it built is removed again).
    virtual bool BuildFromLayoutScript();
    virtual void EraseBeforeRebuild();
    virtual void SetShown(bool shown);

    // ---- geometry ---------------------------------------------------------
    void SetRect(const SRect16& rect);
    // Negative sizes under a parent count from the parent's right (bottom)
    // edge: -1 is flush with it. Without a parent the size is taken as is.
    void SetSize(std::int16_t width, std::int16_t height);
    void MoveTo(std::int16_t left, std::int16_t top);
    [[nodiscard]] const SRect16& GetRect() const noexcept { return m_rect; }
    [[nodiscard]] std::int16_t Width() const noexcept { return m_rect.Width(); }
    [[nodiscard]] std::int16_t Height() const noexcept { return m_rect.Height(); }
    // Width in the low, height in the high 16 bits.
    [[nodiscard]] std::uint32_t GetSize() const noexcept { return PackPoint16(Width(), Height()); }
    [[nodiscard]] SRect16 GetSizeRect() const noexcept { return {0, 0, Width(), Height()}; }
    [[nodiscard]] SPoint16 GetAbsOrigin() const noexcept { return m_absOrigin; }
    [[nodiscard]] SRect16 GetAbsRect() const noexcept;
    [[nodiscard]] SRect16 GetRectInWindow();
    [[nodiscard]] bool ContainsPoint(SPoint16 point) const noexcept;
    void SetLayoutFlags(std::uint8_t flags) noexcept { m_layoutFlags = flags; }
    [[nodiscard]] std::uint8_t GetLayoutFlags() const noexcept { return m_layoutFlags; }

    // ---- tree -------------------------------------------------------------
    [[nodiscard]] CHMIPane* GetParent() const noexcept { return m_parent; }
    [[nodiscard]] CHMIPane* GetRoot();
    [[nodiscard]] CObjAnchor<CHMIPane>& GetChildren() noexcept { return m_children; }
    [[nodiscard]] int CountChildren() const noexcept { return m_children.Count(); }
    // The pane itself when it has the id, else the first descendant with it
    // (depth first, pre-order); null when none has it.
    [[nodiscard]] CHMIPane* FindById(std::int16_t id);
    [[nodiscard]] CHMIPane* FindDescendantById(std::int16_t id);
    [[nodiscard]] CHMIPane* FindAncestorById(std::int16_t id);
    void DrawChildren();
    // Deletes every child, last first.
    void DeleteChildren();

    // ---- state --------------------------------------------------------------
    [[nodiscard]] std::int16_t GetId() const noexcept { return m_id; }
    void SetId(std::int16_t id) noexcept { m_id = id; }
    [[nodiscard]] bool IsShown() const noexcept { return m_shown; }
    [[nodiscard]] bool IsVisible() const noexcept { return m_visible; }
    [[nodiscard]] bool IsRedrawPending() const noexcept { return m_redrawPending; }
    void SetRedrawPending(bool pending) noexcept { m_redrawPending = pending; }
    [[nodiscard]] const char* GetTitle() const noexcept { return m_title; }
    void SetTitle(const char* title) noexcept { m_title = title; }
    [[nodiscard]] CHMIGraphPort* GetGraphPort() const noexcept { return m_port; }
    [[nodiscard]] CHMICursor* GetCursor() const noexcept { return m_cursor; }
    void SetCursor(CHMICursor* cursor) noexcept { m_cursor = cursor; }
    // Sets the port up on the pane's absolute origin with its drawing state reset.
    void InitGraphPort();
    // Draws with `draw` on the pane's port set up on the pane, outside the
    // pane's Draw, leaving the port's state as it was; nothing when the pane
    // has no port or is not visible.
    void DrawOnOwnPort(const std::function<void(CHMIGraphPort&)>& draw);

protected:
    // A pane that is the root of its own tree (a window) and reads no record.
    CHMIPane() noexcept;
    void ReadPosition(CDataStream& stream);
    // The absolute origin from the parent's client origin, then the
    // children's layout pass.
    void UpdateAbsOrigin();
    // The visibility pass: effective visibility from the shown flag and the
    // parent's; with redraw the pane redraws or erases itself.
    void UpdateVisibility(bool redraw);
    void StorePort(CHMIGraphPort* port) noexcept { m_port = port; }

private:
    std::int16_t m_id = -1;
    bool m_redrawPending = false;
    bool m_shown = true;
    bool m_visible = true;
    std::uint8_t m_layoutFlags = 0;
    const char* m_title = nullptr;
    CHMIGraphPort* m_port = nullptr; // null: the null port, draws nothing
    CHMIPane* m_root = nullptr;
    CHMIPane* m_parent = nullptr;
    SRect16 m_rect;
    SPoint16 m_absOrigin;
    SPoint16 m_parentSize; // width, height
    CHMICursor* m_cursor = nullptr;
    CObjAnchor<CHMIPane> m_children;
};

// A pane with a size in its record; the base of windows and most LCD panes.
class CHMIPaneRect : public CHMIPane {
public:
    CHMIPaneRect(CDataStream& stream, CHMIPane* parent);
    ~CHMIPaneRect() override = default;

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CHMIPaneRect>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                            std::int16_t height);

protected:
    // For windows: reads position and size with no parent.
    explicit CHMIPaneRect(CDataStream& stream);
};

// A packed image drawn at the pane's origin.
class CHMIPaneBitMap : public CHMIPane {
public:
    CHMIPaneBitMap(CDataStream& stream, CHMIPane* parent);
    ~CHMIPaneBitMap() override = default;

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CHMIPaneBitMap>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, const SHMIPackedImage* image);

    void DrawSelf(CHMIGraphPort& port) override;
    [[nodiscard]] const SHMIPackedImage* GetImage() const noexcept { return m_image; }
    // The image's width in pixels (0 without one). The pane's own rect is only
    // its position: the image reaches this far right of it.
    [[nodiscard]] int GetImageWidth() const noexcept { return PackedImageWidth(m_image); }

private:
    const SHMIPackedImage* m_image;
};

// A packed image in given pen and background colours (255: background left
// undrawn).
class CHMIPaneBitMap1 : public CHMIPaneBitMap {
public:
    CHMIPaneBitMap1(CDataStream& stream, CHMIPane* parent);
    ~CHMIPaneBitMap1() override = default;

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CHMIPaneBitMap1>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, const SHMIPackedImage* image,
                            std::uint8_t pen, std::uint8_t back);

    void DrawSelf(CHMIGraphPort& port) override;
    [[nodiscard]] std::uint8_t GetPen() const noexcept { return m_pen; }
    [[nodiscard]] std::uint8_t GetBack() const noexcept { return m_back; }

private:
    std::uint8_t m_pen;
    std::uint8_t m_back;
};

// A pane drawn by a draw script.
class CHMIPaneScript : public CHMIPane {
public:
    CHMIPaneScript(CDataStream& stream, CHMIPane* parent);
    // For panes built in code.
    CHMIPaneScript(CHMIPane* parent, const SHMIDrawScript* script);
    ~CHMIPaneScript() override = default;

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CHMIPaneScript>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, const SHMIDrawScript* script);

    void DrawSelf(CHMIGraphPort& port) override;
    [[nodiscard]] const SHMIDrawScript* GetScript() const noexcept { return m_script; }

private:
    const SHMIDrawScript* m_script;
};

// A sized pane with a frame hook and a draw script over it.
class CHMIPaneFrameScript : public CHMIPaneRect {
public:
    CHMIPaneFrameScript(CDataStream& stream, CHMIPane* parent);
    ~CHMIPaneFrameScript() override = default;

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CHMIPaneFrameScript>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                            std::int16_t height, const SHMIDrawScript* script);

    void DrawSelf(CHMIGraphPort& port) override;
    // Draws the frame; frame panes draw theirs here.
    virtual void DrawFrame(CHMIGraphPort& port);

    void SetEraseFlag(bool erase) noexcept { m_erase = erase; }
    [[nodiscard]] bool GetEraseFlag() const noexcept { return m_erase; }
    [[nodiscard]] const SHMIDrawScript* GetScript() const noexcept { return m_script; }

private:
    bool m_erase = false;
    const SHMIDrawScript* m_script;
};

// A pane drawn by a function given in the stream, with a data word.
class CHMIPaneGen : public CHMIPane {
public:
    using DrawFn = void (*)(CHMIPane& pane, CHMIGraphPort& port, std::int32_t data);

    CHMIPaneGen(CDataStream& stream, CHMIPane* parent);
    ~CHMIPaneGen() override = default;

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CHMIPaneGen>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, DrawFn draw,
                            std::int32_t data);

    void DrawSelf(CHMIGraphPort& port) override;
    [[nodiscard]] std::int32_t GetData() const noexcept { return m_data; }

private:
    DrawFn m_draw;
    std::int32_t m_data;
};

// A pane that contributes soft keys: its handler joins the F-key handlers of
// the window at the root of its tree.
class CHMIPaneFKeyHandler : public CHMIPane, public CHMIFKeyHandler {
public:
    CHMIPaneFKeyHandler(CDataStream& stream, CHMIPane* parent);
    ~CHMIPaneFKeyHandler() override;

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CHMIPaneFKeyHandler>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y)
    {
        CHMIPane::WriteRecord(builder, x, y);
    }

    [[nodiscard]] CHMIWindow* GetWindow() override { return m_window; }

private:
    CHMIWindow* m_window = nullptr;
};

// Searches and refreshes by id.
[[nodiscard]] CHMIPane* FindDescendantById(CHMIPane* pane, std::int16_t id);
[[nodiscard]] CHMIPane* FindAncestorById(CHMIPane* pane, std::int16_t id);
// Redraws the first pane with the id in the pane's root window.
void RefreshPaneById(CHMIPane* pane, std::int16_t id);
