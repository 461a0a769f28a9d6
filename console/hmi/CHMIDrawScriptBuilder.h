/*
 * Builds draw-script bytes for code that sets up screens at start-up. Each instruction method
 * appends its op code through Op and its operands through the raw field writers, and every object
 * reference becomes a 32-bit index from the registry given at construction. Take or BuildInto then
 * moves the finished bytes out, and CHMIDrawScriptData keeps them together with the SHMIDrawScript
 * record that streams and sub-script references use. Nothing is checked while building, so
 * arguments land in the bytes exactly as given, and the caller appends End itself.
 */
#pragma once

// Writes draw scripts in C++: one call per instruction, operands in the
// order the interpreter reads them, references as registry indices.
//
//   CHMIDrawScriptBuilder b;
//   b.Pen(0).Frame({9, 9, 154, 42}).FrameDraw(&drawers.dblueS, {7, 7, 156, 44}).End();
//   CHMIDrawScriptData help(b.Take());
//   pane.SetScript(help.Script());

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "console/hmi/CHMIDrawScript.h"
#include "console/hmi/CHMIGeometry.h"
#include "console/hmi/CHMIPane.h"
#include "console/hmi/CHMIRefRegistry.h"

class CHMITextFont;
class CLCDFrameDraw;
struct SFillPattern;

// The bytes of a script built at start-up and the record streams refer to.
class CHMIDrawScriptData {
public:
    CHMIDrawScriptData() = default;
    explicit CHMIDrawScriptData(std::vector<std::uint8_t> bytes) { Assign(std::move(bytes)); }
    // Copies are deleted because m_script is set from this object's own m_bytes, and sub-script
    // references hold the address that Script returns.
    CHMIDrawScriptData(const CHMIDrawScriptData&) = delete;
    CHMIDrawScriptData& operator=(const CHMIDrawScriptData&) = delete;

    void Assign(std::vector<std::uint8_t> bytes)
    {
        // Moves first and then sets the record from the member, so the record describes the stored
        // buffer and not the moved-from argument.
        m_bytes = std::move(bytes);
        m_script.bytes = m_bytes;
    }
    // The address is the member's and stays the same across Assign, so a reference registered
    // before the bytes change still finds this script.
    [[nodiscard]] const SHMIDrawScript* Script() const noexcept { return &m_script; }
    [[nodiscard]] std::span<const std::uint8_t> Bytes() const noexcept { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
    SHMIDrawScript m_script;
};

class CHMIDrawScriptBuilder {
public:
    // The registry is held by reference, so it must outlive every Ref and Routine call made on
    // this builder.
    explicit CHMIDrawScriptBuilder(CHMIRefRegistry& registry = GetHMIRefRegistry()) noexcept : m_registry(registry) {}

    // ---- raw fields ------------------------------------------------------------
    CHMIDrawScriptBuilder& U8(std::uint8_t value);
    CHMIDrawScriptBuilder& S16(std::int16_t value);
    CHMIDrawScriptBuilder& U32(std::uint32_t value);
    // Points are written x then y, and a rect is its left-top point followed by its right-bottom
    // point.
    CHMIDrawScriptBuilder& Point(std::int16_t x, std::int16_t y) { return S16(x).S16(y); }
    CHMIDrawScriptBuilder& Rect(const SRect16& r) { return Point(r.left, r.top).Point(r.right, r.bottom); }
    template <class T>
    CHMIDrawScriptBuilder& Ref(T* object)
    {
        // The index that Add returns is written as the 4-byte operand.
        return U32(m_registry.Add(object));
    }
    // Each op code is written as one byte, the underlying type of EHMIDrawOp.
    CHMIDrawScriptBuilder& Op(EHMIDrawOp op) { return U8(op); }

    // ---- instructions ------------------------------------------------------------
    CHMIDrawScriptBuilder& End() { return Op(kDrawOpEnd); }
    CHMIDrawScriptBuilder& Reset() { return Op(kDrawOpReset); }
    CHMIDrawScriptBuilder& Sub(const SHMIDrawScript* script) { return Op(kDrawOpSub).Ref(script); }
    CHMIDrawScriptBuilder& SubAt(std::int16_t x, std::int16_t y, const SHMIDrawScript* script)
    {
        // The offset comes before the reference, matching the order in which OpSubAt reads them.
        return Op(kDrawOpSubAt).Point(x, y).Ref(script);
    }
    CHMIDrawScriptBuilder& Colors(std::uint8_t pen, std::uint8_t back) { return Op(kDrawOpColors).U8(pen).U8(back); }
    CHMIDrawScriptBuilder& Pen(std::uint8_t colour) { return Op(kDrawOpPen).U8(colour); }
    CHMIDrawScriptBuilder& Back(std::uint8_t colour) { return Op(kDrawOpBack).U8(colour); }
    CHMIDrawScriptBuilder& ColorPreset() { return Op(kDrawOpColorPreset); }
    CHMIDrawScriptBuilder& Solid() { return Op(kDrawOpSolid); }
    CHMIDrawScriptBuilder& Pattern(const SFillPattern* pattern) { return Op(kDrawOpPattern).Ref(pattern); }
    CHMIDrawScriptBuilder& Plot(std::int16_t x, std::int16_t y) { return Op(kDrawOpPlot).Point(x, y); }
    CHMIDrawScriptBuilder& MoveTo(std::int16_t x, std::int16_t y) { return Op(kDrawOpMoveTo).Point(x, y); }
    CHMIDrawScriptBuilder& Move(std::int16_t dx, std::int16_t dy) { return Op(kDrawOpMove).Point(dx, dy); }
    CHMIDrawScriptBuilder& Line(std::int16_t x0, std::int16_t y0, std::int16_t x1, std::int16_t y1)
    {
        return Op(kDrawOpLine).Point(x0, y0).Point(x1, y1);
    }
    CHMIDrawScriptBuilder& LineTo(std::int16_t x, std::int16_t y) { return Op(kDrawOpLineTo).Point(x, y); }
    CHMIDrawScriptBuilder& LineBy(std::int16_t dx, std::int16_t dy) { return Op(kDrawOpLineBy).Point(dx, dy); }
    CHMIDrawScriptBuilder& HLine(std::int16_t x, std::int16_t y, std::int16_t x1)
    {
        return Op(kDrawOpHLine).Point(x, y).S16(x1);
    }
    CHMIDrawScriptBuilder& HLineTo(std::int16_t x1) { return Op(kDrawOpHLineTo).S16(x1); }
    CHMIDrawScriptBuilder& HLineBy(std::int16_t dx) { return Op(kDrawOpHLineBy).S16(dx); }
    CHMIDrawScriptBuilder& HLineIn(std::uint8_t colour, std::int16_t x, std::int16_t y, std::int16_t x1)
    {
        return Op(kDrawOpHLineIn).U8(colour).Point(x, y).S16(x1);
    }
    CHMIDrawScriptBuilder& VLine(std::int16_t x, std::int16_t y, std::int16_t y1)
    {
        return Op(kDrawOpVLine).Point(x, y).S16(y1);
    }
    CHMIDrawScriptBuilder& VLineTo(std::int16_t y1) { return Op(kDrawOpVLineTo).S16(y1); }
    CHMIDrawScriptBuilder& VLineBy(std::int16_t dy) { return Op(kDrawOpVLineBy).S16(dy); }
    CHMIDrawScriptBuilder& VLineIn(std::uint8_t colour, std::int16_t x, std::int16_t y, std::int16_t y1)
    {
        return Op(kDrawOpVLineIn).U8(colour).Point(x, y).S16(y1);
    }
    CHMIDrawScriptBuilder& Frame(const SRect16& r) { return Op(kDrawOpFrame).Rect(r); }
    CHMIDrawScriptBuilder& FrameIn(std::uint8_t colour, const SRect16& r)
    {
        return Op(kDrawOpFrameIn).U8(colour).Rect(r);
    }
    CHMIDrawScriptBuilder& Fill(const SRect16& r) { return Op(kDrawOpFill).Rect(r); }
    CHMIDrawScriptBuilder& FillIn(std::uint8_t colour, const SRect16& r)
    {
        return Op(kDrawOpFillIn).U8(colour).Rect(r);
    }
    CHMIDrawScriptBuilder& Erase(const SRect16& r) { return Op(kDrawOpErase).Rect(r); }
    CHMIDrawScriptBuilder& Triangle(SPoint16 a, SPoint16 b, SPoint16 c)
    {
        return Op(kDrawOpTriangle).Point(a.x, a.y).Point(b.x, b.y).Point(c.x, c.y);
    }
    CHMIDrawScriptBuilder& Font(const CHMITextFont* font) { return Op(kDrawOpFont).Ref(font); }
    CHMIDrawScriptBuilder& TextAt(std::int16_t x, std::int16_t y, const char* text)
    {
        return Op(kDrawOpTextAt).Point(x, y).Ref(text);
    }
    CHMIDrawScriptBuilder& Text(const char* text) { return Op(kDrawOpText).Ref(text); }
    CHMIDrawScriptBuilder& TextFlags(std::int16_t x, std::int16_t y, const char* text, std::uint8_t flags)
    {
        return Op(kDrawOpTextFlags).Point(x, y).Ref(text).U8(flags);
    }
    CHMIDrawScriptBuilder& CharAt(std::int16_t x, std::int16_t y, std::uint8_t ch, bool inverse = false)
    {
        // inverse is packed into bit 15 of y by CharY rather than written as a separate byte.
        return Op(kDrawOpCharAt).Point(x, CharY(y, inverse)).U8(ch);
    }
    CHMIDrawScriptBuilder& Char(std::uint8_t ch) { return Op(kDrawOpChar).U8(ch); }
    CHMIDrawScriptBuilder& CharCentered(std::int16_t x, std::int16_t y, std::uint8_t ch, bool inverse = false)
    {
        return Op(kDrawOpCharCentered).Point(x, CharY(y, inverse)).U8(ch);
    }
    CHMIDrawScriptBuilder& CharRepeat(
        std::int16_t x, std::int16_t y, std::uint8_t ch, std::uint8_t count, bool inverse = false)
    {
        // count is one byte, so more than 255 repeats need several instructions.
        return Op(kDrawOpCharRepeat).Point(x, CharY(y, inverse)).U8(ch).U8(count);
    }
    CHMIDrawScriptBuilder& Image(std::int16_t x, std::int16_t y, const SHMIPackedImage* image)
    {
        return Op(kDrawOpImage).Point(x, y).Ref(image);
    }
    CHMIDrawScriptBuilder& ImageRows(
        std::int16_t x, std::int16_t y, const SHMIPackedImage* image, std::int16_t first, std::int16_t count)
    {
        return Op(kDrawOpImageRows).Point(x, y).Ref(image).S16(first).S16(count);
    }
    // Routines are registered with AddFn, not Add, because they are functions rather than objects.
    CHMIDrawScriptBuilder& Routine(HMIDrawRoutine routine) { return Op(kDrawOpRoutine).U32(m_registry.AddFn(routine)); }

    // ---- LCD instructions ----------------------------------------------------------
    CHMIDrawScriptBuilder& FrameDraw(const CLCDFrameDraw* drawer, const SRect16& r)
    {
        // Op codes 41 to 47 are beyond the plain interpreter's table. A script using them draws
        // them only when the current interpreter handles them; otherwise it ends at the first one.
        return Op(kDrawOpFrameDraw).Ref(drawer).Rect(r);
    }
    CHMIDrawScriptBuilder& FrameSides(const CLCDFrameDraw* drawer, const SRect16& r, std::uint8_t sides)
    {
        return Op(kDrawOpFrameSides).Ref(drawer).Rect(r).U8(sides);
    }
    CHMIDrawScriptBuilder& FrameAndInside(const CLCDFrameDraw* drawer, const SRect16& r)
    {
        return Op(kDrawOpFrameAndInside).Ref(drawer).Rect(r);
    }
    CHMIDrawScriptBuilder& VBar(const CLCDFrameDraw* drawer, std::int16_t x, std::int16_t top, std::int16_t bottom)
    {
        return Op(kDrawOpVBar).Ref(drawer).Point(x, top).S16(bottom);
    }
    CHMIDrawScriptBuilder& HBar(const CLCDFrameDraw* drawer, std::int16_t left, std::int16_t y, std::int16_t right)
    {
        return Op(kDrawOpHBar).Ref(drawer).Point(left, y).S16(right);
    }
    // Op codes with no operands, so only the op byte is written.
    CHMIDrawScriptBuilder& LCDTextStyle() { return Op(kDrawOpLCDText); }
    CHMIDrawScriptBuilder& SmallTextStyle() { return Op(kDrawOpSmallText); }

    // The returned reference is invalidated by any later append.
    [[nodiscard]] const std::vector<std::uint8_t>& Bytes() const noexcept { return m_bytes; }
    // Leaves the builder empty so it can start the next script; the registry entries stay.
    [[nodiscard]] std::vector<std::uint8_t> Take() { return std::exchange(m_bytes, {}); }
    void BuildInto(CHMIDrawScriptData& script) { script.Assign(Take()); }

private:
    [[nodiscard]] static std::int16_t CharY(std::int16_t y, bool inverse)
    {
        // Example: y 5 with inverse gives 0x8005, stored as -32763. A y that already has bit 15
        // set, such as -1, reads back as inverse with y 32767.
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(y) | (inverse ? kDrawCharInverseBit : 0));
    }

    CHMIRefRegistry& m_registry;
    std::vector<std::uint8_t> m_bytes;
};
