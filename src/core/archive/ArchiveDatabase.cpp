#include "core/archive/ArchiveDatabase.h"

#include "core/recorder/ServiceBank.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>
#include <atomic>

namespace zurval {
namespace {

// Two programs that open an empty archive at once: one creates the tables, the other waits.
constexpr int kSchemaLock = 0x7A75;
// How long SQLite waits for another program's transaction before it gives up.
constexpr int kBusyTimeoutMs = 60000;

QString sqlError(const QSqlError& e) {
    return e.text().trimmed();
}

bool run(QSqlDatabase& db, const QString& statement, QString* error) {
    QSqlQuery q(db);
    if (q.exec(statement))
        return true;
    *error = sqlError(q.lastError());
    return false;
}

// cycles_01 .. cycles_14: the counters of the load ranges.
QString cycleColumns() {
    QString columns;
    for (int k = 1; k <= kLoadRangeCount; ++k)
        columns += QStringLiteral("cycles_%1 BIGINT NOT NULL, ").arg(k, 2, 10, QChar('0'));
    return columns;
}

} // namespace

std::optional<ArchiveLocation> parseArchiveLocation(const QString& text, const QString& defaultFile,
                                                    QString* error) {
    ArchiveLocation location;
    if (!text.startsWith(QLatin1String("postgresql://")) &&
        !text.startsWith(QLatin1String("postgres://"))) {
        location.file = text.isEmpty() ? defaultFile : text;
        return location;
    }
    const QUrl url(text);
    location.server = true;
    location.user = url.userName();
    location.password = url.password();
    location.host = url.host();
    location.port = url.port(-1);
    location.database = url.path().mid(1);
    const QUrlQuery query(url);
    if (query.hasQueryItem(QStringLiteral("host")))
        location.host = query.queryItemValue(QStringLiteral("host"), QUrl::FullyDecoded);
    if (!url.isValid() || location.user.isEmpty() || location.database.isEmpty()) {
        *error = QStringLiteral("a server is named postgresql://USER[:PASSWORD]@HOST[:PORT]/DB");
        return std::nullopt;
    }
    return location;
}

ArchiveConnection::ArchiveConnection(const ArchiveLocation& location) : server_(location.server) {
    static std::atomic<int> count{0};
    name_ = QStringLiteral("zurval-archive-%1").arg(count++);
    db_ = QSqlDatabase::addDatabase(server_ ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"),
                                    name_);
    if (server_) {
        db_.setHostName(location.host);
        db_.setPort(location.port);
        db_.setUserName(location.user);
        db_.setPassword(location.password);
        db_.setDatabaseName(location.database);
        db_.setConnectOptions(QStringLiteral("connect_timeout=10"));
    } else {
        db_.setDatabaseName(location.file);
        db_.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
    }
}

ArchiveConnection::~ArchiveConnection() {
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
}

bool ArchiveConnection::open(QString* error) {
    if (!db_.isValid()) {
        *error = server_ ? QStringLiteral("no PostgreSQL driver for Qt (Debian libqt6sql6-psql)")
                         : QStringLiteral("no SQLite driver for Qt (Debian libqt6sql6-sqlite)");
        return false;
    }
    if (!db_.open()) {
        *error = sqlError(db_.lastError());
        return false;
    }
    if (server_)
        return true;
    // Readers go on while one program writes; a commit costs no wait for the disk (a crash
    // of the machine may lose the last readings added, never the archive).
    return run(db_, QStringLiteral("PRAGMA journal_mode=WAL"), error) &&
           run(db_, QStringLiteral("PRAGMA synchronous=NORMAL"), error) &&
           run(db_, QStringLiteral("PRAGMA foreign_keys=ON"), error);
}

bool ArchiveConnection::begin(QString* error) {
    return run(db_, server_ ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"), error);
}

bool ArchiveConnection::beginSnapshot(QString* error) {
    return run(db_,
               server_ ? QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY")
                       : QStringLiteral("BEGIN"),
               error);
}

bool ArchiveConnection::commit(QString* error) {
    return run(db_, QStringLiteral("COMMIT"), error);
}

void ArchiveConnection::rollback() {
    QString ignored;
    (void)run(db_, QStringLiteral("ROLLBACK"), &ignored);
}

const std::vector<SchemaStep>& archiveSchemaSteps() {
    static const std::vector<SchemaStep> steps = {
        {1,
         {
             // A crane and the recorder on it; last_reading_id is its newest reading.
             QStringLiteral("CREATE TABLE cranes (id %ID%, crane_model TEXT NOT NULL, "
                            "crane_number TEXT NOT NULL, recorder_number TEXT NOT NULL, "
                            "last_reading_id BIGINT, "
                            "UNIQUE (crane_model, crane_number, recorder_number))"),
             // Dates as YYYY-MM-DD. overload_ring: the reading's non-empty overload records,
             // oldest first, nine bytes each: the fingerprint (u64, little-endian) and 1
             // when its checksum holds.
             QStringLiteral(
                 "CREATE TABLE readings (id %ID%, "
                 "crane_id BIGINT NOT NULL REFERENCES cranes (id), "
                 "image_sha256 TEXT NOT NULL UNIQUE, path TEXT NOT NULL, "
                 "reading_date TEXT, reading_date_source TEXT NOT NULL, "
                 "reading_date_typed TEXT NOT NULL, operator_name TEXT NOT NULL, "
                 "operator_certificate TEXT NOT NULL, operator_organisation TEXT NOT NULL, "
                 "date_installed TEXT, motor_minutes BIGINT NOT NULL, "
                 "seconds_ls BIGINT NOT NULL, seconds_ln BIGINT NOT NULL, "
                 "seconds_r BIGINT NOT NULL, seconds_s BIGINT NOT NULL, "
                 "seconds_ga BIGINT NOT NULL, ") +
                 cycleColumns() +
                 QStringLiteral(
                     "characteristic_number DOUBLE PRECISION NOT NULL, "
                     "normative_characteristic_number INTEGER NOT NULL, "
                     "class_u INTEGER NOT NULL, load_spectrum_factor DOUBLE PRECISION NOT NULL, "
                     "class_q INTEGER NOT NULL, group_current INTEGER NOT NULL, "
                     "group_normative INTEGER NOT NULL, overload_ring %BYTES% NOT NULL, "
                     "new_heavy_overloads INTEGER)"),
             QStringLiteral("CREATE INDEX readings_by_crane ON readings (crane_id)"),
             // Each record once per recorder, however many readings repeat it.
             QStringLiteral("CREATE TABLE overloads (id %ID%, recorder_number TEXT NOT NULL, "
                            "fingerprint BIGINT NOT NULL, load_percent INTEGER NOT NULL, "
                            "radius DOUBLE PRECISION NOT NULL, "
                            "rated_load DOUBLE PRECISION NOT NULL, "
                            "overload_date TEXT, date_bytes TEXT NOT NULL, "
                            "UNIQUE (recorder_number, fingerprint))"),
         }},
    };
    return steps;
}

std::optional<int> archiveSchemaVersion(ArchiveConnection& connection, QString* error) {
    if (!connection.db().tables().contains(QStringLiteral("schema_version")))
        return 0;
    QSqlQuery q(connection.db());
    if (!q.exec(QStringLiteral("SELECT MAX(version) FROM schema_version"))) {
        *error = sqlError(q.lastError());
        return std::nullopt;
    }
    return q.next() ? q.value(0).toInt() : 0;
}

bool upgradeArchiveSchema(ArchiveConnection& connection, const std::vector<SchemaStep>& steps,
                          QString* error) {
    QSqlDatabase& db = connection.db();
    const bool server = connection.server();
    if (!connection.begin(error))
        return false;
    auto fail = [&] {
        connection.rollback();
        return false;
    };
    if (server &&
        !run(db, QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(kSchemaLock), error))
        return fail();
    if (!db.tables().contains(QStringLiteral("schema_version")) &&
        !run(db, QStringLiteral("CREATE TABLE schema_version (version INTEGER NOT NULL)"), error))
        return fail();
    const std::optional<int> version = archiveSchemaVersion(connection, error);
    if (!version)
        return fail();
    const int newest = steps.empty() ? 0 : steps.back().version;
    if (*version > newest) {
        *error = QStringLiteral("the archive has schema version %1; this program knows up to %2")
                     .arg(*version)
                     .arg(newest);
        return fail();
    }
    if (*version == newest)
        return connection.commit(error);
    for (const SchemaStep& step : steps) {
        if (step.version <= *version)
            continue;
        for (QString statement : step.statements) {
            statement.replace(QLatin1String("%ID%"), server ? QLatin1String("BIGSERIAL PRIMARY KEY")
                                                            : QLatin1String("INTEGER PRIMARY KEY"));
            statement.replace(QLatin1String("%BYTES%"),
                              server ? QLatin1String("BYTEA") : QLatin1String("BLOB"));
            if (!run(db, statement, error))
                return fail();
        }
    }
    if (!run(db, QStringLiteral("DELETE FROM schema_version"), error) ||
        !run(db, QStringLiteral("INSERT INTO schema_version (version) VALUES (%1)").arg(newest),
             error))
        return fail();
    return connection.commit(error);
}

} // namespace zurval
