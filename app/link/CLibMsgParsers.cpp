/*
 * Holds the Apply steps of the library parsers, which run once a message has been fully
 * reassembled. Each Apply first checks that its core read a header (a negative kind means none).
 * It then hands the data to the library store, a library manager, the unit stores or the KP-9 bulk
 * functions. The KP-9 reply parser decodes its single frame itself in Feed.
 */
#include "app/link/CLibMsgParsers.h"

#include "app/link/CLinkStores.h"
#include "console/kp9/ZKT09BulkRouting.h"
#include "console/library/CLibManager.h"
#include "console/library/LibEditFromConsole.h"
#include "console/screens/scene/CSceneManager.h"

namespace {

// The console's party and the sub-block of a scene entry's info.
constexpr int kConsoleParty = 1;
constexpr int kEditSceneInfo = 8;

} // namespace

void CLibMsgParser::Apply()
{
    // With no store bound or no header read, nothing is stored.
    if (m_libraries == nullptr || m_core.Kind() < 0) return;
    SLinkEntry entry;
    entry.empty = m_core.IsEmptyEntry();
    entry.locked = m_core.IsLocked();
    entry.format = m_core.Format();
    entry.data = m_core.Data();
    // An entry that cannot be kept is dropped; its acknowledgement is ok all the same.
    (void)m_libraries->StoreEntry(m_core.Kind(), m_core.EntryNumber(), entry);
}

void CLibEditMsgParser::Apply()
{
    // Cleared first, so every early return reports 0.
    m_result = 0;
    CLibManager* manager = m_core.Kind() >= 0 ? CLibManager::Find(m_core.Kind()) : nullptr;
    if (manager == nullptr) return;
    const std::uint16_t origin = lib::ConsoleEditOrigin(kConsoleParty);
    const libmsg::Bytes& data = m_core.Data();
    CSceneManager* scenes = GetSceneManager();
    // Scene-info edits take exactly kInfoSize bytes: shorter data leaves the result at 0, and any
    // extra bytes are ignored.
    if (m_core.EditType() == kEditSceneInfo && manager == scenes) {
        if (data.size() < scene::kInfoSize) return;
        m_result = scenes->SetInfoFromConsole(m_core.EntryNumber(),
                                              std::span<const std::uint8_t, scene::kInfoSize>(data.data(), scene::kInfoSize),
                                              origin);
        return;
    }
    m_result = lib::ApplyEditFromConsole(*manager, m_core.EntryNumber(), m_core.EditType(), data, origin);
}

void CZiraUnitListMsgParser::Apply()
{
    if (m_units == nullptr || m_core.Kind() < 0) return;
    // The kind unpacks as port << 6 | model: kind 0x45 gives port 1, model 5. The entry number is
    // passed as the unit count.
    m_units->StoreZiraUnitList((m_core.Kind() >> 6) & 1, m_core.Kind() & 0x3F, m_core.Data(), m_core.EntryNumber());
}

void CZKT09LibMsgParser::Apply()
{
    if (m_core.Kind() < 0) return;
    // Only the port's low bit is used, and the kind's low nibble is the message type.
    ApplyZKT09Bulk(m_port & 1, m_unit, m_core.Kind() & 0x0F, m_core.EntryNumber(), m_core.Data(), m_unit);
}

void CZKT09LibReplyMsgParser::Apply()
{
    // The type stays -1 until Feed completes, so a parser that was never completed applies
    // nothing.
    if (m_type >= 0) ApplyZKT09BulkReply(m_port & 1, m_unit, m_type, m_entry, m_result);
}

int CZKT09LibReplyMsgParser::Feed(std::int32_t part, std::int32_t offset, const std::uint8_t* data, std::int32_t length)
{
    // Only a first frame (offset 0) of at least 3 bytes completes; anything else keeps waiting.
    if (offset != 0 || data == nullptr || length < 3) return kNotFinished;
    m_type = part & 0x0F;
    // The entry is two 7-bit bytes: 0x01, 0x05 gives 133.
    m_entry = data[0] << 7 | data[1];
    m_result = data[2];
    return kComplete;
}
