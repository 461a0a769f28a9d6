#pragma once

// Select-button groups: the select buttons built inside a group pane (and
// groups nested in it) are its members in the order they joined, so that a
// screen switches them all on or off at once. A member joins the nearest
// ancestor with the group's pane id when it is built and leaves it when it
// goes. Select-button boxes add a captioned background to a group.

#include "console/hmi/CHMIPane.h"
#include "console/runtime/CObjList.h"

#include <cstdint>

class CLCDPaneSelBtnGroup;

class CLCDSelBtnCtrl : public CObjLinker<CLCDSelBtnCtrl> {
public:
    // The pane id of a group (0xFF01).
    static constexpr std::int16_t kGroupId = -255;

    // Joins the nearest group above the owner pane, if any.
    explicit CLCDSelBtnCtrl(CHMIPane* owner) noexcept;
    CLCDSelBtnCtrl(const CLCDSelBtnCtrl&) = delete;
    CLCDSelBtnCtrl& operator=(const CLCDSelBtnCtrl&) = delete;
    // Leaves its group.
    virtual ~CLCDSelBtnCtrl();

    // ---- virtual operations, in their fixed order ----------------------------------
    virtual void SwitchOn() {}
    virtual void SwitchOff() {}

    [[nodiscard]] CHMIPane* GetOwner() const noexcept { return m_owner; }
    [[nodiscard]] CLCDPaneSelBtnGroup* GetGroup() const noexcept { return m_group; }
    // The group is going away before its member.
    void DetachFromGroup() noexcept { m_group = nullptr; }

private:
    CHMIPane* m_owner;
    CLCDPaneSelBtnGroup* m_group = nullptr;
};

class CLCDPaneSelBtnGroup : public CHMIPane, public CLCDSelBtnCtrl {
public:
    // Record: the position word.
    CLCDPaneSelBtnGroup(CDataStream& stream, CHMIPane* parent);
    // Its children (the members among them) go while the list still lives.
    ~CLCDPaneSelBtnGroup() override;

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneSelBtnGroup>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y)
    {
        CHMIPane::WriteRecord(builder, x, y);
    }

    // Every member in joining order; nested groups pass it on.
    void SwitchOn() override;
    void SwitchOff() override;

    void Join(CLCDSelBtnCtrl* member) { m_members.Append(member); }
    void Leave(CLCDSelBtnCtrl* member) { (void)m_members.Remove(member); }
    [[nodiscard]] int CountMembers() const noexcept { return m_members.Count(); }

    // The group at or above the pane (by pane id), or null.
    [[nodiscard]] static CLCDPaneSelBtnGroup* FindAbove(CHMIPane* pane);

private:
    CObjAnchor<CLCDSelBtnCtrl> m_members;
};

// A group on a background of colour 63 with a caption in the 14-point font.
class CLCDPaneSelBtnBox : public CLCDPaneSelBtnGroup {
public:
    static constexpr int kBackColor = 63;

    // Record: position word, size word, caption reference.
    CLCDPaneSelBtnBox(CDataStream& stream, CHMIPane* parent);
    ~CLCDPaneSelBtnBox() override;

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneSelBtnBox>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                            std::int16_t height, const char* caption);

    void DrawSelf(CHMIGraphPort& port) override;
    [[nodiscard]] int GetBackColor() const override { return kBackColor; }

    void SetCaptionOrigin(SPoint16 origin) noexcept { m_origin = origin; }
    [[nodiscard]] SPoint16 GetCaptionOrigin() const noexcept { return m_origin; }
    [[nodiscard]] const char* GetCaption() const noexcept { return m_caption; }

    // The box built last (the stream's caption command acts on it), or null.
    [[nodiscard]] static CLCDPaneSelBtnBox* GetLastBuilt() noexcept;

protected:
    // Moves the pen to where the caption starts.
    virtual void PlaceCaption(CHMIGraphPort& port);

private:
    const char* m_caption;
    SPoint16 m_origin{24, 5};
};

// The same box with its caption centred on the pane.
class CLCDPaneSelBtnBoxCT : public CLCDPaneSelBtnBox {
public:
    using CLCDPaneSelBtnBox::CLCDPaneSelBtnBox;

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneSelBtnBoxCT>(stream, parent);
    }

protected:
    void PlaceCaption(CHMIGraphPort& port) override;
};

// Stream command: the caption origin of the box built last (nothing without one).
struct SetSelBtnCaptionPos {
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y);
};
