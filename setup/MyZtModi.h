#pragma once
// Account-set information and order (TfrmZtModi, "修改账套信息"): the descriptive columns of a
// set's registry row, and the order key xh of every listed set, set by dragging or by the two
// sorting buttons.
#include <QList>
#include <QString>
#include <QStringList>

#include "core/Check.h"
#include "core/MyDBUtils.h"
#include "platform/forms/Form.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace lg {

// The boxes of the window: caption, registry column, GBK bytes and the hint shown while the box
// has the focus, in box order (Edit0 .. Edit9, Edit11 .. Edit13).
struct ZtInfoField {
    const char* box;
    const char* caption;
    const char* column;
    int bytes;
    const char* hint;
};
const QList<ZtInfoField>& ZtInfoFields();

// Checks and writes the 13 values (in ZtInfoFields order) into set id's row, with the name's
// search codes. The name needs 4 to 20 bytes, the organisation 8 to 50 (the input check shows
// its message, the refusal's is empty), and no other set, hidden and paused ones included, may
// have the name.
Check SaveZtInfo(qint64 id, QStringList values);
// xh of each set by its position in the list: the position padded to 8 digits.
bool SaveZtOrder(const QList<qint64>& ids);
// xh of every set by creation (its id; descending: 999999 - id), or by the pinyin initials of
// its name padded with "0".
bool SortZtByCreation(bool ascending);
bool SortZtByPinyin();

// The direction of the next "按账套创建时间排序": ascending at the start, reversed by each use of
// either sorting button for the rest of the run.
inline bool ZtModiOrderAscending = true;

class TfrmZtModi : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmZtModi(QWidget* parent = nullptr);
    ~TfrmZtModi() override;

    QLabel *lblZT, *lblHint;
    QListWidget* lstZT;
    QList<QLineEdit*> Edits;  // in ZtInfoFields order
    QPushButton *btnSave, *btnOrder1, *btnOrder2, *btnClose;

    void lstZTClick();
    // A drop of item `from` on item `to`: the two change places.
    void lstZTDragDrop(int from, int to);
    void btnSaveClick();
    void btnOrder1Click();
    void btnOrder2Click();

    bool Reordered() const { return m_reordered; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Fill(bool withPaused);
    qint64 m_id = 0;
    QString m_dbFile;
    bool m_reordered = false;  // items were dragged since the window opened or the order was saved
};

inline TfrmZtModi* frmZtModi = nullptr;
inline Query dsZtZtModi;

void RunZtModi();

}  // namespace lg
