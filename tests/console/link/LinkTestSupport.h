/*
 * Test doubles for the console link receiver. FakeLiveView answers reads from a map.
 * RecordingPoster logs each post in call order and reports success, but does not deliver anything.
 * Tests fill values before running the receiver and afterwards compare posts, dataSets and
 * records.
 */
#pragma once

#include "console/link/CConsoleSysExReceiver.h"
#include "console/link/ConsoleSysExMap.h"

#include <map>
#include <vector>

namespace test {

// Live values by address; everything else reads 0.
class FakeLiveView : public sysex::CSysExLiveView {
public:
    [[nodiscard]] std::int32_t Get(prm::Address address) const override
    {
        const auto it = values.find(address);
        return it == values.end() ? 0 : it->second;
    }
    std::map<prm::Address, std::int32_t> values;
};

struct PostedMessage {
    std::int32_t message;
    std::intptr_t a;
    std::intptr_t b;
    bool operator==(const PostedMessage&) const = default;
};

// Records what the receiving side posts, payloads included.
class RecordingPoster : public CLinkPoster {
public:
    bool Post(std::int32_t message, std::intptr_t a, std::intptr_t b) override
    {
        posts.push_back({message, a, b});
        return true;
    }
    bool PostDataSet(std::unique_ptr<SLinkDataSet> dataSet) override
    {
        // A data set is logged as a kMsgDataSet post that carries the packed address and the byte
        // count. Tests can check the order in posts and the content in dataSets.
        posts.push_back({kMsgDataSet, dataSet->packedAddress, static_cast<std::intptr_t>(dataSet->data.size())});
        dataSets.push_back(std::move(*dataSet));
        return true;
    }
    bool PostZiraRecord(std::int32_t port, std::unique_ptr<SLinkZiraRecord> record) override
    {
        // A unit record is logged with the port as the first payload and zero as the second. The
        // record itself goes into records.
        posts.push_back({kMsgUnitInfo, port, 0});
        records.push_back(*record);
        return true;
    }

    std::vector<PostedMessage> posts;
    std::vector<SLinkDataSet> dataSets;
    std::vector<SLinkZiraRecord> records;
};

} // namespace test
