#pragma once

// The draw scripts of the vintage pages: the page root's black fill, the
// six model panels and the under panels, written through the draw-script
// builder in the order the panels are painted. Built once, on first use,
// and kept for the run.

#include "console/hmi/CHMIDrawScriptBuilder.h"

struct SVFxScripts {
    CHMIDrawScriptData base;
    CHMIDrawScriptData ke77;
    CHMIDrawScriptData kf55;
    CHMIDrawScriptData km33;
    CHMIDrawScriptData km33Under;
    CHMIDrawScriptData kl99;
    CHMIDrawScriptData kl99Under;
    CHMIDrawScriptData kh44;
    CHMIDrawScriptData kh44Under;
    CHMIDrawScriptData kv88;
    CHMIDrawScriptData kv88Under;
};

[[nodiscard]] const SVFxScripts& VFxScripts();
