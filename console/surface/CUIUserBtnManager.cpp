/*
 * Owns the user-button handlers, one per button up to kButtonCount. Init builds the function tree
 * once, and Rebuild turns each button's three user parameters into a handler through
 * CreateHandler. The parameter listener calls Rebuild again on every user change. Key events go
 * through ButtonOfIndex to the handler of the shown bank, and m_held records which buttons are
 * down. The free functions reach the manager through its current-instance registration, so other
 * components can ask about held buttons and refresh the LEDs.
 */
#include "console/surface/CUIUserBtnManager.h"

#include "console/params/CPrmRW.h"
#include "console/surface/CUIManager.h"
#include "console/surface/CUIUserBtnServices.h"
#include "console/surface/CUserDTree.h"

namespace {

constinit SUIUserBtnServices g_services;

prm::Address ButtonAddress(prm::Address base, int button)
{
    // The button number goes at bits 8 and up, so button 3 of kCategoryAddress gives 0x18000310.
    return base | static_cast<prm::Address>(button << 8);
}

} // namespace

CUIUserBtnManager* GetUserBtnManager() noexcept { return common::CurrentInstance<CUIUserBtnManager>::Get(); }

bool IsUserButtonHeld(int button) noexcept
{
    const CUIUserBtnManager* manager = GetUserBtnManager();
    return manager != nullptr && manager->IsHeld(button);
}

SUIUserBtnServices& UserBtnServices() noexcept { return g_services; }

void NotifyUserBtnSceneChanged()
{
    if (CUIUserBtnManager* manager = GetUserBtnManager()) {
        manager->RefreshLeds();
    }
}

// A page change relights every key through the same refresh as a scene change.
void NotifyUserBtnFxPageChanged() { NotifyUserBtnSceneChanged(); }

// === CUIUserBtnManager ===================================================================

CUIUserBtnManager::CUIUserBtnManager() noexcept { UIKeyRoutes().userKeys = this; }

CUIUserBtnManager::~CUIUserBtnManager()
{
    DeleteHandlers();
    // The route is cleared only while it still points here, so a newer manager's route is kept.
    if (UIKeyRoutes().userKeys == this) {
        UIKeyRoutes().userKeys = nullptr;
    }
}

void CUIUserBtnManager::Init()
{
    // The tree is built only on the first Init, and later calls reuse it.
    if (m_tree == nullptr) {
        m_tree = BuildUserDTree();
    }
    Rebuild();
    (void)Bind(kCategoryAddress, nullptr);
}

void CUIUserBtnManager::Rebuild()
{
    CPrmRW& user = GetUsrPrmRW();
    for (int i = 0; i < kButtonCount; ++i) {
        auto& slot = m_handlers[static_cast<std::size_t>(i)];
        // The old handler is destroyed before the new one is made, so a window handler leaves the
        // shared list before its successor joins.
        slot.reset();
        const std::int32_t category = user.Get(ButtonAddress(kCategoryAddress, i));
        const std::int32_t item = user.Get(ButtonAddress(kItemAddress, i));
        const std::int32_t subItem = user.Get(ButtonAddress(kSubItemAddress, i));
        // CreateHandler never returns null, so Setup and UpdateLed need no check.
        std::unique_ptr<CUIUserBtnHandler> handler = CreateHandler(category, item, subItem);
        handler->Setup(i, item, subItem);
        handler->UpdateLed();
        slot = std::move(handler);
    }
}

void CUIUserBtnManager::DeleteHandlers()
{
    // No later user change may build handlers again once the task ended.
    Unbind();
    for (auto& handler : m_handlers) {
        handler.reset();
    }
}

std::unique_ptr<CUIUserBtnHandler> CUIUserBtnManager::CreateHandler(int category, int item, int subItem)
{
    CDataTree* root = m_tree.get();
    if (root != nullptr) {
        // The tree is tried level by level: category, then item, then sub-item. The first level
        // that names a handler wins.
        if (auto handler = UserDTreeHandlerFor(root, category)) {
            return handler;
        }
        CDataTree* categoryNode = root->GetChild(category);
        if (auto handler = UserDTreeHandlerFor(categoryNode, item)) {
            return handler;
        }
        CDataTree* itemNode = categoryNode != nullptr ? categoryNode->GetChild(item) : nullptr;
        if (auto handler = UserDTreeHandlerFor(itemNode, subItem)) {
            return handler;
        }
    }
    // An assignment that matches nothing, or a missing tree, gives the NONE handler.
    return std::make_unique<CUIUserBtnHndlNONE>();
}

// While the second bank is shown the index moves by half the buttons, so with 16 buttons index 2
// becomes button 10.
int CUIUserBtnManager::ButtonOfIndex(int index) const { return index + (IsUserBank2Shown() ? kButtonCount / 2 : 0); }

CUIUserBtnHandler* CUIUserBtnManager::GetHandler(int button) const noexcept
{
    if (button < 0 || button >= kButtonCount) {
        return nullptr;
    }
    return m_handlers[static_cast<std::size_t>(button)].get();
}

bool CUIUserBtnManager::IsHeld(int button) const noexcept
{
    // m_held holds one bit per button, and buttons out of range are never held.
    return button >= 0 && button < kButtonCount && (m_held & (1u << button)) != 0;
}

bool CUIUserBtnManager::OnButtonDown(int index)
{
    const int button = ButtonOfIndex(index);
    CUIUserBtnHandler* handler = GetHandler(button);
    if (handler == nullptr) {
        return false;
    }
    // The bit is set before OnPress, so the handler already sees its button as held.
    m_held |= 1u << button;
    return handler->OnPress();
}

bool CUIUserBtnManager::OnButtonUp(int index)
{
    const int button = ButtonOfIndex(index);
    CUIUserBtnHandler* handler = GetHandler(button);
    if (handler == nullptr) {
        return false;
    }
    m_held &= ~(1u << button);
    return handler->OnRelease();
}

void CUIUserBtnManager::OnShiftChanged()
{
    for (int i = 0; i < kButtonCount; ++i) {
        if (CUIUserBtnHandler* handler = GetHandler(i); handler != nullptr && IsHeld(i)) {
            (void)handler->OnRelease();
        }
    }
    RefreshLeds();
    // The held set is cleared last, so handlers asked during OnRelease and the LED refresh still
    // see their buttons held.
    m_held = 0;
}

void CUIUserBtnManager::RefreshLeds()
{
    for (auto& handler : m_handlers) {
        if (handler != nullptr) {
            handler->UpdateLed();
        }
    }
}
