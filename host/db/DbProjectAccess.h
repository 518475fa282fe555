// Reaching a project file: the checks made before SQLite reads it, and how every connection of
// ours to it is opened.
//
// CDataBase::Open first plays back the journal of a save that was stopped midway
// (RollBackStoppedSave), checks the file's first page (CheckFileHead), then chooses how the file
// can be read where it lies (ReadUri: in place with locks, immutable, or from a private copy,
// the rules docs/DATABASE.md gives) and opens each of its connections alike (Connect). The
// checks come first so that a file that is no project, or is cut short, is named as such rather
// than by SQLite's message.
#pragma once

#include <memory>
#include <string>

struct sqlite3;

namespace pvxdb {

// Closes the connection on every path out of Open and Save. Each connection lives inside
// one call on one thread, so it is opened without SQLite's per-call locking.
struct Connection {
    sqlite3* db = nullptr;
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();
};

// A private copy of a project and its -wal file, for a WAL project SQLite cannot read where it
// lies (a read-only folder without its -shm file); removed with the last connection to it. Its
// folder (TMPDIR/pvxwal.XXXXXX) is held locked (flock) while it lives and marked by a file naming
// the folder itself: a later run removes the folder of a killed run by that proof, never by its
// name alone. A program may have it removed on the signals that end it (SetScratchFolderWatch).
struct ScratchCopy {
    std::string folder;  // empty when none
    std::string file;    // the copy of the project
    int lock = -1;       // the folder, held locked
    ScratchCopy() = default;
    ScratchCopy(const ScratchCopy&) = delete;
    ScratchCopy& operator=(const ScratchCopy&) = delete;
    ~ScratchCopy();
};

// Called with a private copy's folder when it is made, and with "" when it is gone (null: none).
void SetScratchFolderWatch(void (*watch)(const std::string& folder));

// The integer a one-value PRAGMA (page_count, data_version) answers on db: false when it does not.
bool PragmaInt(sqlite3* db, const char* pragma, long long& value);
// Whether db's file is in WAL mode, where a save ends while others read; true when SQLite does
// not say.
bool InWalMode(sqlite3* db);

// Checks what can be told from the file's first page before SQLite reads it: that it is an
// SQLite file at all, and that it is as long as its header says. 1 with the file's size, or 0
// with err.
int CheckFileHead(const std::string& path, unsigned long long& fileSize, std::string& err);

// A save killed midway leaves a hot journal: the file may hold part of the new pages until the
// journal is played back. SQLite plays it back on the first read of a connection that may
// write, so a project the user can write is read once that way before anything else. 0 with
// err when the journal is there and cannot be played back.
int RollBackStoppedSave(const std::string& path, std::string& err);

// What to tell a user who cannot write the project about the journal of a stopped save.
std::string JournalAdvice(const std::string& path);

// The SQLite URI to read the project at path by; bReadWrite tells whether it opens read-write,
// scratch holds the private copy it names, if any. Empty with err when the project cannot be read.
std::string ReadUri(const std::string& path, bool& bReadWrite, std::unique_ptr<ScratchCopy>& scratch,
                    std::string& err);

// Opens the project at uri for reading, as every connection of ours reads it; false with db
// left open for its message on failure.
bool Connect(const std::string& uri, bool bReadWrite, unsigned long long fileSize, int busyMs, sqlite3*& db);

}  // namespace pvxdb
