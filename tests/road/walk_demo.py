#!/usr/bin/python3
"""The self-demo watched as a person watches it: from a data root without a demo set, the whole
flow at the fastest speed and without subtitles, then the topical steps one after another, each
started from its label and left alone until it ends; last, an operator without the voucher-entry
right opens the demo window and is still refused voucher entry.

While a step runs, the walk only reads the trace past the windows and boxes the demo opens and
closes; it neither types nor points. What the whole flow made is checked in the demo set's
database and files with LG_ROAD_DEMO_RESULTS=1, or whenever the flow left a demo set behind: the
scripts that make it may still be missing, and then every step ends at its first tick."""

import datetime
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import road  # noqa: E402
from road import check  # noqa: E402

DEMO_SET = "Tarnel财务自演示账套"
NO_DEMO_SET = "^系统中没有演示账套"
RIGHTS_REFUSED = "^对不起！你没有【日常业务--凭证输入】的权限！$"

# The demo window: its inside size, and the left column from the top: the stop button, then the
# fourteen step labels under three teal headers (4 pixels of margin, 2 between the rows).
DEMO_SIZE = (913, 529)
DEMO_STEPS = [1, 2, 11, 12, 13, 14, 15, 16, 17, 31, 32, 33, 34, 39]
HEADERS_BEFORE = (1, 11, 31)
STOP_HEIGHT, HEADER_HEIGHT, STEP_HEIGHT, SPACING, MARGIN = 50, 22, 26, 2, 4
# The estimated seconds of a step at the fastest speed, as the window's duration labels say; the
# walk gives a step four times that.
BASE_SECONDS = {2: 148, 31: 17, 32: 8, 33: 53, 34: 8, 39: 8}

# What the demo sets and enters (the demo's own tables).
KM_ATTRIBUTES = [("1001", 1), ("1002", 1), ("1122", 7), ("1221", 7), ("2202", 7), ("2241", 7), ("1405", 4),
                 ("5001", 4)]
# The auxiliary subjects with the bh their kind is stored with: 户头 1, 实物 3, 单位 7.
AUX_SUBJECTS = [("现金库", 1), ("张三", 7), ("茅台酒", 3), ("建行城西支行", 1), ("中华烟", 3), ("甲公司", 7),
                ("五粮液", 3), ("乙公司", 7), ("中行城东分理处", 1), ("丙公司", 7)]
# pzh, XhInPzh, summary, account, auxiliary subject, debit, credit, debit quantity, credit quantity
VOUCHER_LINES = [
    (1, 1, "提现", "1001", "现金库", 30000.0, 0.0, 0.0, 0.0),
    (1, 2, "提现", "1002", "中行城东分理处", 0.0, 30000.0, 0.0, 0.0),
    (2, 1, "购入", "1405", "茅台酒", 550000.0, 0.0, 1000.0, 0.0),
    (2, 2, "购入", "1405", "五粮液", 700000.0, 0.0, 2000.0, 0.0),
    (2, 3, "购入", "2202", "甲公司", 0.0, 250000.0, 0.0, 0.0),
    (2, 4, "购入", "1002", "中行城东分理处", 0.0, 1000000.0, 0.0, 0.0),
    (3, 1, "销售", "1122", "乙公司", 1000000.0, 0.0, 0.0, 0.0),
    (3, 2, "销售", "1122", "丙公司", 1008500.0, 0.0, 0.0, 0.0),
    (3, 3, "销售", "5001", "茅台酒", 0.0, 1000000.0, 0.0, 800.0),
    (3, 4, "销售", "5001", "五粮液", 0.0, 950000.0, 0.0, 1000.0),
    (3, 5, "销售", "2221001", None, 0.0, 58500.0, 0.0, 0.0),
    (4, 1, "办公费用", "5602006", None, 5600.0, 0.0, 0.0, 0.0),
    (4, 2, "办公费用", "1001", "现金库", 0.0, 5600.0, 0.0, 0.0),
]


def step_label_y(kind):
    """The middle of a step label's row in the demo window."""
    y = MARGIN + STOP_HEIGHT + SPACING
    for k in DEMO_STEPS:
        if k in HEADERS_BEFORE:
            y += HEADER_HEIGHT + SPACING
        if k == kind:
            return y + STEP_HEIGHT // 2
        y += STEP_HEIGHT + SPACING
    raise road.WalkFailed("no step %d" % kind)


def open_demo(w):
    """看演示、学操作 under the main window's items: the demo window comes up beside them."""
    w.wait_active(w.main_wid, "the main window")
    w.click(w.main_wid, 18 + 70, 436 + 11)
    return w.active_unnamed("the demo window", *DEMO_SIZE)


def fastest_without_subtitles(w, demo):
    # Subtitles off first: that moves the speed to 7.
    w.click(demo, 365 + 8 + 7, 4 + 86 + 12)  # 演示时显示字幕
    # On the speed bar's left end, then Home: position 1.
    w.click(demo, 365 + 90 + 6, 4 + 4 + 15)
    w.key("Home")


def demo_set_row(w):
    """The demo set's registry row (id, database, start and booking months), or None."""
    rows = w.rows("lgSys.mdb", "select id, trim(dbname), beginYear, beginMonth, jzYear, jzMonth from ztGL "
                  "where trim(mc) = ?", DEMO_SET)
    check(len(rows) <= 1, "the demo set is there %d times" % len(rows))
    return rows[0] if rows else None


def run_step(w, demo, kind):
    """Clicks the step's label and reads on until it ends; a step that needs the demo set and finds
    none says so instead, which is answered."""
    w.wait_active(demo, "the demo window")
    # A step ended gives the window its full layout back; the labels stand only there.
    w.wait_for(lambda: w.geometry(demo)[2:] == DEMO_SIZE, "the demo window's full layout")
    w.click(demo, 120, step_label_y(kind))
    line = w.peek_next("step %d to start" % kind)
    if line.event == "shown" and demo_set_row(w) is None:
        # Not started: while the set is missing, the step says so.
        w.message(NO_DEMO_SET, active=False)
        return False
    line = w.next_line("step %d to start" % kind)
    if line.event != "note" or line.kind != "demo" or line.text != "started %d" % kind:
        raise road.WalkFailed("expected step %d to start, got: %s" % (kind, line.raw))
    w.until_note("demo", "ended %d" % kind, timeout=road.TIMEOUT + 4 * BASE_SECONDS[kind])
    return True


def month_after(year, month):
    return (year + 1, 1) if month == 12 else (year, month + 1)


def check_flow_results(w):
    """What the whole flow leaves in the books: the demo set with its company, the accounts'
    attributes, the ten auxiliary subjects, the two opening balances, the four vouchers of the
    demo's table, the start month closed and its report workbook."""
    zt = demo_set_row(w)
    check(zt is not None, "the whole flow left no demo set")
    zt_id, db, by, bm, jy, jm = zt
    rows = w.rows("lgSys.mdb", "select trim(dwmc), trim(dwzg), trim(dwkj), trim(dwsh), trim(dwjz) from ztGL "
                  "where id = ?", zt_id)
    check(rows == [("青禾商贸有限公司", "赵主管", "钱会计", "孙审核", "李记账")], "the demo set's people: %r" % rows)
    # The creation window proposes the program's month (it runs in UTC), which the flow keeps; a
    # walk may straddle a month's end.
    today = datetime.datetime.now(datetime.timezone.utc).date()
    last_month = today.replace(day=1) - datetime.timedelta(days=1)
    check((by, bm) in ((today.year, today.month), (last_month.year, last_month.month)),
          "the demo set starts in %d-%d" % (by, bm))
    check((jy, jm) == month_after(by, bm), "the booking month after the flow: %d-%d" % (jy, jm))
    rows = w.rows(db, "select mc from lgDemoMark")
    check(rows == [(DEMO_SET,)], "the demo's mark on its set: %r" % rows)

    codes = [c for c, _ in KM_ATTRIBUTES]
    rows = w.rows(db, "select dm, sx from kjkmGL where dm in (%s)" % ", ".join("?" * len(codes)), *codes)
    check(sorted(rows) == sorted(KM_ATTRIBUTES), "the accounts' attributes: %r" % sorted(rows))

    for name, bh in AUX_SUBJECTS:
        rows = w.rows(db, "select bh from fzkmGL where trim(mc) = ?", name)
        check(rows == [(bh,)], "the auxiliary subject %s: %r" % (name, rows))

    rows = w.rows(db, "select y.kjdm, f.bh, y.ncJE, y.JE from yeGL y left join fzkmGL f on f.id = y.fzdm1 "
                  "where y.year = ? and (y.ncJE <> 0 or y.JE <> 0) order by y.kjdm", by)
    check(len(rows) == 2 and rows[0][0] == "1002" and rows[0][1] in (1, 2) and rows[1][0] == "3001" and
          rows[1][1] is None and all(r[2:] == (5000000.0, 5000000.0) for r in rows), "the opening balances: %r" % rows)

    rows = w.rows(db, "select p.pzh, p.XhInPzh, trim(p.zy), trim(p.kjdm), trim(f.mc), p.jfje, p.dfje, "
                  "coalesce(p.jfsl, 0), coalesce(p.dfsl, 0) from pzGL p left join fzkmGL f on f.id = p.fzdm1 "
                  "where p.year = ? and p.month = ? and not coalesce(p.IsAuto, 0) order by p.pzh, p.XhInPzh", by, bm)
    check(rows == VOUCHER_LINES, "the vouchers typed:\n%r\nwanted\n%r" % (rows, VOUCHER_LINES))
    rows = w.rows(db, "select pzh, sum(jfje), sum(dfje) from pzGL where year = ? and month = ? group by pzh", by, bm)
    check(rows and all(abs(d - c) < 0.005 for _, d, c in rows), "a voucher does not balance: %r" % rows)

    report = os.path.join(w.stage, "报表", "报表_帐套%d_%04d%02d.xlsx" % (zt_id, by, bm))
    check(os.path.exists(report), "no report workbook for the start month: " + report)


def results_wanted(w):
    return os.environ.get("LG_ROAD_DEMO_RESULTS") == "1" or demo_set_row(w) is not None


def check_rights_refused(w):
    """Voucher entry from the main window while the demo window stands open: refused."""
    demo = open_demo(w)
    # The demo window covers the groups and items: dragged off to the right, clear of the first
    # item's column, and the main window clicked on a free spot between its links.
    w.drag(demo, 560, 0)
    w.click(w.main_wid, 350, 445)
    w.main_item(3, 1)
    w.message(RIGHTS_REFUSED)
    w.quiet()


def close_demo(w, demo):
    """停止演示 in the window's full layout closes it."""
    w.wait_active(demo, "the demo window")
    w.click(demo, 120, MARGIN + STOP_HEIGHT // 2)
    w.wait_active(w.main_wid, "the main window")


def body(w):
    check(demo_set_row(w) is None, "the data root already holds a demo set")
    road.log_in_shipped(w)
    demo = open_demo(w)
    fastest_without_subtitles(w, demo)
    run_step(w, demo, 2)
    if results_wanted(w):
        check_flow_results(w)
    for kind in (31, 32, 33, 34, 39):
        run_step(w, demo, kind)
    close_demo(w, demo)
    w.end_program()
    # An operator who may not enter vouchers (the 27th right, 日常业务--凭证输入, denied): the
    # demo's own work gives them no right.
    w.execute("lgSys.mdb", "insert into urGL (bh, mc, mm, IsAdmin, qx) values ('2', '出纳', '', 0, ?)",
              "1" * 26 + "0")
    w.start_program()
    road.log_in(w, "2", sets_exist=road.set_files(w) > 0)
    check_rights_refused(w)


if __name__ == "__main__":
    road.run("demo", body)
