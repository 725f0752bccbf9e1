#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace zurval {

// Where the archive lives and how to reach it.
struct ArchiveLocation {
    bool server = false; // PostgreSQL; else an SQLite file
    QString file;        // SQLite
    QString host;        // a name, an address, or the folder of a Unix socket
    int port = -1;
    QString user;
    QString password;
    QString database;
};

// "" → the default file; "postgresql://USER[:PASSWORD]@HOST[:PORT]/DB[?host=DIR]" → a
// server; else a file path. nullopt and *error for a server address without a user or a
// database.
[[nodiscard]] std::optional<ArchiveLocation>
parseArchiveLocation(const QString& text, const QString& defaultFile, QString* error);

// A connection of its own for one task on one thread, closed when it goes. SQLite runs in
// WAL mode and waits for a writer of another program rather than failing at once.
class ArchiveConnection {
public:
    explicit ArchiveConnection(const ArchiveLocation& location);
    ~ArchiveConnection();
    ArchiveConnection(const ArchiveConnection&) = delete;
    ArchiveConnection& operator=(const ArchiveConnection&) = delete;

    [[nodiscard]] bool open(QString* error);
    [[nodiscard]] QSqlDatabase& db() { return db_; }
    [[nodiscard]] bool server() const { return server_; }

    // A transaction that takes the write lock at once (SQLite: BEGIN IMMEDIATE), so that it
    // never has to give up a read lock to write.
    [[nodiscard]] bool begin(QString* error);
    // A transaction that only reads and sees the archive as it was when it began.
    [[nodiscard]] bool beginSnapshot(QString* error);
    [[nodiscard]] bool commit(QString* error);
    void rollback();

private:
    QString name_;
    QSqlDatabase db_;
    bool server_;
};

// One step of the schema: the statements that bring version - 1 up to version. "%ID%"
// stands for the auto-numbered key and "%BYTES%" for a binary column, which the two
// databases name differently.
struct SchemaStep {
    int version;
    QStringList statements;
};
[[nodiscard]] const std::vector<SchemaStep>& archiveSchemaSteps();

// Brings the schema from the version it has (0: no tables) to the last step's, in one
// transaction that only one program at a time runs. false and *error when a step fails or
// the archive is newer than the steps know.
[[nodiscard]] bool upgradeArchiveSchema(ArchiveConnection& connection,
                                        const std::vector<SchemaStep>& steps, QString* error);
// The version the schema has; 0 before the first step.
[[nodiscard]] std::optional<int> archiveSchemaVersion(ArchiveConnection& connection,
                                                      QString* error);

} // namespace zurval
