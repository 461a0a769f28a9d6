#pragma once

// Kit pieces of the KP-9 unit screens: the popup tied to the unit selected
// when it opened, the centred number-and-name pane of a unit, the soft key
// with an arrow and the soft-key switch on one parameter of the selected
// unit.

#include "console/hmi/CHMIPane.h"
#include "console/kp9/CPrmListenerZKT09.h"
#include "console/kp9/CTargetZKT09.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/lcd/CUIZIRAStatusListener.h"

#include <cstdint>

class CHMILayoutBuilder;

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
    // Where the arrow's box starts inside the key; false for no arrow.
    [[nodiscard]] static bool ArrowOrigin(std::intptr_t argument, SPoint16& at) noexcept;
    static constexpr int kArrowWidth = 5;
    static constexpr int kArrowHeight = 9;
};

// A switch on one parameter of the selected unit: lit at the parameter's
// maximum; pressing it writes the minimum when it is lit, else the maximum,
// through the current KP-9 store. Record: label, then the address.
class CLCDFKeyCmdrSelZKT09Prm : public CLCDFKeyCmdr, public CTargetZKT09Listener {
public:
    explicit CLCDFKeyCmdrSelZKT09Prm(CDataStream& stream);
    static void WriteRecord(CHMILayoutBuilder& builder, const char* label, prm::Address address);
    bool Execute() override;
    [[nodiscard]] bool IsOn() const;
    void OnTargetChanged() override;

protected:
    [[nodiscard]] ELCDFKeyImage GetKeyImage() override { return IsOn() ? ELCDFKeyImage::kOn : ELCDFKeyImage::kOff; }
    [[nodiscard]] int GetLabelPen() override { return IsOn() ? kOnLabelPen : kLabelPen; }

private:
    class CWatch : public CPrmListenerZKT09 {
    public:
        explicit CWatch(CLCDFKeyCmdrSelZKT09Prm& key) noexcept : m_key(key) {}
        void OnValueChanged() override { m_key.Rebuild(); }

    private:
        CLCDFKeyCmdrSelZKT09Prm& m_key;
    };
    void Rebuild();
    [[nodiscard]] prm::Address SelectedAddress() const;

    prm::Address m_address;
    CWatch m_watch{*this};
};
