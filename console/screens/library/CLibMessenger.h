#pragma once

// What the library lists and the scene memory show and open: cautions,
// errors and confirmations in message windows under one window id (a new
// one replaces an open one), the caution of a library result code, and the
// windows they open and close. The screens that own those windows fill the
// window operations; the base shows the console's message boxes.

#include <cstdint>
#include <functional>

class CHMIWindow;
class CUIMsgWinRequest;

class CLibMessenger {
public:
    using Action = std::function<void()>;

    CLibMessenger() = default;
    CLibMessenger(const CLibMessenger&) = delete;
    CLibMessenger& operator=(const CLibMessenger&) = delete;
    virtual ~CLibMessenger() = default;

    virtual void Caution(const char* text);
    virtual void Error(const char* text);
    // A MESSAGE box of one or two lines with OK.
    virtual void Message(const char* text, const char* second);
    // A confirmation of one or two lines with its button; OK runs the action.
    virtual void Confirm(const char* text, const char* question, const char* button, Action onOK);
    // A library result code: the library caution box for a negative one.
    virtual void ShowResult(int code);

    // The store window (LIBRARY STORE, SCENE STORE) and NAME EDIT for a row or scene.
    virtual void OpenStoreWindow(int /*row*/, CHMIWindow* /*opener*/) {}
    virtual void OpenNameEditWindow(int /*row*/, CHMIWindow* /*opener*/) {}
    // The opener and its children (after a store), or the opener alone (after a recall).
    virtual void CloseWindowChain(CHMIWindow* /*opener*/) {}
    virtual void CloseOpener(CHMIWindow* opener);

protected:
    // Opens the request under this messenger's window id (closing an open
    // one first) with the action as the OK answer.
    void OpenConfirmation(CUIMsgWinRequest& request, Action onOK);
    // The id of this messenger's message windows.
    [[nodiscard]] virtual std::int16_t WindowId() const noexcept { return kLibMessageWindowId; }

private:
    static constexpr std::int16_t kLibMessageWindowId = 642;
};

// Null restores the message boxes.
void SetLibMessenger(CLibMessenger* messenger) noexcept;
[[nodiscard]] CLibMessenger& GetLibMessenger() noexcept;
