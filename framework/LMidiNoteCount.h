#pragma once

#include <array>
#include <cstdint>

class LMidiHandler;

// Decides whether a note on or off is passed on, and ends held notes.
class LMidiNoteCount {
public:
    virtual ~LMidiNoteCount() = default;
    [[nodiscard]] virtual bool NoteOn(int key) = 0;
    [[nodiscard]] virtual bool NoteOff(int key) = 0;
    virtual void AllNotesOff() = 0;
};

// Accepts every note and holds none.
class LMidiNoteCountOK : public LMidiNoteCount {
public:
    bool NoteOn(int) override { return true; }
    bool NoteOff(int) override { return true; }
    void AllNotesOff() override {}
};

// Refuses every note.
class LMidiNoteCountNG : public LMidiNoteCount {
public:
    bool NoteOn(int) override { return false; }
    bool NoteOff(int) override { return false; }
    void AllNotesOff() override {}
};

// The shared counters (one each for the whole program).
[[nodiscard]] LMidiNoteCount& SharedMidiNoteCountOK();
[[nodiscard]] LMidiNoteCount& SharedMidiNoteCountNG();

// Counts the notes held on one channel of a handler: a note off passes only
// for a held key, and all-off ends every held note through the handler.
class LMidiNoteCounter : public LMidiNoteCount {
public:
    LMidiNoteCounter(LMidiHandler& owner, int channel) noexcept : m_owner(owner), m_channel(channel) {}

    bool NoteOn(int key) override;
    bool NoteOff(int key) override;
    void AllNotesOff() override;
    [[nodiscard]] uint16_t GetCount(int key) const noexcept;

private:
    LMidiHandler& m_owner;
    int m_channel;
    std::array<uint16_t, 128> m_counts{};
};
