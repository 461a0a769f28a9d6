#pragma once

// Crafted edits of the stage-network ("ZIRA") and personal-mixer ("KP9 ")
// sections of a saved file, for the reader's corpus: the older "ZIRA"
// layout, more units than the section holds, short records and parts, and
// damaged variants with a chunk cut inside.

#include "tests/console/files/XNPJFileBuilder.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace test {

inline XNPJNode& PmUnit(XNPJNode& root) { return root.At({"KP9 ", "DATA", "KP9 "}); }

// Readable edits: name and edit.
inline std::vector<std::pair<std::string, std::function<void(XNPJNode&)>>> StageAndPmEdits()
{
    return {
        {"zira-older-layout",
         [](XNPJNode& root) {
             // A count, then the ports under "PORT" holding their device directly.
             XNPJNode& zira = root.Child("ZIRA");
             std::vector<XNPJNode> ports = zira.Child("PORT").children;
             for (XNPJNode& port : ports) {
                 port.tag = "PORT";
             }
             zira.head = {0, 0, 0, 2};
             zira.children = ports;
         }},
        {"zira-short-com", [](XNPJNode& root) { root.At({"ZIRA", "PORT", "INFO", "DEV ", "COM "}).bytes.resize(2 + 5); }},
        {"kp9-three-units",
         [](XNPJNode& root) {
             XNPJNode& data = root.At({"KP9 ", "DATA"});
             data.SetCount(3);
             data.children.push_back(data.children.back());
             data.children.push_back(data.children.back());
         }},
        {"kp9-short-mix", [](XNPJNode& root) { PmUnit(root).Child("MIX ").bytes.resize(2 + 1000); }},
        {"kp9-no-sys", [](XNPJNode& root) { PmUnit(root).Remove("SYS "); }},
    };
}

// Edits that damage the file: a section whose own size cuts a child.
inline std::vector<std::pair<std::string, std::function<void(XNPJNode&)>>> StageAndPmDamagingEdits()
{
    return {
        {"kp9-cut-inside", [](XNPJNode& root) { CutPayload(PmUnit(root), Build(PmUnit(root)).size() / 2); }},
        {"zira-cut-inside",
         [](XNPJNode& root) {
             XNPJNode& ports = root.At({"ZIRA", "PORT"});
             CutPayload(ports, Build(ports).size() - 20);
         }},
    };
}

} // namespace test
