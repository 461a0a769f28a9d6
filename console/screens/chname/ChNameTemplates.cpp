// NAME EDIT's template tree: per category a node whose first text is the
// category name and whose other texts are the names, written at compile
// time by the tree builder that writes the user buttons' tree.

#include "console/screens/chname/ChNameEdit.h"

#include "console/surface/UserDTreeBuilder.h"

#include <array>

namespace {

// The factory references of the template table.
enum class ETemplateTree : std::uint32_t { kStrings = 1 };

// Every text of the table: the categories, then the names (a name the table
// repeats is found at its first place).
constexpr std::array kTexts = {
    "Bass", "Brass", "Drums", "Effect", "Group", "Guitar", "HiHat", "Keyboard", "Kick", "Organ", "Other", "Perc",
    "Piano", "Playback", "Podium", "Snare", "Stage", "Strings", "Tom", "Vocal",
    "A.Bass", "A.Bs", "Bs", "DI", "E.Bass", "E.Bs", "W.Bass", "W.Bs",
    "A.Sax", "B.Sax", "Horn", "S.Sax", "Sax", "T.Sax", "Tb", "Tp",
    "B.Dr", "BassDr", "Dr L", "Dr R", "E.Dr", "E.Dr L", "E.Dr R", "F-Tom", "Floor", "Foot", "H-Tom", "HH",
    "Hi-Hat", "M-Tom", "OH L", "OH R", "Over L", "Over R", "S.Dr", "SN Top", "SN Btm", "Top L", "Top R",
    "Cho", "Chorus", "Comp", "Delay", "Dly", "EQ", "FX", "Gate", "GEQ", "Reverb", "Rtn", "Rtn L", "Rtn R", "Rv",
    "All", "Fx", "Keys",
    "A.Gt", "AcGtr", "E.Gt", "Gt", "Lead",
    "EP L", "EP R", "Key", "Key L", "Key R", "Pad L", "Pad R", "Pf L", "Pf R", "PianoL", "PianoR", "Pno L",
    "Pno R", "Syn L", "Syn R",
    "Org", "Org L", "Org R",
    "Amb", "Amb L", "Amb R", "Seq", "Seq L", "Seq R", "Smp", "Smp L", "Smp R",
    "Bongo", "Conga", "Jambe", "Perc L", "Perc R", "POh L", "POh R", "Tamb",
    "Pf", "Pf Lo", "Pf Hi", "Pno Lo", "Pno Hi",
    "BGM", "BGM L", "BGM R", "CD", "CD L", "CD R", "DVD", "DVD L", "DVD R", "MP3", "MP3 L", "MP3 R", "VCR",
    "VCR L", "VCR R", "VIDEO", "VideoL", "VideoR", "VTR", "VTR L", "VTR R",
    "Pastor", "Priest", "Speech",
    "Bs Mon", "ChoMon", "Dr Mom", "Ear", "Gt Mon", "KeyMon", "Ld Mon", "Main", "Main L", "Main R", "Mon", "Side",
    "Side L", "Side R", "Sub", "VoxMon", "Wedge",
    "AcBs", "Cello", "Str", "Va", "Viola", "Violin", "Vn",
    "Alto", "BkGnd", "Choir", "Lead F", "Lead M", "Sop", "Spare", "Tnr", "Vo", "Vox"};

// The stream is built at compile time. Each Strings call adds one category node, whose first text
// is the category name and whose later texts are its names. Each text is referred to through
// kTexts.
constexpr auto kStream = [] {
    constexpr auto K = ETemplateTree::kStrings;
    CUserDTreeBuilder<4096, ETemplateTree> b(kTexts);
    // "Bass" is both the category and one of its names; kTexts holds it only among the categories,
    // so the name resolves to that entry.
    b.Strings(K, "Bass", {"A.Bass", "A.Bs", "Bass", "Bs", "DI", "E.Bass", "E.Bs", "W.Bass", "W.Bs"});
    b.Strings(K, "Brass", {"A.Sax", "B.Sax", "Brass", "Horn", "S.Sax", "Sax", "T.Sax", "Tb", "Tp"});
    b.Strings(K, "Drums", {"B.Dr",   "BassDr", "Dr L",  "Dr R",  "Drums",  "E.Dr",   "E.Dr L", "E.Dr R", "F-Tom", "Floor",
                           "Foot",   "H-Tom",  "HH",    "Hi-Hat", "HiHat", "Kick",   "M-Tom",  "OH L",   "OH R",  "Over L",
                           "Over R", "S.Dr",   "SN Top", "SN Btm", "Snare", "Tom",   "Top L",  "Top R"});
    b.Strings(K, "Effect", {"Cho", "Chorus", "Comp", "Delay", "Dly", "Effect", "EQ", "FX", "Gate", "GEQ", "Reverb",
                            "Rtn", "Rtn L", "Rtn R", "Rv"});
    // Four of Group's names come from other places: "Brass", "Drums" and "Perc" are category texts
    // and "Cho" is an Effect name. "All", "Fx" and "Keys" have their own entries.
    b.Strings(K, "Group", {"All", "Brass", "Cho", "Drums", "Fx", "Keys", "Perc"});
    b.Strings(K, "Guitar", {"A.Gt", "AcGtr", "DI", "E.Gt", "Gt", "Guitar", "Lead"});
    // None of these has its own entry: "HH" and "Hi-Hat" resolve to their Drums-section entries
    // and "HiHat" to the category text.
    b.Strings(K, "HiHat", {"HH", "Hi-Hat", "HiHat"});
    b.Strings(K, "Keyboard", {"EP L", "EP R", "Key", "Key L", "Key R", "Lead", "Pad L", "Pad R", "Pf L", "Pf R",
                              "PianoL", "PianoR", "Pno L", "Pno R", "Syn L", "Syn R"});
    b.Strings(K, "Kick", {"B.Dr", "BassDr", "Foot", "Kick"});
    b.Strings(K, "Organ", {"Org", "Org L", "Org R", "Organ"});
    b.Strings(K, "Other", {"Amb", "Amb L", "Amb R", "Seq", "Seq L", "Seq R", "Smp", "Smp L", "Smp R"});
    b.Strings(K, "Perc", {"Bongo", "Conga", "Jambe", "Perc", "Perc L", "Perc R", "POh L", "POh R", "Tamb"});
    b.Strings(K, "Piano", {"Pf", "Pf L", "Pf R", "Pf Lo", "Pf Hi", "Piano", "PianoL", "PianoR", "Pno L", "Pno R",
                           "Pno Lo", "Pno Hi"});
    b.Strings(K, "Playback", {"BGM", "BGM L", "BGM R", "CD",    "CD L",   "CD R",   "DVD",   "DVD L", "DVD R", "MP3", "MP3 L",
                              "MP3 R", "VCR", "VCR L", "VCR R", "VIDEO", "VideoL", "VideoR", "VTR", "VTR L", "VTR R"});
    b.Strings(K, "Podium", {"Pastor", "Podium", "Priest", "Speech"});
    b.Strings(K, "Snare", {"S.Dr", "SN Top", "SN Btm", "Snare"});
    // "Foot" is not repeated in kTexts here; it resolves to its first place, in the Drums section.
    b.Strings(K, "Stage", {"Bs Mon", "ChoMon", "Dr Mom", "Ear", "Foot", "Gt Mon", "KeyMon", "Ld Mon", "Main",
                           "Main L", "Main R", "Mon", "Side", "Side L", "Side R", "Sub", "VoxMon", "Wedge"});
    b.Strings(K, "Strings", {"AcBs", "Cello", "Str", "Va", "Viola", "Violin", "Vn"});
    b.Strings(K, "Tom", {"F-Tom", "Floor", "H-Tom", "M-Tom", "Tom"});
    b.Strings(K, "Vocal", {"Alto", "BkGnd", "Cho", "Choir", "Lead F", "Lead M", "Sop", "Spare", "Tnr", "Vo", "Vocal",
                           "Vox"});
    // Must come before Bytes is read.
    b.Finish();
    return b;
}();

// The table's only factory, returning a new CDataTreeWithStrings.
std::unique_ptr<CDataTree> MakeStrings() { return std::make_unique<CDataTreeWithStrings>(); }

constexpr std::array<DataTreeFactory, 1> kFactories = {&MakeStrings};
// Has static storage, so the pointer handed to BuildFromTable stays valid for as long as the build
// runs.
const SDataTreeRefs kRefs{kTexts, kFactories};

} // namespace

// Each call builds a fresh tree; the CATEGORY list keeps the one it gets for as long as it lives.
std::unique_ptr<CDataTree> BuildNameTemplateTree()
{
    // The root's children are the 20 category nodes, in the order of the Strings calls.
    auto root = std::make_unique<CDataTreeWithElements>();
    (void)root->BuildFromTable(kStream.Bytes().data(), &kRefs);
    return root;
}
