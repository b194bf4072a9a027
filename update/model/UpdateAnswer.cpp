#include "update/model/UpdateAnswer.h"

#include "constants/AppConstants.h"
#include "constants/XmlReader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace
{
// The JSON parser recurses per level, reads integers into 64 bits and a
// number's exponent into an int without a check, and takes an empty key or a
// sign without digits for a broken program: refuse texts nested deeper than
// any answer is, digit runs longer than 18 outside strings, exponents of more
// than 4 digits, keys whose text is empty and such signs, before it sees
// them. It also reads strings in single quotes.
bool isSafeToParse (const juce::String& text)
{
    constexpr int maxDepth = 64;
    constexpr int maxDigits = 18;
    constexpr int maxExponentDigits = 4;
    // Whether each open level is an object (else an array).
    std::array<bool, maxDepth + 1> isObject{};
    int depth = 0, digits = 0;
    bool inString = false, escaped = false, keyExpected = false, isKey = false, inExponent = false;
    juce::juce_wchar previous = ' ';
    juce::juce_wchar quote = '"';
    auto stringStart = text.getCharPointer();
    for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (inString)
        {
            if (escaped)
            {
                escaped = false;
            }
            else if (c == '\\')
            {
                escaped = true;
            }
            else if (c == quote)
            {
                inString = false;
                const juce::String content (stringStart, p);
                if (isKey && (content.isEmpty() || content.startsWith ("\\u0000")))
                    return false;
            }
            continue;
        }
        const auto before = std::exchange (previous, c);
        if (juce::CharacterFunctions::isWhitespace (c))
        {
            digits = 0;
            inExponent = false;
            continue;
        }
        const bool atKey = keyExpected;
        keyExpected = false;
        if (c >= '0' && c <= '9')
        {
            if (++digits > (inExponent ? maxExponentDigits : maxDigits))
                return false;
            continue;
        }
        digits = 0;
        const bool afterMantissa = (before >= '0' && before <= '9') || before == '.';
        const bool exponentSign = inExponent && (c == '+' || c == '-') && (before == 'e' || before == 'E');
        inExponent = ((c == 'e' || c == 'E') && afterMantissa) || exponentSign;
        if (c == '-')
        {
            auto next = p + 1;
            while (juce::CharacterFunctions::isWhitespace (*next))
                ++next;
            if (*next < '0' || *next > '9')
                return false;
        }
        else if (c == '"' || c == '\'')
        {
            inString = true;
            quote = c;
            isKey = atKey;
            stringStart = p + 1;
        }
        else if (c == '[' || c == '{')
        {
            if (++depth > maxDepth)
                return false;
            isObject[(size_t)depth] = (c == '{');
            keyExpected = (c == '{');
        }
        else if (c == ']' || c == '}')
        {
            depth = std::max (0, depth - 1);
        }
        else if (c == ',')
        {
            keyExpected = depth > 0 && isObject[(size_t)depth];
        }
    }
    return true;
}

// The var's integer, held inside the int range: a string as atoi reads it,
// a number rounded toward zero, anything else 0.
int toInt (const juce::var& v)
{
    if (v.isString())
        return atoiClamped (v.toString());
    if (v.isInt() || v.isBool())
        return (int)v;
    if (v.isInt64() || v.isDouble())
    {
        const double d = v;
        if (!std::isfinite (d))
            return 0;
        return (int)juce::jlimit<double> (std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), d);
    }
    return 0;
}

int intOf (const juce::var& container, const char* key, int absent)
{
    return toInt (container.getProperty (key, absent));
}

juce::String textOf (const juce::var& container, const char* key, const juce::String& absent)
{
    const auto v = container.getProperty (key, absent);
    // Objects and arrays have no text of their own.
    if (v.isObject() || v.isArray())
        return {};
    return v.toString();
}

// "latest_firmware" differs from the entries of "firewares" in two defaults.
std::unique_ptr<FirmwareInfo> readFirmware (const juce::var& entry, bool latest)
{
    auto f = std::make_unique<FirmwareInfo>();
    f->productID = intOf (entry, "product_id", -1);
    f->version = textOf (entry, "version", "-1");
    f->fileURL = textOf (entry, "site_page", "-1");
    f->pageURL = textOf (entry, "down_url", "-1");
    f->desc = textOf (entry, "software_id", "-1");
    f->md5 = textOf (entry, "md5", latest ? "1" : "-1");
    f->debug = intOf (entry, "debug", latest ? -1 : 1);
    return f;
}

int sizeOfList (const juce::var& container, const char* key)
{
    const auto list = container.getProperty (key, {});
    const auto* items = list.getArray();
    return items != nullptr ? items->size() : 0;
}

// An answer holding more releases, products or firmware releases than any
// real one is no answer; counted before anything is read.
bool answerWithinLimits (const juce::Array<juce::var>& entries)
{
    if (entries.size() > VersionLimits::maxReleases)
        return false;
    for (const auto& entry : entries)
    {
        const auto productList = entry.getProperty ("products", {});
        const auto* products = productList.getArray();
        if (products == nullptr)
            continue;
        if (products->size() > VersionLimits::maxProductsPerRelease)
            return false;
        for (const auto& p : *products)
            if (sizeOfList (p, "firewares") > VersionLimits::maxFirmwaresPerProduct)
                return false;
    }
    return true;
}

std::unique_ptr<SoftwareInfo> readSoftware (const juce::var& entry, int productId)
{
    auto s = std::make_unique<SoftwareInfo>();
    s->productID = intOf (entry, "product_id", UpdateIds::deviceProductId);
    s->version = textOf (entry, "version", "0.0");
    s->fileURL = textOf (entry, "site_page", "0.0");
    s->pageURL = textOf (entry, "down_url", "0.0");
    s->desc = textOf (entry, "description", AppConstants::modelCode);
    s->md5 = textOf (entry, "md5", "0.0");
    s->firmwareVersions = splitVersionList (textOf (entry, "fmwr_ver", "1.0"), ',');
    s->debug = intOf (entry, "debug", 1);

    // Each list is held while it is walked.
    const auto productList = entry.getProperty ("products", {});
    if (const auto* products = productList.getArray())
    {
        for (const auto& p : *products)
        {
            if (intOf (p, "id", -1) != productId)
                continue;
            auto product = std::make_unique<ProductInfo> (productId, intOf (p, "software_id", -1));
            const auto firmwareList = p.getProperty ("firewares", {});
            if (const auto* firmwares = firmwareList.getArray())
                for (const auto& f : *firmwares)
                    product->addFirmware (readFirmware (f, false));
            s->addProduct (std::move (product));
        }
    }
    s->latestFirmware = readFirmware (entry.getProperty ("latest_firmware", {}), true);
    return s;
}
} // namespace

UpdateAnswer readUpdateAnswer (const juce::String& body, int productId)
{
    UpdateAnswer answer;
    if (body.isEmpty() || !isSafeToParse (body))
        return answer;
    juce::var json;
    if (juce::JSON::parse (body, json).failed())
        return answer;
    if (intOf (json, "code", 0) != 200)
    {
        answer.code = UpdateResult::refused;
        return answer;
    }
    const auto entryList = json.getProperty ("data", {});
    const auto* entries = entryList.getArray();
    if (entries != nullptr && !answerWithinLimits (*entries))
        return answer;
    answer.code = UpdateResult::done;
    if (entries != nullptr)
        for (const auto& entry : *entries)
            addSoftware (answer.records, readSoftware (entry, productId));
    // The answer is stored and read back from there at the next start.
    const auto stored = versionsToXmlText (answer.records);
    if ((juce::int64)stored.getNumBytesAsUTF8() > VersionLimits::maxStoredTextBytes || !xmlreader::isPlainXml (stored))
        return {};
    return answer;
}

UpdateAnswer readUpdateAnswerBytes (const void* data, size_t size, int productId)
{
    // A byte-order mark before the JSON is allowed, and is no part of it.
    const auto* bytes = static_cast<const juce::uint8*> (data);
    if (bytes != nullptr && size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
    {
        data = bytes + 3;
        size -= 3;
    }
    // Text that is not UTF-8 is no answer.
    if (size == 0 || size > (size_t)std::numeric_limits<int>::max() ||
        !juce::CharPointer_UTF8::isValidString (static_cast<const char*> (data), (int)size))
        return {};
    return readUpdateAnswer (juce::String::fromUTF8 (static_cast<const char*> (data), (int)size), productId);
}
