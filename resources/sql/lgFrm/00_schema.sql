-- The tables of lgFrm.mdb: the accounting systems and, keyed by the system's number zdbh, the
-- chart of accounts, auxiliary subjects and automatic-voucher definitions that a new account set
-- created from that system receives. The program only reads this file. Creation copies every
-- column but id and zdbh into the account-set table of the same column names, so the template
-- columns carry the names, kinds and widths of kjkmGL, fzkmGL, pzAutoMcGL2 and pzAutoDyGL2.
-- The rows are in the files from 50_ on.

-- One row per accounting system.
CREATE TABLE zdGL0 (
    id INTEGER PRIMARY KEY,
    xh TEXT COLLATE lg DEFAULT '',               -- 8 bytes: order; beginning "999" marks a discontinued system
    zdbh INTEGER DEFAULT 0,                      -- the system's number, key of the template tables
    mc TEXT COLLATE lg DEFAULT '',               -- 50 bytes: name
    kjgs TEXT COLLATE lg DEFAULT '',             -- 8 bytes: its account-code structure
    bbXls TEXT COLLATE lg DEFAULT '',            -- 50 bytes: report template workbook in sysdata
    memo TEXT COLLATE lg DEFAULT ''              -- explanation; "[\]" stands for a line break
);

CREATE TABLE kjkmGL0 (
    id INTEGER PRIMARY KEY,
    zdbh INTEGER DEFAULT 0,
    dm TEXT COLLATE lg DEFAULT '',               -- 20 bytes: account code
    mc TEXT COLLATE lg DEFAULT '',               -- 30 bytes: name of this level
    py TEXT COLLATE lg DEFAULT '',               -- 6 bytes
    wb TEXT COLLATE lg DEFAULT '',               -- 6 bytes
    jc INTEGER DEFAULT 1,                        -- level
    mj INTEGER DEFAULT 0,                        -- Yes/No: leaf
    lb INTEGER DEFAULT 0,                        -- category 0 to 5
    fx INTEGER DEFAULT 0,                        -- 0 debit, 1 credit
    sx INTEGER DEFAULT 0,                        -- attribute
    hb INTEGER DEFAULT 0,                        -- Yes/No: monetary account
    bz TEXT COLLATE lg DEFAULT ''                -- 20 bytes: remark
);
CREATE INDEX kjkmGL0_zd ON kjkmGL0(zdbh, dm);

CREATE TABLE fzkmGL0 (
    id INTEGER PRIMARY KEY,
    zdbh INTEGER DEFAULT 0,
    bh INTEGER DEFAULT 0,                        -- kind
    mc TEXT COLLATE lg DEFAULT '',               -- 50 bytes
    py TEXT COLLATE lg DEFAULT '',               -- 8 bytes
    wb TEXT COLLATE lg DEFAULT '',               -- 8 bytes
    sx INTEGER DEFAULT 0,                        -- 1 foreign currency
    dwmc TEXT COLLATE lg DEFAULT '',             -- 20 bytes: unit of measure
    bz TEXT COLLATE lg DEFAULT ''                -- 40 bytes
);

CREATE TABLE pzAutoMcGL2_0 (
    id INTEGER PRIMARY KEY,
    zdbh INTEGER DEFAULT 0,
    xh INTEGER DEFAULT 0,
    bh INTEGER DEFAULT 0,
    LB TEXT COLLATE lg DEFAULT '',               -- 20 bytes
    zy0 TEXT COLLATE lg DEFAULT '',              -- 40 bytes
    fjs INTEGER DEFAULT 0,
    iWhere INTEGER DEFAULT 0,
    iWhen INTEGER DEFAULT 0,
    beginY INTEGER DEFAULT 0,
    beginM INTEGER DEFAULT 0,
    endY INTEGER DEFAULT 0,
    endM INTEGER DEFAULT 0,
    km_sp TEXT COLLATE lg DEFAULT '',            -- 20 bytes
    km_sr TEXT COLLATE lg DEFAULT '',            -- 20 bytes
    km_cb TEXT COLLATE lg DEFAULT '',            -- 20 bytes
    km_cb_Fzdm1 INTEGER DEFAULT 0,
    km_dj INTEGER DEFAULT 0,
    toKjdm TEXT COLLATE lg DEFAULT '',           -- 20 bytes
    toKjfx INTEGER DEFAULT 0,
    toFzdm1 INTEGER DEFAULT 0,
    toUseYe INTEGER DEFAULT 0,
    bz TEXT COLLATE lg DEFAULT ''                -- 20 bytes
);

CREATE TABLE pzAutoDyGL2_0 (
    id INTEGER PRIMARY KEY,
    zdbh INTEGER DEFAULT 0,
    bh INTEGER DEFAULT 0,
    zdy_XhInBH INTEGER DEFAULT 0,
    zdy_zy1 TEXT COLLATE lg DEFAULT '',          -- 40 bytes
    zdy_Kjdm TEXT COLLATE lg DEFAULT '',         -- 20 bytes
    zdy_Fzdm1 INTEGER DEFAULT 0,
    zdy_jfje TEXT COLLATE lg DEFAULT '',         -- 200 bytes
    zdy_dfje TEXT COLLATE lg DEFAULT '',         -- 200 bytes
    zdy_jfsl TEXT COLLATE lg DEFAULT '',         -- 200 bytes
    zdy_dfsl TEXT COLLATE lg DEFAULT '',         -- 200 bytes
    fromKjdm TEXT COLLATE lg DEFAULT '',         -- 20 bytes
    fromKjfx INTEGER DEFAULT 0,
    fromFzdm1 INTEGER DEFAULT 0,
    bz TEXT COLLATE lg DEFAULT ''                -- 20 bytes
);
