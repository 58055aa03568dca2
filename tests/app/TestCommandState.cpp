#include <QTest>

#include <optional>

#include "TestRegistry.h"
#include "app/CommandState.h"

// Qt Test carries table cells as meta types, so both structures must be declared here, at global
// scope, before addColumn and QFETCH use them.
Q_DECLARE_METATYPE(TCommandStateInput)
Q_DECLARE_METATYPE(TCommandState)

class TestCommandState : public QObject
{
    Q_OBJECT
private slots:
    void rules_data()
    {
        QTest::addColumn<TCommandStateInput>("in");
        QTest::addColumn<TCommandState>("out");
        // out: selection, paste, cut/copy, lock, read-only
        const auto in = [](bool s, bool focus, int selLen, bool text, bool elements, bool imageTab, int fit) {
            TCommandStateInput i;
            i.hasTargets = s;
            i.textBoxFocused = focus;
            i.textBoxSelectionLength = selLen;
            i.clipboardHasText = text;
            i.clipboardHasElements = elements;
            i.imageTabShown = imageTab;
            i.fitToIndex = fit;
            return i;
        };
        const auto out = [](bool sel, bool paste, bool cut, bool lock, std::optional<bool> copy = {}) {
            return TCommandState{sel, paste, cut, lock, lock, copy.value_or(cut)};
        };
        QTest::newRow("nothing") << in(false, false, 0, false, false, false, 0) << out(false, false, false, false);
        QTest::newRow("selection") << in(true, false, 0, false, false, false, 0) << out(true, false, true, false);
        QTest::newRow("text box focused, no text selected, elements selected")
            << in(true, true, 0, false, false, false, 0) << out(true, false, false, false, true);
        QTest::newRow("text box focused with selected text, nothing on covers")
            << in(false, true, 3, false, false, false, 0) << out(false, false, true, false);
        QTest::newRow("selected text but the box has no focus")
            << in(false, false, 3, false, false, false, 0) << out(false, false, false, false);
        QTest::newRow("clipboard text") << in(false, false, 0, true, false, false, 0) << out(false, true, false, false);
        QTest::newRow("clipboard elements") << in(false, false, 0, false, true, false, 0) << out(false, true, false, false);
        QTest::newRow("fitted picture on image tab") << in(true, false, 0, false, false, true, 2) << out(true, false, true, true);
        QTest::newRow("fit none on image tab") << in(true, false, 0, false, false, true, 0) << out(true, false, true, false);
        QTest::newRow("fitted but text tab") << in(true, false, 0, false, false, false, 2) << out(true, false, true, false);
        QTest::newRow("fitted, image tab, nothing selected") << in(false, false, 0, false, false, true, 2) << out(false, false, false, false);
    }
    void rules()
    {
        QFETCH(TCommandStateInput, in);
        QFETCH(TCommandState, out);
        const TCommandState got = ComputeCommandState(in);
        QCOMPARE(got.selectionCommands, out.selectionCommands);
        QCOMPARE(got.paste, out.paste);
        QCOMPARE(got.cutCopy, out.cutCopy);
        QCOMPARE(got.copy, out.copy);
        QCOMPARE(got.lockHandle, out.lockHandle);
        QCOMPARE(got.imageSizeReadOnly, out.imageSizeReadOnly);
    }

    void startupCoverFile_data()
    {
        // The first entry of args is the program's own name, so the file is looked for in the
        // second. An empty result means that nothing is opened.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("opened");
        QTest::newRow("none") << QStringList{"mivora"} << QString();
        QTest::newRow(".mvf") << QStringList{"mivora", "/home/a/b.mvf"} << "/home/a/b.mvf";
        // The extension is compared with its case, here and for the template below.
        QTest::newRow(".MVF is not opened") << QStringList{"mivora", "/home/a/b.MVF"} << QString();
        QTest::newRow("template") << QStringList{"mivora", "/home/a/b.mvt"} << "/home/a/b.mvt";
        QTest::newRow(".MVT is not opened") << QStringList{"mivora", "/home/a/b.MVT"} << QString();
        // A dot counts only after the last slash, and in the next row only the last dot of the
        // name does, so ".bak" decides there.
        QTest::newRow("dot in folder only") << QStringList{"mivora", "/home/a.mvf/b"} << QString();
        QTest::newRow("double extension") << QStringList{"mivora", "b.mvf.bak"} << QString();
        // A first argument that does not fit ends the search; the cover after it is not tried.
        QTest::newRow("only the first argument") << QStringList{"mivora", "a.txt", "b.mvf"} << QString();
        QTest::newRow("relative with blank") << QStringList{"mivora", "my covers/x y.mvf"} << "my covers/x y.mvf";
    }
    void startupCoverFile()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, opened);
        QCOMPARE(StartupCoverFile(args), opened);
    }

    void fileNameExtension()
    {
        // The extension runs from the last dot of the name and includes the dot, so a name ending
        // in a dot gives "." while a name without one gives an empty string.
        QCOMPARE(FileNameExtension(QStringLiteral("/a/b.c.mvf")), QStringLiteral(".mvf"));
        QCOMPARE(FileNameExtension(QStringLiteral("/a.b/c")), QString());
        QCOMPARE(FileNameExtension(QStringLiteral("c.")), QStringLiteral("."));
        // A leading dot counts like any other, so the whole name is the extension.
        QCOMPARE(FileNameExtension(QStringLiteral(".mvf")), QStringLiteral(".mvf"));
    }
};

// The class is declared in a .cpp file, so its moc output has to be included after it.
MIVORA_TEST(TestCommandState)
#include "TestCommandState.moc"
