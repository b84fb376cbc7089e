#pragma once
// A scoped transaction: begun by the constructor, rolled back by the
// destructor unless committed. The destructor never throws.
#include "data/database.h"

namespace zelsap {

class Transaction {
public:
    explicit Transaction(Database& db) : db_(db) { db_.execute("BEGIN"); }
    ~Transaction()
    {
        if (!done_) {
            try {
                db_.execute("ROLLBACK");
            } catch (...) {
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

private:
    Database& db_;
    bool done_ = false;
};

} // namespace zelsap
