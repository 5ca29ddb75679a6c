-- Old tables that the data-format upgrade carries from an older account-set file and that
-- nothing reads. Every current file has them, empty; the upgrade puts the old file's table, with
-- its own columns, in place of one when it carries it. Their columns were never used, so here
-- each holds only its key.
CREATE TABLE flGL (id INTEGER PRIMARY KEY);
CREATE TABLE bbmcGL (id INTEGER PRIMARY KEY);
CREATE TABLE bbdyGL (id INTEGER PRIMARY KEY);
CREATE TABLE bbnrGL (id INTEGER PRIMARY KEY);
