#pragma once

#include "core/archive/ArchiveReading.h"
#include "core/archive/Forecast.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace zurval {

// The readings of every crane a service company looks after, in one database: an SQLite
// file of the user's own, or a PostgreSQL server a depot's engineers share. Each reading is
// kept once however often its file is added, each overload record once per recorder.

// A crane as the archive tells its readings apart: the crane and the recorder on it.
struct CraneKey {
    QString craneModel;
    QString craneNumber;
    QString recorderNumber;
    bool operator==(const CraneKey& o) const {
        return craneModel == o.craneModel && craneNumber == o.craneNumber &&
               recorderNumber == o.recorderNumber;
    }
};

// One reading as the archive holds it.
struct StoredReading {
    long long id = 0;
    CraneKey crane;
    QString path; // where it was added from
    QDate readingDate;
    ReadingDateSource readingDateSource = ReadingDateSource::None;
    QString readingDateTyped; // as the operator typed it
    QString operatorName;
    QDate dateInstalled;
    std::uint32_t motorMinutes = 0;
    double characteristicNumber = 0;
    int normativeGroup = 1;  // the n of An
    DutyClassification duty; // without the gauges
    // Overloads above 125 % added since the reading before of the same crane and recorder;
    // none for the first.
    std::optional<int> newHeavyOverloads;
};

// A row of "Парк кранов": a crane and recorder, its newest reading and the forecast.
struct FleetRow {
    CraneKey crane;
    StoredReading last;
    int readingCount = 0;
    Forecast forecast; // its seriesBegin counts in the crane's readings, oldest first
};

struct AddResult {
    int added = 0;
    int known = 0; // already in the archive
    std::vector<RefusedRecording> refused;
    bool cancelled = false;
    QString error; // the database failed: what was added before stays, nothing else is
};

class FleetArchive {
public:
    // location: empty for the user's own archive (defaultLocation()),
    // "postgresql://USER[:PASSWORD]@HOST[:PORT]/DB" for a server ("?host=DIR" reaches it
    // through the Unix socket in DIR), anything else an SQLite file. Creates the tables or
    // brings older ones up to date. nullptr and *error when the database cannot be used.
    [[nodiscard]] static std::unique_ptr<FleetArchive> open(const QString& location,
                                                            QString* error);
    // $XDG_DATA_HOME/zurval/archive.sqlite
    [[nodiscard]] static QString defaultLocation();

    ~FleetArchive();
    FleetArchive(const FleetArchive&) = delete;
    FleetArchive& operator=(const FleetArchive&) = delete;

    // The location as given, the default one filled in.
    [[nodiscard]] const QString& location() const;

    // Adds recordings and every recording under folders; blocks. See ArchiveAdding.
    [[nodiscard]] AddResult add(const QStringList& paths, int threads = 0) const;

    // One row per crane and recorder, by crane (model, number) and recorder.
    [[nodiscard]] std::optional<std::vector<FleetRow>> fleet(QString* error = nullptr) const;
    // The readings of one crane and recorder, oldest first.
    [[nodiscard]] std::optional<std::vector<StoredReading>>
    readings(const CraneKey& crane, QString* error = nullptr) const;
    // The readings of one recorder on whichever crane, by crane and then oldest first.
    [[nodiscard]] std::optional<std::vector<StoredReading>>
    recorderReadings(const QString& recorderNumber, QString* error = nullptr) const;

    struct Private;

private:
    explicit FleetArchive(std::unique_ptr<Private> d);
    std::unique_ptr<Private> d_;
    friend class ArchiveAdding;
};

// Adding files and folders on several threads: workers decode, the calling thread writes
// in transactions, so that two programs adding at once neither fail nor store a reading
// twice. run() blocks; done(), total() and cancel() may be called from other threads
// meanwhile. A cancelled run keeps what it wrote: each reading is stored whole or not at all.
class ArchiveAdding {
public:
    ArchiveAdding(const FleetArchive& archive, QStringList paths)
        : archive_(archive), paths_(std::move(paths)) {}

    // 0 threads: as many as the machine has cores.
    void run(int threads = 0);
    void cancel() { cancelled_ = true; }
    [[nodiscard]] bool cancelled() const { return cancelled_; }
    [[nodiscard]] int done() const { return done_; }
    // -1 until the folders have been walked.
    [[nodiscard]] int total() const { return total_; }
    [[nodiscard]] const AddResult& result() const { return result_; }

private:
    const FleetArchive& archive_;
    QStringList paths_;
    AddResult result_;
    std::atomic<bool> cancelled_{false};
    std::atomic<int> done_{0};
    std::atomic<int> total_{-1};
};

} // namespace zurval
