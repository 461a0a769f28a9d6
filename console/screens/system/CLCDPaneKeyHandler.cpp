/*
 * Pairs one key code with an action for one cursor: the constructor reads both from the record
 * that WriteRecord writes, and OnKeyDown runs the action only while that cursor holds its group's
 * focus.
 */
#include "console/screens/system/CLCDPaneKeyHandler.h"

#include "console/hmi/CHMICrsGroup.h"
#include "console/hmi/CHMICursor.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStream.h"

CLCDPaneKeyHandler::CLCDPaneKeyHandler(CDataStream& stream, CHMIPane* parent)
    : CHMIPane(stream, parent), CHMIKeyHandler(HMIBuildContext().window), m_cursor(HMIBuildContext().cursor),
      m_key(HMIReadS16(stream)), m_action(HMIReadFnRef<Action>(stream))
{
}

void CLCDPaneKeyHandler::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t key,
                                     Action action)
{
    CHMIPane::WriteRecord(builder, x, y);
    // The key must come before the action, because the constructor reads them in this order after
    // the pane's position.
    builder.S16(key).Fn(action);
}

bool CLCDPaneKeyHandler::OnKeyDown(std::int32_t key)
{
    const bool focused = m_cursor != nullptr && m_cursor->GetGroup() != nullptr &&
                         m_cursor->GetGroup()->GetFocused() == m_cursor;
    // A missing cursor or group, another focused cursor, a different key code or no action all
    // answer false, as not handled.
    if (!focused || key != m_key || m_action == nullptr) {
        return false;
    }
    return m_action();
}
