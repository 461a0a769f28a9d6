/*
 * LMidiSystem is built from a back end and an optional client factory. The first test checks that
 * the factory runs once during construction and that its client becomes LMidiClient::GetCurrent.
 * It also checks that the device lists stay empty until Rescan picks up endpoints added
 * beforehand. The second test passes no factory and expects a default client named "Client" with a
 * nonzero ref.
 */
#include "framework/LMidiSystem.h"

#include "platform/MidiBackEndVirtual.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(LMidiSystem, BuildsInOrderAndListsAfterARescan)
{
    auto backEnd = std::make_unique<platform::MidiBackEndVirtual>();
    // The reference is taken before the unique_ptr moves into the system, so endpoints can still
    // be added through it.
    platform::MidiBackEndVirtual& midi = *backEnd;
    platform::MidiBackEndVirtual::EndpointDesc desc;
    desc.uniqueId = 3;
    desc.name = "KQ-52";
    desc.model = "KQ-52";
    desc.entityName = "KQ-52";
    (void)midi.AddSource(desc);
    (void)midi.AddDestination(desc);

    int made = 0;
    LMidiSystem system(std::move(backEnd), [&made](platform::MidiBackEnd& b) {
        ++made;
        return std::make_unique<LMidiClient>(b, "KQ-52 Editor");
    });
    EXPECT_EQ(made, 1);
    EXPECT_EQ(LMidiClient::GetCurrent(), &system.GetClient());
    EXPECT_STREQ(system.GetClient().GetName().c_str(), "KQ-52 Editor");
    // Endpoints existed before construction, yet the lists are empty until Rescan.
    EXPECT_EQ(system.GetInDevices().GetCount(), 0);
    system.Rescan();
    EXPECT_NE(system.GetInDevices().FindByName("KQ-52"), nullptr);
    EXPECT_NE(system.GetOutDevices().FindByName("KQ-52"), nullptr);
}

TEST(LMidiSystem, PlainClientIsCalledClientWithoutAName)
{
    LMidiSystem system(platform::MakeMidiBackEnd(platform::MidiBackEndKind::kVirtual), nullptr);
    EXPECT_STREQ(system.GetClient().GetName().c_str(), "Client");
    EXPECT_NE(system.GetClient().GetClientRef(), 0u);
}

} // namespace
