#pragma once

#include <QTabWidget>

class UserTabBar;

// A page control that tells a change of page the user asked for (tab clicked, keys,
// wheel) from one made in code: only the user's change emits userChangedPage, so that
// showing the page of an element being selected or fitted does not deselect it.
class UserTabs : public QTabWidget
{
    Q_OBJECT
public:
    explicit UserTabs(QWidget *parent = nullptr);
    // True while the user's input is being handled.
    bool userChanging() const;

signals:
    // currentChanged, for a change the user made only.
    void userChangedPage(int index);

protected:
    // Ctrl+Tab and Ctrl+Page Up/Down, also when they come up from a control on a page.
    void keyPressEvent(QKeyEvent *event) override;

private:
    UserTabBar *m_bar;
    bool m_inKey = false;
};
