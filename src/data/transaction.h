#pragma once
// A scoped transaction: begun by the constructor, rolled back by the
// destructor unless committed or rolled back before.
//
// The destructor never throws: it mostly runs while an error leaves the
// scope. A rollback that fails there is reported to the error reporter the
// transaction was given, under its location text, since a transaction left
// open would take the next writes on the connection with it. Without a
// reporter the error that left the scope is the caller's report, and the
// engine drops an open transaction when the connection closes. A
// transaction the engine already dropped (as SQLite does on a full disk)
// is not rolled back again.
#include "common/error_reporter.h"
#include "data/database.h"

#include <string>

namespace zelsap {

class Transaction {
public:
    explicit Transaction(Database& db) : db_(db) { db_.execute("BEGIN"); }
    Transaction(Database& db, ErrorReporter& reporter, std::string location)
        : db_(db), reporter_(&reporter), location_(std::move(location))
    {
        db_.execute("BEGIN");
    }
    ~Transaction()
    {
        if (done_)
            return;
        try {
            rollback();
        } catch (const std::exception& error) {
            if (reporter_) {
                const RuntimeError cause = asRuntimeError(error);
                reporter_->report(location_, RuntimeError(cause.number(), "Die Transaktion konnte nicht "
                                                                          "zurückgenommen werden: "
                                                                              + cause.description()));
            }
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit()
    {
        db_.execute("COMMIT");
        done_ = true;
    }
    // Throws the engine's error when the rollback fails.
    void rollback()
    {
        done_ = true;
        if (db_.inTransaction())
            db_.execute("ROLLBACK");
    }

private:
    Database& db_;
    ErrorReporter* reporter_ = nullptr;
    std::string location_;
    bool done_ = false;
};

} // namespace zelsap
