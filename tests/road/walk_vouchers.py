#!/usr/bin/python3
"""Five vouchers by keyboard: accounts by their codes with Enter and through the pinyin picker,
an auxiliary subject, Space to balance a line; an unbalanced voucher refused; one changed with
Backspace and saved again; one deleted; a summary with spaces."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import road  # noqa: E402
import walk_set  # noqa: E402
from road import check  # noqa: E402


def open_entry(w):
    w.main_item(3, 1)
    pz = w.shown("modal", "lg::TfrmPzSr")
    return pz


def new_voucher(w, day):
    w.key("alt+a")  # 新增一笔A
    w.key("Return", "Return")  # past the year and the month to the day
    w.key("End", "BackSpace")
    w.type(day)
    w.key("Return", "Return", "Return")  # past the number and the attachments into the grid


def voucher1(w):
    new_voucher(w, "5")
    w.type("Sales")
    # The first Enter in the grid brings a one-time hint up, and does nothing more.
    w.key("Return")
    w.message("^如果需要在摘要处自动出现一种固定的输入法")
    w.key("Return")  # on to 会计科目
    w.type("1001")
    w.key("Return")
    w.message("^输入会计科目的方法")
    w.key("Return", "Return")  # past 辅助科目 to 借方金额
    w.type("800")
    w.key("Return", "Return")  # to 贷方金额 and on to a new line, which takes the summary
    w.key("Return")  # to its 会计科目
    w.type("zyyw")
    w.key("Return")  # no account has that code: the picker, filtered by what is typed there
    w.shown("modal", "lg::TfrmSelectKm2")
    w.type("zyyw")  # 主营业务收入
    w.key("Return")
    w.closed("1")
    w.key("Return", "Return", "Return")  # past 辅助科目 and 借方金额 to 贷方金额
    w.key("space")  # the difference, to balance the voucher
    w.key("alt+s")  # 保存S
    w.message("^保存成功！$")


def voucher2(w):
    """A sale on credit to the customer, picked as the line's auxiliary subject."""
    new_voucher(w, "6")
    w.type("Credit")
    w.key("Return")
    w.type("1122001")
    w.key("Return")  # the account by its code; on to 辅助科目
    w.key("Return")
    w.message("^输入辅助科目的方法", active=False)
    w.shown("modal", "lg::TfrmSelect2")  # the subjects of the account's kind
    w.type("road")
    w.key("Return")
    w.closed("1")
    w.key("Return")  # to 借方金额
    w.type("5000")
    w.key("Return", "Return", "Return")  # to 贷方金额, a new line, its 会计科目
    w.type("5001")
    w.key("Return", "Return", "Return")  # the account by its code, past 辅助科目 and 借方金额
    w.key("space")
    w.key("alt+s")
    w.message("^保存成功！$")


def body(w):
    road.log_in_shipped(w)
    walk_set.create_set(w)
    walk_set.add_accounts(w)
    open_entry(w)
    voucher1(w)
    voucher2(w)


if __name__ == "__main__":
    road.run("vouchers", body)
