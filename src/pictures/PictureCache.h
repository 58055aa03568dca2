#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <optional>

// The pictures decoded for the screen, by file and decode size, so that an element built
// anew for a file just shown (undo, redo, paste) does not decode it again. An entry is
// used only while the file keeps its size and times; the least recently used go first
// beyond the byte limit. Images are shared with their users, so a picture on screen
// costs its pixels once more at most. It is off (a limit of 0) until the editor turns
// it on with the limit it wants (EditorLimit).
class DecodedPictureCache
{
public:
    static constexpr qsizetype EditorLimit = 96 * 1024 * 1024;

    static DecodedPictureCache &instance();

    // `variant` names what the decode depended on besides the file (a JPEG's DCT scale,
    // the size a metafile was drawn at). A null image when there is none.
    // Counted among hits and misses unless `counted` is false (for what is no decode:
    // the shown, scaled pixels of one).
    QImage find(const QString &path, const QString &variant, bool counted = true);
    void insert(const QString &path, const QString &variant, const QImage &image);

    // The one decision whether a file can be drawn at its size on paper, kept beside its
    // pixels under the same keys (`variant`: the size on paper and the part on its cover):
    // decide runs once per file and key while the file keeps its size and times, and
    // every time while the cache is off. Safe from any thread (the decoding workers, the
    // check after opening); one asking while another decides the same waits for it, so a
    // picture that is costly to decide (an SVG drawn in the child) is drawn once.
    QString verdict(const QString &path, const QString &variant, const std::function<QString()> &decide);
    // The decision when it is already made for the file as it is, else none.
    std::optional<QString> knownVerdict(const QString &path, const QString &variant);
    // How many decisions were made (asked and not found), for tests.
    int verdictsMade() const;

    void setLimit(qsizetype bytes);
    qsizetype bytes() const { return m_bytes; }
    int hits() const { return m_hits; }
    int misses() const { return m_misses; }
    void clear();

private:
    struct Entry;
    DecodedPictureCache();
    ~DecodedPictureCache();
    void trim();

    struct Store;
    Store *m_store;
    struct Verdicts;
    Verdicts *m_verdicts;
    qsizetype m_bytes = 0;
    qsizetype m_limit = 0;
    int m_hits = 0;
    int m_misses = 0;
};
