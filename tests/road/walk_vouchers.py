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


def line_pair(w, summary, debit_code, amount, credit_code, credit=None):
    """A voucher of two lines from its summary cell: a debit line, and a credit line that is
    typed (credit) or balanced with Space."""
    w.type(summary)
    w.key("Return")
    w.type(debit_code)
    w.key("Return", "Return")  # the account by its code, past 辅助科目
    w.type(amount)
    w.key("Return", "Return", "Return")  # to 贷方金额, a new line, its 会计科目
    w.type(credit_code)
    w.key("Return", "Return", "Return")  # the account by its code, past 辅助科目 and 借方金额
    if credit is None:
        w.key("space")
    else:
        w.type(credit)
    w.key("alt+s")


def voucher3_refused(w):
    new_voucher(w, "7")
    line_pair(w, "Deposit", "1002", "300", "1001", credit="290")
    w.message("借贷方不平衡")
    w.key("alt+q")  # 放弃Q
    w.question("^确实要放弃吗？$")


def modify_shown(w):
    """The voucher on screen: its first summary shortened with Backspace, saved again."""
    w.key("alt+m")  # 修改本笔M: the first summary is current
    w.key("F2", "End", "BackSpace", "Return")
    # Enter in a stored summary brings its own one-time hint.
    w.message("^如果要保存常用的 \\[摘要\\]")
    w.key("alt+s")
    w.message("^保存成功！$")


def voucher_deleted(w, pz):
    new_voucher(w, "8")
    line_pair(w, "Deposit", "1002", "200", "1001")
    w.message("^保存成功！$")
    w.click_from_bottom(pz.wid, 653, 26, from_right=True)  # 删除本笔
    w.question("^确实要删除本笔凭证吗？$", active=False)
    w.message("^删除完毕！$")


def vouchers_after(w):
    # A summary with spaces in it: Space is a character of the summary, not a key of the grid.
    new_voucher(w, "9")
    line_pair(w, "bank fee paid", "5602006", "50", "1002")
    w.message("^保存成功！$")
    new_voucher(w, "10")
    line_pair(w, "Cash", "1002", "1000", "1001")
    w.message("^保存成功！$")


def check_vouchers(w):
    rows = w.rows("lg1.mdb", "select day, pzh, XhInPzh, zy, kjdm, f.mc, jfje, dfje from pzGL p "
                  "left join fzkmGL f on f.id = p.fzdm1 order by pzh, XhInPzh")
    want = [
        (5, 1, 1, "Sale", "1001", None, 800.0, 0.0),
        (5, 1, 2, "Sales", "5001", None, 0.0, 800.0),
        (6, 2, 1, "Credit", "1122001", "Road Buyer", 5000.0, 0.0),
        (6, 2, 2, "Credit", "5001", None, 0.0, 5000.0),
        # A new voucher takes the number after the one on screen: the refused voucher left
        # number 3 unused, and the deleted one number 4.
        (9, 5, 1, "bank fee paid", "5602006", None, 50.0, 0.0),
        (9, 5, 2, "bank fee paid", "1002", None, 0.0, 50.0),
        (10, 6, 1, "Cash", "1002", None, 1000.0, 0.0),
        (10, 6, 2, "Cash", "1001", None, 0.0, 1000.0),
    ]
    check(rows == want, "the stored voucher lines:\n%r\nwanted\n%r" % (rows, want))


def body(w):
    road.log_in_shipped(w)
    walk_set.create_set(w)
    walk_set.add_accounts(w)
    pz = open_entry(w)
    voucher1(w)
    modify_shown(w)
    voucher2(w)
    voucher3_refused(w)
    voucher_deleted(w, pz)
    vouchers_after(w)
    check_vouchers(w)


if __name__ == "__main__":
    road.run("vouchers", body)
