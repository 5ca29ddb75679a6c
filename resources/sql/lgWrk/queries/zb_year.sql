-- params: lowCode, highCode, year
/* The year of the books and its opening month: the set's start month in its start year (the
   earliest month of the year's balance rows), else January. No row when the year is no number. */
SELECT p.y, coalesce((SELECT min(e.month) FROM yeGL e WHERE e.year = p.y), 1) AS m0
FROM (SELECT CAST(trim(:p3) AS INTEGER) AS y WHERE trim(:p3) <> '' AND trim(:p3) NOT GLOB '*[^0-9]*') p
