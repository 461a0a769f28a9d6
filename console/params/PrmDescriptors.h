#pragma once

// Descriptor lookups: by address, and by (parameter, sub-index) per block
// family for the stores, default builders, file converters and library
// controls. Every lookup answers null for "no parameter".

#include "console/params/SPrmDesc.h"

namespace prm {

// The descriptor of an address. Effect and GEQ algorithm parameters (13/2,
// 14/2) give the placeholder row here, since the unit's type is not known.
[[nodiscard]] const SPrmDesc* GetPrmDesc(Address address) noexcept;

// The descriptor of (parameter, sub-index) of a block; a sub-index 0 to
// count-1 picks the per-element row of the few parameters that have them.
[[nodiscard]] const SPrmDesc* GetBlockPrmDesc(int block, int param, int sub) noexcept;

[[nodiscard]] inline const SPrmDesc* InputPortParamDescriptor(int p, int s) noexcept { return GetBlockPrmDesc(kBlockInPort, p, s); }
[[nodiscard]] inline const SPrmDesc* OutputPortParamDescriptor(int p, int s) noexcept { return GetBlockPrmDesc(kBlockOutPort, p, s); }
[[nodiscard]] inline const SPrmDesc* InputPatchParamDescriptor(int p, int s) noexcept { return GetBlockPrmDesc(kBlockInPatch, p, s); }
[[nodiscard]] inline const SPrmDesc* ChannelParamDescriptor(int p, int s) noexcept { return GetBlockPrmDesc(kBlockCh, p, s); }
[[nodiscard]] inline const SPrmDesc* TalkbackOscParamDescriptor(int p, int s) noexcept { return GetBlockPrmDesc(kBlockTalkback, p, s); }
[[nodiscard]] inline const SPrmDesc* AuxParamDescriptor(int p, int s) noexcept { return GetBlockPrmDesc(kBlockAux, p, s); }
[[nodiscard]] inline const SPrmDesc* MainParamDescriptor(int p, int s) noexcept { return GetBlockPrmDesc(kBlockMain, p, s); }
[[nodiscard]] inline const SPrmDesc* MonitorParamDescriptor(int p, int s) noexcept { return GetBlockPrmDesc(kBlockMonitor, p, s); }
[[nodiscard]] inline const SPrmDesc* MuteGroupParamDescriptor(int p, int s) noexcept { return GetBlockPrmDesc(kBlockMuteGrp, p, s); }
[[nodiscard]] inline const SPrmDesc* DcaParamDescriptor(int p, int s) noexcept { return GetBlockPrmDesc(kBlockDca, p, s); }
[[nodiscard]] inline const SPrmDesc* OutputPatchParamDescriptor(int p, int s) noexcept { return GetBlockPrmDesc(kBlockOutPatch, p, s); }
[[nodiscard]] inline const SPrmDesc* ExtInsertParamDescriptor(int p, int s) noexcept { return GetBlockPrmDesc(kBlockExtIns, p, s); }
[[nodiscard]] inline const SPrmDesc* MemRecParamDescriptor(int p, int s) noexcept { return GetBlockPrmDesc(kBlockMemRec, p, s); }
[[nodiscard]] inline const SPrmDesc* TempoParamDescriptor(int p, int s) noexcept { return GetBlockPrmDesc(kBlockTempo, p, s); }
[[nodiscard]] inline const SPrmDesc* MatrixParamDescriptor(int p, int s) noexcept { return GetBlockPrmDesc(kBlockMtx, p, s); }
[[nodiscard]] inline const SPrmDesc* UserParamDescriptor(int p, int s) noexcept { return GetBlockPrmDesc(kBlockUser, p, s); }
[[nodiscard]] inline const SPrmDesc* NetParamDescriptor(int p, int s) noexcept { return GetBlockPrmDesc(kBlockNet, p, s); }

// AUX first, then MAIN, then MTX: the lookup of the output-channel library record.
[[nodiscard]] const SPrmDesc* OutChannelParamDescriptor(int param, int sub) noexcept;

// System settings; also gives the parameter's instance count (4 for 25 and
// 26, 2 for 69 and 71, else 1) when asked.
[[nodiscard]] const SPrmDesc* SysParamDescriptor(int param, int sub, int* instances = nullptr) noexcept;

// Effect and GEQ units with the unit's type and sub-type: parameter 2 with a
// type of 0 or more is valid only below the type's parameter count and is
// described by the type's own descriptor; a negative type gives the placeholder.
[[nodiscard]] const SPrmDesc* FxUnitParamDescriptor(int param, int sub, int type, int subType) noexcept;
[[nodiscard]] const SPrmDesc* GeqUnitParamDescriptor(int param, int sub, int type, int subType) noexcept;

} // namespace prm
