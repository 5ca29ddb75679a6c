#pragma once
// The table of the accounts that have an attribute, shown from the auxiliary-subject editor on F6.
#include <QString>

#include "core/MyDBUtils.h"
#include "platform/forms/Form.h"

class QLabel;

namespace plat {
class RadioGroup;
class StringGrid;
}  // namespace plat

namespace lg {

inline QString JcFz2DspKjDbName;

class TfrmJcFz2DspKj : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmJcFz2DspKj(QWidget* parent = nullptr);

    QLabel* lblEsc;
    plat::RadioGroup* rgOrder;
    plat::StringGrid* sgKm;

    void rgOrderClick();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    Query m_list;
};

}  // namespace lg
