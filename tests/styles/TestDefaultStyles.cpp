/*
 * Checks how default text styles are saved as text in the preferences, loaded back and listed in a
 * combo box. Each test function and data row gets a fresh ini file, to which PreferenceStore is
 * pointed before the test and from which it is released afterwards. Most tests save a complete
 * sample style, overwrite or remove single values behind the saving code's back, and load again.
 * The rule they pin down is that an unreadable number replaces its whole entry with the built-in
 * style, while missing flags or a missing font name do not.
 */
#include <QComboBox>
#include <QDir>
#include <QRect>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "TestRegistry.h"
#include "common/MivoraError.h"
#include "common/PreferenceStore.h"
#include "styles/DefaultStyles.h"

namespace {
// Gives, for example, Preferences/Styles/3/Name for entry 3. It has to match the place
// SaveDefaultStyle writes to, since the tests read and damage saved entries through it.
QString key(int index, const char *value)
{
    return QStringLiteral("Preferences/Styles/%1/%2").arg(index).arg(QLatin1String(value));
}

// Writes one value directly, so a test can store text that saving a record would not produce, such
// as a word for a font size.
void put(int index, const char *value, const QString &text)
{
    PreferenceStore::setValue(key(index, value), text);
}

QStringList listed(const QComboBox &box)
{
    QStringList names;
    for (int i = 0; i < box.count(); ++i)
        names << box.itemText(i);
    return names;
}

// Name, face, size, italic, strikeout, both colours, angle and transparency differ from all six
// named built-in styles, so a fallback cannot be mistaken for a loaded sample.
DefaultStyleRecord sampleStyle()
{
    DefaultStyleRecord s;
    // The comma matters: in an ini file a bare comma separates list items, so the name must come
    // back as one string.
    s.Name = QStringLiteral("Back, small");
    s.Font = QFont(QStringLiteral("Liberation Serif"), 13);
    s.Font.setItalic(true);
    s.Font.setStrikeOut(true);
    s.FontColor = clWindowText;
    s.Angle = 180;
    s.Transparent = false;
    // Three different bytes reveal swapped channels. Red is the lowest byte, so the stored number
    // is 0x563412.
    s.BackColor = RgbToColor(0x12, 0x34, 0x56);
    return s;
}
} // namespace

class TestDefaultStyles : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_ini = m_dir->filePath(QStringLiteral("styles.ini"));
        PreferenceStore::setFileOverride(m_ini);
    }
    void cleanup()
    {
        // The override comes off before the folder is deleted, so the store does not keep pointing
        // at a file that is gone.
        PreferenceStore::setFileOverride(QString());
        m_dir.reset();
    }

    void anEmptyStoreListsTheSixBuiltInStyles()
    {
        DefaultStyleTable table;
        QComboBox box;
        // An item left from before must be gone after loading: the table replaces the list instead
        // of adding to it.
        box.addItem(QStringLiteral("old"));
        // Created after addItem, because the first item added to an empty box makes it current and
        // emits this signal. The load then moves the index from 0 to -1 and must do so silently.
        QSignalSpy changed(&box, &QComboBox::currentIndexChanged);
        LoadStyleTable(table, box);

        QCOMPARE(listed(box), QStringList({"CD Title", "CD Author", "CD Tracks", "CD Informations",
                                           "Left Spine", "Right Spine"}));
        QCOMPARE(box.currentIndex(), -1);
        QCOMPARE(changed.count(), 0);
        for (int i = 0; i < DefaultStyleCount; ++i)
            QCOMPARE(table[i], BuiltInStyle(i));
        // Loading writes nothing: built-in values reach the store only when saved.
        QVERIFY(!QSettings(m_ini, QSettings::IniFormat).childGroups().contains(QStringLiteral("Preferences")));
    }

    void builtInValues_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<int>("angle");
        QTest::newRow("title") << 0 << 22 << true << 360;
        QTest::newRow("author") << 1 << 20 << true << 360;
        QTest::newRow("tracks") << 2 << 14 << true << 360;
        QTest::newRow("informations") << 3 << 9 << false << 360;
        QTest::newRow("left spine") << 4 << 10 << false << 90;
        QTest::newRow("right spine") << 5 << 10 << false << 270;
    }
    void builtInValues()
    {
        QFETCH(int, index);
        QFETCH(int, size);
        QFETCH(bool, bold);
        QFETCH(int, angle);
        const DefaultStyleRecord s = BuiltInStyle(index);
        QCOMPARE(s.Font.family(), QStringLiteral("Arial"));
        QCOMPARE(s.Font.pointSize(), size);
        QCOMPARE(s.Font.bold(), bold);
        QVERIFY(!s.Font.italic() && !s.Font.underline() && !s.Font.strikeOut());
        QCOMPARE(s.FontColor, clBlack);
        QCOMPARE(s.Angle, angle);
        QVERIFY(s.Transparent);
        QCOMPARE(s.BackColor, clWhite);
    }

    void freeEntriesHaveTheApplicationFont()
    {
        // Entries 0 to 5 are the named styles; the free ones start at 6.
        for (int i = 6; i < DefaultStyleCount; ++i) {
            const DefaultStyleRecord s = BuiltInStyle(i);
            QVERIFY(s.Name.isEmpty());
            QCOMPARE(s.Font.family(), QGuiApplication::font().family());
            QCOMPARE(s.Font.pointSize(), QGuiApplication::font().pointSize());
            QCOMPARE(s.FontColor, clWindowText);
            // Free entries hold 0 here, whereas the upright named styles hold 360, so code that
            // reads angles meets both.
            QCOMPARE(s.Angle, 0);
            QVERIFY(s.Transparent);
            QCOMPARE(s.BackColor, clWhite);
        }
    }

    void savedStyleIsStoredAsTextAndLoadsBack()
    {
        const DefaultStyleRecord s = sampleStyle();
        SaveDefaultStyle(3, s);

        const auto text = [](const char *value) { return *PreferenceStore::value(key(3, value)); };
        QCOMPARE(text("Name"), QStringLiteral("Back, small"));
        QCOMPARE(text("FontName"), QStringLiteral("Liberation Serif"));
        QCOMPARE(text("FontSize"), QStringLiteral("13"));
        // Colours are stored as signed decimals: the system colour 0x80000008 is -2147483640 as a
        // signed 32-bit number.
        QCOMPARE(text("FontColor"), QStringLiteral("-2147483640"));
        QCOMPARE(text("FontBold"), QStringLiteral("False"));
        QCOMPARE(text("FontItalic"), QStringLiteral("True"));
        QCOMPARE(text("FontUnderline"), QStringLiteral("False"));
        QCOMPARE(text("FontStrikeout"), QStringLiteral("True"));
        QCOMPARE(text("Angle"), QStringLiteral("180"));
        QCOMPARE(text("Transparent"), QStringLiteral("False"));
        QCOMPARE(text("BackColor"), QStringLiteral("5649426")); // 0x00563412

        const DefaultStyleRecord back = LoadDefaultStyle(3);
        QCOMPARE(back, s);
        // The neighbours keep their built-in values.
        QCOMPARE(LoadDefaultStyle(2), BuiltInStyle(2));
    }

    void aLongNameLoadsAsItsFirstFiftyCharacters()
    {
        SaveDefaultStyle(1, sampleStyle());
        const QString sixty = QString(50, u'a') + QString(10, u'b');
        put(1, "Name", sixty);
        QCOMPARE(LoadDefaultStyle(1).Name, QString(50, u'a'));
        // The four UTF-8 bytes are one character that takes two UTF-16 units, 51 units in all. A
        // plain cut at 50 would leave half of it, so the whole character is dropped and 49 remain.
        QCOMPARE(CutStyleName(QString(49, u'a') + QString::fromUtf8("\xF0\x9F\x8E\xB5")), QString(49, u'a'));
    }

    void flagsAreSetOnlyByExactTrue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("set");
        QTest::newRow("True") << "True" << true;
        QTest::newRow("true") << "true" << false;
        QTest::newRow("1") << "1" << false;
        QTest::newRow("TRUE") << "TRUE" << false;
        QTest::newRow("spaced") << " True" << false;
        QTest::newRow("empty") << "" << false;
    }
    void flagsAreSetOnlyByExactTrue()
    {
        QFETCH(QString, text);
        QFETCH(bool, set);
        // The complete save supplies valid numbers. Without them the entry would fall back to
        // built-in style 0, which is bold and transparent whatever the flag texts say.
        SaveDefaultStyle(0, sampleStyle());
        for (const char *flag : {"FontBold", "FontItalic", "FontUnderline", "FontStrikeout", "Transparent"})
            put(0, flag, text);
        const DefaultStyleRecord s = LoadDefaultStyle(0);
        QCOMPARE(s.Font.bold(), set);
        QCOMPARE(s.Font.italic(), set);
        QCOMPARE(s.Font.underline(), set);
        QCOMPARE(s.Font.strikeOut(), set);
        QCOMPARE(s.Transparent, set);
    }

    // Only the name and the four numbers are stored. That is enough for the entry to count: the
    // face comes back empty and the flags unset, not as the Arial and the transparency of built-in
    // style 4.
    void missingFlagsAndFaceReadAsEmpty()
    {
        put(4, "Name", QStringLiteral("Bare"));
        put(4, "FontSize", QStringLiteral("8"));
        put(4, "FontColor", QStringLiteral("0"));
        put(4, "Angle", QStringLiteral("45"));
        put(4, "BackColor", QStringLiteral("255"));
        const DefaultStyleRecord s = LoadDefaultStyle(4);
        QCOMPARE(s.Name, QStringLiteral("Bare"));
        QCOMPARE(s.Font.family(), QString());
        QCOMPARE(s.Font.pointSize(), 8);
        QVERIFY(!s.Font.bold() && !s.Transparent);
        QCOMPARE(s.Angle, 45); // kept: the panel ignores angles it has no button for
        // 255 fills only the lowest byte, which is red.
        QCOMPARE(s.BackColor, RgbToColor(255, 0, 0));
    }

    // Each row spoils one required number by removing it, making it no whole number or putting it
    // out of range; the rest of the entry stays valid.
    void aDamagedEntryFallsBackAlone_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text"); // empty: the value is removed
        QTest::newRow("size missing") << 2 << "FontSize" << "";
        QTest::newRow("size word") << 2 << "FontSize" << "big";
        QTest::newRow("size zero") << 2 << "FontSize" << "0";
        QTest::newRow("colour fraction") << 2 << "FontColor" << "1.5";
        // This is 2^32 - 1, which would fit an unsigned number but exceeds the signed maximum of
        // 2147483647.
        QTest::newRow("colour beyond 32 bits") << 2 << "FontColor" << "4294967295";
        QTest::newRow("angle missing") << 2 << "Angle" << "";
        QTest::newRow("back colour word") << 2 << "BackColor" << "white";
        QTest::newRow("free entry") << 8 << "Angle" << "ninety";
    }
    void aDamagedEntryFallsBackAlone()
    {
        QFETCH(int, index);
        QFETCH(QString, value);
        QFETCH(QString, text);
        SaveDefaultStyle(index, sampleStyle());
        // A second, undamaged entry shows that the fallback stays within the damaged one.
        SaveDefaultStyle(1, sampleStyle());
        // The temporary QSettings writes the removal to the file when it is destroyed at the end
        // of its statement, before the table is loaded.
        if (text.isEmpty())
            QSettings(m_ini, QSettings::IniFormat).remove(key(index, value.toLatin1().constData()));
        else
            put(index, value.toLatin1().constData(), text);

        DefaultStyleTable table;
        QComboBox box;
        LoadStyleTable(table, box);
        QCOMPARE(table[index], BuiltInStyle(index));
        QCOMPARE(table[1], sampleStyle());
    }

    void aValueThatIsNotTextFallsBack()
    {
        SaveDefaultStyle(5, sampleStyle());
        {
            // A QRect is stored in QSettings' own notation for that type, so it reads back as
            // something other than plain text. The inner block ends the object's life and so
            // flushes the value before the load.
            QSettings raw(m_ini, QSettings::IniFormat);
            raw.setValue(key(5, "FontSize"), QRect(1, 2, 3, 4));
        }
        QCOMPARE(LoadDefaultStyle(5), BuiltInStyle(5));
    }

    void theListStopsAtTheFirstEmptyName()
    {
        // Entry 7 is saved while entry 6 still has no name. The table holds it, but the box ends
        // after six names, which keeps each row number equal to its table index.
        DefaultStyleRecord seven = sampleStyle();
        seven.Name = QStringLiteral("Seventh");
        SaveDefaultStyle(7, seven);
        DefaultStyleTable table;
        QComboBox box;
        LoadStyleTable(table, box);
        QCOMPARE(table[7].Name, QStringLiteral("Seventh"));
        QCOMPARE(box.count(), 6);
        QVERIFY(!listed(box).contains(QStringLiteral("Seventh")));

        // Naming entry 6 closes the gap, so the next load lists both. Reusing the box also shows
        // that a second load does not repeat the names.
        DefaultStyleRecord six = sampleStyle();
        six.Name = QStringLiteral("Sixth");
        SaveDefaultStyle(6, six);
        LoadStyleTable(table, box);
        QCOMPARE(listed(box).mid(6), QStringList({"Sixth", "Seventh"}));
    }

    void styleIndexByNameFindsTheLowestExactMatch()
    {
        // Entry 6 takes the name of built-in entry 2. The lookup goes by the row's name, not its
        // number, so row 6 yields 2.
        DefaultStyleRecord twin = sampleStyle();
        twin.Name = QStringLiteral("CD Tracks");
        SaveDefaultStyle(6, twin);
        DefaultStyleTable table;
        QComboBox box;
        LoadStyleTable(table, box);
        QCOMPARE(box.itemText(6), QStringLiteral("CD Tracks"));
        QCOMPARE(StyleIndexByName(table, box, 6), 2);
        QCOMPARE(StyleIndexByName(table, box, 0), 0);
        QCOMPARE(StyleIndexByName(table, box, 5), 5);
        QCOMPARE(StyleIndexByName(table, QStringLiteral("cd tracks")), -1);
        // Row -1 is a box without a selection and count() is one past the last row; both give -1
        // instead of reading outside the list.
        QCOMPARE(StyleIndexByName(table, box, -1), -1);
        QCOMPARE(StyleIndexByName(table, box, box.count()), -1);
    }

    void aStoreThatCannotBeWrittenRaises()
    {
        const QString blocked = m_dir->filePath(QStringLiteral("blocked.ini"));
        // A folder at the ini path cannot be opened as a file, whatever rights the user running
        // the tests has.
        QVERIFY(QDir().mkpath(blocked));
        PreferenceStore::setFileOverride(blocked);
        QVERIFY_THROWS_EXCEPTION(MivoraError, SaveDefaultStyle(0, sampleStyle()));
    }

private:
    // Held by pointer so that init can create a new folder for each run and cleanup can delete it,
    // while the test object lives on.
    std::unique_ptr<QTemporaryDir> m_dir;
    // The path is kept for tests that open the same file with QSettings directly, past
    // PreferenceStore.
    QString m_ini;
};

MIVORA_TEST(TestDefaultStyles)
#include "TestDefaultStyles.moc"
