#include "wizard/WizardPages.h"

#include "pictures/Picture.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The object name is fixed, so the labels made for the first and the last page share it. A lookup
// by name has to start from one page, not from a common ancestor. The same holds for other names
// used on several pages, such as btnCancel, btnNext and grpImage.
QLabel *NavyBoldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("lblWizard"));
    // The page width is fixed, so a long sentence has to break into lines to stay visible.
    label->setWordWrap(true);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    // QLabel draws its text with the WindowText role. Changing a copy of the label's own palette
    // leaves the other roles as they were.
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 128));
    label->setPalette(p);
    return label;
}

// Unlike the navy label this one neither wraps nor gets an object name; it holds the short cover
// names in front of the picture fields.
QLabel *RedBoldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, QColor(255, 0, 0));
    label->setPalette(p);
    return label;
}

QLineEdit *Edit(const char *name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

// Cancel, then the page's other buttons, at the bottom right.
QHBoxLayout *ButtonRow(std::initializer_list<QPushButton *> buttons)
{
    // The row is created without a parent and belongs to the page once the caller adds it to the
    // page's layout.
    auto *row = new QHBoxLayout;
    // The stretch comes before the buttons and takes all spare width, which pushes them to the
    // right edge.
    row->addStretch(1);
    for (QPushButton *b : buttons)
        row->addWidget(b);
    return row;
}
} // namespace

// The Qt::Dialog flag keeps the page a window of its own even with a parent, and being modeless it
// leaves the other windows usable while it stays on top of them. Because the size is fixed, added
// widgets or longer texts do not enlarge the page; they have to fit into PageWidth by PageHeight.
TWizardPage::TWizardPage(const QString &caption, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(caption);
    setFixedSize(PageWidth, PageHeight);
    setModal(false);
}

// Centres on the part of the primary screen that task bars and docks leave free, whichever screen
// the parent is on. Without a primary screen the move is skipped and the window system picks the
// place. Half the page size is subtracted because move sets the top left corner; the window frame
// is not counted.
void TWizardPage::showCentred()
{
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(PageWidth / 2, PageHeight / 2));
    }
    show();
    // Follows show because the window must be visible before it can become the active one. The
    // resulting WindowActivate event is what makes event() emit activated.
    activateWindow();
}

// QDialog handles the event first, so slots connected to activated run after the dialog's own
// processing. The signal comes with each activation, also when the user returns from another
// window, so a slot must cope with being called repeatedly.
bool TWizardPage::event(QEvent *event)
{
    const bool result = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate)
        emit activated();
    return result;
}

// Makes Enter in one widget move the focus to another. The pair goes into m_enterTargets and the
// page becomes the widget's event filter; eventFilter then looks the target up by the watched
// object. Both steps are needed, since the filter ignores widgets without an entry.
void TWizardPage::enterMovesFocus(QWidget *from, QWidget *to)
{
    m_enterTargets.insert(from, to);
    from->installEventFilter(this);
}

// Handles Enter for the registered widgets and passes everything else to QDialog. Qt sends
// ShortcutOverride ahead of the key press; accepting it keeps the key from being taken as a
// shortcut, so the KeyPress still arrives here. Only that second event moves the focus, otherwise
// one keystroke would act twice.
bool TWizardPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        // The cast is valid because both event types tested above are carried by a QKeyEvent.
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Key_Return is the main Enter key and Key_Enter the one on the keypad.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_enterTargets.contains(watched)) {
            // Swallowed: no character, no default button, no beep.
            if (event->type() == QEvent::KeyPress)
                m_enterTargets.value(watched)->setFocus(Qt::TabFocusReason);
            // Returning true alone is not enough: Qt offers a key event that is not accepted to
            // the parent widget next.
            event->accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The page is the parent at first. A button placed in a group box's layout is moved to that group
// box by the layout, while those in the bottom row stay children of the page.
QPushButton *TWizardPage::makeButton(const QString &name, const QString &text)
{
    auto *button = new QPushButton(text, this);
    button->setObjectName(name);
    // Enter in a field moves the focus; only a click or the accelerator presses a button.
    button->setAutoDefault(false);
    return button;
}

// A QToolButton has no auto-default behaviour, so Enter needs no switching off as in makeButton.
// The layout moves it from the page into the group box as well.
QToolButton *TWizardPage::makeFontButton(const QString &name, const QString &hint)
{
    auto *button = new QToolButton(this);
    button->setObjectName(name);
    button->setText(QStringLiteral("F"));
    QFont f = button->font();
    f.setBold(true);
    button->setFont(f);
    button->setToolTip(hint);
    button->setStatusTip(hint);
    button->setFixedSize(22, 22);
    return button;
}

TfrmWizard1::TfrmWizard1(QWidget *parent)
    : TWizardPage(QCoreApplication::translate("WizardPages", "Mivora Wizard  (1/3)"), parent)
{
    setObjectName(QStringLiteral("frmWizard1"));
    lblWizard = NavyBoldLabel(QCoreApplication::translate("WizardPages", "This wizard will help you to create a standard  CD Cover "
                                             "that then you'll be able to edit with the standard "
                                             "Mivora interface."),
                              this);
    GroupBox1 = new QGroupBox(QCoreApplication::translate("WizardPages", "CD Titles, Author and Tracks"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    txtCDTitle = Edit("txtCDTitle", GroupBox1);
    btnTitleFont = makeFontButton(QStringLiteral("btnTitleFont"), QCoreApplication::translate("WizardPages", "Set font for the CD Title"));
    txtCDAuthor = Edit("txtCDAuthor", GroupBox1);
    btnAuthorFont = makeFontButton(QStringLiteral("btnAuthorFont"), QCoreApplication::translate("WizardPages", "Set font for the CD Author"));
    txtCDTracks = new QPlainTextEdit(GroupBox1);
    txtCDTracks->setObjectName(QStringLiteral("txtCDTracks"));
    txtCDTracks->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtCDTracks->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtCDTracks->setTabChangesFocus(true);
    btnTracksFont = makeFontButton(QStringLiteral("btnTracksFont"), QCoreApplication::translate("WizardPages", "Set font for the CD Tracks"));
    btnImport = makeButton(QStringLiteral("btnImport"), QCoreApplication::translate("WizardPages", "Import..."));
    btnImport->setToolTip(QCoreApplication::translate("WizardPages", "Fill the track list from a CUE sheet, a playlist or audio files"));
    chkNumberTracks = new QCheckBox(QCoreApplication::translate("WizardPages", "Number"), GroupBox1);
    chkNumberTracks->setObjectName(QStringLiteral("chkNumberTracks"));
    chkNumberTracks->setToolTip(QCoreApplication::translate("WizardPages", "Number the imported tracks (\"01. Title\")"));
    chkAppendLengths = new QCheckBox(QCoreApplication::translate("WizardPages", "Lengths"), GroupBox1);
    chkAppendLengths->setObjectName(QStringLiteral("chkAppendLengths"));
    chkAppendLengths->setToolTip(QCoreApplication::translate("WizardPages", "Append the track lengths where they are known (\"3:45\")"));
    btnCancel = makeButton(QStringLiteral("btnCancel"), QCoreApplication::translate("WizardPages", "&Cancel"));
    btnNext = makeButton(QStringLiteral("btnNext"), QCoreApplication::translate("WizardPages", "&Next >"));

    auto *grid = new QGridLayout(GroupBox1);
    grid->addWidget(new QLabel(QCoreApplication::translate("WizardPages", "Please insert here the CD title:"), GroupBox1), 0, 0, 1, 2);
    grid->addWidget(txtCDTitle, 1, 0);
    grid->addWidget(btnTitleFont, 1, 1);
    grid->addWidget(new QLabel(QCoreApplication::translate("WizardPages", "Please insert here the CD author:"), GroupBox1), 2, 0, 1, 2);
    grid->addWidget(txtCDAuthor, 3, 0);
    grid->addWidget(btnAuthorFont, 3, 1);
    grid->addWidget(new QLabel(QCoreApplication::translate("WizardPages", "Please insert here the CD tracks: (one for each line)"), GroupBox1),
                    4, 0, 1, 2);
    grid->addWidget(txtCDTracks, 5, 0, 4, 1);
    grid->addWidget(btnTracksFont, 5, 1);
    auto *importColumn = new QVBoxLayout;
    importColumn->addWidget(btnImport);
    importColumn->addWidget(chkNumberTracks);
    importColumn->addWidget(chkAppendLengths);
    importColumn->addStretch(1);
    grid->addLayout(importColumn, 6, 1, 3, 1);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(8, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblWizard);
    layout->addWidget(GroupBox1, 1);
    layout->addLayout(ButtonRow({btnCancel, btnNext}));

    enterMovesFocus(txtCDTitle, txtCDAuthor);
    enterMovesFocus(txtCDAuthor, txtCDTracks);
    setTabOrder(txtCDTitle, txtCDAuthor);
    setTabOrder(txtCDAuthor, txtCDTracks);
}

TfrmWizard2::TfrmWizard2(QWidget *parent)
    : TWizardPage(QCoreApplication::translate("WizardPages", "Mivora Wizard (2/3)"), parent)
{
    setObjectName(QStringLiteral("frmWizard2"));
    grpSpines = new QGroupBox(QCoreApplication::translate("WizardPages", "CD spines and infos"), this);
    grpSpines->setObjectName(QStringLiteral("grpSpines"));
    txtLeftSpine = Edit("txtLeftSpine", grpSpines);
    btnLeftSpineFont = makeFontButton(QStringLiteral("btnLeftSpineFont"), QCoreApplication::translate("WizardPages", "Set font for the left spine"));
    txtRightSpine = Edit("txtRightSpine", grpSpines);
    btnRightSpineFont = makeFontButton(QStringLiteral("btnRightSpineFont"), QCoreApplication::translate("WizardPages", "Set font for the right spine"));
    txtInfo = Edit("txtInfo", grpSpines);
    btnInfosFont = makeFontButton(QStringLiteral("btnInfosFont"), QCoreApplication::translate("WizardPages", "Set font for the CD informations"));

    auto *spines = new QGridLayout(grpSpines);
    spines->setVerticalSpacing(2);
    spines->addWidget(new QLabel(QCoreApplication::translate("WizardPages", "Please insert here the text for the left spine:"), grpSpines), 0, 0, 1, 2);
    spines->addWidget(txtLeftSpine, 1, 0);
    spines->addWidget(btnLeftSpineFont, 1, 1);
    spines->addWidget(new QLabel(QCoreApplication::translate("WizardPages", "Please insert here the text for the right spine:"), grpSpines), 2, 0, 1, 2);
    spines->addWidget(txtRightSpine, 3, 0);
    spines->addWidget(btnRightSpineFont, 3, 1);
    auto *infoLabel = new QLabel(QCoreApplication::translate("WizardPages", "Please insert here the informations on the CD "
                                                "(copyright, year of release...):"),
                                 grpSpines);
    infoLabel->setWordWrap(true);
    spines->addWidget(infoLabel, 4, 0, 1, 2);
    spines->addWidget(txtInfo, 5, 0);
    spines->addWidget(btnInfosFont, 5, 1);

    grpImage = new QGroupBox(QCoreApplication::translate("WizardPages", "Images"), this);
    grpImage->setObjectName(QStringLiteral("grpImage"));
    auto *images = new QGridLayout(grpImage);
    images->setVerticalSpacing(2);
    images->addWidget(new QLabel(QCoreApplication::translate("WizardPages", "Insert a background picture for:"), grpImage), 0, 0, 1, 3);
    struct Row
    {
        const char *edit;
        const char *button;
        const char *label;
        const char *hint;
        QLineEdit **editOut;
        QPushButton **buttonOut;
    };
    const Row rows[] = {
        {"txtImageFront", "btnImageFront", QT_TRANSLATE_NOOP("WizardPages", "the front cover"), QT_TRANSLATE_NOOP("WizardPages", "Insert an image on the front cover"),
         &txtImageFront, &btnImageFront},
        {"txtImageInside", "btnImageInside", QT_TRANSLATE_NOOP("WizardPages", "the inside cover"), QT_TRANSLATE_NOOP("WizardPages", "Insert an image on the inside cover"),
         &txtImageInside, &btnImageInside},
        {"txtImageBack", "btnImageBack", QT_TRANSLATE_NOOP("WizardPages", "the back cover"), QT_TRANSLATE_NOOP("WizardPages", "Insert an image on the back cover"),
         &txtImageBack, &btnImageBack},
    };
    int r = 1;
    for (const Row &row : rows) {
        QLineEdit *edit = Edit(row.edit, grpImage);
        edit->setReadOnly(true);
        QPushButton *button = makeButton(QLatin1String(row.button), QStringLiteral("..."));
        button->setToolTip(QCoreApplication::translate("WizardPages", row.hint));
        button->setStatusTip(QCoreApplication::translate("WizardPages", row.hint));
        button->setFixedWidth(28);
        images->addWidget(RedBoldLabel(QCoreApplication::translate("WizardPages", row.label), grpImage), r, 0);
        images->addWidget(edit, r, 1);
        images->addWidget(button, r, 2);
        *row.editOut = edit;
        *row.buttonOut = button;
        ++r;
    }
    images->setColumnStretch(1, 1);

    btnCancel = makeButton(QStringLiteral("btnCancel"), QCoreApplication::translate("WizardPages", "&Cancel"));
    btnPrevious = makeButton(QStringLiteral("btnPrevious"), QCoreApplication::translate("WizardPages", "< &Previous"));
    btnNext = makeButton(QStringLiteral("btnNext"), QCoreApplication::translate("WizardPages", "&Next >"));

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(2);
    layout->setContentsMargins(9, 6, 9, 6);
    layout->addWidget(grpSpines);
    layout->addWidget(grpImage);
    layout->addStretch(1);
    layout->addLayout(ButtonRow({btnCancel, btnPrevious, btnNext}));

    enterMovesFocus(txtLeftSpine, txtRightSpine);
    enterMovesFocus(txtRightSpine, txtInfo);
    enterMovesFocus(txtInfo, txtInfo);
}

TfrmWizard3::TfrmWizard3(QWidget *parent)
    : TWizardPage(QCoreApplication::translate("WizardPages", "Mivora Wizard (3/3)"), parent)
{
    setObjectName(QStringLiteral("frmWizard3"));
    grpImage = new QGroupBox(QCoreApplication::translate("WizardPages", "Layout"), this);
    grpImage->setObjectName(QStringLiteral("grpImage"));
    lblCDTracks = new QLabel(QCoreApplication::translate("WizardPages", "Place the tracks titles on"), grpImage);
    lblCDTracks->setObjectName(QStringLiteral("lblCDTracks"));
    chkTitlesInsideCover = new QCheckBox(QCoreApplication::translate("WizardPages", "Inside cover"), grpImage);
    chkTitlesInsideCover->setObjectName(QStringLiteral("chkTitlesInsideCover"));
    chkTitlesBackCover = new QCheckBox(QCoreApplication::translate("WizardPages", "Back cover"), grpImage);
    chkTitlesBackCover->setObjectName(QStringLiteral("chkTitlesBackCover"));
    lblCDInfos = new QLabel(QCoreApplication::translate("WizardPages", "Place the CD informations on"), grpImage);
    lblCDInfos->setObjectName(QStringLiteral("lblCDInfos"));
    chkInfoInsideCOver = new QCheckBox(QCoreApplication::translate("WizardPages", "Inside cover"), grpImage);
    chkInfoInsideCOver->setObjectName(QStringLiteral("chkInfoInsideCOver"));
    chkInfoBackCover = new QCheckBox(QCoreApplication::translate("WizardPages", "Back cover"), grpImage);
    chkInfoBackCover->setObjectName(QStringLiteral("chkInfoBackCover"));
    for (QCheckBox *c : {chkTitlesInsideCover, chkTitlesBackCover, chkInfoInsideCOver, chkInfoBackCover})
        c->setChecked(true);

    auto *grid = new QGridLayout(grpImage);
    grid->addWidget(lblCDTracks, 0, 0);
    grid->addWidget(chkTitlesInsideCover, 0, 1);
    grid->addWidget(chkTitlesBackCover, 0, 2);
    grid->addWidget(lblCDInfos, 1, 0);
    grid->addWidget(chkInfoInsideCOver, 1, 1);
    grid->addWidget(chkInfoBackCover, 1, 2);
    chkDiscLabel = new QCheckBox(QCoreApplication::translate("WizardPages", "Place the title and author on the CD label"), grpImage);
    chkDiscLabel->setObjectName(QStringLiteral("chkDiscLabel"));
    grid->addWidget(chkDiscLabel, 2, 0, 1, 3);

    lblWizard = NavyBoldLabel(QCoreApplication::translate("WizardPages", "We have finished, now you can adjust  the cover that "
                                             "you've just created by clicking and dragging on the "
                                             "various elements."),
                              this);
    btnCancel = makeButton(QStringLiteral("btnCancel"), QCoreApplication::translate("WizardPages", "&Cancel"));
    Button1 = makeButton(QStringLiteral("Button1"), QCoreApplication::translate("WizardPages", "< &Previous"));
    btnFinish = makeButton(QStringLiteral("btnFinish"), QCoreApplication::translate("WizardPages", "&Finish"));
    QFont bold = btnFinish->font();
    bold.setBold(true);
    btnFinish->setFont(bold);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grpImage);
    layout->addStretch(1);
    layout->addWidget(lblWizard);
    layout->addStretch(1);
    layout->addLayout(ButtonRow({btnCancel, Button1, btnFinish}));
}

QString WizardPictureFilter()
{
    // Every format the editor reads, as its own picture dialog offers them.
    return PictureDialogFilter();
}
