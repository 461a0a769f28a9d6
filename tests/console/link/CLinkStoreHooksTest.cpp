/*
 * Checks that CLinkStoreHooks, while installed, routes the global scene and system store hooks.
 * Parameter values and commands reach a CLinkSendServices, modified marks reach a scene store, and
 * whole-scene and rack sends reach neither. Two recorders capture every call in vectors. Leaving
 * the inner scope destroys the hooks object, and after that further hook calls must no longer
 * reach the sender.
 */
#include "console/link/CLinkStoreHooks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class RecordingSender : public CLinkSendServices {
public:
    void SendConsoleParam(prm::Address id, std::int32_t value) override { params.push_back({id, value}); }
    void SendConsoleCommand(prm::Address id) override { commands.push_back(id); }
    std::vector<std::pair<prm::Address, std::int32_t>> params;
    std::vector<prm::Address> commands;
};

class RecordingSceneMemory : public CSceneStoreHooks {
public:
    void MarkSceneModified(prm::Address address) override { marked.push_back(address); }
    std::vector<prm::Address> marked;
};

} // namespace

TEST(LinkStoreHooks, InstalledHooksSendAndPassTheModifiedMarkOn)
{
    RecordingSender sender;
    RecordingSceneMemory scenes;
    {
        CLinkStoreHooks hooks(sender, &scenes);
        hooks.Install();
        GetSceneStoreHooks().SendConsoleParam(0x04000008, 5);
        GetSceneStoreHooks().SendConsoleCommand(0x16040500);
        GetSceneStoreHooks().MarkSceneModified(0x04000008);
        // The system parameter lands in the same params list as the scene parameter, so the
        // expected list holds both in call order.
        GetSysStoreHooks().SendSysParam(-1, 0x17000004, 2);
        // Whole scenes and racks are the library transfer's: nothing here.
        GetSceneStoreHooks().SendWholeScene(-1);
        GetSceneStoreHooks().SendRack(66, 1, -1);
    }
    EXPECT_EQ(sender.params, (std::vector<std::pair<prm::Address, std::int32_t>>{{0x04000008, 5}, {0x17000004, 2}}));
    EXPECT_EQ(sender.commands, std::vector<prm::Address>{0x16040500});
    EXPECT_EQ(scenes.marked, std::vector<prm::Address>{0x04000008});
    // Gone: the quiet hooks are back.
    GetSceneStoreHooks().SendConsoleParam(0x04000008, 6);
    GetSysStoreHooks().SendSysParam(-1, 0x17000004, 3);
    EXPECT_EQ(sender.params.size(), 2u);
}
