// A library entry the console sent, once its message is complete, handed to
// the library of its kind as the main frame hands it: through the link's
// own parser and the link's library store into the library managers (or,
// while a console-to-computer transfer holds its command, buffered by the
// synchronisation manager and written when the transfer ends). Then the
// entry is used as a stored one is: decoded, its name and date read, sent
// back to the console, and cleared again.
//
// Input: byte 0 the kind (library id, 64 the current mix, 66 and 68 the
// racks), bytes 1-2 the entry (7 bits each), byte 3 flags (bit 0 an empty
// entry, bit 1 locked, bit 2 during a transfer from the console), bytes 4-5
// the format word, the rest the entry's data as the console stores it.

#include "app/CEmuConsoleSystem.h"
#include "app/CKQApplication.h"
#include "app/bridge/EmuBridge.h"
#include "app/link/CConsoleLink.h"
#include "console/library/CLibManager.h"
#include "console/library/CPrmSyncManager.h"
#include "console/link/LibMsgFrames.h"
#include "fuzz/FuzzApplication.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int kConsoleParty = 1;
constexpr std::size_t kFixed = 6;

// The stored entry used as the screens, the project file and the link use it.
void UseStoredEntry(CConsoleLink& link, int kind, int entry)
{
    CLibManager* manager = CLibManager::Find(kind);
    if (manager == nullptr || !manager->IsValidEntry(entry) || !manager->GetData().Exists(entry)) {
        return;
    }
    std::vector<std::uint8_t> record(static_cast<std::size_t>(manager->GetData().RecordSize()));
    (void)manager->ReadEntry(entry, record);
    std::array<char, 64> name{};
    (void)manager->GetData().ReadName(entry, name, true);
    std::uint32_t date = 0;
    (void)manager->GetData().GetDate(entry, date);
    std::vector<std::uint8_t> raw;
    (void)manager->GetRawEntry(entry, raw);
    (void)link.SendLibEntry(kind, entry);
    if (manager->GetData().IsLocked(entry)) {
        (void)manager->Lock(entry, false);
    }
    (void)manager->Clear(entry);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kFixed) return 0;
    fuzz::FuzzApplication& fuzzApp = fuzz::FuzzApplication::Get();
    CConsoleLink& link = fuzzApp.App().GetConsole().GetLink();
    const int kind = data[0] & 0x7F;
    const int entry = (data[1] & 0x7F) << 7 | (data[2] & 0x7F);
    const bool empty = (data[3] & 1) != 0;
    const bool locked = (data[3] & 2) != 0;
    const bool held = (data[3] & 4) != 0;
    const auto format = static_cast<std::uint16_t>(data[4] << 8 | data[5]);
    const std::span<const std::uint8_t> body(data + kFixed, size - kFixed);

    libmsg::Bytes message;
    if (empty) {
        message = libmsg::EmptyEntryHeader(entry);
    } else {
        const libmsg::Bytes packed = libmsg::Pack8to7(body);
        message = libmsg::EntryHeader(entry, format, locked, static_cast<std::uint32_t>(packed.size()));
        message.insert(message.end(), packed.begin(), packed.end());
    }
    const std::unique_ptr<CEmuMsgParser> parser = link.NewLibMsgParser();
    if (parser->Feed(kind, 0, message.data(), static_cast<std::int32_t>(message.size())) != CEmuMsgParser::kComplete) {
        return 0;
    }
    CPrmSyncManager* sync = held ? GetPrmSyncManager() : nullptr;
    if (sync != nullptr) {
        sync->Open(kConsoleParty, CPrmSyncManager::kFlagWithCommand);
    }
    EmuApplyLibEdit(parser.get());
    if (sync != nullptr) {
        // The end of the transfer: what was buffered is written.
        sync->Run();
        sync->CloseIfIdle();
    }
    fuzzApp.RunPending();
    UseStoredEntry(link, parser->GetLibKind(), parser->GetEntry());
    fuzzApp.RunPending();
    fuzzApp.DropOutput();
    return 0;
}
