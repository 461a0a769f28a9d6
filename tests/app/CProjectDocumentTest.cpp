#include "app/CProjectDocument.h"

#include "app/CMainFrame.h"
#include "app/Czkt52_emuApp.h"
#include "app/EmuBridge.h"
#include "console/params/CSceneRW.h"
#include "tests/app/AppTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

class ProjectDocumentTest : public test::AppFixture {
protected:
    void SetUp() override { Launch(); }
};

TEST_F(ProjectDocumentTest, AStartedConsoleIsAnUnchangedDocument)
{
    for (int i = 0; i < 20; ++i) Tick();
    EXPECT_FALSE(IsDocumentModified());
    EXPECT_EQ(PromptSaveChanges(), kPromptNo);
    EXPECT_TRUE(mWindows.MessageBoxes().empty());
}

} // namespace

namespace {

TEST_F(ProjectDocumentTest, NewLeavesAnUnchangedUntitledDocument)
{
    CmdFileNew();
    for (int i = 0; i < 20; ++i) Tick();
    EXPECT_FALSE(IsDocumentModified());
    EXPECT_EQ(Frame()->GetCocoaWindow()->GetTitle(), "Untitled - KQ-52 Editor");
}

} // namespace
