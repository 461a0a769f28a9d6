#pragma once

// The transfer curves of the dynamics graphs as pure functions: parameter
// values in, the shape's doubles computed once, and a list of pixel points
// for a graph area of W x H out. The first point is where the pen starts,
// every further point ends a line from the one before. The graphs only draw
// the lists; the compressor curve serves the COMPRESSOR graph, the overview
// cells and the LIMITER's compressor type alike.

#include "console/hmi/CHMIGeometry.h"

#include <cstdint>
#include <vector>

using CurvePoints = std::vector<SPoint16>;

// ---- compressor -----------------------------------------------------------------------

struct SCompCurveValues {
    std::int32_t threshold = -80; // 0.1 dB
    std::int32_t ratio = 7;       // ratio index
    std::int32_t knee = 4;        // 0 hard, 1-9 soft
    std::int32_t gain = 0;        // make-up gain, 0.1 dB
    std::int32_t autoGain = 0;
};

// Both axes from -48 dB (0) to 0 dB (1).
struct SCompCurveShape {
    double t = 0; // threshold
    double s = 0; // slope above the knee (0: infinite ratio)
    double k = 0; // half knee width
    double g = 0; // make-up gain
    bool autoGain = false;
};

[[nodiscard]] SCompCurveShape ComputeCompCurve(const SCompCurveValues& values);
// What AUTO GAIN adds so that a full-scale input leaves at -6 dB (0 when off
// or already there).
[[nodiscard]] double CompAutoGainLift(const SCompCurveShape& shape);
// A knee point past the right edge ends the whole curve.
[[nodiscard]] CurvePoints CompCurvePoints(const SCompCurveShape& shape, int width, int height);

// ---- limiter --------------------------------------------------------------------------

struct SLmtCurveValues {
    std::int32_t type = 0; // 0 limiter, 1 compressor
    std::int32_t threshold = 0;
    std::int32_t ratio = 7;
    std::int32_t knee = 2;
    std::int32_t gain = 0;
    std::int32_t autoGain = 0;
};

// The limiter's shape is the compressor's (its slope unused for type 0).
[[nodiscard]] SCompCurveShape ComputeLmtCurve(const SLmtCurveValues& values);
// Type 0: 1:1 up to the knee, flat at the threshold after it; type 1: the
// compressor curve; any other type: nothing.
[[nodiscard]] CurvePoints LmtCurvePoints(std::int32_t type, const SCompCurveShape& shape, int width, int height);

// ---- gate -----------------------------------------------------------------------------

struct SGateCurveValues {
    std::int32_t type = 1; // 0 EXPANDER, 1 GATE, 2 DUCKING
    std::int32_t threshold = -500;
    std::int32_t ratio = 6;
    std::int32_t range = -32768;
    std::int32_t knee = 2;
};

// Both axes from -96 dB (0) to 0 dB (1).
struct SGateCurveShape {
    std::int32_t type = 1;
    double t = 0;
    double r = 0; // range, zero or below
    double s = 0;
    double k = 0;
};

[[nodiscard]] SGateCurveShape ComputeGateCurve(const SGateCurveValues& values);
// The expander clips a knee that would pass the top into the shape itself;
// it stays clipped until the shape is computed again.
[[nodiscard]] CurvePoints GateCurvePoints(SGateCurveShape& shape, int width, int height);
