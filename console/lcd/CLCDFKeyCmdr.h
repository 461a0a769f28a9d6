#pragma once

// The LCD's soft-key commanders and the stream commands that add them to
// the F-key handler being built. The OK key of a message popup shows the
// popup's button label ("OK", "CLOSE" or whatever its request names).

#include "console/hmi/CHMICtrlHolder.h"
#include "console/hmi/CHMIFKeyHandler.h"
#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStream.h"
#include "console/lcd/CLCDFKeyImages.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

// What a soft key shows when it shows only its kind's image and its label
// in the kind's pen.
struct SLCDFKeyLook {
    ELCDFKeyImage image = ELCDFKeyImage::kPlain;
    int pen = 0;
    std::string label;
    friend bool operator==(const SLCDFKeyLook&, const SLCDFKeyLook&) = default;
};

class CLCDFKeyCmdr : public CHMIFKeyCmdr {
public:
    CLCDFKeyCmdr() noexcept = default;
    CLCDFKeyCmdr(const char* label, Callback callback, std::intptr_t argument)
        : CHMIFKeyCmdr(label, callback, argument)
    {
    }
    // Record: label, callback, argument word.
    explicit CLCDFKeyCmdr(CDataStream& stream) : CHMIFKeyCmdr(stream) {}
    ~CLCDFKeyCmdr() override = default;

    // The kind's key image at the rect's top left, then the label.
    void Draw(CHMIGraphPort& port, const SRect16& rect) override;
    // The label centred in the key, one line at y 18, more lines from y 10
    // 17 pixels apart, in the pen colour the key image left.
    virtual void DrawLabel(CHMIGraphPort& port, const SRect16& rect);
    // What Draw shows now, so that a key showing the same is not drawn
    // again. A kind whose Draw or DrawLabel shows anything else answers
    // false (or describes it in the look's terms).
    [[nodiscard]] virtual bool GetLook(SLCDFKeyLook& look);

protected:
    // The image and the label pen of the kind.
    [[nodiscard]] virtual ELCDFKeyImage GetKeyImage() { return ELCDFKeyImage::kPlain; }
    [[nodiscard]] virtual int GetLabelPen() { return kLabelPen; }
    static constexpr int kLabelPen = 15;
    static constexpr int kOnLabelPen = 72;
};

// The blank key of soft keys that nothing was collected for.
class CLCDFKeyCmdrNop : public CLCDFKeyCmdr {
public:
    CLCDFKeyCmdrNop() noexcept = default;
    void DrawLabel(CHMIGraphPort& /*port*/, const SRect16& /*rect*/) override {}
    [[nodiscard]] bool GetLook(SLCDFKeyLook& look) override
    {
        look = {GetKeyImage(), GetLabelPen(), {}};
        return true;
    }
};

// The soft keys under the LCD: eight keys, the blank key as default.
class CLCDFKeyManager : public CHMIFKeyManager {
public:
    static constexpr int kKeyCount = 8;
    CLCDFKeyManager() : CHMIFKeyManager(kKeyCount) {}
    [[nodiscard]] CHMIFKeyCmdr* GetDefaultCmdr() override { return &m_nop; }

private:
    CLCDFKeyCmdrNop m_nop;
};

// The current tab of a tab bar, found by the underline pane. Record: label.
class CLCDFKeyTabCurrent : public CLCDFKeyCmdr {
public:
    explicit CLCDFKeyTabCurrent(CDataStream& stream);
    static void WriteRecord(CHMILayoutBuilder& builder, const char* label);
};
class CLCDFKeyTabCurrentB : public CLCDFKeyTabCurrent {
public:
    using CLCDFKeyTabCurrent::CLCDFKeyTabCurrent;

protected:
    [[nodiscard]] ELCDFKeyImage GetKeyImage() override { return ELCDFKeyImage::kTabCurrentB; }
};
class CLCDFKeyTabCurrentG : public CLCDFKeyTabCurrent {
public:
    using CLCDFKeyTabCurrent::CLCDFKeyTabCurrent;

protected:
    [[nodiscard]] ELCDFKeyImage GetKeyImage() override { return ELCDFKeyImage::kTabCurrentG; }
};

// Another tab, blue. Record: label, argument.
class CLCDFKeyTabOthersB : public CLCDFKeyCmdr {
public:
    explicit CLCDFKeyTabOthersB(CDataStream& stream);
    static void WriteRecord(CHMILayoutBuilder& builder, const char* label, std::int32_t argument);

protected:
    CLCDFKeyTabOthersB() noexcept = default;
    [[nodiscard]] ELCDFKeyImage GetKeyImage() override { return ELCDFKeyImage::kTabOthersB; }
};

// Another tab, grey. Record: label, callback, argument.
class CLCDFKeyTabOthersG : public CLCDFKeyCmdr {
public:
    explicit CLCDFKeyTabOthersG(CDataStream& stream) : CLCDFKeyCmdr(stream) {}
    static void WriteRecord(CHMILayoutBuilder& builder, const char* label, Callback callback, std::int32_t argument)
    {
        CHMIFKeyCmdr::WriteRecord(builder, label, callback, argument);
    }

protected:
    [[nodiscard]] ELCDFKeyImage GetKeyImage() override { return ELCDFKeyImage::kTabOthersG; }
};

// The tab of another screen: pressing it shows that screen. Record: label, screen stream.
class CLCDFKeyTabScreen : public CLCDFKeyTabOthersB {
public:
    explicit CLCDFKeyTabScreen(CDataStream& stream);
    static void WriteRecord(CHMILayoutBuilder& builder, const char* label, const CHMILayout* screen);
    bool Execute() override;
    [[nodiscard]] const CHMILayout* GetScreen() const noexcept { return m_screen; }

private:
    const CHMILayout* m_screen = nullptr;
};

// A switch bound to a control: on at the upper end of its range. Record:
// the control-holder record, then the label.
class CLCDFKeyCmdrCtrl : public CLCDFKeyCmdr, public CHMICtrlHolder {
public:
    explicit CLCDFKeyCmdrCtrl(CDataStream& stream);
    // The control of kind C with its record fields, then the label.
    template <class C, class... A>
    static void WriteRecord(CHMILayoutBuilder& builder, std::type_identity<C> /*kind*/, const char* label,
                            A&&... controlFields)
    {
        CHMICtrlHolder::WriteHolderRecord(builder, &C::Create);
        C::WriteRecord(builder, std::forward<A>(controlFields)...);
        builder.Str(label);
    }

    // Toggles between the ends of the range, then the callback; false when not available.
    bool Execute() override;
    // A control change, through the key or from outside, redraws the keys
    // while the commander sits on one.
    void OnChanged(std::int32_t index) override;
    void Refresh() override { RebuildKeysIfAssigned(); }
    void DrawLabel(CHMIGraphPort& port, const SRect16& rect) override;
    // The label only while available.
    [[nodiscard]] bool GetLook(SLCDFKeyLook& look) override;
    [[nodiscard]] virtual bool IsOn();

protected:
    // No control yet: the kind makes its own.
    CLCDFKeyCmdrCtrl() noexcept = default;
    // While the commander sits on a key, the keys are collected and drawn again.
    void RebuildKeysIfAssigned();
    [[nodiscard]] ELCDFKeyImage GetKeyImage() override;
    [[nodiscard]] int GetLabelPen() override { return IsOn() ? kOnLabelPen : kLabelPen; }
};

// A switch that selects one value of its control. Record: as the switch,
// then the value byte.
class CLCDFKeyCmdrCtrlSel : public CLCDFKeyCmdrCtrl {
public:
    explicit CLCDFKeyCmdrCtrlSel(CDataStream& stream);
    template <class C, class... A>
    static void WriteRecord(CHMILayoutBuilder& builder, std::type_identity<C> kind, const char* label,
                            std::uint8_t value, A&&... controlFields)
    {
        CLCDFKeyCmdrCtrl::WriteRecord(builder, kind, label, std::forward<A>(controlFields)...);
        builder.U8(value);
    }
    bool Execute() override;
    [[nodiscard]] bool IsOn() override;

private:
    std::uint8_t m_value = 0;
};

// Adds a commander of kind T at a position to the current F-key handler.
// Record: position byte, then the commander's.
template <class T>
struct AddLCDFKeyCmd {
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    template <class... A>
    static void WriteRecord(CHMILayoutBuilder& builder, std::uint8_t position, A&&... fields);
};

class CLCDFKeyCmdrPopupMsgOK : public CLCDFKeyCmdr {
public:
    // Latched from the start.
    explicit CLCDFKeyCmdrPopupMsgOK(CDataStream& stream);

    // The button label of the popup it belongs to; its own label without one.
    [[nodiscard]] const std::string& GetLabel() const override;
};

// Adds a CLCDFKeyCmdr at a position to the current F-key handler (without
// one the commander is deleted). Record: position byte, then the commander's.
struct AddLCDFKeyCmdrCmd {
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    static void WriteRecord(CHMILayoutBuilder& builder, std::uint8_t position, const char* label,
                            CHMIFKeyCmdr::Callback callback, std::int32_t argument);
};

// Closes the commander's window and opens the window stream (the argument)
// with the closed window's opener; true when both succeeded.
bool SwitchWindowFKeyCallback(std::intptr_t stream, CHMIFKeyCmdr* commander);

// The same with the latched OK key of a message popup.
struct AddPopupMsgOKFKeyCmd {
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    static void WriteRecord(CHMILayoutBuilder& builder, std::uint8_t position, const char* label,
                            CHMIFKeyCmdr::Callback callback, std::int32_t argument);
};

template <class T>
CHMIPane* AddLCDFKeyCmd<T>::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    const std::uint8_t position = HMIReadU8(stream);
    auto commander = std::make_unique<T>(stream);
    if (stream.IsSuccess()) {
        (void)AddFKeyCmdr(position, std::move(commander));
    }
    return nullptr;
}

template <class T>
template <class... A>
void AddLCDFKeyCmd<T>::WriteRecord(CHMILayoutBuilder& builder, std::uint8_t position, A&&... fields)
{
    builder.U8(position);
    T::WriteRecord(builder, std::forward<A>(fields)...);
}
