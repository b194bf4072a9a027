/*
 * Checks the fixed tables and shared start-up state the application relies on: preset slot names
 * and two-digit labels, the device query message and parameter identifiers, the ConstVar singleton
 * and its window scale, the settings file, chooser start folders and the resource folder seam. The
 * start-size functions write the chosen scale into the singleton as a side effect, so each case
 * resets its rate to 1.0 first and the tests reset it again at the end, keeping later tests on the
 * design scale. Settings tests run inside ScopedTempHome so reads and writes land in a temporary
 * home folder.
 */
#include "constants/AppConstants.h"
#include "constants/AppSettings.h"
#include "constants/ConstVar.h"
#include "constants/ResourceFolder.h"
#include "support/TestSupport.h"

TEST (AppConstants, PresetSlotNamesFollowBankAndPatch)
{
    const auto& names = AppConstants::presetSlotNames();
    // 300 slots are 100 banks of 3 patches: index i names bank i / 3 and patch i % 3 + 1, so index
    // 3 is bank 01 patch 1 and index 299 is bank 99 patch 3.
    ASSERT_EQ (names.size(), 300);
    EXPECT_EQ (names[0], "P00-1");
    EXPECT_EQ (names[2], "P00-3");
    EXPECT_EQ (names[3], "P01-1");
    EXPECT_EQ (names[299], "P99-3");
    // Twenty labels, index i holding i + 1 padded to two digits: index 0 is 01 and index 19 is 20.
    EXPECT_EQ (AppConstants::twoDigitNumbers().size(), 20);
    EXPECT_EQ (AppConstants::twoDigitNumbers()[0], "01");
    EXPECT_EQ (AppConstants::twoDigitNumbers()[19], "20");
}

TEST (AppConstants, FirmwareQueryBodyAndParamIdByText)
{
    EXPECT_EQ (AppConstants::deviceQueryMessage, (std::vector<std::uint8_t>{0x7E, 0x5A, 0x01}));
    juce::NamedValueSet properties;
    properties.set (AppConstants::PARAM_ID, 42);
    // A separately made identifier with the same text finds the property.
    EXPECT_EQ ((int)properties[juce::Identifier ("PARAM_ID")], 42);
    // Rate compares equal to its plain text, the same key the settings tests below write and read.
    EXPECT_EQ (juce::String ("Rate"), AppConstants::Rate);
}

TEST (ConstVar, DefaultsAndSingleInstance)
{
    // Deleting whatever instance earlier tests made gives a known start; the null check shows that
    // deleting it clears the singleton's pointer.
    delete ConstVar::getInstanceWithoutCreating();
    ASSERT_EQ (ConstVar::getInstanceWithoutCreating(), nullptr);
    auto* first = ConstVar::getInstance();
    // A second call returns the same object rather than making another.
    EXPECT_EQ (first, ConstVar::getInstance());
    EXPECT_EQ (first->rate, 1.0f);
    EXPECT_EQ (first->deviceProductId, 6);
    EXPECT_EQ (first->auxScale, 1.0f);
    EXPECT_EQ (first->styleNames[0], "Metal");
    EXPECT_EQ (first->styleNames[10], "Acoustic");
    // The first eleven style names, indexes 0 to 10, are filled; slot 11 exists and holds an empty
    // name.
    EXPECT_TRUE (first->styleNames[11].isEmpty());
    // Deleting again empties the slot, so the next getInstance builds a fresh object with these
    // defaults.
    delete first;
    EXPECT_EQ (ConstVar::getInstanceWithoutCreating(), nullptr);
}

TEST (ConstVar, StartSizeFromSavedRate)
{
    struct Case
    {
        bool loaded;
        const char* saved;
        int width, height;
        float rate;
    };
    // Saved rates of 1 or more are used as written and scale the 1020 by 600 design: 1.25 gives
    // 1275 by 750, 1.5 gives 1530 by 900. The 0.8, empty and unparsable texts, and any text when
    // nothing was loaded, all fall back to 1.0 and the design size.
    const Case cases[] = {
        {true, "1.25", 1275, 750, 1.25f}, {true, "1.5", 1530, 900, 1.5f}, {true, "1.0", 1020, 600, 1.0f},
        {true, "0.8", 1020, 600, 1.0f},   {true, "", 1020, 600, 1.0f},    {true, "abc", 1020, 600, 1.0f},
        {false, "1.25", 1020, 600, 1.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.saved);
        // startSizeFromSavedRate stores the rate it chose in the singleton, so without this reset
        // a case would start from the previous case's rate.
        ConstVar::getInstance()->rate = 1.0f;
        const auto size = startSizeFromSavedRate (c.loaded, c.saved);
        EXPECT_EQ (size.width, c.width);
        EXPECT_EQ (size.height, c.height);
        EXPECT_EQ (ConstVar::getInstance()->rate, c.rate);
    }
    // Puts the design scale back for the tests that run after this one.
    ConstVar::getInstance()->rate = 1.0f;
}

TEST (AppSettings, RateRoundTripsThroughTheSettingsFile)
{
    testsupport::ScopedTempHome home;
    ConstVar::getInstance()->rate = 1.0f;
    // With no settings file yet the design width is used.
    EXPECT_EQ (startSizeFromSettings().width, 1020);
    // Writing creates the settings folder and file under the temporary home, and the next start
    // size reads 1.25 back from it: 1020 × 1.25 = 1275 and 600 × 1.25 = 750.
    ASSERT_TRUE (writeAppSetting (AppConstants::Rate, juce::String (1.25f)));
    EXPECT_TRUE (home.folder.getChildFile (".Lumora Deck/Lumora Deck.settings").existsAsFile());
    const auto size = startSizeFromSettings();
    EXPECT_EQ (size.width, 1275);
    EXPECT_EQ (size.height, 750);
    ConstVar::getInstance()->rate = 1.0f;
}

// A chooser starts at the stored path only while it is absolute and exists.
TEST (AppSettings, AChooserStartsAtItsStoredPathWhileItExists)
{
    testsupport::ScopedTempHome home;
    const auto folder = home.folder.getChildFile ("firmware");
    ASSERT_TRUE (folder.createDirectory());
    // Only an absolute folder that exists is used as the start; an empty value, a path that no
    // longer exists and a relative name all fall back to the documents folder or home.
    const struct
    {
        juce::String stored;
        juce::File start;
    } cases[] = {
        {folder.getFullPathName(), folder},
        {{}, documentsOrHomeFolder()},
        {home.folder.getChildFile ("gone").getFullPathName(), documentsOrHomeFolder()},
        {"firmware", documentsOrHomeFolder()},
    };
    for (const auto& c : cases)
    {
        // Every case overwrites the same key, so no earlier value can leak into the next check.
        ASSERT_TRUE (writeAppSetting ("ChooserKey", c.stored));
        EXPECT_EQ (storedLocationOrDocuments ("ChooserKey"), c.start) << c.stored;
    }
}

TEST (ResourceFolder, InstalledLocationAndTestSeam)
{
    // Every test run starts on the empty folder of the build, and a chosen
    // tree goes back to it.
    const auto empty = testsupport::emptyResources().getFullPathName() + "/";
    // getResourceFolder returns its path with a trailing slash, which is why the expected text
    // adds one.
    EXPECT_EQ (getResourceFolder(), empty);
    {
        testsupport::ScopedSourceResources resources;
        EXPECT_TRUE (getResourceFolder().endsWith ("/resources/"));
    }
    EXPECT_EQ (getResourceFolder(), empty);

    // Without an override, the installed location (only named: nothing is read).
    ResourceFolderSeam::overrideRoot ({});
    EXPECT_EQ (getResourceFolder(), "/opt/Application Support/Zandor/Lumora Deck/");
    // Restores the empty build folder, so later tests start where this one did.
    ResourceFolderSeam::overrideRoot (empty);
}

TEST (ConstVar, ASavedScaleIsClampedToWhatTheScreenHolds)
{
    // A 1600 x 1000 screen holds at most 1600 / 1020 across.
    const double maxRate = largestRateFor (1600, 1000);
    // largestRateFor takes the smaller of width / 1020 and height / 630: for 1600 by 1000 that is
    // 1.569 against 1.587, so the width decides; for 1600 by 700 the height does.
    EXPECT_NEAR (maxRate, 1600.0 / 1020.0, 1e-9);
    EXPECT_NEAR (largestRateFor (1280, 800), 1280.0 / 1020.0, 1e-9);
    EXPECT_NEAR (largestRateFor (1600, 700), 700.0 / 630.0, 1e-9); // the title bar counts
    EXPECT_NEAR (largestRateFor (1022, 598), 598.0 / 630.0, 1e-9); // below the design on a small screen

    struct Case
    {
        const char* saved;
        int width, height;
    };
    // A saved rate above the bound is cut to it, exponents and inf included: 1020 × 1600/1020 =
    // 1600 and 600 × 1.569 = 941.2, kept as 941. nan and -inf fall back to 1.0, and 1.2 fits as it
    // is, giving 1224 by 720.
    const Case cases[] = {
        {"2", 1600, 941},   {"30", 1600, 941},  {"3e6", 1600, 941},  {"1e30", 1600, 941},
        {"inf", 1600, 941}, {"nan", 1020, 600}, {"-inf", 1020, 600}, {"1.2", 1224, 720},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.saved);
        ConstVar::getInstance()->rate = 1.0f;
        const auto size = startSizeFromSavedRate (true, c.saved, maxRate);
        EXPECT_EQ (size.width, c.width);
        EXPECT_EQ (size.height, c.height);
        EXPECT_LE (size.width, 1600);
        // Whatever the scale, the content height plus the title bar scaled by the same rate stays
        // within the 1000 rows of the screen.
        EXPECT_LE (size.height + ConstVar::getInstance()->rate * ConstVar::designTitleBarHeight, 1000.0);
    }

    // A screen smaller than the design: whatever was saved, the content and
    // its title bar fit it, at a scale below 1.
    const double smallRate = largestRateFor (1022, 598);
    // Even the empty and 0.8 cases, which fall back to 1.0, are then cut to 598 / 630 ≈ 0.949:
    // 1020 × 0.949 = 968.2 and 600 × 0.949 = 569.5, truncated to 968 and 569.
    for (const char* saved : {"", "0.8", "1.0", "1.25", "inf", "nan"})
    {
        SCOPED_TRACE (saved);
        ConstVar::getInstance()->rate = 1.0f;
        const auto size = startSizeFromSavedRate (true, saved, smallRate);
        EXPECT_EQ (size.width, 968);
        EXPECT_EQ (size.height, 569);
        EXPECT_FLOAT_EQ (ConstVar::getInstance()->rate, (float)smallRate);
        EXPECT_LE (size.height + (int)(ConstVar::getInstance()->rate * ConstVar::designTitleBarHeight), 598);
    }
    ConstVar::getInstance()->rate = 1.0f;
}

TEST (AppSettings, ASettingsFileTooLargeOrTooDeepIsSetAsideAndDefaultsUsed)
{
    // The file is read once per run and path: each case has a home of its own.
    const auto settingsIn = [] (const juce::File& home)
    {
        const auto file = home.getChildFile (".Lumora Deck/Lumora Deck.settings");
        file.getParentDirectory().createDirectory();
        return file;
    };
    const auto withRate = [] (const juce::String& inner)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n  <VALUE name=\"Rate\" val=\"1.25\"/>\n" +
               inner + "</PROPERTIES>\n";
    };
    juce::String deep;
    // 30,000 opening tags that are never closed nest far past the depth the reader accepts.
    for (int i = 0; i < 30000; ++i)
        deep << "<a>";
    const juce::String cases[] = {
        withRate (deep), // would overflow the reader's stack
        withRate ("<!--" + juce::String::repeatedString ("x", 2 * 1024 * 1024) + "-->"), // 2 MB
    };
    for (const auto& text : cases)
    {
        testsupport::ScopedTempHome home;
        const auto file = settingsIn (home.folder);
        ASSERT_TRUE (file.replaceWithText (text));
        const auto written = file.loadFileAsString();
        // Either kind of damage makes the read return the default it was given, and the file no
        // longer sits at its path.
        EXPECT_EQ (readAppSetting (AppConstants::Rate, "none"), "none");
        EXPECT_FALSE (file.existsAsFile());
        // Renamed, not deleted: the user's file is still there to look at.
        const auto aside = file.getParentDirectory().findChildFiles (juce::File::findFiles, false, "*.damaged*");
        ASSERT_FALSE (aside.isEmpty());
        EXPECT_TRUE (aside.getLast().loadFileAsString() == written); // (too long to print)
    }
    // A sound file with a nested value is kept and read.
    testsupport::ScopedTempHome home;
    const auto file = settingsIn (home.folder);
    // A value that holds markup three levels deep is within bounds and is read back as its inner
    // markup text.
    ASSERT_TRUE (file.replaceWithText (withRate ("  <VALUE name=\"data\"><a><b><c/></b></a></VALUE>\n")));
    EXPECT_EQ (readAppSetting (AppConstants::Rate), "1.25");
    EXPECT_EQ (readAppSetting ("data"), "<a><b><c/></b></a>");
    EXPECT_TRUE (file.existsAsFile());
}
