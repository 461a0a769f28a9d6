#pragma once

// Kit pieces of the KP-9 unit screens: the popup tied to the unit selected
// when it opened, the centred number-and-name pane of a unit, the soft key
// with an arrow and the soft-key switch on one parameter of the selected
// unit.

#include "common/CurrentInstance.h"
#include "console/hmi/CHMIPane.h"
#include "console/kp9/CPrmListenerZKT09.h"
#include "console/kp9/CTargetZKT09.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/lcd/CLCDMouse.h"
#include "console/lcd/CLCDPaneScrollList.h"
#include "console/lcd/CLCDPaneVImg.h"
#include "console/lcd/CLCDPaneValueBox.h"
#include "console/hmi/CHMICtrlHolder.h"
#include "console/hmi/CHMIGraphPort.h"
#include "console/lcd/CUIZIRAStatusListener.h"
#include "console/params/CPrmListenerSys.h"

#include <cstdint>
#include <memory>
#include <string>

class CHMILayout;
class CHMILayoutBuilder;
struct SHMIDrawScript;

// A popup that belongs to the unit selected when it was built: it closes
// once that unit is no longer listed on its port, checked on every
// selection notification, ZIRA status change and change of that port's
// list. Selecting another unit alone leaves it open.
class CLCDWinPopupSelZKT09 : public CLCDWindowPopupX, public CTargetZKT09Listener, public CUIZIRAStatusListener {
public:
    explicit CLCDWinPopupSelZKT09(CDataStream& stream);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);

    // Requests the close when the remembered unit left its port's list; true then.
    virtual bool CloseIfUnitGone();
    void OnTargetChanged() override { (void)CloseIfUnitGone(); }
    void OnZiraRefresh() override { (void)CloseIfUnitGone(); }
    void OnZiraPortChanged(std::int32_t port) override;

    [[nodiscard]] int GetPort() const noexcept { return m_port; }
    [[nodiscard]] int GetUnit() const noexcept { return m_unit; }

private:
    int m_port;
    int m_unit;
};

// The list number of one unit above its name, both centred on the stream
// position's x: 70 x 26 pixels. Nothing while the unit is not listed.
class CLCDPaneZKT09NumberNameC : public CHMIPane {
public:
    static constexpr std::int16_t kHalfWidth = 35;
    static constexpr std::int16_t kHeight = 26;
    static constexpr int kNameY = 14;
    CLCDPaneZKT09NumberNameC(CDataStream& stream, CHMIPane* parent);
    void DrawSelf(CHMIGraphPort& port) override;
    // Whether a unit is given (it shows while it is listed).
    [[nodiscard]] bool HasUnit() const noexcept { return m_shown; }

protected:
    // The unit shown: its name listener follows it.
    void ShowUnit(int port, int unit);

private:
    CTargetZKT09 m_target;
    CPrmListenerZKT09Name m_name{this};
    bool m_shown = false;
};

// The same for the selected unit.
class CLCDPaneSelZKT09NumberNameC : public CLCDPaneZKT09NumberNameC,
                                    public CTargetZKT09Listener,
                                    public CUIZIRAStatusListener {
public:
    CLCDPaneSelZKT09NumberNameC(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneSelZKT09NumberNameC>(stream, parent);
    }
    using CHMIPane::WriteRecord;
    void OnTargetChanged() override;
    void OnZiraRefresh() override { RequestRedraw(); }
    void OnZiraPortChanged(std::int32_t /*port*/) override { RequestRedraw(); }
};

// A soft key with an arrow: argument 1 a left arrow, 2 a right arrow,
// anything else none. Record: label, callback, argument.
class CLCDFKeyCmdrArrow : public CLCDFKeyCmdr {
public:
    enum EArrow : std::int32_t { kLeft = 1, kRight = 2 };
    explicit CLCDFKeyCmdrArrow(CDataStream& stream) : CLCDFKeyCmdr(stream) {}
    void Draw(CHMIGraphPort& port, const SRect16& rect) override;
    [[nodiscard]] bool GetLook(SLCDFKeyLook& /*look*/) override { return false; }
    // Where the arrow's box starts inside the key; false for no arrow.
    [[nodiscard]] static bool ArrowOrigin(std::intptr_t argument, SPoint16& at) noexcept;
    static constexpr int kArrowWidth = 5;
    static constexpr int kArrowHeight = 9;
};

// A soft-key switch over KP-9 parameters: its picture and label lit while
// IsOn; the keys are built again when its parameters change. Record: label,
// then the parameter address.
class CLCDFKeyCmdrZKT09Switch : public CLCDFKeyCmdr {
public:
    explicit CLCDFKeyCmdrZKT09Switch(CDataStream& stream);
    static void WriteRecord(CHMILayoutBuilder& builder, const char* label, prm::Address address);
    [[nodiscard]] virtual bool IsOn() const = 0;
    void Rebuild();
    [[nodiscard]] prm::Address GetAddress() const noexcept { return m_address; }

protected:
    [[nodiscard]] ELCDFKeyImage GetKeyImage() override { return IsOn() ? ELCDFKeyImage::kOn : ELCDFKeyImage::kOff; }
    [[nodiscard]] int GetLabelPen() override { return IsOn() ? kOnLabelPen : kLabelPen; }

private:
    prm::Address m_address;
};

// A switch on one parameter of the selected unit: lit at the parameter's
// maximum; pressing it writes the minimum when it is lit, else the maximum,
// through the current KP-9 store.
class CLCDFKeyCmdrSelZKT09Prm : public CLCDFKeyCmdrZKT09Switch, public CTargetZKT09Listener {
public:
    explicit CLCDFKeyCmdrSelZKT09Prm(CDataStream& stream);
    bool Execute() override;
    [[nodiscard]] bool IsOn() const override;
    void OnTargetChanged() override;

private:
    class CWatch : public CPrmListenerZKT09 {
    public:
        explicit CWatch(CLCDFKeyCmdrSelZKT09Prm& key) noexcept : m_key(key) {}
        void OnValueChanged() override { m_key.Rebuild(); }

    private:
        CLCDFKeyCmdrSelZKT09Prm& m_key;
    };
    [[nodiscard]] prm::Address SelectedAddress() const;

    CWatch m_watch{*this};
};

// The selected unit's name, 64 x 12; a click while the link is not offline
// opens the unit NAME EDIT page.
class CLCDPaneSelZKT09Name : public CHMIPane, public CLCDMouseCommander, public CTargetZKT09Listener {
public:
    static constexpr std::int16_t kWidth = 64;
    static constexpr std::int16_t kHeight = 12;
    CLCDPaneSelZKT09Name(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneSelZKT09Name>(stream, parent);
    }
    using CHMIPane::WriteRecord;
    void DrawSelf(CHMIGraphPort& port) override;
    void OnTargetChanged() override;
    bool ButtonDown(int button, SPoint16 local) override;
    [[nodiscard]] std::string GetName() const;

private:
    CPrmListenerZKT09Name m_name{this};
};

// Shown only while the selected unit is listed on its port, else erased:
// the unit icon (the unmuted picture), or a draw script. Records: position
// (the icon's size is its own), or position, size and the script.
class CLCDPaneSelZKT09Icon : public CHMIPane, public CTargetZKT09Listener, public CUIZIRAStatusListener {
public:
    CLCDPaneSelZKT09Icon(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneSelZKT09Icon>(stream, parent);
    }
    using CHMIPane::WriteRecord;
    void DrawSelf(CHMIGraphPort& port) override;
    void OnTargetChanged() override { RequestRedraw(); }
    void OnZiraRefresh() override { RequestRedraw(); }
    void OnZiraPortChanged(std::int32_t /*port*/) override { RequestRedraw(); }
};

class CLCDPaneSelZKT09Script : public CHMIPaneRect, public CTargetZKT09Listener, public CUIZIRAStatusListener {
public:
    CLCDPaneSelZKT09Script(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneSelZKT09Script>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                            std::int16_t height, const SHMIDrawScript* script);
    void DrawSelf(CHMIGraphPort& port) override;
    void OnTargetChanged() override { RequestRedraw(); }
    void OnZiraRefresh() override { RequestRedraw(); }
    void OnZiraPortChanged(std::int32_t /*port*/) override { RequestRedraw(); }

private:
    const SHMIDrawScript* m_script;
};

// Whether the selected unit is listed on its port.
[[nodiscard]] bool IsSelectedZKT09UnitListed();

// A popup of the engineer's monitor unit: any change of the monitor's id closes it.
class CLCDWinPopupEngMonZKT09 : public CLCDWindowPopupX {
public:
    explicit CLCDWinPopupEngMonZKT09(CDataStream& stream);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);

private:
    class CWatch : public CPrmListenerSys {
    public:
        explicit CWatch(CLCDWinPopupEngMonZKT09& window) noexcept : m_window(window) {}
        void OnValueChanged() override { (void)m_window.RequestClose(); }

    private:
        CLCDWinPopupEngMonZKT09& m_window;
    };
    CWatch m_watch{*this};
};

// The scroll bar of a KP-9 unit list (id 0xFF02): it follows its list, and
// again whenever the selection, the ZIRA status or a port's list changes.
class CLCDPaneZKT09ListScrollBar : public CLCDPaneScrollBarVwF,
                                   public CTargetZKT09Listener,
                                   public CUIZIRAStatusListener {
public:
    CLCDPaneZKT09ListScrollBar(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneZKT09ListScrollBar>(stream, parent);
    }
    using CLCDPaneScrollBarVwF::WriteRecord;
    void OnTargetChanged() override { RefreshFromList(); }
    void OnZiraRefresh() override { RefreshFromList(); }
    void OnZiraPortChanged(std::int32_t /*port*/) override { RefreshFromList(); }
};

// The unit icon as a switch on its control: the upper picture while the
// value is at its minimum, the lower one otherwise; a click while the link
// is not offline switches between minimum and maximum. Record: the holder's.
class CLCDPaneZKT09Icon : public CLCDPaneVImgBtn {
public:
    CLCDPaneZKT09Icon(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneZKT09Icon>(stream, parent);
    }
    // The holder's properties; the pane keeps the size of one picture.
    void ReadProperties(CHMIPaneStream& stream) override;
    [[nodiscard]] int GetImageIndex() override;
    [[nodiscard]] bool Press() override;
};

// The streams several unit screens include: the unit box that heads the
// source screens (number, mute icon and name of the selected unit) and the
// two headings of the unit list.
class CZKT09UnitBox : public common::CurrentInstance<CZKT09UnitBox> {
public:
    static constexpr prm::Address kMute = 0x28000005;
    CZKT09UnitBox();
    ~CZKT09UnitBox();
    CZKT09UnitBox(const CZKT09UnitBox&) = delete;
    CZKT09UnitBox& operator=(const CZKT09UnitBox&) = delete;

    [[nodiscard]] const CHMILayout* GetLayout() const noexcept;
    [[nodiscard]] const SHMIDrawScript* GetHeading() const noexcept;
    [[nodiscard]] const SHMIDrawScript* GetHeadingShort() const noexcept;
    // The 211 x 50 box of number, icon and name.
    [[nodiscard]] const SHMIDrawScript* GetBox() const noexcept;

private:
    struct SData;
    std::unique_ptr<SData> m_data;
};

// A square value box whose text stands right-aligned, its right end a few
// pixels inside the box (4, or 2 for the narrow kind), vertically centred.
template <int Inset>
class CLCDPaneZKT09LedValueBoxOf : public CLCDPaneValueBoxSqr {
public:
    using CLCDPaneValueBoxSqr::CLCDPaneValueBoxSqr;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneZKT09LedValueBoxOf>(stream, parent);
    }
    void DrawValueText(CHMIGraphPort& port, const char* text) override
    {
        port.MoveTo(static_cast<std::int16_t>(Width() - Inset), static_cast<std::int16_t>(Height() / 2 - 5));
        port.DrawStringRight(text);
    }
};
using CLCDPaneZKT09LedValueBox = CLCDPaneZKT09LedValueBoxOf<4>;
using CLCDPaneZKT09LedValueBoxR = CLCDPaneZKT09LedValueBoxOf<2>;

// A control holder that draws nothing of its own (a system control on
// 0x1700003A in the screens that use it).
class CLCDPaneZKT09Displayed : public CHMIPaneCtrlHolder {
public:
    using CHMIPaneCtrlHolder::CHMIPaneCtrlHolder;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneZKT09Displayed>(stream, parent);
    }
    void DrawSelf(CHMIGraphPort& /*port*/) override {}
};
