#pragma once

// The soft keys the channel-edit popups share: COPY / LIBRARY of a channel,
// and LINK, which asks before it pairs two unlinked channels; and the seam
// through which the popups open the library popups.

#include "console/hmi/CHMIStream.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/params/CTargetChServer.h"
#include "console/surface/CLCDFKeyCmdrChLink.h"

#include <cstdint>

class CHMIWindow;

// A soft key of a channel that only channel and bus kinds offer. Record:
// label, callback, argument. Follows the selected channel.
class CChEditFKeyCmdrCopyLib : public CLCDFKeyCmdr, public CTargetChListener {
public:
    explicit CChEditFKeyCmdrCopyLib(CDataStream& stream);
    CChEditFKeyCmdrCopyLib(CDataStream& stream, CTargetChServer* server);
    static void WriteRecord(CHMILayoutBuilder& builder, const char* label, Callback callback, std::int32_t argument)
    {
        CHMIFKeyCmdr::WriteRecord(builder, label, callback, argument);
    }

    // CH, AUX, MAIN, MTX and MAIN C.
    [[nodiscard]] bool IsAvailable() override;
    // The label only while available.
    void DrawLabel(CHMIGraphPort& port, const SRect16& rect) override;
    [[nodiscard]] bool GetLook(SLCDFKeyLook& /*look*/) override { return false; }
    void OnTargetKindChanged() override { Reannounce(); }
    void OnTargetChanged() override { Reannounce(); }

private:
    void Reannounce();
};

// LINK of the selected channel: an unlinked pair is linked only after the
// confirmation; a linked pair, MAIN C, a refused lock or a message that
// cannot open toggle the link at once.
class CChEditFKeyCmdrLink : public CLCDFKeyCmdrChLink {
public:
    using CLCDFKeyCmdrChLink::CLCDFKeyCmdrChLink;
    bool Execute() override;
};

// The pair that waits for the LINK confirmation.
class CChEditLinkConfirm : public CTargetCh {};
[[nodiscard]] CChEditLinkConfirm& GetChEditLinkConfirm() noexcept;

// Asks "LINK CHx (name) and CHy (name)?" about the server's pair, opened by
// `opener`; true when the message opened. False for a linked pair, MAIN C,
// a kind without pairs, a refused edit or a message that did not open.
bool ConfirmChLink(const CTargetCh& target, CHMIWindow* opener);
// The answers: argument 1 links from R (writes the odd member), 0 from L.
bool ApplyChLink(std::intptr_t fromRight, CHMIFKeyCmdr* commander);

// The library popups the channel-edit popups open.
enum class EChEditLibrary : std::uint8_t { kChannel, kOutputChannel, kGate, kComp, kEq4Band, kEq8Band, kLimiter };
// Opens a library popup over `opener`; true when the popup was built.
using ChEditLibraryOpener = bool (*)(EChEditLibrary library, CHMIWindow* opener);
// Null (the start): no library popup exists, so none opens.
void SetChEditLibraryOpener(ChEditLibraryOpener opener) noexcept;
// False while no opener is installed.
bool OpenChEditLibrary(EChEditLibrary library, CHMIWindow* opener);

// The body of the LINK confirmation (closes on a selection change; CANCEL,
// the two LINK keys).
[[nodiscard]] const CHMILayout& ChEditLinkConfirmLayout();
