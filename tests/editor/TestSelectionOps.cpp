/*
 * Checks the editor's plain calculations, with no widgets or fixture: the kind of a selection, the
 * next free slot, what a band takes, picture renumbering, font size parsing and the angle of each
 * button. Most tests are tables, in which a _data slot lists inputs and expected results and the
 * slot of the same name runs once per row. The rows put the weight on limits, such as full tables,
 * touching edges and sizes just in or out of range.
 */
#include <QTest>

#include "TestRegistry.h"
#include "common/MivoraError.h"
#include "editor/SelectionOps.h"
#include "editor/TextPanelOps.h"

// Test columns store their values through Qt's meta-type system, so the two enums have to be
// declared to it.
Q_DECLARE_METATYPE(TSelectionKind)
Q_DECLARE_METATYPE(TReorderMode)

class TestSelectionOps : public QObject
{
    Q_OBJECT
private slots:
    void selectionKind_data()
    {
        QTest::addColumn<int>("texts");
        QTest::addColumn<int>("pictures");
        QTest::addColumn<TSelectionKind>("kind");
        // Only whether each count is zero matters, not how large it is.
        QTest::newRow("nothing") << 0 << 0 << skEmpty;
        QTest::newRow("one text") << 1 << 0 << skTexts;
        QTest::newRow("texts") << 3 << 0 << skTexts;
        QTest::newRow("pictures") << 0 << 2 << skImages;
        QTest::newRow("mix") << 1 << 1 << skMixed;
    }
    void selectionKind()
    {
        QFETCH(int, texts);
        QFETCH(int, pictures);
        QFETCH(TSelectionKind, kind);
        QCOMPARE(SelectionKindOf(texts, pictures), kind);
    }

    void freeSlot_data()
    {
        QTest::addColumn<int>("takenFrom");
        QTest::addColumn<int>("takenTo");
        QTest::addColumn<int>("hole");
        QTest::addColumn<int>("expected");
        // An end of -1 below a start of 0 keeps the filling loop from running, so the table stays
        // free.
        QTest::newRow("empty table") << 0 << -1 << -1 << 0;
        QTest::newRow("first ones taken") << 0 << 2 << -1 << 3;
        QTest::newRow("hole is reused") << 0 << 40 << 7 << 7;
        // The search goes on past the first fifty entries instead of stopping there, and the next
        // row reaches the last index, 100.
        QTest::newRow("after the first fifty") << 0 << 49 << -1 << 50;
        QTest::newRow("last entry") << 0 << 99 << -1 << 100;
        QTest::newRow("all taken") << 0 << 100 << -1 << -1;
        QTest::newRow("only the file's entries taken") << 50 << 100 << -1 << 0;
    }
    void freeSlot()
    {
        QFETCH(int, takenFrom);
        QFETCH(int, takenTo);
        QFETCH(int, hole);
        QFETCH(int, expected);
        // The indexes run from 0 to 100. The range is filled first and the hole opened afterwards,
        // so the hole always wins.
        QList<bool> taken(101, false);
        for (int i = takenFrom; i <= takenTo; ++i)
            taken[i] = true;
        if (hole >= 0)
            taken[hole] = false;
        QCOMPARE(FirstFreeSlot(taken), expected);
    }

    void band_data()
    {
        QTest::addColumn<QPoint>("start");
        QTest::addColumn<QPoint>("end");
        QTest::addColumn<QRect>("element");
        QTest::addColumn<bool>("taken");
        const QPoint a(10, 10), b(100, 80);
        QTest::newRow("inside") << a << b << QRect(20, 20, 50, 30) << true;
        QTest::newRow("left edge on the band's") << a << b << QRect(10, 20, 50, 30) << false;
        QTest::newRow("top edge on the band's") << a << b << QRect(20, 10, 50, 30) << false;
        // The right edge counts as x plus width: 50 + 50 = 100 touches the band's 100, although
        // QRect::right() would give 99. The bottom works the same way, with 50 + 30 = 80.
        QTest::newRow("right edge on the band's") << a << b << QRect(50, 20, 50, 30) << false;
        QTest::newRow("bottom edge on the band's") << a << b << QRect(20, 50, 50, 30) << false;
        // 11 + 88 = 99 and 11 + 68 = 79 both stay below the band's 100 and 80, which makes this
        // the largest element the band still takes.
        QTest::newRow("one pixel inside each edge") << a << b << QRect(11, 11, 88, 68) << true;
        QTest::newRow("crossing") << a << b << QRect(90, 20, 50, 30) << false;
        QTest::newRow("reversed band") << b << a << QRect(20, 20, 50, 30) << true;
        QTest::newRow("reversed band, edge") << b << a << QRect(10, 20, 50, 30) << false;
        QTest::newRow("dragged up-right") << QPoint(10, 80) << QPoint(100, 10) << QRect(20, 20, 50, 30) << true;
        QTest::newRow("empty band") << a << a << QRect(20, 20, 50, 30) << false;
    }
    void band()
    {
        QFETCH(QPoint, start);
        QFETCH(QPoint, end);
        QFETCH(QRect, element);
        QFETCH(bool, taken);
        // The corners are put in order first, so the direction of the drag has no effect on the
        // strict comparison.
        QCOMPARE(BandTakes(NormalizedBand(start, end), element), taken);
    }

    // Each row restacks one picture of a cover and gives the numbers after it.
    void reorder_data()
    {
        // Each position in the list is one picture and its value that picture's number; "moved" is
        // a position, not a number.
        QTest::addColumn<QList<int>>("orders");
        QTest::addColumn<int>("moved");
        QTest::addColumn<TReorderMode>("mode");
        QTest::addColumn<QList<int>>("expected");
        // A 1, B 2, C 3: A to front, then C deleted, then A to back.
        QTest::newRow("bring A to front") << QList<int>{1, 2, 3} << 0 << roToFront << QList<int>{3, 1, 2};
        // The removed picture keeps its old 2 in the result, since only the others are renumbered:
        // A drops from 3 to 2. The caller takes the entry out, as the next row's shorter list
        // shows.
        QTest::newRow("then delete C") << QList<int>{3, 1, 2} << 2 << roRemoved << QList<int>{2, 1, 2};
        QTest::newRow("then send A to back") << QList<int>{2, 1} << 0 << roToBack << QList<int>{1, 2};
        // The top number is the count of the list, background included, so the moved picture gets
        // 3 while the other closes up from 2 to 1.
        QTest::newRow("fitted background counts for the top number")
            << QList<int>{0, 1, 2} << 1 << roToFront << QList<int>{0, 3, 1};
        // A negative number is left as it is and takes no part in the shifting; the two others
        // swap.
        QTest::newRow("spread picture keeps its number")
            << QList<int>{-3, 1, 2} << 2 << roToBack << QList<int>{-3, 2, 1};
        QTest::newRow("front one stays in front") << QList<int>{1, 2} << 1 << roToFront << QList<int>{1, 2};
        QTest::newRow("deleting the back one") << QList<int>{1, 2, 3} << 0 << roRemoved << QList<int>{1, 1, 2};
        // Even a single picture is renumbered, so an odd starting value such as 5 comes back to 1.
        QTest::newRow("alone") << QList<int>{5} << 0 << roToBack << QList<int>{1};
    }
    void reorder()
    {
        QFETCH(QList<int>, orders);
        QFETCH(int, moved);
        QFETCH(TReorderMode, mode);
        QFETCH(QList<int>, expected);
        // The list is changed in place; the fetched copy belongs to this row alone.
        ReorderOrders(orders, moved, mode);
        QCOMPARE(orders, expected);
    }

    void fontSize_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("error");
        // Two kinds of failure are told apart: text that is no integer gets this message, while an
        // integer outside 1 to 1000 gets the one naming the range. In the rows that expect an
        // error the size is only a filler.
        const QString notInteger = QStringLiteral("'%1' is not a valid integer value");
        QTest::newRow("listed size") << "12" << 12 << "";
        QTest::newRow("typed size") << "13" << 13 << "";
        QTest::newRow("smallest") << "1" << 1 << "";
        QTest::newRow("largest") << "1000" << 1000 << "";
        QTest::newRow("empty") << "" << 0 << notInteger.arg(QString());
        QTest::newRow("letters") << "abc" << 0 << notInteger.arg("abc");
        QTest::newRow("decimal") << "12.5" << 0 << notInteger.arg("12.5");
        QTest::newRow("zero") << "0" << 0 << "0 is not a font size that can be drawn: give a size from 1 to 1000 points.";
        QTest::newRow("negative") << "-4" << 0 << "-4 is not a font size that can be drawn: give a size from 1 to 1000 points.";
        QTest::newRow("huge") << "100000" << 0 << "100000 is not a font size that can be drawn: give a size from 1 to 1000 points.";
        // Too large for a 32-bit integer, so it counts as unreadable and not as out of range,
        // unlike 100000.
        QTest::newRow("beyond 32 bits") << "99999999999" << 0 << notInteger.arg("99999999999");
    }
    void fontSize()
    {
        QFETCH(QString, text);
        QFETCH(int, size);
        QFETCH(QString, error);
        // Both outcomes are checked: a returned size must match and no error may be expected, and
        // a thrown error must carry the exact message.
        try {
            QCOMPARE(ParseFontSize(text), size);
            QVERIFY(error.isEmpty());
        } catch (const MivoraError &e) {
            QCOMPARE(e.message(), error);
        }
    }

    void angles()
    {
        // Upright is stored as 360; an angle no button shows (0 too) checks none.
        const int stored[] = {360, 90, 180, 270};
        // The loop takes its bound from AngleButtonCount, so the array above needs an entry for
        // each button. Going from button to angle and back must return the same button.
        for (int b = 0; b < AngleButtonCount; ++b) {
            QCOMPARE(AngleOfButton(b), stored[b]);
            QCOMPARE(ButtonOfAngle(stored[b]), b);
        }
        QCOMPARE(ButtonOfAngle(0), -1);
        QCOMPARE(ButtonOfAngle(45), -1);
    }
};
MIVORA_TEST(TestSelectionOps)

#include "TestSelectionOps.moc"
