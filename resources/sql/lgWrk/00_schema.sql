-- The tables of lgWrk.mdb, the empty account-set database that every account set is a copy of.
-- Widths are GBK bytes; SQLite does not enforce them, the windows' checks do. Jet counters are
-- `id INTEGER PRIMARY KEY`, Yes/No columns INTEGER 0/1, amounts and quantities REAL. Text
-- columns compare with the `lg` collation, except the account codes that balances group and join
-- on (kjkmGL.dm, yeGL.kjdm, pzGL.kjdm): codes are digits, whose byte order is the `lg` order, and
-- BINARY costs nothing where `lg` would be called for every comparison.

-- Chart of accounts.
CREATE TABLE kjkmGL (
    id INTEGER PRIMARY KEY,                      -- counter
    dm TEXT COLLATE BINARY DEFAULT '',           -- 20 bytes: account code, in full from level 1, unique
    mc TEXT COLLATE lg DEFAULT '',               -- 30 bytes: name of this level only
    lb INTEGER DEFAULT 0,                        -- category: 0 资产 1 负债 2 权益 3 收入 4 成本 5 费用
    fx INTEGER DEFAULT 0,                        -- normal balance: 0 debit, 1 credit
    sx INTEGER DEFAULT 0,                        -- attribute: 0 1 2 3 4 5 6 7 13 14
    hb INTEGER DEFAULT 0,                        -- Yes/No: monetary account
    bz TEXT COLLATE lg DEFAULT '',               -- 20 bytes: remark
    jc INTEGER DEFAULT 1,                        -- level 1 to 8
    mj INTEGER DEFAULT 0,                        -- Yes/No: leaf (no longer code begins with this one)
    py TEXT COLLATE lg DEFAULT '',               -- 6 bytes: pinyin initials
    wb TEXT COLLATE lg DEFAULT '',               -- 6 bytes: Wubi first keys of the first 6 characters
    dj INTEGER DEFAULT 0                         -- exchange mark: 1 gain-or-loss account, 2 revalued account
);
CREATE INDEX kjkmGL_dm ON kjkmGL(dm);

-- Auxiliary subjects; the f_ columns are the fixed-asset card and its depreciation plan.
CREATE TABLE fzkmGL (
    id INTEGER PRIMARY KEY,                      -- counter: fzdm1 of lines and balances, fzdm2, f_fzdm1
    bh INTEGER DEFAULT 0,                        -- kind: 1 户头 3 实物 5 项目 6 部门 7 单位 13 固定资产 (2 4 14 old)
    mc TEXT COLLATE lg DEFAULT '',               -- 50 bytes: name, unique within its kind group
    dwmc TEXT COLLATE lg DEFAULT '',             -- 20 bytes: unit of measure
    sx INTEGER DEFAULT 0,                        -- 1 kept in a foreign currency, else 0
    wbMC TEXT COLLATE lg DEFAULT '',             -- 20 bytes: currency name (wbGL2.mc) when sx is 1
    address TEXT COLLATE lg DEFAULT '',          -- 50 bytes
    bankDetail TEXT COLLATE lg DEFAULT '',       -- 30 bytes: bank (开户行)
    bankNO TEXT COLLATE lg DEFAULT '',           -- 30 bytes: bank account number
    ren TEXT COLLATE lg DEFAULT '',              -- 8 bytes: contact person
    tel TEXT COLLATE lg DEFAULT '',              -- 20 bytes
    fax TEXT COLLATE lg DEFAULT '',              -- 20 bytes
    eMail TEXT COLLATE lg DEFAULT '',            -- 20 bytes
    bz TEXT COLLATE lg DEFAULT '',               -- 40 bytes: remark
    py TEXT COLLATE lg DEFAULT '',               -- 8 bytes: pinyin initials of the first 8 characters
    wb TEXT COLLATE lg DEFAULT '',               -- 8 bytes: Wubi first keys of the first 8 characters
    flMC TEXT COLLATE lg DEFAULT '',             -- 20 bytes: the one account code the subject is reserved for
    f_m1 INTEGER DEFAULT 0,                      -- short: first month depreciated
    f_y2 INTEGER DEFAULT 0,                      -- short: year of the last month depreciated
    f_m2 INTEGER DEFAULT 0,                      -- short: last month depreciated
    f_per_per REAL DEFAULT 0,                    -- float: depreciation of one unit for one month; 0 none
    f_kjdm TEXT COLLATE lg DEFAULT '',           -- 20 bytes: leaf account charged with the depreciation
    f_fzdm1 INTEGER DEFAULT 0,                   -- long: auxiliary subject charged with it, 0 none
    f_no TEXT COLLATE lg DEFAULT '',             -- 20 bytes: asset number
    f_lb TEXT COLLATE lg DEFAULT '',             -- 20 bytes: asset category
    f_firm TEXT COLLATE lg DEFAULT '',           -- 40 bytes: maker
    f_buy_y INTEGER DEFAULT 0,                   -- short: purchase year
    f_buy_m INTEGER DEFAULT 0,                   -- short: purchase month
    f_use_y INTEGER DEFAULT 0,                   -- short: expected years of use
    f_resi_v REAL DEFAULT 0,                     -- float: expected residual value
    f_fzdm0 INTEGER DEFAULT 0,                   -- long: reserved
    f_depart TEXT COLLATE lg DEFAULT '',         -- 20 bytes: department using the asset
    f_deprmode TEXT COLLATE lg DEFAULT '',       -- 20 bytes: reserved
    f_addmode TEXT COLLATE lg DEFAULT '',        -- 20 bytes: reserved
    f_status TEXT COLLATE lg DEFAULT '',         -- 20 bytes: state of use
    f_tmp TEXT COLLATE lg DEFAULT '',            -- 20 bytes: reserved
    f_y1 INTEGER DEFAULT 0                       -- short: year of the first month depreciated
);
CREATE INDEX fzkmGL_bh ON fzkmGL(bh);

-- Balances: one row per opening month, leaf account and auxiliary subject. The rows of the
-- set's start month are its opening balances; year-end processing writes month 1 of the next year.
CREATE TABLE yeGL (
    id INTEGER PRIMARY KEY,                      -- counter
    year INTEGER DEFAULT 0,
    month INTEGER DEFAULT 0,
    kjdm TEXT COLLATE BINARY DEFAULT '',         -- 20 bytes: leaf account code
    kjsx INTEGER DEFAULT 0,                      -- the account's attribute when the row was stored
    fzdm1 INTEGER DEFAULT 0,                     -- long: auxiliary subject id, 0 for the account itself
    fzsx INTEGER DEFAULT 0,                      -- the subject's foreign-currency flag when stored
    ncJE REAL DEFAULT 0,                         -- balance at the start of the year: amount
    ncSL REAL DEFAULT 0,                         -- and quantity or foreign amount
    jfjeLJ REAL DEFAULT 0,                       -- debit total of the year before the row's month
    jfslLJ REAL DEFAULT 0,
    dfjeLJ REAL DEFAULT 0,                       -- credit total of the year before the row's month
    dfslLJ REAL DEFAULT 0,
    JE REAL DEFAULT 0,                           -- balance at the start of the row's month
    SL REAL DEFAULT 0
);
CREATE INDEX yeGL_ym ON yeGL(year, month, kjdm, fzdm1);

-- Voucher lines; the voucher header repeats on every line.
CREATE TABLE pzGL (
    id INTEGER PRIMARY KEY,                      -- counter
    year INTEGER DEFAULT 0,
    month INTEGER DEFAULT 0,
    day INTEGER DEFAULT 0,
    pzh INTEGER DEFAULT 0,                       -- voucher number, unique within year and month
    XhInPzh INTEGER DEFAULT 0,                   -- line number from 1
    fjs INTEGER DEFAULT 0,                       -- attachments
    zy TEXT COLLATE lg DEFAULT '',               -- 60 bytes: summary
    kjdm TEXT COLLATE BINARY DEFAULT '',         -- 20 bytes: leaf account code
    kjsx INTEGER DEFAULT 0,                      -- the account's attribute when entered
    fzdm1 INTEGER DEFAULT 0,                     -- auxiliary subject id, 0 none
    fzsx INTEGER DEFAULT 0,                      -- the subject's currency flag when entered (1 foreign)
    fzdm2 INTEGER DEFAULT 0,                     -- counterparty (a unit) of a journal line, 0 none
    qtxx1 TEXT COLLATE lg DEFAULT '',            -- 20 bytes: bill type (billGL.mc)
    qtxx2 TEXT COLLATE lg DEFAULT '',            -- 20 bytes: bill number (at most 8 characters typed)
    jfje REAL DEFAULT 0,                         -- debit amount, 2 decimals
    dfje REAL DEFAULT 0,                         -- credit amount, 2 decimals
    jfsl REAL DEFAULT 0,                         -- debit quantity, or foreign amount when fzsx is 1
    jfdj REAL DEFAULT 0,                         -- debit unit price or rate
    dfsl REAL DEFAULT 0,                         -- credit quantity or foreign amount
    dfdj REAL DEFAULT 0,                         -- credit unit price or rate
    bz TEXT COLLATE lg DEFAULT '',               -- 20 bytes: "1" marks an adjustment line
    zdRen TEXT COLLATE lg DEFAULT '',            -- 8 bytes: maker
    shRen TEXT COLLATE lg DEFAULT '',            -- 8 bytes: checker
    jzRen TEXT COLLATE lg DEFAULT '',            -- 8 bytes: poster
    zgRen TEXT COLLATE lg DEFAULT '',            -- 8 bytes: supervisor
    IsAuto INTEGER DEFAULT 0                     -- Yes/No: line of a voucher made by period-end processing
);
CREATE INDEX pzGL_ymp ON pzGL(year, month, pzh);
CREATE INDEX pzGL_kym ON pzGL(kjdm, year, month);

-- Voucher templates.
CREATE TABLE pzModelMcGL (
    id INTEGER PRIMARY KEY,
    bh INTEGER DEFAULT 0,                        -- template number 1 to 255
    mc TEXT COLLATE lg DEFAULT ''                -- 20 bytes: template name
);
CREATE TABLE pzModelDyGL (
    id INTEGER PRIMARY KEY,
    bh INTEGER DEFAULT 0,                        -- template the line belongs to
    zy TEXT COLLATE lg DEFAULT '',               -- 60 bytes
    kjdm TEXT COLLATE lg DEFAULT '',             -- 20 bytes
    fzdm1 INTEGER DEFAULT 0,
    qtxx1 TEXT COLLATE lg DEFAULT '',            -- 20 bytes
    jfsl REAL DEFAULT 0,
    jfdj REAL DEFAULT 0,
    jfje REAL DEFAULT 0,
    dfsl REAL DEFAULT 0,
    dfdj REAL DEFAULT 0,
    dfje REAL DEFAULT 0
);
CREATE INDEX pzModelDyGL_bh ON pzModelDyGL(bh);

-- Automatic-voucher definitions: headers and their lines (custom lines or transfer sources).
CREATE TABLE pzAutoMcGL2 (
    id INTEGER PRIMARY KEY,                      -- counter
    xh INTEGER DEFAULT 0,                        -- short: generation order
    bh INTEGER DEFAULT 0,                        -- short: definition number, unique
    LB TEXT COLLATE lg DEFAULT '',               -- 20 bytes: kind "0" custom, "1" cost of sales, "2" transfer, "3" depreciation
    zy0 TEXT COLLATE lg DEFAULT '',              -- 40 bytes: summary of the generated voucher, unique
    fjs INTEGER DEFAULT 0,                       -- short: attachments
    iWhere INTEGER DEFAULT 0,                    -- short
    iWhen INTEGER DEFAULT 0,                     -- short: 0 monthly, 1 quarterly, 2 year end, 3 paused
    beginY INTEGER DEFAULT 0,                    -- short
    beginM INTEGER DEFAULT 0,                    -- short
    endY INTEGER DEFAULT 0,                      -- short
    endM INTEGER DEFAULT 0,                      -- short
    km_sp TEXT COLLATE lg DEFAULT '',            -- 20 bytes: kind 1: stock account
    km_sr TEXT COLLATE lg DEFAULT '',            -- 20 bytes: kind 1: sales-revenue account
    km_cb TEXT COLLATE lg DEFAULT '',            -- 20 bytes: kind 1: cost-of-sales account
    km_cb_Fzdm1 INTEGER DEFAULT 0,               -- long
    km_dj INTEGER DEFAULT 0,                     -- short: kind 1: 0 moving average, 1 last month-end price
    toKjdm TEXT COLLATE lg DEFAULT '',           -- 20 bytes: kind 2: target account
    toKjfx INTEGER DEFAULT 0,                    -- short: kind 2: 0 debit, 1 credit
    toFzdm1 INTEGER DEFAULT 0,                   -- long
    toUseYe INTEGER DEFAULT 0,                   -- short: kind 2: 0 balance, 1 movements, 2 last month's balance
    bz TEXT COLLATE lg DEFAULT ''                -- 20 bytes: kind 3: depreciation mode "0" or "1"
);
CREATE TABLE pzAutoDyGL2 (
    id INTEGER PRIMARY KEY,                      -- counter
    bh INTEGER DEFAULT 0,                        -- short: definition number (pzAutoMcGL2.bh)
    zdy_XhInBH INTEGER DEFAULT 0,                -- short: kind 0: line number
    zdy_zy1 TEXT COLLATE lg DEFAULT '',          -- 40 bytes: kind 0: line summary
    zdy_Kjdm TEXT COLLATE lg DEFAULT '',         -- 20 bytes: kind 0: account
    zdy_Fzdm1 INTEGER DEFAULT 0,                 -- long: kind 0: auxiliary subject
    zdy_jfje TEXT COLLATE lg DEFAULT '',         -- 200 bytes: kind 0: debit number, "?" formula or "平衡数"
    zdy_dfje TEXT COLLATE lg DEFAULT '',         -- 200 bytes: kind 0: credit
    zdy_jfsl TEXT COLLATE lg DEFAULT '',         -- 200 bytes
    zdy_dfsl TEXT COLLATE lg DEFAULT '',         -- 200 bytes
    fromKjdm TEXT COLLATE lg DEFAULT '',         -- 20 bytes: kind 2: source account
    fromKjfx INTEGER DEFAULT 0,                  -- short
    fromFzdm1 INTEGER DEFAULT 0,                 -- long
    bz TEXT COLLATE lg DEFAULT ''                -- 20 bytes
);
CREATE INDEX pzAutoDyGL2_bh ON pzAutoDyGL2(bh);
