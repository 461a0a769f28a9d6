/*
 * Provides the two stateless shared counters and the per-channel counter that keeps a held count
 * for each of 128 keys.
 */
#include "framework/LMidiNoteCount.h"

#include "framework/LMidiHandler.h"

LMidiNoteCount& SharedMidiNoteCountOK()
{
    // A function-local static is built on first call, so both shared counters exist before any
    // handler needs them.
    static LMidiNoteCountOK counter;
    return counter;
}

LMidiNoteCount& SharedMidiNoteCountNG()
{
    static LMidiNoteCountNG counter;
    return counter;
}

bool LMidiNoteCounter::NoteOn(int key)
{
    // Out-of-range keys are refused, and a count that reached 0xFFFF refuses further note ons
    // instead of wrapping.
    if (key < 0 || key > 127 || m_counts[static_cast<size_t>(key)] == 0xFFFF) {
        return false;
    }
    ++m_counts[static_cast<size_t>(key)];
    return true;
}

bool LMidiNoteCounter::NoteOff(int key)
{
    // A note off for a key not held is refused, so stray offs are not passed on.
    if (key < 0 || key > 127 || m_counts[static_cast<size_t>(key)] == 0) {
        return false;
    }
    --m_counts[static_cast<size_t>(key)];
    return true;
}

void LMidiNoteCounter::AllNotesOff()
{
    for (int key = 0; key < 128; ++key) {
        // Sends one note off per held count, with time stamp 0 and velocity 0. E.g. key 60 on
        // twice gives two note offs.
        while (m_counts[static_cast<size_t>(key)] > 0) {
            --m_counts[static_cast<size_t>(key)];
            (void)m_owner.OnNoteOff(LMidiPacketNoteOff(0, m_channel, key, 0));
        }
    }
}

uint16_t LMidiNoteCounter::GetCount(int key) const noexcept
{
    return key < 0 || key > 127 ? 0 : m_counts[static_cast<size_t>(key)];
}
