#include "framework/LPopupList.h"

void LPopupMenuItem::AddTo(platform::MyPopupMenuView& menu)
{
    // The native item lives in the menu; its choice comes back here.
    [[maybe_unused]] const platform::MyPopupMenuItem native(menu, m_text.View(), [this] { OnChosen(); });
}
