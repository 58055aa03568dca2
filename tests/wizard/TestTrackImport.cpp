#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <taglib/tpropertymap.h>

#include "TestRegistry.h"
#include "common/MivoraError.h"
#include "wizard/AudioTagReader.h"
#include "wizard/TrackImport.h"

namespace {
// With MIVORA_FIXTURES unset the path begins at "/wizard/", and the tests that use fixtures fail
// on a file that is not there.
QString Fixture(const QString &name)
{
    return QString::fromLocal8Bit(qgetenv("MIVORA_FIXTURES")) + QStringLiteral("/wizard/") + name;
}

// Low byte first, as RIFF stores its numbers: 0x1234 is appended as 34 12.
void Append16(QByteArray &b, quint16 v) { b.append(char(v & 0xff)).append(char(v >> 8)); }
void Append32(QByteArray &b, quint32 v) { Append16(b, quint16(v & 0xffff)); Append16(b, quint16(v >> 16)); }

// 8-bit mono PCM; a low sample rate keeps a long track small.
QByteArray Wav(int sampleRate, int seconds)
{
    // One channel of one byte a sample, so the rate times the seconds is also the byte count:
    // Wav(100, 225) holds 22500 bytes of audio.
    const quint32 data = quint32(sampleRate * seconds);
    QByteArray b("RIFF");
    // The RIFF size leaves out its own 8 byte header: 4 for "WAVE", 8 + 16 for the format chunk
    // and 8 for the data chunk's header make 36.
    Append32(b, 36 + data);
    b.append("WAVEfmt ");
    Append32(b, 16);
    Append16(b, 1); // PCM
    Append16(b, 1); // mono
    Append32(b, quint32(sampleRate));
    Append32(b, quint32(sampleRate)); // bytes a second
    Append16(b, 1);
    Append16(b, 8);
    b.append("data");
    Append32(b, data);
    // 8-bit PCM is unsigned, so silence is the midpoint 0x80 and not zero.
    b.append(QByteArray(int(data), char(0x80)));
    return b;
}

// Silent MPEG-1 Layer III frames, 128 kbit/s at 44.1 kHz (417 bytes each).
QByteArray Mp3(int frames)
{
    // The length follows from 144 * 128000 / 44100 = 417.9, cut to 417 because the header leaves
    // the padding bit clear. A wrong size would put the next frame's sync bytes where a reader
    // does not look for them. A frame holds 1152 samples, so Mp3(40) lasts 40 * 1152 / 44100 =
    // 1.04 seconds and is shown as 0:01.
    QByteArray frame(417, '\0');
    frame[0] = char(0xFF);
    frame[1] = char(0xFB);
    frame[2] = char(0x90);
    frame[3] = char(0x44);
    return frame.repeated(frames);
}

// A FLAC stream header: STREAMINFO says how many samples there are, the audio itself is
// not needed for the length.
QByteArray Flac(quint64 totalSamples)
{
    QByteArray b("fLaC");
    // The top bit marks the last metadata block and the other three bytes are its length, high
    // byte first. The 34 must match what follows: 4 for block sizes, 6 for frame sizes, 8 packed
    // and 16 for the MD5.
    b.append(char(0x80)).append('\0').append('\0').append(char(34)); // last block, STREAMINFO
    b.append(char(0x10)).append('\0').append(char(0x10)).append('\0'); // block sizes 4096
    b.append(QByteArray(6, '\0'));                                     // frame sizes unknown
    // FLAC stores channels and bits a sample less one, so these values mean stereo and 16 bits.
    const quint64 rate = 44100, channels = 1, bits = 15;
    // 20 bits of rate, 3 of channels, 5 of sample size and 36 of sample count fill the 64 bits
    // exactly. The mask keeps a larger count from spilling into the sample size. Flac(225 * 44100)
    // gives 225 seconds, or 3:45.
    const quint64 packed = (rate << 44) | (channels << 41) | (bits << 36) | (totalSamples & 0xFFFFFFFFFull);
    // FLAC numbers are stored high byte first, the reverse of Append16 and Append32.
    for (int shift = 56; shift >= 0; shift -= 8)
        b.append(char((packed >> shift) & 0xff));
    b.append(QByteArray(16, '\0')); // MD5
    b.append(QByteArray::fromHex("FFF8690800")); // the start of a first frame
    b.append(QByteArray(64, '\0'));
    return b;
}

// Tags for WriteAudio, filled by position in the tests, so the order of the fields matters. An
// empty text or a zero number means that the tag is not written.
struct Tags
{
    QString title, artist, album, albumArtist;
    int track = 0;
    int disc = 0;
};

// Writes the raw bytes first and then has TagLib open the result and add the tags, so the bytes
// must already be a file that TagLib recognises by its name and content. A failed QVERIFY or
// QCOMPARE in here leaves this helper but not the calling test, which runs on with the failure
// recorded.
void WriteAudio(const QString &path, const QByteArray &bytes, const Tags &tags)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
    // TagLib opens the path on its own, so the buffered bytes must have reached the file by now.
    f.close();
    TagLib::FileRef ref(QFile::encodeName(path).constData());
    QVERIFY2(!ref.isNull() && ref.tag(), qPrintable(path));
    TagLib::PropertyMap p = ref.file()->properties();
    // Values pass through UTF-8 so that letters outside Latin-1 survive the change of string type.
    const auto put = [&](const char *key, const QString &value) {
        if (!value.isEmpty())
            p.replace(key, TagLib::StringList(TagLib::String(value.toUtf8().constData(), TagLib::String::UTF8)));
    };
    put("TITLE", tags.title);
    put("ARTIST", tags.artist);
    put("ALBUM", tags.album);
    put("ALBUMARTIST", tags.albumArtist);
    // A zero becomes an empty text, which put() skips; otherwise the file would carry a track
    // number of 0.
    put("TRACKNUMBER", tags.track ? QString::number(tags.track) : QString());
    put("DISCNUMBER", tags.disc ? QString::number(tags.disc) : QString());
    ref.file()->setProperties(p);
    QVERIFY(ref.save());
}

// Opened without QIODevice::Text, so CR LF and bytes that are not UTF-8 reach the file unchanged.
// The QFile destructor closes it, and the content is complete when this returns.
void WriteText(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// The text returned when nothing is thrown matches none of the expected messages, so an import
// that wrongly succeeds fails the comparison. Exceptions of other types pass through.
QString ImportError(const QStringList &paths)
{
    try {
        ImportTracks(paths, {});
    } catch (const MivoraError &e) {
        return e.message();
    }
    return QStringLiteral("(no error)");
}

// An ID3v2.3 tag with nothing in it but padding.
QByteArray Id3v2(int padding)
{
    QByteArray b("ID3\x03\x00\x00", 6);
    for (int shift = 21; shift >= 0; shift -= 7)
        b.append(char((padding >> shift) & 0x7f));
    return b + QByteArray(padding, '\0');
}

QByteArray At(int offset, const QByteArray &bytes, int size = 0)
{
    QByteArray b(offset, '\0');
    b += bytes;
    if (b.size() < size)
        b += QByteArray(size - b.size(), '\0');
    return b;
}

// A file of nothing but a hole, as large as a film.
QString SparseFile(const QTemporaryDir &dir, const QString &name, qint64 size)
{
    QFile f(dir.filePath(name));
    if (!f.open(QIODevice::WriteOnly) || !f.resize(size))
        return {};
    return f.fileName();
}

// Expected from both album fixtures with numbers and lengths switched on. The last entry has no
// length, which must leave out the brackets altogether.
const QStringList AlbumLines{
    "01. Morning Café (3:45)", "02. Señor Blue (3:12)", "03. Guest Ñandú - Über den Wolken (5:01)",
    "04. Déjà vu (0:59)", "05. Night Train (4:08)", "06. Façade (3:03)", "07. Rain (Reprise) (1:17)",
    "08. Ninety-Nine € (3:34)", "09. Crème Brûlée (4:26)", "10. Last Light (3:19)", "11. Coda (2:11)",
    "12. Hidden Track"};
} // namespace

class TestTrackImport : public QObject
{
    Q_OBJECT
private slots:
    void cueSheetInEitherEncoding_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("UTF-8") << "album-utf8.cue";
        QTest::newRow("Windows-1252") << "album-cp1252.cue";
    }
    void cueSheetInEitherEncoding()
    {
        QFETCH(QString, file);
        // The first option puts the number in front of a line and the second adds the length at
        // its end. Both encodings are held to the same result, so the decoding must leave no trace
        // in it.
        const TTrackImportResult r = ImportTracks({Fixture(file)}, {true, true});
        QCOMPARE(r.title, QStringLiteral("Café Songs"));
        QCOMPARE(r.author, QStringLiteral("Señor Band"));
        QCOMPARE(r.lines, AlbumLines);
        // Without the options: the titles alone.
        const TTrackImportResult plain = ImportTracks({Fixture(file)}, {});
        QCOMPARE(plain.lines.first(), QStringLiteral("Morning Café"));
        QCOMPARE(plain.lines.size(), 12);
    }

    // A CUE sheet gives starting points and no lengths. Track 1 runs from 00:00 to the next index
    // at 01:00, which is 60 seconds; track 2 has no successor in its file, so its length is the
    // WAV's 225 seconds less 60, or 165.
    void cueSheetLastTrackLastsUntilItsFileEnds()
    {
        QTemporaryDir dir;
        // Track 01 has no TITLE, so it must be named after its number. The disc number stands
        // above the tracks and has to reach them.
        WriteText(dir.filePath("disc.cue"), "TITLE \"Short\"\nPERFORMER \"Duo\"\nREM DISCNUMBER 2\n"
                                           "FILE \"side a.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                                           "  TRACK 02 AUDIO\n    TITLE \"Second\"\n    INDEX 01 01:00:00\n"
                                           "FILE \"data.bin\" BINARY\n  TRACK 03 MODE1/2352\n    INDEX 01 00:00:00\n");
        // The name must equal the one in the FILE line, space included, or the last track could
        // not get its length.
        WriteAudio(dir.filePath("side a.wav"), Wav(100, 225), {});
        const TImportedList list = ReadTrackSource(dir.filePath("disc.cue"));
        QCOMPARE(list.tracks.size(), 2); // the data track is no song
        QCOMPARE(list.tracks[0].title, QStringLiteral("Track 01"));
        QCOMPARE(list.tracks[0].seconds, 60);
        QCOMPARE(list.tracks[1].seconds, 165);
        QCOMPARE(list.tracks[1].disc, 2);
        QCOMPARE(TrackLinesOf(list, {false, true}), (QStringList{"Track 01 (1:00)", "Second (2:45)"}));
        // A folder with one CUE sheet in it is read through the sheet.
        QCOMPARE(ImportTracks({dir.path()}, {}).lines, (QStringList{"Track 01", "Second"}));
    }

    // Layouts of other programs' sheets and playlists. Lengths: a track lasts until the
    // next track's INDEX 01 in the same file (the gap before a track counts with the
    // track before it), else until its file ends.
    void listLayouts_data()
    {
        QTest::addColumn<QString>("list");       // its file name
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("audio");  // silent WAV files, "name=seconds"
        QTest::addColumn<bool>("byFolder");      // import the folder rather than the list
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("author");
        QTest::addColumn<QStringList>("lines");  // with lengths
        const QByteArray gapsAppended = "TITLE \"Rip\"\nPERFORMER \"Band\"\nFILE \"01 One.wav\" WAVE\n"
                                        "  TRACK 01 AUDIO\n    TITLE \"One\"\n    INDEX 01 00:00:00\n"
                                        "  TRACK 02 AUDIO\n    TITLE \"Two\"\n    INDEX 00 03:00:00\n"
                                        "FILE \"02 Two.wav\" WAVE\n    INDEX 01 00:00:00\n"
                                        "  TRACK 03 AUDIO\n    TITLE \"Three\"\n    INDEX 00 02:30:00\n"
                                        "FILE \"03 Three.wav\" WAVE\n    INDEX 01 00:00:00\n";
        const QStringList gapFiles{"01 One.wav=182", "02 Two.wav=152", "03 Three.wav=60"};
        const QStringList gapLines{"One (3:02)", "Two (2:32)", "Three (1:00)"};
        QTest::newRow("FILE between a track's INDEX 00 and 01")
            << "rip.cue" << gapsAppended << gapFiles << false << "Rip" << "Band" << gapLines;
        QTest::newRow("the same rip's folder") << "rip.cue" << gapsAppended << gapFiles << true << "Rip" << "Band"
                                               << gapLines;
        QTest::newRow("each file with its own gap")
            << "rip.cue"
            << QByteArray("FILE \"a.wav\" WAVE\n TRACK 01 AUDIO\n  TITLE \"One\"\n  INDEX 00 00:00:00\n"
                          "  INDEX 01 00:02:00\nFILE \"b.wav\" WAVE\n TRACK 02 AUDIO\n  TITLE \"Two\"\n"
                          "  INDEX 00 00:00:00\n  INDEX 01 00:02:00\n")
            << QStringList{"a.wav=62", "b.wav=92"} << false << "" << "" << QStringList{"One (1:00)", "Two (1:30)"};
        QTest::newRow("unquoted values of several words")
            << "disc.cue"
            << QByteArray("PERFORMER Guns N' Roses\r\nTITLE Le fleuve\r\nFILE my song.wav WAVE\r\n"
                          "  TRACK 01 AUDIO\r\n    TITLE Le fleuve bleu\r\n    PERFORMER Guns N' Roses\r\n"
                          "    INDEX 01 00:00:00\r\n  TRACK 02 AUDIO\r\n    TITLE Deux mots\r\n"
                          "    PERFORMER Autre Groupe\r\n    INDEX 01 01:00:00\r\n")
            << QStringList{"my song.wav=90"} << false << "Le fleuve" << "Guns N' Roses"
            << QStringList{"Le fleuve bleu (1:00)", "Autre Groupe - Deux mots (0:30)"};
        QTest::newRow("quotes inside a quoted value")
            << "disc.cue"
            << QByteArray("FILE \"disc.wav\" WAVE\n  TRACK 01 AUDIO\n"
                          "    TITLE \"Impromptu op. 66 \"Fantaisie-Impromptu\"\"\n    INDEX 01 00:00:00\n"
                          "  TRACK 02 AUDIO\n    TITLE \"12\" Single\"\n    INDEX 01 04:00:00\n")
            << QStringList{"disc.wav=300"} << false << "" << ""
            << QStringList{"Impromptu op. 66 \"Fantaisie-Impromptu\" (4:00)", "12\" Single (1:00)"};
        QTest::newRow("a heading for each file")
            << "two.cue"
            << QByteArray("FILE \"a.wav\" WAVE\nTITLE \"Album One\"\nPERFORMER \"Artist One\"\n"
                          "  TRACK 01 AUDIO\n    TITLE \"Song A\"\n    PERFORMER \"Artist One\"\n    INDEX 01 00:00:00\n"
                          "FILE \"b.wav\" WAVE\nTITLE \"Artist Two Album\"\nPERFORMER \"Artist Two\"\n"
                          "  TRACK 02 AUDIO\n    TITLE \"Song B\"\n    PERFORMER \"Artist Two\"\n    INDEX 01 00:00:00\n")
            << QStringList{"a.wav=61", "b.wav=62"} << false << "Album One" << "Artist One"
            << QStringList{"Song A (1:01)", "Artist Two - Song B (1:02)"};
        QTest::newRow("tracks without INDEX 01")
            << "x.cue"
            << QByteArray("FILE \"x.wav\" WAVE\n  TRACK 01 AUDIO\n    TITLE \"A\"\n    INDEX 01 00:00:00\n"
                          "  TRACK 02 AUDIO\n    TITLE \"No index\"\n"
                          "  TRACK 03 AUDIO\n    TITLE \"B\"\n    INDEX 01 01:00:00\n"
                          "FILE \"y.wav\" WAVE\n  TRACK 04 AUDIO\n    TITLE \"Only a gap\"\n    INDEX 00 00:00:00\n")
            << QStringList{"x.wav=100", "y.wav=45"} << false << "" << ""
            << QStringList{"A (1:00)", "B (0:40)", "Only a gap (0:45)"};
        QTest::newRow("invalid times")
            << "t.cue"
            << QByteArray("FILE \"t.wav\" WAVE\n  TRACK 01 AUDIO\n    TITLE \"A\"\n    INDEX 01 00:00:00\n"
                          "  TRACK 02 AUDIO\n    TITLE \"Bad seconds\"\n    INDEX 01 00:61:00\n"
                          "  TRACK 03 AUDIO\n    TITLE \"Bad frames\"\n    INDEX 01 01:00:75\n"
                          "  TRACK 04 AUDIO\n    TITLE \"C\"\n    INDEX 01 02:00:00\n")
            << QStringList{"t.wav=300"} << false << "" << ""
            << QStringList{"A", "Bad seconds", "Bad frames", "C (3:00)"};
        QTest::newRow("M3U: a comma in an attribute, addresses")
            << "radio.m3u"
            << QByteArray("#EXTM3U\n#EXTINF:-1 tvg-name=\"News, Weather\" group-title=\"Radio\",Morning Show\n"
                          "http://host.invalid/live\nhttp://host.invalid/listen.mp3?sid=1&x=2\n"
                          "http://host.invalid/a%20b%2Fc.mp3\nhttp://radio.host.invalid/\n"
                          "https://radio.host.invalid/?station=5#top\n")
            << QStringList{} << false << "" << ""
            << QStringList{"Morning Show", "listen", "a b/c", "radio.host.invalid", "radio.host.invalid"};
        QTest::newRow("PLS: an address without a title")
            << "radio.pls"
            << QByteArray("[playlist]\nFile1=http://host.invalid/path/stream%201.ogg?token=a.b\nNumberOfEntries=1\n")
            << QStringList{} << false << "" << "" << QStringList{"stream 1"};
    }
    void listLayouts()
    {
        QFETCH(QString, list);
        QFETCH(QByteArray, text);
        QFETCH(QStringList, audio);
        QFETCH(bool, byFolder);
        QFETCH(QString, title);
        QFETCH(QString, author);
        QFETCH(QStringList, lines);
        QTemporaryDir dir;
        WriteText(dir.filePath(list), text);
        for (const QString &file : audio)
            WriteText(dir.filePath(file.section('=', 0, 0)), Wav(100, file.section('=', 1).toInt()));
        const TTrackImportResult r = ImportTracks({byFolder ? dir.path() : dir.filePath(list)}, {false, true});
        QCOMPARE(r.lines, lines);
        QCOMPARE(r.title, title);
        QCOMPARE(r.author, author);
    }

    void m3u8WithExtinf()
    {
        const TTrackImportResult r = ImportTracks({Fixture("roadtrip.m3u8")}, {true, true});
        QCOMPARE(r.title, QStringLiteral("Road Trip"));
        // The artist every entry starts with becomes the author.
        QCOMPARE(r.author, QStringLiteral("Señor Band"));
        // The author is left out of the lines because the result already names it. The third entry
        // shows no length.
        QCOMPARE(r.lines, (QStringList{"01. Morning Café (3:45)", "02. Señor Blue (3:12)", "03. Live Stream"}));
    }

    // Checks where the name and length of an entry come from. With #EXTINF its text is used, even
    // when the file has tags of its own; without it the tags are read, and where no file can be
    // read the name in the path or address serves, without its extension and with %20 turned into
    // a space. A length of -1 means unknown, so the last entry takes 0:01 from the MP3 file.
    void m3uEntriesWithoutExtinfUseTheFilesTags()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("music"));
        WriteAudio(dir.filePath("music/a.mp3"), Mp3(40), {"Tagged Title", "Someone", "Album", "", 1, 0});
        // Windows-style relative entries, a missing file and an address: their names.
        WriteText(dir.filePath("list.m3u"), "music\\a.mp3\r\nmissing/Not Here.mp3\r\n"
                                            "#EXTINF:61,Other - Given Title\r\nhttp://host.invalid/x/Stream%20One.mp3\r\n"
                                            "http://host.invalid/x/Stream%20Two.ogg\r\n"
                                            "#EXTINF:-1,Length From The File\r\nmusic/a.mp3\r\n");
        const TTrackImportResult r = ImportTracks({dir.filePath("list.m3u")}, {false, true});
        // The entries have no artist in common, so there is no author and the lines keep the
        // artists they have.
        QCOMPARE(r.author, QString());
        QCOMPARE(r.lines, (QStringList{"Someone - Tagged Title (0:01)", "Not Here", "Other - Given Title (1:01)",
                                       "Stream Two", "Length From The File (0:01)"}));
    }

    void plsPlaylist()
    {
        // commandLine reads the same fixture, so a change to its songs has to be made in both
        // tests.
        const TTrackImportResult r = ImportTracks({Fixture("mixtape.pls")}, {true, true});
        QCOMPARE(r.lines, (QStringList{"01. First Song (1:05)", "02. Second Song (3:12)", "03. Third Song"}));
    }

    // The file names run against the tags: a.flac is disc 2, track 1, and must come last. Sorting
    // by disc and then track gives c, b, d, a, and the numbers run on across the discs, so the
    // opener of disc two is 04.
    void audioFilesSortedByDiscAndTrack()
    {
        QTemporaryDir dir;
        const QString album = QStringLiteral("Twin Album");
        WriteAudio(dir.filePath("a.flac"), Flac(225ull * 44100), {"Disc Two Opener", "Band", album, "", 1, 2});
        WriteAudio(dir.filePath("b.mp3"), Mp3(40), {"Second", "Band", album, "", 2, 1});
        WriteAudio(dir.filePath("c.wav"), Wav(100, 61), {"First", "Band", album, "", 1, 1});
        WriteAudio(dir.filePath("d.mp3"), Mp3(40), {"Featured", "Guest", album, "", 3, 1});
        WriteText(dir.filePath("cover.jpg"), "not audio, and skipped");
        // Used for the second half, where an album artist is set. Its lines name just the guest,
        // since Band is then the author.
        const QStringList expected{"01. First (1:01)", "02. Second (0:01)", "03. Guest - Featured (0:01)",
                                   "04. Disc Two Opener (3:45)"};

        const TTrackImportResult folder = ImportTracks({dir.path()}, {true, true});
        QCOMPARE(folder.title, album);
        // The artists differ and no album artist is set: every line names its artist.
        QCOMPARE(folder.author, QString());
        QCOMPARE(folder.lines, (QStringList{"01. Band - First (1:01)", "02. Band - Second (0:01)",
                                            "03. Guest - Featured (0:01)", "04. Band - Disc Two Opener (3:45)"}));

        // A chosen list of files, given in any order.
        QTemporaryDir dir2;
        WriteAudio(dir2.filePath("x.flac"), Flac(225ull * 44100), {"Disc Two Opener", "Band", album, "Band", 1, 2});
        WriteAudio(dir2.filePath("y.mp3"), Mp3(40), {"Second", "Band", album, "Band", 2, 1});
        WriteAudio(dir2.filePath("z.wav"), Wav(100, 61), {"First", "Band", album, "Band", 1, 1});
        WriteAudio(dir2.filePath("w.mp3"), Mp3(40), {"Featured", "Guest", album, "Band", 3, 1});
        // Passed as x, w, y, z and expected as z, y, w, x, so the order of choosing must have no
        // effect.
        const TTrackImportResult files = ImportTracks(
            {dir2.filePath("x.flac"), dir2.filePath("w.mp3"), dir2.filePath("y.mp3"), dir2.filePath("z.wav")},
            {true, true});
        QCOMPARE(files.title, album);
        QCOMPARE(files.author, QStringLiteral("Band"));
        QCOMPARE(files.lines, expected);
    }

    void badInputGivesOneClearMessage_data()
    {
        // An empty name stands for the temporary directory itself, and empty bytes mean that no
        // file is written.
        QTest::addColumn<QString>("name"); // a file written below, or a path
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << "none.cue" << QByteArray() << "none.cue does not exist.";
        QTest::newRow("unknown kind") << "notes.txt" << QByteArray("hello")
                                      << "notes.txt is not an audio file, CUE sheet or playlist that Mivora knows.";
        QTest::newRow("not really an MP3") << "fake.mp3" << QByteArray("hi\n")
                                           << "fake.mp3 is not an audio file that Mivora can read.";
        QTest::newRow("damaged FLAC") << "fake.flac" << QByteArray("fLaC\x01\x02", 6)
                                      << "fake.flac is not an audio file that Mivora can read.";
        QTest::newRow("CUE sheet without tracks") << "empty.cue" << QByteArray("TITLE \"x\"\n")
                                                  << "empty.cue is not a CUE sheet: it lists no tracks.";
        QTest::newRow("playlist of comments") << "c.m3u8" << QByteArray("#EXTM3U\n#EXTINF:3,x\n")
                                              << "c.m3u8 lists no tracks.";
        QTest::newRow("PLS without its section") << "p.pls" << QByteArray("File1=a.mp3\n")
                                                 << "p.pls is not a PLS playlist.";
        // The message starts with a space because it is put straight after the directory path,
        // with no slash or file name between.
        QTest::newRow("folder without audio") << "" << QByteArray() << " holds no audio files.";
    }
    void badInputGivesOneClearMessage()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QTemporaryDir dir;
        if (!bytes.isEmpty())
            WriteText(dir.filePath(name), bytes);
        const QString path = name.isEmpty() ? dir.path() : dir.filePath(name);
        // Messages open with the full path, which changes from run to run, so the expected text is
        // put together here.
        QCOMPARE(ImportError({path}), QDir::toNativeSeparators(dir.path()) + (name.isEmpty() ? "" : "/") + message);
    }

    void audioSignatures_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("audio");
        const QByteArray nothing(200 * 1024, '\0');
        const QByteArray ogg = QByteArray("OggS\0\x02", 6) + QByteArray(22, '\0');
        QTest::newRow("MP3 frames") << "mp3" << Mp3(20) << true;
        QTest::newRow("MP3 after an ID3v2 tag") << "MP3" << Id3v2(100000) + Mp3(20) << true;
        QTest::newRow("MP3 before ID3v1 and APE tags")
            << "mp3" << Mp3(20) + QByteArray("APETAGEX\xd0\x07\0\0\x20\0\0\0", 16) + QByteArray(16, '\0') + "TAG"
                   + QByteArray(125, ' ')
            << true;
        QTest::newRow("MP3 after junk") << "mp3" << QByteArray(3000, 'x') + Mp3(20) << true;
        QTest::newRow("one MP3 frame header") << "mp3" << At(0, Mp3(1).left(4), 4096) << false;
        QTest::newRow("MP3 frames, then nothing") << "mp3" << Mp3(20) + nothing << false;
        QTest::newRow("nothing, then MP3 frames") << "mp3" << nothing + Mp3(20) << false;
        QTest::newRow("ID3v2 tag, then nothing") << "mp3" << Id3v2(16) + nothing << false;
        QTest::newRow("ID3v2 tag with a bad size") << "mp3" << QByteArray("ID3\x03\0\0\0\0\x80\0", 10) + Mp3(20)
                                                   << false;
        QTest::newRow("FLAC named MP3") << "mp3" << Flac(44100) << false;
        QTest::newRow("FLAC") << "flac" << Flac(44100) << true;
        QTest::newRow("FLAC after an ID3v2 tag") << "flac" << Id3v2(64) + Flac(44100) << true;
        QTest::newRow("Ogg") << "opus" << ogg + QByteArray(100, '\0') + ogg << true;
        QTest::newRow("Ogg without a last page") << "ogg" << ogg + nothing << false;
        QTest::newRow("WAV") << "wav" << Wav(100, 1) << true;
        QTest::newRow("RIFF that is a film") << "wav" << QByteArray("RIFF\0\0\0\0AVI LIST") << false;
        QTest::newRow("AIFF") << "aif" << At(0, QByteArray("FORM\0\0\0 AIFC", 12), 64) << true;
        QTest::newRow("MP4") << "m4a" << At(0, QByteArray("\0\0\0\x18" "ftypM4A ", 12), 64) << true;
        QTest::newRow("Monkey's Audio") << "ape" << At(0, "MAC \x96\x0f", 64) << true;
        QTest::newRow("WavPack") << "wv" << At(0, "wvpk", 64) << true;
        QTest::newRow("Musepack 8") << "mpc" << At(0, "MPCKSH\x0a", 64) << true;
        QTest::newRow("Musepack 7") << "mpc" << At(0, "MP+\x17", 64) << true;
        QTest::newRow("Musepack, then nothing") << "mpc" << At(0, "MPCK", 64) << false;
        QTest::newRow("ASF") << "wma" << At(0, QByteArray::fromHex("3026B2758E66CF11A6D900AA0062CE6C"), 64) << true;
        QTest::newRow("TrueAudio") << "tta" << At(0, "TTA1", 64) << true;
        QTest::newRow("Impulse Tracker") << "it" << At(0, "IMPM", 64) << true;
        QTest::newRow("FastTracker 2") << "xm" << At(0, "Extended Module: ", 64) << true;
        QTest::newRow("Scream Tracker 3") << "s3m" << At(44, "SCRM", 64) << true;
        QTest::newRow("ProTracker") << "mod" << At(1080, "M.K.", 2000) << true;
        QTest::newRow("ProTracker, 8 channels") << "mod" << At(1080, "8CHN", 2000) << true;
        QTest::newRow("text named MOD") << "mod" << QByteArray(2000, 'a') << false;
        QTest::newRow("an extension TagLib does not read") << "txt" << Mp3(20) << false;
        QTest::newRow("empty") << "mp3" << QByteArray() << false;
    }
    void audioSignatures()
    {
        QFETCH(QString, extension);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, audio);
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        QCOMPARE(HasAudioSignature(buffer, extension), audio);
    }

    void hugeFileThatIsNotAudioIsRefusedUnread()
    {
        QTemporaryDir dir;
        const QString path = SparseFile(dir, "film.mp3", 1ll << 30);
        QVERIFY(!path.isEmpty());
        QCOMPARE(ImportError({path}), QDir::toNativeSeparators(path) + " is not an audio file that Mivora can read.");
        // Also as a CUE sheet's file: no length, and no wait for one.
        WriteText(dir.filePath("film.cue"), "FILE \"film.mp3\" MP3\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n");
        QCOMPARE(ImportTracks({dir.filePath("film.cue")}, {false, true}).lines, QStringList{"Track 01"});
    }

    void jobGivesTheResultOrTheError()
    {
        TTrackImportJob job;
        QSignalSpy finished(&job, &TTrackImportJob::finished);
        job.start({Fixture("mixtape.pls")}, {false, true});
        QCOMPARE(job.state(), TTrackImportJob::State::Running);
        QVERIFY(finished.wait());
        QCOMPARE(job.state(), TTrackImportJob::State::Done);
        QCOMPARE(job.result().lines, (QStringList{"First Song (1:05)", "Second Song (3:12)", "Third Song"}));

        QTemporaryDir dir;
        const QString film = SparseFile(dir, "film.flac", 1ll << 30);
        job.start({film}, {});
        QVERIFY(finished.wait());
        QCOMPARE(finished.size(), 2);
        QCOMPARE(job.state(), TTrackImportJob::State::Failed);
        QCOMPARE(job.error(), QDir::toNativeSeparators(film) + " is not an audio file that Mivora can read.");
        QVERIFY(job.result().lines.isEmpty());
    }

    void cancelledJobGivesNothing()
    {
        QTemporaryDir dir;
        for (int i = 0; i < 200; ++i)
            WriteAudio(dir.filePath(QStringLiteral("%1.wav").arg(i, 3, 10, QLatin1Char('0'))), Wav(100, 1), {});
        TTrackImportJob job;
        QSignalSpy finished(&job, &TTrackImportJob::finished);
        job.start({dir.path()}, {});
        job.cancel();
        QCOMPARE(job.state(), TTrackImportJob::State::Cancelled);
        QCOMPARE(finished.size(), 1);
        // The next import on the same job gets its own result, never the cancelled one.
        job.start({Fixture("mixtape.pls")}, {});
        QVERIFY(finished.wait());
        QTest::qWait(50);
        QCOMPARE(finished.size(), 2);
        QVERIFY2(job.state() == TTrackImportJob::State::Done, qPrintable(job.error()));
        QCOMPARE(job.result().lines.size(), 3);

        // The readers stop at the next file once the flag is set.
        std::atomic_bool cancel = true;
        const TrackImportCancelScope scope(&cancel);
        QVERIFY_THROWS_EXCEPTION(TrackImportCancelled, ImportTracks({dir.path()}, {}));
        cancel = false;
        QCOMPARE(ImportTracks({dir.path()}, {}).lines.size(), 200);
    }

    void oneBadFileFailsTheWholeImport()
    {
        QTemporaryDir dir;
        WriteAudio(dir.filePath("good.mp3"), Mp3(10), {"Good", "", "", "", 1, 0});
        WriteText(dir.filePath("bad.mp3"), "no audio here");
        // The good file comes first, so this also shows that tracks already read are not returned
        // when a later file fails.
        QVERIFY(ImportError({dir.filePath("good.mp3"), dir.filePath("bad.mp3")}).endsWith("bad.mp3 is not an audio file that Mivora can read."));
        // In a folder, a file such as cover.jpg is passed over, but one named .mp3 that holds no
        // audio stops the import.
        QVERIFY(ImportError({dir.path()}).endsWith("bad.mp3 is not an audio file that Mivora can read."));
        // A playlist cannot be combined with other files, even when both would import well alone.
        QCOMPARE(ImportError({dir.filePath("good.mp3"), Fixture("mixtape.pls")}),
                 QStringLiteral("Choose one CUE sheet, playlist or folder, or any number of audio files."));
        QCOMPARE(ImportError({}), QStringLiteral("No file was chosen to import tracks from."));
    }

    // TagLib comes with the tag module at the first import; without it, or with a file of
    // that name that is no such module, the import says so instead of crashing.
    void tagModuleMissingOrDamaged()
    {
        QTemporaryDir empty, damaged;
        WriteText(damaged.filePath(QString::fromLatin1(AudioTagModuleFile)), "not a library");
        const auto error = [](const QStringList &dirs) {
            try {
                LoadAudioTagReader(dirs);
            } catch (const MivoraError &e) {
                return e.message();
            }
            return QStringLiteral("(loaded)");
        };
        const QString missing = error({empty.path()});
        QVERIFY2(missing.startsWith("Mivora cannot read audio files: its tag module mivora-tags.so is missing"),
                 qPrintable(missing));
        QVERIFY2(missing.contains(empty.path()), qPrintable(missing));
        const QString broken = error({empty.path(), damaged.path()});
        QVERIFY2(broken.contains("cannot be loaded"), qPrintable(broken));
        QVERIFY2(broken.contains(damaged.filePath("mivora-tags.so")), qPrintable(broken));
        // The program's own folder holds the built module.
        QVERIFY(LoadAudioTagReader(AudioTagModuleDirs()).extensions().contains("flac"));
    }

    void textEncodings_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("UTF-8") << QByteArray("Caf\xc3\xa9 \xe2\x82\xac") << QStringLiteral("Café €");
        // The literal is split because a hex escape takes in as many hex digits as follow, and the
        // C of "Caf" is one.
        QTest::newRow("UTF-8 with BOM") << QByteArray("\xef\xbb\xbf" "Caf\xc3\xa9") << QStringLiteral("Café");
        // 0xE9 followed by a space is not valid UTF-8, which is what gives the encoding away
        // without a BOM. 0x80 is the euro sign in Windows-1252 but a control character in Latin-1,
        // so the row tells those two apart.
        QTest::newRow("Windows-1252") << QByteArray("Caf\xe9 \x80") << QStringLiteral("Café €");
        // The size is given because the text contains zero bytes, at which a plain C string would
        // end.
        QTest::newRow("UTF-16LE with BOM") << QByteArray("\xff\xfe" "C\0\xe9\0", 6) << QStringLiteral("Cé");
        QTest::newRow("UTF-16BE with BOM") << QByteArray("\xfe\xff\0C\0\xe9", 6) << QStringLiteral("Cé");
    }
    void textEncodings()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(DecodePlainText(bytes), text);
    }

    void lengthsAndNumbers()
    {
        // A negative length means unknown and gives an empty text, while zero is a real length and
        // is shown.
        QCOMPARE(FormatTrackLength(-1), QString());
        QCOMPARE(FormatTrackLength(0), QStringLiteral("0:00"));
        QCOMPARE(FormatTrackLength(225), QStringLiteral("3:45"));
        // 3725 = 1 * 3600 + 2 * 60 + 5. With hours in front, the minutes are padded to two digits
        // as well.
        QCOMPARE(FormatTrackLength(3725), QStringLiteral("1:02:05"));
        TImportedList list;
        list.author = QStringLiteral("A");
        // A hundred tracks are the fewest that need three digits, and the first lines must then be
        // padded to 001 and 002. Track 1 alone differs from the list's author, so its line alone
        // names the artist. No length is set, and none is shown though the options ask for it.
        for (int i = 0; i < 100; ++i)
            list.tracks.append({QStringLiteral("T%1").arg(i), i == 1 ? QStringLiteral("B") : QStringLiteral("A")});
        const QStringList lines = TrackLinesOf(list, {true, true});
        QCOMPARE(lines[0], QStringLiteral("001. T0"));
        QCOMPARE(lines[1], QStringLiteral("002. B - T1"));
        QCOMPARE(lines[99], QStringLiteral("100. T99"));
    }

    // Exit codes: 0 when the lines are printed, 1 when the import fails, 2 when the arguments are
    // wrong. Lines go to the first stream and messages to the second.
    void commandLine()
    {
        std::FILE *out = std::tmpfile();
        std::FILE *err = std::tmpfile();
        QVERIFY(out && err);
        // The flush and rewind are needed before reading a stream that was just written. The
        // second rewind sets the position back but does not shorten the file, so a stream that has
        // received text must be replaced before its next exact comparison.
        const auto read = [](std::FILE *f) {
            std::fflush(f);
            std::rewind(f);
            QByteArray all;
            char buffer[4096];
            size_t n;
            while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
                all.append(buffer, qsizetype(n));
            std::rewind(f);
            return all;
        };
        QCOMPARE(runTrackImportCommand({"--tracks-from", Fixture("mixtape.pls"), "--lengths"}, out, err), 0);
        QCOMPARE(read(out), QByteArray("First Song (1:05)\nSecond Song (3:12)\nThird Song\n"));
        QCOMPARE(read(err), QByteArray());
        // Holds the song lines by now, and the next run is expected to print nothing here. The
        // error stream is still empty and can stay.
        std::fclose(out);
        out = std::tmpfile();
        QCOMPARE(runTrackImportCommand({"--tracks-from", "/nonexistent/x.cue"}, out, err), 1);
        QCOMPARE(read(out), QByteArray());
        QCOMPARE(read(err), QByteArray("mivora: /nonexistent/x.cue does not exist.\n"));
        std::fclose(err);
        err = std::tmpfile();
        QCOMPARE(runTrackImportCommand({"--tracks-from"}, out, err), 2);
        // The test creates no a.cue, so a 2 here instead of a 1 shows that the options are checked
        // before the file is looked for.
        QCOMPARE(runTrackImportCommand({"--tracks-from", "a.cue", "--bogus"}, out, err), 2);
        QVERIFY(read(err).startsWith("usage: mivora --tracks-from"));
        std::fclose(out);
        std::fclose(err);
    }
};

// The class is declared in a .cpp file, so the moc output is included below, after the class it
// refers to.
MIVORA_TEST(TestTrackImport)
#include "TestTrackImport.moc"
