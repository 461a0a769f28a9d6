#pragma once

// A library message built from its device information and its setupper: the
// device gives the header, device byte and frame size, the setupper the
// address and content. Nothing is built when the setupper cannot prepare.

#include "console/link/LibMsgFrames.h"

#include <vector>

class CLibSetupper;
class CMidiDevInfo;

namespace libmsg {

// The PUT1 frames of the setupper's message (none when it cannot prepare).
[[nodiscard]] std::vector<Bytes> BuildLibPUT1Msg(const CMidiDevInfo& device, CLibSetupper& setupper);
// The GET1 asking for it: the information header alone, packed length 0.
[[nodiscard]] std::vector<Bytes> BuildLibGET1Msg(const CMidiDevInfo& device, const CLibSetupper& setupper);

} // namespace libmsg
