// mivora-tags.so: TagLib behind the AudioTagReader interface, loaded by the program at
// the first track import.
#include "wizard/AudioTagReader.h"

#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <taglib/tdebuglistener.h>
#include <taglib/tpropertymap.h>

namespace {
QString FromTagString(const TagLib::String &s)
{
    return QString::fromUtf8(s.toCString(true));
}

// TagLib reports damaged files on standard error; the user gets the program's message.
class SilentTagLib : public TagLib::DebugListener
{
public:
    void printMessage(const TagLib::String &) override {}
};

class TagLibReader final : public AudioTagReader
{
public:
    TagLibReader() { TagLib::setDebugListener(&m_silent); }

    QStringList extensions() const override
    {
        QStringList list;
        for (const TagLib::String &e : TagLib::FileRef::defaultFileExtensions())
            list << FromTagString(e).toLower();
        list.removeDuplicates();
        list.sort();
        return list;
    }

    AudioFileTags read(const QByteArray &encodedPath) const override
    {
        AudioFileTags result;
        const TagLib::FileRef ref(encodedPath.constData(), true, TagLib::AudioProperties::Average);
        if (ref.isNull())
            return result;
        result.opened = true;
        result.valid = ref.file()->isValid();
        if (const TagLib::AudioProperties *audio = ref.audioProperties()) {
            result.hasProperties = true;
            result.sampleRate = audio->sampleRate();
            result.lengthMs = audio->lengthInMilliseconds();
        }
        if (const TagLib::Tag *tag = ref.tag()) {
            result.hasTag = true;
            result.title = FromTagString(tag->title());
            result.artist = FromTagString(tag->artist());
            result.album = FromTagString(tag->album());
            result.track = tag->track();
        }
        if (result.valid) {
            const TagLib::PropertyMap properties = ref.file()->properties();
            const auto first = [&](const char *key) {
                const auto it = properties.find(key);
                return it == properties.end() || it->second.isEmpty() ? QString() : FromTagString(it->second.front());
            };
            result.discNumber = first("DISCNUMBER");
            result.albumArtist = first("ALBUMARTIST");
        }
        return result;
    }

private:
    SilentTagLib m_silent;
};
} // namespace

extern "C" Q_DECL_EXPORT const AudioTagReader *mivora_audio_tag_reader(int version)
{
    if (version != AudioTagReaderVersion)
        return nullptr;
    static const TagLibReader reader;
    return &reader;
}
