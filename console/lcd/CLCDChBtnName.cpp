/*
 * Ties a channel button to a name listener and a drawer. Load reads the channel kind and then the
 * index as signed bytes, in the order WriteChannel writes them, and sets them silently, discarding
 * the result. Draw passes the port, the button and the listener to the drawer.
 */
#include "console/lcd/CLCDChBtnName.h"

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStream.h"
#include "console/lcd/CLCDDrawForChBtn.h"

CLCDChBtnName::CLCDChBtnName(CHMIPane* button) : m_name(button), m_drawer(&LCDChBtnDrawers().grpChName) {}

void CLCDChBtnName::Load(CDataStream& stream)
{
    const int kind = HMIReadS8(stream);
    const int index = HMIReadS8(stream);
    (void)m_name.SetSilent(kind, index);
}

void CLCDChBtnName::WriteChannel(CHMILayoutBuilder& builder, std::int8_t kind, std::int8_t index)
{
    builder.S8(kind).S8(index);
}

void CLCDChBtnName::Draw(CHMIGraphPort& port, CHMIPane& button) const
{
    m_drawer->Draw(port, button, m_name);
}

void CLCDChBtnName::SetDrawer(const CLCDDrawForChBtn* drawer) noexcept
{
    // A null drawer restores the group-and-name drawer, so m_drawer is never null and GetDrawer
    // may dereference it.
    m_drawer = drawer != nullptr ? drawer : &LCDChBtnDrawers().grpChName;
}
