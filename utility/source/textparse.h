// Text scanning, value parsing and 8-bit/UTF-16 conversion shared by every reader of text
// in the game: block files, the console, cinematics, the string-table import.
//
// Everything here works on zero-terminated caller buffers, allocates nothing and keeps no
// state. Two families exist side by side: 8-bit text (`char`) and UTF-16 text (`char16_t`).
// Names without a W suffix are overloaded for both; scanners never step past a terminator.
//
// Widening is sign extension of each byte (0x80-0xFF become 0xFF80-0xFFFF) and narrowing
// keeps units below 128 and turns every other unit into a blank: no code page is involved.
#pragma once

#include <cstdint>

// ---- 8-bit scanners ------------------------------------------------------------------------

// First unit that is not blank, tab, LF or CR; "//" comments are skipped to the next line.
const char* SkipWhitespace(const char* text);
// First unit that is not a blank or tab; a "//" comment is skipped to its line end.
const char* SkipBlanks(const char* text);
// First blank, tab, LF or terminator (a CR does not end a token here).
const char* FindTokenEnd(const char* text);
// Position after the next LF, or the terminator.
const char* SkipLine(const char* text);
// Position of the next LF, or the terminator.
const char* FindLineEnd(const char* text);
// First unit equal to c, or the terminator.
const char* FindChar(const char* text, char c);
// Units before the first CR, LF, blank, tab or terminator.
int32_t GetTokenLength(const char* text);
// Units before the first CR, LF or terminator.
int32_t GetLineLength(const char* text);

// ---- UTF-16 scanners -----------------------------------------------------------------------

const char16_t* SkipWhitespaceW(const char16_t* text);
const char16_t* SkipBlanksW(const char16_t* text);
const char16_t* FindTokenEndW(const char16_t* text);
// Runs to the line end, then past every CR and LF that follows, so empty lines go too.
const char16_t* SkipLineW(const char16_t* text);
// Runs to the line end, then past exactly one line end: LF, CR LF or a lone CR.
const char16_t* NextLineW(const char16_t* text);
const char16_t* FindLineEndW(const char16_t* text);
const char16_t* FindCharW(const char16_t* text, char16_t unit);
int32_t GetTokenLengthW(const char16_t* text);
int32_t GetLineLengthW(const char16_t* text);
int32_t WideStrLen(const char16_t* text);

// Mutable-buffer forms of the scanners, so parsers working in place need no casts.
inline char* SkipWhitespace(char* text) { return const_cast<char*>(SkipWhitespace(static_cast<const char*>(text))); }
inline char* SkipBlanks(char* text) { return const_cast<char*>(SkipBlanks(static_cast<const char*>(text))); }
inline char* FindTokenEnd(char* text) { return const_cast<char*>(FindTokenEnd(static_cast<const char*>(text))); }
inline char* SkipLine(char* text) { return const_cast<char*>(SkipLine(static_cast<const char*>(text))); }
inline char* FindLineEnd(char* text) { return const_cast<char*>(FindLineEnd(static_cast<const char*>(text))); }
inline char* FindChar(char* text, char c) { return const_cast<char*>(FindChar(static_cast<const char*>(text), c)); }
inline char16_t* SkipWhitespaceW(char16_t* text) { return const_cast<char16_t*>(SkipWhitespaceW(static_cast<const char16_t*>(text))); }
inline char16_t* SkipBlanksW(char16_t* text) { return const_cast<char16_t*>(SkipBlanksW(static_cast<const char16_t*>(text))); }
inline char16_t* FindTokenEndW(char16_t* text) { return const_cast<char16_t*>(FindTokenEndW(static_cast<const char16_t*>(text))); }
inline char16_t* SkipLineW(char16_t* text) { return const_cast<char16_t*>(SkipLineW(static_cast<const char16_t*>(text))); }
inline char16_t* NextLineW(char16_t* text) { return const_cast<char16_t*>(NextLineW(static_cast<const char16_t*>(text))); }
inline char16_t* FindLineEndW(char16_t* text) { return const_cast<char16_t*>(FindLineEndW(static_cast<const char16_t*>(text))); }
inline char16_t* FindCharW(char16_t* text, char16_t unit) { return const_cast<char16_t*>(FindCharW(static_cast<const char16_t*>(text), unit)); }

// ---- Conversions ---------------------------------------------------------------------------
// One character widened (sign extension) and one unit narrowed (below 128 kept, anything
// else a blank): every conversion of the game goes through these two.
inline char16_t WidenChar(char c) { return static_cast<char16_t>(static_cast<int16_t>(static_cast<signed char>(c))); }
inline char NarrowUnit(char16_t unit) { return unit < 128 ? static_cast<char>(unit) : ' '; }

// Copies at most n bytes, widened, stopping after a copied 0. No terminator is added when n
// bytes are copied without meeting one.
void AnsiToWide(const char* source, char16_t* destination, int32_t n);
// Copies at most n units, narrowed, stopping after a copied 0; likewise adds no terminator.
void WideToAscii(const char16_t* source, char* destination, int32_t n);

// ---- Value parsers (output first; the result says whether the text held a value) -------------

// "true", "false", "yes" or "no" at the start of the text, in any letter case. A failure
// leaves the output alone.
bool ParseBool(bool& out, const char* text);
bool ParseBool(bool& out, const char16_t* text);

// Decimal number with optional sign, fraction and (only after a '.') exponent. Succeeds with
// 0 when no digit stands there. The 8-bit form fails on an exponent marker without digits,
// leaving the output alone; the UTF-16 form reads such an exponent as 0.
bool ParseFloat(float& out, const char* text);
bool ParseFloat(float& out, const char16_t* text);

// Optional sign and decimal digits, wrapping at 32 bits. The output is always written (0
// without digits); the result is true when a digit was read.
bool ParseInt(int32_t& out, const char* text);
bool ParseInt(int32_t& out, const char16_t* text);
// Decimal digits only (no sign), wrapping at 32 bits; output always written.
bool ParseUInt(uint32_t& out, const char* text);
bool ParseUInt(uint32_t& out, const char16_t* text);

// Length of a value without its trailing "//" comment and trailing blanks and tabs. The first
// unit always counts, so an empty text gives 1 (its terminator); only a text that begins with
// "//" gives 0.
int32_t GetTrimmedLength(const char* text);
int32_t GetTrimmedLength(const char16_t* text);

// Copies the trimmed text and a terminator; the destination must hold
// GetTrimmedLength(text) + 1 units.
bool ParseString(char* out, const char* text);
bool ParseString(char16_t* out, const char16_t* text);
bool ParseString(char* out, const char16_t* text);

// Comma-separated float lists: 2, 3, 4, 9, 16 and 4 components into consecutive floats.
// A failing component fails the list; the components before it stay written.
bool ParseVector2(float* out, const char* text);
bool ParseVector3(float* out, const char* text);
bool ParseVector4(float* out, const char* text);
bool ParseMatrix3(float* out, const char* text);
bool ParseMatrix4(float* out, const char* text);
bool ParseQuaternion(float* out, const char* text);
bool ParseVector2(float* out, const char16_t* text);
bool ParseVector3(float* out, const char16_t* text);
bool ParseVector4(float* out, const char16_t* text);
bool ParseMatrix3(float* out, const char16_t* text);
bool ParseMatrix4(float* out, const char16_t* text);
bool ParseQuaternion(float* out, const char16_t* text);

// ---- UTF-16 string routines ----------------------------------------------------------------

// Copies the source with its terminator; returns the terminator's position in the destination.
char16_t* WideStrCopy(char16_t* destination, const char16_t* source);
// Copies at most n units and always terminates (the destination needs n + 1 units); returns
// the terminator's position.
char16_t* WideStrNCopy(char16_t* destination, const char16_t* source, int32_t n);
// Appends the source at the destination's terminator; returns the new terminator's position.
char16_t* WideStrCat(char16_t* destination, const char16_t* source);
// -1, 0 or 1 comparing unsigned unit values; a string that ends first is the smaller.
int32_t WideStrCmp(const char16_t* a, const char16_t* b);
// As WideStrCmp with a-z folded to A-Z.
int32_t WideStrICmp(const char16_t* a, const char16_t* b);
// As WideStrICmp over at most n units.
int32_t WideStrNICmp(const char16_t* a, const char16_t* b, int32_t n);
// The same for 8-bit text, bytes compared as unsigned values.
int32_t StrICmp(const char* a, const char* b);
int32_t StrNICmp(const char* a, const char* b, int32_t n);
// Case-sensitive over at most n units, but equal as soon as either string ends: a prefix of
// the other (the empty string too) compares equal. Used to match names by their beginning.
int32_t WideStrNCmp(const char16_t* a, const char16_t* b, int32_t n);
// Swaps the two bytes of every unit up to the terminator, in place.
void WideStrSwapBytes(char16_t* text);
