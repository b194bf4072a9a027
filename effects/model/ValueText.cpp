/*
 * Turns parameter values into display text and back, keyed by a value code. A table built once
 * maps each code to a rule: a unit suffix, a label list, a word for one special value, a pan form
 * or a one-based form. valToStr formats by that rule and strToVal reads text back by the same
 * rule. typedValue first rejects text that is neither a number nor one of the code's words. A code
 * not in the table, the empty one included, is handled as a plain number both ways.
 */
#include "effects/model/ValueText.h"

#include <cmath>
#include <limits>
#include <vector>

namespace
{
enum class Rule
{
    number,           // plain padded number
    unit,             // padded number + text
    labels,           // label at the truncated value
    translatedLabels, // labels are translation keys
    word,             // word at one value, else padded number + text
    truncatedOff,     // "Off" while the value truncates to 0
    oneBased,         // shown as value + 1
    pan,              // "Center" at 0, "L" + number below it
    roundedOff,       // "Off" at 0.09 to the hundredth, else number + text
    percent           // number + "%"; a typed "%" is dropped
};

// text is appended after the number, word and wordValue name the one value shown as a word, and
// labels is indexed by the truncated value.
struct ValueRule
{
    juce::String code;
    Rule rule = Rule::number;
    juce::String text;
    juce::String word;
    double wordValue = 0;
    juce::StringArray labels;
};

std::vector<ValueRule> buildRules()
{
    std::vector<ValueRule> rules;
    // numbered (7) gives "ValToStr_007" and numbered (115) gives "ValToStr_115".
    const auto numbered = [] (int n) { return "ValToStr_" + juce::String (n).paddedLeft ('0', 3); };
    // add leaves the label list empty; only list and the two explicit entries below fill it.
    const auto add = [&] (int n, Rule rule, juce::String text = {}, juce::String word = {}, double wordValue = 0) {
        rules.push_back ({numbered (n), rule, text, word, wordValue, {}});
    };
    const auto list = [&] (int n, std::initializer_list<const char*> labels) {
        rules.push_back (
            {numbered (n), Rule::labels, {}, {}, 0, juce::StringArray (labels.begin(), (int)labels.size())});
    };

    for (int n : {25, 40, 63, 64, 65, 66, 115, 130, 136, 150})
        add (n, Rule::unit, "ms");
    for (int n : {33, 34, 35, 72, 78, 105, 106, 107, 108, 137, 142, 144, 147, 156})
        add (n, Rule::unit, "Hz");
    for (int n : {39, 57, 58, 61, 62, 70, 101, 126, 140})
        add (n, Rule::unit, "dB");
    add (88, Rule::unit, " cents");
    add (30, Rule::percent, "%");

    // For code 22, a value that prints the same as 19 shows as "Off"; for code 116, -61 shows as
    // "Mute" and any other value gets the "dB" suffix.
    add (22, Rule::word, {}, "Off", 19);
    add (23, Rule::word, {}, "Off", 20001);
    add (32, Rule::word, "Hz", "1kHz", 1000);
    // wordValue 0 lets a typed "off" read back as 0, although the display shows "Off" across the
    // whole open range -1..1.
    add (43, Rule::truncatedOff, {}, "Off", 0);
    add (47, Rule::oneBased);
    // Any value that does not print as 20.1 shows its number followed by ":1".
    add (59, Rule::word, ":1", "Limit", 20.1);
    add (60, Rule::word, ":1", "Limit", 20.1);
    add (116, Rule::word, "dB", "Mute", -61);
    add (117, Rule::pan, {}, "Center", 0);
    // 0.094 rounds to 0.09 and shows "Off"; 0.1 shows its number plus "Hz".
    add (152, Rule::roundedOff, "Hz", "Off", 0.09);

    // The keys are translated at each use, so the labels follow whatever translations are
    // installed at that moment.
    rules.push_back (
        {numbered (77),
         Rule::translatedLabels,
         {},
         {},
         0,
         {"ValToStr_077_0", "ValToStr_077_45", "ValToStr_077_90", "ValToStr_077_135", "ValToStr_077_180"}});
    // Eleven labels for values 0..10, the same span as TempoSync's knob range; this code is
    // matched like the others, ignoring case.
    rules.push_back ({"0x99999999",
                      Rule::labels,
                      {},
                      {},
                      0,
                      {"1/1", "1/2", "1/2D", "1/2T", "1/4", "1/4D", "1/4T", "1/8", "1/8D", "1/8T", "1/16"}});

    // The value indexes the list: code 0 shows 1 as "On", and a typed "on" reads back as 1.
    list (0, {"Off", "On"});
    list (1, {"Clean", "Fat", "Tweed"});
    list (2, {"Normal", "Bold"});
    list (3, {"Mid Gain", "Harmony"});
    list (4, {"Cool", "Hot"});
    list (5, {"V1", "V2"});
    list (6, {"I", "II", "III"});
    list (7, {"Old", "New"});
    list (8, {"L", "H"});
    list (9, {"L", "M", "T"});
    list (10, {"Rock", "Jazz"});
    list (11, {"Edge", "Crunch"});
    list (12, {"Normal", "Thick"});
    list (13, {"Rough", "Smooth"});
    list (14, {"Open", "Focused"});
    list (15, {"Mark IIC+", "Mark IV", "Extreme"});
    list (16, {"220Hz", "450Hz", "800Hz", "1.6kHz", "3kHz"});
    list (18, {"Triode", "Pentode"});
    list (24, {"Dyn 57", "Dyn 421", "Rib 121", "Rib 160", "Con 87", "Con 414", "Mix 1", "Mix 2", "Mix 3", "Mix 4"});
    list (27, {"Delay", "Chorus"});
    list (31, {"Past", "Present", "Future"});
    list (36, {"None", "Left", "Right", "Both"});
    list (41, {"Crunch", "Lead"});
    list (42, {"LP", "HP"});
    list (44, {"CompCut", "FM", "Vintage"});
    list (45, {"Standard", "MOSFET"});
    list (49, {"Natural", "Modern", "Vintage"});
    list (50, {"Vintage", "Modern"});
    list (52, {"Cut", "Boost", "Flat"});
    list (53, {"Raw", "Thin", "Fat"});
    list (54, {"I", "II"});
    list (55, {"Comp", "Limit"});
    list (69, {"Standard", "Jumbo", "Enhanced", "Piezo"});
    list (73, {"Guitar", "Bass"});
    list (74, {"LP", "BP", "HP", "Mix"});
    list (75, {"Up", "Down"});
    list (76, {"Sine", "Triangle", "Square", "Saw", "Ramp", "Random"});
    list (79, {"A", "I", "E", "O", "U", "Random"});
    list (81, {"Low", "High"});
    list (82, {"Slow", "Fast"});
    list (87, {"Mono", "Poly"});
    list (90, {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"});
    list (91, {"Major", "Minor"});
    list (92, {"-Oct", "-7th", "-6th", "-5th", "-4th", "-3rd", "-2nd", "+2nd", "+3rd", "+4th", "+5th", "+6th", "+7th",
               "+Oct"});
    list (95, {"Line", "Exp"});
    list (96, {"1930s Carbon", "1930s Dynamic", "1940s Dynamic"});
    list (97, {"50Hz", "100Hz", "200Hz", "300Hz", "400Hz"});
    list (98, {"Shelf", "Bell"});
    list (99, {"400Hz", "800Hz", "1.5kHz", "3kHz", "5kHz"});
    list (100, {"5kHz", "7kHz", "10kHz", "12.5kHz", "15kHz"});
    list (103, {"3kHz", "4kHz", "5kHz", "8kHz", "10kHz", "12kHz"});
    list (109,
          {"Off", "Dyn57", "Dyn58", "Dyn421", "Dyn16", "Dyn112", "Dyn609", "ConU67", "Con87A", "Con U87", "Rib 121"});
    list (111, {"Mono", "Stereo"});
    list (112, {"Chorus", "Vibrato"});
    list (113, {"Sine", "Triangle", "Square", "Sawtooth"});
    list (119, {"Neutral", "Aggressive", "Classic"});
    list (120, {"Shallow", "Deep"});
    list (123, {"Warm", "Sharp"});
    list (127, {"1", "2", "3", "4"});
    list (128, {"LP", "BP", "HP"});
    list (129, {"Normal", "Scoop", "Edge"});
    list (133, {"-2 Oct", "-1 Oct", "+1 Oct", "+2 Oct", "+/-1Oct", "+/-2Oct"});
    list (139, {"6L6", "EL34", "EL84", "6V6", "KT66", "KT88", "6550"});
    list (141, {"Lo Cut", "Lo Shelf", "Peak"});
    list (143, {"Lo Shelf", "Peak"});
    list (145, {"Hi Shelf", "Peak"});
    list (146, {"Hi Cut", "Hi Shelf", "Peak"});
    list (148, {"Mono (L)", "Mono (R)", "Stereo"});
    list (149, {"1", "2", "3", "4", "5"});
    list (151, {"Line", "Exp", "Log"});
    list (153, {"Dyn 421", "Rib 160", "Con 87", "Mix"});
    list (154, {"Input L", "Input R", "FX RTN L", "FX RTN R", "Prev FX"});
    list (155, {"Major", "Minor", "H. Minor", "Dorian", "Phrygian", "Lydian", "Mixolydian", "Locrian"});
    list (157, {"Center", "Near Center", "Cap Edge", "Cone", "Near Edge", "Edge"});

    // Numbered codes that deliberately show the plain number.
    for (int n : {17, 19, 20, 21, 26, 28,  29,  37,  38,  46,  48,  51,  56,  67,  68,  71,  80,  83,  84,
                  85, 86, 89, 93, 94, 102, 104, 110, 114, 118, 121, 122, 124, 125, 131, 132, 134, 135, 138})
        add (n, Rule::number);

    return rules;
}

const std::vector<ValueRule>& rules()
{
    // Built on the first lookup; a function-local static is initialised only once, even with
    // concurrent callers.
    static const std::vector<ValueRule> table = buildRules();
    return table;
}

const ValueRule* findRule (const juce::String& code)
{
    // An empty code never matches, so it formats and reads as a plain number.
    if (code.isEmpty())
        return nullptr;
    // The search is linear and ignores case, so "valtostr_030" finds the percent rule; the first
    // matching entry wins.
    for (const auto& rule : rules())
        if (rule.code.equalsIgnoreCase (code))
            return &rule;
    return nullptr;
}

juce::StringArray labelsOf (const ValueRule& rule)
{
    if (rule.rule != Rule::translatedLabels)
        return rule.labels;
    juce::StringArray translated;
    for (const auto& key : rule.labels)
        translated.add (juce::translate (key));
    return translated;
}

// padDecimals does the padding, e.g. a printed "2.5" with 2 decimals becomes "2.50".
juce::String paddedNumber (double value, int decimals) { return padDecimals (numberText (value), decimals); }

// A word replaces the number exactly when the number would show as the
// word's value. Values come from float32 patch fields (20.1 as a float is
// not the double 20.1), and a shown "19" must not read back as "Off".
bool showsAs (double value, double target) { return numberText (value) == numberText (target); }

bool isAsciiDigit (juce::juce_wchar c) { return c >= '0' && c <= '9'; }

// The number at the start of the text (blanks, sign, digits, ".", digits,
// exponent), read like the value boxes always have: in single precision.
// The prefix is copied first with the exponent capped, because JUCE's
// reader overflows an int on very long exponents. NaN and infinities read
// as 0, so typed "nan" or "1e99" never reach a patch record.
double readNumber (const juce::String& text)
{
    // Leading blanks are skipped, and only the accepted prefix is copied into number, so "12abc"
    // reads as 12 and "abc" as 0.
    auto p = text.getCharPointer().findEndOfWhitespace();
    juce::String number;
    const auto take = [&] { number += juce::String::charToString (p.getAndAdvance()); };
    const auto digits = [&]
    {
        while (isAsciiDigit (*p))
            take();
    };
    if (*p == '-' || *p == '+')
        take();
    digits();
    if (*p == '.')
    {
        take();
        digits();
    }
    if (*p == 'e' || *p == 'E')
    {
        juce::String exponent ("e");
        // The pointer first moves past the "e"; a sign right after it belongs to the exponent.
        if (*++p == '-' || *p == '+')
            exponent += juce::String::charToString (p.getAndAdvance());
        juce::String exponentDigits;
        while (isAsciiDigit (*p))
            exponentDigits += juce::String::charToString (p.getAndAdvance());
        // An "e" without digits adds nothing, so "3e" and "3e+" read as 3.
        if (exponentDigits.isNotEmpty())
        {
            // Leading zeros are dropped before counting: "1e0005" keeps "5" and "1e000" becomes
            // "e0". More than four digits become "9999", which no float can hold, so the result is
            // infinite or zero and reads as 0.
            exponentDigits = exponentDigits.trimCharactersAtStart ("0");
            number += exponent + (exponentDigits.length() > 4 ? "9999"
                                  : exponentDigits.isEmpty()  ? "0"
                                                              : exponentDigits);
        }
    }
    const auto value = number.getFloatValue();
    // The nonzero test also turns a negative zero into a plain 0.
    return std::isfinite (value) && value != 0 ? (double)value : 0.0;
}
} // namespace

int leadingInt (const juce::String& text)
{
    auto p = text.getCharPointer().findEndOfWhitespace();
    // Only "-" negates; a "+" is just skipped.
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    // Saturates instead of overflowing on long digit runs.
    juce::int64 value = 0;
    for (; p.isDigit(); ++p)
        value = juce::jmin ((juce::int64)std::numeric_limits<int>::max() + 1, value * 10 + (*p - '0'));
    if (negative)
        value = -value;
    return (int)juce::jlimit ((juce::int64)std::numeric_limits<int>::min(),
                              (juce::int64)std::numeric_limits<int>::max(), value);
}

juce::String numberText (double value)
{
    // Negative zero shows (and reads back) as "0".
    return juce::String (value == 0 ? 0.0 : value);
}

juce::String padDecimals (juce::String text, int decimals)
{
    // Zero or negative decimals, including decimalsForStep's -1, leave the text as it is.
    if (decimals < 1)
        return text;
    const auto dot = text.indexOfChar ('.');
    // "2" with 2 decimals becomes "2.00".
    if (dot < 0)
        return text + "." + juce::String::repeatedString ("0", decimals);
    // "1.5" with 3 decimals lacks 2 zeros and becomes "1.500"; "1.2345" with 2 decimals is already
    // long enough and is never shortened.
    const auto missing = dot + 1 + decimals - text.length();
    return missing > 0 ? text + juce::String::repeatedString ("0", missing) : text;
}

int decimalsForStep (double step)
{
    // A step whose text is "0.01" gives 2; a step whose text has no point gives -1, which means no
    // padding.
    const auto text = numberText (step);
    const auto dot = text.indexOfChar ('.');
    return dot < 0 ? -1 : text.length() - dot - 1;
}

juce::String valToStr (const juce::String& code, int decimals, double value)
{
    const auto* rule = findRule (code);
    if (rule == nullptr)
        return paddedNumber (value, decimals);

    switch (rule->rule)
    {
    case Rule::number:
        return paddedNumber (value, decimals);
    case Rule::unit:
    case Rule::percent:
        return paddedNumber (value, decimals) + rule->text;
    case Rule::labels:
    case Rule::translatedLabels:
    {
        // A value in the open range from -1 to the label count truncates to an index: with code 9,
        // 2.7 shows "T", -0.5 shows "L", and 3 falls back to the number.
        const auto labels = labelsOf (*rule);
        // Truncation toward zero: -0.5 still selects the first label.
        if (value > -1.0 && value < (double)labels.size())
            return labels[(int)value];
        return paddedNumber (value, decimals);
    }
    case Rule::word:
        // showsAs compares printed forms, so only a value that prints exactly like the word value
        // becomes the word.
        if (showsAs (value, rule->wordValue))
            return rule->word;
        return paddedNumber (value, decimals) + rule->text;
    case Rule::truncatedOff:
        // The whole open range -1..1 shows the word, so 0.9 and -0.5 both show "Off".
        if (value > -1.0 && value < 1.0)
            return rule->word;
        return paddedNumber (value, decimals);
    case Rule::oneBased:
        // Decimals are ignored here; the shown number is always the value plus one.
        return numberText (value + 1);
    case Rule::pan:
        if (value == 0)
            return rule->word;
        // The number keeps its minus sign after the "L", which is why a left position looks like
        // "L-10".
        return value < 0 ? "L" + paddedNumber (value, decimals) : paddedNumber (value, decimals);
    case Rule::roundedOff:
        // The value is rounded to the hundredth before the comparison: 0.094 gives 9.4, which
        // rounds to 9 and divides back to 0.09, equal to the word value.
        if (std::round (value * 100.0) / 100.0 == rule->wordValue)
            return rule->word;
        return paddedNumber (value, decimals) + rule->text;
    }
    return paddedNumber (value, decimals);
}

double strToVal (const juce::String& code, const juce::String& text)
{
    const auto* rule = findRule (code);
    if (rule == nullptr)
        return readNumber (text);

    switch (rule->rule)
    {
    case Rule::number:
    case Rule::unit:
        return readNumber (text);
    case Rule::labels:
    case Rule::translatedLabels:
    {
        const auto labels = labelsOf (*rule);
        // Labels are tried before numbers: for code 127, whose labels are "1" to "4", a typed "1"
        // gives 0, not 1, and "t" for code 9 gives 2.
        for (int i = 0; i < labels.size(); ++i)
            if (labels[i].equalsIgnoreCase (text))
                return i;
        return readNumber (text);
    }
    case Rule::word:
    case Rule::truncatedOff:
    case Rule::roundedOff:
        // A typed "off" for code 22 gives 19, the value that displays as the word.
        if (text.equalsIgnoreCase (rule->word))
            return rule->wordValue;
        return readNumber (text);
    case Rule::pan:
        if (text.equalsIgnoreCase (rule->word))
            return rule->wordValue;
        // "L-10" is how a left position is shown; "L10" means the same side.
        if (text.startsWithIgnoreCase ("L"))
        {
            // "L10" and "L-10" both give -10, and "L0" gives 0.
            const auto left = readNumber (text.substring (1));
            return left == 0 ? 0.0 : -std::abs (left);
        }
        return readNumber (text);
    case Rule::percent:
        // "50%" reads as 50 once its last character is dropped.
        if (text.containsChar ('%'))
            return readNumber (text.dropLastCharacters (1));
        return readNumber (text);
    case Rule::oneBased:
        // Undoes the display's + 1 on whole values: "3" gives 2, and "3.7" reads only its integer
        // part, so it also gives 2.
        return (double)leadingInt (text) - 1.0;
    }
    return readNumber (text);
}

namespace
{
// An optional sign, then a digit, or a point and a digit, after leading blanks.
bool startsWithNumber (const juce::String& text)
{
    // "-.5" and " 7" pass, while ".x", "e5" and a lone "+" fail.
    auto p = text.getCharPointer().findEndOfWhitespace();
    if (*p == '-' || *p == '+')
        ++p;
    if (*p == '.')
        ++p;
    return isAsciiDigit (*p);
}

// Whether strToVal reads the text as one of the code's own words or labels.
bool isWordOfCode (const ValueRule& rule, const juce::String& text)
{
    switch (rule.rule)
    {
    case Rule::labels:
    case Rule::translatedLabels:
        // Label comparison ignores case here, as in strToVal.
        return labelsOf (rule).contains (text, true);
    case Rule::word:
    case Rule::truncatedOff:
    case Rule::roundedOff:
        return text.equalsIgnoreCase (rule.word);
    case Rule::pan:
        // "L-10" and "L10" count as pan words; "Left" does not, since no number follows the "L".
        return text.equalsIgnoreCase (rule.word) ||
               (text.startsWithIgnoreCase ("L") && startsWithNumber (text.substring (1)));
    case Rule::number:
    case Rule::unit:
    case Rule::percent:
    case Rule::oneBased:
        return false;
    }
    return false;
}
} // namespace

std::optional<double> typedValue (const juce::String& code, const juce::String& text)
{
    const auto* rule = findRule (code);
    // For code 0, "On" and "3" pass while "maybe" gives nullopt. For an unknown code only text
    // that starts with a number passes, and "12abc" then becomes 12.
    if (!startsWithNumber (text) && (rule == nullptr || !isWordOfCode (*rule, text)))
        return std::nullopt;
    return strToVal (code, text);
}

bool isKnownValueCode (const juce::String& code) { return findRule (code) != nullptr; }

int valueLabelCount (const juce::String& code)
{
    const auto* rule = findRule (code);
    // Counts the stored labels, which for translated lists equals the number of keys.
    if (rule == nullptr || (rule->rule != Rule::labels && rule->rule != Rule::translatedLabels))
        return 0;
    return rule->labels.size();
}

juce::StringArray allValueCodes()
{
    juce::StringArray codes;
    // Lists every code in table order, including "0x99999999" and the plain-number codes.
    for (const auto& rule : rules())
        codes.add (rule.code);
    return codes;
}
