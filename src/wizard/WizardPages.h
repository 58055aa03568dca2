#pragma once

#include <QDialog>
#include <QHash>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

// The three pages of the cover wizard: fixed-size windows kept on top of the others,
// centred on the screen, hidden between uses. They hold the controls only; what the
// buttons do is the cover wizard's (CoverWizard.h). Closing a page with the close box
// or Escape emits rejected(), as Cancel does.
class TWizardPage : public QDialog
{
    Q_OBJECT
public:
    static constexpr int PageWidth = 482;
    static constexpr int PageHeight = 348;

    explicit TWizardPage(const QString &caption, QWidget *parent = nullptr);

    // Shows the page centred on the screen, on top, and makes it the active window.
    void showCentred();

signals:
    // The page became the active window.
    void activated();

protected:
    bool event(QEvent *event) override;
    // Enter in 'from' is swallowed and moves the focus to 'to' (which may be 'from').
    void enterMovesFocus(QWidget *from, QWidget *to);
    bool eventFilter(QObject *watched, QEvent *event) override;
    QPushButton *makeButton(const QString &name, const QString &text);
    QToolButton *makeFontButton(const QString &name, const QString &hint);

private:
    QHash<QObject *, QWidget *> m_enterTargets;
};

class TfrmWizard1 : public TWizardPage
{
    Q_OBJECT
public:
    explicit TfrmWizard1(QWidget *parent = nullptr);

    QLabel *lblWizard;
    QGroupBox *GroupBox1;
    QLineEdit *txtCDTitle;
    QToolButton *btnTitleFont;
    QLineEdit *txtCDAuthor;
    QToolButton *btnAuthorFont;
    QPlainTextEdit *txtCDTracks;
    QToolButton *btnTracksFont;
    QPushButton *btnImport;
    QCheckBox *chkNumberTracks;
    QCheckBox *chkAppendLengths;
    QPushButton *btnCancel;
    QPushButton *btnNext;
};

class TfrmWizard2 : public TWizardPage
{
    Q_OBJECT
public:
    explicit TfrmWizard2(QWidget *parent = nullptr);

    QGroupBox *grpSpines;
    QLineEdit *txtLeftSpine;
    QToolButton *btnLeftSpineFont;
    QLineEdit *txtRightSpine;
    QToolButton *btnRightSpineFont;
    QLineEdit *txtInfo;
    QToolButton *btnInfosFont;
    QGroupBox *grpImage;
    QLineEdit *txtImageFront;
    QLineEdit *txtImageInside;
    QLineEdit *txtImageBack;
    QPushButton *btnImageFront;
    QPushButton *btnImageInside;
    QPushButton *btnImageBack;
    QPushButton *btnCancel;
    QPushButton *btnPrevious;
    QPushButton *btnNext;
};

class TfrmWizard3 : public TWizardPage
{
    Q_OBJECT
public:
    explicit TfrmWizard3(QWidget *parent = nullptr);

    QGroupBox *grpImage;
    QLabel *lblCDTracks;
    QCheckBox *chkTitlesInsideCover;
    QCheckBox *chkTitlesBackCover;
    QLabel *lblCDInfos;
    QCheckBox *chkInfoInsideCOver;
    QCheckBox *chkInfoBackCover;
    QCheckBox *chkDiscLabel;
    QLabel *lblWizard;
    QPushButton *btnCancel;
    QPushButton *Button1;
    QPushButton *btnFinish;
};

// The picture filter of the picture buttons.
QString WizardPictureFilter();
