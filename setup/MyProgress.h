#pragma once
// The progress window of long steps: borderless, a centred title and two bars, pBar1 for the
// items of a pass and pBar2 for the steps within one item. It has no handlers; whoever runs the
// work creates it, shows it without waiting, drives its bars and frees it.
#include "platform/forms/Form.h"

class QLabel;
class QProgressBar;

namespace lg {

class TfrmProgress : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmProgress(QWidget* parent = nullptr);

    QLabel* lblTitle;
    QProgressBar *pBar1, *pBar2;

    // Sets a bar and lets the screen catch up.
    void SetBar(QProgressBar* bar, int position, int maximum = -1);
};

inline TfrmProgress* frmProgress = nullptr;

// Shows frmProgress (made when it is not there) with the title; ends it again.
TfrmProgress* ShowProgressWindow(const QString& title);
void FreeProgressWindow();

}  // namespace lg
