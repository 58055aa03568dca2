#pragma once

#include <QWidget>

class QLabel;

// The welcome window frmSplash: stands over the disabled main window at start-up until
// the user clicks it (anywhere: background, picture or text).
class TfrmSplash : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmSplash(QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
};

// The about box frmAboutBox: hides when a mouse button is released over its own
// background, when it loses activation, or on Escape, Enter or Space.
class TfrmAboutBox : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmAboutBox(QWidget *parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
};

// Places a window in the middle of its screen's available area.
void CentreOnScreen(QWidget *window);
