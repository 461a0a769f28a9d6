/*
 * Owns the MIDI back end and the client built over it, and re-reads both device lists on request.
 */
#include "framework/LMidiSystem.h"

LMidiSystem::LMidiSystem(std::unique_ptr<platform::MidiBackEnd> backEnd, const ClientFactory& makeClient,
                         const char* clientName)
    : m_backEnd(std::move(backEnd))
{
    // m_backEnd is already set by the initialiser list here, so the factory and the client get the
    // moved-in back end.
    m_client = makeClient ? makeClient(*m_backEnd) : std::make_unique<LMidiClient>(*m_backEnd, clientName);
}

LMidiSystem::~LMidiSystem() = default;

void LMidiSystem::Rescan()
{
    m_inDevices.Rescan();
    m_outDevices.Rescan();
}
