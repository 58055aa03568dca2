#pragma once

#include <QDialog>

#include <functional>
#include <vector>

#include "printing/Preflight.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The list of what would come out wrong. Shown by "Check cover..." as a small modeless
// window with "Check again", and before a print job as a modal question with
// "Print anyway" and "Cancel". A click on a line selects its element.
class TfrmPreflight : public QDialog
{
    Q_OBJECT
public:
    enum Mode { CheckMode, PrintMode };
    TfrmPreflight(Mode mode, QWidget *parent);

    void setProblems(const std::vector<TPreflightProblem> &problems);
    const std::vector<TPreflightProblem> &problems() const { return m_problems; }

    // Selects the element of a line (kind and slot); unset: lines select nothing.
    std::function<void(TPreflightElement, int slot, quint8 cover)> selectElement;
    // Runs the check anew for "Check again".
    std::function<std::vector<TPreflightProblem>()> recheck;

    QLabel *lblSummary = nullptr;
    QListWidget *lstProblems = nullptr;
    QPushButton *btnPrintAnyway = nullptr; // print mode
    QPushButton *btnCheckAgain = nullptr;  // check mode
    QPushButton *btnClose = nullptr;       // "Close", or "Cancel" in print mode

    void lstProblemsClick(QListWidgetItem *item);
    void btnCheckAgainClick();

private:
    Mode m_mode;
    std::vector<TPreflightProblem> m_problems;
};

// The summary line above the list.
QString PreflightSummary(std::size_t count);
