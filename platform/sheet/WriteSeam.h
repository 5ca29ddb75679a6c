#pragma once
// Test seam of the workbook writer: makes a save fail part-way, as a full disk or a lost
// connection to a network folder would, so tests can see that nothing half-written stays.
#include <QtGlobal>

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

}  // namespace plat::sheet::seam
