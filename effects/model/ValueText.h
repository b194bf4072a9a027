#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// Parameter values as display text and typed text back to values. The value
// code is a widget's "Codeing" text from the catalogue ("ValToStr_022",
// "0x99999999"); codes are compared ignoring letter case, and an unknown or
// empty code means a plain number.

// The value as JUCE writes a double without a decimals count: general
// notation, at most six significant digits ("1234.57", "0.5", "1e-05").
juce::String numberText (double value);

// Appends "0"s so the text has at least `decimals` digits after the ".".
// Below 1 the text is returned unchanged; digits are never removed.
juce::String padDecimals (juce::String text, int decimals);

// The decimals count callers derive from a widget's step: -1 when the
// step's number text has no ".", else the count of characters after it
// (1 -> -1, 0.5 -> 1, 0.01 -> 2).
int decimalsForStep (double step);

// The display text of `value` for a value code. `decimals` is the padding
// count (below 0: none).
juce::String valToStr (const juce::String& code, int decimals, double value);

// Typed text back to a value for a value code. Every text valToStr gives
// reads back to the value it shows; anything else falls back to the number
// at the start of the text (0 when there is none). Never bounds the result.
double strToVal (const juce::String& code, const juce::String& text);

// What a typed text says under a value code, read as strToVal reads it; nothing
// when it says no value: neither a number at its start (after blanks) nor a
// word or label of the code ("abc", "", "-"). Every value box keeps its value
// and sends nothing for such a text.
std::optional<double> typedValue (const juce::String& code, const juce::String& text);

// The integer at the start of the text as C's atoi reads it (blanks, sign,
// digits; 0 when there are none), clamped to the int range. Catalogue
// integers ("Code", "index") are read the same way.
int leadingInt (const juce::String& text);

// True for the codes the formatter names, including the numbered codes
// that deliberately show a plain number.
bool isKnownValueCode (const juce::String& code);

// The number of labels of a list code (the tempo notes and "ValToStr_077"
// included); 0 for codes that show numbers.
int valueLabelCount (const juce::String& code);

// Every code the formatter names, in table order (for tests and data checks).
juce::StringArray allValueCodes();
