#pragma once

// Crafted project files for the reader: a file this program saved from a
// console with changed values, edited with the file builder into the cases
// the format's tolerance rules speak of, each under the creator of a
// console ("KQ-52", which must be complete) and of this program
// ("KQ-52JTX"); and damaged variants. The corpus of the reader's fuzzer
// holds them too.

#include "tests/console/files/XNPJFileBuilder.h"
#include "tests/console/project/CraftedStageAndPm.h"
#include "tests/console/project/ProjectTestHost.h"

#include <functional>
#include <string>
#include <vector>

namespace test {

inline constexpr const char* kConsoleCreator = "KQ-52";
inline constexpr const char* kProgramCreator = "KQ-52JTX";

inline Bytes ChangedSave()
{
    ProjectHost host;
    ChangeEverything(host);
    return host.Save();
}

inline void SetCreator(XNPJNode& root, const std::string& creator)
{
    root.Child("INFO").bytes =
        Cat({Bytes{0, 0, static_cast<std::uint8_t>(creator.size())}, Text(creator), Bytes{0x15, 0, 0, 0}});
}

inline XNPJNode& FirstStrip(XNPJNode& root)
{
    return root.At({"MIX ", "SCN ", "CH  ", "STRP"});
}

struct SCrafted {
    std::string name;
    std::function<void(XNPJNode&)> edit;
};

// The edits that leave a readable file.
inline std::vector<SCrafted> CraftedEdits()
{
    return {
        {"reordered",
         [](XNPJNode& root) {
             // Every top section behind INFO, the current mix and a strip in reverse.
             std::reverse(root.children.begin() + 1, root.children.end());
             auto& scene = root.At({"MIX ", "SCN "}).children;
             std::reverse(scene.begin(), scene.end());
             auto& strip = FirstStrip(root).children;
             std::reverse(strip.begin(), strip.end());
         }},
        {"unknown-between",
         [](XNPJNode& root) {
             const XNPJNode unknown = Leaf("ZZZZ", {0, 0, 1, 2, 3});
             auto& mix = root.Child("MIX ").children;
             mix.insert(mix.begin() + 1, unknown);
             auto& scene = root.At({"MIX ", "SCN "}).children;
             scene.insert(scene.begin() + 3, unknown);
             auto& strip = FirstStrip(root).children;
             strip.insert(strip.begin() + 2, unknown);
         }},
        {"long-leaf",
         [](XNPJNode& root) {
             Bytes& meter = root.At({"MIX ", "METR"}).bytes;
             meter.insert(meter.end(), {9, 9, 9});
             Bytes& common = FirstStrip(root).Child("COM ").bytes;
             common.insert(common.end(), {0xEE, 0xEE, 0xEE, 0xEE});
         }},
        {"short-leaf", [](XNPJNode& root) { root.At({"MIX ", "METR"}).bytes.resize(2 + 3); }},
        {"version-only-leaf", [](XNPJNode& root) { root.At({"MIX ", "SCN ", "TMP "}).bytes = {0, 0}; }},
        {"one-byte-leaf", [](XNPJNode& root) { root.At({"MIX ", "SCN ", "TMP "}).bytes = {0}; }},
        {"forty-strips",
         [](XNPJNode& root) {
             XNPJNode& channels = root.At({"MIX ", "SCN ", "CH  "});
             channels.SetCount(40);
             for (int i = 0; i < 8; ++i) {
                 channels.children.push_back(channels.children.back());
             }
             // The input patchbay with 40 sources.
             Bytes& sources = root.At({"MIX ", "SCN ", "IPB ", "CH  "}).bytes;
             sources[3] = 40;
             for (int i = 0; i < 8; ++i) {
                 sources.insert(sources.end(), {4, 0, 5, 0});
             }
         }},
        {"ten-strips",
         [](XNPJNode& root) {
             XNPJNode& channels = root.At({"MIX ", "SCN ", "CH  "});
             channels.SetCount(10);
             channels.children.resize(10);
         }},
        {"no-named-group", [](XNPJNode& root) { root.At({"MIX ", "SCN "}).Remove("XINS"); }},
    };
}

// The edits that damage the file.
inline std::vector<SCrafted> DamagingEdits()
{
    return {
        // The strip's own size says half; a child inside claims more.
        {"strip-cut-inside", [](XNPJNode& root) { CutPayload(FirstStrip(root), Build(FirstStrip(root)).size() / 2); }},
        // A chunk claiming the whole 32-bit range inside the mix.
        {"looping-size-inside",
         [](XNPJNode& root) {
             XNPJNode& scene = root.At({"MIX ", "SCN "});
             CutPayload(scene, Build(scene).size() - 8);
             Bytes& bytes = scene.bytes;
             bytes.insert(bytes.begin() + 2, {'Z', 'Z', 'Z', 'Z', 0xFF, 0xFF, 0xFF, 0xF8});
         }},
    };
}

inline Bytes Crafted(const Bytes& saved, const SCrafted& edit, const std::string& creator)
{
    XNPJNode root = ParseFile(saved);
    SetCreator(root, creator);
    edit.edit(root);
    return Build(root);
}

// Every crafted file by name, for the corpus.
inline std::vector<std::pair<std::string, Bytes>> CraftedSeeds()
{
    const Bytes saved = ChangedSave();
    std::vector<std::pair<std::string, Bytes>> seeds;
    for (const SCrafted& edit : CraftedEdits()) {
        seeds.emplace_back("crafted-" + edit.name + "-console", Crafted(saved, edit, kConsoleCreator));
        seeds.emplace_back("crafted-" + edit.name + "-program", Crafted(saved, edit, kProgramCreator));
    }
    for (const SCrafted& edit : DamagingEdits()) {
        seeds.emplace_back("crafted-" + edit.name, Crafted(saved, edit, kProgramCreator));
    }
    // The stage-network and personal-mixer sections, whole and damaged, under both creators.
    for (const auto& edits : {StageAndPmEdits(), StageAndPmDamagingEdits()}) {
        for (const auto& [name, edit] : edits) {
            seeds.emplace_back("crafted-" + name + "-console", Crafted(saved, {name, edit}, kConsoleCreator));
            seeds.emplace_back("crafted-" + name + "-program", Crafted(saved, {name, edit}, kProgramCreator));
        }
    }
    // The whole file cut in the middle of a strip.
    const SFound strip = Path(saved, {{"MIX ", 0}, {"SCN ", 0}, {"CH  ", 2}, {"STRP", 0}});
    seeds.emplace_back("crafted-truncated-in-strip", Bytes(saved.begin(), saved.begin() + strip.at + 100));
    return seeds;
}

} // namespace test
