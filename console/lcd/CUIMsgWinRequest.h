#pragma once

// Message boxes: a request names the popup stream, its body, the texts and
// the callbacks of its answer keys; opening it builds the message popup and
// fills it. The kinds differ in title, default text, button and body:
// MESSAGE, CAUTION (OK and CANCEL, or OK only), ERROR and CONFIRMATION
// (also one that closes itself when the selected channel changes).

#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMIStream.h"

#include <cstdint>

class CHMIWindow;

class CUIMsgWinRequest {
public:
    using Callback = CHMIFKeyCmdr::Callback;

    // Layer -1 (300), no texts, both callbacks close the popup, the message
    // popup stream with the plain message body, button "OK", no window id,
    // lines 19 above and 20 below the centre.
    CUIMsgWinRequest();
    CUIMsgWinRequest(const CUIMsgWinRequest&) = default;
    CUIMsgWinRequest& operator=(const CUIMsgWinRequest&) = default;
    virtual ~CUIMsgWinRequest() = default;

    // Builds the popup on the request's layer (opened by `opener`), fills it
    // and gives it the request's window id; false when no window was built.
    bool Open(CHMIWindow* opener = nullptr) const;

    std::int32_t layer = -1;
    std::int32_t reserved = 0;
    const char* title = nullptr;
    const char* text1 = nullptr;
    const char* text2 = nullptr;
    std::intptr_t argument = 0;
    Callback onOK;
    Callback onCancel;
    const CHMILayout* windowStream;
    const CHMILayout* body1;
    const CHMILayout* body2 = nullptr;
    const char* buttonLabel = "OK";
    std::int16_t windowId = -1;
    std::int8_t line1Offset = -19;
    std::int8_t line2Offset = 20;

protected:
    // The kind's title, default first line and body.
    void SetKind(const char* kindTitle, const char* defaultText, const CHMILayout* body) noexcept
    {
        title = kindTitle;
        text1 = defaultText;
        body1 = body;
    }
    // Texts given to a constructor replace the kind's defaults.
    void SetTexts(const char* first, const char* second) noexcept
    {
        if (first != nullptr) {
            text1 = first;
        }
        if (second != nullptr) {
            text2 = second;
        }
    }
};

class CUIMsgWinReqMessage : public CUIMsgWinRequest {
public:
    explicit CUIMsgWinReqMessage(const char* first = nullptr, const char* second = nullptr);
};

class CUIMsgWinReqCaution : public CUIMsgWinRequest {
public:
    explicit CUIMsgWinReqCaution(const char* first = nullptr, const char* second = nullptr);
};

class CUIMsgWinReqCautionOK : public CUIMsgWinRequest {
public:
    explicit CUIMsgWinReqCautionOK(const char* first = nullptr, const char* second = nullptr);
};

class CUIMsgWinReqError : public CUIMsgWinRequest {
public:
    explicit CUIMsgWinReqError(const char* first = nullptr, const char* second = nullptr);
};

class CUIMsgWinReqConfirm : public CUIMsgWinRequest {
public:
    explicit CUIMsgWinReqConfirm(const char* first = nullptr, const char* second = nullptr);
};

// A confirmation that closes without an answer when the selected channel changes.
class CUIMsgWinReqConfirmSelCh : public CUIMsgWinReqConfirm {
public:
    explicit CUIMsgWinReqConfirmSelCh(const char* first = nullptr, const char* second = nullptr);
};

// The compiled-in streams of the message popups: the window, then the
// bodies that the requests build into it.
struct SUIMsgWinLayouts {
    CHMILayout window;
    CHMILayout message;
    CHMILayout confirm;
    CHMILayout confirmSelCh;
    CHMILayout selChCloser;
    CHMILayout caution;
    CHMILayout cautionOK;
    CHMILayout error;
};
// Written on first use.
[[nodiscard]] const SUIMsgWinLayouts& GetUIMsgWinLayouts();
