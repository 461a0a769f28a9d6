#pragma once

// The scene message windows: three message popups under one window id (a
// new one replaces an open one), all closing when the cursor scene
// changes. The store and recall popups filter the keys their focused
// cursor leaves, so that the key that asked confirms when pressed again,
// the opposite scene key is swallowed and a user key with a scene function
// answers as its function says.

#include "console/lcd/CLCDWindowPopup.h"
#include "console/screens/scene/CSceneManager.h"

#include <cstdint>

namespace scene {
inline constexpr std::int16_t kStoreWindowId = 0x5C02;
inline constexpr std::int32_t kKeyScreen = 263;
inline constexpr std::int32_t kKeyDown = 1664;
inline constexpr std::int32_t kKeyUp = 1665;
inline constexpr std::int32_t kKeyRecall = 1666;
inline constexpr std::int32_t kKeyStore = 1667;
inline constexpr int kUserKeyGroup = 14;
inline constexpr int kUserKeyFunctionScene = 1;
// User key k's settings (k + 8 in the second bank).
inline constexpr prm::Address kUserKeyFunction = 0x18000010;
inline constexpr prm::Address kUserKeySubFunction = 0x18000011;
inline constexpr prm::Address kUserKeyScene = 0x18000012;

// Whether the window is still open in a window group (a late answer may name a closed one).
[[nodiscard]] bool IsOpenWindow(const CHMIWindow* window);

// The key filters of the store and the recall popups; true when the key was taken.
bool StoreKeyFilter(CHMIWindow* window, std::int32_t key);
bool RecallKeyFilter(CHMIWindow* window, std::int32_t key);
} // namespace scene

class CLCDWinPopupSceneMsg : public CLCDWindowPopupMsg, public CTargetSceneListener {
public:
    explicit CLCDWinPopupSceneMsg(CDataStream& stream) : CLCDWindowPopupMsg(stream) {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);

    void OnSceneListChanged() override { (void)RequestClose(); }
    // The scene a confirmation asks about (its request's argument).
    [[nodiscard]] int GetScene() const noexcept { return static_cast<int>(GetArgument()); }
};

// The three popups' window streams.
class CSceneMessageLayouts {
public:
    CSceneMessageLayouts();
    CSceneMessageLayouts(const CSceneMessageLayouts&) = delete;
    CSceneMessageLayouts& operator=(const CSceneMessageLayouts&) = delete;

    [[nodiscard]] const CHMILayout& Get(CSceneMessenger::EPopup popup) const noexcept;

private:
    CHMILayout m_plain;
    CHMILayout m_store;
    CHMILayout m_recall;
};

// The scene messenger of the LCD: every message in one of the three
// popups; the windows it opens come from the scene screens.
class CSceneMessengerLCD : public CSceneMessenger {
public:
    struct SWindows {
        // SCENE STORE for a scene, NAME EDIT for a scene; each with its opener.
        void (*openStore)(int scene, CHMIWindow* opener) = nullptr;
        void (*openNameEdit)(int scene, CHMIWindow* opener) = nullptr;
    };

    CSceneMessengerLCD(const CSceneMessageLayouts& layouts, SWindows windows) noexcept
        : m_layouts(layouts), m_windows(windows)
    {
    }

    void Caution(const char* text) override { SceneCaution(EPopup::kPlain, text); }
    void Error(const char* text) override { SceneError(EPopup::kPlain, text); }
    void Confirm(const char* text, const char* question, const char* button, Action onOK) override
    {
        SceneConfirm(EPopup::kPlain, -1, text, question, button, std::move(onOK));
    }
    void SceneCaution(EPopup popup, const char* text) override;
    void SceneError(EPopup popup, const char* text) override;
    void SceneConfirm(EPopup popup, int scene, const char* text, const char* question, const char* button,
                      Action onOK) override;
    void OpenStoreWindow(int scene, CHMIWindow* opener) override;
    void OpenNameEditWindow(int scene, CHMIWindow* opener) override;
    // The store popup and the window that opened it.
    void CloseWindowChain(CHMIWindow* opener) override;

private:
    void Show(CUIMsgWinRequest& request, EPopup popup);

    const CSceneMessageLayouts& m_layouts;
    SWindows m_windows;
};
