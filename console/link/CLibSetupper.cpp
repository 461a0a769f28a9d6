/*
 * Implements the setuppers that fill one library message. Each Prepare reads from its own source:
 * a library manager's stored entry, the live rack or scene, a ZIRA port's unit list, or a KP-9
 * unit's image. It hands the result to SetContent or SetEmpty, and the base keeps that for Data
 * and MakeHeader. Subclasses change the message by overriding Area, GetAddressByte, MakeHeader,
 * TakeForm, PrepareData or ReadContent. MakeHeader reflects the empty flag, lock state and format
 * that Prepare sets, so Prepare comes first.
 */
#include "console/link/CLibSetupper.h"

#include "console/kp9/CZKT09Model.h"
#include "console/kp9/ZKT09Image.h"
#include "console/library/CLibDataMemory.h"
#include "console/library/CLibDataScene.h"
#include "console/library/CLibManager.h"
#include "console/link/SysExWire.h"
#include "console/params/CSceneRW.h"
#include "console/runtime/BigEndian.h"
#include "console/stage/CZiraSplitDevInfoManager.h"
#include "console/stage/CZiraSplitUnitInfo.h"

#include <algorithm>

namespace {

// The stored form of an existing entry of a library; false when the entry
// is out of range or unused.
bool ReadStoredEntry(CLibManager& manager, std::int32_t entry, std::vector<std::uint8_t>& form)
{
    // The range check runs before GetRawEntry is called; any result other than kResultOK also
    // gives false.
    return manager.IsValidEntry(entry) && manager.GetRawEntry(entry, form) == lib::kResultOK;
}

// The mix part of a unit's image as the unit takes it.
bool ReadUnitMixPart(const std::uint8_t* image, std::vector<std::uint8_t>& data)
{
    // Copies the first kMixPartSize bytes of the image, and the result of InitZKT09MixPart on that
    // copy decides success.
    data.assign(image, image + zkt09::kMixPartSize);
    return InitZKT09MixPart(data.data(), zkt09::kModeBulk);
}

} // namespace

// ------------------------------------------------------------------ base

std::uint8_t CLibSetupper::GetAddressByte(int i) const
{
    // Bytes 2, 3 and any other index are 0, and the kind keeps only its low seven bits.
    switch (i) {
    case 0: return Area();
    case 1: return static_cast<std::uint8_t>(m_kind & 0x7F);
    default: return 0;
    }
}

std::int32_t CLibSetupper::GetAddress() const
{
    std::int32_t packed = 0;
    // Each byte is masked below 0x80 and shifted in from the top; for example, area 0x24 with kind
    // 5 gives 0x24050000.
    for (int i = 0; i < 4; ++i) packed = packed << 8 | (GetAddressByte(i) & 0x7F);
    return packed;
}

libmsg::Bytes CLibSetupper::MakeHeader(std::uint32_t packedLength) const
{
    // An unused entry's header takes only the entry number; packedLength is ignored.
    if (m_empty) return libmsg::EmptyEntryHeader(m_entry);
    return libmsg::EntryHeader(m_entry, m_format, m_locked, packedLength);
}

void CLibSetupper::SetContent(std::vector<std::uint8_t> data, bool locked, std::uint16_t format)
{
    m_data = std::move(data);
    m_locked = locked;
    m_format = format;
    // Content and the empty state exclude each other: SetContent clears the flag and SetEmpty sets
    // it.
    m_empty = false;
}

void CLibSetupper::SetEmpty() noexcept
{
    m_data.clear();
    m_locked = false;
    m_format = 0;
    m_empty = true;
}

// ----------------------------------------------------------- entry data

bool CLibSetupperGen::Prepare()
{
    CLibManager* manager = CLibManager::Find(GetKind());
    // A missing manager or an out-of-range entry fails, so nothing is sent. An unused entry still
    // succeeds below and travels as the empty header.
    if (manager == nullptr || !manager->IsValidEntry(GetEntry())) return false;
    std::vector<std::uint8_t> form;
    if (!ReadStoredEntry(*manager, GetEntry(), form)) {
        SetEmpty();
        return true;
    }
    // The lock state comes from the manager's data, and TakeForm decides what part of the form
    // becomes the content.
    return TakeForm(std::move(form), manager->GetData().IsLocked(GetEntry()));
}

bool CLibSetupperGen::TakeForm(std::vector<std::uint8_t> form, bool locked)
{
    SetContent(std::move(form), locked);
    return true;
}

bool CLibCurSetupperGen::Prepare()
{
    constexpr int kEffectLibrary = 2;
    constexpr int kGeqLibrary = 4;
    // The library number is picked before the kind is checked; any kind other than the two racks
    // fails on the next line anyway.
    const int library = GetKind() == libmsg::kKindFxRack ? kEffectLibrary : kGeqLibrary;
    if (GetKind() != libmsg::kKindFxRack && GetKind() != libmsg::kKindGeqRack) return false;
    CLibManager* manager = CLibManager::Find(library);
    if (manager == nullptr) return false;
    // The buffer is zero-filled to the library's record size before Capture fills it for the rack
    // given as the entry.
    std::vector<std::uint8_t> record(static_cast<std::size_t>(manager->GetData().RecordSize()), 0);
    if (!manager->GetData().Capture(record, 0, GetEntry())) return false;
    SetContent(std::move(record));
    return true;
}

bool CLibCurSceneSetupper::Prepare()
{
    if (m_current == nullptr) return false;
    const prm::MixSceneSpan image = m_current->GetImage();
    std::vector<std::uint8_t> data(image.begin(), image.end());
    // Pads with zeros or cuts to kCurrentSceneSize, so the length no longer depends on the image's
    // size.
    data.resize(libmsg::kCurrentSceneSize, 0);
    // The image is followed by the current scene's name and information.
    if (const CLibCurSceneText* text = GetLibCurSceneText()) {
        const std::span<std::uint8_t> bytes(data);
        // Without a text source, the name and information bytes keep what the image or padding
        // left there.
        text->CopyCurSceneText(bytes.subspan<SLibScenePrm::kNameOffset, CLibCurSceneText::kNameSize>(),
                               bytes.subspan<SLibScenePrm::kInfoOffset, SLibScenePrm::kInfoSize>());
    }
    SetContent(std::move(data));
    return true;
}

// ------------------------------------------------------------------ edits

bool CLibEditSetupper::Prepare()
{
    // Delete and clear succeed with empty data. The listed types depend on PrepareData, whose base
    // version fails, so a plain CLibEditSetupper sends only delete and clear.
    switch (m_editType) {
    case libedit::kDelete:
    case libedit::kClear:
        SetContent({});
        return true;
    case libedit::kRename:
    case libedit::kReplace:
    case libedit::kInsert:
    case libedit::kLock:
    case libedit::kReplaceRaw:
    case libedit::kSceneInfo:
        return PrepareData(m_editType);
    default: // the recall notice is the console's own; unknown types do not exist
        return false;
    }
}

libmsg::Bytes CLibEditSetupper::MakeHeader(std::uint32_t packedLength) const
{
    // Unlike the base header, this one carries the edit type and no lock or format.
    return libmsg::EditHeader(GetEntry(), m_editType, packedLength);
}

bool CLibEditSetupperGen::PrepareData(std::int32_t editType)
{
    CLibManager* manager = CLibManager::Find(GetKind());
    if (manager == nullptr || !manager->IsValidEntry(GetEntry())) return false;
    std::vector<std::uint8_t> form;
    // An edit needs an existing entry even for rename and lock, which do not use the form; an
    // unused entry fails here.
    if (!ReadStoredEntry(*manager, GetEntry(), form)) return false;
    CLibData& data = manager->GetData();
    switch (editType) {
    case libedit::kRename: {
        const auto length = static_cast<std::size_t>(data.NameLength());
        // One extra zero byte is left for the terminator, and only the first NameLength bytes are
        // sent; for example, a length of 16 gives a 17-byte buffer and 16 sent bytes.
        std::vector<char> name(length + 1, '\0');
        if (!data.ReadName(GetEntry(), name, false)) return false;
        SetContent(std::vector<std::uint8_t>(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(length)));
        return true;
    }
    case libedit::kLock:
        // Lock carries a single byte: 1 when locked, 0 when not.
        SetContent({static_cast<std::uint8_t>(data.IsLocked(GetEntry()) ? 1 : 0)});
        return true;
    case libedit::kReplace:
    case libedit::kInsert:
    case libedit::kReplaceRaw:
        SetContent(std::move(form));
        return true;
    default:
        return false;
    }
}

bool CLibEditSceneSetupper::PrepareData(std::int32_t editType)
{
    // Every other type takes the library path; scene information instead requires the entry to
    // exist and reads it through GetInfo.
    if (editType != libedit::kSceneInfo) return CLibEditSetupperGen::PrepareData(editType);
    CLibManager* manager = CLibManager::Find(GetKind());
    if (manager == nullptr || !manager->IsValidEntry(GetEntry()) || !manager->GetData().Exists(GetEntry())) return false;
    // The 18 zero bytes are filled by GetInfo; a failed read sends nothing.
    std::vector<std::uint8_t> info(libedit::kSceneInfoSize, 0);
    if (!manager->GetData().GetInfo(GetEntry(), info)) return false;
    SetContent(std::move(info));
    return true;
}

// -------------------------------------------------------------- unit list

bool CZiraUnitListSetupper::Prepare()
{
    // Any model other than 5 fails, so nothing is sent.
    if (m_model != kModelKP9) return false;
    const CZiraSplitUnitInfo& list = GetZiraSplitDevManager(m_port).GetUnitList();
    // One record of kZiraSplitDevWireSize bytes per unit, with unit n starting at n times that
    // size; a count of 0 gives empty data and still succeeds.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(list.GetCount()) * kZiraSplitDevWireSize);
    for (std::int32_t n = 0; n < list.GetCount(); ++n) {
        const std::span<std::uint8_t, kZiraSplitDevWireSize> record(
            out.data() + static_cast<std::size_t>(n) * kZiraSplitDevWireSize, kZiraSplitDevWireSize);
        ZiraSplitDevToWire(*list.At(n), record);
    }
    // The count is kept for MakeHeader, which puts it in the header next to the packed length.
    m_count = list.GetCount();
    SetContent(std::move(out));
    return true;
}

libmsg::Bytes CZiraUnitListSetupper::MakeHeader(std::uint32_t packedLength) const
{
    return libmsg::UnitListHeader(m_count, packedLength);
}

// ------------------------------------------------------------------ KP-9

std::uint8_t CZKT09LibSetupper::GetAddressByte(int i) const
{
    switch (i) {
    // Byte 0 is the port (0 or 1 after the constructor's mask), and byte 1 is 0x10 with the type's
    // low nibble; for example, port 1 with type 3 packs to 0x01130000.
    case 0: return static_cast<std::uint8_t>(m_port);
    case 1: return static_cast<std::uint8_t>(0x10 | (GetKind() & 0x0F));
    default: return 0;
    }
}

const std::uint8_t* CZKT09LibSetupper::UnitImage() const
{
    CZKT09Model* model = GetZKT09Model();
    // With no model or no image the result is null, and Prepare then fails.
    return model != nullptr ? model->Current().GetUnitImage(m_port, m_unit) : nullptr;
}

bool CZKT09LibSetupper::Prepare()
{
    const std::uint8_t* image = UnitImage();
    std::vector<std::uint8_t> data;
    // At least two bytes are needed because the format word is read from them.
    if (image == nullptr || !ReadContent(image, data) || data.size() < 2) return false;
    // The first two bytes are read high byte first; for example, 0x01 0x02 gives 0x0102. The lock
    // flag is always false here.
    const std::uint16_t format = big_endian::Load16(data.data());
    SetContent(std::move(data), false, format);
    return true;
}

bool CZKT09LibCurSceneSetupper::ReadContent(const std::uint8_t* image, std::vector<std::uint8_t>& data) const
{
    return ReadUnitMixPart(image, data);
}

bool CZKT09LibSystemSetupper::ReadContent(const std::uint8_t* image, std::vector<std::uint8_t>& data) const
{
    // The system part is the image from the end of the mix part up to kImageSize.
    data.assign(image + zkt09::kMixPartSize, image + zkt09::kImageSize);
    return InitZKT09SystemPart(data.data(), zkt09::kModeBulk, nullptr);
}

bool CZKT09LibMemoryNameSetupper::Prepare()
{
    // This Prepare skips the unit image entirely; a name must be set with SetName, and
    // kMemoryNameLength bytes are copied from it.
    if (m_name == nullptr) return false;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(m_name);
    std::vector<std::uint8_t> data(bytes, bytes + zkt09::kMemoryNameLength);
    const std::uint16_t format = big_endian::Load16(data.data());
    SetContent(std::move(data), false, format);
    return true;
}

// A name is never read from the image: the memory code hands it over.
bool CZKT09LibMemoryNameSetupper::ReadContent(const std::uint8_t* /*image*/, std::vector<std::uint8_t>& /*data*/) const
{
    return false;
}

bool CZKT09LibMixAndSystemSetupper::ReadContent(const std::uint8_t* image, std::vector<std::uint8_t>& data) const
{
    // The whole image from its start to kImageSize.
    data.assign(image, image + zkt09::kImageSize);
    return InitZKT09UnitImage(data.data(), zkt09::kModeBulk, nullptr);
}

bool CZKT09LibAllMemorySetupper::ReadContent(const std::uint8_t* image, std::vector<std::uint8_t>& data) const
{
    return ReadUnitMixPart(image, data);
}

// ------------------------------------------------------------ information

bool CLibInfoSetupperGen::TakeForm(std::vector<std::uint8_t> form, bool locked)
{
    // A form shorter than the header fails, and Prepare passes that failure on, so nothing is
    // sent.
    if (form.size() < lib::kHeaderSize) return false;
    std::vector<std::uint8_t> info(form.begin(), form.begin() + lib::kHeaderSize);
    // Top-level chunks: id, version, big-endian 16-bit body length, body.
    constexpr std::size_t kChunkHeader = 4;
    int taken = 0;
    // The walk ends when a chunk header no longer fits or InfoChunks matching chunks are taken.
    // Chunks that do not match are skipped by their length; for example, length bytes 0x00 0x05 at
    // at+2 give end = at + 4 + 5.
    for (std::size_t at = lib::kHeaderSize; at + kChunkHeader <= form.size() && taken < InfoChunks();) {
        const std::size_t length = big_endian::Load16(form.data() + at + 2);
        const std::size_t end = at + kChunkHeader + length;
        if (end > form.size()) break; // a damaged length ends the walk
        if (IsInfoChunk(form[at])) {
            info.insert(info.end(), form.begin() + static_cast<std::ptrdiff_t>(at),
                        form.begin() + static_cast<std::ptrdiff_t>(end));
            ++taken;
        }
        at = end;
    }
    // The content is the header bytes followed by each matching chunk whole, chunk header
    // included.
    SetContent(std::move(info), locked);
    return true;
}
