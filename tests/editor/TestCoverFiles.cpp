#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/stat.h>

#include "CoverWindow.h"
#include "HostilePictures.h"
#include "ImageFixture.h"
#include "ExtensionPart.h"
#include "FullDisk.h"
#include "TestRegistry.h"
#include "common/MivoraError.h"
#include "common/PreferenceStore.h"
#include "common/Preferences.h"
#include "common/Units.h"
#include "document/CoverFile.h"
#include "editor/CoverFiles.h"
#include "editor/ElementRecords.h"
#include "elements/ElementDrawing.h"
#include "elements/PictureElement.h"
#include "pictures/JpegChildDecoder.h"
#include "pictures/PictureCache.h"
#include "ui/CommandGuard.h"
#include "ui/CommandRegistry.h"
#include "ui/Dialogs.h"

namespace {
// Stands in for the one asking for an open or a save.
struct Sender : QObject
{
    explicit Sender(const char *name) { setObjectName(QLatin1String(name)); }
};

// The QFile closes, and so flushes, when the function returns, which lets the caller read the path
// at once. An empty array still creates a file, of zero length. QVERIFY returns from this helper
// only: a failed open marks the test as failed, but the caller runs on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Fills only text slot 0 with values that agree with each other: the position is given in both
// units, and 12 at zoom 0.75 gives the font size 9. Tests write the result to disk directly,
// without going through the editor.
CoverDocument oneText(const QString &caption)
{
    CoverDocument d;
    TextSlotRecord &t = d.TextSlots[0];
    t.Text = caption;
    t.XPosCm = 1.0f;
    t.XPosInches = CmToInches(1.0f);
    t.RealFontSize = 12;
    t.FontSize = 9;
    t.FontName = QStringLiteral("Arial");
    t.Angle = 360;
    t.zoom = 0.75f;
    return d;
}

QString openFailure(CoverFiles &files, const QString &path)
{
    try {
        files.open(path);
    } catch (const MivoraError &e) {
        return e.message();
    }
    return QString();
}
} // namespace

class TestCoverFiles : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<CoverWindow> w;
    CoverFiles *files = nullptr;

    QString path(const QString &name) const { return m_dir->filePath(name); }
    // Ends in a slash because the expected dialog entries are built by appending the mask, as in
    // folder() + "*.mvf", and because the folder preferences are compared with it as a whole.
    QString folder() const { return m_dir->path() + u'/'; }
    QString title() const { return w->window.windowTitle(); }
    ElementStore &store() { return w->editor.elements(); }

    // Saves the cover set (one text) as name.mvf and leaves it open and unchanged.
    QString savedCover(ScriptedDialogs &dialogs)
    {
        w->addText(QStringLiteral("Summer"));
        dialogs.fileNames << path(QStringLiteral("name.mvf"));
        files->save();
        dialogs.calls.clear();
        return path(QStringLiteral("name.mvf"));
    }

private slots:
    void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("Mivora")); }
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        PreferenceStore::setFileOverride(path(QStringLiteral("p.ini")));
        WritePreference(pvFileSaveDir, folder());
        WritePreference(pvFileOpenDir, folder());
        w = std::make_unique<CoverWindow>();
        files = new CoverFiles(w->editor, &w->editor);
    }
    void cleanup()
    {
        w.reset();
        PreferenceStore::setFileOverride(QString());
        SetPictureChildTimeLimits(0, 0);
        DecodedPictureCache::instance().setLimit(0);
    }

    // The window has no label tab yet: a labelled file opened and saved keeps its label
    // byte for byte, unchanged until something changes; New leaves no label behind.
    void labelSurvivesOpenAndSave()
    {
        ScriptedDialogs dialogs;
        CoverDocument d;
        d.TextSlots[0].Text = QStringLiteral("Case");
        d.TextSlots[0].FontName = QStringLiteral("Liberation Sans");
        d.TextSlots[0].RealFontSize = 12;
        d.TextSlots[0].zoom = DefaultCoverZoom;
        DiscText title;
        title.text = d.TextSlots[0];
        title.text.Text = QStringLiteral("On the label");
        title.ring = {RingSide::Top, 46, true, 0};
        d.Disc.texts = {title};
        const QString name = path(QStringLiteral("label.mvf"));
        WriteCoverFile(d, name);
        QFile file(name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();

        dialogs.fileNames << name;
        QVERIFY(files->openWithDialog());
        QCOMPARE(w->editor.model().document().Disc, d.Disc);
        store().CheckChanged();
        QVERIFY(!store().isChanged());
        QVERIFY(files->save());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(ReadCoverBytes(file.readAll()).document.Disc, d.Disc);
        file.close();
        QCOMPARE(EncodeCoverFile(w->editor.model().document()), before);

        QVERIFY(files->btnNewClick());
        QVERIFY(w->editor.model().document().Disc.isEmpty());
    }

    // Save asks for a name in "FileSaveDir", names the window; New asks nothing after
    // it; Open brings the text back where it was; Save As starts at the current file.
    void saveNewOpenRoundTrip()
    {
        ScriptedDialogs dialogs;
        w->addText(QStringLiteral("Summer"));
        store().CheckChanged();
        QCOMPARE(title(), QStringLiteral("Mivora*"));
        dialogs.fileNames << path(QStringLiteral("name")); // the extension is added
        QVERIFY(files->save());
        QCOMPARE(dialogs.calls, QStringList{"save: " + folder() + "*.mvf"});
        QCOMPARE(title(), QStringLiteral("Mivora - name.mvf"));
        QVERIFY(!store().isChanged());
        QCOMPARE(store().CurrentFileName(), path(QStringLiteral("name.mvf")));
        QFile file(path(QStringLiteral("name.mvf")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(2), QByteArray("\x78\x01"));
        const CoverReadResult read = ReadCoverFile(file.fileName());
        QCOMPARE(read.status, CoverReadStatus::Record);
        QCOMPARE(read.document.TextSlots[0].Text, QStringLiteral("Summer"));

        dialogs.calls.clear();
        QVERIFY(files->save()); // named: no dialog
        QVERIFY(files->btnNewClick());
        QVERIFY(dialogs.calls.isEmpty());
        QCOMPARE(store().TextCount(), 0);
        QCOMPARE(title(), QStringLiteral("Mivora"));
        QVERIFY(store().CurrentFileName().isEmpty());

        dialogs.fileNames << file.fileName();
        QVERIFY(files->openWithDialog());
        QCOMPARE(dialogs.calls, QStringList{"open: " + folder() + "*.mvf"});
        TextLabel *text = store().TextElement(0);
        QVERIFY(text);
        QCOMPARE(text->Caption(), QStringLiteral("Summer"));
        QCOMPARE(text->XPosCm(), 1.25f);
        QCOMPARE(text->parentWidget(), w->front());
        QCOMPARE(title(), QStringLiteral("Mivora - name.mvf"));
        QCOMPARE(ReadPreference(pvFileOpenDir), folder());

        dialogs.calls.clear();
        QVERIFY(!files->saveAs()); // cancelled
        QCOMPARE(dialogs.calls, QStringList{"save: " + file.fileName()});
    }

    // Changed means: a save would write something else than the file holds.
    void changedFollowsTheContent()
    {
        ScriptedDialogs dialogs;
        savedCover(dialogs);
        TextLabel *text = store().TextElement(0);
        RunGuarded(nullptr, [&] { text->setCaption(QStringLiteral("SummerX")); });
        QVERIFY(store().isChanged());
        QCOMPARE(title(), QStringLiteral("Mivora - name.mvf*"));
        RunGuarded(nullptr, [&] { text->setCaption(QStringLiteral("Summer")); });
        QVERIFY(!store().isChanged());
        QCOMPARE(title(), QStringLiteral("Mivora - name.mvf"));

        // A change from outside a command (a handler's own): the check follows it.
        text->setXPosInches(text->XPosInches() + 0.05f);
        QTRY_VERIFY(store().isChanged());
        QVERIFY(files->save());
        QVERIFY(!store().isChanged());
        store().Remove(text);
        QTRY_VERIFY(store().isChanged());
    }

    void newAndOpenStopWhenAsked_data()
    {
        QTest::addColumn<bool>("open");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saveName");
        QTest::addColumn<bool>("goesOn");
        QTest::newRow("new, cancel") << false << int(QMessageBox::Cancel) << false << false;
        QTest::newRow("new, no") << false << int(QMessageBox::No) << false << true;
        QTest::newRow("new, yes") << false << int(QMessageBox::Yes) << true << true;
        QTest::newRow("new, yes, Save As cancelled") << false << int(QMessageBox::Yes) << false << false;
        QTest::newRow("open, cancel") << true << int(QMessageBox::Cancel) << false << false;
        QTest::newRow("open, no") << true << int(QMessageBox::No) << false << true;
    }
    void newAndOpenStopWhenAsked()
    {
        QFETCH(bool, open);
        QFETCH(int, answer);
        QFETCH(bool, saveName);
        QFETCH(bool, goesOn);
        const QString other = path(QStringLiteral("other.mvf"));
        WriteCoverFile(oneText(QStringLiteral("Other")), other);
        ScriptedDialogs dialogs;
        w->addText(QStringLiteral("Unsaved work"));
        dialogs.answers << QMessageBox::StandardButton(answer);
        if (saveName)
            dialogs.fileNames << path(QStringLiteral("kept.mvf"));
        const bool went = open ? files->open(other) : files->btnNewClick();
        QCOMPARE(went, goesOn);
        QCOMPARE(dialogs.calls.first(),
                 QStringLiteral("ask: The file has changed, do you want to save it before closing?"));
        QCOMPARE(QFile::exists(path(QStringLiteral("kept.mvf"))), saveName);
        const QString shown = !goesOn ? QStringLiteral("Unsaved work") : open ? QStringLiteral("Other") : QString();
        if (shown.isEmpty())
            QCOMPARE(store().TextCount(), 0);
        else
            QCOMPARE(store().TextElement(0)->Caption(), shown);
    }

    // Saving when asked, on opening that very file: what opens is what was just saved.
    void openingTheFileJustSavedShowsTheSavedCover()
    {
        ScriptedDialogs dialogs;
        const QString cover = savedCover(dialogs);
        RunGuarded(nullptr, [&] { store().TextElement(0)->setCaption(QStringLiteral("Edited")); });
        dialogs.answers << QMessageBox::Yes;
        QVERIFY(files->open(cover));
        QCOMPARE(ReadCoverFile(cover).document.TextSlots[0].Text, QStringLiteral("Edited"));
        QCOMPARE(store().TextElement(0)->Caption(), QStringLiteral("Edited"));
        QVERIFY(!store().isChanged());
    }

    // Only a good file replaces the cover set: one message with the file and the
    // reason, and the document, its name and title stay, unasked.
    void badFilesLeaveEverythingAsItWas_data()
    {
        // The bytes are ignored for "missing" and "folder", which the test sets up by name. The
        // reason is a part of the expected message, not the whole of it.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "missing.mvf" << QByteArray() << "does not exist";
        QTest::newRow("not zlib") << "text.mvf" << QByteArray("just some text") << "is not a cover file";
        QTest::newRow("empty file") << "empty.mvf" << QByteArray("") << "the file is empty";
        // The stream itself is valid and unpacks to 1000 bytes, but that is less than a record
        // needs. This gives another reason than a stream that cannot be unpacked.
        QTest::newRow("short record") << "short.mvf" << CompressRecord(QByteArray(1000, '\0')) << "cut short";
        // The first 20 bytes of a good file: the header is right, but the compressed data ends too
        // early to be unpacked.
        QTest::newRow("cut stream") << "cut.mvf" << EncodeCoverFile(oneText(QStringLiteral("x"))).left(20)
                                    << "is not a cover file";
        QTest::newRow("folder") << "folder.mvf" << QByteArray() << "not a regular file";
    }
    void badFilesLeaveEverythingAsItWas()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        const QString bad = path(name);
        if (name == QLatin1String("folder.mvf"))
            QVERIFY(QDir().mkpath(bad));
        else if (name != QLatin1String("missing.mvf"))
            writeFile(bad, bytes);
        ScriptedDialogs dialogs;
        const QString good = savedCover(dialogs);
        // The edit makes the save question due for any open that goes ahead, so an empty dialog
        // log proves that the file was refused before the question.
        RunGuarded(nullptr, [&] { store().TextElement(0)->setCaption(QStringLiteral("Edited")); });
        const QString before = title();
        const QString message = openFailure(*files, bad);
        QVERIFY2(message.contains(bad) && message.contains(reason), qPrintable(message));
        QVERIFY(dialogs.calls.isEmpty()); // not even the save question
        QCOMPARE(store().TextElement(0)->Caption(), QStringLiteral("Edited"));
        QCOMPARE(store().CurrentFileName(), good);
        QCOMPARE(title(), before);
        QVERIFY(store().isChanged());
    }

    void streamOfNothingIsAnEmptyCoverWithItsName()
    {
        const QString nothing = path(QStringLiteral("nothing.mvf"));
        writeFile(nothing, CompressRecord(QByteArray()));
        ScriptedDialogs dialogs;
        dialogs.answers << QMessageBox::No;
        w->addText(QStringLiteral("Gone"));
        QVERIFY(files->open(nothing));
        QCOMPARE(store().TextCount(), 0);
        QCOMPARE(store().CurrentFileName(), nothing);
        QCOMPARE(title(), QStringLiteral("Mivora - nothing.mvf"));
    }

    void saveAsAsksBeforeReplacing_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("replace") << int(QMessageBox::Yes);
        QTest::newRow("keep") << int(QMessageBox::No);
    }
    void saveAsAsksBeforeReplacing()
    {
        QFETCH(int, answer);
        const QString other = path(QStringLiteral("other.mvf"));
        writeFile(other, "someone else's cover");
        ScriptedDialogs dialogs;
        const QString current = savedCover(dialogs);
        dialogs.fileNames << other;
        dialogs.answers << QMessageBox::StandardButton(answer);
        const bool replace = answer == QMessageBox::Yes;
        QCOMPARE(files->saveAs(), replace);
        QCOMPARE(dialogs.calls.size(), 2);
        QVERIFY(dialogs.calls.at(1).startsWith("ask: " + other + " already exists."));
        QCOMPARE(ReadCoverFile(other).status, replace ? CoverReadStatus::Record : CoverReadStatus::NotCoverFile);
        QCOMPARE(store().CurrentFileName(), replace ? other : current);
    }

    // A Save As that cannot write changes neither the name nor "FileSaveDir" nor the
    // changed state, and says which file and why.
    void failedSaveAsKeepsNameAndFolder()
    {
        ScriptedDialogs dialogs;
        const QString current = savedCover(dialogs);
        RunGuarded(nullptr, [&] { store().TextElement(0)->setCaption(QStringLiteral("Edited")); });
        QDir().mkpath(path(QStringLiteral("sub")));
        const QString target = path(QStringLiteral("sub/is-a-folder.mvf"));
        QVERIFY(QDir().mkpath(target));
        WritePreference(pvFileSaveDir, QStringLiteral("/stays/"));
        dialogs.fileNames << target;
        dialogs.answers << QMessageBox::Yes; // replace "it"
        QString message;
        try {
            files->saveAs();
        } catch (const MivoraError &e) {
            message = e.message();
        }
        QVERIFY2(message.startsWith("Cannot save " + target), qPrintable(message));
        QCOMPARE(store().CurrentFileName(), current);
        QCOMPARE(ReadPreference(pvFileSaveDir), QStringLiteral("/stays/"));
        QVERIFY(store().isChanged());
        QCOMPARE(title(), QStringLiteral("Mivora - name.mvf*"));
    }

    // Ctrl+S and Save as template onto a full disk: the error box names the file and the
    // system's reason, the old file stays whole, and the cover set stays changed.
    void saveOntoAFullDiskKeepsTheFileAndTheStar()
    {
        FullDisk disk;
        if (!disk.isMounted())
            QSKIP(qPrintable(disk.skipReason()));
        ScriptedDialogs dialogs;
        w->addText(QStringLiteral("Summer"));
        const QString cover = disk.path(QStringLiteral("full.mvf"));
        dialogs.fileNames << cover;
        QVERIFY(files->save());
        QFile saved(cover);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray before = saved.readAll();
        saved.close();
        RunGuarded(nullptr, [&] { store().TextElement(0)->setCaption(QStringLiteral("Edited")); });
        QVERIFY(disk.fill());

        RunGuarded(nullptr, [&] { files->save(); });
        const QString templ = disk.path(QStringLiteral("full.mvt"));
        dialogs.fileNames << templ;
        RunGuarded(nullptr, [&] { files->SaveAsTemplate(); });
        QCOMPARE(dialogs.errors, (QStringList{
                                     QStringLiteral("Cannot save %1: No space left on device.").arg(cover),
                                     QStringLiteral("Cannot save %1: No space left on device.").arg(templ)}));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), before);
        QVERIFY(!QFile::exists(templ));
        QVERIFY(store().isChanged());
        QCOMPARE(title(), QStringLiteral("Mivora - full.mvf*"));
    }

    // A caption of a million characters opens as its first 32767, with one message
    // naming the file and the text; the rest of the cover set opens as saved.
    void overlongCaptionOpensCutWithOneMessage()
    {
        ScriptedDialogs dialogs;
        CoverDocument d = oneText(QStringLiteral("Short"));
        d.TextSlots[1] = d.TextSlots[0];
        d.TextSlots[1].Text = QString(1000000, u'L');
        const QByteArray record = EncodeCoverDocument(d);
        const QString cover = path(QStringLiteral("huge.mvf"));
        writeFile(cover, CompressRecord(record)
                             + ExtensionPart::framePart(ExtensionPart::payloadOf(
                                 {ExtensionPart::wholeStringOf(record, 364, d.TextSlots[1].Text.toUtf8())})));

        QVERIFY(files->open(cover));
        QCOMPARE(store().TextElement(0)->Caption(), QStringLiteral("Short"));
        QCOMPARE(store().TextElement(1)->Caption(), QString(32767, u'L'));
        QCOMPARE(dialogs.calls.size(), 1);
        QVERIFY2(dialogs.calls[0].contains(cover + QStringLiteral(": the text \u201cLLLL"))
                     && dialogs.calls[0].contains(QStringLiteral("is longer than 32767 characters")),
                 qPrintable(dialogs.calls[0]));
        QVERIFY(!store().isChanged());
        QCOMPARE(title(), QStringLiteral("Mivora - huge.mvf"));
    }

    // One message for all missing pictures; they keep their references when saved.
    void missingPicturesAreListedOnceAndKept()
    {
        CoverDocument d = oneText(QStringLiteral("Cover"));
        for (int j : {2, 9}) {
            ImageSlotRecord &s = d.ImageSlots[std::size_t(j)];
            s.ImageFileName = QStringLiteral("/gone/picture%1.jpg").arg(j);
            s.ImageType = itJpg;
            s.WidthCm = 3.0f;
            s.WidthInches = CmToInches(3.0f);
            s.HeightCm = 2.0f;
            s.HeightInches = CmToInches(2.0f);
            s.Order = j;
            s.zoom = 0.75f;
            s.ArrayIndex = j;
        }
        const QString cover = path(QStringLiteral("pictures.mvf"));
        WriteCoverFile(d, cover);
        ScriptedDialogs dialogs;
        QVERIFY(files->open(cover));
        QCOMPARE(dialogs.calls.size(), 1);
        QVERIFY(dialogs.calls.first().startsWith(QStringLiteral("choose: ")));
        QVERIFY(dialogs.calls.first().endsWith(QStringLiteral("[OK | Locate...]")));
        QVERIFY(dialogs.calls.first().contains(QStringLiteral("/gone/picture2.jpg")));
        QVERIFY(dialogs.calls.first().contains(QStringLiteral("/gone/picture9.jpg")));
        QVERIFY(!store().isChanged());
        RunGuarded(nullptr, [&] { store().TextElement(0)->setCaption(QStringLiteral("Changed")); });
        QVERIFY(files->save());
        const CoverReadResult read = ReadCoverFile(cover);
        QCOMPARE(read.document.ImageSlots[2], d.ImageSlots[2]);
        QCOMPARE(read.document.ImageSlots[9], d.ImageSlots[9]);
    }

    // A picture that is there but refused is named with the loader's reason, in the one
    // message and on its placeholder; "could not be found" is kept for a file not there.
    void refusedPicturesSayWhyAndOnlyMissingOnesAreNotFound()
    {
        const QString fifo = path(QStringLiteral("pipe.png"));
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        const QString huge = path(QStringLiteral("huge.bmp"));
        {
            QFile out(huge);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(HostilePictures::RleBomb(20000, 20000));
        }
        const QString damaged = path(QStringLiteral("damaged.jpg"));
        {
            QFile out(damaged);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write("\xff\xd8\xff\xe0 not really a JPEG");
        }
        // Cheap on screen, over the drawing budget at its size on paper.
        const QString pen = path(QStringLiteral("pen.emf"));
        {
            QFile out(pen);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(HostilePictures::EmfWidePen(4, 50, 100));
        }
        // Drawn at once on screen, over the child's time limit at its size on paper.
        const QString wideSvg = path(QStringLiteral("wide.svg"));
        {
            QFile out(wideSvg);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(HostilePictures::SvgWidePolyline(200, 10, 3000));
        }
        const QStringList files_ = {QStringLiteral("/gone/picture.jpg"), fifo, huge, damaged, pen, wideSvg};
        CoverDocument d = oneText(QStringLiteral("Cover"));
        for (int j = 0; j < files_.size(); ++j) {
            ImageSlotRecord &s = d.ImageSlots[std::size_t(j)];
            s.ImageFileName = files_.at(j);
            s.ImageType = itJpg;
            s.WidthCm = 3.0f;
            s.WidthInches = CmToInches(3.0f);
            s.HeightCm = 2.0f;
            s.HeightInches = CmToInches(2.0f);
            s.Order = j + 1;
            s.zoom = 0.75f;
            s.ArrayIndex = j;
        }
        ImageSlotRecord &wide = d.ImageSlots[4];
        wide.ImageType = 3;
        wide.WidthInches = wide.HeightInches = 4.5f;
        wide.WidthCm = wide.HeightCm = InchesToCm(4.5f);
        ImageSlotRecord &svg = d.ImageSlots[5];
        svg.ImageType = 0;
        svg.WidthInches = svg.HeightInches = 4.7f;
        svg.WidthCm = svg.HeightCm = InchesToCm(4.7f);
        const QString cover = path(QStringLiteral("refused.mvf"));
        WriteCoverFile(d, cover);
        ScriptedDialogs dialogs;
        SetPictureChildTimeLimits(1, 20000);
        DecodedPictureCache::instance().setLimit(DecodedPictureCache::EditorLimit); // as the editor has it
        const int decided = DecodedPictureCache::instance().verdictsMade();
        // Opened in the window shown: its SVG is shown with the decision the open made.
        w->window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w->window));
        QVERIFY(files->open(cover));
        PictureElement *shownSvg = store().ImageElement(5);
        QTRY_VERIFY_WITH_TIMEOUT(!shownSvg->PictureError().isEmpty() || !shownSvg->Picture()->shownPixmap().isNull(),
                                 20000);
        QCOMPARE(dialogs.calls.size(), 1);
        const QString told = dialogs.calls.first();
        QVERIFY2(told.startsWith(QStringLiteral("choose: These images could not be found:\n/gone/picture.jpg\n\n"
                                                "These images cannot be shown:\n")),
                 qPrintable(told));
        QCOMPARE(told.count(QStringLiteral("could not be found")), 1);
        QVERIFY2(told.contains(QStringLiteral("not a regular file")), qPrintable(told));
        QVERIFY2(told.contains(QStringLiteral("megapixels")), qPrintable(told));
        QVERIFY2(told.contains(damaged), qPrintable(told));
        QVERIFY2(told.contains(pen) && told.contains(QStringLiteral("million pixel operations")), qPrintable(told));
        const QString svgWhy = shownSvg->PictureError();
        QVERIFY2(svgWhy.contains(wideSvg) && svgWhy.contains(QStringLiteral("of processor time")), qPrintable(svgWhy));
        QVERIFY2(told.contains(svgWhy), qPrintable(told));
        QVERIFY(MissingPictureText(wideSvg, svgWhy).startsWith(QStringLiteral("Picture not shown\nwide.svg\n")));
        // The open decided each picture that reads once (the metafile and the SVG);
        // showing them decided nothing again.
        QCOMPARE(DecodedPictureCache::instance().verdictsMade() - decided, 2);
        QVERIFY(store().ImageElement(0)->LoadError().isEmpty());
        for (int j = 1; j <= 3; ++j) {
            const QString why = store().ImageElement(j)->LoadError();
            QVERIFY2(why.contains(files_.at(j)) && told.contains(why), qPrintable(why));
        }
        QVERIFY(MissingPictureText(fifo, store().ImageElement(1)->LoadError())
                    .startsWith(QStringLiteral("Picture not shown\npipe.png\nCannot open file pipe.png: it is not a "
                                               "regular file")));
    }

    // "Locate...": the folder chosen is searched for the missing pictures by name; those
    // found take their new path, as a change after the open.
    void locateFindsMissingPicturesByName()
    {
        CoverDocument d = oneText(QStringLiteral("Cover"));
        const QStringList stored{QStringLiteral("/gone/red.bmp"), QStringLiteral("C:\\Photos\\Blue.BMP"),
                                 QStringLiteral("/gone/nowhere.bmp")};
        for (int j = 0; j < 3; ++j) {
            ImageSlotRecord &s = d.ImageSlots[std::size_t(j)];
            s.ImageFileName = stored[j];
            s.ImageType = itBmp;
            s.WidthCm = 3.0f;
            s.WidthInches = CmToInches(3.0f);
            s.HeightCm = 2.0f;
            s.HeightInches = CmToInches(2.0f);
            s.Order = j + 1;
            s.zoom = 0.75f;
            s.ArrayIndex = j;
        }
        const QString cover = path(QStringLiteral("pictures.mvf"));
        WriteCoverFile(d, cover);
        QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("found/deeper")));
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString red = path(QStringLiteral("found/red.bmp"));
        QVERIFY(image.save(red, "BMP"));
        QVERIFY(image.save(path(QStringLiteral("found/deeper/red.bmp")), "BMP"));
        const QString blue = path(QStringLiteral("found/deeper/blue.bmp")); // another case
        QVERIFY(image.save(blue, "BMP"));

        ScriptedDialogs dialogs;
        dialogs.choices << 1;
        dialogs.fileNames << path(QStringLiteral("found"));
        QVERIFY(files->open(cover));
        QCOMPARE(dialogs.calls.size(), 2);
        QCOMPARE(dialogs.calls[1], QStringLiteral("folder: ") + m_dir->path());
        QVERIFY(!store().isChanged());
        QTRY_COMPARE(w->editor.model().image(0).ImageFileName, red);
        QCOMPARE(w->editor.model().image(1).ImageFileName, blue);
        QCOMPARE(w->editor.model().image(2).ImageFileName, stored[2]);
        QVERIFY(store().isChanged());
        PictureElement *e = store().ImageElement(0);
        QVERIFY(e && !e->Picture()->isEmpty());
        QCOMPARE(e->ImageFileName(), red);

        // Cancelled, or nothing found there: nothing changes.
        ScriptedDialogs again;
        again.choices << 1;
        again.fileNames << path(QStringLiteral("found/deeper"));
        store().setChanged(false);
        d.ImageSlots[0].ImageFileName = QStringLiteral("/gone/elsewhere.bmp");
        d.ImageSlots[1] = ImageSlotRecord();
        WriteCoverFile(d, cover);
        QVERIFY(files->open(cover));
        QTest::qWait(10);
        QCOMPARE(w->editor.model().image(0).ImageFileName, QStringLiteral("/gone/elsewhere.bmp"));
        QVERIFY(!store().isChanged());
    }

    void findMissingPicturesNearestFirst()
    {
        QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("a/b")));
        for (const char *name : {"a/b/x.jpg", "a/x.jpg", "a/b/y.jpg", "a/Z.JPG", "a/b/z.jpg"}) {
            QFile f(path(QLatin1String(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const QHash<QString, QString> found = FindMissingPictures(
            {QStringLiteral("/old/x.jpg"), QStringLiteral("D:\\y.jpg"), QStringLiteral("/old/Z.jpg"),
             QStringLiteral("/old/none.jpg"), QStringLiteral("/old/dir/")},
            m_dir->path());
        QCOMPARE(found.size(), 3);
        QCOMPARE(found.value(QStringLiteral("/old/x.jpg")), path(QStringLiteral("a/x.jpg")));
        QCOMPARE(found.value(QStringLiteral("D:\\y.jpg")), path(QStringLiteral("a/b/y.jpg")));
        // No file has the name exactly: the one in another case, the nearest.
        QCOMPARE(found.value(QStringLiteral("/old/Z.jpg")), path(QStringLiteral("a/Z.JPG")));
    }

    // A picture spread over front and inside is fitted again to the tab shown, at every
    // open too: neither that nor looking at the other tab is a change of the cover.
    void frontAndInsideSpreadIsStoredAsOpened()
    {
        ImageEditor t(120);
        auto *spreadFiles = new CoverFiles(t.editor, &t.editor);
        ElementStore &spreadStore = t.editor.elements();
        const QString cover = path(QStringLiteral("spread.mvf"));
        const auto fileBytes = [&cover] {
            QFile f(cover);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };

        // As saved elsewhere: while the inside showed, on a screen of another density.
        CoverDocument d = oneText(QStringLiteral("Spread"));
        ImageSlotRecord &s = d.ImageSlots[0];
        s.ImageFileName = t.picture(QStringLiteral("spread.jpg"), 800, 400);
        s.ImageType = itJpg;
        s.FitStyle = fsFrontInside;
        s.Cover = CoverKind::Inside;
        s.WidthInches = 4.8055553f;
        s.WidthCm = 12.206111f;
        s.HeightInches = 4.763889f;
        s.HeightCm = 12.100278f;
        s.Order = -3;
        s.zoom = 0.75f;
        WriteCoverFile(d, cover);
        const QByteArray stored = fileBytes();
        QVERIFY(spreadFiles->open(cover));
        QCOMPARE(t.image(0)->parentWidget(), t.front);
        QVERIFY(!spreadStore.isChanged());
        QVERIFY(spreadFiles->save());
        QCOMPARE(fileBytes(), stored);

        // The handle (unlocked) does not move it off the covers' corner, where it prints:
        // nothing changed, the same bytes saved.
        t.select(t.image(0));
        StretchHandle *sh = t.editor.selection().SH();
        sh->setLocked(false);
        QTest::keyClick(sh, Qt::Key_Right);
        QVERIFY(!spreadStore.isChanged());
        QVERIFY(spreadFiles->save());
        QCOMPARE(fileBytes(), stored);
        QCOMPARE(t.image(0)->pos(), QPoint(0, 0));

        // Made here, saved while the inside shows, then the front looked at.
        QVERIFY(spreadFiles->btnNewClick());
        PictureElement *e = t.image(t.page->AddImageElement(s.ImageFileName));
        t.select(e);
        t.page->cmbFitTo()->setCurrentIndex(3);
        t.page->cmbFitToClick();
        t.editor.selection().Clear();
        t.pagCover->setCurrentIndex(1);
        t.editor.RefitFrontInside();
        QCOMPARE(e->parentWidget(), t.inside);
        t.dialogs.fileNames << cover;
        t.dialogs.answers << QMessageBox::Yes; // replace
        QVERIFY(spreadFiles->saveAs());
        t.pagCover->setCurrentIndex(0);
        t.editor.RefitFrontInside();
        QCOMPARE(e->parentWidget(), t.front);
        spreadStore.CheckChanged();
        QVERIFY(!spreadStore.isChanged());
        const QByteArray saved = fileBytes();
        QVERIFY(spreadFiles->open(cover));
        QVERIFY(spreadFiles->save());
        QCOMPARE(fileBytes(), saved);
    }

    // A missing spread is said once too, and not again at each look at its covers.
    void missingSpreadIsReportedOnce()
    {
        ImageEditor t;
        auto *spreadFiles = new CoverFiles(t.editor, &t.editor);
        CoverDocument d = oneText(QStringLiteral("Spread"));
        ImageSlotRecord &s = d.ImageSlots[0];
        s.ImageFileName = QStringLiteral("/gone/spread.jpg");
        s.ImageType = itJpg;
        s.FitStyle = fsFrontInside;
        s.WidthInches = 4.8055553f;
        s.WidthCm = 12.206111f;
        s.HeightInches = 4.763889f;
        s.HeightCm = 12.100278f;
        s.Order = -3;
        s.zoom = 0.75f;
        const QString cover = path(QStringLiteral("spread.mvf"));
        WriteCoverFile(d, cover);
        QVERIFY(spreadFiles->open(cover));
        QCOMPARE(t.dialogs.calls.size(), 1);
        QVERIFY(t.dialogs.calls.first().startsWith(QStringLiteral("choose: The Image /gone/spread.jpg")));
        for (int tab : {1, 0}) {
            t.pagCover->setCurrentIndex(tab);
            t.editor.RefitFrontInside();
        }
        QCOMPARE(t.dialogs.calls.size(), 1);
        QVERIFY(spreadFiles->save());
        QCOMPARE(ReadCoverFile(cover).document.ImageSlots[0], d.ImageSlots[0]);
    }

    // Strings the record cannot hold (Polish, Japanese, 300 characters) come back whole
    // through the window too.
    void wholeStringsSurviveSaveAndOpen()
    {
        ScriptedDialogs dialogs;
        const QString caption = QStringLiteral("Zażółć gęślą jaźń ").repeated(17).left(300);
        TextLabel *text = w->addText(caption);
        text->setData([&] {
            TextElementData d = text->data();
            d.FontFamily = QStringLiteral("Noto Sans CJK JP");
            return d;
        }());
        ImageSlotRecord slot;
        slot.ImageFileName = QStringLiteral("/home/ユーザー/写真/表紙.jpg");
        slot.WidthCm = slot.HeightCm = 2.0f;
        slot.WidthInches = slot.HeightInches = CmToInches(2.0f);
        slot.zoom = 0.75f;
        store().AddImage(ImageElementFromSlot(slot, w->editor.covers(), QString()), 3);
        dialogs.fileNames << path(QStringLiteral("whole.mvf"));
        QVERIFY(files->save());
        QVERIFY(files->btnNewClick());
        QVERIFY(files->open(path(QStringLiteral("whole.mvf"))));
        QCOMPARE(store().TextElement(0)->Caption(), caption);
        QCOMPARE(store().TextElement(0)->data().FontFamily, QStringLiteral("Noto Sans CJK JP"));
        QCOMPARE(store().ImageElement(3)->ImageFileName(), slot.ImageFileName);
        QVERIFY(!store().isChanged());
    }

    // A template opens as a new, unnamed cover set; "Save as template" writes one and
    // leaves the document as it is.
    void templatesOpenUnnamed()
    {
        const QString base = path(QStringLiteral("base.mvt"));
        WriteCoverFile(oneText(QStringLiteral("From template")), base);
        ScriptedDialogs dialogs;
        QVERIFY(files->open(base));
        QCOMPARE(store().TextElement(0)->Caption(), QStringLiteral("From template"));
        QVERIFY(store().CurrentFileName().isEmpty());
        QCOMPARE(title(), QStringLiteral("Mivora"));
        QVERIFY(!files->save()); // asks for a name, cancelled
        QCOMPARE(dialogs.calls, QStringList{"save: " + folder() + "*.mvf"});

        dialogs.calls.clear();
        const QString current = savedCover(dialogs);
        dialogs.fileNames << path(QStringLiteral("mine"));
        QVERIFY(files->SaveAsTemplate());
        QCOMPARE(dialogs.calls, QStringList{"save: " + folder() + "*.mvt"});
        QCOMPARE(ReadCoverFile(path(QStringLiteral("mine.mvt"))).status, CoverReadStatus::Record);
        QCOMPARE(store().CurrentFileName(), current);
    }

    void recentFilesKeepTheLastEight()
    {
        ScriptedDialogs dialogs;
        QStringList opened;
        for (int i = 0; i < 10; ++i) {
            const QString f = path(QStringLiteral("c%1.mvf").arg(i));
            WriteCoverFile(oneText(QStringLiteral("Cover %1").arg(i)), f);
            QVERIFY(files->open(f));
            opened.prepend(f);
        }
        QCOMPARE(CoverFiles::RecentFiles(), opened.mid(0, 8));
        QVERIFY(files->OpenRecent(2));
        QCOMPARE(store().TextElement(0)->Caption(), QStringLiteral("Cover 7"));
        QCOMPARE(CoverFiles::RecentFiles().first(), path(QStringLiteral("c7.mvf")));

        QFile::remove(path(QStringLiteral("c8.mvf")));
        const int index = int(CoverFiles::RecentFiles().indexOf(path(QStringLiteral("c8.mvf"))));
        QVERIFY(!files->OpenRecent(index));
        QCOMPARE(dialogs.calls.size(), 1);
        QVERIFY(dialogs.calls.first().contains(QStringLiteral("c8.mvf is missing")));
        QVERIFY(!CoverFiles::RecentFiles().contains(path(QStringLiteral("c8.mvf"))));
        QCOMPARE(store().TextElement(0)->Caption(), QStringLiteral("Cover 7"));
    }

    // The commands and the editor's requests (close question, command line, drop)
    // reach the same workflow.
    void commandsAndRequestsReachTheWorkflow()
    {
        delete files;
        QWidget window;
        CommandRegistry registry(&window);
        QStringList ids{"mnuNew", "btnNew", "mnuOpen", "btnOpen", "mnuSave", "btnSave", "mnuSaveAs",
                        "mnuSaveAsTemplate"};
        for (int i = 1; i <= 8; ++i)
            ids << QStringLiteral("mnuRecent%1").arg(i);
        for (const QString &id : ids) {
            // A toolbar button's id names the menu item's action.
            if (id.startsWith(QLatin1String("btn"))) {
                registry.add(id, registry.action(QLatin1String("mnu") + id.mid(3)));
                continue;
            }
            auto *a = new QAction(&window);
            a->setObjectName(id);
            registry.add(id, a);
        }
        ConnectFileCommands(w->editor, registry);
        files = CoverFilesOf(w->editor);
        QVERIFY(files);
        for (const QString &id : ids)
            QVERIFY2(registry.isConnected(id), qPrintable(id));

        const QString cover = path(QStringLiteral("dropped.mvf"));
        WriteCoverFile(oneText(QStringLiteral("Dropped")), cover);
        ScriptedDialogs dialogs;
        Sender dragDrop("DragDrop");
        w->editor.requestOpen(&dragDrop, cover);
        QCOMPARE(store().TextElement(0)->Caption(), QStringLiteral("Dropped"));
        QVERIFY(registry.action(QStringLiteral("mnuRecent1"))->isVisible());
        QCOMPARE(registry.action(QStringLiteral("mnuRecent1"))->text(), QStringLiteral("&1 dropped.mvf"));
        RunGuarded(nullptr, [&] { store().TextElement(0)->setCaption(QStringLiteral("Edited")); });
        QVERIFY(w->editor.requestSave(registry.action(QStringLiteral("btnSave"))));
        QCOMPARE(ReadCoverFile(cover).document.TextSlots[0].Text, QStringLiteral("Edited"));
        registry.action(QStringLiteral("mnuNew"))->trigger();
        QCOMPARE(store().TextCount(), 0);
        QVERIFY(dialogs.calls.isEmpty());
    }
};

// The moc output is included below because the class with Q_OBJECT is defined in a source file,
// not in a header; without it the meta object code would be missing when linking.
MIVORA_TEST(TestCoverFiles)
#include "TestCoverFiles.moc"
