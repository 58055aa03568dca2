#include <QAbstractItemView>
#include <QFontDatabase>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <stdexcept>

#include "TestRegistry.h"
#include "common/MivoraError.h"
#include "elements/FontList.h"
#include "elements/ResourceBitmap.h"
#include "elements/FontComboBox.h"

// Test data columns travel as QVariant, so the option set must be a known metatype before
// addColumn and QFETCH are instantiated with it.
Q_DECLARE_METATYPE(TFontListOptions)

namespace {
// Charset and pitch default to ANSI and 0, so a test names them only where they matter. A pitch of
// 0 has no fixed bit and fails a fixed-pitch filter.
EnumeratedFont face(const char *name, int type, int charset = AnsiCharset, int pitch = 0)
{
    return {QString::fromLatin1(name), type, charset, pitch};
}

QStringList names(const QList<FontListItem> &items)
{
    QStringList out;
    for (const FontListItem &item : items)
        out << item.faceName;
    return out;
}

QStringList listed(const QComboBox &box)
{
    QStringList out;
    for (int i = 0; i < box.count(); ++i)
        out << box.itemText(i);
    return out;
}

// The grey value is weighted by colour: pure red comes to 87 and magenta to 127, so both count as
// dark. A caller looking for ink must rule them out first.
bool isDark(QRgb pixel)
{
    return qGray(pixel) < 128;
}

// The first column, from the left, with a dark pixel; -1 when there is none.
int firstDarkColumn(const QImage &image, int fromX = 0)
{
    for (int x = fromX; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (isDark(image.pixel(x, y)))
                return x;
    return -1;
}
} // namespace

class TestFontList : public QObject
{
    Q_OBJECT
private slots:
    // The rows pair each option with a face that meets it and one that does not. Several options
    // must all hold, and an empty set lets even a raster OEM face through.
    void filterHoldsEveryChosenOption_data()
    {
        QTest::addColumn<TFontListOptions>("options");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("charset");
        QTest::addColumn<int>("pitch");
        QTest::addColumn<bool>("passes");
        QTest::newRow("no options") << TFontListOptions{} << RasterFontType << OemCharset << 0 << true;
        QTest::newRow("ansi, ansi") << TFontListOptions{foAnsiOnly} << TrueTypeFontType << AnsiCharset << 0 << true;
        QTest::newRow("ansi, symbol") << TFontListOptions{foAnsiOnly} << TrueTypeFontType << SymbolCharset << 0 << false;
        QTest::newRow("truetype, truetype") << TFontListOptions{foTrueTypeOnly} << TrueTypeFontType << AnsiCharset << 0 << true;
        QTest::newRow("truetype, device") << TFontListOptions{foTrueTypeOnly} << DeviceFontType << AnsiCharset << 0 << false;
        QTest::newRow("fixed, fixed") << TFontListOptions{foFixedPitchOnly} << TrueTypeFontType << AnsiCharset << FixedPitchBit << true;
        // The pitch of 2 is not zero yet must fail, so the filter has to test FixedPitchBit
        // itself.
        QTest::newRow("fixed, variable") << TFontListOptions{foFixedPitchOnly} << TrueTypeFontType << AnsiCharset << 2 << false;
        QTest::newRow("oem only, oem") << TFontListOptions{foOEMFontsOnly} << RasterFontType << OemCharset << 0 << true;
        QTest::newRow("oem only, ansi") << TFontListOptions{foOEMFontsOnly} << RasterFontType << AnsiCharset << 0 << false;
        QTest::newRow("no oem, oem") << TFontListOptions{foNoOEMFonts} << RasterFontType << OemCharset << 0 << false;
        QTest::newRow("no oem, ansi") << TFontListOptions{foNoOEMFonts} << RasterFontType << AnsiCharset << 0 << true;
        QTest::newRow("scalable, raster") << TFontListOptions{foScalableOnly} << RasterFontType << AnsiCharset << 0 << false;
        QTest::newRow("scalable, device") << TFontListOptions{foScalableOnly} << DeviceFontType << AnsiCharset << 0 << true;
        QTest::newRow("two options, one fails") << TFontListOptions{foTrueTypeOnly, foFixedPitchOnly} << TrueTypeFontType << AnsiCharset << 0 << false;
        QTest::newRow("two options, both hold") << TFontListOptions{foTrueTypeOnly, foFixedPitchOnly} << TrueTypeFontType << AnsiCharset << FixedPitchBit << true;
    }
    void filterHoldsEveryChosenOption()
    {
        QFETCH(TFontListOptions, options);
        QFETCH(int, type);
        QFETCH(int, charset);
        QFETCH(int, pitch);
        QFETCH(bool, passes);
        QCOMPARE(FontPassesFilter({QStringLiteral("F"), type, charset, pitch}, options), passes);
    }

    // The first and last option are 0x01 and 0x20, which add up to 0x21. Six options fill the low
    // six bits, so reading 0xFF keeps 0x3F and drops the top two.
    void optionsAreBitsOfOneByte()
    {
        QCOMPARE(TFontListOptions({foAnsiOnly, foScalableOnly}).toByte(), 0x21);
        QCOMPARE(TFontListOptions::fromByte(0xFF).toByte(), 0x3F);
        QVERIFY(TFontListOptions().with(foNoOEMFonts).contains(foNoOEMFonts));
        QVERIFY(!TFontListOptions({foNoOEMFonts}).without(foNoOEMFonts).contains(foNoOEMFonts));
    }

    // Faces that differ only in case count as one, and the first report wins in spelling and kind:
    // TrueType Arial stays, the later device ARIAL is dropped, and five offered faces give four
    // rows.
    void listIsSortedAndKeepsTheFirstReportOfAFace()
    {
        const QList<EnumeratedFont> offered = {
            face("times", TrueTypeFontType), face("Arial", TrueTypeFontType),
            face("Courier", RasterFontType), face("ARIAL", DeviceFontType), face("Bodoni", DeviceFontType)};
        const QList<FontListItem> items = BuildFontList(offered, {});
        QCOMPARE(names(items), QStringList({"Arial", "Bodoni", "Courier", "times"}));
        QCOMPARE(items[0].fontType, TrueTypeFontType);
    }

    // The filter has to run before duplicates are dropped. Raster Mono is refused and must leave
    // no trace, or TrueType MONO would be taken for a repeat and the face would vanish from the
    // list.
    void aFaceLeftOutByTheFilterDoesNotHideALaterReport()
    {
        const QList<FontListItem> items = BuildFontList(
            {face("Mono", RasterFontType), face("MONO", TrueTypeFontType)}, {foTrueTypeOnly});
        QCOMPARE(items, QList<FontListItem>({{QStringLiteral("MONO"), TrueTypeFontType}}));
    }

    void fontDatabaseFacesCarryTheirKind()
    {
        const QList<EnumeratedFont> fonts = EnumerateFontDatabase();
        const auto find = [&](const QString &name) -> const EnumeratedFont * {
            for (const EnumeratedFont &f : fonts)
                if (f.faceName == name)
                    return &f;
            return nullptr;
        };
        const EnumeratedFont *sans = find(QStringLiteral("Liberation Sans"));
        const EnumeratedFont *mono = find(QStringLiteral("Liberation Mono"));
        if (!sans || !mono)
            QSKIP("fonts-liberation is not installed");
        QCOMPARE(sans->fontType, TrueTypeFontType);
        QCOMPARE(sans->charset, AnsiCharset);
        QCOMPARE(sans->pitchAndFamily & FixedPitchBit, 0);
        QCOMPARE(mono->pitchAndFamily & FixedPitchBit, FixedPitchBit);
    }

    // The type is a set of bits, 4 for TrueType, 2 for device and 1 for raster. With 6 both upper
    // bits are set and TrueType takes precedence; raster alone gets no glyph.
    void glyphChoice_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("kind");
        QTest::newRow("truetype") << 4 << int(gkTrueType);
        QTest::newRow("truetype and device") << 6 << int(gkTrueType);
        QTest::newRow("device") << 2 << int(gkDevice);
        QTest::newRow("raster") << 1 << int(gkNone);
        QTest::newRow("nothing") << 0 << int(gkNone);
    }
    void glyphChoice()
    {
        QFETCH(int, type);
        QFETCH(int, kind);
        QCOMPARE(int(GlyphKindOfFontType(type)), kind);
    }

    // The glyph starts 2 pixels into the row and the text 4 pixels after it, so a 20 pixel glyph
    // puts the text at 2 + 20 + 4 = 26. Without a glyph the same 20 pixels stay free. Half the
    // spare height goes above the glyph, truncated toward zero: 15 - 12 gives 1, and 9 - 12 gives
    // -1, so a glyph that is too tall sticks out above the row.
    void itemLayout_data()
    {
        QTest::addColumn<QRect>("item");
        QTest::addColumn<QSize>("glyph");
        QTest::addColumn<QPoint>("glyphAt");
        QTest::addColumn<int>("textLeft");
        QTest::newRow("no glyph") << QRect(0, 0, 200, 16) << QSize() << QPoint() << 26;
        QTest::newRow("glyph, 16 high") << QRect(0, 0, 200, 16) << QSize(20, 12) << QPoint(2, 2) << 26;
        QTest::newRow("glyph, odd height") << QRect(5, 10, 200, 15) << QSize(20, 12) << QPoint(7, 11) << 31;
        QTest::newRow("glyph taller than row") << QRect(0, 0, 100, 9) << QSize(20, 12) << QPoint(2, -1) << 26;
        QTest::newRow("narrow glyph") << QRect(0, 0, 100, 12) << QSize(10, 12) << QPoint(2, 0) << 16;
    }
    void itemLayout()
    {
        QFETCH(QRect, item);
        QFETCH(QSize, glyph);
        QFETCH(QPoint, glyphAt);
        QFETCH(int, textLeft);
        const FontItemLayout layout = LayoutFontItem(item, glyph);
        if (!glyph.isEmpty())
            QCOMPARE(layout.glyphTopLeft, glyphAt);
        QCOMPARE(layout.textRect.left(), textLeft);
        QCOMPARE(layout.textRect.right(), item.right());
        QCOMPARE(layout.textRect.top(), item.top());
        QCOMPARE(layout.textRect.height(), item.height());
    }

    // The height is the largest of text + 1, glyph - 1 and 9. Text 15 gives 16 against 11; text 8
    // gives 9, so the glyph's 11 wins; text 3 gives 4 and is raised to 9.
    void itemHeight_data()
    {
        QTest::addColumn<int>("textHeight");
        QTest::addColumn<int>("glyphHeight");
        QTest::addColumn<int>("height");
        QTest::newRow("text decides") << 15 << 12 << 16;
        QTest::newRow("glyph decides") << 8 << 12 << 11;
        QTest::newRow("nine at least") << 3 << 0 << 9;
    }
    void itemHeight()
    {
        QFETCH(int, textHeight);
        QFETCH(int, glyphHeight);
        QFETCH(int, height);
        QCOMPARE(FontItemHeight(textHeight, glyphHeight), height);
    }

    void glyphBitmapsAreCompiledIn()
    {
        for (const char *name : {"TRUETYPE_FNT", "DEVICE_FNT"}) {
            const QImage raw = LoadResourceBitmap(QLatin1String(name));
            QCOMPARE(raw.size(), QSize(20, 12));
            // The corner pixel belongs to the background, so it must hold the magenta key before
            // the key is replaced and be fully transparent after.
            QCOMPARE(QColor(raw.pixel(0, 0)), QColor(255, 0, 255));
            const QImage glyph = WithTransparentColor(raw, QColor(255, 0, 255));
            QCOMPARE(qAlpha(glyph.pixel(0, 0)), 0);
            int opaque = 0;
            for (int y = 0; y < 12; ++y)
                for (int x = 0; x < 20; ++x)
                    opaque += qAlpha(glyph.pixel(x, y)) == 255 ? 1 : 0;
            QVERIFY2(opaque > 20, name);
        }
    }

    void aMissingResourceRaisesWithItsName()
    {
        try {
            LoadResourceBitmap(QStringLiteral("NOSUCH_FNT"));
            QFAIL("no error raised");
        } catch (const MivoraError &e) {
            QCOMPARE(e.message(), QStringLiteral("Resource NOSUCH_FNT not found"));
        }
    }
};

class TestFontComboBox : public QObject
{
    Q_OBJECT
private:
    QList<EnumeratedFont> m_screen;
    QList<EnumeratedFont> m_printer;
    bool m_printerFails = false;
    // Counts requests to the font source, which lets a test prove that a setter did not refill the
    // list.
    int m_calls = 0;

private slots:
    void init()
    {
        m_screen = {face("Arial", TrueTypeFontType), face("Courier", RasterFontType),
                    face("Symbol", TrueTypeFontType, SymbolCharset),
                    face("Terminal", RasterFontType, OemCharset, FixedPitchBit)};
        m_printer = {face("ARIAL", DeviceFontType), face("Printer Gothic", DeviceFontType)};
        m_printerFails = false;
        m_calls = 0;
        FontComboBox::setFontSourceOverride([this](TFontDevice which) {
            ++m_calls;
            if (which == fdPrinter) {
                if (m_printerFails)
                    throw std::runtime_error("no printer");
                return m_printer;
            }
            return m_screen;
        });
    }
    void cleanup() { FontComboBox::setFontSourceOverride({}); }

    void startsWithTheScreenFontsSortedAndNothingSelected()
    {
        FontComboBox box;
        QCOMPARE(box.Device(), fdScreen);
        QCOMPARE(box.Options(), TFontListOptions());
        QCOMPARE(listed(box), QStringList({"Arial", "Courier", "Symbol", "Terminal"}));
        QCOMPARE(box.FontName(), QString());
        QCOMPARE(box.ItemFontType(0), TrueTypeFontType);
        QCOMPARE(box.ItemFontType(1), RasterFontType);
    }

    void devicesChooseTheFaces_data()
    {
        QTest::addColumn<int>("device");
        QTest::addColumn<bool>("printerFails");
        QTest::addColumn<QStringList>("faces");
        QTest::addColumn<int>("arialType");
        QTest::newRow("printer") << int(fdPrinter) << false << QStringList({"ARIAL", "Printer Gothic"}) << DeviceFontType;
        QTest::newRow("both, a face once with its screen kind")
            << int(fdBoth) << false << QStringList({"Arial", "Courier", "Printer Gothic", "Symbol", "Terminal"})
            << TrueTypeFontType;
        QTest::newRow("printer unavailable") << int(fdPrinter) << true << QStringList() << 0;
        QTest::newRow("both, printer unavailable")
            << int(fdBoth) << true << QStringList({"Arial", "Courier", "Symbol", "Terminal"}) << TrueTypeFontType;
    }
    void devicesChooseTheFaces()
    {
        QFETCH(int, device);
        QFETCH(bool, printerFails);
        QFETCH(QStringList, faces);
        QFETCH(int, arialType);
        FontComboBox box;
        m_printerFails = printerFails;
        box.setDevice(TFontDevice(device));
        QCOMPARE(listed(box), faces);
        if (!faces.isEmpty())
            QCOMPARE(box.ItemFontType(0), arialType);
    }

    void fontNameFindsIgnoringCaseAndReportsChanges()
    {
        FontComboBox box;
        QSignalSpy changed(&box, &FontComboBox::OnChange);
        QSignalSpy clicked(&box, &FontComboBox::OnClick);
        box.setFontName(QStringLiteral("arial"));
        QCOMPARE(box.FontName(), QStringLiteral("Arial"));
        QCOMPARE(box.currentIndex(), 0);
        QCOMPARE(changed.count(), 1);
        box.setFontName(QStringLiteral("Arial"));
        QCOMPARE(changed.count(), 1);
        // Case counts for "unchanged": this one searches again and reports.
        box.setFontName(QStringLiteral("ARIAL"));
        QCOMPARE(box.FontName(), QStringLiteral("Arial"));
        QCOMPARE(changed.count(), 2);
        box.setFontName(QStringLiteral("Nowhere Sans"));
        QCOMPARE(box.currentIndex(), -1);
        QCOMPARE(box.FontName(), QString());
        QCOMPARE(changed.count(), 3);
        QCOMPARE(clicked.count(), 0);
    }

    void trueTypeOnlyRefillsAndReportsALostFace_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("changes");
        QTest::newRow("raster face is lost") << "Courier" << "" << 1;
        QTest::newRow("truetype face stays") << "Symbol" << "Symbol" << 0;
        QTest::newRow("nothing selected") << "" << "" << 0;
    }
    void trueTypeOnlyRefillsAndReportsALostFace()
    {
        QFETCH(QString, selected);
        QFETCH(QString, after);
        QFETCH(int, changes);
        FontComboBox box;
        box.setFontName(selected);
        QSignalSpy changed(&box, &FontComboBox::OnChange);
        box.setTrueTypeOnly(true);
        QVERIFY(box.Options().contains(foTrueTypeOnly));
        QCOMPARE(listed(box), QStringList({"Arial", "Symbol"}));
        QCOMPARE(box.FontName(), after);
        QCOMPARE(changed.count(), changes);

        const int calls = m_calls;
        box.setTrueTypeOnly(true);
        box.setOptions(TFontListOptions{foTrueTypeOnly});
        box.setDevice(fdScreen);
        QCOMPARE(m_calls, calls); // unchanged values refill nothing
        box.setOptions(TFontListOptions{foTrueTypeOnly, foAnsiOnly});
        QCOMPARE(listed(box), QStringList({"Arial"}));
        QVERIFY(box.TrueTypeOnly());
    }

    void aPickFiresClickThenChange()
    {
        FontComboBox box;
        box.setFontName(QStringLiteral("Courier"));
        QStringList events;
        connect(&box, &FontComboBox::OnClick, &box, [&] { events << "click:" + box.FontName(); });
        connect(&box, &FontComboBox::OnChange, &box, [&] { events << "change:" + box.FontName(); });
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QTest::keyClick(&box, Qt::Key_Down);
        QCOMPARE(events, QStringList({"click:Symbol", "change:Symbol"}));
    }

    void theListFollowsTheFontDatabase()
    {
        const QString file = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        if (!QFile::exists(file))
            QSKIP("no font file to add");
        FontComboBox box;
        QSignalSpy changed(&box, &FontComboBox::OnChange);
        m_screen.append(face("Newface", TrueTypeFontType));
        const int id = QFontDatabase::addApplicationFont(file);
        QVERIFY(id >= 0);
        QVERIFY(listed(box).contains(QStringLiteral("Newface")));
        box.setFontName(QStringLiteral("Newface"));
        QCOMPARE(changed.count(), 1);

        m_screen.removeLast();
        QVERIFY(QFontDatabase::removeApplicationFont(id));
        QVERIFY(!listed(box).contains(QStringLiteral("Newface")));
        QCOMPARE(box.FontName(), QString());
        QCOMPARE(changed.count(), 2);
    }

    void aFontChangeSetsTheItemHeightAndKeepsTheFace()
    {
        FontComboBox box;
        box.setFontName(QStringLiteral("Symbol"));
        QSignalSpy changed(&box, &FontComboBox::OnChange);
        QFont big = box.font();
        big.setPixelSize(30);
        box.setFont(big);
        QCOMPARE(box.ItemHeight(), QFontMetrics(big).height() + 1);
        QCOMPARE(box.view()->sizeHintForRow(0), box.ItemHeight());
        QFont tiny = box.font();
        tiny.setPixelSize(4);
        box.setFont(tiny);
        QCOMPARE(box.ItemHeight(), 11);
        QCOMPARE(box.FontName(), QStringLiteral("Symbol"));
        QCOMPARE(changed.count(), 0);
    }

    void drawItemPlacesGlyphAndName_data()
    {
        QTest::addColumn<QString>("faceName");
        QTest::addColumn<bool>("glyph");
        QTest::newRow("truetype") << "Arial" << true;
        QTest::newRow("device") << "Printer Gothic" << true;
        QTest::newRow("raster, no glyph") << "Courier" << false;
    }
    void drawItemPlacesGlyphAndName()
    {
        QFETCH(QString, faceName);
        QFETCH(bool, glyph);
        FontComboBox box;
        box.setDevice(fdBoth);
        QPalette pal = box.palette();
        pal.setColor(QPalette::Base, Qt::white);
        pal.setColor(QPalette::Text, Qt::black);
        box.setPalette(pal);
        const int index = box.findText(faceName);
        QVERIFY(index >= 0);

        QImage image(160, 18, QImage::Format_RGB32);
        image.fill(Qt::red);
        {
            QPainter painter(&image);
            box.DrawItem(painter, index, image.rect(), false);
        }
        // The whole rectangle is filled, and the magenta key never shows.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                QVERIFY(image.pixel(x, y) != qRgb(255, 0, 0));
                QVERIFY(image.pixel(x, y) != qRgb(255, 0, 255));
            }
        const int first = firstDarkColumn(image);
        if (glyph) {
            QVERIFY2(first >= 2 && first < 22, qPrintable(QString::number(first)));
        } else {
            // Text only, from 26 pixels (a glyph-less indent of 20, then 6).
            QVERIFY2(first >= 26 && first <= 28, qPrintable(QString::number(first)));
        }
        const int text = firstDarkColumn(image, 22);
        QVERIFY2(text >= 26 && text <= 28, qPrintable(QString::number(text)));
    }

    void theListShowsALongFaceWhole()
    {
        const QString name = QStringLiteral("Mivora Grotesque Extra Condensed Display Oblique");
        m_screen.append(face("Mivora Grotesque Extra Condensed Display Oblique", TrueTypeFontType));
        FontComboBox box;
        box.resize(120, box.sizeHint().height());
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        const int row = box.findText(name);
        QVERIFY(row >= 0);
        box.showPopup();
        QTRY_VERIFY(box.view()->isVisible());
        const int needed = FontItemWidth(box.fontMetrics(), name);
        QVERIFY2(needed > box.width(), "the name must be longer than the box");
        const QRect item = box.view()->visualRect(box.model()->index(row, 0));
        QVERIFY2(item.width() >= needed && box.view()->viewport()->width() >= needed,
                 qPrintable(QStringLiteral("%1 of %2").arg(item.width()).arg(needed)));
        box.hidePopup();
    }

    void realFontDatabaseListsEachFaceOnce()
    {
        FontComboBox::setFontSourceOverride({});
        FontComboBox box;
        const QStringList screen = listed(box);
        if (!screen.contains(QStringLiteral("Liberation Sans")))
            QSKIP("fonts-liberation is not installed");
        box.setFontName(QStringLiteral("liberation sans"));
        QCOMPARE(box.FontName(), QStringLiteral("Liberation Sans"));
        QCOMPARE(box.ItemFontType(box.currentIndex()), TrueTypeFontType);
        box.setDevice(fdBoth);
        QCOMPARE(listed(box), screen);
        box.setDevice(fdPrinter);
        QCOMPARE(listed(box), screen);
        QCOMPARE(box.FontName(), QStringLiteral("Liberation Sans"));
    }

    void familiesOfSeveralFoundriesAreListedOnceUnderTheirPlainName_data()
    {
        QTest::addColumn<QString>("family");
        // Debian ships the URW fonts twice (Type 1 and OpenType), under two foundries.
        QTest::newRow("Nimbus Sans") << "Nimbus Sans";
        QTest::newRow("C059") << "C059";
        QTest::newRow("Nimbus Roman") << "Nimbus Roman";
        QTest::newRow("Liberation Sans") << "Liberation Sans";
    }
    void familiesOfSeveralFoundriesAreListedOnceUnderTheirPlainName()
    {
        QFETCH(QString, family);
        const QStringList database = QFontDatabase::families();
        if (!database.contains(family) && !database.filter(family + QLatin1String(" [")).size())
            QSKIP("the URW or Liberation fonts are not installed");
        FontComboBox::setFontSourceOverride({});
        FontComboBox box;
        const QStringList items = listed(box);
        QCOMPARE(items.count(family), 1);
        for (const QString &item : items)
            QVERIFY2(!item.startsWith(family + QLatin1String(" [")), qPrintable(item));
        QVERIFY(InstalledFamilies().contains(family));
        box.setFontName(family.toLower());
        QCOMPARE(box.FontName(), family);
    }

    void plainFamilyNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("plain");
        QTest::newRow("foundry") << "C059 [urw]" << "C059";
        QTest::newRow("foundry with a blank") << "Nimbus Sans [URW ]" << "Nimbus Sans";
        QTest::newRow("none") << "DejaVu Sans" << "DejaVu Sans";
        QTest::newRow("brackets only") << "[x]" << "[x]";
    }
    void plainFamilyNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, plain);
        QCOMPARE(PlainFamilyName(name), plain);
    }

    void theFaceDrawnForAMissingFamilyIsAnInstalledOne()
    {
        if (!QFontDatabase::families().contains(QStringLiteral("Liberation Sans")))
            QSKIP("fonts-liberation is not installed");
        // Font matching puts the metric twin in Arial's place.
        QCOMPARE(FaceDrawnFor(QStringLiteral("Arial")), QStringLiteral("Liberation Sans"));
        QVERIFY(InstalledFamilies().contains(FaceDrawnFor(QStringLiteral("Mivora No Such Face"))));
    }
};

MIVORA_TEST(TestFontList)
MIVORA_TEST(TestFontComboBox)
#include "TestFontComboBox.moc"
