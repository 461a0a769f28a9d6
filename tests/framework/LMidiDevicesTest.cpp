/*
 * Tests MIDI device lists over a virtual back end: how display names are built, exact name
 * look-up, and what rescans do to device objects when endpoints are unplugged, replugged or share
 * an id. A device object is kept by unique id across a rescan if its endpoint returns before that
 * rescan, and ports opened on it follow the new endpoint. Setup changes reach notify listeners,
 * and an open port retains its device.
 */
#include "framework/LMidiDevices.h"

#include "framework/LMidiClient.h"
#include "framework/LMidiPort.h"
#include "platform/MidiBackEndVirtual.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::MidiBackEndVirtual;
using platform::MidiRef;

// Builds an endpoint description with the given unique id and name; the model, entity and device
// names default to the same value.
MidiBackEndVirtual::EndpointDesc EndpointDescOf(std::int32_t id, std::string name, std::string model = "KQ-52",
                                      std::string entity = "KQ-52", std::string device = "KQ-52")
{
    MidiBackEndVirtual::EndpointDesc desc;
    desc.uniqueId = id;
    desc.name = std::move(name);
    desc.model = std::move(model);
    desc.entityName = std::move(entity);
    desc.deviceName = std::move(device);
    return desc;
}

struct SetupCount : LMidiNotifyListener {
    int changes = 0;
    void OnSetupChanged() override { ++changes; }
};

class LMidiDevicesTest : public ::testing::Test {
protected:
    MidiBackEndVirtual midi;
    // Built after the back end and destroyed before it, because members go in declaration order.
    LMidiClient client{midi, "KQ-52 Editor"};
    LMidiInDevices inputs;
    LMidiOutDevices outputs;
};

TEST_F(LMidiDevicesTest, DisplayNamesFromModelEntityAndEndpoint)
{
    struct Case {
        const char* what;
        MidiBackEndVirtual::EndpointDesc desc;
        const char* name;
    };
    // The cases show that a name drops any part that is empty or equal to the part before it: the
    // model (or the device name when there is no model), then the entity, then the endpoint.
    const Case cases[] = {
        {"all named alike", EndpointDescOf(1, "KQ-52"), "KQ-52"},
        {"second endpoint carries its own name", EndpointDescOf(2, "KQ-52 IN"), "KQ-52 KQ-52 IN"},
        {"no model: the device's name", EndpointDescOf(3, "Port 1", "", "Synth", "Box"), "Box Synth Port 1"},
        {"endpoint named like its entity adds nothing", EndpointDescOf(4, "Synth", "Model", "Synth"), "Model Synth"},
        {"empty names add nothing", EndpointDescOf(5, "", "Model", ""), "Model"},
    };
    for (const Case& c : cases) {
        (void)midi.AddSource(c.desc);
    }
    inputs.Rescan();
    ASSERT_EQ(inputs.GetCount(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_STREQ(inputs.At(i)->GetName().c_str(), cases[i].name);
    }
}

TEST_F(LMidiDevicesTest, FindByNameNeedsAnExactMatch)
{
    (void)midi.AddSource(EndpointDescOf(1, "KQ-52"));
    (void)midi.AddDestination(EndpointDescOf(2, "KQ-52"));
    inputs.Rescan();
    outputs.Rescan();
    ASSERT_NE(inputs.FindByName("KQ-52"), nullptr);
    EXPECT_NE(outputs.FindByName("KQ-52"), nullptr);
    // A prefix, a trailing space and null all find nothing.
    EXPECT_EQ(inputs.FindByName("KQ-5"), nullptr);
    EXPECT_EQ(inputs.FindByName("KQ-52 "), nullptr);
    EXPECT_EQ(inputs.FindByName(nullptr), nullptr);
}

TEST_F(LMidiDevicesTest, RescanWhileUnpluggedClearsTheDeviceButKeepsThePort)
{
    const MidiRef first = midi.AddSource(EndpointDescOf(7, "KQ-52"));
    inputs.Rescan();
    LMidiDevice* device = inputs.FindByName("KQ-52");
    ASSERT_NE(device, nullptr);
    LMidiPortInput port("In");
    ASSERT_TRUE(port.Open(device));
    EXPECT_EQ(port.GetSource(), first);

    ASSERT_TRUE(midi.RemoveEndpoint(first));
    inputs.Rescan();
    // The rescan that finds the endpoint gone takes the object out of the list and clears it (id
    // 0, not present), while the open port still points at it.
    EXPECT_EQ(inputs.GetCount(), 0);
    // The port stays attached to the cleared object.
    EXPECT_EQ(port.GetDevice(), device);
    EXPECT_FALSE(device->IsPresent());
    EXPECT_EQ(device->GetUniqueId(), 0);

    // The cleared object left the list, so a later replug makes a new one;
    // the port's owner notices the cleared endpoint and reopens.
    const MidiRef second = midi.AddSource(EndpointDescOf(7, "KQ-52"));
    inputs.Rescan();
    LMidiDevice* again = inputs.FindByName("KQ-52");
    ASSERT_NE(again, nullptr);
    // The replug gets a new object, since the old one left the list, and the port is not connected
    // to the new endpoint by itself.
    EXPECT_NE(again, device);
    EXPECT_EQ(again->GetEndpoint(), second);
    EXPECT_FALSE(midi.IsConnected(port.GetPortRef(), second));
}

TEST_F(LMidiDevicesTest, ReplugBetweenRescansKeepsTheSameObject)
{
    const MidiRef first = midi.AddSource(EndpointDescOf(7, "KQ-52"));
    inputs.Rescan();
    LMidiDevice* device = inputs.At(0);
    LMidiPortInput port("In");
    ASSERT_TRUE(port.Open(device));

    ASSERT_TRUE(midi.RemoveEndpoint(first));
    // Removed and re-added with no rescan between, so the rescan matches unique id 7 to the
    // existing object, updates its endpoint and reconnects the open port.
    const MidiRef second = midi.AddSource(EndpointDescOf(7, "KQ-52"));
    ASSERT_NE(second, first);
    inputs.Rescan();
    ASSERT_EQ(inputs.GetCount(), 1);
    EXPECT_EQ(inputs.At(0), device);
    EXPECT_TRUE(device->IsPresent());
    EXPECT_EQ(device->GetEndpoint(), second);
    // Reconnected without being reopened.
    EXPECT_EQ(port.GetSource(), second);
    EXPECT_TRUE(midi.IsConnected(port.GetPortRef(), second));
}

TEST_F(LMidiDevicesTest, TwoEndpointsWithOneIdTheFirstTakesOverTheObject)
{
    (void)midi.AddSource(EndpointDescOf(9, "A"));
    inputs.Rescan();
    LMidiDevice* device = inputs.At(0);
    (void)midi.AddSource(EndpointDescOf(9, "B"));
    // Both endpoints have id 9: the object stays with the first endpoint found, and the second
    // endpoint gets a new object.
    inputs.Rescan();
    ASSERT_EQ(inputs.GetCount(), 2);
    EXPECT_EQ(inputs.At(0), device);
    EXPECT_NE(inputs.At(1), device);
}

TEST_F(LMidiDevicesTest, VirtualEndpointsCanBeFilteredOut)
{
    auto program = EndpointDescOf(3, "Soft synth");
    program.hasEntity = false;
    (void)midi.AddSource(program);
    (void)midi.AddSource(EndpointDescOf(4, "KQ-52"));
    inputs.Rescan();
    EXPECT_EQ(inputs.GetCount(), 2);
    // With mask 2, the next rescan leaves out the endpoint that has no entity.
    inputs.SetFilterMask(2);
    inputs.Rescan();
    ASSERT_EQ(inputs.GetCount(), 1);
    EXPECT_STREQ(inputs.At(0)->GetName().c_str(), "KQ-52");
}

TEST_F(LMidiDevicesTest, SetupChangesReachTheNotifyListeners)
{
    SetupCount count;
    client.AddNotifyListener(count);
    const MidiRef src = midi.AddSource(EndpointDescOf(1, "KQ-52"));
    (void)midi.RemoveEndpoint(src);
    // One change for the add and one for the remove; once the listener is removed, the later add
    // is not counted.
    EXPECT_EQ(count.changes, 2);
    client.RemoveNotifyListener(count);
    (void)midi.AddSource(EndpointDescOf(1, "KQ-52"));
    EXPECT_EQ(count.changes, 2);
}

TEST_F(LMidiDevicesTest, ADeviceLivesWhileAPortHoldsIt)
{
    (void)midi.AddSource(EndpointDescOf(1, "KQ-52"));
    inputs.Rescan();
    LMidiDevice* device = inputs.At(0);
    // The list holds one retain; an open port adds a second, Close drops it, and a second Close
    // returns false without releasing again.
    EXPECT_EQ(device->GetRetainCount(), 1);
    {
        LMidiPortInput port;
        ASSERT_TRUE(port.Open(device));
        EXPECT_EQ(device->GetRetainCount(), 2);
        EXPECT_TRUE(port.Close());
        EXPECT_FALSE(port.Close());
        EXPECT_EQ(device->GetRetainCount(), 1);
    }
    EXPECT_EQ(inputs.At(0), device);
}

} // namespace
