#pragma once
// The two ways of adding detail accounts, shown on the receivables and payables accounts.
#include "platform/forms/Form.h"

class QLabel;
class QPushButton;

namespace lg {

class TfrmJcKjFzHow : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmJcKjFzHow(QWidget* parent = nullptr);

    QLabel* lblWay1;
    QLabel* lblWay2;
    QLabel* lblAdvice;
    QPushButton* btnClose;
};

}  // namespace lg
