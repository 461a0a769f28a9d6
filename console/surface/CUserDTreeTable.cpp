// The user buttons' function tree as compiled in: its texts, its node
// factories and its table stream.

#include "console/surface/CUserDTree.h"
#include "console/surface/UserDTreeBuilder.h"

#include <array>

namespace {

using K = EUserDTree;

// Every label and format handed to the builder below appears here once, in the order of its first
// use; "NEXT" and "%d" serve two nodes each but are listed only at the first.
constexpr const char* kTexts[] = {
    "NONE", "SCENE", "PREV RECALL", "NEXT RECALL", "DIRECT RECALL", "%03d", "UNDO RECALL", "PREV", "NEXT",
    "RECALL", "STORE", "OSCILLATOR", "OSC ON", "MONITOR", "SOURCE SELECT", "KP-9 MANAGER", "KP-9 SETUP", "%d",
    "DIMMER", "EFFECT", "BYPASS FX", "EDIT FX", "FX%d", "TAP TEMPO", "BYPASS GEQ", "GEQ%d", "EDIT GEQ",
    "MUTE GROUP", "METER", "PEAK CLEAR", "CHANGE METER POINT", "CH", "BUS", "CH SELECT", "PREVIOUS", "CH EDIT",
    "+48V SW", "PHASE SW", "GATE SW", "COMP SW", "SET UNITY", "PAD SW", "RECORDER", "PREV SONG", "NEXT SONG",
    "PLAY/STOP", "REC", "MUTE", "MAIN L/R", "MAIN C", "TALKBACK", "DESTINATION SELECT", "HR-90", "ZIRA A",
    "ZIRA B", "MIDI", "SYSTEM", "DISPLAY BLACKOUT",
};

// Built in a constexpr lambda, so the whole tree is encoded during compilation into a builder of
// 1024 bytes' capacity; nodes land in the stream in call order, and each Open needs its own Close.
constexpr auto kStream = [] {
    CUserDTreeBuilder<1024> b(kTexts);
    b.Leaf(K::kPlain, "NONE");
    // The codes here run out of numeric order (-5, -6, then -3, -4, -1, -2): the menu follows the
    // order of the calls, not of the codes.
    b.Open(K::kElements, "SCENE")
        .Code(K::kScene, "PREV RECALL", -5)
        .Code(K::kScene, "NEXT RECALL", -6)
        .Format(K::kSceneDir, "DIRECT RECALL", 300, "%03d")
        .Leaf(K::kSceneUndo, "UNDO RECALL")
        .Code(K::kScene, "PREV", -3)
        .Code(K::kScene, "NEXT", -4)
        .Code(K::kScene, "RECALL", -1)
        .Code(K::kScene, "STORE", -2)
        .Close();
    b.Open(K::kElements, "OSCILLATOR").Leaf(K::kOscOn, "OSC ON").Close();
    b.Open(K::kElements, "MONITOR")
        .Leaf(K::kMonSrc, "SOURCE SELECT")
        .Leaf(K::kZKT09Mgr, "KP-9 MANAGER")
        .Format(K::kZKT09Setup, "KP-9 SETUP", 64, "%d")
        .Leaf(K::kMonDimmer, "DIMMER")
        .Close();
    b.Open(K::kEffect, "EFFECT")
        .Leaf(K::kEffBypsFX, "BYPASS FX")
        .Format(K::kEffEditFX, "EDIT FX", 4, "FX%d")
        .Leaf(K::kTapTempo, "TAP TEMPO")
        .Format(K::kEffBypsGEQ, "BYPASS GEQ", 4, "GEQ%d")
        .Leaf(K::kEffEditGEQ, "EDIT GEQ")
        .Close();
    // A top-level node of its own, not opened, so it takes no Close.
    b.Format(K::kMuteGrp, "MUTE GROUP", 4, "%d");
    // CHANGE METER POINT is opened inside METER, hence the two Close calls at the end.
    b.Open(K::kElements, "METER")
        .Leaf(K::kMeterClr, "PEAK CLEAR")
        .Open(K::kElements, "CHANGE METER POINT")
        .Code(K::kMeterPos, "CH", 0)
        .Code(K::kMeterPos, "BUS", 1)
        .Close()
        .Close();
    b.Strings(K::kChSelect, "CH SELECT", {"PREVIOUS", "NEXT"});
    b.Strings(K::kChEdit, "CH EDIT", {"+48V SW", "PHASE SW", "GATE SW", "COMP SW", "SET UNITY", "PAD SW"});
    // As with SCENE, the transport codes follow the menu order 2, 3, 0, 1 rather than their
    // numbers.
    b.Open(K::kElements, "RECORDER")
        .Code(K::kTransport, "PREV SONG", 2)
        .Code(K::kTransport, "NEXT SONG", 3)
        .Code(K::kTransport, "PLAY/STOP", 0)
        .Code(K::kTransport, "REC", 1)
        .Close();
    b.Open(K::kElements, "MUTE")
        .Target(K::kMute, "MAIN L/R", 2, 0)
        .Target(K::kMute, "MAIN C", 6, 0)
        .Close();
    b.Open(K::kElements, "TALKBACK").Leaf(K::kTbDst, "DESTINATION SELECT").Close();
    b.Open(K::kElements, "HR-90")
        .Code(K::kZKT90Ctrl, "ZIRA A", 2)
        .Code(K::kZKT90Ctrl, "ZIRA B", 3)
        .Code(K::kZKT90Ctrl, "MIDI", 0)
        .Close();
    b.Open(K::kElements, "SYSTEM").Leaf(K::kLcdBlackout, "DISPLAY BLACKOUT").Close();
    // Finish comes after the last top-level node; the builder is then returned whole, and its Size
    // and Bytes feed kBytes.
    b.Finish();
    return b;
}();

// Copies the built bytes into an array of exactly Size() elements, so the kept stream has its used
// length rather than the builder's full capacity, and has static storage for the span handed out
// below.
constexpr auto kBytes = [] {
    std::array<std::uint8_t, kStream.Size()> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = kStream.Bytes()[i];
    }
    return bytes;
}();

// Each factory default-constructs one node type and hands it back through the CDataTree base.
template <class T>
std::unique_ptr<CDataTree> Make()
{
    return std::make_unique<T>();
}

// In the order of EUserDTree.
constexpr DataTreeFactory kFactories[] = {
    &Make<CDataTree>,
    &Make<CDataTreeWithElements>,
    &Make<CUserDTreeEffect>,
    &Make<CUserDTreeScene>,
    &Make<CUserDTreeSceneDir>,
    &Make<CUserDTreeSceneUndo>,
    &Make<CUserDTreeOscOn>,
    &Make<CUserDTreeMonSrc>,
    &Make<CUserDTreeZKT09Mgr>,
    &Make<CUserDTreeZKT09Setup>,
    &Make<CUserDTreeMonDimmer>,
    &Make<CUserDTreeEffBypsFX>,
    &Make<CUserDTreeEffEditFX>,
    &Make<CUserDTreeTapTempo>,
    &Make<CUserDTreeEffBypsGEQ>,
    &Make<CUserDTreeEffEditGEQ>,
    &Make<CUserDTreeMuteGrp>,
    &Make<CUserDTreeMeterClr>,
    &Make<CUserDTreeMeterPos>,
    &Make<CUserDTreeChSelect>,
    &Make<CUserDTreeChEdit>,
    &Make<CUserDTreeTransport>,
    &Make<CUserDTreeMute>,
    &Make<CUserDTreeTbDst>,
    &Make<CUserDTreeZKT90Ctrl>,
    &Make<CUserDTreeLcdBlackout>,
};
// Checks only the count against kUserDTreeKinds; the order of the entries must still match
// EUserDTree by hand.
static_assert(std::size(kFactories) == kUserDTreeKinds);

constexpr SDataTreeRefs kRefs{kTexts, kFactories};

} // namespace

std::span<const std::uint8_t> UserDTreeStream() noexcept { return kBytes; }

const SDataTreeRefs& UserDTreeRefs() noexcept { return kRefs; }
