#!/usr/bin/python3
"""The output windows over the vouchers entered: the voucher list, a general and a detail
ledger, the account summary; one exported to a workbook and one printed to a PDF file."""

import os
import re
import sys

import openpyxl

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import road  # noqa: E402
import walk_set  # noqa: E402
import walk_vouchers  # noqa: E402
from road import check  # noqa: E402


def set_and_year(w):
    """The set from the window's list of sets, where the focus starts, and the year after it,
    which opens at today's."""
    w.key("Down")
    w.key("Tab", "End", "BackSpace", "BackSpace", "BackSpace", "BackSpace")
    w.type("2024")


def exported(w, name):
    """The export's folder typed into its dialog; the workbook written there."""
    out = os.path.join(w.root, "out")
    os.makedirs(out, exist_ok=True)
    w.shown("folder", "QFileDialog")
    w.type(out)  # into the folder's name, where the dialog opens
    w.key("Return")
    w.closed(out, active=False)
    w.message("^导出完毕！")
    return openpyxl.load_workbook(os.path.join(out, name))


def voucher_list(w):
    w.main_item(4, 1)
    win = w.shown("modal", "lg::TfrmScPz1")
    set_and_year(w)
    w.click_from_bottom(win.wid, 234, 38, from_right=True)  # 查询
    w.click_from_bottom(win.wid, 63, 38, from_right=True)  # 导出到Excel
    book = exported(w, "road_凭证一览表.xlsx")
    cells = [c for row in book.worksheets[0].iter_rows(values_only=True) for c in row if c not in (None, "")]
    for want in ("Sales", "Credit", "Road Buyer", "库存现金", 800, 5000):
        check(want in cells, "the exported voucher list lacks %r: %r" % (want, cells))
    return win


def print_vouchers(w, win):
    # Back to the conditions page, its 打印凭证.
    w.click(win.wid, 62, 25)
    w.click_from_bottom(win.wid, 148, 38, from_right=True)
    ps = w.shown("modal", "lg::TfrmPrintSet2")
    w.key("Tab")  # from the year to the month, its text selected
    w.type("1")
    w.key("Tab")  # the vouchers from 1 to 2
    w.type("1")
    w.key("Tab")
    w.type("2")
    w.click_from_bottom(ps.wid, 224, 25, from_right=True)  # 打印
    w.question("^电脑未安装打印机，无法打印！", active=False)
    w.shown("savefile", "QFileDialog")
    pdf = os.path.join(w.root, "out", "vouchers.pdf")
    w.key("ctrl+a")
    w.type(pdf)
    w.key("Return")
    w.closed(pdf, active=False)
    w.closed("1", active=False)
    w.message("^凭证已输出到 PDF 文件：" + re.escape(pdf) + "$")
    text = w.pdf_text(pdf)
    for want in ("凭证号：1", "凭证号：2", "Road Trading Co", "Sales", "Credit", "库存现金", "Road Customers", "800.00",
                 "5,000.00"):
        check(want in text, "the printed vouchers lack %r:\n%s" % (want, text))
    w.click_from_bottom(win.wid, 63, 38, from_right=True)  # 退出
    w.closed()


def general_ledger(w):
    w.main_item(4, 5)
    zz = w.shown("modal", "lg::TfrmScZz2")
    set_and_year(w)
    w.key("Tab")
    w.click(zz.wid, 70, 193)  # the first account of the list: 1001 库存现金
    w.click_from_bottom(zz.wid, 138, 26, from_right=True)  # 导出到Excel
    book = exported(w, "road_总分类账_1001库存现金.xlsx")
    rows = [[c for c in row if c not in (None, "")] for row in book.worksheets[0].iter_rows(values_only=True)]
    # The grid's export writes its amounts as the text shown.
    sale = [r for r in rows if "Sales" in r]
    check(len(sale) == 1 and any(str(c) in ("800", "800.0", "800.00") for c in sale[0]),
          "the exported general ledger lacks the sale: %r" % rows)
    w.click_from_bottom(zz.wid, 50, 26, from_right=True)  # 退出
    w.closed()


def detail_ledger(w):
    w.main_item(4, 6)
    mx = w.shown("modal", "lg::TfrmScMxAndFz")
    set_and_year(w)
    w.key("Tab")
    w.click(mx.wid, 96, 163)  # the accounts' filter
    w.type("1122001")
    w.key("Return", "space")  # on to 过滤, and on it
    w.click(mx.wid, 70, 193)  # the account found
    w.click_from_bottom(mx.wid, 50, 26, from_right=True)  # 退出
    w.closed()


def account_summary(w):
    w.main_item(4, 3)
    jd = w.shown("modal", "lg::TfrmScJd2")
    w.key("End", "BackSpace", "BackSpace", "BackSpace", "BackSpace")
    w.type("2024")
    w.click(jd.wid, 30, 130)  # the set, which shows its summary for the time
    w.click_from_bottom(jd.wid, 52, 25, from_right=True)  # 退出
    w.closed()


def body(w):
    road.log_in_shipped(w)
    walk_set.create_set(w)
    walk_set.add_accounts(w)
    walk_vouchers.open_entry(w)
    walk_vouchers.voucher1(w)
    walk_vouchers.voucher2(w)
    w.key("alt+z")  # 退出Z
    w.closed()
    win = voucher_list(w)
    print_vouchers(w, win)
    general_ledger(w)
    detail_ledger(w)
    account_summary(w)


if __name__ == "__main__":
    road.run("outputs", body)
