#include "printing/PreflightDialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/CommandGuard.h"

QString PreflightSummary(std::size_t count)
{
    if (count == 0)
        return QCoreApplication::translate("PreflightDialog", "Nothing found: the covers will print as they are laid out.");
    if (count == 1)
        return QCoreApplication::translate("PreflightDialog", "One thing may not come out as it should:");
    return QCoreApplication::translate("PreflightDialog", "%1 things may not come out as they should:").arg(count);
}

TfrmPreflight::TfrmPreflight(Mode mode, QWidget *parent) : QDialog(parent), m_mode(mode)
{
    setObjectName(mode == PrintMode ? QStringLiteral("frmPreflightPrint") : QStringLiteral("frmPreflight"));
    setWindowTitle(QCoreApplication::translate("PreflightDialog", "Check cover"));
    setModal(mode == PrintMode);
    auto *layout = new QVBoxLayout(this);
    lblSummary = new QLabel(this);
    lblSummary->setObjectName(QStringLiteral("lblSummary"));
    lblSummary->setWordWrap(true);
    layout->addWidget(lblSummary);
    lstProblems = new QListWidget(this);
    lstProblems->setObjectName(QStringLiteral("lstProblems"));
    lstProblems->setWordWrap(true);
    lstProblems->setUniformItemSizes(false);
    layout->addWidget(lstProblems, 1);
    auto *buttons = new QDialogButtonBox(this);
    if (mode == PrintMode) {
        btnPrintAnyway = buttons->addButton(QCoreApplication::translate("PreflightDialog", "Print anyway"), QDialogButtonBox::AcceptRole);
        btnPrintAnyway->setObjectName(QStringLiteral("btnPrintAnyway"));
        btnClose = buttons->addButton(QCoreApplication::translate("PreflightDialog", "Cancel"), QDialogButtonBox::RejectRole);
        btnClose->setDefault(true);
    } else {
        btnCheckAgain = buttons->addButton(QCoreApplication::translate("PreflightDialog", "Check again"), QDialogButtonBox::ActionRole);
        btnCheckAgain->setObjectName(QStringLiteral("btnCheckAgain"));
        btnClose = buttons->addButton(QCoreApplication::translate("PreflightDialog", "Close"), QDialogButtonBox::RejectRole);
        connect(btnCheckAgain, &QPushButton::clicked, this, Guarded(this, [this] { btnCheckAgainClick(); }));
    }
    btnClose->setObjectName(QStringLiteral("btnClose"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Lines select by click and by Enter.
    connect(lstProblems, &QListWidget::itemClicked, this,
            Guarded(this, [this](QListWidgetItem *item) { lstProblemsClick(item); }));
    connect(lstProblems, &QListWidget::itemActivated, this,
            Guarded(this, [this](QListWidgetItem *item) { lstProblemsClick(item); }));
    resize(480, 260);
}

void TfrmPreflight::setProblems(const std::vector<TPreflightProblem> &problems)
{
    m_problems = problems;
    lblSummary->setText(PreflightSummary(problems.size()));
    lstProblems->clear();
    for (std::size_t k = 0; k < problems.size(); ++k) {
        auto *item = new QListWidgetItem(problems[k].message, lstProblems);
        // The message text does not name the slot, so the row carries its index. It stays right
        // because m_problems and the rows are replaced together.
        item->setData(Qt::UserRole, int(k));
        item->setToolTip(problems[k].message);
    }
    lstProblems->setVisible(!problems.empty());
}

void TfrmPreflight::lstProblemsClick(QListWidgetItem *item)
{
    if (!item || !selectElement)
        return;
    const int k = item->data(Qt::UserRole).toInt();
    if (k < 0 || std::size_t(k) >= m_problems.size())
        return;
    const TPreflightProblem &problem = m_problems[std::size_t(k)];
    selectElement(problem.element, problem.slot, problem.cover);
}

void TfrmPreflight::btnCheckAgainClick()
{
    // The new list is complete before setProblems starts, so if recheck throws, the old lines
    // stay.
    if (recheck)
        setProblems(recheck());
}
