#!/usr/bin/python3
"""A new account set by keyboard: its name and first month, its organisation, the chart of the
small-enterprise standard; then a detail account and a customer, and opening balances that pass
the full check."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import road  # noqa: E402
from road import check  # noqa: E402


def create_set(w):
    w.main_item(1, 1)
    w.shown("modal", "lg::TfrmZtAdd")
    w.type("road")  # 账套名称
    w.key("Return")
    # Today's year and month stand in the fields: erased, as a person does.
    w.key("End", "BackSpace", "BackSpace", "BackSpace", "BackSpace")
    w.type("2024")  # 启用年
    w.key("Return")
    w.key("End", "BackSpace", "BackSpace")
    w.type("1")  # 启用月
    w.key("Return", "Return")  # on to 下一步, which turns the page
    w.type("Road Trading Co")  # 单位名称
    w.key("Return")
    w.type("Li")  # 单位主管
    w.key("Return")
    w.type("Wang")  # 会计主管
    w.key("Return")
    w.type("Zhao")  # 审核人
    w.key("Return")
    w.type("Sun")  # 记帐人
    w.key("Return", "Return")  # 下一步
    w.key("Down")  # 小企业会计准则（2013）
    w.key("Return", "Return")  # 下一步
    # The focus lands in the page's memo: past 上一步 to 确定.
    w.key("Tab", "Tab", "Return")
    w.message("^创建完成！", active=False)
    w.closed("1")


def add_accounts(w):
    w.main_item(2, 1)
    chart = w.shown("modal", "lg::TfrmJcKjFz")
    # The set from the list of sets.
    w.click(chart.wid, 200, 21)
    w.key("Down", "Return")
    # 增加 under the accounts.
    w.click_from_bottom(chart.wid, 50, 51)
    w.shown("modal", "lg::TfrmJcKm2S")
    w.type("1122001")  # 编码规则 4333
    w.key("Return")
    w.type("Road Customers")
    w.key("Return")
    w.key("Tab", "space")  # 科目类别: 资产
    w.key("Tab", "space")  # 余额方向: 借方
    # Past 货币科目 (否) to 核算属性, and down its columns to 单位.
    w.key("Tab", "Tab", "Down", "Down", "Right", "space")
    w.key("Tab", "space")  # 保存
    w.message("^增加成功！$", active=False)
    w.closed("1")
    # The customer: the kind 单位 under the auxiliary subjects, then its 增加.
    # The subjects' side stands at the window's right edge, whatever the accounts' columns take.
    w.click_from_bottom(chart.wid, 145, 88, from_right=True)
    w.click_from_bottom(chart.wid, 424, 54, from_right=True)
    w.shown("modal", "lg::TfrmJcFz2S")
    # The editor opens on its kinds, at 户头: along to 单位, then the name.
    w.key("Right", "Right", "Right", "Right", "space", "Tab")
    w.type("Road Buyer")
    w.key("alt+s")  # 保存S
    w.message("^保存成功！$")
    w.key("alt+q")  # 退出Q
    w.closed("1")
    w.click_from_bottom(chart.wid, 52, 21, from_right=True)  # 退出
    w.closed()


def balance(w, code, amount, subject=None):
    """From 保存 back to the accounts, the account by its code, its subject by its name, the
    opening balance, saved."""
    w.key("shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab")
    w.type(code)
    w.key("Tab")
    if subject:
        w.type(subject)
    w.key("Tab")
    w.type(amount)
    w.key("Return", "Return", "Return")  # through the second row to 保存, and on it
    w.message("^保存成功！")


def enter_balances(w):
    w.main_item(2, 2)
    ye = w.shown("modal", "lg::TfrmJcYe2")
    w.click(ye.wid, 200, 21)
    w.key("Down", "Return")
    w.key("Tab")  # into the accounts
    w.type("1001")  # 库存现金, found by its code as it is typed
    w.key("Tab", "Tab")  # past the auxiliary subjects to the opening balance
    w.type("10000")
    w.key("Return", "Return", "Return")
    w.message("^保存成功！")
    balance(w, "1122001", "5000.5", "Road")
    balance(w, "3001", "15000.5")
    # From 保存 past the explanation and 一览表显示 to 全面检测.
    w.key("Tab", "Tab", "Tab", "Return")
    w.message("两类科目的金额关系【★★★ 正确 ★★★】")
    w.click_from_bottom(ye.wid, 50, 24, from_right=True)  # 退出
    w.closed()
    rows = w.rows("lg1.mdb", "select y.year, y.month, y.kjdm, f.mc, y.ncJE, y.JE from yeGL y "
                  "left join fzkmGL f on f.id = y.fzdm1 order by y.kjdm, y.fzdm1")
    check(rows == [(2024, 1, "1001", None, 10000.0, 10000.0), (2024, 1, "1122001", "Road Buyer", 5000.5, 5000.5),
                   (2024, 1, "3001", None, 15000.5, 15000.5)], "the opening balances: %r" % rows)


def check_set(w):
    rows = w.rows("lgSys.mdb", "select trim(mc), trim(dbname), beginYear, beginMonth, trim(dwmc), trim(dwsh) from ztGL")
    check(rows == [("road", "lg1.mdb", 2024, 1, "Road Trading Co", "Zhao")], "the set's registry row: %r" % rows)
    rows = w.rows("lg1.mdb", "select mc, lb, fx, sx, mj from kjkmGL where dm = '1122001'")
    check(rows == [("Road Customers", 0, 0, 7, 1)], "the detail account: %r" % rows)
    rows = w.rows("lg1.mdb", "select bh from fzkmGL where mc = 'Road Buyer'")
    check(rows == [(7,)], "the customer: %r" % rows)


def body(w):
    road.log_in_shipped(w)
    create_set(w)
    add_accounts(w)
    check_set(w)
    enter_balances(w)


if __name__ == "__main__":
    road.run("set", body)
