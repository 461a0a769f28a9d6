#include "console/screens/scene/CSceneManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct SceneListener : CSceneListener {
    void OnEntryChanged(std::int32_t scene) override { scenes.push_back(scene); }
    std::vector<std::int32_t> scenes;
};

class SceneManagerTest : public ::testing::Test {
protected:
    SceneManagerTest() { GetSceneManager().AddSceneListener(listener); }
    ~SceneManagerTest() override
    {
        GetSceneManager().RemoveSceneListener(listener);
        CTargetScene::OnEntryChanged(-1);
        ClearSceneMemory(true);
    }
    SceneListener listener;
};

TEST_F(SceneManagerTest, APostedSceneReachesTheListenersOnce)
{
    CTargetScene::PostSetCurrentScene(42, 0, 0);
    EXPECT_EQ(listener.scenes, (std::vector<std::int32_t>{42}));
    EXPECT_EQ(GetCurrentSceneNumber(), 42);
    CTargetScene::OnEntryChanged(-1);
    EXPECT_EQ(GetCurrentSceneNumber(), -1);
    CTargetScene::PostSetCurrentScene(301, 0, 0);
    EXPECT_EQ(listener.scenes, (std::vector<std::int32_t>{42, -1, -1}));
}

TEST_F(SceneManagerTest, TheSceneMemoryIsLibraryZeroAndClearsLikeOne)
{
    CSceneManager& scenes = GetSceneManager();
    EXPECT_EQ(scenes.GetLibrary(), 0);
    SLibEntry entry;
    entry.name = "Opening";
    entry.locked = true;
    ASSERT_TRUE(scenes.StoreEntry(1, entry));
    entry.locked = false;
    ASSERT_TRUE(scenes.StoreEntry(2, entry));
    ClearSceneMemory(false);
    EXPECT_EQ(scenes.CountEntries(), 1);
    EXPECT_TRUE(scenes.HasLockedEntry());
    ClearSceneMemory(true);
    EXPECT_FALSE(scenes.HasLockedEntry());
}

} // namespace
