// SQLite side of the tables: schema text, binding, reading and checking of values.
#include "host/db/DBTable.h"

#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <atomic>
#include <bit>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <numeric>
#include <optional>
#include <set>

#include "platform/afx/WorkCrew.h"

static_assert(std::endian::native == std::endian::little, "stored arrays are little-endian copies of memory");

namespace pvxdb {

namespace {
std::atomic<unsigned long long> s_lastVersion{0};
}  // namespace

unsigned long long DBTableBase::NextVersion() { return s_lastVersion.fetch_add(1, std::memory_order_relaxed) + 1; }

unsigned long long DBTableBase::LastVersion() { return s_lastVersion.load(std::memory_order_relaxed); }

void CopyText(char* dst, size_t cap, const char* src) {
    if (!dst || cap == 0) return;
    size_t n = src ? strlen(src) : 0;
    if (n > cap - 1) {
        n = cap - 1;
        while (n > 0 && (static_cast<unsigned char>(src[n]) & 0xC0) == 0x80) --n;  // whole UTF-8 characters
    }
    if (n) memcpy(dst, src, n);
    dst[n] = 0;
}

std::string NumberText(double v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string CheckBound(const double* p, int n, double limit, const char* what) {
    for (int i = 0; i < n; ++i)
        if (!(std::fabs(p[i]) <= limit))
            return (n > 1 ? "value " + std::to_string(i + 1) + " of " + std::to_string(n) + " is " : std::string()) +
                   NumberText(p[i]) + (n > 1 ? ", beyond " : " is beyond ") + NumberText(limit) + " in magnitude" +
                   (what ? std::string(" (") + what + ")" : std::string());
    return {};
}

std::string CheckTextOffsets(const double* p, int n) { return CheckBound(p, n, kMaxTextOffset, "a moved text's reach"); }

std::string CheckSizes(const double* p, int n) { return CheckBound(p, n, kMaxSize, "the largest size a sheet draws"); }

namespace {
sqlite3_stmt* S(void* p) { return static_cast<sqlite3_stmt*>(p); }

std::string Quote(const std::string& name) { return "\"" + name + "\""; }
}  // namespace

std::string DbMessage(sqlite3* db) {
    if (!db) return "no database";
    std::string msg = sqlite3_errmsg(db);
    // An I/O error says no more than that: the system's reason (File too large, No space left ...)
    // tells the user what to do.
    if ((sqlite3_extended_errcode(db) & 0xff) != SQLITE_IOERR) return msg;
    if (const int sys = sqlite3_system_errno(db); sys > 0) return msg + " (" + std::strerror(sys) + ")";
    // A write refused by the file-size limit leaves no error number behind: the limit is asked.
    struct rlimit limit {};
    struct stat st {};
    const char* file = sqlite3_db_filename(db, "main");
    constexpr off_t kGrowth = 1 << 20;  // what a save may add to the file
    if (file && *file && getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && stat(file, &st) == 0 &&
        static_cast<unsigned long long>(st.st_size + kGrowth) >= static_cast<unsigned long long>(limit.rlim_cur))
        msg += " (" + std::string(std::strerror(EFBIG)) + ": the file-size limit (ulimit -f) is " +
               std::to_string(static_cast<unsigned long long>(limit.rlim_cur)) + " bytes, the project file " +
               std::to_string(static_cast<long long>(st.st_size)) + ")";
    return msg;
}

int Exec(sqlite3* db, const std::string& sql, std::string& err) {
    char* msg = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg) != SQLITE_OK) {
        err = msg && std::strcmp(msg, sqlite3_errmsg(db)) ? msg : DbMessage(db);
        sqlite3_free(msg);
        return 0;
    }
    return 1;
}

std::string CreateSql(const char* table, const char* keyCols, const std::vector<ColumnDef>& cols) {
    std::string s = "CREATE TABLE " + Quote(table) + " (" + keyCols;
    for (const auto& c : cols) s += ", " + Quote(c.name) + " " + c.sqlType + " NOT NULL";
    return s + ")";
}

std::string CreateIfAbsentSql(const char* table, const char* keyCols, const std::vector<ColumnDef>& cols) {
    return "CREATE TABLE IF NOT EXISTS" + CreateSql(table, keyCols, cols).substr(std::string("CREATE TABLE").size());
}

std::string DeleteAllSql(const char* table) { return "DELETE FROM " + Quote(table); }

std::string InsertNamedSql(const char* table, const char* keyCols, const std::vector<ColumnDef>& cols) {
    std::string names = keyCols, marks = "?";
    for (const char* p = keyCols; *p; ++p)
        if (*p == ',') marks += ",?";
    for (const auto& c : cols) {
        names += ", " + Quote(c.name);
        marks += ",?";
    }
    return "INSERT INTO " + Quote(table) + " (" + names + ") VALUES (" + marks + ")";
}

std::string InsertSql(const char* table, int nKeyCols, const std::vector<ColumnDef>& cols) {
    std::string s = "INSERT INTO " + Quote(table) + " VALUES (";
    size_t n = cols.size() + static_cast<size_t>(nKeyCols);
    for (size_t i = 0; i < n; ++i) s += i ? ",?" : "?";
    return s + ")";
}

std::string SelectSql(const char* table, const char* keyCols, const char* orderBy, const std::vector<ColumnDef>& cols) {
    std::string s = std::string("SELECT ") + keyCols;
    for (const auto& c : cols) s += ", " + Quote(c.name);
    return s + " FROM " + Quote(table) + " ORDER BY " + orderBy;
}

std::string SelectIdRangeSql(const char* table, const std::vector<ColumnDef>& cols) {
    std::string s = "SELECT id";
    for (const auto& c : cols) s += ", " + Quote(c.name);
    return s + " FROM " + Quote(table) + " WHERE id BETWEEN ?1 AND ?2 ORDER BY id";
}

struct SchemaSnapshot::Layout {
    std::string type, sql;
    bool bColumns = false;         // the columns below were read
    std::set<std::string> columns;
    int computedCid = INT_MAX;     // the first computed column, by position
    std::string computed;
    int idKeys = 0;                // columns "id" that are the INTEGER primary key
    bool bPkIndex = false;         // the primary key has an index of its own (no row id alias)
};

struct SchemaSnapshot::Tables {
    std::map<std::string, Layout> byName;  // by name in lower case, as SQLite compares names
};

namespace {
thread_local const SchemaSnapshot* t_schemaSnapshot = nullptr;

std::string LowerAscii(const char* p) {
    std::string s = p ? p : "";
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string ColumnString(sqlite3_stmt* st, int i) {
    const unsigned char* t = sqlite3_column_text(st, i);
    return t ? reinterpret_cast<const char*>(t) : "";
}

// Runs sql, handing each row to row; false when it fails.
template <class Row> bool EachSchemaRow(sqlite3* db, const char* sql, Row row) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return false;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) row(st);
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

// Columns of pragma p of each stored table m (a virtual table's would ask its module).
std::string StoredTablesSql(const char* columns, const char* pragma) {
    return std::string("SELECT ") + columns + " FROM main.sqlite_master AS m, pragma_" + pragma +
           "(m.name, 'main') AS p WHERE m.type = 'table' AND ltrim(m.sql) NOT LIKE 'CREATE VIRTUAL%'";
}
}  // namespace

SchemaSnapshot::SchemaSnapshot(sqlite3* db) : m_db(db), m_outer(t_schemaSnapshot) {
    t_schemaSnapshot = this;
    auto tables = std::make_unique<Tables>();
    // The first row of a name is the one a lookup by name meets.
    if (!EachSchemaRow(db, "SELECT name, type, sql FROM main.sqlite_master WHERE type <> 'trigger'", [&](sqlite3_stmt* st) {
            Layout l;
            l.type = ColumnString(st, 1);
            l.sql = ColumnString(st, 2);
            tables->byName.emplace(LowerAscii(ColumnString(st, 0).c_str()), std::move(l));
        }))
        return;
    bool ok = EachSchemaRow(db, StoredTablesSql("m.name, p.cid, p.name, p.hidden, p.pk, upper(p.type)", "table_xinfo").c_str(), [&](sqlite3_stmt* st) {
        auto it = tables->byName.find(LowerAscii(ColumnString(st, 0).c_str()));
        if (it == tables->byName.end()) return;
        Layout& l = it->second;
        l.bColumns = true;
        const std::string name = ColumnString(st, 2);
        if (sqlite3_column_type(st, 2) != SQLITE_NULL) l.columns.insert(name);
        const int cid = sqlite3_column_int(st, 1);
        if (sqlite3_column_int(st, 3) != 0 && cid < l.computedCid) {
            l.computedCid = cid;
            l.computed = name;
        }
        // table_info leaves computed columns out; a key column is never computed.
        if (sqlite3_column_int(st, 3) == 0 && name == "id" && sqlite3_column_int(st, 4) == 1 && ColumnString(st, 5) == "INTEGER")
            ++l.idKeys;
    });
    ok = ok && EachSchemaRow(db, StoredTablesSql("m.name, p.origin", "index_list").c_str(), [&](sqlite3_stmt* st) {
        auto it = tables->byName.find(LowerAscii(ColumnString(st, 0).c_str()));
        if (it != tables->byName.end() && ColumnString(st, 1) == "pk") it->second.bPkIndex = true;
    });
    if (!ok)
        for (auto& [name, l] : tables->byName) l.bColumns = false;
    m_tables = std::move(tables);
}

SchemaSnapshot::~SchemaSnapshot() {
    if (t_schemaSnapshot == this) t_schemaSnapshot = m_outer;
}

const SchemaSnapshot::Layout* SchemaSnapshot::Find(sqlite3* db, const char* table, bool* pbAbsent) {
    const SchemaSnapshot* snap = t_schemaSnapshot;
    *pbAbsent = false;
    if (!snap || snap->m_db != db || !snap->m_tables) return nullptr;
    auto it = snap->m_tables->byName.find(LowerAscii(table));
    if (it == snap->m_tables->byName.end()) {
        *pbAbsent = true;
        return nullptr;
    }
    return &it->second;
}

namespace {
// 1 when an entry of the schema of this type and CREATE text is a stored table, 0 with err
// otherwise.
int JudgeTableKind(const std::string& file, const char* table, const std::string& type, const std::string& sql,
                   std::string& err) {
    // A view or a virtual table computes its rows when read (without bound in time, memory or
    // temporary files); only stored rows are data.
    if (type != "table") {
        err = file + ": table " + table + " is not a stored table (it is " + (type == "index" ? "an " : "a ") +
              EscapeText(type.c_str(), 16) + ")";
        return 0;
    }
    size_t i = 0;
    while (i < sql.size() && isspace(static_cast<unsigned char>(sql[i]))) ++i;
    if (sqlite3_strnicmp(sql.c_str() + i, "CREATE VIRTUAL", 14) == 0) {
        err = file + ": table " + table + " is not a stored table (it is a virtual table)";
        return 0;
    }
    return 1;
}

// CheckColumns on the columns of a stored table: the names and the first computed one.
int JudgeColumns(const std::string& file, const char* table, const std::set<std::string>& have, const std::string& computed,
                 const std::vector<ColumnDef>& cols, const char* keyCols, std::string& err) {
    // A project carries only the tables of what it has: an absent table reads as empty.
    if (have.empty()) return -1;
    if (!computed.empty()) {
        err = file + ": table " + table + ", column " + EscapeText(computed.c_str(), 64) +
              ": the column is computed, not stored";
        return 0;
    }
    std::string keys = keyCols;
    size_t start = 0;
    while (start <= keys.size()) {
        size_t comma = keys.find(',', start);
        std::string k = keys.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!k.empty() && !have.count(k)) {
            err = file + ": table " + table + ": column " + k + " is missing";
            return 0;
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    for (const auto& c : cols)
        if (!have.count(c.name)) {
            err = file + ": table " + table + ": column " + c.name + " is missing";
            return 0;
        }
    return 1;
}
}  // namespace

int CheckTableKind(sqlite3* db, const std::string& file, const char* table, std::string& err) {
    bool bAbsent = false;
    if (const SchemaSnapshot::Layout* l = SchemaSnapshot::Find(db, table, &bAbsent))
        return JudgeTableKind(file, table, l->type, l->sql, err);
    if (bAbsent) return -1;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT type, sql FROM main.sqlite_master WHERE name = ?1 COLLATE NOCASE AND type <> 'trigger'", -1, &st,
                           nullptr) != SQLITE_OK) {
        err = file + ": cannot read the layout of table " + table + ": " + DbMessage(db);
        return 0;
    }
    sqlite3_bind_text(st, 1, table, -1, SQLITE_STATIC);
    int rc = sqlite3_step(st);
    std::string type, sql;
    if (rc == SQLITE_ROW) {
        type = ColumnString(st, 0);
        sql = ColumnString(st, 1);
    }
    std::string msg = DbMessage(db);
    sqlite3_finalize(st);
    if (rc == SQLITE_DONE) return -1;
    if (rc != SQLITE_ROW) {
        err = file + ": cannot read the layout of table " + table + ": " + msg;
        return 0;
    }
    return JudgeTableKind(file, table, type, sql, err);
}

int CheckColumns(sqlite3* db, const std::string& file, const char* table, const std::vector<ColumnDef>& cols,
                 const char* keyCols, std::string& err) {
    const int kind = CheckTableKind(db, file, table, err);
    if (kind <= 0) return kind;
    bool bAbsent = false;
    // A table whose columns the snapshot could not read is asked of the file.
    const SchemaSnapshot::Layout* l = SchemaSnapshot::Find(db, table, &bAbsent);
    if (l && l->bColumns) return JudgeColumns(file, table, l->columns, l->computed, cols, keyCols, err);
    // table_xinfo also lists generated columns, whose values are computed, not stored.
    std::string sql = std::string("PRAGMA main.table_xinfo(") + Quote(table) + ")";
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        err = file + ": cannot read the layout of table " + table + ": " + DbMessage(db);
        return 0;
    }
    std::set<std::string> have;
    std::string computed;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const unsigned char* n = sqlite3_column_text(st, 1);
        if (n) have.insert(reinterpret_cast<const char*>(n));
        if (sqlite3_column_int(st, 6) != 0 && computed.empty()) computed = n ? reinterpret_cast<const char*>(n) : "";
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        err = file + ": cannot read the layout of table " + table + ": " + DbMessage(db);
        return 0;
    }
    return JudgeColumns(file, table, have, computed, cols, keyCols, err);
}

int CheckIdsWhole(sqlite3* db, const std::string& file, const char* table, std::string& err) {
    const std::string t = std::string("'") + table + "'";
    // An id that is the row id (INTEGER PRIMARY KEY of a table with row ids) is whole always.
    bool whole = false, bAbsent = false;
    void* st = nullptr;
    const SchemaSnapshot::Layout* l = SchemaSnapshot::Find(db, table, &bAbsent);
    if (l && l->bColumns) {
        whole = l->idKeys == 1 && !l->bPkIndex;
    } else {
        const std::string alias = "SELECT (SELECT count(*) FROM pragma_table_info(" + t +
                                  ") WHERE name = 'id' AND pk = 1 AND upper(type) = 'INTEGER') = 1 AND "
                                  "(SELECT count(*) FROM pragma_index_list(" + t + ") WHERE origin = 'pk') = 0";
        st = Prepare(db, alias, err);
        whole = st && StepRow(st) == 1 && ColumnInt64(st, 0) == 1;
        if (st) Finalize(st);
    }
    err.clear();
    if (whole) return 1;
    st = Prepare(db, std::string("SELECT id, n FROM (SELECT id, row_number() OVER () AS n FROM \"") + table +
                         "\") WHERE typeof(id) <> 'integer' LIMIT 1", err);
    if (!st) {
        err = file + ": table " + table + ": " + err;
        return 0;
    }
    const int rc = StepRow(st);
    if (rc == 1)
        err = file + ": table " + table + ", column id, row " + std::to_string(ColumnInt64(st, 1)) + ", id " +
              ColumnValueText(st, 0) + ": a result id must be a whole number";
    else if (rc < 0)
        err = file + ": table " + table + ": " + DbMessage(db);
    Finalize(st);
    return rc == 0 ? 1 : 0;
}

void* Prepare(sqlite3* db, const std::string& sql, std::string& err) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        err = DbMessage(db);
        return nullptr;
    }
    return st;
}

int StepRow(void* stmt) {
    int rc = sqlite3_step(S(stmt));
    return rc == SQLITE_ROW ? 1 : (rc == SQLITE_DONE ? 0 : -1);
}
int StepDone(void* stmt) { return sqlite3_step(S(stmt)) == SQLITE_DONE; }
void Reset(void* stmt) {
    sqlite3_reset(S(stmt));
    sqlite3_clear_bindings(S(stmt));
}
void Finalize(void* stmt) { sqlite3_finalize(S(stmt)); }
long long ColumnInt64(void* stmt, int i) { return sqlite3_column_int64(S(stmt), i); }
int ColumnIsInteger(void* stmt, int i) { return sqlite3_column_type(S(stmt), i) == SQLITE_INTEGER; }
bool ColumnInteger(void* stmt, int i, long long& v) {
    sqlite3_value* x = sqlite3_column_value(S(stmt), i);
    if (sqlite3_value_type(x) != SQLITE_INTEGER) return false;
    v = sqlite3_value_int64(x);
    return true;
}

std::string ColumnValueText(void* stmt, int i) {
    switch (sqlite3_column_type(S(stmt), i)) {
        case SQLITE_NULL: return "NULL";
        case SQLITE_INTEGER: return std::to_string(sqlite3_column_int64(S(stmt), i));
        case SQLITE_FLOAT: {
            char buf[32];
            snprintf(buf, sizeof buf, "%.17g", sqlite3_column_double(S(stmt), i));
            return buf;
        }
        case SQLITE_TEXT: {
            const char* t = reinterpret_cast<const char*>(sqlite3_column_text(S(stmt), i));
            return "\"" + EscapeText(t ? t : "", 40) + "\"";
        }
        default: return "binary data of " + std::to_string(sqlite3_column_bytes(S(stmt), i)) + " bytes";
    }
}
void BindInt64(void* stmt, int i, long long v) { sqlite3_bind_int64(S(stmt), i, v); }

// ---- binding --------------------------------------------------------------------------------

void BindVisitor::Int(const char*, int& v) {
    if (sqlite3_bind_int64(S(m_stmt), m_index++, v) != SQLITE_OK) m_rc = 0;
}
void BindVisitor::Key(const char*, UINT& v) {
    if (sqlite3_bind_int64(S(m_stmt), m_index++, static_cast<long long>(v)) != SQLITE_OK) m_rc = 0;
}
void BindVisitor::Real(const char*, double& v) {
    if (sqlite3_bind_double(S(m_stmt), m_index++, v) != SQLITE_OK) m_rc = 0;
}
void BindVisitor::Text(const char*, char* p, int cap) { TextOf(p, static_cast<int>(strnlen(p, static_cast<size_t>(cap)))); }
void BindVisitor::BlobOf(const void* p, size_t n) {
    // An empty blob must stay a blob: a null pointer would store NULL.
    int rc = n == 0 ? sqlite3_bind_zeroblob(S(m_stmt), m_index++, 0)
                    : sqlite3_bind_blob64(S(m_stmt), m_index++, p, n, SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) m_rc = 0;
}
void BindVisitor::TextOf(const char* s, int n) {
    if (sqlite3_bind_text(S(m_stmt), m_index++, s ? s : "", s ? n : 0, SQLITE_TRANSIENT) != SQLITE_OK) m_rc = 0;
}

// ---- reading --------------------------------------------------------------------------------

std::string RowProblem(const char* table, const char* column, long long key, bool composite, const std::string& problem) {
    std::string where;
    if (composite) {
        unsigned long long id = static_cast<unsigned long long>(key);
        where = "load " + std::to_string(id >> 32) + ", key " + std::to_string(id & 0xffffffffULL);
    } else {
        where = "key " + std::to_string(key);
    }
    return std::string("table ") + table + ", column " + column + ", " + where + ": " + problem;
}

namespace {
// A NUL byte would cut the text short where a field holds it.
std::string NulProblem(const char* t, size_t bytes) {
    return memchr(t, 0, bytes) ? "text holds a NUL byte" : std::string();
}
}  // namespace

std::string TextProblem(const char* t, size_t bytes) {
    if (std::string problem = NulProblem(t, bytes); !problem.empty()) return problem;
    if (const size_t bad = FirstNonUtf8(t, bytes); bad < bytes) {
        char msg[96];
        std::snprintf(msg, sizeof msg, "text is not valid UTF-8 at byte %zu (0x%02X)", bad + 1,
                      static_cast<unsigned char>(t[bad]));
        return msg;
    }
    return {};
}

std::string TextLengthProblem(size_t bytes, int cap) {
    return bytes >= static_cast<size_t>(cap) ? "text longer than " + std::to_string(cap - 1) + " bytes" : std::string();
}

std::string FiniteProblem(const double* p, size_t n, bool composite) {
    if (FiniteOk(p, n, composite)) return {};
    for (size_t i = 0; i < n; ++i)
        if (!std::isfinite(p[i]))
            return std::string(n > 1 ? "value " + std::to_string(i + 1) + " of " + std::to_string(n) + " is " : "") +
                   "not a finite number (" + (std::isnan(p[i]) ? "NaN" : p[i] > 0 ? "+infinity" : "-infinity") + ")";
    // Finite, but sums, squares and scales of a larger result overflow: it would draw as nothing.
    return composite ? CheckBound(p, static_cast<int>(n), kMaxResult, nullptr) : std::string();
}

std::string CoordProblem(double x) {
    std::string problem = FiniteProblem(&x, 1, false);
    if (problem.empty() && !(std::fabs(x) <= kMaxCoord))
        problem = "coordinate " + NumberText(x) + " is beyond " + NumberText(kMaxCoord) + " in magnitude";
    return problem;
}

std::string EntriesProblem(size_t bytes, size_t entry) {
    return bytes % entry ? "binary data of " + std::to_string(bytes) + " bytes is not a whole number of " +
                               std::to_string(entry) + "-byte entries"
                         : std::string();
}

std::string KeyProblem(long long key) {
    return key < 1 || key > 0xffffffffLL ? std::string("keys run from 1 to 4294967295") : std::string();
}

std::string SeqProblem(long long seq) {
    return seq < INT32_MIN || seq > INT32_MAX ? std::to_string(seq) + " does not fit in 32 bits" : std::string();
}

void ValueCheckVisitor::Note(const char* column, const std::string& problem) {
    if (m_column || problem.empty()) return;
    m_column = column;
    m_problem = problem;
}

std::string ValueCheckVisitor::Error(const char* table, long long key, bool composite) const {
    return m_column ? RowProblem(table, m_column, key, composite, m_problem) : std::string();
}

void ReadVisitor::Fail(const char* column, const char* problem) {
    if (!m_err.empty()) return;
    m_err = m_file + ": " + RowProblem(m_table, column, m_key, m_composite, problem);
}

static const char* TypeName(int t) {
    switch (t) {
        case SQLITE_INTEGER: return "an integer";
        case SQLITE_FLOAT: return "a real number";
        case SQLITE_TEXT: return "text";
        case SQLITE_BLOB: return "binary data";
        default: return "nothing (NULL)";
    }
}

int ReadVisitor::Expect(const char* name, int type, const char* what) {
    int t = sqlite3_column_type(S(m_stmt), m_index);
    if (t == type || (type == SQLITE_FLOAT && t == SQLITE_INTEGER)) return 1;
    std::string p = std::string("expected ") + what + ", found " + TypeName(t);
    Fail(name, p.c_str());
    return 0;
}

void ReadVisitor::Int(const char* name, int& v) {
    if (Expect(name, SQLITE_INTEGER, "an integer")) {
        long long x = sqlite3_column_int64(S(m_stmt), m_index);
        if (x < INT32_MIN || x > INT32_MAX)
            Fail(name, "integer out of range");
        else
            v = static_cast<int>(x);
    }
    ++m_index;
}

void ReadVisitor::Key(const char* name, UINT& v) {
    if (Expect(name, SQLITE_INTEGER, "a key")) {
        long long x = sqlite3_column_int64(S(m_stmt), m_index);
        if (x < 0 || x > 0xffffffffLL)
            Fail(name, "key out of range");
        else
            v = static_cast<UINT>(x);
    }
    ++m_index;
}

void ReadVisitor::Real(const char* name, double& v) {
    if (Expect(name, SQLITE_FLOAT, "a number")) v = sqlite3_column_double(S(m_stmt), m_index);
    ++m_index;
}

void ReadVisitor::Coord(const char* name, double& v) { Real(name, v); }

void ReadVisitor::Reals(const char* name, double* p, int n) { Blob(name, p, sizeof(double) * static_cast<size_t>(n)); }

void ReadVisitor::Text(const char* name, char* p, int cap) {
    const char* t = TextCol(name);
    if (!t) return;
    size_t n = strlen(t);
    if (const std::string problem = TextLengthProblem(n, cap); !problem.empty()) {
        Fail(name, problem.c_str());
        return;
    }
    memcpy(p, t, n + 1);
}

std::string TextValueProblem(void* stmt, int i) {
    const int type = sqlite3_column_type(S(stmt), i);
    if (type != SQLITE_TEXT) return std::string("expected text, found ") + TypeName(type);
    const char* t = reinterpret_cast<const char*>(sqlite3_column_text(S(stmt), i));
    const int bytes = sqlite3_column_bytes(S(stmt), i);
    return t ? TextProblem(t, static_cast<size_t>(bytes)) : std::string();
}

// Text a field can hold: its UTF-8 is among the value checks (ValueCheckVisitor).
const char* ReadVisitor::TextCol(const char* name) {
    const char* t = nullptr;
    if (Expect(name, SQLITE_TEXT, "text")) {
        t = reinterpret_cast<const char*>(sqlite3_column_text(S(m_stmt), m_index));
        if (!t) t = "";
        const int bytes = sqlite3_column_bytes(S(m_stmt), m_index);
        if (const std::string why = NulProblem(t, static_cast<size_t>(bytes)); !why.empty()) {
            Fail(name, why.c_str());
            t = nullptr;
        }
    }
    ++m_index;
    return t;
}

bool ReadFixed(void* stmt, int first, const std::vector<FixedColumn>& plan, void* rec) {
    char* base = static_cast<char*>(rec);
    int i = first;
    for (const FixedColumn& c : plan) {
        // One call to reach the value; its type and contents are then read off it directly.
        sqlite3_value* v = sqlite3_column_value(S(stmt), i++);
        const int t = sqlite3_value_type(v);
        char* at = base + c.offset;
        switch (c.kind) {
        case FixedColumn::kInt:
        case FixedColumn::kKey: {
            if (t != SQLITE_INTEGER) return false;
            const long long x = sqlite3_value_int64(v);
            if (c.kind == FixedColumn::kInt) {
                if (x < INT32_MIN || x > INT32_MAX) return false;
                *reinterpret_cast<int*>(at) = static_cast<int>(x);
            } else {
                if (x < 0 || x > 0xffffffffLL) return false;
                *reinterpret_cast<UINT*>(at) = static_cast<UINT>(x);
            }
            break;
        }
        case FixedColumn::kReal: {
            if (t != SQLITE_FLOAT && t != SQLITE_INTEGER) return false;
            *reinterpret_cast<double*>(at) = sqlite3_value_double(v);
            break;
        }
        case FixedColumn::kBlob: {
            // The size before the bytes, as ReadVisitor::Blob asks.
            if (t != SQLITE_BLOB || static_cast<size_t>(sqlite3_value_bytes(v)) != c.bytes) return false;
            if (c.bytes) {
                const void* b = sqlite3_value_blob(v);
                if (!b) return false;
                memcpy(at, b, c.bytes);
            }
            break;
        }
        }
    }
    return true;
}

// The size is asked for before the bytes: only a blob of the expected size is fetched.
int ReadVisitor::Blob(const char* name, void* p, size_t n) {
    int ok = 0;
    if (Expect(name, SQLITE_BLOB, "binary data")) {
        size_t have = static_cast<size_t>(sqlite3_column_bytes(S(m_stmt), m_index));
        if (have != n) {
            std::string msg = "expected " + std::to_string(n) + " bytes, found " + std::to_string(have);
            Fail(name, msg.c_str());
        } else {
            const void* b = n ? sqlite3_column_blob(S(m_stmt), m_index) : nullptr;
            if (n && !b) {
                Fail(name, "the binary data cannot be read");
            } else {
                if (n) memcpy(p, b, n);
                ok = 1;
            }
        }
    }
    ++m_index;
    return ok;
}

int ReadVisitor::VarBlob(const char* name, std::vector<UINT>& out, int unit) {
    int ok = 0;
    if (Expect(name, SQLITE_BLOB, "binary data")) {
        size_t have = static_cast<size_t>(sqlite3_column_bytes(S(m_stmt), m_index));
        size_t step = sizeof(UINT) * static_cast<size_t>(unit);
        if (const std::string problem = EntriesProblem(have, step); !problem.empty()) {
            Fail(name, problem.c_str());
        } else {
            const void* b = have ? sqlite3_column_blob(S(m_stmt), m_index) : nullptr;
            if (have && !b) {
                Fail(name, "the binary data cannot be read");
            } else {
                out.resize(have / sizeof(UINT));
                if (have) memcpy(out.data(), b, have);
                ok = 1;
            }
        }
    }
    ++m_index;
    return ok;
}


// ---- the tables' rows, whatever the record type --------------------------------------------

namespace {
constexpr const char* kModelKeyColumns = "key INTEGER PRIMARY KEY, seq INTEGER NOT NULL";

const void* RecordAt(const void* recs, const RecordKind& kind, size_t i) {
    return static_cast<const char*>(recs) + i * kind.size;
}

// Positions 0 .. n-1 sorted by keys[position].
void SortByKey(const std::vector<UINT>& keys, std::vector<uint32_t>& order) {
    std::sort(order.begin(), order.end(), [&keys](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });
}

// Inserts one record with st: its id (a model table's key, then *pSeq, its position), then its
// fields; a problem found in it ("" when none) refuses it. 0 with err, st finalized, on failure.
int InsertRow(sqlite3* db, void* st, const char* table, const RecordKind& kind, const void* rec,
              const std::string& problem, long long id, const long long* pSeq, std::string& err) {
    if (!problem.empty()) {
        err = "cannot write " + problem;
        Finalize(st);
        return 0;
    }
    BindInt64(st, 1, id);
    if (pSeq) BindInt64(st, 2, *pSeq);
    if (!kind.bind(rec, st, pSeq ? 3 : 2) || !StepDone(st)) {
        err = std::string("cannot write table ") + table + ": " + DbMessage(db);
        Finalize(st);
        return 0;
    }
    Reset(st);
    return 1;
}

// Inserts every record with the statement sql (key, seq, then the fields).
int WriteModelRows(sqlite3* db, const std::string& sql, const char* table, const RecordKind& kind,
                   const std::vector<UINT>& keys, const void* recs, std::string& err) {
    void* st = Prepare(db, sql, err);
    if (!st) return 0;
    // Ascending key order makes the inserts append to the b-tree.
    std::vector<uint32_t> order(keys.size());
    bool sorted = true;
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = static_cast<uint32_t>(i);
        if (i && keys[i] < keys[i - 1]) sorted = false;
    }
    if (!sorted) SortByKey(keys, order);
    for (uint32_t i : order) {
        // The key and the record as the next opening checks them (the position i fits: no
        // table holds 2^31 rows).
        const void* rec = RecordAt(recs, kind, i);
        std::string problem = KeyProblem(keys[i]);
        problem = problem.empty() ? kind.checkWrite(rec, table, keys[i], false) : RowProblem(table, "key", keys[i], false, problem);
        const long long seq = i;
        if (!InsertRow(db, st, table, kind, rec, problem, keys[i], &seq, err)) return 0;
    }
    Finalize(st);
    return 1;
}

// The scan came in key order; the positions of the rows in table order, the keys put in it. Two
// rows with one position mean the file was not written by us.
int RestoreOrder(const std::vector<long long>& seqs, const std::string& file, const char* table, std::vector<UINT>& keys,
                 std::vector<uint32_t>& order, std::string& err) {
    order.resize(seqs.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&seqs](uint32_t a, uint32_t b) { return seqs[a] < seqs[b]; });
    for (size_t i = 1; i < order.size(); ++i)
        if (seqs[order[i]] == seqs[order[i - 1]]) {
            err = file + ": table " + std::string(table) + ", column seq, key " + std::to_string(keys[order[i]]) +
                  ": position " + std::to_string(seqs[order[i]]) + " is used twice";
            return 0;
        }
    std::vector<UINT> inOrder(order.size());
    for (size_t i = 0; i < order.size(); ++i) inOrder[i] = keys[order[i]];
    keys.swap(inOrder);
    return 1;
}
}  // namespace

int WriteModelTable(sqlite3* db, const char* table, const RecordKind& kind, const std::vector<UINT>& keys,
                    const void* recs, bool inPlace, std::string& err) {
    if (!inPlace) {
        if (!Exec(db, CreateSql(table, kModelKeyColumns, kind.columns), err)) return 0;
        return WriteModelRows(db, InsertSql(table, 2, kind.columns), table, kind, keys, recs, err);
    }
    if (!Exec(db, CreateIfAbsentSql(table, kModelKeyColumns, kind.columns), err) || !Exec(db, DeleteAllSql(table), err))
        return 0;
    return WriteModelRows(db, InsertNamedSql(table, "key, seq", kind.columns), table, kind, keys, recs, err);
}

int ReadModelTable(sqlite3* db, const std::string& file, const char* table, const RecordKind& kind,
                   std::vector<UINT>& keys, void* recs, std::vector<uint32_t>& order, std::string& err) {
    const auto& cols = kind.columns;
    const int layout = CheckColumns(db, file, table, cols, "key,seq", err);
    if (layout <= 0) return layout;
    void* st = Prepare(db, SelectSql(table, "key, seq", "key", cols), err);
    if (!st) {
        err = file + ": table " + table + ": " + err;
        return 0;
    }
    std::vector<long long> seqs;
    bool inOrder = true;
    int rc;
    while ((rc = StepRow(st)) == 1) {
        // A key column not declared as the row id may hold anything: only whole numbers
        // are keys, and rows come in key order, so a repeated key follows its first row.
        if (!ColumnIsInteger(st, 0)) {
            err = file + ": table " + std::string(table) + ", column key, key " + ColumnValueText(st, 0) +
                  ": a key must be a whole number";
            break;
        }
        long long key = ColumnInt64(st, 0);
        long long seq = ColumnInt64(st, 1);
        if (const std::string problem = KeyProblem(key); !problem.empty()) {
            err = file + ": " + RowProblem(table, "key", key, false, problem);
            break;
        }
        if (!keys.empty() && static_cast<UINT>(key) == keys.back()) {
            err = file + ": table " + std::string(table) + ", column key, key " + std::to_string(key) +
                  ": the key is used by more than one row";
            break;
        }
        if (!ColumnIsInteger(st, 1)) {
            err = file + ": table " + std::string(table) + ", column seq, key " + std::to_string(key) + ": not an integer";
            break;
        }
        if (const std::string problem = SeqProblem(seq); !problem.empty()) {
            err = file + ": " + RowProblem(table, "seq", key, false, problem);
            break;
        }
        if (!kind.readAppend(recs, st, 2, file, table, key, false, err)) break;
        if (!seqs.empty() && seq <= seqs.back()) inOrder = false;
        seqs.push_back(seq);
        keys.push_back(static_cast<UINT>(key));
    }
    if (rc < 0 && err.empty()) err = file + ": table " + std::string(table) + ": " + DbMessage(db);
    Finalize(st);
    if (!err.empty()) return 2;
    if (!inOrder && !RestoreOrder(seqs, file, table, keys, order, err)) return 2;
    return 1;
}

int MergeModelTable(sqlite3* db, const char* table, const RecordKind& kind, DBTableBase::EMergeRule rule,
                    const std::vector<UINT>& keys, const void* recs, const KeyIndex& index,
                    const std::vector<std::pair<UINT, const void*>>& orig, std::vector<std::pair<UINT, UINT>>& moved,
                    std::string& err) {
    const auto& cols = kind.columns;
    if (!Exec(db, CreateIfAbsentSql(table, kModelKeyColumns, cols), err)) return 0;
    const std::string quoted = Quote(table);
    std::string sameSql = "SELECT count(*) FROM " + quoted + " WHERE key = ?1";
    for (size_t i = 0; i < cols.size(); ++i) sameSql += " AND \"" + cols[i].name + "\" IS ?" + std::to_string(i + 2);
    struct Stmts {
        void* same = nullptr;
        void* seq = nullptr;
        void* del = nullptr;
        void* ins = nullptr;
        void* top = nullptr;
        ~Stmts() {
            for (void* st : {same, seq, del, ins, top}) Finalize(st);
        }
    } q;
    if (!(q.same = Prepare(db, sameSql, err)) || !(q.seq = Prepare(db, "SELECT seq FROM " + quoted + " WHERE key = ?1", err)) ||
        !(q.del = Prepare(db, "DELETE FROM " + quoted + " WHERE key = ?1", err)) ||
        !(q.ins = Prepare(db, InsertNamedSql(table, "key, seq", cols), err)) ||
        !(q.top = Prepare(db, "SELECT coalesce(max(key), 0), coalesce(max(seq), -1) FROM " + quoted, err)))
        return 0;
    const auto failed = [&](const std::string& what) {
        err = std::string("cannot write table ") + table + ": " + what;
        return 0;
    };
    const auto find = [&](UINT key) -> const void* {
        const uint32_t pos = index.Find(key);
        return pos == KeyIndex::kNone ? nullptr : RecordAt(recs, kind, pos);
    };
    std::unordered_map<UINT, const void*> origOf;
    origOf.reserve(orig.size());
    for (const auto& [key, rec] : orig) origOf.emplace(key, rec);
    // Whether the file's row of key holds rec exactly.
    const auto rowIs = [&](UINT key, const void* rec) {
        BindInt64(q.same, 1, key);
        const bool same = kind.bind(rec, q.same, 2) && StepRow(q.same) == 1 && ColumnInt64(q.same, 0) == 1;
        Reset(q.same);
        return same;
    };
    // The file's seq of key; none when the file has no such row (any 32-bit seq is a row's).
    const auto fileSeq = [&](UINT key) {
        BindInt64(q.seq, 1, key);
        std::optional<long long> seq;
        if (StepRow(q.seq) == 1) seq = ColumnInt64(q.seq, 0);
        Reset(q.seq);
        return seq;
    };
    const auto top = [&](long long& maxKey, long long& maxSeq) {
        const bool ok = StepRow(q.top) == 1;
        maxKey = ok ? ColumnInt64(q.top, 0) : 0;
        maxSeq = ok ? ColumnInt64(q.top, 1) : -1;
        Reset(q.top);
    };
    const auto remove = [&](UINT key) {
        BindInt64(q.del, 1, key);
        const bool ok = StepDone(q.del) == 1;
        Reset(q.del);
        return ok;
    };
    const auto insert = [&](UINT key, long long seq, const void* rec) {
        BindInt64(q.ins, 1, key);
        BindInt64(q.ins, 2, seq);
        const bool ok = kind.bind(rec, q.ins, 3) && StepDone(q.ins) == 1;
        Reset(q.ins);
        return ok;
    };
    // The position of a new row of key: after the last row, when that fits the opening's 32 bits.
    const auto newSeq = [&](UINT key, long long& seq) {
        long long maxKey;
        top(maxKey, seq);
        ++seq;
        if (SeqProblem(seq).empty()) return true;
        err = "cannot write " + RowProblem(table, "seq", key, false,
                                           "a new row's position " + std::to_string(seq) +
                                               " does not fit in 32 bits (the last row is at " + std::to_string(seq - 1) + ")");
        return false;
    };
    UINT ownMax = 0;
    for (UINT k : keys) ownMax = std::max(ownMax, k);
    // Edited keys in table order, removed ones after them: added rows keep their order.
    std::vector<UINT> edited;
    edited.reserve(orig.size());
    for (UINT k : keys)
        if (origOf.count(k)) edited.push_back(k);
    for (const auto& kv : orig)
        if (!find(kv.first)) edited.push_back(kv.first);
    // Every record to be written passes the opening's checks before the file is touched.
    for (UINT key : edited)
        if (const void* cur = find(key)) {
            std::string problem = KeyProblem(key);
            problem = problem.empty() ? kind.checkWrite(cur, table, key, false) : RowProblem(table, "key", key, false, problem);
            if (!problem.empty()) {
                err = "cannot write " + problem;
                return 0;
            }
        }
    for (UINT key : edited) {
        const void* was = origOf.find(key)->second;
        const void* cur = find(key);
        const std::optional<long long> seq = fileSeq(key);
        const bool untouched = was ? rowIs(key, was) : !seq;
        if (!untouched && rule != DBTableBase::kKeysNamed) {
            if (!was && cur && rule == DBTableBase::kKeysAllocated) {
                // Added here and there under one key: this row takes the next key free on
                // both sides.
                long long maxKey, maxSeq;
                top(maxKey, maxSeq);
                const long long next = std::max<long long>(maxKey, ownMax) + 1;
                if (next > 0xffffffffLL) return failed("no key is left for a new row");
                long long at;
                if (!newSeq(static_cast<UINT>(next), at)) return 0;
                if (!insert(static_cast<UINT>(next), at, cur)) return failed(DbMessage(db));
                moved.emplace_back(key, static_cast<UINT>(next));
                ownMax = static_cast<UINT>(next);
                continue;
            }
            // The same edit made on both sides is no conflict, unless edits add up.
            if (rule == DBTableBase::kKeysAllocated && (cur ? seq && rowIs(key, cur) : !seq)) continue;
            return failed("key " + std::to_string(key) + " was " + (!seq ? "removed" : was ? "changed" : "added") +
                          " by another program after this one read the file");
        }
        // A row kept stays at its position; a new one goes after the last.
        long long at = seq ? *seq : 0;
        if (cur && !seq && !newSeq(key, at)) return 0;
        if (seq && !remove(key)) return failed(DbMessage(db));
        if (cur && !insert(key, at, cur)) return failed(DbMessage(db));
    }
    return 1;
}


namespace {
uint64_t ResultId(UINT lc, UINT key) { return (static_cast<uint64_t>(lc) << 32) | key; }

// The rows of a record kind reserved for a range of that many ids: all of them up to a bound
// (in bytes), past which a sparse range could ask for far more than it holds.
size_t ReservedRows(const RecordKind& kind, uint64_t nIds) {
    constexpr uint64_t kMaxReservedBytes = uint64_t{256} << 20;
    return static_cast<size_t>(nIds <= kMaxReservedBytes / (kind.size + sizeof(UINT)) ? nIds : 0);
}

// The rows of st into added: 1, 0 with err for a row that is not sound, -1 with err when the
// database could not be read. Rows of the loads of *pSkip are left out. nReserve: the rows the
// range can hold at most, when known (ids are unique), reserved at the first row so that a
// load's arrays are not grown by copying.
int ReadRows(void* st, sqlite3* db, const std::string& file, const char* table, const RecordKind& kind,
             const std::unordered_set<UINT>* pSkip, ReadLoadsOf& added, std::string& err, size_t nReserve) {
    KeyedKeys* cur = nullptr;
    void* curRecs = nullptr;
    UINT curLoad = 0;
    int rc;
    bool first = true;
    long long last = 0;
    UINT skipLoad = 0;  // lc is never 0 below
    bool bSkip = false;
    while ((rc = StepRow(st)) == 1) {
        // Rows come in id order (see Load of DBTable): a repeated id follows its first row.
        long long id = 0;
        if (!ColumnInteger(st, 0, id)) {
            err = file + ": table " + std::string(table) + ", column id, id " + ColumnValueText(st, 0) +
                  ": a result id must be a whole number";
            return 0;
        }
        if (!first && id == last) {
            unsigned long long u = static_cast<unsigned long long>(id);
            err = file + ": table " + std::string(table) + ", column id, load " + std::to_string(u >> 32) + ", key " +
                  std::to_string(u & 0xffffffffULL) + ": the result is stored in more than one row";
            return 0;
        }
        first = false;
        last = id;
        const UINT lc = static_cast<UINT>(static_cast<uint64_t>(id) >> 32);
        // Loads and objects are keyed from 1: a row of load 0 or of key 0 belongs to nothing.
        if (lc == 0 || static_cast<UINT>(id) == 0) {
            err = file + ": table " + std::string(table) + ", column id, load " + std::to_string(lc) + ", key " +
                  std::to_string(static_cast<UINT>(id)) + ": id " + std::to_string(id) +
                  " names load 0 or key 0; loads and keys run from 1 to 4294967295";
            return 0;
        }
        // A whole read after reads by load keeps the rows read already (asked once a load: rows
        // come in load order).
        if (pSkip) {
            if (lc != skipLoad) {
                skipLoad = lc;
                bSkip = pSkip->count(lc) != 0;
            }
            if (bSkip) continue;
        }
        // The load the row goes to (made before the row is read: a row refused drops every load
        // of this read).
        if (!cur || lc != curLoad) {
            auto& load = added[lc];
            if (!load) {
                load = kind.makeLoad();
                // Room the system will not give leaves the arrays to grow as the rows come.
                try {
                    load->keys.reserve(nReserve);
                    kind.reserve(kind.recsOf(*load), nReserve);
                } catch (const std::bad_alloc&) {
                }
            }
            cur = load.get();
            curRecs = kind.recsOf(*cur);
            curLoad = lc;
        }
        if (!kind.readAppend(curRecs, st, 1, file, table, id, true, err)) return 0;
        cur->keys.push_back(static_cast<UINT>(id));
    }
    if (rc < 0) {
        err = file + ": table " + std::string(table) + ": " + DbMessage(db);
        return -1;
    }
    // A sparse range leaves most of what was reserved (here or by MakeRoom) unused: not kept
    // with the table.
    if (cur && cur->keys.capacity() > 2 * cur->keys.size()) {
        cur->keys.shrink_to_fit();
        kind.shrink(curRecs);
    }
    return 1;
}

// Runs read(k, connection) for each k < nOwn on the crew's threads, whichever comes first: k = 0
// on db (what it throws reaches the caller), k > 0 on side connection k - 1. Then each k of got
// that no connection read (result -1) is read on db, in turn. 1, or 0 with err: the message of
// the first k not sound, as reading them all in turn on db would give.
int ReadOnConnections(sqlite3* db, SideReaders& side, WorkCrew& crew, size_t nOwn,
                      const std::function<void(size_t, sqlite3*)>& read, std::vector<int>& result,
                      std::vector<ReadLoadsOf>& got, std::vector<std::string>& errs, const std::string& file,
                      const char* table, std::string& err) {
    std::atomic<size_t> next{0};
    crew.Run([&](int) {
        for (size_t k; (k = next.fetch_add(1)) < nOwn;) {
            if (k == 0) {
                read(0, db);
                continue;
            }
            sqlite3* c = side.Begin(static_cast<int>(k) - 1);
            try {
                read(k, c);
            } catch (...) {
                result[k] = -1;
            }
            if (c) side.End(static_cast<int>(k) - 1);
        }
    });
    for (size_t k = 0; k < got.size(); ++k) {
        if (result[k] < 0 && k > 0) {
            got[k].clear();
            errs[k].clear();
            read(k, db);
        }
        if (result[k] <= 0) {
            err = errs[k].empty() ? file + ": table " + std::string(table) + ": cannot be read" : errs[k];
            return 0;
        }
    }
    return 1;
}

// The rows of one load read in parts, part 0 on db and the others on side's connections: what
// ReadRows would give for the whole range.
int ReadRowsInParts(sqlite3* db, const std::string& file, const char* table, const RecordKind& kind, UINT lc,
                    SideReaders& side, ReadLoadsOf& added, std::string& err) {
    const auto& cols = kind.columns;
    // The load's first and last ids, found through the id's index; the parts split the ids
    // between them evenly, and a part reads only when it has that many ids at least.
    constexpr uint64_t kPartIds = 8192;
    uint64_t ends[2] = {0, 0};
    const int found = LoadIdEnds(db, file, table, lc, ends, err);
    if (found <= 0) return found == 0;  // none: the load has no rows
    const uint64_t span = ends[1] - ends[0] + 1;
    // As many parts as there are threads to read them: a part more is only a connection more to
    // open (a busy machine gives fewer helpers).
    const int nWanted = static_cast<int>(std::min<uint64_t>(1 + static_cast<uint64_t>(side.Count()), span / kPartIds));
    WorkCrew crew(nWanted - 1);
    const int nParts = std::min(nWanted, crew.Size());
    std::vector<uint64_t> bound(static_cast<size_t>(std::max(nParts, 1)) + 1);
    for (size_t k = 0; k < bound.size(); ++k) bound[k] = ends[0] + span * k / (bound.size() - 1);
    std::vector<ReadLoadsOf> got(bound.size() - 1);
    std::vector<std::string> errs(got.size());
    std::vector<int> result(got.size(), -1);
    // Part k from connection c; -1 when c cannot read it (the part is then read on db).
    auto read = [&](size_t k, sqlite3* c) {
        std::string e;
        void* st = c ? Prepare(c, SelectIdRangeSql(table, cols), e) : nullptr;
        if (!st) {
            errs[k] = file + ": table " + table + ": " + e;
            return;
        }
        struct Finalized {
            void* st;
            ~Finalized() { Finalize(st); }
        } finalized{st};
        BindInt64(st, 1, static_cast<long long>(bound[k]));
        BindInt64(st, 2, static_cast<long long>(bound[k + 1] - 1));
        result[k] = ReadRows(st, c, file, table, kind, nullptr, got[k], errs[k], ReservedRows(kind, bound[k + 1] - bound[k]));
    };
    if (!ReadOnConnections(db, side, crew, got.size(), read, result, got, errs, file, table, err)) return 0;
    // One load: its parts joined in id order.
    size_t n = 0;
    for (const ReadLoadsOf& part : got)
        for (const auto& [l, load] : part) n += load->keys.size();
    std::shared_ptr<KeyedKeys> all = kind.makeLoad();
    void* allRecs = kind.recsOf(*all);
    all->keys.reserve(n);
    kind.reserve(allRecs, n);
    for (ReadLoadsOf& part : got)
        for (auto& [l, load] : part) {
            all->keys.insert(all->keys.end(), load->keys.begin(), load->keys.end());
            kind.moveAppend(allRecs, kind.recsOf(*load));
            load.reset();
        }
    if (n) added[lc] = std::move(all);
    return 1;
}
}  // namespace

int WriteResultTable(sqlite3* db, const char* table, const RecordKind& kind, const std::vector<LoadView>& loads,
                     std::string& err) {
    const auto& cols = kind.columns;
    if (!Exec(db, CreateSql(table, "id INTEGER PRIMARY KEY", cols), err)) return 0;
    void* st = Prepare(db, InsertSql(table, 1, cols), err);
    if (!st) return 0;
    // Loads in ascending order, each in ascending key order: the ids append to the b-tree.
    std::vector<uint32_t> order;
    for (const LoadView& load : loads) {
        const std::vector<UINT>& keys = *load.keys;
        order.resize(keys.size());
        std::iota(order.begin(), order.end(), 0u);
        if (!std::is_sorted(keys.begin(), keys.end())) SortByKey(keys, order);
        for (uint32_t i : order) {
            const long long id = static_cast<long long>(ResultId(load.lc, keys[i]));
            const void* rec = RecordAt(load.recs, kind, i);
            if (!InsertRow(db, st, table, kind, rec, kind.checkWrite(rec, table, id, true), id, nullptr, err)) return 0;
        }
    }
    Finalize(st);
    return 1;
}

int LoadIdEnds(sqlite3* db, const std::string& file, const char* table, UINT lc, uint64_t ends[2], std::string& err) {
    for (int k = 0; k < 2; ++k) {
        void* st = Prepare(db, "SELECT id FROM \"" + std::string(table) + "\" WHERE id BETWEEN ?1 AND ?2 ORDER BY id" +
                                   (k ? " DESC" : "") + " LIMIT 1", err);
        if (!st) {
            err = file + ": table " + table + ": " + err;
            return -1;
        }
        BindInt64(st, 1, static_cast<long long>(ResultId(lc, 0)));
        BindInt64(st, 2, static_cast<long long>(ResultId(lc, 0xffffffffu)));
        const int rc = StepRow(st);
        if (rc == 1) ends[k] = static_cast<uint64_t>(ColumnInt64(st, 0));
        Finalize(st);
        if (rc < 0) {
            err = file + ": table " + std::string(table) + ": " + DbMessage(db);
            return -1;
        }
        if (rc == 0) return 0;
    }
    return 1;
}

int RowsToReserve(sqlite3* db, const std::string& file, const char* table, const RecordKind& kind, UINT lc,
                  size_t& nReserve, std::string& err) {
    uint64_t ends[2] = {0, 0};
    const int found = LoadIdEnds(db, file, table, lc, ends, err);
    nReserve = found > 0 ? ReservedRows(kind, ends[1] - ends[0] + 1) : 0;
    return found >= 0;
}

int ReadResultRows(sqlite3* db, const std::string& file, const char* table, const RecordKind& kind, const UINT* pLoad,
                   SideReaders* pSide, const std::unordered_set<UINT>* pSkip, ReadLoadsOf& added, std::string& err) {
    if (pLoad && pSide && pSide->Count() > 0) return ReadRowsInParts(db, file, table, kind, *pLoad, *pSide, added, err);
    // One load's rows are the ids [lc x 2^32, lc x 2^32 + 2^32 - 1], found through the id's index;
    // they are no more than the ids from its first to its last (room MakeRoom made holds them).
    const auto& cols = kind.columns;
    size_t nReserve = 0;
    if (pLoad && !added.count(*pLoad) && !RowsToReserve(db, file, table, kind, *pLoad, nReserve, err)) return 0;
    void* st = Prepare(db, pLoad ? SelectIdRangeSql(table, cols) : SelectSql(table, "id", "id", cols), err);
    if (!st) {
        err = file + ": table " + table + ": " + err;
        return 0;
    }
    if (pLoad) {
        BindInt64(st, 1, static_cast<long long>(ResultId(*pLoad, 0)));
        BindInt64(st, 2, static_cast<long long>(ResultId(*pLoad, 0xffffffffu)));
    }
    const int ok = ReadRows(st, db, file, table, kind, pSkip, added, err, nReserve);
    Finalize(st);
    return ok > 0;
}

int ReadResultLoads(sqlite3* db, const std::string& file, const char* table, const RecordKind& kind,
                    const std::vector<UINT>& lcs, SideReaders& side, std::vector<ReadLoadsOf>& got, std::string& err) {
    const auto& cols = kind.columns;
    // Load i whole on connection c; -1 when c cannot read it (it is then read on db).
    got.assign(lcs.size(), ReadLoadsOf());
    std::vector<std::string> errs(lcs.size());
    std::vector<int> result(lcs.size(), -1);
    auto read = [&](size_t i, sqlite3* c) {
        std::string e;
        size_t nReserve = 0;
        void* st = c && RowsToReserve(c, file, table, kind, lcs[i], nReserve, errs[i]) ? Prepare(c, SelectIdRangeSql(table, cols), e)
                                                                                       : nullptr;
        if (!st) {
            if (errs[i].empty()) errs[i] = file + ": table " + table + ": " + e;
            return;
        }
        struct Finalized {
            void* st;
            ~Finalized() { Finalize(st); }
        } finalized{st};
        BindInt64(st, 1, static_cast<long long>(ResultId(lcs[i], 0)));
        BindInt64(st, 2, static_cast<long long>(ResultId(lcs[i], 0xffffffffu)));
        result[i] = ReadRows(st, c, file, table, kind, nullptr, got[i], errs[i], nReserve);
    };
    // A thread a load, each on a connection of its own: load 0 on db, load i > 0 on side
    // connection i - 1, taken by whichever thread comes first.
    const int nWanted = static_cast<int>(std::min<size_t>(lcs.size(), 1 + static_cast<size_t>(side.Count())));
    WorkCrew crew(nWanted - 1);
    const size_t nOwn = static_cast<size_t>(std::min(nWanted, crew.Size()));
    return ReadOnConnections(db, side, crew, nOwn, read, result, got, errs, file, table, err);
}

}  // namespace pvxdb
