#include "app/WelcomeWindow.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>

#include "app/Artwork.h"

namespace {
// Sets the Window role, which is the one autoFillBackground paints with; labels added to the
// window later inherit the palette.
void makeWhite(QWidget *w)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, Qt::white);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

QLabel *pictureLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setPixmap(ProductPicture(240));
    label->setAlignment(Qt::AlignCenter);
    return label;
}
} // namespace

void CentreOnScreen(QWidget *window)
{
    // Falls back to the primary screen; with no screen at all the window stays where it is.
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // The frame size may not include the decorations yet, so the larger of the two sizes is used.
    // On an available area of 1920 x 1040 at the origin, a 300 x 400 window goes to 959 - 150 =
    // 809 and 519 - 200 = 319.
    const QSize size = window->frameGeometry().size().expandedTo(window->size());
    window->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
}

// --- TfrmSplash ------------------------------------------------------------------------

TfrmSplash::TfrmSplash(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(tr("Welcome to Mivora"));
    makeWhite(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    layout->addWidget(pictureLabel(this, "imgProduct"));
    // The sentence names the system the program runs on.
    auto *text = new QLabel(tr("Mivora is a Linux program designed to help  you "
                                "to create quickly and easily cd covers."),
                            this);
    text->setObjectName(QStringLiteral("lblWelcome"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    // The two blanks after "help" are part of the line; keep them on screen.
    text->setTextFormat(Qt::PlainText);
    layout->addWidget(text);
    setFixedWidth(300);
    adjustSize();
}

void TfrmSplash::mousePressEvent(QMouseEvent *event)
{
    // The labels pass their clicks on to here.
    event->accept();
    emit clicked();
}

// The main window waits behind this one: a keyboard user, or one who closes it through
// the window manager, must not be left with a disabled program.
void TfrmSplash::keyPressEvent(QKeyEvent *event)
{
    // Any key counts, even a modifier pressed alone.
    event->accept();
    emit clicked();
}

void TfrmSplash::closeEvent(QCloseEvent *event)
{
    // Qt hides the window after this returns, so clicked() goes out while it is still visible. A
    // receiver that answers a press by calling close() comes through here and gets the signal a
    // second time, so it must bear repeated calls.
    event->accept();
    emit clicked();
}

void TfrmSplash::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    CentreOnScreen(this);
}

// --- TfrmAboutBox ----------------------------------------------------------------------

TfrmAboutBox::TfrmAboutBox(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                          | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmAboutBox"));
    setWindowTitle(tr("About Mivora"));
    makeWhite(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(6);
    layout->addWidget(pictureLabel(this, "imgProduct"));
    const auto addText = [&](const QString &text, const char *name, bool bold = false) {
        auto *label = new QLabel(text, this);
        label->setObjectName(QLatin1String(name));
        label->setAlignment(Qt::AlignCenter);
        // Texts keep their clicks, so that only the background closes the box.
        label->setAttribute(Qt::WA_NoMousePropagation);
        if (bold) {
            QFont f = label->font();
            f.setBold(true);
            f.setPointSizeF(f.pointSizeF() * 1.5);
            label->setFont(f);
        }
        layout->addWidget(label);
    };
    findChild<QLabel *>(QStringLiteral("imgProduct"))->setAttribute(Qt::WA_NoMousePropagation);
    layout->addSpacing(6);
    addText(QStringLiteral("Mivora"), "lblProductName", true);
    addText(tr("Version %1").arg(QCoreApplication::applicationVersion().isEmpty()
                                                 ? QStringLiteral("0.1")
                                                 : QCoreApplication::applicationVersion()),
            "lblVersion");
    addText(tr("Designs and prints the paper inserts of a CD jewel case."), "lblComments");
    addText(QStringLiteral("Copyright \u00a9 Brenik Software"), "lblCopyright");
    adjustSize();
    setFixedSize(size());
}

void TfrmAboutBox::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // Qt sends the release to the widget that was pressed, so a press on the background that ends
    // over a label still arrives here; childAt then finds the label and the box stays open.
    if (!childAt(event->position().toPoint()))
        hide();
}

void TfrmAboutBox::keyPressEvent(QKeyEvent *event)
{
    // It has no button: the keys that close a box with one close it.
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        event->accept();
        hide();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void TfrmAboutBox::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The same event comes when the window gains activation, hence the test of isActiveWindow; the
    // visibility test skips the change that hiding the box itself causes.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow())
        hide();
}

void TfrmAboutBox::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    CentreOnScreen(this);
}
