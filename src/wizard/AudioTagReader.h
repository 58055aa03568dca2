#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The audio tags of one file as TagLib reads them. TagLib lives in a module of its own,
// mivora-tags.so, loaded at the first track import, so that a start of the program does
// not map it; the module and the program share this header only.

struct AudioFileTags
{
    bool opened = false;        // TagLib has a reader for the file and opened it
    bool valid = false;         // the reader found its format's structure
    bool hasTag = false;        // a tag, possibly empty
    bool hasProperties = false; // audio properties (sample rate, length)
    QString title;
    QString artist;
    QString album;
    QString albumArtist; // first ALBUMARTIST value, or empty
    QString discNumber;  // first DISCNUMBER value as written ("1/2"), or empty
    unsigned track = 0;
    int sampleRate = 0;
    int lengthMs = 0;
};

class AudioTagReader
{
public:
    virtual ~AudioTagReader() = default;
    // The extensions TagLib picks a reader by, lower case, without the dot.
    virtual QStringList extensions() const = 0;
    // encodedPath is the file name in the local 8-bit encoding.
    virtual AudioFileTags read(const QByteArray &encodedPath) const = 0;
};

// The module's one entry point: the reader when the module was built for this version
// of the interface, else null.
constexpr int AudioTagReaderVersion = 1;
using AudioTagReaderEntry = const AudioTagReader *(*)(int version);
inline constexpr char AudioTagReaderEntryName[] = "mivora_audio_tag_reader";
inline constexpr char AudioTagModuleFile[] = "mivora-tags.so";

// The reader of the module found next to the program or in the install's library folder,
// loaded at the first call and kept. Throws MivoraError when it is missing or damaged.
const AudioTagReader &LoadedAudioTagReader();
// The reader of the first folder of dirs that holds the module; throws MivoraError as
// LoadedAudioTagReader() does. The module stays loaded.
const AudioTagReader &LoadAudioTagReader(const QStringList &dirs);
// Where LoadedAudioTagReader() looks: the program's folder (a build tree), then the library folder
// of the install it belongs to.
QStringList AudioTagModuleDirs();
