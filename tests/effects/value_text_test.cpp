/*
 * Tests the two-way conversion between a parameter's number and the text a value box shows and
 * accepts, keyed by a value code. valToStr formats a value with a decimals count, where -1 forces
 * no padding; padDecimals and decimalsForStep supply that padding. strToVal reads typed text back
 * at single precision, and typedValue tells when a text names no value at all. The round-trip
 * tests tie both directions together: list labels, special words and every shown text must read
 * back to the same index, value or text. ScopedTranslations swaps JUCE's translations so the
 * translated angle labels of ValToStr_077 can be checked.
 */
#include "effects/model/ValueText.h"
#include "support/TestSupport.h"

#include <cmath>
#include <optional>

namespace
{
// The arguments of one valToStr call and the UTF-8 text it must give.
struct FormatCase
{
    const char* code;
    int decimals;
    double value;
    const char* expected;
};

void expectFormats (std::initializer_list<FormatCase> cases)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.code) + " " + juce::String (c.value) + " d=" + juce::String (c.decimals));
        // The expected text is decoded as UTF-8, so labels outside ASCII compare equal to the
        // juce::String that valToStr returns.
        EXPECT_EQ (valToStr (c.code, c.decimals, c.value), juce::String::fromUTF8 (c.expected));
    }
}

// The expected value is compared exactly, so any case whose text is rounded to float spells its
// value as (double)xf.
struct ParseCase
{
    const char* code;
    const char* text;
    double expected;
};

void expectParses (std::initializer_list<ParseCase> cases)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.code) + " '" + c.text + "'");
        EXPECT_EQ (strToVal (c.code, c.text), c.expected);
    }
}

// Installs translations for the length of a test; JUCE owns the mappings.
struct ScopedTranslations
{
    explicit ScopedTranslations (const juce::String& text)
    {
        // JUCE takes ownership of the new mappings. The false makes key lookups case-sensitive.
        juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings (text, false));
    }
    // Clearing the mappings on exit lets later checks, such as the one at the end of the angle
    // test, see the untranslated keys again.
    ~ScopedTranslations() { juce::LocalisedStrings::setCurrentMappings (nullptr); }
};
} // namespace

// Zeros are added until the fraction has the asked digits; a longer fraction such as "2.125" is
// kept whole. A count of zero or -1 leaves the text unchanged, even when it is not a number.
TEST (PadDecimals, PadsButNeverTrims)
{
    EXPECT_EQ (padDecimals ("7", 2), "7.00");
    EXPECT_EQ (padDecimals ("2.5", 3), "2.500");
    EXPECT_EQ (padDecimals ("2.125", 1), "2.125");
    EXPECT_EQ (padDecimals ("-3", 1), "-3.0");
    EXPECT_EQ (padDecimals ("abc", -1), "abc");
    EXPECT_EQ (padDecimals ("7", 0), "7");
}

// Whole steps give -1, meaning no padding. Fractional steps give the digits of the step: 0.5 gives
// 1, 0.25 and 0.01 give 2. A float 0.1 widened to double still gives 1, so its float error is not
// counted as digits.
TEST (PadDecimals, DecimalsFollowTheStep)
{
    EXPECT_EQ (decimalsForStep (1), -1);
    EXPECT_EQ (decimalsForStep (10), -1);
    EXPECT_EQ (decimalsForStep (0.5), 1);
    EXPECT_EQ (decimalsForStep (0.25), 2);
    EXPECT_EQ (decimalsForStep (0.01), 2);
    EXPECT_EQ (decimalsForStep ((double)0.1f), 1);
}

// Without a known code, numbers print to six significant digits: 1234.567 becomes "1234.57" and
// 0.00001 becomes "1e-05". Negative zero prints as "0". ValToStr_158 and ValToStr_22 are not table
// codes, so they get plain numbers, though padding still applies ("4.0").
TEST (ValToStr, PlainNumbersForUnknownAndEmptyCodes)
{
    expectFormats ({
        {"", -1, 2, "2"},
        {"", -1, 0.5, "0.5"},
        {"", -1, 12.25, "12.25"},
        {"", -1, 1234.567, "1234.57"},
        {"", -1, 0.00001, "1e-05"},
        {"", -1, -3, "-3"},
        {"", -1, -0.0, "0"},
        {"ValToStr_034", 1, -0.0, "0.0Hz"},
        {"ValToStr_017", 2, 2.5, "2.50"},
        {"ValToStr_017", -1, 1234.567, "1234.57"},
        {"ValToStr_158", 1, 4, "4.0"},
        {"ValToStr_22", -1, 19, "19"}, // whole texts only
        {"NoSuchCode", -1, 7, "7"},
    });
}

// The unit goes after the padded number ("12.0ms"), and the code lookup ignores case, as
// "valtostr_150" shows.
TEST (ValToStr, UnitsFollowThePaddedNumber)
{
    expectFormats ({
        {"ValToStr_025", 1, 12, "12.0ms"},
        {"ValToStr_025", -1, 12.5, "12.5ms"},
        {"ValToStr_030", -1, 50, "50%"},
        {"ValToStr_033", 2, 0.5, "0.50Hz"},
        {"ValToStr_144", 2, 0.09, "0.09Hz"},
        {"ValToStr_039", 1, -6, "-6.0dB"},
        {"ValToStr_088", -1, 5, "5 cents"},
        {"valtostr_150", -1, 300, "300ms"},
    });
}

// Some values show as words while their neighbours stay numbers. ValToStr_022 shows "Off" at 19
// but 18.5 at 18.5. ValToStr_047 shows value plus one, ignoring decimals: 2 gives "3".
// ValToStr_117 shows 0 as "Center" and -10 as "L-10". ValToStr_152 shows 0.091 as "Off" but 0.1 as
// "0.10Hz".
TEST (ValToStr, SpecialWordsAndTheirNeighbours)
{
    expectFormats ({
        {"ValToStr_022", -1, 19, "Off"},       {"ValToStr_022", 1, 18.5, "18.5"},  {"ValToStr_023", -1, 20001, "Off"},
        {"ValToStr_023", -1, 20000, "20000"},  {"ValToStr_032", -1, 1000, "1kHz"}, {"ValToStr_032", -1, 999, "999Hz"},
        {"ValToStr_043", -1, 0.7, "Off"},      {"ValToStr_043", -1, -0.7, "Off"},  {"ValToStr_043", -1, 3, "3"},
        {"ValToStr_047", 2, 2, "3"},           {"ValToStr_047", -1, 0, "1"},       {"ValToStr_059", -1, 20.1, "Limit"},
        {"ValToStr_059", 1, 20, "20.0:1"},     {"ValToStr_060", -1, 4, "4:1"},     {"ValToStr_116", -1, -61, "Mute"},
        {"ValToStr_116", 1, -60.5, "-60.5dB"}, {"ValToStr_117", -1, 0, "Center"},  {"ValToStr_117", -1, -10, "L-10"},
        {"ValToStr_117", -1, 10, "10"},        {"ValToStr_152", -1, 0.09, "Off"},  {"ValToStr_152", -1, 0.091, "Off"},
        {"ValToStr_152", 2, 0.1, "0.10Hz"},
    });
}

TEST (ValToStr, LimitShowsForSinglePrecisionValues)
{
    // Patch fields are float32: 20.1 arrives as the float nearest to it.
    EXPECT_EQ (valToStr ("ValToStr_059", 1, (double)20.1f), "Limit");
    EXPECT_EQ (valToStr ("ValToStr_060", -1, (double)20.1f), "Limit");
    EXPECT_EQ (valToStr ("ValToStr_059", 1, (double)20.0f), "20.0:1");
    EXPECT_EQ (valToStr ("ValToStr_116", -1, (double)-61.0f), "Mute");
    // A number that would show as the word's value shows the word, so what
    // is shown reads back to the same text.
    EXPECT_EQ (valToStr ("ValToStr_059", -1, (double)std::nextafter (20.1f, 21.0f)), "Limit");
    EXPECT_EQ (valToStr ("ValToStr_022", -1, (double)std::nextafter (19.0f, 20.0f)), "Off");
    // 19.01 at two decimals prints differently from 19, so it stays a number instead of becoming
    // "Off".
    EXPECT_EQ (valToStr ("ValToStr_022", 2, 19.01), "19.01");
}

// The value is truncated to pick the label: 0.9 and -0.5 both give index 0 ("Off") and 1.5 gives
// index 1. Labels ignore the decimals count, and code case is ignored, "0X" prefix included.
TEST (ValToStr, ListsTruncateTheValueAndIgnoreCase)
{
    expectFormats ({
        {"ValToStr_000", -1, 1, "On"},
        {"ValToStr_000", -1, 0.9, "Off"},
        {"valtostr_000", -1, 1, "On"},
        {"VALTOSTR_000", 2, 1.5, "On"},
        {"ValToStr_000", -1, -0.5, "Off"},
        {"ValToStr_109", -1, 9, "Con U87"},
        {"ValToStr_109", -1, 7, "ConU67"},
        {"ValToStr_133", -1, 4, "+/-1Oct"},
        {"ValToStr_157", -1, 5, "Edge"},
        {"0x99999999", -1, 4, "1/4"},
        {"0x99999999", -1, 10, "1/16"},
        {"0X99999999", -1, 0, "1/1"},
    });
}

// For a two-label list, 2 and -1 fall outside and print as padded numbers ("-3.0"). 1e12 cannot be
// an index and prints as "1e+12"; NaN and infinity print as "nan" and "inf".
TEST (ValToStr, IndexesOutsideAListGiveThePlainNumber)
{
    expectFormats ({
        {"ValToStr_000", -1, 2, "2"},
        {"ValToStr_000", -1, -1, "-1"},
        {"ValToStr_000", 1, -3, "-3.0"},
        {"0x99999999", -1, 11, "11"},
        {"ValToStr_092", -1, 1e12, "1e+12"},
        {"ValToStr_092", -1, -1e12, "-1e+12"},
    });
    EXPECT_EQ (valToStr ("ValToStr_000", -1, std::nan ("")), "nan");
    EXPECT_EQ (valToStr ("ValToStr_000", -1, HUGE_VAL), "inf");
}

TEST (ValToStr, AngleLabelsAreTranslatedAtEachCall)
{
    // Untranslated, an angle label is its key: the code, an underscore and the angle (index 1
    // gives "ValToStr_077_45").
    EXPECT_EQ (valToStr ("ValToStr_077", -1, 1), "ValToStr_077_45");
    {
        ScopedTranslations translations ("\"ValToStr_077_45\" = \"45 deg\"\n\"ValToStr_077_180\" = \"180 deg\"");
        EXPECT_EQ (valToStr ("ValToStr_077", -1, 1), "45 deg");
        EXPECT_EQ (valToStr ("ValToStr_077", -1, 4), "180 deg");
        EXPECT_EQ (valToStr ("ValToStr_077", -1, 0), "ValToStr_077_0");
    }
    // The label is looked up at each call, so once the mappings are gone the key shows again.
    EXPECT_EQ (valToStr ("ValToStr_077", -1, 4), "ValToStr_077_180");
}

// Only a number at the start is read: "12.5 dB" gives 12.5 and "1,5" gives 1. No number gives 0,
// and the result is rounded to float. Non-finite or out-of-range results also give 0. A long
// exponent counts by its value ("e0000000000001" is ×10), and a bare "e" or "e+" is ignored.
TEST (StrToVal, NumbersAreReadInSinglePrecision)
{
    expectParses ({
        {"", "12.5 dB", 12.5},
        {"", "1,5", 1},
        {"", "abc", 0},
        {"", "", 0},
        {"", "  -3", -3},
        {"ValToStr_025", "12 ms", 12},
        {"ValToStr_088", "-7 cents", -7},
        {"ValToStr_017", "2.50", 2.5},
        {"Unknown", "0.1", (double)0.1f},
        // Typed non-numbers never reach a record as NaN or infinity.
        {"", "nan", 0},
        {"", "-inf", 0},
        {"", "1e99", 0},
        {"", "1e-99", 0},
        {"", "4.e2000000000000", 0},
        {"", "-2e0000000000001x", -20},
        {"", "2e", 2},
        {"", "2e+", 2},
        {"", "+.5.5", 0.5},
        {"", "1.5e-3s", (double)1.5e-3f},
    });
}

// A value box keeps its value for a text that says none: no number at its
// start and no word or label of its code.
TEST (TypedValue, ATextSayingNoValueGivesNothingEveryOtherWhatStrToValReads)
{
    struct Case
    {
        const char* code;
        const char* text;
        // nullopt means the box keeps its current value; 0.0 is a real value and compares as
        // different.
        std::optional<double> expected;
    };
    // "90BPM" reads 90 but "BPM90" gives nothing. "L" alone gives nothing here though strToVal
    // reads it as 0. ValToStr_047 "abc" gives nothing here though strToVal reads it as -1.
    const Case cases[] = {
        {"", "abc", std::nullopt},
        {"", "", std::nullopt},
        {"", "   ", std::nullopt},
        {"", "-", std::nullopt},
        {"", "+.", std::nullopt},
        {"", "BPM90", std::nullopt},
        {"", "nan", std::nullopt},
        {"", "0", 0.0},
        {"", "-0", 0.0},
        {"", "90BPM", 90.0},
        {"", "  -3", -3.0},
        {"", ".5", 0.5},
        {"", "-.5", -0.5},
        {"ValToStr_022", "off", 19.0},
        {"ValToStr_022", "of", std::nullopt},
        {"ValToStr_000", "on", 1.0},
        {"ValToStr_000", "Onn", std::nullopt},
        {"ValToStr_117", "center", 0.0},
        {"ValToStr_117", "L20", -20.0},
        {"ValToStr_117", "L", std::nullopt},
        {"ValToStr_030", "50%", 50.0},
        {"ValToStr_030", "%50", std::nullopt},
        {"ValToStr_047", "12", 11.0},
        {"ValToStr_047", "abc", std::nullopt},
        {"0x99999999", "quarter", std::nullopt},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.code) + " '" + c.text + "'");
        EXPECT_EQ (typedValue (c.code, c.text), c.expected);
    }
}

// A word must be the whole text: " Off" with its leading space is not the word and reads as the
// number 0. "1kHz" is the word for 1000, while "1 kHz" and "2kHz" read only their leading numbers.
// "LIMIT" gives 20.1 exactly, not its float.
TEST (StrToVal, WordsMatchWholeTextIgnoringCase)
{
    expectParses ({
        {"ValToStr_022", "off", 19},
        {"ValToStr_022", "OFF", 19},
        {"ValToStr_022", " Off", 0},
        {"ValToStr_022", "12", 12},
        {"ValToStr_023", "Off", 20001},
        {"ValToStr_043", "Off", 0},
        {"ValToStr_043", "3", 3},
        {"ValToStr_032", "1kHz", 1000},
        {"ValToStr_032", "1 kHz", 1},
        {"ValToStr_032", "2kHz", 2},
        {"ValToStr_032", "800Hz", 800},
        {"ValToStr_059", "LIMIT", 20.1},
        {"ValToStr_059", "8:1", 8},
        {"ValToStr_116", "mute", -61},
        {"ValToStr_117", "center", 0},
        {"ValToStr_117", "-20", -20},
        {"ValToStr_152", "0.10Hz", (double)0.1f},
    });
}

// A leading L in any case makes the position negative, whatever sign follows: "L20" and "L-20"
// both give -20, and "L" alone gives 0.
TEST (StrToVal, ShownLeftPositionsAndOffReadBack)
{
    expectParses ({
        {"ValToStr_117", "L-20", -20},
        {"ValToStr_117", "l-2.5", -2.5},
        {"ValToStr_117", "L20", -20},
        {"ValToStr_117", "L", 0},
        {"ValToStr_152", "Off", 0.09},
        {"ValToStr_152", "off", 0.09},
    });
}

// A percent sign after the number is fine; before it, no number leads and the result is 0. The
// one-based code subtracts one and truncates: "12.9" gives 11 and no number gives -1. A huge
// number ends at 2147483646, one below the int maximum.
TEST (StrToVal, PercentAndOneBasedCodes)
{
    expectParses ({
        {"ValToStr_030", "50%", 50},
        {"ValToStr_030", "50", 50},
        {"ValToStr_030", "%50", 0},
        {"ValToStr_047", "1", 0},
        {"ValToStr_047", "12.9", 11},
        {"ValToStr_047", "", -1},
        {"ValToStr_047", "abc", -1},
        {"ValToStr_047", "99999999999", 2147483646.0},
    });
}

// Text equal to a label gives that label's index before any number is read. "1/32" is no label and
// reads as the number 1. "ConU87" differs from the label "Con U87", so it reads as the number 0.
TEST (StrToVal, LabelsWinOverNumbers)
{
    expectParses ({
        {"ValToStr_000", "on", 1},
        {"ValToStr_000", "Onn", 0},
        {"ValToStr_000", "7", 7},
        {"ValToStr_127", "1", 0},
        {"ValToStr_127", "5", 5},
        {"ValToStr_149", "5", 4},
        {"ValToStr_139", "6550", 6},
        {"ValToStr_016", "220", 220},
        {"ValToStr_092", "+oct", 13},
        {"ValToStr_090", "c#", 1},
        {"ValToStr_109", "off", 0},
        {"ValToStr_109", "Con U87", 9},
        {"ValToStr_109", "ConU87", 0},
        {"0x99999999", "1/16", 10},
        {"0x99999999", "1/32", 1},
        {"ValToStr_077", "90", 90},
        {"ValToStr_077", "valtostr_077_45", 1},
    });
    ScopedTranslations translations ("\"ValToStr_077_45\" = \"45 deg\"");
    // Translated labels match ignoring case, even though the translation keys are case-sensitive.
    EXPECT_EQ (strToVal ("ValToStr_077", "45 DEG"), 1);
    // The key itself is no label any more once it has a translation.
    EXPECT_EQ (strToVal ("ValToStr_077", "ValToStr_077_45"), 0);
}

TEST (ValueCodes, TableHasEveryNumberedCodeOnce)
{
    const auto codes = allValueCodes();
    // 159 codes: ValToStr_000 through ValToStr_157 (158 codes) plus "0x99999999".
    EXPECT_EQ (codes.size(), 159);
    for (int n = 0; n <= 157; ++n)
        EXPECT_TRUE (isKnownValueCode ("ValToStr_" + juce::String (n).paddedLeft ('0', 3))) << n;
    EXPECT_TRUE (isKnownValueCode ("0x99999999"));
    EXPECT_FALSE (isKnownValueCode ("ValToStr_158"));
    EXPECT_FALSE (isKnownValueCode (""));

    int lists = 0;
    for (const auto& code : codes)
        lists += valueLabelCount (code) > 0 ? 1 : 0;
    // 76 of the codes are lists with labels; the rest, such as ValToStr_025, show numbers only.
    EXPECT_EQ (lists, 76);
    EXPECT_EQ (valueLabelCount ("ValToStr_092"), 14);
    EXPECT_EQ (valueLabelCount ("0x99999999"), 11);
    EXPECT_EQ (valueLabelCount ("ValToStr_077"), 5);
    EXPECT_EQ (valueLabelCount ("ValToStr_025"), 0);
}

// Typing back what is shown gives the value shown.
TEST (RoundTrip, EveryListIndexReadsBack)
{
    // Each index of a list shows a label that must read back to that index, in upper case as well.
    const auto check = [] (const juce::String& code)
    {
        for (int i = 0; i < valueLabelCount (code); ++i)
        {
            const auto text = valToStr (code, -1, i);
            EXPECT_EQ (strToVal (code, text), i) << code << " " << text;
            EXPECT_EQ (strToVal (code, text.toUpperCase()), i) << code << " " << text;
        }
    };
    for (const auto& code : allValueCodes())
        check (code);

    // Translating two of the angle labels changes the texts shown, so the same round trip is run
    // again on them.
    ScopedTranslations translations ("\"ValToStr_077_0\" = \"0 deg\"\n\"ValToStr_077_90\" = \"90 deg\"");
    check ("ValToStr_077");
}

TEST (RoundTrip, SpecialWordsReadBackToTheirValues)
{
    const struct
    {
        const char* code;
        double value;
    } cases[] = {
        {"ValToStr_022", 19},   {"ValToStr_023", 20001}, {"ValToStr_032", 1000}, {"ValToStr_043", 0},
        {"ValToStr_059", 20.1}, {"ValToStr_060", 20.1},  {"ValToStr_116", -61},  {"ValToStr_117", 0},
        {"ValToStr_117", -20},  {"ValToStr_152", 0.09},  {"ValToStr_047", 0},    {"ValToStr_030", 50},
    };
    for (const auto& c : cases)
    {
        const auto text = valToStr (c.code, -1, c.value);
        // The comparison is made as float because strToVal rounds typed numbers to float.
        EXPECT_EQ ((float)strToVal (c.code, text), (float)c.value) << c.code << " " << text;
    }
}

TEST (RoundTrip, EveryShownTextIsStableThroughTheParser)
{
    // The values include float neighbours of special words (19.000002, 1000.0004, -61.00001),
    // values that round up (0.9999999) and a value near the float maximum (3.4e38).
    const double values[] = {-61,    -20,       -0.5,          0,     0.09,     0.5,   1,         2,         12.25,
                             19,     20.1,      (double)20.1f, 1000,  1234.567, 20001, 19.000002, 1000.0004, -61.00001,
                             0.0851, 0.9999999, -1e-07,        3.4e38};
    for (const auto& code : allValueCodes())
        for (int decimals : {-1, 1, 2})
            for (double value : values)
            {
                // The one-based code holds small whole numbers only.
                if (code == "ValToStr_047" && (value != std::floor (value) || std::abs (value) > 1e9))
                    continue;
                const auto shown = valToStr (code, decimals, value);
                // Showing, parsing and showing again must give the same text. A parse that landed
                // on a different value would change what the box displays.
                EXPECT_EQ (valToStr (code, decimals, strToVal (code, shown)), shown)
                    << code << " d=" << decimals << " v=" << value;
            }
}
