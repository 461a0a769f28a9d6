// The console link's receive path as the MIDI input hands it over: the
// parser, the receiver with its recognisers and the routing of the current
// synchronisation state, then on the "main thread" the posted results in
// order: identity replies name the device byte, data sets are split and
// written into the stores that do not send back. Input byte 0 chooses the
// routing (bit 0: a transfer expecting the block 10 00 01 00 and the current
// mix at 20 40 00 00, else online); the rest is MIDI bytes. Library messages
// are reassembled by the parsers the link uses. Anything sent to the console
// is a fault.

#include "app/link/CMidiPortKQ64.h"
#include "console/link/CConsoleSysExReceiver.h"
#include "console/link/CLibMsgParserBase.h"
#include "console/link/CLinkStoreHooks.h"
#include "console/link/ConsoleDataSplit.h"
#include "console/params/CSceneRW.h"
#include "console/params/CSysPrmRW.h"
#include "console/params/PrmImageDefaults.h"
#include "framework/LMidiParser.h"

#include <array>
#include <cstdlib>
#include <deque>
#include <memory>
#include <vector>

namespace {

// Every send is a fault of the receive path.
class ForbiddenSender : public CLinkSendServices {
public:
    void SendConsoleParam(prm::Address, std::int32_t) override { std::abort(); }
    void SendConsoleCommand(prm::Address) override { std::abort(); }
};

struct SPosted {
    std::int32_t message;
    std::intptr_t a;
    std::intptr_t b;
    std::unique_ptr<SLinkDataSet> dataSet;
};

// The main frame's queue.
class QueuePoster : public CLinkPoster {
public:
    bool Post(std::int32_t message, std::intptr_t a, std::intptr_t b) override
    {
        queue.push_back({message, a, b, nullptr});
        return true;
    }
    bool PostDataSet(std::unique_ptr<SLinkDataSet> dataSet) override
    {
        queue.push_back({kMsgDataSet, 0, 0, std::move(dataSet)});
        return true;
    }
    bool PostZiraRecord(std::int32_t port, std::unique_ptr<SLinkZiraRecord>) override
    {
        queue.push_back({kMsgUnitInfo, port, 0, nullptr});
        return true;
    }
    std::deque<SPosted> queue;
};

// The stores a console change is written into, over images of their own.
struct SStores {
    std::array<std::uint8_t, prm::kMixSceneSize> image{};
    std::array<std::uint8_t, prm::kSceneExtrasSize> extras{};
    std::array<std::uint8_t, 264> system{};
    std::array<std::uint8_t, prm::kSys2RecordBytes> system2{};
    CDspSceneRW liveMix{prm::MixSceneSpan(image), extras.data()};
    CPrmSysPrmRW fromConsole{system.data(), system2.data()};
    ForbiddenSender sender;
    CLinkStoreHooks hooks{sender};

    SStores() { hooks.Install(); }

    void Write(prm::Address id, std::int32_t value)
    {
        if (prm::BlockOf(id) == prm::kBlockSys) {
            (void)SetPrmWithFlags(fromConsole, id, value, 13);
        } else {
            (void)SetPrmWithFlags(liveMix, id, value, 15);
        }
    }
};

// The library parsers of the three slots, as the link feeds them.
class ParserHooks : public CLinkReceiveHooks {
public:
    bool FeedLibEntry(std::int32_t packed, const std::uint8_t* data, std::int32_t length) override
    {
        return Feed(library, packed, data, length);
    }
    bool FeedLibEntryAt(std::int32_t, std::int32_t packed, const std::uint8_t* data, std::int32_t length) override
    {
        return Feed(library, packed, data, length);
    }
    bool FeedLibEdit(std::int32_t packed, const std::uint8_t* data, std::int32_t length) override
    {
        return Feed(edit, packed, data, length);
    }
    bool FeedList(std::int32_t packed, const std::uint8_t* data, std::int32_t length) override
    {
        return Feed(list, packed, data, length);
    }
    bool FeedUnitLibrary(std::int32_t, std::int32_t packed, const std::uint8_t* data, std::int32_t length) override
    {
        return Feed(unit, packed, data, length);
    }

    CLibEntryParserCore library;
    CLibEditParserCore edit;
    CUnitListParserCore list;
    CUnitLibParserCore unit;

private:
    static bool Feed(CLibMsgParserBase& parser, std::int32_t packed, const std::uint8_t* data, std::int32_t length)
    {
        const std::int32_t offset = ((packed >> 8) & 0x7F) * 128 + (packed & 0x7F);
        return parser.FeedFrame((packed >> 16) & 0x7F, offset, data, length) != CLibMsgParserBase::kMismatch;
    }
};

SStores& Stores()
{
    static SStores stores;
    return stores;
}

void Drain(QueuePoster& poster, CConsoleSysExReceiver& receiver)
{
    SStores& stores = Stores();
    while (!poster.queue.empty()) {
        SPosted posted = std::move(poster.queue.front());
        poster.queue.pop_front();
        if (posted.message == kMsgIdentityReply) receiver.SetDeviceByte(static_cast<std::int32_t>(posted.a));
        if (posted.dataSet != nullptr) {
            sysex::ApplyConsoleDataSet(posted.dataSet->packedAddress, posted.dataSet->data, stores.liveMix,
                                       [&stores](prm::Address id, std::int32_t value) { stores.Write(id, value); });
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    QueuePoster poster;
    ParserHooks hooks;
    CConsoleSysExReceiver receiver(poster, hooks);
    CLinkRoutingOnline online;
    CLinkRoutingTransfer transfer;
    transfer.SetExpectedBlock(0x10000100);
    transfer.SetExpectedLibrary(0x20400000);
    receiver.SetRouting((data[0] & 1) != 0 ? static_cast<CLinkSyncRouting*>(&transfer) : &online);
    CMidiHandlerKQ64 handler(receiver);
    LMidiParser parser(512);
    parser.SetHandler(&handler, -1);
    parser.ParseBytes(0, {data + 1, size - 1});
    Drain(poster, receiver);
    return 0;
}
