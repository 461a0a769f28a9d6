#pragma once

// Popups of the LCD: windows with a blue frame, a title bar and a client
// area inset inside it, stacked on their own layers. A popup whose stream
// position is (-1, -1) places itself full width on the bottom of the
// screen area. The message popup shows a title, one or two centred lines
// and the answer keys that its request builds into it.

#include "console/hmi/CHMIFKeyManager.h"
#include "console/lcd/CLCDWindow.h"

#include <cstdint>
#include <string>

class CUIMsgWinRequest;

class CLCDWindowPopup : public CLCDWindow {
public:
    static constexpr std::int32_t kLayer = 640;
    // Close-below layers: none, or the popup's own layer.
    static constexpr std::int32_t kCloseNone = -2;
    static constexpr std::int32_t kCloseOwnLayer = -1;
    // The client area: inset on every side, the title bar above it.
    static constexpr std::int16_t kInset = 9;
    static constexpr std::int16_t kTitleBar = 37;
    // The screen area that automatic placement stands the popup in.
    static constexpr std::int16_t kAutoLeft = 1;
    static constexpr std::int16_t kAutoRight = 721;
    static constexpr std::int16_t kAutoBottom = 427;
    // Frame colours.
    static constexpr int kBorderColor = 76;
    static constexpr int kTopLineColor = 0;
    static constexpr int kTitleColor = 15;

    // Record: the window record; x and y both negative place it automatically.
    explicit CLCDWindowPopup(CDataStream& stream, std::int32_t layer = kLayer, std::int32_t closeBelow = kCloseNone);
    ~CLCDWindowPopup() override = default;

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);

    // The client rect: the size rect inset by 9, the top a further 37 down.
    [[nodiscard]] SRect16 GetLocalRect() const override;
    // The base build, then the windows of layers 301 up to the close-below
    // layer close.
    void Build() override;
    void DrawFrame(CHMIGraphPort& port) override;

    [[nodiscard]] std::int32_t GetCloseBelow() const noexcept { return m_closeBelow; }

private:
    std::int32_t m_closeBelow;
};

class CLCDWindowPopup2 : public CLCDWindowPopup {
public:
    static constexpr std::int32_t kLayer = 630;
    explicit CLCDWindowPopup2(CDataStream& stream) : CLCDWindowPopup(stream, kLayer) {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
};

// Closes the popups between the screen and itself when it is built.
class CLCDWindowPopupX : public CLCDWindowPopup {
public:
    static constexpr std::int32_t kLayer = 620;
    explicit CLCDWindowPopupX(CDataStream& stream) : CLCDWindowPopup(stream, kLayer, kLayer - 1) {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
};

class CLCDWindowPopupMsg : public CLCDWindowPopup {
public:
    static constexpr std::int32_t kDefaultLayer = 300;
    static constexpr int kTextOffsetUp = 8;
    // The texts keep this far from the icon, or from the client area's side
    // without one, and as far from the other side so that they stay centred.
    // A text too long for that room is cut, a lone one first broken at a
    // space onto a second line.
    static constexpr int kTextMargin = 10;

    using Callback = CHMIFKeyCmdr::Callback;

    // Opens on the layer its request set (300 when none was set).
    explicit CLCDWindowPopupMsg(CDataStream& stream);
    ~CLCDWindowPopupMsg() override = default;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);

    // The frame, then the texts over whatever the body drew.
    void Draw() override;

    // ---- answers, after the operations of the LCD window ------------------------------
    // Answered; the OK callback with the user argument.
    virtual bool AnswerOK(std::intptr_t argument, CHMIFKeyCmdr* commander);
    // Answered; the cancel callback with the argument.
    virtual bool AnswerCancel(std::intptr_t argument, CHMIFKeyCmdr* commander);

    // Refills the popup from a request: texts, callbacks and its body.
    void Fill(const CUIMsgWinRequest& request);

    [[nodiscard]] bool IsAnswered() const noexcept { return m_answered; }
    [[nodiscard]] const std::string& GetText1() const noexcept { return m_text1; }
    [[nodiscard]] const std::string& GetText2() const noexcept { return m_text2; }
    [[nodiscard]] const std::string& GetButtonLabel() const noexcept { return m_button; }
    [[nodiscard]] const std::string& GetTitleText() const noexcept { return m_title; }
    // The argument of the request that filled it.
    [[nodiscard]] std::intptr_t GetArgument() const noexcept { return m_argument; }
    // Where text 1 and text 2 stand: the client centre less 8, then the offset.
    [[nodiscard]] std::int32_t GetTextY(int line) const;

private:
    // The client centre less 8: a lone text's line.
    [[nodiscard]] std::int32_t GetTextCentreY() const;
    // How far the texts keep from either side of the client area.
    [[nodiscard]] int GetTextInset();
    void DrawTexts(CHMIGraphPort& port);

    bool m_answered = false;
    Callback m_ok = nullptr;
    Callback m_cancel = nullptr;
    std::intptr_t m_argument = 0;
    std::string m_title;
    std::string m_text1;
    std::string m_text2;
    std::string m_button;
    std::int8_t m_line1 = -19;
    std::int8_t m_line2 = 20;
};

// The layer the next message popup opens on (negative: 300).
void SetNextPopupMsgLayer(std::int32_t layer) noexcept;

// The answer keys: argument non-zero answers OK, 0 cancel; false when the
// commander's window is not a message popup.
bool PopupMsgAnswerFKeyCallback(std::intptr_t argument, CHMIFKeyCmdr* commander);
