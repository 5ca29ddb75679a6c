#pragma once
// The account filter TfrmKjkmFilt ("科目过滤") of the debit/credit/balance overview: a sorted check
// list of the accounts the overview shows, each once; the ticked ones become the overview's row
// filter, and confirming with none ticked shows every row again.
#include <QString>
#include <QStringList>

#include "platform/forms/Form.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace plat {
class Dataset;
}

namespace lg {

class TfrmKjkmFilt;
inline TfrmKjkmFilt* frmKjkmFilt = nullptr;
// True after "确认", false after "放弃".
inline bool KjkmFiltConfirmed = false;

// The longest filter the overview sets, in GBK bytes (a Chinese character counts 2): a filter
// this long or longer is refused.
inline constexpr int kKjkmFilterLimit = 800;

// The entries of the accounts of the rows (as filtered): the code padded with blanks to 20
// characters followed by the name, each code once, in the rows' order.
QStringList KjkmFiltEntries(plat::Dataset& rows, const QString& codeField, const QString& nameField);
// The filter of the ticked entries: "(" + codeField + " = '<code>')" per entry, joined by " or ".
QString KjkmFilterText(const QStringList& ticked, const QString& codeField);
// Whether the filter is short enough to be set.
bool KjkmFilterFits(const QString& filter);

class TfrmKjkmFilt : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmKjkmFilt(QWidget* parent = nullptr);

    QLabel* Label1;
    QListWidget* ChkLstKjkm;
    QLabel* Label2;
    QPushButton* btnYes;
    QPushButton* btnNo;

    // Replaces the entries, none ticked.
    void SetEntries(const QStringList& entries);
    // The ticked entries, in the list's order.
    QStringList Ticked() const;

    void btnYesClick();
    void btnNoClick();
};

}  // namespace lg
