/*
 * Checks an NB-70S slot configuration rule by rule and turns the first rule it breaks into message
 * text. Each slot code reduces to a direction: in, out or none. ValidateNB70Slots tests slot 1
 * first, then each pair of slots, then the number of direction changes. For pair errors it returns
 * the pair's 1-based slot numbers.
 */
#include "app/dialogs/NB70SlotRules.h"

#include <cstdio>

namespace {

enum class EDirection { kNone, kIn, kOut };

EDirection DirectionOf(std::uint8_t code) noexcept
{
    switch (code) {
    case kZiraSlotAnalogIn:
    case kZiraSlotDigitalIn: return EDirection::kIn;
    case kZiraSlotAnalogOut:
    case kZiraSlotDigitalOut: return EDirection::kOut;
    default: return EDirection::kNone;
    }
}

// The changes of direction, counting the one from nothing to the first module.
int DirectionChanges(std::span<const std::uint8_t, kZiraNB70SSlotCount> slots) noexcept
{
    int changes = 0;
    EDirection last = EDirection::kNone;
    // Blank slots are skipped and do not break a run. Example: in, in, blank, out, out gives 2
    // changes (none to in, then in to out). In, out, in gives 3.
    for (const std::uint8_t code : slots) {
        const EDirection direction = DirectionOf(code);
        if (direction == EDirection::kNone) {
            continue;
        }
        if (direction != last) {
            ++changes;
        }
        last = direction;
    }
    return changes;
}

} // namespace

SNB70SlotError ValidateNB70Slots(std::span<const std::uint8_t, kZiraNB70SSlotCount> slots) noexcept
{
    if (DirectionOf(slots[0]) == EDirection::kNone) {
        return {1, 0, 0};
    }
    // Pairs are slots 1-2, 3-4 and so on. With ten slots, first takes the values 0, 2, 4, 6 and 8.
    for (int first = 0; first < kZiraNB70SSlotCount; first += 2) {
        const EDirection a = DirectionOf(slots[static_cast<std::size_t>(first)]);
        const EDirection b = DirectionOf(slots[static_cast<std::size_t>(first + 1)]);
        // A blank second slot never fails its pair, whatever the first slot holds.
        if (b == EDirection::kNone) {
            continue;
        }
        if (a != EDirection::kNone && a != b) {
            return {2, first + 1, first + 2};
        }
        if (a == EDirection::kNone) {
            // Example: slot 3 blank and slot 4 filled gives error 3 with slots 3 and 4.
            return {3, first + 1, first + 2};
        }
    }
    // This is reached only when every pair passed. More than two changes means one direction
    // appears in two separate runs.
    if (DirectionChanges(slots) > 2) {
        return {4, 0, 0};
    }
    return {};
}

std::string NB70SlotErrorText(const SNB70SlotError& error)
{
    // Errors 1 to 3 fill line and share the heading below. Error 4 returns its whole text. Error 0
    // and unknown codes give an empty string.
    char line[96] = {};
    switch (error.error) {
    case 1: std::snprintf(line, sizeof line, "- Never leave slot1 blank.\t"); break;
    case 2:
        std::snprintf(line, sizeof line, "- Module type (MX- or MY-) of slot%d and slot%d must match.\t", error.first,
                      error.second);
        break;
    case 3:
        std::snprintf(line, sizeof line, "- Never leave slot%d blank, if you want to use slot%d.\t", error.first,
                      error.second);
        break;
    case 4:
        return "NB-70S configuration error.\t\n\n"
               "- Never insert output modules in the middle of input modules.\t\n"
               "- Never insert input modules in the middle of output modules.\t";
    default: return {};
    }
    return std::string("NB-70S configuration error.\t\n\n") + line;
}
