// Reaching a project file: the checks made before SQLite reads it, and how every connection of
// ours to it is opened (DbProjectAccess.h).
#include "host/db/DbProjectAccess.h"
#include "host/db/DbLockWait.h"
#include "host/db/DBTable.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool FileExists(const std::string& path) {
    struct stat sb;
    return lstat(path.c_str(), &sb) == 0;
}

bool NonEmptyFile(const std::string& path) {
    struct stat sb;
    return stat(path.c_str(), &sb) == 0 && sb.st_size > 0;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Whether this process may write the file and make files in its folder (SQLite's journal, or
// a WAL project's -wal and -shm files).
bool Writable(const std::string& path) {
    return access(path.c_str(), W_OK) == 0 && access(FolderOf(path).c_str(), W_OK | X_OK) == 0;
}

std::string UriOf(const std::string& path) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string uri = path[0] == '/' ? "file://" : "file:";
    for (unsigned char c : path) {
        if (isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~' || c >= 0x80) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri;
}

bool CopyFile(const std::string& from, const std::string& to) {
    FILE* in = fopen(from.c_str(), "rb");
    if (!in) return false;
    FILE* out = fopen(to.c_str(), "wb");
    bool ok = out != nullptr;
    char buf[1 << 16];
    size_t n;
    while (ok && (n = fread(buf, 1, sizeof buf, in)) > 0) ok = fwrite(buf, 1, n, out) == n;
    ok = ok && !ferror(in);
    fclose(in);
    if (out && fclose(out) != 0) ok = false;
    return ok;
}

}  // namespace

namespace pvxdb {

Connection::~Connection() {
    if (db) sqlite3_close_v2(db);
}

namespace {

void (*g_scratchWatch)(const std::string&) = nullptr;

constexpr char kScratchPrefix[] = "pvxwal.";
constexpr char kScratchName[] = "project.pvxdb";
constexpr char kScratchMark[] = ".pvxhost-copy";
constexpr char kScratchMarkHead[] = "pvxhost private copy of a WAL project\n";

// What tells the folder open as fd from any other: device, inode and birth time.
std::string FolderIdentity(int fd) {
    struct statx sx {};
    if (statx(fd, "", AT_EMPTY_PATH, STATX_INO | STATX_BTIME, &sx) != 0) return "";
    std::string id = std::to_string(sx.stx_dev_major) + ":" + std::to_string(sx.stx_dev_minor) + " " + std::to_string(sx.stx_ino);
    if (sx.stx_mask & STATX_BTIME) id += " " + std::to_string(sx.stx_btime.tv_sec) + "." + std::to_string(sx.stx_btime.tv_nsec);
    return id;
}

// Removes the copy's files (by the names it makes them under), its mark, then the folder: the
// folder open as fd at path, when its mark names that very folder.
void RemoveScratchFolder(int fd, const std::string& path) {
    char buf[256];
    const int mark = openat(fd, kScratchMark, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    const ssize_t n = mark < 0 ? -1 : read(mark, buf, sizeof buf);
    if (mark >= 0) close(mark);
    if (n <= 0 || std::string(buf, static_cast<size_t>(n)) != kScratchMarkHead + FolderIdentity(fd) + "\n") return;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) unlinkat(fd, (std::string(kScratchName) + suffix).c_str(), 0);
    unlinkat(fd, kScratchMark, 0);
    rmdir(path.c_str());
}

// The copies of runs that are gone (killed): the user's folders, marked, that no live run holds.
void RemoveDeadScratchFolders(const std::string& temp) {
    DIR* d = opendir(temp.c_str());
    if (!d) return;
    while (const dirent* e = readdir(d)) {
        if (std::strncmp(e->d_name, kScratchPrefix, sizeof kScratchPrefix - 1) != 0) continue;
        const std::string path = temp + "/" + e->d_name;
        const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        if (fstat(fd, &st) == 0 && st.st_uid == getuid() && flock(fd, LOCK_EX | LOCK_NB) == 0) RemoveScratchFolder(fd, path);
        close(fd);
    }
    closedir(d);
}

}  // namespace

void SetScratchFolderWatch(void (*watch)(const std::string& folder)) { g_scratchWatch = watch; }

ScratchCopy::~ScratchCopy() {
    if (folder.empty()) return;
    if (g_scratchWatch) g_scratchWatch("");
    // This run made the folder: its files go by the names they were made under.
    const int at = lock >= 0 ? lock : AT_FDCWD;
    const std::string in = lock >= 0 ? std::string() : folder + "/";
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) unlinkat(at, (in + kScratchName + suffix).c_str(), 0);
    unlinkat(at, (in + kScratchMark).c_str(), 0);
    rmdir(folder.c_str());
    if (lock >= 0) close(lock);
}

bool PragmaInt(sqlite3* db, const char* pragma, long long& value) {
    sqlite3_stmt* st = nullptr;
    const bool ok = sqlite3_prepare_v2(db, (std::string("PRAGMA ") + pragma).c_str(), -1, &st, nullptr) == SQLITE_OK &&
                    sqlite3_step(st) == SQLITE_ROW;
    if (ok) value = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return ok;
}

bool InWalMode(sqlite3* db) {
    bool wal = true;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
        const unsigned char* mode = sqlite3_column_text(st, 0);
        wal = !mode || strcmp(reinterpret_cast<const char*>(mode), "wal") == 0;
    }
    sqlite3_finalize(st);
    return wal;
}

int CheckFileHead(const std::string& path, unsigned long long& fileSize, std::string& err) {
    struct stat sb;
    if (stat(path.c_str(), &sb) != 0) {
        err = path + ": cannot open the project file: " + strerror(errno);
        return 0;
    }
    if (!S_ISREG(sb.st_mode)) {
        err = path + ": not a project file (not a regular file)";
        return 0;
    }
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) {
        err = path + ": cannot open the project file: " + strerror(errno);
        return 0;
    }
    unsigned char head[100];
    size_t n = fread(head, 1, sizeof(head), f);
    fclose(f);
    if (n < sizeof(head) || memcmp(head, "SQLite format 3", 16) != 0) {
        err = path + ": not a project database (the file is not an SQLite database)";
        return 0;
    }
    unsigned pageSize = (static_cast<unsigned>(head[16]) << 8) | head[17];
    if (pageSize == 1) pageSize = 65536;
    unsigned long long pages = (static_cast<unsigned long long>(head[28]) << 24) | (head[29] << 16) | (head[30] << 8) | head[31];
    bool countValid = memcmp(head + 24, head + 92, 4) == 0 && pages != 0;
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) {
        err = path + ": the project database is corrupt (bad page size)";
        return 0;
    }
    fileSize = static_cast<unsigned long long>(sb.st_size);
    const unsigned long long size = fileSize;
    if (countValid && size < pages * pageSize) {
        err = path + ": the project database is truncated (" + std::to_string(size) + " bytes, its header counts " +
              std::to_string(pages * pageSize) + ")";
        return 0;
    }
    if (size % pageSize != 0) {
        // Longer than its pages: something was written after the database's end.
        if (countValid && size > pages * pageSize)
            err = path + ": the project database has " + std::to_string(size - pages * pageSize) +
                  " bytes appended after its last page (" + std::to_string(pages * pageSize) +
                  " bytes); remove them or restore the file";
        else
            err = path + ": the project database is truncated (" + std::to_string(size) + " bytes, not a whole number of " +
                  std::to_string(pageSize) + "-byte pages)";
        return 0;
    }
    return 1;
}

bool Connect(const std::string& uri, bool bReadWrite, unsigned long long fileSize, int busyMs, sqlite3*& db) {
    if (sqlite3_open_v2(uri.c_str(), &db,
                        (bReadWrite ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK)
        return false;
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busyMs);
    // The file is data, not code: its schema may not call functions with side effects, and no
    // value may be larger than the file itself (a column default could otherwise make one).
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    const unsigned long long kLengthSlack = 1 << 20;
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH,
                  static_cast<int>(std::min<unsigned long long>(fileSize + kLengthSlack, sqlite3_limit(db, SQLITE_LIMIT_LENGTH, -1))));
    return true;
}

std::string JournalAdvice(const std::string& path) {
    return path + ": a save that was stopped left its journal \"" + path +
           "-journal\" beside the project, and this user cannot write the project or its folder to roll "
           "that save back: run  sqlite3 '" + path + "' 'PRAGMA integrity_check'  as a user who can write both "
           "(SQLite then restores the project as it was before that save)";
}

int RollBackStoppedSave(const std::string& path, std::string& err) {
    if (!NonEmptyFile(path + "-journal") || !Writable(path)) return 1;
    Connection c;
    std::string ignored;
    if (sqlite3_open_v2(path.c_str(), &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK ||
        sqlite3_busy_timeout(c.db, kBusyTimeoutMs) != SQLITE_OK ||
        !Exec(c.db, "SELECT count(*) FROM sqlite_schema", err)) {
        if (err.empty()) err = DbMessage(c.db);
        // A file that is no database at all is told apart by the checks that follow.
        if (sqlite3_errcode(c.db) == SQLITE_NOTADB) return 1;
        // A locked project's journal is the save in progress of the program holding the lock.
        if (IsBusy(c.db))
            err = LockedMessage(path, "its journal \"" + path + "-journal\" is that program's save in progress; nothing was read");
        else
            err = path + ": cannot roll back the stopped save recorded in \"" + path + "-journal\": " + err;
        return 0;
    }
    return 1;
}

// How a project is opened for reading (the rules docs/DATABASE.md gives):
// - a file the user can write, in a folder they can write, is opened as any SQLite client
//   opens it, with its locks and a busy timeout: a reader waits for a save in progress and then
//   reads the committed state, and a WAL project's -wal and -shm are removed by SQLite when
//   the last connection closes. Nothing is written through this connection.
// - otherwise read-only, with locks and a busy timeout; nothing is made beside the file.
// - a WAL project in a folder the user cannot write that has no -shm file (no connection is
//   using it, so no program is writing it) cannot be read in place with locks: immutable (no
//   locks, no -shm) when its -wal file is empty or absent, else from a private copy of the
//   project and its -wal file.
std::string ReadUri(const std::string& path, bool& bReadWrite, std::unique_ptr<ScratchCopy>& scratch,
                    std::string& err) {
    std::string uri = UriOf(path);
    bReadWrite = Writable(path);
    if (bReadWrite) return uri + "?mode=rw";
    uri += "?mode=ro";
    unsigned char head[20] = {};
    if (FILE* f = fopen(path.c_str(), "rb")) {
        if (fread(head, 1, sizeof head, f) != sizeof head) head[18] = 0;
        fclose(f);
    }
    const bool wal = head[18] == 2;
    if (wal && !FileExists(path + "-shm") && access(FolderOf(path).c_str(), W_OK | X_OK) != 0) {
        if (NonEmptyFile(path + "-wal")) {
            // SQLite reads the -wal file only with a -shm file beside it, which cannot be made
            // here: the two files are read from a private copy instead.
            const char* tmp = getenv("TMPDIR");
            const std::string temp = tmp && *tmp ? tmp : "/tmp";
            RemoveDeadScratchFolders(temp);
            std::string folder = temp + "/" + kScratchPrefix + "XXXXXX";
            auto copy = std::make_unique<ScratchCopy>();
            if (mkdtemp(folder.data())) {
                copy->folder = folder;
                copy->file = folder + "/" + kScratchName;
                // Locked, then marked, before anything is copied into it.
                copy->lock = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                const std::string mark = kScratchMarkHead + (copy->lock >= 0 ? FolderIdentity(copy->lock) : "") + "\n";
                const int m = copy->lock < 0 || flock(copy->lock, LOCK_EX | LOCK_NB) != 0
                                  ? -1
                                  : openat(copy->lock, kScratchMark, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
                const bool marked = m >= 0 && write(m, mark.data(), mark.size()) == static_cast<ssize_t>(mark.size());
                if (m >= 0) close(m);
                if (marked && g_scratchWatch) g_scratchWatch(folder);
                if (marked && CopyFile(path, copy->file) && CopyFile(path + "-wal", copy->file + "-wal")) {
                    scratch = std::move(copy);
                    bReadWrite = true;
                    return UriOf(scratch->file) + "?mode=rw";
                }
            }
            err = path + ": the project is in WAL mode and its \"" + path +
                  "-wal\" file holds changes, but its folder is read-only and no copy could be made to read them: "
                  "copy the project together with its -wal file to a folder you can write, or run  sqlite3 '" + path +
                  "' 'PRAGMA wal_checkpoint(TRUNCATE)'  as a user who can write the folder";
            return "";
        }
        uri += "&immutable=1";
    }
    return uri;
}

}  // namespace pvxdb
