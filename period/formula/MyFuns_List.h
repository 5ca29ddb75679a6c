#pragma once
// The formula catalogue: one line per formula form of the report formula language, with the
// period it takes, what it fetches, whether it is common and a remark; and the window that shows
// it, sorts it by a column, copies a cell and exports it. It evaluates nothing.
#include <QList>
#include <QString>

#include "platform/forms/Form.h"

class QLabel;
class QPushButton;

namespace plat {
class StringGrid;
}

namespace lg {

// One line of the catalogue.
struct FunsListRow {
    QString name;     // 公式名称, the form as it is written in a cell
    QString time;     // 提取时间
    QString content;  // 提取内容
    bool common = false;
    QString remark;  // 备注
};
// The 118 lines in catalogue order.
const QList<FunsListRow>& FunsCatalogue();

class TfrmFuns_List;
inline TfrmFuns_List* frmFuns_List = nullptr;

class TfrmFuns_List : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmFuns_List(QWidget* parent = nullptr);

    plat::StringGrid* StringGrid1;
    QLabel* lblSort;
    QPushButton* toXLS;

    void FormCreate();
    void FormResize();
    // A button released over the grid at (col, row): the title row sorts by that column; the
    // right button copies the current cell.
    void StringGrid1MouseUp(Qt::MouseButton button, int col, int row);
    void toXLSClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QSize m_createdClient;
};

}  // namespace lg
