/*
 * Implements the memorizer's entry lookup and two layout commands that change a memorizer's
 * current tab while a stream is read. Each command's Create reads its fields in the order its
 * WriteRecord writes them and returns no pane.
 */
#include "console/hmi/CHMIMemorizer.h"

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIWindow.h"

bool CHMIMemorizer::SelectEntry(const CHMILayout* stream) noexcept
{
    for (int i = 0; i < kEntryCount; ++i) {
        // Linear search in table order, so with duplicate entries the first match wins, and a null
        // stream matches the first empty slot.
        if (m_entries[static_cast<std::size_t>(i)] == stream) {
            m_current = i;
            return true;
        }
    }
    return false;
}

CHMIPane* SetMemorizerIndexCmd::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    CHMIMemorizer* memorizer = HMIReadRef<CHMIMemorizer>(stream);
    const std::uint8_t index = HMIReadU8(stream);
    // A null memorizer skips the update, but the index byte has already been read, so the stream
    // position stays in step with what WriteRecord wrote.
    if (memorizer != nullptr) {
        // SetCurrent ignores indexes above 7, so a bad byte leaves the current tab unchanged.
        memorizer->SetCurrent(index);
    }
    return nullptr;
}

void SetMemorizerIndexCmd::WriteRecord(CHMILayoutBuilder& builder, CHMIMemorizer* memorizer, std::uint8_t index)
{
    builder.Ref(memorizer).U8(index);
}

CHMIPane* SelectMemorizerEntryCmd::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    CHMIMemorizer* memorizer = HMIReadRef<CHMIMemorizer>(stream);
    const CHMILayout* entry = HMIReadRef<const CHMILayout>(stream);
    if (memorizer != nullptr) {
        (void)memorizer->SelectEntry(entry);
    }
    return nullptr;
}

void SelectMemorizerEntryCmd::WriteRecord(CHMILayoutBuilder& builder, CHMIMemorizer* memorizer, const CHMILayout* entry)
{
    builder.Ref(memorizer).Ref(entry);
}

bool CUITabWindowMemorizer::OpenTab(int index, CHMIWindow* opener) const
{
    const CHMILayout* entry = GetTabEntry(index);
    return entry != nullptr && OpenWindow(entry, opener) != nullptr;
}
