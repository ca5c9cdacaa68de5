#pragma once

// Commits that the user sees as one save (an installation's steps): the log is emptied once, when the scope ends,
// whether they all succeeded or not, rather than after each of them (LogEmptying.h). The
// connection must outlive the scope; closed within it, it empties the log as it closes.

namespace db {

class Database;

class OneSave {
public:
    explicit OneSave(Database& db);
    ~OneSave();
    OneSave(const OneSave&) = delete;
    OneSave& operator=(const OneSave&) = delete;

private:
    Database& db_;
};

} // namespace db
