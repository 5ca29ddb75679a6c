/* Its presence marks a lgWrk.mdb of the current data format; it is never run. */
SELECT 86 AS bbMode
