/*
 * Looks up and draws glyphs for the console's bitmap fonts. Each font maps a character code within
 * its first to last range to a fixed-size record in its glyph table; GetGlyph turns that record
 * into an SGlyphDesc (width, height, shift, extra, bytes per row, bitmap pointer), and DrawGlyph
 * draws it through the graph port and moves the pen by its advance. Fixed-width fonts take their
 * width from the font, proportional (P) fonts from the record's leading bytes, and the LCD classes
 * replace the lookup or the descriptor to fit their own table layouts. Four shared fonts are
 * constant-initialized and handed out by accessor functions.
 */
#include "console/hmi/CHMITextFont.h"

#include <algorithm>

#include "console/hmi/CHMIGraphPort.h"

namespace {

std::int16_t S16(int v) { return static_cast<std::int16_t>(v); }

// constinit makes these constant-initialized, so the accessors can be used even while other
// statics are being initialized.
constinit const CHMITextFont g_hmiTextFont(fonts::kHMIGlyphs, 6, fonts::kHMIRecordSize, 0, 255);
constinit const CHMITextFontL g_hmiTextFontL(fonts::kHMIGlyphs, 6, fonts::kHMIRecordSize, 0, 255);
constinit const CHMITextFontP g_hmiTextFontP(fonts::kHMIGlyphs, fonts::kHMIRecordSize, 0, 255);
constinit const CHMITextFontPL g_hmiTextFontPL(fonts::kHMIGlyphs, fonts::kHMIRecordSize, 0, 255);

}  // namespace

const CHMITextFont& HMITextFont() { return g_hmiTextFont; }
// Each variant is handed out as a reference to its CHMITextFont base.
const CHMITextFont& HMITextFontL() { return g_hmiTextFontL; }
const CHMITextFont& HMITextFontP() { return g_hmiTextFontP; }
const CHMITextFont& HMITextFontPL() { return g_hmiTextFontPL; }

// === CHMITextFont ===========================================================

int CHMITextFont::BytesPerRow(int width, int shift) { return (width + std::min(shift, 0) + 7) / 8; }

int CHMITextFont::GetCharWidth(int) const { return m_width; }

const std::uint8_t* CHMITextFont::GetGlyphRecord(int ch) const {
  // A code outside the first to last range answers null, which GetGlyph reports as false and
  // DrawGlyph as a zero advance with no pen movement.
  if (ch < m_first || ch > m_last || m_table == nullptr) return nullptr;
  // Example: with first 32 and a record size of 10, 'A' (65) starts at offset 330.
  return m_table + static_cast<std::ptrdiff_t>(ch - m_first) * m_recordSize;
}

int CHMITextFont::GetGlyphShift(const std::uint8_t*) const { return 0; }

int CHMITextFont::GetGlyphWidth(const std::uint8_t*) const { return m_width; }

bool CHMITextFont::GetGlyph(int ch, SGlyphDesc& glyph) const {
  const std::uint8_t* record = GetGlyphRecord(ch);
  if (record == nullptr) return false;
  const int width = GetGlyphWidth(record);
  const int shift = GetGlyphShift(record);
  // The bitmap starts after the record's header bytes. BytesPerRow narrows a row by a negative
  // shift: width 6 with shift 0 gives 1 byte, width 10 with shift -2 gives (10 - 2 + 7) / 8 = 1.
  glyph = {S16(width), S16(GetHeight()), S16(shift), 0, S16(BytesPerRow(width, shift)), record + m_headerSize};
  return true;
}

int CHMITextFont::DrawGlyph(CHMIGraphPort& port, int ch) const {
  SGlyphDesc glyph;
  if (!GetGlyph(ch, glyph)) return 0;
  // A glyph one byte wide takes the port's narrow path; any wider glyph is drawn as a mask.
  if (glyph.bytesPerRow <= 1)
    port.DrawGlyphNarrow(glyph);
  else
    port.DrawMask(glyph);
  // The advance is the width plus extra, and extra is 0 in every descriptor built in this file.
  const int advance = glyph.width + glyph.extra;
  port.Move(advance, 0);
  return advance;
}

int CHMITextFont::GetStringWidth(const char* text) const {
  if (text == nullptr) return 0;
  int width = 0;
  // The unsigned char cast keeps codes 128 to 255 from turning negative. In a fixed-width font
  // every character counts the font width, even one with no glyph.
  for (const char* p = text; *p != '\0'; ++p) width += GetCharWidth(static_cast<unsigned char>(*p));
  return width;
}

// === CHMITextFontP ==========================================================

int CHMITextFontP::GetCharWidth(int ch) const {
  const std::uint8_t* record = GetGlyphRecord(ch);
  // In a proportional font a character with no glyph counts 0 toward the string width.
  return record != nullptr ? GetGlyphWidth(record) : 0;
}

// The first record byte is a signed shift and the second is the width.
int CHMITextFontP::GetGlyphShift(const std::uint8_t* record) const { return static_cast<std::int8_t>(record[0]); }

int CHMITextFontP::GetGlyphWidth(const std::uint8_t* record) const { return record[1]; }

// === LCD fonts ================================================================

CLCDTextFont12f::CLCDTextFont12f() : CLCDTextFont12f(fonts::kLCD12fGlyphs, fonts::kLCD12fRecordSize) {}

bool CLCDTextFont12f::GetGlyph(int ch, SGlyphDesc& glyph) const {
  const std::uint8_t* record = GetGlyphRecord(ch);
  if (record == nullptr) return false;
  // LCD 12f glyphs use the font's cell width, a shift of -1 and one byte per row.
  glyph = {S16(CellWidth()), S16(GetHeight()), -1, 0, 1, record + HeaderSize()};
  return true;
}

CLCDTextFont14f::CLCDTextFont14f() : CLCDTextFont12f(fonts::kLCD14fGlyphs, fonts::kLCD14fRecordSize) {
  SetMetrics(14, 3, 2);
}

CLCDTextFont14f::CLCDTextFont14f(STrimmed) : CLCDTextFont14f() { SetMetrics(12, 2, 3); }

CLCDTextFont14fl::CLCDTextFont14fl() : CLCDTextFont14f(STrimmed{}) {}

CLCDTextFont14p::CLCDTextFont14p() : CHMITextFontP(fonts::kLCD14pGlyphs, fonts::kLCD14pRecordSize, 32, 128) {
  SetMetrics(14, 3, 2);
}

bool CLCDTextFont14p::GetGlyph(int ch, SGlyphDesc& glyph) const {
  const std::uint8_t* record = GetGlyphRecord(ch);
  if (record == nullptr) return false;
  // Shift and width come from the same two bytes as in CHMITextFontP, but rows are always one
  // byte.
  glyph = {S16(record[1]), S16(GetHeight()), S16(static_cast<std::int8_t>(record[0])), 0, 1, record + HeaderSize()};
  return true;
}

CLCDTextFont14pl::CLCDTextFont14pl() { SetMetrics(12, 2, 3); }

CLCDTextFont13pl::CLCDTextFont13pl() { SetMetrics(11, 2, 3); }

CLCDTextFont20p::CLCDTextFont20p() : CHMITextFontP(fonts::kLCD20pGlyphs, fonts::kLCD20pRecordSize, 32, 126) {
  SetMetrics(20, 5, 2);
}

int CLCDTextFont20p::GetGlyphShift(const std::uint8_t*) const { return 0; }

// The width is a 16-bit little-endian value in the first two bytes, so this font has no shift
// byte.
int CLCDTextFont20p::GetGlyphWidth(const std::uint8_t* record) const { return record[0] | (record[1] << 8); }

bool CLCDTextFont20p::GetGlyph(int ch, SGlyphDesc& glyph) const {
  const std::uint8_t* record = GetGlyphRecord(ch);
  if (record == nullptr) return false;
  // Every glyph of this font has two bytes per row.
  glyph = {S16(GetGlyphWidth(record)), S16(GetHeight()), 0, 0, 2, record + HeaderSize()};
  return true;
}

CLCDTextFont20pl::CLCDTextFont20pl() { SetMetrics(18, 5, 4); }

CLCDTextFont5x9pl::CLCDTextFont5x9pl() : CHMITextFontP(fonts::kLCD5x9Glyphs, fonts::kLCD5x9RecordSize, 32, 127) {
  Trim(1);
}

CLCDTextFont5x6pl::CLCDTextFont5x6pl() : CHMITextFontP(fonts::kLCD5x6Glyphs, fonts::kLCD5x6RecordSize, 32, 90) {}

CLCDTextFont4x5pl::CLCDTextFont4x5pl() : CHMITextFontP(fonts::kLCD4x5Glyphs, fonts::kLCD4x5RecordSize, 47, 57) {}

const std::uint8_t* CLCDTextFont4x5pl::GetGlyphRecord(int ch) const {
  // '/' is hidden, and '-' borrows its slot, the first of 47 to 57: '-' reads record 0 and '0'
  // (48) reads record 1.
  if (ch == '/') return nullptr;
  return CHMITextFontP::GetGlyphRecord(ch == '-' ? '/' : ch);
}

CLCDTextFontChNumber::CLCDTextFontChNumber()
    : CHMITextFont(fonts::kChNumberGlyphs, 15, fonts::kChNumberRecordSize, 0, 48) {
  SetMetrics(10, 0, 0);
}

const std::uint8_t* CLCDTextFontChNumber::GetGlyphRecord(int ch) const {
  // Code -1 maps to slot 48, the last record of the 0 to 48 range.
  return CHMITextFont::GetGlyphRecord(ch == -1 ? 48 : ch);
}

bool CLCDTextFontChNumber::GetGlyph(int ch, SGlyphDesc& glyph) const {
  const std::uint8_t* record = GetGlyphRecord(ch);
  if (record == nullptr) return false;
  // Every glyph is 15 wide and 10 high with two bytes per row, and its bitmap starts at the record
  // itself with no header.
  glyph = {15, 10, 0, 0, 2, record};
  return true;
}
