// Cover file costs in the editor:
//  (a) launch: the program started with a cover file on its command line (three
//      6000 x 4000 photos, one at natural size and two fitted, and 40 texts on the
//      front cover): milliseconds from the spawn of the process until every text of the
//      front cover has been painted, and until the photos of the front cover have been
//      painted with their picture (median of the runs);
//  (b) Save of a full cover set (101 texts, 51 pictures): the whole command, from the
//      elements to the replaced file (median of 50);
//  (c) the check whether the cover set changed, which runs after every command, on
//      the same full set (median of 500).
// Usage: bench_files [folder for the generated files] [launch runs, default 5]

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QImageWriter>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/Application.h"
#include "app/MainWindow.h"
#include "app/WelcomeWindow.h"
#include "common/ChildMode.h"
#include "common/CoverGeometry.h"
#include "common/PreferenceStore.h"
#include "common/Units.h"
#include "document/CoverFile.h"
#include "editor/CoverFiles.h"
#include "editor/EditorContext.h"
#include "editor/ElementRecords.h"
#include "document/CoverExtension.h"
#include "elements/PictureElement.h"
#include "elements/TextLabel.h"
#include "ui/CommandGuard.h"
#include "ui/Dialogs.h"

namespace {

// Wall clock time, because the parent's spawn time is compared with the clock of the child
// process. A clock change between the two readings would shift the result.
qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Takes a copy because it sorts. An empty list gives 0, so a launch case without usable output
// prints 0.0; for an even count it takes the upper of the two middle values.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Light and shade with fine grain, so that the encoder sees something like a photo.
bool writePhoto(const QString &path, int seed)
{
    QImage image(6000, 4000, QImage::Format_RGB32);
    // The generator below works by shifts and exclusive ors, so a state of 0 would stay 0; the
    // small seeds used here keep the start away from that.
    quint32 noise = 2463534242u + quint32(seed);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            const int grain = int(noise & 15);
            // Values past 255 wrap to dark instead of being clamped: at x = 5999 with seed 0, 249
            // plus a grain of 15 is 264 and becomes 8. The seed also shifts red by 40 per photo.
            line[x] = qRgb((x / 24 + grain + seed * 40) & 255, (y / 16 + grain) & 255, ((x + y) / 40) & 255);
        }
    }
    QImageWriter writer(path, "jpeg");
    writer.setQuality(85);
    return writer.write(image);
}

// The slot number varies the look, so the texts do not share one font and angle: slot 4 gets real
// size 14, Times New Roman and angle 360, while slot 3 gets 13, Arial and 90. The inch fields are
// derived from the centimetres, so the pairs agree.
TextSlotRecord text(int slot, const QString &caption, quint8 cover, float xCm, float yCm)
{
    TextSlotRecord t;
    t.Text = caption;
    t.XPosCm = xCm;
    t.XPosInches = CmToInches(xCm);
    t.YPosCm = yCm;
    t.YPosInches = CmToInches(yCm);
    t.RealFontSize = 10 + slot % 7;
    t.FontSize = 8;
    t.FontName = slot % 2 ? QStringLiteral("Arial") : QStringLiteral("Times New Roman");
    t.FontColor = 0x202020;
    t.BackColor = 0xFFFFFF;
    t.Transparent = true;
    t.Angle = slot % 3 ? 360 : 90;
    t.Cover = cover;
    t.ArrayIndex = slot;
    t.zoom = DefaultCoverZoom;
    return t;
}

// The callers here pass fit 0 for natural size, 1 for a front fit and 4 for a back fit.
ImageSlotRecord picture(int slot, const QString &path, quint8 cover, quint8 fit, float wCm, float hCm, int order)
{
    ImageSlotRecord s;
    s.ImageFileName = path;
    s.ImageType = 4;
    s.WidthCm = wCm;
    s.WidthInches = CmToInches(wCm);
    s.HeightCm = hCm;
    s.HeightInches = CmToInches(hCm);
    s.FitStyle = fit;
    s.Cover = cover;
    s.ArrayIndex = slot;
    s.Order = order;
    s.zoom = DefaultCoverZoom;
    return s;
}

// --- (a) the launch, in a child process -------------------------------------------------

class PaintWatch : public QObject
{
public:
    int textsWanted = 0;
    int picturesWanted = 0;
    // Nanoseconds from nowNs(), read in the parent just before the child is started.
    qint64 spawn = 0;
    // -1 means not reached yet; it is also what gets printed if the time limit ends the run first.
    double textsMs = -1, picturesMs = -1;
    // Sets, so an element painted several times counts once.
    QSet<QObject *> texts, pictures;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        if (auto *t = qobject_cast<TextLabel *>(watched)) {
            if (t->isVisible())
                texts.insert(t);
        } else if (auto *p = qobject_cast<PictureElement *>(watched)) {
            if (p->isVisible() && !p->Picture()->shownPixmap().isNull())
                pictures.insert(p);
        }
        const double ms = double(nowNs() - spawn) / 1e6;
        if (textsMs < 0 && texts.size() >= textsWanted)
            textsMs = ms;
        if (picturesMs < 0 && pictures.size() >= picturesWanted)
            picturesMs = ms;
        if (textsMs >= 0 && picturesMs >= 0)
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return false;
    }
};

// Arguments: the cover file, the spawn time in ns, the texts and photos to wait for.
int launchChild(const QStringList &args)
{
    // The arguments imitate a command line with a cover file. Qt keeps references to argc and
    // argv, so they and the buffers behind them are declared before the application and outlive
    // it.
    QByteArray program("mivora"), file = args.value(0).toLocal8Bit();
    char *argv[] = {program.data(), file.data(), nullptr};
    int argc = 2;
    MivoraApplication app(argc, argv);
    PaintWatch watch;
    watch.spawn = args.value(1).toLongLong();
    watch.textsWanted = args.value(2).toInt();
    watch.picturesWanted = args.value(3).toInt();
    // Installed before the windows are made, so that no early paint is missed.
    app.installEventFilter(&watch);
    std::unique_ptr<MivoraWindows> run = StartMivora();
    // The user clicks the welcome window at once.
    QTimer::singleShot(0, run->frmSplash.get(), [&] { emit run->frmSplash->clicked(); });
    // Ends the run after 20 seconds if the awaited paints do not come; the parent waits up to 60,
    // so this limit acts first.
    QTimer::singleShot(20000, &app, &QCoreApplication::quit);
    app.exec();
    // The parent splits this line at the space and expects exactly two numbers.
    std::printf("%.1f %.1f\n", watch.textsMs, watch.picturesMs);
    return 0;
}
const bool launchRegistered = registerChildMode("--bench-launch", launchChild);

void benchLaunch(const QString &folder, int runs)
{
    CoverDocument d;
    const QString photos[3] = {folder + "/photo-natural.jpg", folder + "/photo-front.jpg",
                               folder + "/photo-back.jpg"};
    for (int i = 0; i < 3; ++i) {
        // Existing photos are reused, so a second run with the same folder skips the slow
        // generation. Delete them after changing writePhoto, or the old ones stay in use.
        if (!QFileInfo::exists(photos[i]) && !writePhoto(photos[i], i)) {
            std::printf("cannot write %s\n", qPrintable(photos[i]));
            return;
        }
    }
    // A front fit on the tab shown at start, the natural size (158.75 cm at 96 ppi) on
    // the inside cover and a back fit.
    d.ImageSlots[0] = picture(0, photos[0], 1, 0, 158.75f, 105.83f, 1);
    d.ImageSlots[1] = picture(1, photos[1], 0, 1, 12.2f, 12.1f, 0);
    d.ImageSlots[2] = picture(2, photos[2], 3, 4, 15.05f, 11.8f, 0);
    // Two columns of twenty rows: i = 7 gives "8. Track title number 8" at x = 6.0 cm, y = 0.4 + 3
    // * 0.55 = 2.05 cm.
    for (int i = 0; i < 40; ++i)
        d.TextSlots[std::size_t(i)] = text(i, QStringLiteral("%1. Track title number %1").arg(i + 1), 0,
                                           0.5f + float(i % 2) * 5.5f, 0.4f + float(i / 2) * 0.55f);
    const QString cover = folder + "/launch.mvf";
    WriteCoverFile(d, cover);
    // The same texts without pictures, so the difference between the two launches shows what the
    // photos cost the texts.
    CoverDocument textsOnly = d;
    for (ImageSlotRecord &slot : textsOnly.ImageSlots)
        slot = ImageSlotRecord();
    const QString plain = folder + "/launch-texts.mvf";
    WriteCoverFile(textsOnly, plain);

    const auto launch = [&](const QString &file, int photosWanted, std::vector<double> &texts,
                            std::vector<double> &pictures) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Keeps the child's settings in the bench folder and away from the user's configuration.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder + "/config");
        child.setProcessEnvironment(env);
        // Taken before start(), so creating the process is part of the measured time.
        const qint64 spawn = nowNs();
        // The text count passed here must match the 40 texts placed above: with a larger number
        // the child would wait until its time limit.
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--bench-launch"), file, QString::number(spawn), QStringLiteral("40"),
                     QString::number(photosWanted)});
        child.waitForFinished(60000);
        const QList<QByteArray> out = child.readAllStandardOutput().trimmed().split(' ');
        // Other output, such as none after a crash, is dropped, so the median then rests on fewer
        // runs.
        if (out.size() == 2) {
            texts.push_back(out[0].toDouble());
            pictures.push_back(out[1].toDouble());
        }
    };
    std::vector<double> texts, pictures, plainTexts, none;
    for (int r = 0; r < runs; ++r) {
        // One photo is awaited because the other two lie on covers whose tabs are not shown at
        // start. The two cases alternate, so a slow spell of the machine touches both.
        launch(cover, 1, texts, pictures);
        launch(plain, 0, plainTexts, none);
    }
    std::printf("(a) launch with a cover of 3 photos and 40 texts, %d runs:\n", runs);
    std::printf("    texts of the front cover painted   %8.1f ms after spawn (goal 150)\n", median(texts));
    std::printf("    the photo of the front cover shown %8.1f ms after spawn\n", median(pictures));
    std::printf("    the same 40 texts without photos   %8.1f ms after spawn\n", median(plainTexts));
}

// --- (b), (c) in this process -----------------------------------------------------------

void benchSaveAndCheck(const QString &folder)
{
    CoverDocument d;
    for (int i = 0; i < TextSlotCount; ++i) {
        QString caption = QStringLiteral("Text element %1 with a caption of some length").arg(i);
        if (i % 10 == 0)
            caption = caption.repeated(6).left(255);
        d.TextSlots[std::size_t(i)] = text(i, caption, quint8(i % 3 == 2 ? 3 : i % 3), 0.2f * float(i % 50), 0.1f * float(i));
    }
    for (int j = 0; j < ImageSlotCount; ++j)
        d.ImageSlots[std::size_t(j)] =
            picture(j, folder + QStringLiteral("/missing-%1.jpg").arg(j), quint8(j % 2 ? 3 : 0), 0, 3.0f, 2.0f, j + 1);
    const QString cover = folder + "/full.mvf";
    WriteCoverFile(d, cover);

    ScriptedDialogs dialogs; // answers the message about the missing pictures
    TfrmMivora window;
    EditorContext &editor = window.editor();
    CoverFiles *files = CoverFilesOf(editor);
    if (!files || !files->open(cover)) {
        std::printf("cannot open the full cover set\n");
        return;
    }
    window.show();
    QCoreApplication::processEvents();
    ElementStore &store = editor.elements();
    std::printf("(b) full cover set: %d texts, %d pictures\n", store.TextCount(), store.ImageCount());

    std::vector<double> saves;
    for (int r = 0; r < 50; ++r) {
        store.TextElement(r % TextSlotCount)->setCaption(QStringLiteral("Changed %1").arg(r));
        QElapsedTimer t;
        t.start();
        files->save();
        saves.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::printf("    Save, elements to replaced file    %8.3f ms (goal 5)\n", median(saves));
    std::vector<double> fill, encode, compress, write;
    for (int r = 0; r < 50; ++r) {
        QElapsedTimer t;
        t.start();
        const CoverDocument document = editor.model().document();
        fill.push_back(double(t.nsecsElapsed()) / 1e6);
        t.restart();
        const QByteArray record = EncodeCoverDocument(document);
        const QByteArray extension = EncodeCoverExtension(document);
        encode.push_back(double(t.nsecsElapsed()) / 1e6);
        t.restart();
        const QByteArray bytes = CompressRecord(record) + extension;
        compress.push_back(double(t.nsecsElapsed()) / 1e6);
        t.restart();
        WriteCoverFile(document, folder + "/again.mvf");
        write.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::printf("      of which: fill %.3f, encode %.3f, compress %.3f; encode, compress and write %.3f ms\n",
                median(fill), median(encode), median(compress), median(write));

    std::vector<double> checks;
    for (int r = 0; r < 500; ++r) {
        QElapsedTimer t;
        t.start();
        store.CheckChanged();
        checks.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::printf("(c) changed check after a command      %8.3f ms (goal 0.1)\n", median(checks));
}

} // namespace

int main(int argc, char **argv)
{
    int childExit = 0;
    // Comes before all setup, so a launch child makes no temporary folder and builds its own
    // application object; its environment comes from the parent.
    if (runChildModeIfRequested(argc, argv, childExit))
        return childExit;
    Q_UNUSED(launchRegistered);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir temp;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temp.path();
    // 0 skips the launch part, and so does text that is not a number.
    const int runs = argc > 2 ? std::max(0, std::atoi(argv[2])) : 5;
    QDir().mkpath(folder);
    // Set before QApplication and the editor window exist, so settings looked up through this
    // variable come from the bench folder, the same one the launch children get.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder + "/config"));
    QApplication app(argc, argv);
    // The launches run in child processes of their own.
    if (runs > 0)
        benchLaunch(folder, runs);
    benchSaveAndCheck(folder);
    return 0;
}
