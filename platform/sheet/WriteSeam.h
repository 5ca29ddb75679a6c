#pragma once
// Test seams of the workbook layer: a save that fails part-way, as a full disk or a lost
// connection to a network folder would, so tests can see that nothing half-written stays; and
// smaller workbook limits, so tests can pass them with small files; and the program that reads
// legacy .xls files, which tests find in the build's staged installation.
#include <QString>
#include <QtGlobal>
#include <cstdint>

namespace plat::sheet::seam {

class ScopedWriteFailure {
public:
    // Saving fails once a worksheet has more than `afterBytes` bytes written.
    explicit ScopedWriteFailure(qint64 afterBytes);
    ~ScopedWriteFailure();
    ScopedWriteFailure(const ScopedWriteFailure&) = delete;
    ScopedWriteFailure& operator=(const ScopedWriteFailure&) = delete;

private:
    qint64 m_previous;
};

bool WriteShouldFail(qint64 bytesSoFar);

// Limits of one workbook (SheetData.h, Limits) for as long as it lives; 0 keeps a limit as it is.
class ScopedLimits {
public:
    ScopedLimits(uint64_t partSize, uint64_t totalSize, int64_t parts, uint64_t memory, uint64_t token = 0,
                 int seconds = 0);
    ~ScopedLimits();
    ScopedLimits(const ScopedLimits&) = delete;
    ScopedLimits& operator=(const ScopedLimits&) = delete;

private:
    struct Saved;
    Saved* m_saved;
};

// The .xls reader program for as long as it lives (otherwise lgxlsread beside the executable).
class ScopedXlsReader {
public:
    explicit ScopedXlsReader(const QString& program);
    ~ScopedXlsReader();
    ScopedXlsReader(const ScopedXlsReader&) = delete;
    ScopedXlsReader& operator=(const ScopedXlsReader&) = delete;

private:
    QString m_previous;
};

}  // namespace plat::sheet::seam
