/*
 * Hands a pressed key code to the stored callback, either for one code or for an inclusive range
 * of codes.
 */
#include "console/surface/CUIActionKeyHandler.h"

bool CUIActionKeyHandler::OnOwnKey() { return Call(GetKeyCode()); }

bool CUIActionRangeKeyHandler::OnKeyDown(std::int32_t code)
{
    return code >= GetKeyCode() && code <= m_highest && Call(code);
}
