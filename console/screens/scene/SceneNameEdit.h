#pragma once

// SCENE STORE and NAME EDIT: the popup bound to the cursor scene it opened
// on, the caption "SCENE 005 NAME", the name entries (NAME EDIT renames a
// stored scene found through the opener's scene list; SCENE STORE names
// the cursor scene), the KP-9 settings of a store and the popups' keys.

#include "console/lcd/CLCDCrsNameEdit.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/screens/scene/CSceneManager.h"

#include <cstdint>
#include <string>

class CHMIFKeyCmdr;
class CLCDCrsSceneListBase;

namespace scene {
// The KP-9 settings of SCENE STORE: link 0 or 1, memory 0 (none) to 16.
struct SStoreKP9Settings {
    std::uint8_t link = 0;
    std::uint16_t memory = 0;
};
[[nodiscard]] SStoreKP9Settings& StoreKP9Settings() noexcept;
// Fills them from the current scene (0 and 0 without one, or above memory 16).
void LoadStoreKP9Settings();

// The scene list of the window that opened a pane's window, or null.
[[nodiscard]] CLCDCrsSceneListBase* FindOpenerSceneList(CHMIPane* pane);

bool NameEditOKFKey(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool StoreNameFKey(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool MemoryListFKey(std::intptr_t argument, CHMIFKeyCmdr* commander);
} // namespace scene

// A popup bound to the cursor scene at its opening; it closes when that
// scene goes away or the whole scene memory changes.
class CLCDWinPopupTargetScene : public CLCDWindowPopupX, public CTargetSceneListener {
public:
    explicit CLCDWinPopupTargetScene(CDataStream& stream);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);

    void OnSceneListChanged() override;
    void OnCurrentSceneChanged(int number) override;
    [[nodiscard]] int GetTargetScene() const noexcept { return m_target; }

private:
    [[nodiscard]] static bool Exists(int scene);

    int m_target;
};

// "SCENE 005 NAME" centred on its position, pen 34 on 67.
class CLCDPaneSceneNameEditInfo : public CHMIPane, public CTargetSceneListener {
public:
    CLCDPaneSceneNameEditInfo(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneSceneNameEditInfo>(stream, parent);
    }
    using CHMIPane::WriteRecord;

    void DrawSelf(CHMIGraphPort& port) override;
    void OnSceneListChanged() override { RequestRedraw(); }
    [[nodiscard]] static std::string Text();
};

// NAME EDIT's entry: the name of the scene that was the cursor scene when
// it opened, read through the opener's scene list.
class CLCDCrsSceneNameEdit : public CLCDCrsNameEditGen, public CTargetSceneListener {
public:
    CLCDCrsSceneNameEdit(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsSceneNameEdit>(stream, parent);
    }
    using CLCDCrsNameEdit::WriteRecord;

    void LoadText(char* buffer, int length) override;
    void OnCurrentSceneChanged(int number) override;

    [[nodiscard]] int GetScene() const noexcept { return m_scene; }
    [[nodiscard]] CLCDCrsSceneListBase* GetList() const noexcept { return m_list; }
    // The edited text, 16 characters.
    [[nodiscard]] std::string GetEditedText();

protected:
    void SetScene(int scene) noexcept { m_scene = scene; }

private:
    CLCDCrsSceneListBase* m_list;
    int m_scene;
};

// SCENE STORE's entry: follows the cursor scene and starts with its stored name.
class CLCDCrsSceneStoreNameEdit : public CLCDCrsSceneNameEdit {
public:
    using CLCDCrsSceneNameEdit::CLCDCrsSceneNameEdit;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsSceneStoreNameEdit>(stream, parent);
    }

    void LoadText(char* buffer, int length) override;
    void OnSceneListChanged() override;
    void OnCurrentSceneChanged(int /*number*/) override {}
};

// The cursor scene's number, zero-padded, in pen 34 on the pane's own
// background. Record: position, background colour.
class CLCDPaneCurSceneNumber : public CHMIPane, public CTargetSceneListener {
public:
    CLCDPaneCurSceneNumber(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneCurSceneNumber>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::uint8_t back);

    void DrawSelf(CHMIGraphPort& port) override;
    void OnSceneListChanged() override { RequestRedraw(); }

private:
    std::uint8_t m_back;
};

// The cursor scene's name in pen 34, 145 x 12.
class CLCDPaneCurSceneName : public CHMIPane, public CTargetSceneListener {
public:
    CLCDPaneCurSceneName(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneCurSceneName>(stream, parent);
    }
    using CHMIPane::WriteRecord;

    void DrawSelf(CHMIGraphPort& port) override;
    void OnSceneListChanged() override { RequestRedraw(); }
};
