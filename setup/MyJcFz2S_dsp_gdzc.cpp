#include "setup/MyJcFz2S_dsp_gdzc.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "core/MyDBUtils.h"
#include "core/MyNumbers.h"
#include "platform/db/Dataset.h"
#include "platform/forms/Controls.h"

namespace lg {

QStringList DspGdzcLines(plat::Dataset* q, qint64 id) {
    if (!q || !q->Locate("id", id))
        return {" 该固定资产尚未发生业务、或尚未录入初始余额，",
                "●账套启用时，初始数量应在[基础设置-初始余额输入]中录入，", "●平时数量的增减，应在输入凭证时录入，",
                "●计提折旧时，折旧额＝", "　截至计提折旧年月时的盘存数量×每计量单位的月折旧额"};
    auto v = [q](const char* f) { return Format12_2n(RoundTo(q->AsFloat(f), kAmountPlaces)); };
    return {"● 数　　量 ＝" + v("gdzcSL"), "● 单　　价 ＝" + v("gdzcDJ"), "● 总　原值 ＝" + v("gdzcJE"),
            "● 累计折旧 ＝" + v("ljzjJE"), "● 净　　值 ＝" + v("netValue")};
}

TfrmJcFz2S_dsp_gdzc::TfrmJcFz2S_dsp_gdzc(QWidget* parent) : plat::Form(parent) {
    setObjectName("frmJcFz2S_dsp_gdzc");
    SetCaption("固定资产信息");
    resize(460, 260);
    lblEsc = new QLabel("ESC 退出", this);
    lblEsc->setObjectName("lblEsc");
    lblCaption = new QLabel(this);
    lblCaption->setObjectName("lblCaption");
    QPalette p = lblCaption->palette();
    p.setColor(QPalette::WindowText, QColor(0, 128, 0));
    lblCaption->setPalette(p);
    Memo1 = plat::ReadOnlyMemo(this, "Memo1", 420, 160);
    auto* all = new QVBoxLayout(this);
    all->addWidget(lblEsc);
    all->addWidget(lblCaption);
    all->addWidget(Memo1, 1);
    SetEscapeCancels();
}

TfrmJcFz2S_dsp_gdzc::~TfrmJcFz2S_dsp_gdzc() {
    if (frmJcFz2S_dsp_gdzc == this) frmJcFz2S_dsp_gdzc = nullptr;
}

void TfrmJcFz2S_dsp_gdzc::FormShow() {
    lblCaption->setText("截至" + DspGdzcYear + "年" + DspGdzcMonth + "月，[ " + DspGdzcName + " ]的信息如下：");
    Query q;
    OpenQuery(q, DspGdzcDbName, "select * from gdzc_pcb where (gdzcJE>0) and (netValue>0)", DspGdzcYear, DspGdzcMonth,
              "0");
    Memo1->setPlainText(DspGdzcLines(q.get(), DspGdzcId.toLongLong()).join("\n"));
}

}  // namespace lg
