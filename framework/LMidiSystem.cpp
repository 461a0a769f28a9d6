#include "framework/LMidiSystem.h"

LMidiSystem::LMidiSystem(std::unique_ptr<platform::MidiBackEnd> backEnd, const ClientFactory& makeClient,
                         const char* clientName)
    : mBackEnd(std::move(backEnd))
{
    mClient = makeClient ? makeClient(*mBackEnd) : std::make_unique<LMidiClient>(*mBackEnd, clientName);
}

LMidiSystem::~LMidiSystem() = default;

void LMidiSystem::Rescan()
{
    mInDevices.Rescan();
    mOutDevices.Rescan();
}
