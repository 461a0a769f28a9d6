/*
 * Applies parsed library messages: each parser's Apply passes what its core decoded to the store
 * or routine that keeps it, and returns at once while the core's kind is negative. The reply
 * parser decodes its own three bytes in Feed, which has to succeed before its Apply does anything.
 */
#include "app/CLibMsgParsers.h"

#include "app/CLinkStores.h"
#include "console/kp9/ZKT09BulkRouting.h"

void CLibMsgParser::Apply()
{
    // Reset first, so a return before the store reads as not stored.
    m_stored = false;
    if (m_libraries == nullptr || m_core.Kind() < 0) return;
    SLinkEntry entry;
    entry.empty = m_core.IsEmptyEntry();
    entry.locked = m_core.IsLocked();
    entry.format = m_core.Format();
    entry.data = m_core.Data();
    m_stored = m_libraries->StoreEntry(m_core.Kind(), m_core.EntryNumber(), entry);
}

void CZiraUnitListMsgParser::Apply()
{
    if (m_units == nullptr || m_core.Kind() < 0) return;
    // Bit 6 of the kind picks the port and its low six bits the model; e.g. kind 0x45 gives port
    // 1, model 5.
    m_units->StoreZiraUnitList((m_core.Kind() >> 6) & 1, m_core.Kind() & 0x3F, m_core.Data(), m_core.EntryNumber());
}

void CZKT09LibMsgParser::Apply()
{
    if (m_core.Kind() < 0) return;
    ApplyZKT09Bulk(m_port & 1, m_unit, m_core.Kind() & 0x0F, m_core.EntryNumber(), m_core.Data(), m_unit);
}

void CZKT09LibReplyMsgParser::Apply()
{
    if (m_type >= 0) ApplyZKT09BulkReply(m_port & 1, m_unit, m_type, m_entry, m_result);
}

int CZKT09LibReplyMsgParser::Feed(std::int32_t part, std::int32_t offset, const std::uint8_t* data, std::int32_t length)
{
    if (offset != 0 || data == nullptr || length < 3) return kNotFinished;
    m_type = part & 0x0F;
    // Two 7-bit bytes make the entry number: 0x01, 0x02 gives 130.
    m_entry = data[0] << 7 | data[1];
    m_result = data[2];
    return kComplete;
}
