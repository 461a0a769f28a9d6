#include "console/project/CXNPJLibPackPrm.h"

#include "console/params/PrmImageDefaults.h"
#include "console/project/CXNPJConvInfoPrm.h"
#include "console/project/CXNPJFieldConv.h"
#include "console/project/CXNPJLibEntryCache.h"
#include "console/project/CXNPJLibEntryTree.h"
#include "console/runtime/BigEndian.h"
#include "console/runtime/CDataStreamBuffer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <limits>

namespace project {

namespace {

constexpr std::uint8_t kInfoFields[] = {4, 1, 3};
constexpr char kSceneWord[] = "Scene";
// A kept read: how far it went (host order), the EQ answer, the parts.
constexpr std::size_t kReadConsumed = 0;
constexpr std::size_t kReadTaken = 4;
constexpr std::size_t kReadParts = 5;

// Whether a section missing from an entry is forgiven is asked up to the
// root. Under the project's "INFO" the answer rests on the file's version,
// revision and creator alone; under another root nothing tells what it
// rests on.
const CXNPJConvInfoPrm* RulesRoot(const CXNPJPrm& section)
{
    const CXNPJPrm* root = &section;
    while (root->GetParent() != nullptr) {
        root = root->GetParent();
    }
    return dynamic_cast<const CXNPJConvInfoPrm*>(root);
}

} // namespace

// ---- INFO -----------------------------------------------------------------------

CXNPJLibInfoPrm::CXNPJLibInfoPrm(CXNPJPrm* parent) : CXNPJRecordPrm(parent, "INFO", kInfoFields) {}

std::uint32_t CXNPJLibInfoPrm::GetDate() { return static_cast<std::uint32_t>(LoadHost(GetRecord(), 4)); }

void CXNPJLibInfoPrm::SetDate(std::uint32_t date) { StoreHost(GetRecord(), 4, static_cast<std::int32_t>(date)); }

// ---- the probe ------------------------------------------------------------------

std::int32_t CXNPJLibPrm::ReadPayload(CXNPJDataStreamChunk& chunk)
{
    return chunk.ReadU16BE(m_index) ? kReadDone : chunk.GetResult();
}

bool CXNPJLibPrm::WritePayload(CXNPJDataStreamChunk& chunk) { return chunk.WriteU16BE(m_index); }

// ---- the entry converter --------------------------------------------------------

CXNPJConvLibPrm::CXNPJConvLibPrm(
    CXNPJConvLibPackPrm& pack, CProjectLibrary& library, const SProjectState& base, bool online)
    : CXNPJLibPrm(&pack), m_pack(pack), m_library(library),
      m_name(this, static_cast<std::uint8_t>(pack.GetKind().nameLength)), m_info(this),
      m_tree(std::make_unique<CXNPJLibEntryTree>(pack.GetKind(), *this, base, online)),
      m_record(static_cast<std::size_t>(pack.GetKind().recordSize), 0)
{}

CXNPJConvLibPrm::~CXNPJConvLibPrm() = default;

void CXNPJConvLibPrm::Renew(const SProjectState& base)
{
    m_tree->Rebase(base);
    m_name.Clear();
    m_info.Clear();
    Bind(0);
    m_body = {};
    m_decoded = false;
    m_converted = nullptr;
    m_contextTaken = false;
    m_cacheBroken = false;
    m_readTaken = 0;
    m_readBytes = {};
    m_readContextTaken = false;
}

// A read or write of the entry clears its name first, and a write lays its
// parts, so neither is laid here: a read that reaches no data takes the
// default parts as they are.
void CXNPJConvLibPrm::Bind(int n)
{
    m_index = static_cast<std::uint16_t>(n);
    m_parts = EParts::kDefault;
    m_keptParts = {};
}

void CXNPJConvLibPrm::LoadDefaultEntry()
{
    const bool scene = m_pack.GetKind().recall;
    const std::string name = scene ? m_pack.DefaultSceneName() : m_library.GetName(m_index);
    CopyTextToName(m_name, name.c_str());
    m_tree->Load(m_tree->GetDefaultRecord());
    m_parts = EParts::kTree;
}

void CXNPJConvLibPrm::LayParts()
{
    if (m_parts == EParts::kTree) {
        return;
    }
    m_tree->Load(m_tree->GetDefaultRecord());
    if (m_parts == EParts::kKept) {
        m_tree->PutParts(m_keptParts);
    }
    m_parts = EParts::kTree;
    m_keptParts = {};
}

void CXNPJConvLibPrm::SetDefaults()
{
    m_name.Clear();
    m_info.Clear();
}

CXNPJLibEntryCache* CXNPJConvLibPrm::SaveCache()
{
    CXNPJLibEntryCache* cache = m_library.GetSaveCache();
    if (cache == nullptr || m_cacheBroken) {
        return nullptr;
    }
    // A context the cache already holds is found in place; only another
    // one is laid.
    if (!m_contextTaken) {
        if (const std::span<const std::uint8_t> kept = cache->GetContext(); kept.empty() || !m_tree->HasContext(kept)) {
            m_tree->GetContext(m_context);
            cache->Use(m_context);
        }
        m_contextTaken = true;
    }
    return cache;
}

void CXNPJConvLibPrm::ExportRecord()
{
    m_body = m_library.GetStoredBody(m_index);
    CXNPJLibEntryCache* cache = SaveCache();
    m_converted = cache != nullptr && !m_body.empty() ? cache->Find(m_body) : nullptr;
    m_decoded = m_converted != nullptr;
    if (m_converted == nullptr) {
        // A stored entry leaves the bytes of the parts it does not carry as
        // they were: they start cleared for every entry, so no entry takes
        // the values of the one written before it. An entry that cannot be
        // decoded goes out as a default entry.
        std::fill(m_record.begin(), m_record.end(), std::uint8_t{0});
        if (!m_library.ReadEntry(m_index, m_record)) {
            LoadDefaultEntry();
            return;
        }
        m_decoded = true;
        m_tree->Load(m_record);
        m_parts = EParts::kTree;
    }
    CopyTextToName(m_name, m_library.GetName(m_index).c_str());
    m_info.SetDate(m_library.GetDate(m_index));
    m_info.SetLocked(m_library.IsLocked(m_index));
}

void CXNPJConvLibPrm::ImportRecord()
{
    // The record is made where the entry keeps it, straight from wherever
    // the parts stand.
    SProjectLibEntry entry;
    std::vector<std::uint8_t>& record = entry.record;
    const std::span<const std::uint8_t> defaults = m_tree->GetDefaultRecord();
    switch (m_parts) {
    case EParts::kDefault: record.assign(defaults.begin(), defaults.end()); break;
    case EParts::kKept: m_tree->StoreParts(m_keptParts, record); break;
    case EParts::kTree:
        record.assign(defaults.size(), 0);
        m_tree->Store(record);
        break;
    }
    if (!m_tree->Accepts(record)) {
        return;
    }
    entry.index = m_index;
    entry.name.assign(m_name.GetData(), m_name.GetCount());
    if (m_pack.GetKind().recall) {
        std::copy(entry.name.begin(), entry.name.end(), record.begin() + kSceneNameOffset);
    }
    entry.date = m_info.GetDate();
    entry.locked = m_info.IsLocked();
    m_pack.TakeEntry(std::move(entry));
}

std::int32_t CXNPJConvLibPrm::ReadChunk(CDataStreamRW& stream)
{
    const std::int32_t result = CXNPJPrm::ReadChunk(stream);
    if (result != kReadDone && OnChildResult(result, this)) {
        (void)stream.ClearResult();
        return kReadDone;
    }
    return result;
}

std::int32_t CXNPJConvLibPrm::ReadPayload(CXNPJDataStreamChunk& chunk)
{
    if (!chunk.ReadU16BE(m_index)) {
        return chunk.GetResult();
    }
    // Name, date and data in any order; the section behind the data after it.
    chunk.SetMark();
    for (CXNPJPrm* child : {static_cast<CXNPJPrm*>(&m_name), static_cast<CXNPJPrm*>(&m_info)}) {
        const std::int32_t result = ReadChild(child, chunk);
        if (result != kReadDone) {
            return result;
        }
    }
    return ReadData(chunk);
}

std::int32_t CXNPJConvLibPrm::ReadDataSections(CXNPJDataStreamChunk& chunk)
{
    LayParts();
    const std::int32_t result = ReadChild(m_tree->GetData(), chunk);
    return result != kReadDone ? result : ReadChildOnce(m_tree->GetExtra(), chunk);
}

std::int32_t CXNPJConvLibPrm::ReadData(CXNPJDataStreamChunk& chunk)
{
    CXNPJLibEntryCache* cache = m_library.GetReadCache();
    if (cache == nullptr) {
        return ReadDataSections(chunk);
    }
    // Every entry of a pack starts from the kind's default parts, so a read
    // is a function of its bytes, the EQ answer before it and the context.
    if (!m_readContextTaken) {
        (void)UseReadContext(*cache);
        m_readContextTaken = true;
    }
    const std::uint32_t from = chunk.GetPosition();
    const bool keyed = TakeReadKey(chunk);
    if (const std::vector<std::uint8_t>* kept = keyed ? cache->Find(ReadKeyTaken(), m_readBytes) : nullptr) {
        return ReplayRead(*kept, chunk);
    }
    const std::int32_t result = ReadDataSections(chunk);
    const bool sameContext = UseReadContext(*cache);
    if (keyed && sameContext && result == kReadDone && chunk.GetPosition() >= from) {
        KeepRead(*cache, chunk.GetPosition() - from);
    }
    return result;
}

namespace {

// The rules that judge missing sections, as a read context ends with them.
constexpr std::size_t kJudgedSize = 6;
std::array<std::uint8_t, kJudgedSize> Judged(const CXNPJConvInfoPrm& rules)
{
    std::array<std::uint8_t, kJudgedSize> judged{};
    big_endian::Store16(judged.data(), rules.GetFileVersion());
    big_endian::Store16(judged.data() + 2, rules.GetFileRevision());
    judged[4] = rules.IsWrittenByProgram() ? 1 : 0;
    judged[5] = rules.IsModelMatch() ? 1 : 0;
    return judged;
}

} // namespace

void CXNPJConvLibPrm::GetReadContext(std::vector<std::uint8_t>& context) const
{
    m_tree->GetContext(context);
    if (const CXNPJConvInfoPrm* rules = RulesRoot(*this)) {
        const std::array<std::uint8_t, kJudgedSize> judged = Judged(*rules);
        context.insert(context.end(), judged.begin(), judged.end());
    }
}

bool CXNPJConvLibPrm::HasReadContext(std::span<const std::uint8_t> context) const
{
    const CXNPJConvInfoPrm* rules = RulesRoot(*this);
    if (rules == nullptr) {
        return m_tree->HasContext(context);
    }
    if (context.size() < kJudgedSize) {
        return false;
    }
    const std::array<std::uint8_t, kJudgedSize> judged = Judged(*rules);
    return std::equal(judged.begin(), judged.end(), context.end() - kJudgedSize)
        && m_tree->HasContext(context.first(context.size() - kJudgedSize));
}

bool CXNPJConvLibPrm::UseReadContext(CXNPJLibEntryCache& cache)
{
    if (const std::span<const std::uint8_t> kept = cache.GetContext(); !kept.empty() && HasReadContext(kept)) {
        return true;
    }
    GetReadContext(m_check);
    return cache.Use(m_check);
}

bool CXNPJConvLibPrm::TakeReadKey(CXNPJDataStreamChunk& chunk)
{
    const std::int64_t rest = chunk.GetRemaining();
    if (!chunk.IsSuccess() || rest < CDataStreamChunk::kHeaderSize
        || rest > std::numeric_limits<std::int32_t>::max()) {
        return false;
    }
    // The key is the EQ answer and the bytes, looked at where they stand
    // when the chunk lies in memory, else copied.
    m_readTaken = m_tree->GetBandsTaken() ? 1 : 0;
    const auto n = static_cast<std::int32_t>(rest);
    bool read = true;
    if (const std::uint8_t* bytes = chunk.PeekDirect(n)) {
        m_readBytes = std::span<const std::uint8_t>(bytes, static_cast<std::size_t>(n));
    } else {
        const std::uint32_t from = chunk.GetPosition();
        m_readKey.resize(static_cast<std::size_t>(n));
        read = chunk.ReadExact(m_readKey.data(), n) == n;
        (void)chunk.ClearResult();
        if (!chunk.SeekTo(from)) {
            return false;
        }
        m_readBytes = m_readKey;
    }
    // The data chunk found right here, whole and with its version bytes, so
    // that its search never goes back to the bytes before.
    const std::uint8_t* header = m_readBytes.data();
    const std::uint32_t size = big_endian::Load32(header + 4);
    return read && big_endian::Load32(header) == CDataStreamChunk::PackTag(m_tree->GetDataTag())
        && size >= CXNPJDataStreamChunk::kVersionSize && size <= rest - CDataStreamChunk::kHeaderSize;
}

std::int32_t CXNPJConvLibPrm::ReplayRead(std::span<const std::uint8_t> kept, CXNPJDataStreamChunk& chunk)
{
    std::uint32_t consumed = 0;
    std::memcpy(&consumed, kept.data() + kReadConsumed, sizeof consumed);
    m_tree->SetBandsTaken(kept[kReadTaken] != 0);
    // Parts over the default ones stay where the cache keeps them: the
    // record is made from them without laying them into the image and
    // taking them out again. The entry's import follows before the cache
    // changes.
    const std::span<const std::uint8_t> parts = kept.subspan(kReadParts);
    if (m_parts == EParts::kDefault) {
        m_keptParts = parts;
        m_parts = EParts::kKept;
    } else {
        LayParts();
        m_tree->PutParts(parts);
    }
    return chunk.Skip(static_cast<std::int32_t>(consumed)) ? kReadDone : chunk.GetResult();
}

void CXNPJConvLibPrm::KeepRead(CXNPJLibEntryCache& cache, std::uint32_t consumed)
{
    m_tree->TakeParts(m_readValue);
    m_readValue.insert(m_readValue.begin(), kReadParts, 0);
    std::memcpy(m_readValue.data() + kReadConsumed, &consumed, sizeof consumed);
    m_readValue[kReadTaken] = m_tree->GetBandsTaken() ? 1 : 0;
    cache.Keep(ReadKeyTaken(), m_readBytes, m_readValue);
}

bool CXNPJConvLibPrm::WritePayload(CXNPJDataStreamChunk& chunk)
{
    return chunk.WriteU16BE(m_index) && WriteSection(m_name, chunk) && WriteSection(m_info, chunk) && WriteData(chunk);
}

bool CXNPJConvLibPrm::WriteData(CXNPJDataStreamChunk& chunk)
{
    const auto put = [&chunk](std::span<const std::uint8_t> bytes) {
        return chunk.WriteAll(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    };
    if (m_converted != nullptr) {
        return put(*m_converted);
    }
    LayParts();
    CXNPJLibEntryCache* cache = SaveCache();
    if (cache == nullptr) {
        return WriteChild(m_tree->GetData(), chunk) && WriteChild(m_tree->GetExtra(), chunk);
    }
    // Converted aside, so that the bytes can be kept; they are kept only
    // when the conversion read nothing but the entry's parts and the
    // context, which it must then have left as it found it.
    CDataStreamBuffer aside;
    if (!aside.BeginWrite() || !WriteChild(m_tree->GetData(), aside) || !WriteChild(m_tree->GetExtra(), aside)) {
        return false;
    }
    const std::span<const std::uint8_t> bytes(aside.GetData(), aside.GetLength());
    if (!m_tree->HasContext(cache->GetContext())) {
        cache->Clear();
        m_cacheBroken = true;
    } else if (m_decoded && !m_body.empty()) {
        cache->Keep(m_body, bytes);
    }
    return put(bytes);
}

// ---- the pack -------------------------------------------------------------------

CXNPJConvLibPackPrm::CXNPJConvLibPackPrm(
    CXNPJPrm* parent, const SXNPJLibKind& kind, CProjectLibrary* library, const SProjectState& base, bool online)
    : CXNPJPrm(parent, kind.tag), m_kind(kind), m_library(library), m_base(base), m_online(online)
{}

CXNPJConvLibPackPrm::~CXNPJConvLibPackPrm() = default;

void CXNPJConvLibPackPrm::Bind(CProjectLibrary* library)
{
    // The entry converter is bound to its library: another library takes a
    // new one.
    if (m_entry != nullptr && &m_entry->GetLibrary() != library) {
        m_entry.reset();
    }
    m_entryRenewed = false;
    m_library = library;
    m_entries.clear();
    m_highestIndex = 0;
    m_read = false;
}

void CXNPJConvLibPackPrm::Release()
{
    m_library = nullptr;
    m_entries.clear();
    m_highestIndex = 0;
    m_read = false;
}

CXNPJConvLibPrm& CXNPJConvLibPackPrm::Entry()
{
    if (m_entry == nullptr) {
        m_entry = std::make_unique<CXNPJConvLibPrm>(*this, *m_library, m_base, m_online);
    } else if (!m_entryRenewed) {
        m_entry->Renew(m_base);
    }
    m_entryRenewed = true;
    return *m_entry;
}

int CXNPJConvLibPackPrm::Capacity() const { return m_library != nullptr ? m_library->Count() : m_kind.entries; }

std::string CXNPJConvLibPackPrm::DefaultSceneName() const
{
    const std::uint8_t* current = m_base.console + prm::kImageSceneInfoOffset;
    const auto number = static_cast<std::int16_t>(LoadHost(current + prm::kSceneEntryNumberOffset, -2));
    const std::string name(reinterpret_cast<const char*>(current), static_cast<std::size_t>(m_kind.nameLength));
    if (number < 0 || name.find_first_not_of(std::string(" \0", 2)) == std::string::npos) {
        return kSceneWord;
    }
    return name.substr(0, name.find('\0'));
}

void CXNPJConvLibPackPrm::TakeEntry(SProjectLibEntry entry)
{
    // A second entry of one index replaces the first. Entries come in the
    // order of their indexes: one past every index taken is new.
    if (m_entries.empty() || entry.index > m_highestIndex) {
        m_highestIndex = entry.index;
        m_entries.push_back(std::move(entry));
        return;
    }
    const auto same = std::find_if(
        m_entries.begin(), m_entries.end(), [&](const SProjectLibEntry& e) { return e.index == entry.index; });
    if (same != m_entries.end()) {
        *same = std::move(entry);
    } else {
        m_entries.push_back(std::move(entry));
    }
}

bool CXNPJConvLibPackPrm::WritePayload(CXNPJDataStreamChunk& chunk)
{
    const int capacity = Capacity();
    if (!chunk.WriteU16BE(static_cast<std::uint16_t>(capacity))) {
        return false;
    }
    chunk.SetMark();
    if (!chunk.WriteU16BE(0)) {
        return false;
    }
    std::uint16_t written = 0;
    for (int n = m_library != nullptr ? m_library->NextStored(0) : capacity; n < capacity;
         n = m_library->NextStored(n + 1)) {
        CXNPJConvLibPrm& entry = Entry();
        entry.Bind(n);
        if (!WriteSection(entry, chunk)) {
            return false;
        }
        ++written;
        if (m_countWrites && m_progress != nullptr) {
            m_progress->Step();
        }
    }
    if (written == 0) {
        return true;
    }
    // The count goes where its placeholder stands; the chunk keeps its end.
    const std::uint32_t end = chunk.GetPosition();
    chunk.SeekToMark();
    return chunk.WriteU16BE(written) && chunk.SeekTo(end);
}

std::int32_t CXNPJConvLibPackPrm::ReadPayload(CXNPJDataStreamChunk& chunk)
{
    std::uint16_t capacity = 0;
    std::uint16_t count = 0;
    if (!chunk.ReadU16BE(capacity) || !chunk.ReadU16BE(count)) {
        return chunk.GetResult();
    }
    m_entries.clear();
    m_read = m_library != nullptr;
    if (m_library == nullptr) {
        return kReadDone;
    }
    // Reads are kept from one load to the next under the rules that judged
    // their missing sections (they join the reads' context); where those
    // rules are not known, for this pack's read only.
    CXNPJLibEntryCache* reads = RulesRoot(*this) == nullptr ? m_library->GetReadCache() : nullptr;
    if (reads != nullptr) {
        reads->Clear();
    }
    // No pack holds more entries than its library.
    const int entries = std::min<int>(count, m_library->Count());
    if (m_progress != nullptr) {
        m_progress->BeginSteps(entries);
    }
    const std::int32_t result = ReadEntries(chunk, entries);
    if (reads != nullptr) {
        reads->Clear();
    }
    if (m_progress != nullptr) {
        m_progress->EndSteps();
    }
    if (result != kReadDone) {
        m_read = false;
        m_entries.clear();
    }
    return result;
}

std::int32_t CXNPJConvLibPackPrm::ReadEntries(CXNPJDataStreamChunk& chunk, int count)
{
    for (int i = 0; i < count; ++i) {
        chunk.SetMark();
        CXNPJLibPrm probe(this);
        const std::int32_t found = ReadSection(probe, chunk);
        (void)chunk.ClearResult();
        if (found != kReadDone) {
            // A missing entry that the chain forgives ends the pack with what was read.
            return OnChildResult(found, &probe) ? kReadDone : found;
        }
        // An index the library does not have is passed over.
        if (probe.GetIndex() >= m_library->Count()) {
            continue;
        }
        CXNPJConvLibPrm& entry = Entry();
        entry.Bind(probe.GetIndex());
        chunk.SeekToMark();
        const std::int32_t result = ReadChildOnce(&entry, chunk);
        if (result != kReadDone) {
            return result;
        }
        if (m_progress != nullptr) {
            m_progress->Step();
        }
    }
    return kReadDone;
}

} // namespace project
