#pragma once

// Window tests that show a screen at one scale and language, and keep its
// pictures in the build folder's artifacts/.
#include "constants/ConstVar.h"
#include "effects/model/CatalogueXml.h"
#include "support/TestSupport.h"

namespace testsupport
{
// artifacts/<folder>/<name>.png in the build folder, above the test binaries.
inline juce::File artifactPicture (const juce::String& folder, const juce::String& name)
{
    return binaryDir()
        .getParentDirectory()
        .getChildFile ("artifacts")
        .getChildFile (folder)
        .getChildFile (name + ".png");
}

// The interface at `rate`: in English at 1.0, in Chinese above it. Back to
// English at 1.0 when it goes.
struct ScaleAndLanguage
{
    explicit ScaleAndLanguage (float rate)
    {
        ConstVar::getInstance()->rate = rate;
        const bool chinese = rate > 1.0f;
        const auto strings = catalogue::dataFile ("SimplifiedChinese.lng");
        // The caller chooses the resource tree; without one the words would stay English.
        EXPECT_TRUE (strings.existsAsFile()) << strings.getFullPathName();
        juce::LocalisedStrings::setCurrentMappings (chinese ? new juce::LocalisedStrings (strings, false) : nullptr);
        suffix = juce::String (chinese ? "_cn_" : "_en_") + juce::String (rate, 1);
    }
    ~ScaleAndLanguage()
    {
        ConstVar::getInstance()->rate = 1.0f;
        juce::LocalisedStrings::setCurrentMappings (nullptr);
    }

    // "_en_1.0", "_cn_1.2": for picture names.
    juce::String suffix;

    JUCE_DECLARE_NON_COPYABLE (ScaleAndLanguage)
};
} // namespace testsupport
