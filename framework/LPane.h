#pragma once

#include "framework/LGeometry.h"
#include "framework/LImageBank.h"
#include "framework/LObjLinker.h"

#include <cstdint>
#include <span>

class LGraphPort;
class LCoodinateBridge;
class LPaneRoot;
class LCocoaViewHolder;
class LCrsGroup;
class LValueCtrl;
class LDataStreamPane;
class LPaneRszFollow;

// A rectangle of a window's pane tree: an optional id, a parent and ordered
// children; it knows where it lies in its parent, in its graph port and in
// the coordinate space of hit testing, and redraws itself on request.
class LPane : public LObjLinker<LPane> {
public:
    enum : uint8_t {
        kHiddenSelf = 1,     // hidden by Show
        kHiddenAncestor = 2, // some ancestor is not visible
    };

    LPane(LPane* parent, const LRect& rect);
    // Reads x, y, width and height (signed 16-bit little-endian each).
    LPane(LDataStreamPane& stream, LPane* parent);
    // Unlinks from the parent, then destroys the children.
    virtual ~LPane();
    LPane(const LPane&) = delete;
    LPane& operator=(const LPane&) = delete;

    virtual void ReadProperties(LDataStreamPane& stream);
    virtual void OnChildrenBuilt(LDataStreamPane& stream);
    virtual void Destroy();
    virtual void OnFrameChanged(bool notify);
    virtual void OnResized(LSize oldSize);
    virtual void OnParentResized(LSize parentOldSize);
    virtual void UpdatePosition();
    virtual LPoint GetPortOrigin() const { return m_portOrigin; }
    virtual LRect GetLocalRect() const { return m_localRect; }
    virtual void DrawRect(const LRect& rect, bool viaParent);
    // The port the pane's children draw in.
    virtual LGraphPort* GetGraphPort() const { return m_graphPort; }
    virtual LPoint GetClientOrigin() const { return {}; }
    virtual LRect GetClientRect() const { return GetLocalRect(); }
    virtual void Refresh();
    virtual void RedrawTree();
    virtual void Redraw();
    virtual void OnDraw(LGraphPort& port);
    virtual bool IsVisible() const { return m_hideFlags == 0; }
    virtual LCoodinateBridge* GetCoordinateBridge() const { return m_bridge; }
    virtual LCocoaViewHolder* GetViewHolder() const;
    virtual void Hook22() {}
    virtual void RebuildSubPanes() {}
    virtual LPane* FindAncestor(int32_t id) const;
    virtual LCrsGroup* GetCursorGroup() const;
    virtual LValueCtrl* FindValueCtrl(int32_t id) const;
    virtual bool SetCtrlValue(int32_t id, int32_t value);

    // The rectangle in the parent's client coordinates.
    void SetFrame(const LRect& rect, bool notify);
    void MoveTo(LPoint topLeft, bool notify);
    // Negative sizes count from the parent's client size (-1: to its edge).
    void SetSize(int32_t width, int32_t height, bool notify);
    LPoint GetPosition() const;
    LSize GetSize() const { return m_localRect.Size(); }
    // The frame in the coordinates of the tree's top pane.
    LRect GetRootRect() const;
    // Depth-first, pre-order, the pane itself not compared.
    LPane* FindPane(int32_t id) const;
    void SetPortTree(LGraphPort* port);
    void Show(bool visible);

    int32_t GetId() const { return m_id; }
    void SetId(int32_t id) { m_id = id; }
    int32_t GetGroupNumber() const { return m_groupNumber; }
    LPane* GetParent() const { return m_parent; }
    LPaneRoot* GetRoot() const { return m_root; }
    LRect GetFrame() const { return m_frame; }
    LRect GetBridgeRect() const { return m_bridgeRect; }
    LSize GetNaturalSize() const { return m_naturalSize; }
    uint8_t GetHideFlags() const { return m_hideFlags; }
    bool IsTransparent() const { return m_transparent; }
    LPane* GetFirstChild() const { return m_children.Top(); }
    LPane* GetNextSibling() const { return LinkedNext(); }
    int32_t CountChildren() const { return m_children.Count(); }

    // The framework-wide group number that new panes record.
    static int32_t GetGroupNumberGlobal();
    static void SetGroupNumberGlobal(int32_t group);
    // The framework-wide build-nesting count; Redraw does nothing while it is not 0.
    static int32_t GetBuildNestCount();

protected:
    void SetNaturalSize(LSize size) { m_naturalSize = size; }
    void SetTransparent(bool transparent) { m_transparent = transparent; }
    void SetHideFlags(uint8_t flags) { m_hideFlags = flags; }
    void SetRoot(LPaneRoot* root) { m_root = root; }

private:
    friend class LBuildPanesNestCount;
    friend class LBuildPanesNestSaver;

    void Init(LPane* parent, const LRect& rect);
    void UpdatePositionTree();
    bool AncestorHidden() const { return m_parent && !m_parent->IsVisible(); }

    int32_t m_id = -1;
    int32_t m_groupNumber = 0;
    LObjAnchor<LPane> m_children;
    LPane* m_parent = nullptr;
    LCoodinateBridge* m_bridge = nullptr;
    LPaneRoot* m_root = nullptr;
    LGraphPort* m_graphPort = nullptr;
    LSize m_naturalSize;
    LRect m_localRect;
    LRect m_frame;
    LRect m_bridgeRect;
    LPoint m_portOrigin;
    uint8_t m_hideFlags = 0;
    bool m_transparent = false;
    // Spare fields no pane of the system uses.
    [[maybe_unused]] bool m_spareFlag = false;
    [[maybe_unused]] const char* m_spareText = nullptr;
    [[maybe_unused]] uint32_t m_spareWord = 0;
    [[maybe_unused]] LPaneRszFollow* m_resizeFollow = nullptr;
};

// Shows a numbered image of the bank; a size of 0 in the script takes the
// image's size.
class LPaneImage : public LPane {
public:
    LPaneImage(LDataStreamPane& stream, LPane* parent, int32_t imageNumber);

    void OnDraw(LGraphPort& port) override;
    LImageData* GetImageData() const { return m_image.Get(); }

private:
    LImageDataRef m_image;
};

// A transparent pane that builds its children from its own sub-pane script.
class LPaneSubPanesBuilder : public LPane {
public:
    LPaneSubPanesBuilder(LPane* parent, const LRect& rect);
    LPaneSubPanesBuilder(LDataStreamPane& stream, LPane* parent);

    void ReadProperties(LDataStreamPane& stream) override;
    void RebuildSubPanes() override;
    // Empty for none.
    virtual std::span<const uint8_t> GetSubPaneScript() const { return {}; }
};

// Raises the build-nesting count for a build; when the outermost guard ends,
// the guarded pane is refreshed once.
class LBuildPanesNestCount {
public:
    explicit LBuildPanesNestCount(LPane* pane);
    ~LBuildPanesNestCount();
    LBuildPanesNestCount(const LBuildPanesNestCount&) = delete;
    LBuildPanesNestCount& operator=(const LBuildPanesNestCount&) = delete;

private:
    LPane* m_pane;
};

// Lets drawing happen during a build: the count is 0 while the guard lives.
class LBuildPanesNestSaver {
public:
    LBuildPanesNestSaver();
    ~LBuildPanesNestSaver();
    LBuildPanesNestSaver(const LBuildPanesNestSaver&) = delete;
    LBuildPanesNestSaver& operator=(const LBuildPanesNestSaver&) = delete;

private:
    int32_t m_saved;
};
