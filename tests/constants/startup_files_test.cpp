// The files read at start (both settings files, the language files, the
// catalogue and the descriptions) are outside input: damaged or planted ones
// are refused or set aside, never expanded, recursed into or waited on.

#include "constants/AppConstants.h"
#include "constants/AppSettings.h"
#include "constants/RegularFile.h"
#include "constants/SettingsFile.h"
#include "constants/XmlReader.h"
#include "effects/EffectsFixtures.h"
#include "effects/model/CatalogueXml.h"
#include "effects/model/InterfaceLanguage.h"
#include "support/TestSupport.h"
#include "update/model/VersionsManager.h"

#include <juce_data_structures/juce_data_structures.h>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
juce::String repeated (const char* piece, int times) { return juce::String::repeatedString (piece, times); }

// Texts that crashed, froze or flooded JUCE's parser, or slipped past a
// count of tags in the raw text.
struct HostileText
{
    const char* label;
    juce::String text;
};

// Wraps each hostile body in the root tag its reader expects, so one list serves the plain reader
// with r, settings files with PROPERTIES, stored version records with KR and the catalogue with
// Catalogue; a text is then refused for what it holds, not for a wrong root.
std::vector<HostileText> hostileTexts (const juce::String& rootTag)
{
    const auto open = "<" + rootTag + ">", close = "</" + rootTag + ">";
    // The 40,000-tag cases hide close tags where nothing is closed, or set them where a raw count
    // would pair them, then leave 40,000 opening tags unclosed, so only a reader that follows
    // comments, CDATA, entities, quotes and encodings sees the true depth.
    return {
        {"entity naming itself",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE r [<!ENTITY a \"&&a;\">]>\n" + open + "&a;" + close},
        {"external entity file", "<!DOCTYPE r SYSTEM \"/dev/zero\">\n" + open + "&x;" + close},
        {"lower-case doctype", "<!doctype r>" + open + close},
        {"text closes counted as closes", open + repeated ("<a>/>", 40000) + close},
        {"closes in a comment", open + "<!--" + repeated ("</a>", 40000) + "-->" + repeated ("<a>", 40000) + close},
        {"closes in CDATA", open + "<![CDATA[" + repeated ("</a>", 40000) + "]]>" + repeated ("<a>", 40000) + close},
        {"closes in an unknown entity", open + "&x" + close + ";" + repeated ("<a>", 40000)},
        {"quote in an unknown entity", open + "<b c=\"&x\"/>" + close + ";\"/>" + repeated ("<a>", 40000)},
        {"one level too deep",
         open + repeated ("<a>", xmlreader::maxDepth) + repeated ("</a>", xmlreader::maxDepth) + close},
        {"gap before a tag name", open + "< a/>" + close},
        {"instruction before text", open + "<?p?>text" + close}, // JUCE's parser loops on it
        // The parser decodes the overlong two-byte form of '&' as '&'.
        {"overlong ampersand",
         open + juce::String (juce::CharPointer_UTF8 ("\xc0\xa6x")) + close + ";" + repeated ("<a>", 40000)},
        {"character zero", open + "&#0;" + close},
        {"character zero in a value", open + "<a v=\"&#x0;\"/>" + close},
        // Each reference copies the value built so far: 209,660 took seconds.
        {"a value of 20,000 references", open + "<a v=\"" + repeated ("&amp;", 20000) + "\"/>" + close},
        // Just past the bound, counted in UTF-8 bytes (3 a character), twice
        // a reference, over the whole text: 4,730 such references fit in one
        // value, 3,346 in each of two.
        {"a Chinese value of 6,000 references", open + "<a v=\"" + repeated ("&#20320;", 6000) + "\"/>" + close},
        {"two Chinese values of 4,000 references",
         open + "<a v=\"" + repeated ("&#20320;", 4000) + "\"/><a v=\"" + repeated ("&#20320;", 4000) + "\"/>" + close},
    };
}
} // namespace

// isPlainXml and parse must agree on every text: both refuse it.
TEST (XmlReader, HostileTextsAreRefusedBeforeTheParserSeesThem)
{
    for (const auto& [label, text] : hostileTexts ("r"))
    {
        SCOPED_TRACE (label);
        EXPECT_FALSE (xmlreader::isPlainXml (text));
        EXPECT_EQ (xmlreader::parse (text), nullptr);
    }
}

TEST (XmlReader, PlainTextsParseAsJuceParsesThem)
{
    // Counting the root this nests maxDepth levels, the deepest accepted; the hostile "one level
    // too deep" case adds one more.
    const juce::String deepest = repeated ("<a>", xmlreader::maxDepth - 1) + repeated ("</a>", xmlreader::maxDepth - 1);
    // Close tags inside an instruction, a CDATA section, a comment and an attribute value, and
    // text after the root, must neither end the document early nor change its depth.
    const juce::String texts[] = {
        "<r/>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- c --><r a='1' b = \"&lt;x&gt; &amp; &#65;&#x42;\"/>",
        "<?pi </r>?><r>text &quot;&apos; <![CDATA[</r><b>]]><!-- </r> --><c d=\"/>\">/&gt;</c></r>trailing",
        "<r>" + deepest + "</r>",
        juce::String::fromUTF8 ("<r n=\"\xe4\xbd\xa0\">\xe5\xa5\xbd</r>"),
        // A Chinese value as JUCE writes it, one reference a character.
        "<r a=\"" + repeated ("&#20320;", 4700) + "\">" + repeated ("&#20320;", 100000) + "</r>",
    };
    for (const auto& text : texts)
    {
        SCOPED_TRACE (text.substring (0, 80));
        const auto ours = xmlreader::parse (text);
        const auto juces = juce::parseXML (text);
        ASSERT_NE (ours, nullptr);
        ASSERT_NE (juces, nullptr);
        // Passing false makes attribute order count too, so our tree must match JUCE's node for
        // node.
        EXPECT_TRUE (ours->isEquivalentTo (juces.get(), false));
    }
}

TEST (RegularFile, OnlyRegularFilesOfBoundedSizeAreRead)
{
    testsupport::TempFolder temp;
    const auto file = temp.folder.getChildFile ("f");
    ASSERT_TRUE (file.replaceWithText ("12345"));
    const auto pipe = temp.folder.getChildFile ("pipe");
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    const auto zero = temp.folder.getChildFile ("zero");
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (zero, true));
    const auto dangling = temp.folder.getChildFile ("dangling");
    ASSERT_TRUE (temp.folder.getChildFile ("gone").createSymbolicLink (dangling, true));
    // A WAV, patch or firmware file the user picks may be a link.
    const auto link = temp.folder.getChildFile ("link");
    ASSERT_TRUE (file.createSymbolicLink (link, true));
    const auto linkToLink = temp.folder.getChildFile ("linkToLink");
    // A chain of two links is followed through to the same 5-byte file.
    ASSERT_TRUE (link.createSymbolicLink (linkToLink, true));

    // The limit is inclusive: the 5-byte file reads at 5 and is refused at 4. Pipes, devices and
    // folders are refused without reading, while a dangling link counts as missing, the same as an
    // absent path.
    const struct
    {
        juce::File file;
        juce::int64 limit;
        FileRead expected;
        bool regular;
    } cases[] = {
        {file, 5, FileRead::read, true},
        {file, 4, FileRead::refused, true},
        {link, 5, FileRead::read, true},
        {linkToLink, 5, FileRead::read, true},
        // Its size says 0 and it holds more: a file that grew after it was
        // opened is refused, not cut at the bound.
        {juce::File ("/proc/self/status"), 5, FileRead::refused, true},
        {pipe, 1024, FileRead::refused, false},
        {zero, 1024, FileRead::refused, false},
        {temp.folder, 1024, FileRead::refused, false},
        {dangling, 1024, FileRead::missing, false},
        {temp.folder.getChildFile ("none"), 1024, FileRead::missing, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file.getFileName() + " " + juce::String (c.limit));
        juce::MemoryBlock bytes;
        EXPECT_EQ (readRegularFile (c.file, c.limit, bytes), c.expected);
        // bytes is filled only on a read; every refusal and every missing file leaves it empty.
        EXPECT_EQ (bytes.getSize(), c.expected == FileRead::read ? 5u : 0u);
        // isRegularFile follows links and answers true for the /proc file, which readRegularFile
        // still refuses because it holds more than its size says.
        EXPECT_EQ (isRegularFile (c.file), c.regular);
    }
}

namespace
{
// JUCE's binary settings form: a count, then key and value strings.
juce::MemoryBlock binarySettings (int keys, const juce::String& value, bool compressed)
{
    // Builds the bytes in JUCE's binary layout so damage can be placed in the count, in the pairs
    // or in the compressed stream.
    juce::MemoryOutputStream body;
    body.writeInt (keys);
    for (int i = 0; i < keys; ++i)
    {
        body.writeString ("k" + juce::String (i));
        body.writeString (value);
    }
    juce::MemoryOutputStream out;
    // "PROP", or "CPRP" before the compressed form.
    out.writeInt (
        (int)juce::ByteOrder::makeInt (compressed ? 'C' : 'P', compressed ? 'P' : 'R', compressed ? 'R' : 'O', 'P'));
    if (compressed)
    {
        // zipped is destroyed at the closing brace, which flushes the compressed body into out
        // before its block is taken.
        juce::GZIPCompressorOutputStream zipped (out, 1);
        zipped.write (body.getData(), body.getDataSize());
    }
    else
    {
        out << body.getMemoryBlock();
    }
    return out.getMemoryBlock();
}

// The text's UTF-8 bytes without a trailing zero, as a file holds them.
juce::MemoryBlock bytesOf (const juce::String& text) { return {text.toRawUTF8(), text.getNumBytesAsUTF8()}; }

juce::MemoryBlock randomBytes (size_t size)
{
    // A fixed seed gives the same bytes on every run, so a failing case can be repeated.
    juce::Random random (42);
    juce::MemoryBlock bytes (size);
    random.fillBitsRandomly (bytes.getData(), bytes.getSize());
    return bytes;
}

struct DamagedSettings
{
    const char* label;
    juce::MemoryBlock bytes;
};

std::vector<DamagedSettings> damagedSettings()
{
    // Gathers every form of damage: each hostile XML text under PROPERTIES, key counts past the
    // bounds in XML and in binary, a value small when compressed but 64 MB expanded, bytes in no
    // known form, and broken or empty binary.
    std::vector<DamagedSettings> cases;
    for (auto& [label, text] : hostileTexts ("PROPERTIES"))
        cases.push_back ({label, bytesOf (text)});
    juce::MemoryOutputStream manyKeys;
    manyKeys << "<PROPERTIES>";
    for (int i = 0; i < 25000; ++i)
        manyKeys << "<VALUE name=\"k" << i << "\" val=\"\"/>";
    manyKeys << "</PROPERTIES>";
    cases.push_back ({"25,000 keys", manyKeys.getMemoryBlock()});
    cases.push_back ({"110,000 binary keys", binarySettings (110000, {}, false)});
    // One value of 64 MB, a few hundred kB compressed.
    cases.push_back ({"compressed huge value", binarySettings (1, repeated ("a", 64 * 1024 * 1024), true)});
    cases.push_back ({"random bytes", randomBytes (4096)});
    cases.push_back ({"negative binary key count", binarySettings (-1, {}, false)});
    auto cutShort = binarySettings (5, "v", false);
    // Dropping the last 4 bytes cuts into the final pair, so the stream ends before the count of 5
    // is met.
    cutShort.setSize (cutShort.getSize() - 4);
    cases.push_back ({"binary cut short", cutShort});
    auto notCompressed = randomBytes (64);
    // The compressed mark, followed by bytes that do not decompress.
    notCompressed.copyFrom ("CPRP", 0, 4);
    cases.push_back ({"compressed mark over random bytes", notCompressed});
    cases.push_back ({"empty", {}});
    // A well-formed file whose root is not PROPERTIES; its Rate value must not be read.
    cases.push_back ({"other root", bytesOf ("<OTHER><VALUE name=\"Rate\" val=\"1.25\"/></OTHER>")});
    return cases;
}

// Checks what every damaged case leaves. Rate is the key in the XML cases and k0 in the binary
// ones, so both must read as the default.
void expectSetAsideAndWritable (const juce::File& file, SettingsFile& settings, const juce::MemoryBlock* original)
{
    // Set aside whole: no key read before the damage is kept.
    for (const char* key : {"Rate", "k0"})
        EXPECT_EQ (settings.getValue (key, "none"), "none") << key;
    const auto aside = settings.getSetAside();
    // The set-aside file sits beside the original, named after it with .damaged added.
    EXPECT_EQ (aside.getFileName(), file.getFileName() + ".damaged");
    // Pipes and devices pass null, as they hold no bytes to compare.
    if (original != nullptr)
    {
        juce::MemoryBlock kept;
        ASSERT_TRUE (aside.loadFileAsData (kept));
        EXPECT_TRUE (kept == *original);
    }
    // The next write makes a new regular file that reads back.
    ASSERT_TRUE (settings.setValue ("Rate", "1.5"));
    EXPECT_TRUE (isRegularFile (file));
    // A fresh SettingsFile reads the path again, so this checks the file on disk rather than the
    // object's memory.
    EXPECT_EQ (SettingsFile (file).getValue ("Rate"), "1.5");
}
} // namespace

TEST (SettingsFile, DamagedFilesAreSetAsideAndDefaultsUsed)
{
    for (const auto& c : damagedSettings())
    {
        SCOPED_TRACE (c.label);
        testsupport::TempFolder temp;
        const auto file = temp.folder.getChildFile ("x.settings");
        // Made first so the empty case still has a file at the path.
        ASSERT_TRUE (file.create());
        if (!c.bytes.isEmpty()) // (JUCE deletes a file "replaced" with nothing)
        {
            ASSERT_TRUE (file.replaceWithData (c.bytes.getData(), c.bytes.getSize()));
        }
        SettingsFile settings (file);
        expectSetAsideAndWritable (file, settings, &c.bytes);
    }
}

TEST (SettingsFile, PipesAndDevicesInTheFilesPlaceAreSetAside)
{
    for (const char* kind : {"pipe", "link to /dev/zero"})
    {
        SCOPED_TRACE (kind);
        testsupport::TempFolder temp;
        const auto file = temp.folder.getChildFile ("x.settings");
        // The settings path itself becomes a pipe or a link to a device.
        if (juce::String (kind) == "pipe")
            ASSERT_EQ (::mkfifo (file.getFullPathName().toRawUTF8(), 0600), 0);
        else
            ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (file, true));
        SettingsFile settings (file);
        expectSetAsideAndWritable (file, settings, nullptr);
    }
}

// Settings kept beside the user's other dotfiles, through a link.
TEST (SettingsFile, ALinkToARegularFileInTheHomeFolderIsWrittenThrough)
{
    testsupport::ScopedTempHome home;
    testsupport::TempFolder outside;
    const auto file = home.folder.getChildFile (".Lumora Deck/Lumora Deck.settings");
    const juce::String stored = "<PROPERTIES><VALUE name=\"Rate\" val=\"1.25\"/></PROPERTIES>";
    const auto homeLink = home.folder.getChildFile ("link.settings");
    // The resolved target decides: inside the home folder the link stays and is written through;
    // outside it, the link is replaced by a regular file, even when the first hop is a link inside
    // home.
    const struct
    {
        const char* label;
        juce::File target;
        bool throughHomeLink; // the file's link leads to another link first
        bool writtenThrough;
    } cases[] = {
        {"in the home folder", home.folder.getChildFile ("dotfiles/lumora.settings"), false, true},
        {"in the home folder, by two links", home.folder.getChildFile ("dotfiles/lumora.settings"), true, true},
        {"outside the home folder", outside.folder.getChildFile ("lumora.settings"), false, false},
        {"outside, by a link in the home folder", outside.folder.getChildFile ("lumora.settings"), true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        ASSERT_TRUE (c.target.getParentDirectory().createDirectory());
        ASSERT_TRUE (c.target.replaceWithText (stored));
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        // Both links are removed each round, so no case follows the previous case's link.
        file.deleteFile();
        homeLink.deleteFile();
        if (c.throughHomeLink)
        {
            ASSERT_TRUE (c.target.createSymbolicLink (homeLink, true));
            ASSERT_TRUE (homeLink.createSymbolicLink (file, true));
        }
        else
        {
            ASSERT_TRUE (c.target.createSymbolicLink (file, true));
        }

        SettingsFile settings (file);
        // A link to a sound file is not damage, so nothing is set aside.
        EXPECT_EQ (settings.getSetAside(), juce::File());
        EXPECT_EQ (settings.getValue ("Rate"), "1.25");
        ASSERT_TRUE (settings.setValue ("Language", "cn"));
        EXPECT_EQ (file.isSymbolicLink(), c.writtenThrough);
        EXPECT_EQ (SettingsFile (c.target).getValue ("Language", "none"), c.writtenThrough ? "cn" : "none");
        // Whichever way the write went, the path reads the new value and keeps Rate, so replacing
        // the link carries its values over.
        EXPECT_EQ (SettingsFile (file).getValue ("Language"), "cn");
        EXPECT_EQ (SettingsFile (file).getValue ("Rate"), "1.25");
    }
}

// HOME may name a link to the real home folder: the settings link's target,
// resolved, lies in the real folder and is written through all the same.
TEST (SettingsFile, ALinkIsWrittenThroughWhenHomeIsALink)
{
    testsupport::ScopedTempHome scopedHome;
    const auto realHome = scopedHome.folder.getChildFile ("real");
    const auto linkedHome = scopedHome.folder.getChildFile ("linked");
    ASSERT_TRUE (realHome.createDirectory());
    ASSERT_TRUE (realHome.createSymbolicLink (linkedHome, true));
    // HOME now names the link, and the target below is reached through it; the target counts as
    // inside home only when both paths are resolved.
    ASSERT_EQ (setenv ("HOME", linkedHome.getFullPathName().toRawUTF8(), 1), 0);

    const auto file = linkedHome.getChildFile (".Lumora Deck/Lumora Deck.settings");
    const auto target = linkedHome.getChildFile ("dotfiles/lumora.settings");
    ASSERT_TRUE (target.getParentDirectory().createDirectory());
    ASSERT_TRUE (target.replaceWithText ("<PROPERTIES><VALUE name=\"Rate\" val=\"1.25\"/></PROPERTIES>"));
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (target.createSymbolicLink (file, true));

    SettingsFile settings (file);
    ASSERT_TRUE (settings.setValue ("Language", "cn"));
    EXPECT_TRUE (file.isSymbolicLink());
    // The value lands in the file under the real folder, so the link was followed, not replaced.
    EXPECT_EQ (SettingsFile (realHome.getChildFile ("dotfiles/lumora.settings")).getValue ("Language"), "cn");
    EXPECT_EQ (SettingsFile (file).getValue ("Rate"), "1.25");
}

TEST (SettingsFile, JuceStoredFormsAreReadAndWhatIsWrittenJuceReads)
{
    using Format = juce::PropertiesFile::StorageFormat;
    for (auto format : {Format::storeAsXML, Format::storeAsBinary, Format::storeAsCompressedBinary})
    {
        SCOPED_TRACE ((int)format);
        testsupport::TempFolder temp;
        const auto file = temp.folder.getChildFile ("x.settings");
        juce::PropertiesFile::Options options;
        options.storageFormat = format;
        {
            // Written in a scope of its own, so JUCE's object is gone before ours reads the file.
            juce::PropertiesFile stored (file, options);
            stored.setValue ("Rate", "1.25");
            // Values with markup, ampersands and quotes must come back exactly in all three forms.
            stored.setValue ("data", "<KR software=\"1\"><a/></KR>");
            stored.setValue ("Path", "/home/x/<odd> & \"quoted\"");
            ASSERT_TRUE (stored.save());
        }
        SettingsFile settings (file);
        EXPECT_EQ (settings.getSetAside(), juce::File());
        EXPECT_EQ (settings.getValue ("Rate"), "1.25");
        EXPECT_EQ (settings.getValue ("data"), "<KR software=\"1\"><a/></KR>");
        EXPECT_EQ (settings.getValue ("Path"), "/home/x/<odd> & \"quoted\"");

        // After our write, JUCE reads the old values and the new one together.
        ASSERT_TRUE (settings.setValue ("Language", "cn"));
        juce::PropertiesFile reread (file, {});
        EXPECT_EQ (reread.getValue ("Rate"), "1.25");
        EXPECT_EQ (reread.getValue ("data"), "<KR software=\"1\"><a/></KR>");
        EXPECT_EQ (reread.getValue ("Path"), "/home/x/<odd> & \"quoted\"");
        EXPECT_EQ (reread.getValue ("Language"), "cn");
    }
}

TEST (SettingsFile, EachFileIsReadOncePerRun)
{
    testsupport::ScopedTempHome home;
    ASSERT_TRUE (writeAppSetting (AppConstants::Rate, "1.25"));
    // A change behind the program's back is not seen: reads come from memory.
    ASSERT_TRUE (appSettingsFile().getFile().replaceWithText ("<PROPERTIES/>"));
    EXPECT_EQ (readAppSetting (AppConstants::Rate), "1.25");
    // The program's file is the same object as the one found by its name; the update file is a
    // separate object.
    EXPECT_EQ (&appSettingsFile(), &settingsFileNamed ("Lumora Deck"));
    EXPECT_NE (&appSettingsFile(), &updateSettingsFile());
}

// The named settings files of the program, planted before their first read.
TEST (SettingsFile, TheProgramsFilesAreSetAsideWhenDamaged)
{
    // An entity that names itself, the same body as the first hostile text.
    const auto damaged = bytesOf ("<!DOCTYPE r [<!ENTITY a \"&&a;\">]><PROPERTIES>&a;</PROPERTIES>");
    {
        testsupport::ScopedTempHome home;
        const auto file = home.folder.getChildFile (".Lumora Deck/Lumora Deck.settings");
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithData (damaged.getData(), damaged.getSize()));
        EXPECT_EQ (readAppSetting (AppConstants::Rate, "none"), "none");
        EXPECT_TRUE (file.getSiblingFile ("Lumora Deck.settings.damaged").existsAsFile());
    }
    {
        testsupport::ScopedTempHome home;
        // The update settings file is a pipe at its path.
        const auto file = home.folder.getChildFile (".KR-6006/KR-6006.settings");
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_EQ (::mkfifo (file.getFullPathName().toRawUTF8(), 0600), 0);
        // The read through the pipe gives an empty text.
        EXPECT_EQ (readStoredVersions(), "");
        // exists, not existsAsFile: after renaming, the pipe set aside is still a pipe.
        EXPECT_TRUE (file.getSiblingFile ("KR-6006.settings.damaged").exists());
    }
}

// Stored records are XML inside the settings file: read by the same reader.
TEST (Versions, HostileStoredRecordsGiveTheDefaultRecord)
{
    for (const auto& [label, text] : hostileTexts ("KR"))
    {
        SCOPED_TRACE (label);
        // Any refused text leaves the list with just one record, the default for the running
        // software.
        VersionList records;
        addVersionsFromXmlText (records, text);
        ASSERT_EQ (records.size(), 1);
        EXPECT_EQ (records[0]->version, SoftwareInfo().version);
    }
}

TEST (CatalogueXml, HostileAndPlantedDataFilesGiveNoDocument)
{
    // Data files go into a temporary resource folder for the length of this test.
    effectstest::ScopedResourceFolder resources;
    for (const auto& [label, text] : hostileTexts ("Catalogue"))
    {
        SCOPED_TRACE (label);
        EXPECT_EQ (catalogue::parseDataFile (resources.write ("algorithm.xml", text)), nullptr);
    }
    const auto file = catalogue::dataFile ("algorithm.xml");
    for (const char* kind : {"pipe", "link to /dev/zero", "too large"})
    {
        SCOPED_TRACE (kind);
        // The path is cleared each round, because creating a pipe or a link fails where a file
        // already exists.
        file.deleteFile();
        if (juce::String (kind) == "pipe")
            ASSERT_EQ (::mkfifo (file.getFullPathName().toRawUTF8(), 0600), 0);
        else if (juce::String (kind) == "too large")
            ASSERT_TRUE (file.replaceWithText ("<Catalogue><Modules/>" +
                                               repeated (" ", (int)catalogue::maxDataFileBytes) + "</Catalogue>"));
        else
            ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (file, true));
        EXPECT_EQ (catalogue::parseDataFile (file), nullptr);
    }
}

TEST (InterfaceLanguage, APlantedTranslationFileGivesTextsAsWritten)
{
    testsupport::ScopedTempHome home;
    effectstest::ScopedResourceFolder resources;
    const auto file = catalogue::dataFile ("English.lng");
    // The system language is fixed, so the result does not depend on the machine running the test.
    InterfaceLanguage::setSystemLanguageSource ([] { return juce::String ("en-GB"); });
    // JUCE adds each translation with a search of those before it: 17,000
    // held the window back for seconds. The shipped files hold 372.
    juce::String manyKeys = "\"Hello\" = \"Planted\"\n";
    for (int i = 0; i < 1500; ++i)
        manyKeys << "\"k" << i << "\" = \"v\"\n";
    // A 64 KB comment line after a valid Hello line takes the file just over 64 KB.
    const juce::String large = "\"Hello\" = \"Planted\"\n//" + repeated ("x", 64 * 1024) + "\n";
    for (const char* kind : {"pipe", "link to /dev/zero", "1,501 translations", "over 64 KB"})
    {
        SCOPED_TRACE (kind);
        file.deleteFile();
        if (juce::String (kind) == "pipe")
            ASSERT_EQ (::mkfifo (file.getFullPathName().toRawUTF8(), 0600), 0);
        else if (juce::String (kind) == "link to /dev/zero")
            ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (file, true));
        else
            ASSERT_TRUE (file.replaceWithText (juce::String (kind).startsWith ("1,501") ? manyKeys : large));
        // Each planted file is passed over: Hello keeps its own text rather than Planted.
        EXPECT_EQ (InterfaceLanguage::chooseAndInstall(), 1);
        EXPECT_EQ (juce::translate ("Hello"), "Hello");
    }
    // Restores English and clears the installed mappings for the tests that follow.
    testsupport::useEnglishSystemLanguage();
    juce::LocalisedStrings::setCurrentMappings (nullptr);
}
