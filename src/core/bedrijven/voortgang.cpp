/*
 * Builds a small dialog around one progress bar and moves that bar. InitForm or InitProgress comes
 * before IncProgress, since it sets the maximum at which the steps stop.
 */
#include "core/bedrijven/voortgang.h"

#include <QProgressBar>
#include <QVBoxLayout>

controls::FormVariable<TVoortgangForm> VoortgangForm;

TVoortgangForm::TVoortgangForm(QWidget *owner)
    : controls::Form(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("VoortgangForm"));
    setWindowTitle(QStringLiteral("Aanmaken nieuw bedrijf"));
    resize(320, 60);
    auto *lay = new QVBoxLayout(this);
    lay->addStretch();
    ProgressBar = controls::named<QProgressBar>("ProgressBar1", this);
    ProgressBar->setTextVisible(false);
    lay->addWidget(ProgressBar);
    centreOnScreen();
}

void TVoortgangForm::InitForm(const QString &caption, int maximum)
{
    setWindowTitle(caption);
    InitProgress(maximum);
}

void TVoortgangForm::InitProgress(int maximum)
{
    // With a maximum of 0 Qt shows a busy indicator, and IncProgress has no step to make.
    ProgressBar->setRange(0, maximum);
    ProgressBar->setValue(0);
}

void TVoortgangForm::IncProgress()
{
    if (ProgressBar->value() < ProgressBar->maximum())
        ProgressBar->setValue(ProgressBar->value() + 1);
}
