#pragma once

#include "core/Ary.h"
#include "core/String.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class InputStream;

// Text utilities. Positions count characters; the widths of pad and the
// digits of parseInt count bytes.
//
// replaceAll, pad, padLeft and fillPlaceholders return the bytes of a String
// kept by the function (pad and padLeft share one); the pointer is valid until
// the next call of the same function. split and readLines return a new array
// entered with addStatic: it lives until the end of the frame unless a holder
// takes it.

// The pieces between occurrences of delimiter. trim cuts bytes 9, 10, 13 and
// 32 off each piece, skipEmpty drops empty pieces, escapes lets a backslash
// keep a delimiter and unescapes each piece. An empty delimiter is never
// found.
Ary<String>* split(const String& text, const String& delimiter, bool trim, bool skipEmpty, bool escapes);
// The number, for exactly what boost::lexical_cast<int> takes: one optional sign, then at
// least one digit and nothing else, within the int range; otherwise none.
std::optional<int> parseWholeNumber(std::string_view text);
// text as String(text).trim() gives it: bytes 9, 10, 13 and 32 cut off both ends, then up to
// the first zero byte (where a C text ends); a view into text.
std::string_view trimmedCText(std::string_view text);
// The pieces split gives for a one-byte ASCII delimiter without escapes, as views into text
// (appended to pieces), with no String made.
void splitViews(
    std::string_view text, char delimiter, bool trim, bool skipEmpty, std::vector<std::string_view>& pieces);
// Everything the stream holds, carriage returns dropped, split at "\n". The
// stream is neither closed nor deleted.
Ary<String>* readLines(InputStream* in, bool skipEmpty);
// text with every occurrence of target replaced; the inserted text is never
// searched again. An empty target is never found.
const char* replaceAll(const String& text, const String& target, const String& replacement);
// Puts the tab-separated values (each trimmed) into "<0>", "<1>", ... in turn.
// A plural choice "<N:one|other>" of the text becomes its first form when value
// N is "1", else its second ("<0> <0:race|races>").
const char* fillPlaceholders(const String& text, const String& values);
// fill repeated up to width bytes, before text (leftAlign false) or after.
const char* pad(const String& text, int width, char fill, bool leftAlign);
// pad with spaces, right-aligned.
const char* padLeft(const String& text, int width);
// With radix 16 the hexadecimal value of the bytes modulo 2^32; any byte that
// is no hexadecimal digit throws the plain text "IllegalArgumentException".
// Any other radix gives 0 without reading text.
int parseInt(const String& text, int radix);
// 0..15 for 0-9, A-F, a-f; any other byte throws "IllegalArgumentException".
int hexDigitValue(unsigned char c);
// A one-byte text holding c, also for c = 0.
std::string charToString(char c);
