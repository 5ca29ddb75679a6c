#pragma once
// The item of a ledger window's list that stands for an account code or subject id.
#include <gtest/gtest.h>

#include <QListWidget>

#include "ledgers/MyLedgerFrame.h"

namespace lgtest {

inline QListWidgetItem* FindItem(QListWidget* list, const QString& code) {
    for (int i = 0; i < list->count(); ++i)
        if (lg::ItemCode(list->item(i)) == code) return list->item(i);
    ADD_FAILURE() << "no item " << code.toStdString();
    return nullptr;
}

// The codes (or ids) of a list's items in order.
inline QStringList ItemCodes(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << lg::ItemCode(list->item(i));
    return out;
}

}  // namespace lgtest
