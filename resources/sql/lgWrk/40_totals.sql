-- Month totals of the voucher lines: one row per year, account, auxiliary subject and month
-- that has lines, with their debit and credit amounts in whole cents and quantities in whole
-- ten-thousandths, so that adding and removing lines never leaves a residue. The triggers keep it
-- inside the transaction of whoever writes pzGL; balances read it instead of the lines. The key's
-- order serves one account (year, kjdm) as well as a whole trial balance (year), already grouped.
-- Amounts are scaled with a rounding of its own, not round(), which the program replaces: the
-- sqlite3 shell must write the same totals as the program. No statement of the triggers can fail
-- on a constraint (OR IGNORE; the value columns carry none), so a line's insert needs no
-- statement journal: with one, every line would copy the pages it touches, and inserting would
-- cost twice as much.
CREATE TABLE pzYmGL (
    id INTEGER PRIMARY KEY,                      -- a change of figures rewrites its row in place
    year INTEGER NOT NULL,
    kjdm TEXT NOT NULL COLLATE BINARY,           -- leaf account code
    fzdm1 INTEGER NOT NULL,                      -- auxiliary subject id, 0 none
    month INTEGER NOT NULL,
    jfje INTEGER DEFAULT 0,                      -- debit amount in cents
    dfje INTEGER DEFAULT 0,                      -- credit amount in cents
    jfsl INTEGER DEFAULT 0,                      -- debit quantity in ten-thousandths
    dfsl INTEGER DEFAULT 0,                      -- credit quantity in ten-thousandths
    n INTEGER DEFAULT 0                          -- lines; a row with none is removed
);
CREATE UNIQUE INDEX pzYmGL_key ON pzYmGL(year, kjdm, fzdm1, month);

CREATE TRIGGER pzYmGL_ins AFTER INSERT ON pzGL BEGIN
    INSERT OR IGNORE INTO pzYmGL (year, kjdm, fzdm1, month, jfje, dfje, jfsl, dfsl, n)
    VALUES (coalesce(NEW.year, 0), coalesce(NEW.kjdm, ''), coalesce(NEW.fzdm1, 0), coalesce(NEW.month, 0),
            CAST(coalesce(NEW.jfje, 0) * 100 + iif(NEW.jfje < 0, -0.5, 0.5) AS INTEGER),
            CAST(coalesce(NEW.dfje, 0) * 100 + iif(NEW.dfje < 0, -0.5, 0.5) AS INTEGER),
            CAST(coalesce(NEW.jfsl, 0) * 10000 + iif(NEW.jfsl < 0, -0.5, 0.5) AS INTEGER),
            CAST(coalesce(NEW.dfsl, 0) * 10000 + iif(NEW.dfsl < 0, -0.5, 0.5) AS INTEGER), 1)
    ON CONFLICT (year, kjdm, fzdm1, month) DO UPDATE SET
        jfje = jfje + excluded.jfje, dfje = dfje + excluded.dfje,
        jfsl = jfsl + excluded.jfsl, dfsl = dfsl + excluded.dfsl, n = n + 1;
END;

CREATE TRIGGER pzYmGL_del AFTER DELETE ON pzGL BEGIN
    UPDATE OR IGNORE pzYmGL SET
        jfje = jfje - CAST(coalesce(OLD.jfje, 0) * 100 + iif(OLD.jfje < 0, -0.5, 0.5) AS INTEGER),
        dfje = dfje - CAST(coalesce(OLD.dfje, 0) * 100 + iif(OLD.dfje < 0, -0.5, 0.5) AS INTEGER),
        jfsl = jfsl - CAST(coalesce(OLD.jfsl, 0) * 10000 + iif(OLD.jfsl < 0, -0.5, 0.5) AS INTEGER),
        dfsl = dfsl - CAST(coalesce(OLD.dfsl, 0) * 10000 + iif(OLD.dfsl < 0, -0.5, 0.5) AS INTEGER),
        n = n - 1
    WHERE year = coalesce(OLD.year, 0) AND kjdm = coalesce(OLD.kjdm, '') AND fzdm1 = coalesce(OLD.fzdm1, 0)
      AND month = coalesce(OLD.month, 0);
    DELETE FROM pzYmGL
    WHERE year = coalesce(OLD.year, 0) AND kjdm = coalesce(OLD.kjdm, '') AND fzdm1 = coalesce(OLD.fzdm1, 0)
      AND month = coalesce(OLD.month, 0) AND n <= 0;
END;

-- A change of anything else on a line (its number, summary, people) leaves the totals alone.
CREATE TRIGGER pzYmGL_upd AFTER UPDATE OF year, month, kjdm, fzdm1, jfje, dfje, jfsl, dfsl ON pzGL BEGIN
    UPDATE OR IGNORE pzYmGL SET
        jfje = jfje - CAST(coalesce(OLD.jfje, 0) * 100 + iif(OLD.jfje < 0, -0.5, 0.5) AS INTEGER),
        dfje = dfje - CAST(coalesce(OLD.dfje, 0) * 100 + iif(OLD.dfje < 0, -0.5, 0.5) AS INTEGER),
        jfsl = jfsl - CAST(coalesce(OLD.jfsl, 0) * 10000 + iif(OLD.jfsl < 0, -0.5, 0.5) AS INTEGER),
        dfsl = dfsl - CAST(coalesce(OLD.dfsl, 0) * 10000 + iif(OLD.dfsl < 0, -0.5, 0.5) AS INTEGER),
        n = n - 1
    WHERE year = coalesce(OLD.year, 0) AND kjdm = coalesce(OLD.kjdm, '') AND fzdm1 = coalesce(OLD.fzdm1, 0)
      AND month = coalesce(OLD.month, 0);
    DELETE FROM pzYmGL
    WHERE year = coalesce(OLD.year, 0) AND kjdm = coalesce(OLD.kjdm, '') AND fzdm1 = coalesce(OLD.fzdm1, 0)
      AND month = coalesce(OLD.month, 0) AND n <= 0;
    INSERT OR IGNORE INTO pzYmGL (year, kjdm, fzdm1, month, jfje, dfje, jfsl, dfsl, n)
    VALUES (coalesce(NEW.year, 0), coalesce(NEW.kjdm, ''), coalesce(NEW.fzdm1, 0), coalesce(NEW.month, 0),
            CAST(coalesce(NEW.jfje, 0) * 100 + iif(NEW.jfje < 0, -0.5, 0.5) AS INTEGER),
            CAST(coalesce(NEW.dfje, 0) * 100 + iif(NEW.dfje < 0, -0.5, 0.5) AS INTEGER),
            CAST(coalesce(NEW.jfsl, 0) * 10000 + iif(NEW.jfsl < 0, -0.5, 0.5) AS INTEGER),
            CAST(coalesce(NEW.dfsl, 0) * 10000 + iif(NEW.dfsl < 0, -0.5, 0.5) AS INTEGER), 1)
    ON CONFLICT (year, kjdm, fzdm1, month) DO UPDATE SET
        jfje = jfje + excluded.jfje, dfje = dfje + excluded.dfje,
        jfsl = jfsl + excluded.jfsl, dfsl = dfsl + excluded.dfsl, n = n + 1;
END;

-- The totals as the lines give them, worked out as the triggers do: what building the totals
-- fills them from and what a repair compares them with.
CREATE VIEW pzYmGL_lines AS
SELECT coalesce(year, 0) AS year, coalesce(kjdm, '') AS kjdm, coalesce(fzdm1, 0) AS fzdm1,
       coalesce(month, 0) AS month,
       sum(CAST(coalesce(jfje, 0) * 100 + iif(jfje < 0, -0.5, 0.5) AS INTEGER)) AS jfje,
       sum(CAST(coalesce(dfje, 0) * 100 + iif(dfje < 0, -0.5, 0.5) AS INTEGER)) AS dfje,
       sum(CAST(coalesce(jfsl, 0) * 10000 + iif(jfsl < 0, -0.5, 0.5) AS INTEGER)) AS jfsl,
       sum(CAST(coalesce(dfsl, 0) * 10000 + iif(dfsl < 0, -0.5, 0.5) AS INTEGER)) AS dfsl,
       count(*) AS n
FROM pzGL
GROUP BY 1, 2, 3, 4;
