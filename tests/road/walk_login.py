#!/usr/bin/python3
"""The shipped operator sets a password, then logs in with a wrong one and with the right one,
each by Enter alone from field to field to the login button."""

import ctypes
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import road  # noqa: E402
from road import check  # noqa: E402

PASSWORD = "road7"


def password_verifies(record, password):
    sodium = ctypes.CDLL("libsodium.so.23")
    check(sodium.sodium_init() >= 0, "libsodium does not start")
    pw = password.encode()
    return sodium.crypto_pwhash_str_verify(record.encode(), pw, ctypes.c_ulonglong(len(pw))) == 0


def set_password(w):
    w.shown("modal", "lg::TfrmLogin")
    # The code "1" stands in its field; the password is still empty.
    w.key("Return")
    w.key("Tab", "Tab")  # past "登    录" to "修改密码"
    w.key("Return")
    w.shown("modal", "lg::TfrmLoginPwd")
    w.type(PASSWORD)
    w.key("Return")
    w.type("road8")
    w.key("Return")
    w.key("Return")  # on "保存"
    # The box closes on Enter; the release must not press "保存" behind it again.
    w.message("^两次密码不符！$")
    w.key("shift+Tab")  # back to "再输一次", its text selected
    w.type(PASSWORD.upper())  # letters compare without regard to case
    w.key("Return", "Return")
    w.closed("1")
    w.message("^管理员的密码已修改！$")


def log_in(w):
    # From "修改密码" back to the password field.
    w.key("shift+Tab", "shift+Tab")
    w.type("wrong1")
    w.key("Return", "Return")
    w.message("^密码错误！$")
    w.key("shift+Tab")  # the password field, its text selected
    w.type(" " + PASSWORD + " ")  # blanks around are trimmed
    w.key("Return", "Return")
    w.closed("1", active=False)
    w.shown("window", "lg::TfrmMain", active=False)
    w.message("^系统中没有账套")


def body(w):
    set_password(w)
    log_in(w)
    rows = w.rows("lgSys.mdb", "select mm from urGL where bh = '1'")
    check(len(rows) == 1, "operator 1 is gone: %r" % rows)
    record = rows[0][0]
    check(len(record) > 10, "the password is not kept as a hash: %r" % record)
    check(password_verifies(record, PASSWORD), "the stored hash is not the new password's")
    check(not password_verifies(record, ""), "the stored hash still takes the empty password")


if __name__ == "__main__":
    road.run("login", body)
