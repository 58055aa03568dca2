#include "editor/UserTabs.h"

#include <QEvent>
#include <QScopedValueRollback>
#include <QTabBar>

class UserTabBar : public QTabBar
{
public:
    using QTabBar::QTabBar;
    bool inUserInput = false;

protected:
    bool event(QEvent *event) override
    {
        const QScopedValueRollback<bool> during(
            inUserInput, inUserInput || event->isInputEvent() || event->type() == QEvent::Shortcut);
        return QTabBar::event(event);
    }
};

UserTabs::UserTabs(QWidget *parent)
    : QTabWidget(parent), m_bar(new UserTabBar(this))
{
    setTabBar(m_bar);
    // Watched on the change itself: the tab bar reports a click with any button and off
    // the tabs too, which would deselect without a change of page.
    connect(this, &QTabWidget::currentChanged, this, [this](int index) {
        if (userChanging())
            emit userChangedPage(index);
    });
}

bool UserTabs::userChanging() const
{
    return m_inKey || m_bar->inUserInput;
}

void UserTabs::keyPressEvent(QKeyEvent *event)
{
    const QScopedValueRollback<bool> during(m_inKey, true);
    QTabWidget::keyPressEvent(event);
}
