-- The tables of lgSys.mdb: the account-set registry, operators, summary phrases, bill types and
-- currency rates. Widths are GBK bytes; SQLite does not enforce them, the windows' checks do.
-- Every table has an integer key `id`, through which the datasets write their rows.

-- One row per account set.
CREATE TABLE ztGL (
    id INTEGER PRIMARY KEY AUTOINCREMENT,        -- counter: the set's number, names its files; never reused
    xh TEXT COLLATE lg DEFAULT '',               -- 8 bytes: order key of every list of sets (then id)
    mc TEXT COLLATE lg DEFAULT '',               -- 20 bytes: account-set name, unique in the registry
    py TEXT COLLATE lg DEFAULT '',               -- 8 bytes: pinyin initials of the first 8 characters of mc
    wb TEXT COLLATE lg DEFAULT '',               -- 8 bytes: Wubi first keys of the first 8 characters of mc
    dbname TEXT COLLATE lg DEFAULT '',           -- 20 bytes: "lg" + id + ".mdb" in sysdata ("tmp.mdb" while created)
    bbXls TEXT COLLATE lg DEFAULT '',            -- 50 bytes: report definition workbook in sysdata
    beginYear INTEGER DEFAULT 0,                 -- start year (启用年)
    beginMonth INTEGER DEFAULT 0,                -- start month
    jzYear INTEGER DEFAULT 0,                    -- booking year (记账年): the month closed next
    jzMonth INTEGER DEFAULT 0,                   -- booking month
    dwmc TEXT COLLATE lg DEFAULT '',             -- 50 bytes: organisation name
    dwzg TEXT COLLATE lg DEFAULT '',             -- 8 bytes: unit head, supervisor of every voucher
    dwkj TEXT COLLATE lg DEFAULT '',             -- 8 bytes: chief accountant
    dwsh TEXT COLLATE lg DEFAULT '',             -- 8 bytes: checker of every voucher
    dwjz TEXT COLLATE lg DEFAULT '',             -- 8 bytes: poster of every voucher
    kjgs TEXT COLLATE lg DEFAULT '',             -- 8 bytes: account-code structure, e.g. "4333"
    eMail TEXT COLLATE lg DEFAULT '',            -- 60 bytes: "ZD=" + the accounting system chosen at creation
    bbMode INTEGER DEFAULT 0,                    -- data-format version of the set's database (82, 86)
    IsSelect INTEGER DEFAULT 0,                  -- Yes/No, default No: hidden
    Pause INTEGER DEFAULT 0,                     -- Yes/No, default No: paused
    address TEXT COLLATE lg DEFAULT '',          -- 50 bytes
    post TEXT COLLATE lg DEFAULT '',             -- 6 bytes: postcode
    tel TEXT COLLATE lg DEFAULT '',              -- 20 bytes
    fax TEXT COLLATE lg DEFAULT '',              -- 20 bytes
    bankDetail TEXT COLLATE lg DEFAULT '',       -- 30 bytes: bank (开户行)
    bankNumber TEXT COLLATE lg DEFAULT '',       -- 30 bytes: bank account number
    bz TEXT COLLATE lg DEFAULT ''                -- 20 bytes: remark
);

-- One row per operator. Codes and names are stored trimmed with A-Z lower-cased.
CREATE TABLE urGL (
    id INTEGER PRIMARY KEY,
    bh TEXT COLLATE lg DEFAULT '',               -- 4 characters: operator code, unique
    mc TEXT COLLATE lg DEFAULT '',               -- 8 bytes: operator name, the maker written into vouchers
    xh INTEGER DEFAULT 0,                        -- order number; read, never written
    mm TEXT COLLATE lg DEFAULT '',               -- 255 bytes: salted password hash (longer than 10), or an old plain password
    IsAdmin INTEGER DEFAULT 0,                   -- Yes/No: administrator
    qx TEXT COLLATE lg DEFAULT ''                -- 120 bytes: rights, one "0"/"1" per row of the rights table; empty grants all
);

-- Stored summary phrases offered by voucher entry.
CREATE TABLE zyGL (
    id INTEGER PRIMARY KEY,
    mc TEXT COLLATE lg DEFAULT '',               -- 60 bytes: the phrase, as a voucher line's zy
    py TEXT COLLATE lg DEFAULT '',               -- 6 bytes: pinyin initials of its first 6 characters
    wb TEXT COLLATE lg DEFAULT ''                -- 6 bytes: Wubi first keys of its first 6 characters
);
CREATE INDEX zyGL_py ON zyGL(py);

-- Bill types offered for journal lines (pzGL.qtxx1).
CREATE TABLE billGL (
    id INTEGER PRIMARY KEY,
    mc TEXT COLLATE lg DEFAULT ''                -- 20 bytes: bill type name
);

-- Currencies and their month-end rates, shared by all account sets and all years.
CREATE TABLE wbGL2 (
    id INTEGER PRIMARY KEY,                      -- counter
    mc TEXT COLLATE lg DEFAULT '',               -- 20 bytes: currency name as the auxiliary subjects' wbMC write it
    year INTEGER DEFAULT 0,                      -- short: not used
    m1 REAL DEFAULT 0.0,                         -- month-end rate of January: book currency per foreign unit; 0 not entered
    m2 REAL DEFAULT 0.0,
    m3 REAL DEFAULT 0.0,
    m4 REAL DEFAULT 0.0,
    m5 REAL DEFAULT 0.0,
    m6 REAL DEFAULT 0.0,
    m7 REAL DEFAULT 0.0,
    m8 REAL DEFAULT 0.0,
    m9 REAL DEFAULT 0.0,
    m10 REAL DEFAULT 0.0,
    m11 REAL DEFAULT 0.0,
    m12 REAL DEFAULT 0.0,
    bz TEXT COLLATE lg DEFAULT ''                -- 20 bytes: not used
);
