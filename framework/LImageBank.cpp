/*
 * A bank of numbered images kept in eight lists and loaded when first looked up. Find answers only
 * entries that have pixels or can load them. Get always answers an entry, creating an empty plain
 * one when nothing loads. The bank deletes every entry when it is destroyed.
 */
#include "framework/LImageBank.h"

#include "framework/LDataStream.h"
#include "framework/LGraphPort.h"
#include "platform/Resources.h"

#include <filesystem>

LImageData::LImageData(int32_t number, const char* fileName) : m_number(number), m_fileName(fileName ? fileName : "")
{
}

LImageData::~LImageData() = default;

bool LImageData::Load(const std::string&) { return false; }

void LImageData::DrawPart(LGraphPort& port, const LRect& destination, const LRect* source)
{
    LCGImage& image = GetImage();
    const LRect all{0, 0, image.GetWidth(), image.GetHeight()};
    port.DrawImageRect(image, source ? *source : all, destination);
}

void LImageData::DrawAt(LGraphPort& port, const LRect* source, const LPoint* at)
{
    LCGImage& image = GetImage();
    const LRect s = source ? *source : LRect{0, 0, image.GetWidth(), image.GetHeight()};
    const LPoint p = at ? *at : LPoint{};
    port.DrawImageRect(image, s, LRect::FromSize(p.x, p.y, s.Width(), s.Height()));
}

bool LImageDataRGB::Load(const std::string& folder)
{
    // A resource name never leaves the resources folder.
    const std::filesystem::path name(GetFileName().c_str());
    if (name.empty() || name.is_absolute()) return false;
    // Any ".." component is refused, even in a path such as "a/../b.png" that would stay inside
    // the folder.
    for (const auto& part : name)
        if (part == "..") return false;
    return LoadFile((std::filesystem::path(folder) / name).string());
}

LImageBank::LImageBank() : LImageBank(platform::ResourceDirectory()) {}
LImageBank::LImageBank(std::string folder) : m_folder(std::move(folder)) {}

LImageBank::~LImageBank()
{
    for (auto& list : m_lists) {
        while (LImageData* entry = list.PopFront()) delete entry;
    }
}

void LImageBank::Register(int32_t number, const char* fileName, bool plain)
{
    if (Find(number)) return;
    auto& list = ListOf(number);
    // A plain entry is the base type, whose Load always fails.
    LImageData* entry = plain ? new LImageData(number, fileName) : new LImageDataRGB(number, fileName);
    list.Append(entry);
}

LImageData* LImageBank::Find(int32_t number)
{
    // Takes the first entry with this number in its list, for example list 5 for number 13.
    // Loading is retried on every look-up until the image has pixels.
    LImageData* entry = ListOf(number).FindIf([number](const LImageData& e) { return e.GetNumber() == number; });
    if (!entry) return nullptr;
    if (entry->GetImage().HasPixels() || entry->Load(m_folder)) return entry;
    return nullptr;
}

LImageData& LImageBank::Get(int32_t number)
{
    if (LImageData* entry = Find(number)) return *entry;
    // One empty stand-in per number, made at the first failed look-up.
    auto& list = ListOf(number);
    LImageData* standIn = list.FindIf([number](const LImageData& e) {
        // Matches only an entry this method creates: same number, no file name and the plain type.
        // A registered RGB entry that failed to load is never taken.
        return e.GetNumber() == number && e.GetFileName().GetLength() == 0 && dynamic_cast<const LImageDataRGB*>(&e) == nullptr;
    });
    if (standIn) return *standIn;
    auto* entry = new LImageData(number, nullptr);
    list.Append(entry);
    return *entry;
}

void LImageDataRef::Read(LDataStream& stream, LImageBank& bank)
{
    uint8_t b[4] = {};
    (void)stream.ReadAll(b, 4);
    // Little-endian: bytes 01 02 00 00 give 513, and FF FF FF FF gives -1.
    const auto number = static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                                             static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
    Bind(bank, number);
}
