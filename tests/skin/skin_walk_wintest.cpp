// Walks every screen built so far in a real window, with the staged pictures,
// in English and Chinese at two scales: every picture a screen asks for
// exists. Each new screen adds a row to `screens`.
#include "constants/ConstVar.h"
#include "effects/model/CatalogueXml.h"
#include "effects/model/DataManager.h"
#include "support/TestSupport.h"
#include "support/WindowSupport.h"
#include "widgets/DefaultLookAndFeel.h"
#include "widgets/InterfaceFont.h"
#include "widgets/PictureLoader.h"
#include "widgets/WidgetGallery.h"

namespace
{
struct Screen
{
    const char* name;
    std::function<std::unique_ptr<juce::Component> (const DataManager&)> make;
};

const Screen screens[] = {
    {"widgets", [] (const DataManager& data) { return std::make_unique<widgetstest::WidgetGallery> (data); }},
};

struct Language
{
    const char* tag;
    const char* file;
};

struct WalkWindow : juce::DocumentWindow
{
    explicit WalkWindow (juce::Component* content)
        : juce::DocumentWindow ("Walk", juce::Colour (0xff5a4e37), 0, true)
    {
        setUsingNativeTitleBar (false);
        setTitleBarHeight (0);
        setContentNonOwned (content, true);
        setVisible (true);
    }
};
} // namespace

TEST (SkinWalk, EveryScreenFindsEveryPictureItAsksFor)
{
    testsupport::StandaloneForX standalone;
    const testsupport::ScopedStagedResources staged;
    const auto face = InterfaceFont::open();
    const auto look = DefaultLookAndFeel::install (face);
    testsupport::takeLoggedAssertions();
    const DataManager data (catalogue::dataFile ("algorithm.xml"));

    for (const auto& language : {Language {"en", "English.lng"}, Language {"cn", "SimplifiedChinese.lng"}})
    {
        juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings (catalogue::dataFile (language.file), false));
        for (const float rate : {1.0f, 1.2f})
            for (const auto& screen : screens)
            {
                SCOPED_TRACE (juce::String (screen.name) + " " + language.tag + " at " + juce::String (rate, 1));
                ConstVar::getInstance()->rate = rate;
                juce::ImageCache::releaseUnusedImages();
                clearMissingPictures();
                {
                    auto content = screen.make (data);
                    WalkWindow window (content.get());
                    testsupport::pumpMessages (100);
                    ASSERT_TRUE (window.isOnDesktop());
                    testsupport::savePng (window.createComponentSnapshot (window.getLocalBounds()),
                                          testsupport::binaryDir().getChildFile ("screenshots").getChildFile (
                                              juce::String ("skin_walk_") + screen.name + "_" + language.tag + "_"
                                              + juce::String (rate, 1) + ".png"));
                }
                EXPECT_EQ (missingPictures().joinIntoString (", "), juce::String());
            }
    }
    juce::LocalisedStrings::setCurrentMappings (nullptr);
    ConstVar::getInstance()->rate = 1.0f;
    clearMissingPictures();
    EXPECT_TRUE (testsupport::takeLoggedAssertions().isEmpty());
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
