#pragma once

// The LCD's soft-key commanders and the stream commands that add them to
// the F-key handler being built. The OK key of a message popup shows the
// popup's button label ("OK", "CLOSE" or whatever its request names).

#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMIStream.h"

#include <cstdint>
#include <string>

class CHMILayoutBuilder;

class CLCDFKeyCmdr : public CHMIFKeyCmdr {
public:
    CLCDFKeyCmdr() noexcept = default;
    CLCDFKeyCmdr(const char* label, Callback callback, std::intptr_t argument)
        : CHMIFKeyCmdr(label, callback, argument)
    {
    }
    // Record: label, callback, argument word.
    explicit CLCDFKeyCmdr(CDataStream& stream) : CHMIFKeyCmdr(stream) {}
    ~CLCDFKeyCmdr() override = default;
};

class CLCDFKeyCmdrPopupMsgOK : public CLCDFKeyCmdr {
public:
    // Latched from the start.
    explicit CLCDFKeyCmdrPopupMsgOK(CDataStream& stream);

    // The button label of the popup it belongs to; its own label without one.
    [[nodiscard]] const std::string& GetLabel() const override;
};

// Adds a CLCDFKeyCmdr at a position to the current F-key handler (without
// one the commander is deleted). Record: position byte, then the commander's.
struct AddLCDFKeyCmdrCmd {
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    static void WriteRecord(CHMILayoutBuilder& builder, std::uint8_t position, const char* label,
                            CHMIFKeyCmdr::Callback callback, std::int32_t argument);
};

// The same with the latched OK key of a message popup.
struct AddPopupMsgOKFKeyCmd {
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    static void WriteRecord(CHMILayoutBuilder& builder, std::uint8_t position, const char* label,
                            CHMIFKeyCmdr::Callback callback, std::int32_t argument);
};
