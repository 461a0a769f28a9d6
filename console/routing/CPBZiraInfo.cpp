/*
 * Forwards each question to the port's CZiraInfo record and keeps one view per port, each built on
 * first use around the record GetZiraInfo returns for that port.
 */
#include "console/routing/CPBZiraInfo.h"

#include "console/stage/CZiraInfoPrms.h"

std::uint8_t CPBZiraInfo::GetModelCode() const noexcept { return m_record.GetModelCode(); }
std::int32_t CPBZiraInfo::GetInputCount() const noexcept { return m_record.GetInputCount(); }
std::int32_t CPBZiraInfo::GetOutputCount() const noexcept { return m_record.GetOutputCount(); }
std::int32_t CPBZiraInfo::GetPort() const noexcept { return m_record.GetPort(); }

CPBZiraInfo& GetPBZiraInfo(std::int32_t port) noexcept
{
    static CPBZiraInfo portA{GetZiraInfo(CZiraInfo::kPortA)};
    static CPBZiraInfo portB{GetZiraInfo(CZiraInfo::kPortB)};
    // Any number other than port A gets port B's view.
    return port == CZiraInfo::kPortA ? portA : portB;
}
