#include "constants/SettingsFile.h"

#include "constants/RegularFile.h"
#include "constants/XmlReader.h"

#include <juce_data_structures/juce_data_structures.h>

#include <memory>
#include <mutex>

namespace
{
// juce::PropertiesFile's names and marks.
const char* const fileTag = "PROPERTIES";
const char* const valueTag = "VALUE";
const char* const nameAttribute = "name";
const char* const valueAttribute = "val";
const int binaryMark = (int)juce::ByteOrder::makeInt ('P', 'R', 'O', 'P');
const int compressedMark = (int)juce::ByteOrder::makeInt ('C', 'P', 'R', 'P');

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
    juce::MemoryInputStream in (bytes, false);
    const int mark = bytes.getSize() >= 4 ? in.readInt() : 0;
    if (mark == binaryMark)
        return loadBinary (in);
    if (mark == compressedMark)
    {
        juce::GZIPDecompressorInputStream gzip (in);
        juce::MemoryBlock expanded;
        if (!readBounded (gzip, maxBytes, expanded))
            return false;
        juce::MemoryInputStream plain (expanded, false);
        return loadBinary (plain);
    }
    return loadXml (bytes);
}

bool SettingsFile::loadBinary (juce::InputStream& in)
{
    // As juce::PropertiesFile reads it: a count, then key and value strings,
    // as many as there are.
    const int count = in.readInt();
    if (count > maxKeys)
        return false;
    for (int i = 0; i < count && !in.isExhausted(); ++i)
    {
        const auto key = in.readString();
        const auto value = in.readString();
        if (key.isNotEmpty())
            values[key] = value;
    }
    return (int)values.size() <= maxKeys;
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
    // pipe or link left in the file's place is replaced, not written into.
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
