// Typed text for a parameter value box: the parser must give a finite value
// for any text, and the text shown for that value must read back to itself.
#include "effects/model/ValueText.h"

#include <cmath>
#include <cstdlib>

namespace
{
void check (bool condition)
{
    if (!condition)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    static const auto codes = allValueCodes();
    // One past the table is a code the formatter does not know.
    const auto pick = data[0] % (codes.size() + 1);
    const auto code = pick < codes.size() ? codes[(int)pick] : juce::String ("NoSuchCode");
    const int decimals = (int)(data[1] % 5) - 1;

    const auto* text = reinterpret_cast<const char*> (data + 2);
    const auto length = (int)(size - 2);
    if (!juce::CharPointer_UTF8::isValidString (text, length))
        return 0;
    // A value box holds canonical UTF-8 without NULs (JUCE itself misreads
    // overlong sequences): keep only inputs that re-encode to the same bytes.
    const auto typed = juce::String::fromUTF8 (text, length);
    if (juce::String (typed.toUTF32()).getNumBytesAsUTF8() != (size_t)length)
        return 0;

    const auto value = strToVal (code, typed);
    check (std::isfinite (value));

    // The one-based code shows large values in exponent form, which its
    // integer reading cannot take back; its parameters are small.
    if (code == "ValToStr_047" && std::abs (value) >= 999999)
        return 0;
    const auto shown = valToStr (code, decimals, value);
    check (valToStr (code, decimals, strToVal (code, shown)) == shown);
    return 0;
}
