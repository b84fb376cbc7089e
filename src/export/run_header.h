#pragma once
// What the page header reads of a running export: the run's period and
// the boxes it looks at, and the object and client rows the run is on.
#include "protocol/header_source.h"

namespace zelsap {

class RunRecords;
struct RunOptions;

class RunHeader : public ProtocolHeaderSource {
public:
    RunHeader(const RunRecords& records, const RunOptions& options) : r_(records), o_(options) {}

    PeriodOption periodOption() const override;
    Date periodeVon() const override;
    Date periodeBis() const override;
    bool invoiceDuplicate() const override;
    int bsstMode() const override;
    ObjectHeaderData object() const override;
    ClientHeaderData client() const override;
    bool trialRun() const override;

private:
    const RunRecords& r_;
    const RunOptions& o_;
};

} // namespace zelsap
