#pragma once
// TVoortgangForm: a small progress window while a new company's folder is
// filled. No caption buttons, centred, above the other windows; one bar
// across its bottom. It frees itself when it closes.
//
//   auto *v = new TVoortgangForm(this);
//   v->InitForm(QStringLiteral("Initialiseren database"), 126);
//   v->show(); v->repaint();
//   ... v->IncProgress(); ...
//   v->close();

#include "platform/controls/form.h"

class QProgressBar;

class TVoortgangForm : public controls::Form {
    Q_OBJECT
public:
    explicit TVoortgangForm(QWidget *owner = nullptr);

    // Sets the caption and calls InitProgress(maximum).
    void InitForm(const QString &caption, int maximum);
    // The bar from 0 to maximum, at 0.
    void InitProgress(int maximum);
    // One step on; beyond the maximum the bar stays full.
    void IncProgress();

    QProgressBar *ProgressBar = nullptr;
};

extern controls::FormVariable<TVoortgangForm> VoortgangForm;
