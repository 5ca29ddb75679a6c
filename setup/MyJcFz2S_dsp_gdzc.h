#pragma once
// The pop-up TfrmJcFz2S_dsp_gdzc of the fixed-asset grid: one asset's quantity, unit price, cost,
// accumulated depreciation and net value at the booking month (saved query gdzc_pcb).
#include <QString>
#include <QStringList>

#include "platform/forms/Form.h"

class QLabel;
class QPlainTextEdit;

namespace plat {
class Dataset;
}

namespace lg {

class TfrmJcFz2S_dsp_gdzc;

inline TfrmJcFz2S_dsp_gdzc* frmJcFz2S_dsp_gdzc = nullptr;
// Set by the grid window before it shows the pop-up.
inline QString DspGdzcDbName;
inline QString DspGdzcYear, DspGdzcMonth;
inline QString DspGdzcName;
inline QString DspGdzcId;

// The memo of the asset: its figures from the rows of gdzc_pcb with a cost and a net value, or
// the explanation when it has none there.
QStringList DspGdzcLines(plat::Dataset* q, qint64 id);

class TfrmJcFz2S_dsp_gdzc : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmJcFz2S_dsp_gdzc(QWidget* parent = nullptr);
    ~TfrmJcFz2S_dsp_gdzc() override;

    QLabel* lblEsc;
    QLabel* lblCaption;
    QPlainTextEdit* Memo1;

protected:
    void FormShow() override;
};

}  // namespace lg
