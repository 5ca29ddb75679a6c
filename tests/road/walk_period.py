#!/usr/bin/python3
"""Period end for the month of the vouchers entered."""

import os
import sys

import openpyxl

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import road  # noqa: E402
import walk_set  # noqa: E402
import walk_vouchers  # noqa: E402
from road import check  # noqa: E402


def period_end(w):
    w.main_item(3, 3)
    qm = w.shown("modal", "lg::TfrmPzQm")
    # The set stands checked and the month is the booking month: 开始.
    w.click_from_bottom(qm.wid, 137, 25, from_right=True)
    w.message("^期末处理已经完成")
    w.click_from_bottom(qm.wid, 51, 25, from_right=True)  # 退出
    w.closed()


def check_period(w):
    rows = w.rows("lg1.mdb", "select pzh, XhInPzh, kjdm, jfje, dfje from pzGL where IsAuto order by pzh, XhInPzh")
    # The month's revenue goes to the year's profit in an automatic voucher after the others.
    check(rows == [(3, 1, "5001", 5800.0, 0.0), (3, 2, "3103", 0.0, 5800.0)], "the transfer voucher: %r" % rows)
    rows = w.rows("lgSys.mdb", "select jzYear, jzMonth from ztGL")
    check(rows == [(2024, 2)], "the booking month after period end: %r" % rows)
    report = os.path.join(w.stage, "报表", "报表_帐套1_202401.xlsx")
    check(os.path.exists(report), "no report workbook for the month")
    sheets = openpyxl.load_workbook(report).sheetnames
    check(len(sheets) >= 2, "the report workbook has the sheets %r" % sheets)


def body(w):
    road.log_in_shipped(w)
    walk_set.create_set(w)
    walk_set.add_accounts(w)
    pz = walk_vouchers.open_entry(w)
    walk_vouchers.voucher1(w)
    walk_vouchers.voucher2(w)
    w.key("alt+z")  # 退出Z
    w.closed()
    period_end(w)
    check_period(w)


if __name__ == "__main__":
    road.run("period", body)
