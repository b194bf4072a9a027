#include "constants/SettingsFile.h"

#include "constants/RegularFile.h"
#include "constants/XmlReader.h"

#include <juce_data_structures/juce_data_structures.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <sys/stat.h>

namespace
{
// juce::PropertiesFile's names and marks.
const char* const fileTag = "PROPERTIES";
const char* const valueTag = "VALUE";
const char* const nameAttribute = "name";
const char* const valueAttribute = "val";
const int binaryMark = (int)juce::ByteOrder::makeInt ('P', 'R', 'O', 'P');
const int compressedMark = (int)juce::ByteOrder::makeInt ('C', 'P', 'R', 'P');

// The path with every link resolved; none when it cannot be.
juce::File linkFreePath (const juce::File& file)
{
    char resolved[PATH_MAX];
    if (::realpath (file.getFullPathName().toRawUTF8(), resolved) == nullptr)
        return {};
    return juce::File (juce::CharPointer_UTF8 (resolved));
}

// Where a settings file kept as a link (beside the user's other dotfiles)
// is written: the regular file it leads to, when that lies in the home
// folder. None for a file that is no link or leads anywhere else.
juce::File linkedRegularFile (const juce::File& file)
{
    struct stat info;
    if (::lstat (file.getFullPathName().toRawUTF8(), &info) != 0 || !S_ISLNK (info.st_mode))
        return {};
    const auto target = linkFreePath (file);
    const auto home = linkFreePath (juce::File::getSpecialLocation (juce::File::userHomeDirectory));
    if (target == juce::File() || home == juce::File() || !target.isAChildOf (home))
        return {};
    return ::stat (target.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode) ? target : juce::File();
}

// Reads at most `limit` bytes; false when the stream holds more.
bool readBounded (juce::InputStream& in, juce::int64 limit, juce::MemoryBlock& out)
{
    juce::MemoryOutputStream sink (out, false);
    char buffer[16384];
    for (;;)
    {
        const int n = in.read (buffer, (int)sizeof (buffer));
        if (n <= 0)
            return true;
        if ((juce::int64)sink.getDataSize() + n > limit)
            return false;
        sink.write (buffer, (size_t)n);
    }
}
} // namespace

SettingsFile::SettingsFile (const juce::File& f) : file (f)
{
    juce::MemoryBlock bytes;
    const auto read = readRegularFile (file, maxBytes, bytes);
    if (read == FileRead::missing || (read == FileRead::read && load (bytes)))
        return;

    values.clear();
    const auto aside = file.getSiblingFile (file.getFileName() + ".damaged").getNonexistentSibling (false);
    if (file.moveFileTo (aside))
        setAside = aside;
}

bool SettingsFile::load (const juce::MemoryBlock& bytes)
{
    const auto* data = static_cast<const char*> (bytes.getData());
    const int mark = bytes.getSize() >= 4 ? (int)juce::ByteOrder::littleEndianInt (data) : 0;
    if (mark == binaryMark)
        return loadBinary (data + 4, bytes.getSize() - 4);
    if (mark == compressedMark)
    {
        juce::MemoryInputStream in (data + 4, bytes.getSize() - 4, false);
        juce::GZIPDecompressorInputStream gzip (in);
        juce::MemoryBlock expanded;
        return readBounded (gzip, maxBytes, expanded) &&
               loadBinary (static_cast<const char*> (expanded.getData()), expanded.getSize());
    }
    return loadXml (bytes);
}

bool SettingsFile::loadBinary (const char* data, size_t size)
{
    // As juce::PropertiesFile writes it: a count, then that many key and
    // value strings in UTF-8, each ended by a zero. Fewer (cut short, or not
    // decompressed) is damage.
    if (size < 4)
        return false;
    const int count = (int)juce::ByteOrder::littleEndianInt (data);
    if (count < 0 || count > maxKeys)
        return false;
    size_t pos = 4;
    const auto next = [&] (juce::String& text)
    {
        const auto* end = static_cast<const char*> (std::memchr (data + pos, 0, size - pos));
        if (end == nullptr)
            return false;
        const auto length = (size_t)(end - (data + pos));
        if (!juce::CharPointer_UTF8::isValidString (data + pos, (int)length))
            return false;
        text = juce::String::fromUTF8 (data + pos, (int)length);
        pos += length + 1;
        return true;
    };
    for (int i = 0; i < count; ++i)
    {
        juce::String key, value;
        if (!next (key) || !next (value))
            return false;
        if (key.isNotEmpty())
            values[key] = value;
    }
    return true;
}

bool SettingsFile::loadXml (const juce::MemoryBlock& bytes)
{
    const auto root = xmlreader::parse (xmlreader::textOfBytes (bytes));
    if (root == nullptr || !root->hasTagName (fileTag))
        return false;
    int count = 0;
    for (auto* e : root->getChildWithTagNameIterator (valueTag))
    {
        if (++count > maxKeys)
            return false;
        const auto name = e->getStringAttribute (nameAttribute);
        if (name.isEmpty())
            continue;
        // A value that was XML is stored as the element's child.
        if (auto* child = e->getFirstChildElement())
            values[name] = child->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
        else
            values[name] = e->getStringAttribute (valueAttribute);
    }
    return true;
}

juce::File SettingsFile::getSetAside() const
{
    const juce::ScopedLock sl (lock);
    return setAside;
}

juce::String SettingsFile::getValue (const juce::String& key, const juce::String& defaultValue) const
{
    const juce::ScopedLock sl (lock);
    const auto found = values.find (key);
    return found != values.end() ? found->second : defaultValue;
}

bool SettingsFile::setValue (const juce::String& key, const juce::String& value)
{
    const juce::ScopedLock sl (lock);
    values[key] = value;
    return save();
}

bool SettingsFile::save() const
{
    juce::XmlElement doc (fileTag);
    for (const auto& [key, value] : values)
    {
        auto* e = doc.createNewChildElement (valueTag);
        e->setAttribute (nameAttribute, key);
        if (auto element = xmlreader::parse (value))
            e->addChildElement (element.release());
        else
            e->setAttribute (valueAttribute, value);
    }
    // Written to a temporary file first and renamed over the old one, so a
    // pipe or link left in the file's place is replaced, not written into;
    // only a link to a regular file in the home folder is written through.
    const auto linked = linkedRegularFile (file);
    if (linked != juce::File())
        return doc.writeTo (linked, {});
    return file.getParentDirectory().createDirectory() && doc.writeTo (file, {});
}

SettingsFile& settingsFileNamed (const juce::String& applicationName)
{
    juce::PropertiesFile::Options options;
    options.applicationName = applicationName;
    options.filenameSuffix = "settings";
    options.osxLibrarySubFolder = "Preferences";
    const auto path = options.getDefaultFile();

    static std::mutex mutex;
    static std::map<juce::String, std::unique_ptr<SettingsFile>> files;
    const std::lock_guard<std::mutex> guard (mutex);
    auto& entry = files[path.getFullPathName()];
    if (entry == nullptr)
        entry = std::make_unique<SettingsFile> (path);
    return *entry;
}
