#pragma once
// The table of the accounts that have an attribute, shown from the auxiliary-subject editor on F6.
#include <QString>

#include "core/MyDBUtils.h"
#include "platform/forms/Form.h"

class QLabel;

namespace plat {
class StringGrid;
}

namespace lg {

class RadioGroup;

inline QString JcFz2DspKjDbName;

class TfrmJcFz2DspKj : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmJcFz2DspKj(QWidget* parent = nullptr);

    QLabel* lblEsc;
    RadioGroup* rgOrder;
    plat::StringGrid* sgKm;

    void rgOrderClick();

protected:
    void FormShow() override;
    void FormClose() override;
    bool PreviewKey(QKeyEvent* event) override;

private:
    Query m_list;
};

}  // namespace lg
