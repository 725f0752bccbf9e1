#include "FirstSchema.h"
#include "FleetReadings.h"
#include "ReportTestSupport.h"
#include "automation/ArchiveCommands.h"
#include "core/archive/ArchiveDatabase.h"
#include "core/archive/ArchiveRecording.h"
#include "core/archive/ArchiveTexts.h"
#include "core/archive/FleetArchive.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>
#include <limits>
#include <unistd.h>

using namespace zurval;
using namespace zurval::testing;

namespace {

// Three readings of one crane 30 days apart, each ring the one before and two records more.
const Reading kJanuary = {"КБ-403", 101, "РП-0001", 3,          1000,
                          15999,    {},  1000,      {110, 130}, "10.01.2026"};
const Reading kFebruary = {
    "КБ-403", 101, "РП-0001", 3, 2000, 15999, {}, 1500, {110, 130, 105, 140}, "09.02.2026"};
const Reading kMarch = {
    "КБ-403",    101, "РП-0001", 3, 3000, 15999, {}, 2000, {110, 130, 105, 140, 150, 160},
    "11.03.2026"};
// No date typed: the newest frame's date counts.
const Reading kOther = {"КБМ-401П", 7, "РП-0002", 4, 500, 0, {}, 300, {}, "вчера"};
const Reading kUndated = {"КС-55713", 3, "РП-0003", 0, 0, 0, {}, 0, {}, ""};

// A date frame of 5 February 2026 before the newest frame, and the installation date
// 15 January 2025 in both banks.
RecordingBuilder withDates(RecordingBuilder b) {
    FrameSlot date;
    date.mark = filemap::kDateFrameMark;
    date.dateTime = {0x05, 0x02, 0x26};
    b.frame(1, date);
    for (const std::size_t bank : {filemap::kBank0, filemap::kBank1})
        b.raw(bank + bankmap::kDateInstalled, {0x15, 0x01, 0x25});
    return std::move(b.fixAllChecksums(2));
}

enum class Backend { SQLite, PostgreSQL };

// The address of the same server for another database, user or libpq keywords.
QString address(const QString& server, const QString& database, const QString& user = {},
                const QList<std::pair<QString, QString>>& keywords = {}) {
    QUrl url(server);
    url.setPath(QLatin1Char('/') + database);
    if (!user.isEmpty())
        url.setUserName(user);
    QUrlQuery query(url);
    for (const auto& [key, value] : keywords)
        query.addQueryItem(key, QString::fromLatin1(QUrl::toPercentEncoding(value)));
    url.setQuery(query);
    return url.toString();
}

// A statement run as the server's own user (or the file's owner); false when it fails.
bool run(const QString& location, const QString& statement, QString* error = nullptr) {
    QString ignored;
    error = error ? error : &ignored;
    ArchiveConnection c(*parseArchiveLocation(location, {}, error), true);
    QSqlQuery q(c.db());
    if (c.open(error) && q.exec(statement))
        return true;
    *error = sqlErrorText(q.lastError());
    return false;
}

// The first value of a query; -1 when it fails.
long long count(const QString& location, const QString& sql) {
    QString error;
    ArchiveConnection c(*parseArchiveLocation(location, {}, &error), false);
    QSqlQuery q(c.db());
    if (!c.open(&error) || !q.exec(sql) || !q.next())
        return -1;
    return q.value(0).toLongLong();
}

QString text(const QString& location, const QString& sql) {
    QString error;
    ArchiveConnection c(*parseArchiveLocation(location, {}, &error), false);
    QSqlQuery q(c.db());
    if (!c.open(&error) || !q.exec(sql) || !q.next())
        return {};
    return q.value(0).toString();
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every test on an empty database of its own: an SQLite file, or a database of the server
// that ZURVAL_TEST_POSTGRES names (scripts/with-postgres.sh starts one).
class Archive : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        if (GetParam() == Backend::SQLite) {
            location = dir.filePath(QStringLiteral("archive.sqlite"));
            return;
        }
        server = qEnvironmentVariable("ZURVAL_TEST_POSTGRES");
        if (server.isEmpty())
            GTEST_SKIP() << "ZURVAL_TEST_POSTGRES is not set (scripts/with-postgres.sh sets it)";
        database = unique(QStringLiteral("zurval_test"));
        ASSERT_TRUE(run(server, QStringLiteral("CREATE DATABASE ") + database));
        location = address(server, database);
    }
    void TearDown() override {
        if (!database.isEmpty()) {
            EXPECT_TRUE(run(server, QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(database)));
        }
        for (const QString& role : roles)
            EXPECT_TRUE(run(server, QStringLiteral("DROP ROLE ") + role));
    }
    bool sqlite() const { return GetParam() == Backend::SQLite; }
    static QString unique(const QString& name) {
        static int made = 0;
        return QStringLiteral("%1_%2_%3")
            .arg(name)
            .arg(QCoreApplication::applicationPid())
            .arg(++made);
    }
    QString role(const QString& name, const QString& options = {}) {
        const QString r = unique(name);
        EXPECT_TRUE(run(server, QStringLiteral("CREATE ROLE %1 LOGIN %2").arg(r, options)));
        roles << r;
        return r;
    }

    std::unique_ptr<FleetArchive> open(ArchiveAccess access = ArchiveAccess::Create,
                                       const QString& where = {}) {
        ArchiveOpening opening;
        auto archive = FleetArchive::open(where.isEmpty() ? location : where, access, &opening);
        EXPECT_TRUE(archive) << opening.error.toStdString();
        return archive;
    }
    QString write(const RecordingBuilder& b, const QString& name) {
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        EXPECT_TRUE(b.write(path));
        return path;
    }
    long long rows(const QString& sql) { return count(location, sql); }

    QTemporaryDir dir;
    QString location;
    QString server;
    QString database;
    QStringList roles;
};

std::vector<std::optional<int>> newHeavy(const std::vector<StoredReading>& readings) {
    std::vector<std::optional<int>> n;
    for (const StoredReading& r : readings)
        n.push_back(r.newHeavyOverloads);
    return n;
}

} // namespace

TEST_P(Archive, AddsEachIntactReadingOnceWithItsFileAndRefusesTheRestWithNothingOfThemStored) {
    const std::unique_ptr<FleetArchive> archive = open();
    ASSERT_TRUE(archive);
    const QString january = write(reading(kJanuary), "парк/январь.vrl");
    write(reading(kMarch), "парк/2026/март.VRL");
    RecordingBuilder damaged = reading(kOther);
    damaged.breakBlock(filemap::kBank1 + bankmap::kWorkingCycles, 42).fixImageSum();
    write(damaged, "парк/повреждён.vrl");
    QFile notes(dir.filePath("парк/заметки.vrl"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("Кран 101: заменить канат\n");
    notes.close();

    ArchiveAdding adding(*archive, {dir.filePath("парк")}, 2);
    adding.run();
    EXPECT_EQ(adding.total(), 4);
    EXPECT_EQ(adding.done(), 4);
    const AddResult& first = adding.result();
    EXPECT_EQ(first.added, 2);
    EXPECT_EQ(first.known, 0);
    ASSERT_EQ(first.refused.size(), 2u);
    EXPECT_EQ(first.refused[0].reason, "не запись регистратора: не сходится ни один блок банков");
    EXPECT_EQ(first.refused[1].reason, "Ошибка контольной суммы рабочих циклов в Банке-1!");
    EXPECT_TRUE(first.error.isEmpty()) << first.error.toStdString();

    // The same memory under another name, with other operator texts, and with other device
    // bytes after the image is one reading; the February ring repeats four records.
    QFile::copy(january, dir.filePath("копия.vrl"));
    RecordingBuilder retyped = reading(kJanuary);
    retyped.operatorBlock(QStringLiteral("Другой"), QStringLiteral("1"), QStringLiteral("2"),
                          QStringLiteral("11.01.2026"));
    RecordingBuilder moreDevice = reading(kJanuary);
    moreDevice.raw(filemap::kStoredImageSum + 0x100, {1, 2, 3});
    const AddResult second =
        archive->add({dir.filePath("парк"), write(reading(kFebruary), "февраль.vrl"),
                      dir.filePath("копия.vrl"), write(retyped, "другой оператор.vrl"),
                      write(moreDevice, "другое устройство.vrl"), dir.filePath("нет.vrl")});
    EXPECT_EQ(second.added, 1);
    EXPECT_EQ(second.known, 5);
    ASSERT_EQ(second.refused.size(), 3u);
    EXPECT_EQ(second.refused[0].reason, "нет такого файла или папки");

    EXPECT_EQ(rows("SELECT COUNT(*) FROM readings"), 3);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM recordings"), 3);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM cranes"), 1);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM overloads"), 6);

    // The first file added is kept byte for byte, and given back after it is gone.
    const QByteArray bytes = fileBytes(january);
    ASSERT_TRUE(QFile::remove(january));
    QString error;
    EXPECT_EQ(archive->recording(imageSha256(bytes), &error), bytes) << error.toStdString();
    EXPECT_FALSE(archive->recording(QByteArray(64, 'a'), &error));
}

TEST_P(Archive, ListsEachCraneWithItsNewestDatedReadingWhatItAddedAndTheForecast) {
    const std::unique_ptr<FleetArchive> archive = open();
    ASSERT_TRUE(archive);
    // An undated reading with the most motor hours, one whose number is no number, and one
    // overload of exactly 125 %, which is not above it.
    Reading undated = kMarch;
    undated.readingDate = "";
    undated.motorMinutes = 9000;
    undated.characteristicNumber = 9999;
    Reading noNumber = kFebruary;
    noNumber.characteristicNumber = std::numeric_limits<float>::quiet_NaN();
    noNumber.overloadPercents = {110, 130, 125, 126};
    noNumber.motorMinutes = 1700;
    noNumber.readingDate = "20.02.2026";
    // February comes last but lies between the two: what March added is counted again.
    const AddResult first = archive->add(
        {write(reading(kMarch), "март.vrl"), write(reading(kJanuary), "январь.vrl"),
         write(withDates(reading(kOther)), "кмб.vrl"), write(reading(kUndated), "кс.vrl"),
         write(reading(undated), "без даты.vrl"), write(reading(noNumber), "не число.vrl")});
    ASSERT_EQ(first.added, 6) << first.error.toStdString();
    ASSERT_EQ(archive->add({write(reading(kFebruary), "февраль.vrl")}).added, 1);

    const std::optional<std::vector<FleetRow>> fleet = archive->fleet();
    ASSERT_TRUE(fleet);
    ASSERT_EQ(fleet->size(), 3u);
    const FleetRow& crane = (*fleet)[0];
    EXPECT_EQ(crane.crane, (CraneKey{"КБ-403", 101, "РП-0001"}));
    EXPECT_EQ(crane.readingCount, 5);
    ASSERT_TRUE(crane.last);
    EXPECT_EQ(crane.last->readingDate, QDate(2026, 3, 11));
    EXPECT_EQ(crane.last->characteristicNumber, 3000);
    // 1000 more every 30 days from 1000 on 10 January, the reading of no number left out;
    // A4's norm is 63000.
    EXPECT_EQ(crane.forecast.kind, ForecastKind::Date);
    EXPECT_EQ(crane.forecast.date, QDate(2026, 1, 10).addDays(1860));

    const FleetRow& other = (*fleet)[1];
    EXPECT_EQ(other.last->readingDateSource, ReadingDateSource::NewestFrame);
    EXPECT_EQ(other.last->readingDate, QDate(2026, 2, 5));
    EXPECT_EQ(other.dateInstalled, QDate(2025, 1, 15));
    EXPECT_TRUE(other.forecast.singleReading);
    EXPECT_EQ(other.forecast.kind, ForecastKind::Date);
    // No dated reading: listed, without values and forecast.
    EXPECT_FALSE((*fleet)[2].last);
    EXPECT_EQ((*fleet)[2].readingCount, 1);
    EXPECT_EQ((*fleet)[2].forecast.kind, ForecastKind::NoData);
    EXPECT_EQ(fleetCells((*fleet)[2])[0].text, "КС-55713");
    EXPECT_EQ(fleetCells((*fleet)[2])[3].text, "");

    const std::optional<std::vector<StoredReading>> readings = archive->readings(crane.crane);
    ASSERT_TRUE(readings);
    ASSERT_EQ(readings->size(), 5u);
    // The reading of 20 February goes on from no earlier ring: 130 and 126 are above 125 %,
    // 125 is not; March goes on from no ring of it either; the undated one repeats March.
    EXPECT_EQ(newHeavy(*readings), (std::vector<std::optional<int>>{std::nullopt, 1, 2, 4, 0}));
    EXPECT_FALSE((*readings)[2].characteristicNumber);
    EXPECT_EQ(readingCells((*readings)[2])[10].text, "недостоверно");
    EXPECT_FALSE((*readings)[4].readingDate.isValid());
    EXPECT_EQ(archive->recorderReadings(" РП-0001 ")->size(), 5u);
}

TEST_P(Archive, BringsAnArchiveOfTheFirstSchemaUpToDateKeepingTheRecordingsStillFound) {
    const QString kept = write(reading(kJanuary), "январь.vrl");
    const QString sha = QString::fromLatin1(imageSha256(fileBytes(kept)));
    QStringList statements = firstSchema(!sqlite());
    // A server took NaN where SQLite refused the reading.
    statements << firstReading(1, sha, kept, "2026-01-10", "1000")
               << firstReading(2, QString(64, 'b'), dir.filePath("ушёл.vrl"), "2026-02-09",
                               sqlite() ? "2000" : "'NaN'");
    if (sqlite())
        statements.prepend("PRAGMA journal_mode=WAL");
    // The first version made its tables wherever the search_path led: public.
    const QString made =
        sqlite() ? location : address(server, database, {}, {{"options", "-csearch_path=public"}});
    for (const QString& s : statements)
        ASSERT_TRUE(run(made, s)) << s.toStdString();

    ArchiveOpening opening;
    EXPECT_FALSE(FleetArchive::open(location, ArchiveAccess::Read, &opening));
    EXPECT_EQ(opening.problem, ArchiveProblem::Outdated);
    const std::unique_ptr<FleetArchive> archive = open(ArchiveAccess::Write);
    ASSERT_TRUE(archive);
    const std::optional<std::vector<StoredReading>> readings =
        archive->readings({"КБ-403", 101, "РП-0001"});
    ASSERT_TRUE(readings);
    ASSERT_EQ(readings->size(), 2u);
    EXPECT_TRUE((*readings)[0].recordingKept);
    EXPECT_FALSE((*readings)[1].recordingKept);
    if (!sqlite()) {
        EXPECT_FALSE((*readings)[1].characteristicNumber);
    }
    QString error;
    EXPECT_EQ(archive->recording(sha.toLatin1(), &error), fileBytes(kept));
    EXPECT_FALSE(archive->recording(QByteArray(64, 'b'), &error));
    EXPECT_EQ(error,
              "the archive keeps only the path of that reading: " + dir.filePath("ушёл.vrl"));
    if (sqlite()) { // with the rollback journal a reader writes nothing
        EXPECT_EQ(text(location, "PRAGMA journal_mode"), "delete");
    }
    EXPECT_TRUE(open(ArchiveAccess::Read));

    ASSERT_TRUE(run(location, "UPDATE zurval_archive SET version = 3"));
    EXPECT_FALSE(FleetArchive::open(location, ArchiveAccess::Write, &opening));
    EXPECT_EQ(opening.error, "the archive has schema version 3; this program knows up to 2");
}

TEST_P(Archive, LeavesADatabaseOfAnotherProgramAsItWas) {
    // Another program's tables, one of them named as the first schema named its own.
    QString where = location;
    if (!sqlite())
        where = address(server, database, {}, {{"options", "-csearch_path=public"}});
    for (const char* s :
         {"CREATE TABLE schema_version (version INTEGER NOT NULL)",
          "INSERT INTO schema_version (version) VALUES (7)", "CREATE TABLE notes (text TEXT)"})
        ASSERT_TRUE(run(where, s));
    const QByteArray before = sqlite() ? fileBytes(location) : QByteArray();
    QStringList files = QDir(dir.path()).entryList(QDir::Files);

    // Where an archive would go on a server whose search_path nobody set, and in public.
    for (const QString& db : sqlite() ? QStringList{location} : QStringList{location, where}) {
        for (const QStringList& command :
             {QStringList{"add", write(reading(kJanuary), "январь.vrl")}, QStringList{"list"},
              QStringList{"crane", "РП-0001"}}) {
            QString printed;
            QTextStream out(&printed);
            EXPECT_EQ(runArchiveCommand({command, {{"--archive-db", db}}, {}}, out), 2)
                << command.first().toStdString();
        }
    }
    if (sqlite()) {
        EXPECT_EQ(fileBytes(location), before);
        files << "январь.vrl";
        files.sort();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), files);
    } else {
        EXPECT_EQ(count(where, "SELECT COUNT(*) FROM pg_namespace WHERE nspname = 'zurval'"), 0);
        EXPECT_EQ(count(where, "SELECT COUNT(*) FROM pg_tables WHERE schemaname = 'public'"), 2);
        EXPECT_EQ(count(where, "SELECT version FROM schema_version"), 7);
    }
}

TEST_P(Archive, OpensAgainInTheSchemaOfTheSearchPathAndServesARoleThatMayOnlyRead) {
    if (sqlite())
        GTEST_SKIP() << "a server's roles and schemas";
    for (const QString schema : {"public", "depot"}) {
        if (schema != "public") {
            ASSERT_TRUE(run(location, "CREATE SCHEMA " + schema));
        }
        const QString owner =
            address(server, database, {}, {{"options", "-csearch_path=" + schema}});
        for (int time = 0; time < 2; ++time)
            ASSERT_TRUE(open(ArchiveAccess::Create, owner));
        ASSERT_EQ(open(ArchiveAccess::Write, owner)
                      ->add({write(reading(kJanuary), schema + "/январь.vrl")})
                      .added,
                  1);
        EXPECT_EQ(
            count(owner, "SELECT COUNT(*) FROM pg_tables WHERE schemaname = '" + schema + "'"), 5);

        const QString reader = role("reader");
        for (const QString& grant :
             {"GRANT USAGE ON SCHEMA " + schema + " TO " + reader,
              "GRANT SELECT ON ALL TABLES IN SCHEMA " + schema + " TO " + reader,
              QStringLiteral("ALTER ROLE %1 IN DATABASE %2 SET search_path = %3")
                  .arg(reader, database, schema)})
            ASSERT_TRUE(run(location, grant)) << grant.toStdString();
        const QString asReader = address(server, database, reader);
        const std::unique_ptr<FleetArchive> archive = open(ArchiveAccess::Read, asReader);
        ASSERT_TRUE(archive);
        EXPECT_EQ(archive->fleet()->size(), 1u) << schema.toStdString();
        QString error;
        EXPECT_TRUE(archive->recording(archive->fleet()->front().last->imageSha256, &error))
            << error.toStdString();
        const AddResult refused =
            archive->add({write(reading(kFebruary), schema + "/февраль.vrl")});
        EXPECT_EQ(refused.added, 0);
        EXPECT_TRUE(refused.error.startsWith("permission denied")) << refused.error.toStdString();
        ASSERT_TRUE(
            run(location, "REVOKE ALL ON ALL TABLES IN SCHEMA " + schema + " FROM " + reader));
        ASSERT_TRUE(run(location, "REVOKE ALL ON SCHEMA " + schema + " FROM " + reader));
        ASSERT_TRUE(run(location, QStringLiteral("ALTER ROLE %1 IN DATABASE %2 RESET search_path")
                                      .arg(reader, database)));
    }
}

// The throwaway server's TCP listener, which takes TLS connections only, and its certificate.
struct Tls : ::testing::Test {
    void SetUp() override {
        tcp = qEnvironmentVariable("ZURVAL_TEST_POSTGRES_TCP");
        certificate = qEnvironmentVariable("ZURVAL_TEST_POSTGRES_CA");
        if (tcp.isEmpty() || certificate.isEmpty())
            GTEST_SKIP()
                << "ZURVAL_TEST_POSTGRES_TCP is not set (scripts/with-postgres.sh sets it)";
    }
    QString tcp;
    QString certificate;
    QTemporaryDir dir;
};

TEST_F(Tls, EveryLibpqKeywordOfTheAddressReachesTheConnection) {
    QFile wrong(dir.filePath("other.crt"));
    ASSERT_TRUE(wrong.open(QIODevice::WriteOnly));
    wrong.write("-----BEGIN CERTIFICATE-----\nMIIB\n-----END CERTIFICATE-----\n");
    wrong.close();
    const struct {
        QList<std::pair<QString, QString>> keywords;
        bool connects;
    } cases[] = {
        {{{"sslmode", "require"}}, true},
        {{{"sslmode", "verify-full"}, {"sslrootcert", certificate}}, true},
        {{{"sslmode", "verify-full"}, {"sslrootcert", dir.filePath("other.crt")}}, false},
        {{{"sslmode", "disable"}}, false}, // the server refuses a connection without TLS
        {{{"sslmode", "require"}, {"application_name", "zurval test"}, {"connect_timeout", "5"}},
         true},
    };
    for (const auto& c : cases) {
        const QString where = address(tcp, "postgres", {}, c.keywords);
        QString error;
        ArchiveConnection connection(*parseArchiveLocation(where, {}, &error), false);
        EXPECT_EQ(connection.open(&error), c.connects)
            << where.toStdString() << ": " << error.toStdString();
    }
    QString error;
    EXPECT_FALSE(
        parseArchiveLocation(address(tcp, "postgres", {}, {{"sslmod", "require"}}), {}, &error));
    EXPECT_EQ(error, "unknown connection keyword sslmod");
    EXPECT_EQ(text(address(tcp, "postgres", {},
                           {{"sslmode", "require"}, {"application_name", "zurval test"}}),
                   "SELECT current_setting('application_name')"),
              "zurval test");
}

TEST_F(Tls, APasswordComesFromLibpqsOwnSourcesAndIsNeverPrinted) {
    const QString server = qEnvironmentVariable("ZURVAL_TEST_POSTGRES");
    const QString engineer = QStringLiteral("engineer_%1").arg(QCoreApplication::applicationPid());
    const QString secret = QStringLiteral("s3cret-%1").arg(QCoreApplication::applicationPid());
    ASSERT_TRUE(
        run(server, QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(engineer, secret)));
    const QUrl tcpUrl(tcp);
    QFile passfile(dir.filePath("pgpass"));
    ASSERT_TRUE(passfile.open(QIODevice::WriteOnly));
    passfile.write(QStringLiteral("%1:%2:*:%3:%4\n")
                       .arg(tcpUrl.host())
                       .arg(tcpUrl.port())
                       .arg(engineer, secret)
                       .toUtf8());
    passfile.close();
    passfile.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    const QString bare = address(tcp, "postgres", engineer, {{"sslmode", "require"}});
    QUrl withSecret(bare);
    withSecret.setPassword(secret + "x"); // a wrong one, so that the command fails
    const struct {
        QString db;
        QStringList environment;
        int exitCode;
    } cases[] = {
        {bare, {"PGPASSFILE=" + passfile.fileName()}, 2},
        {bare, {"PGPASSWORD=" + secret, "PGPASSFILE=/nonexistent"}, 2},
        {bare, {"PGPASSFILE=/nonexistent"}, 1},
        {withSecret.toString(), {"PGPASSFILE=/nonexistent"}, 1},
        {bare + "&password=" + secret + "x", {"PGPASSFILE=/nonexistent"}, 1},
    };
    for (const auto& c : cases) {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("PGPASSWORD");
        for (const QString& e : c.environment)
            environment.insert(e.section('=', 0, 0), e.section('=', 1));
        program.setProcessEnvironment(environment);
        // The archive holds nothing of that recorder yet: 2 once connected, 1 when refused.
        program.start(ZURVAL_PROGRAM, {"--archive-db", c.db, "--archive", "crane", "РП-9"});
        ASSERT_TRUE(program.waitForFinished(60000));
        const QString stderrText = QString::fromUtf8(program.readAllStandardError());
        EXPECT_EQ(program.exitCode(), c.exitCode) << stderrText.toStdString();
        EXPECT_FALSE(stderrText.contains(secret)) << stderrText.toStdString();
    }
    EXPECT_TRUE(run(server, "DROP ROLE " + engineer));
}

// The program as a user who may read the archive but not write it or its folder.
TEST(ReadOnlyArchive, IsListedByAUserWhoMayNotWriteItAndAddingFailsOnce) {
    if (::geteuid() != 0 || QStandardPaths::findExecutable("runuser").isEmpty())
        GTEST_SKIP() << "needs root and runuser to run the program as nobody";
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                      QFile::ExeOwner | QFile::ReadOther |
                                                      QFile::ExeOther));
    const QString db = dir.filePath("archive.sqlite");
    const QString recording = dir.filePath("январь.vrl");
    ASSERT_TRUE(reading(kJanuary).write(recording));
    ArchiveOpening opening;
    ASSERT_EQ(FleetArchive::open(db, ArchiveAccess::Create, &opening)->add({recording}).added, 1);
    const QString sha = QString::fromLatin1(imageSha256(fileBytes(recording)));
    auto asNobody = [&](const QStringList& arguments, QString* stderrText = nullptr) {
        QProcess program;
        program.start("runuser", QStringList{"-u", "nobody", "--", ZURVAL_PROGRAM, "--archive-db",
                                             db, "--archive"} +
                                     arguments);
        EXPECT_TRUE(program.waitForFinished(60000));
        if (stderrText)
            *stderrText = QString::fromUtf8(program.readAllStandardError());
        return program.exitCode();
    };
    QString told;
    EXPECT_EQ(asNobody({"list"}, &told), 0) << told.toStdString();
    EXPECT_EQ(asNobody({"crane", "РП-0001"}, &told), 0) << told.toStdString();
    QTemporaryDir anyone;
    ASSERT_TRUE(QFile::setPermissions(anyone.path(), QFileDevice::Permissions(0x7777)));
    EXPECT_EQ(asNobody({"get", sha, "--out", anyone.filePath("back.vrl")}, &told), 0)
        << told.toStdString();
    EXPECT_EQ(fileBytes(anyone.filePath("back.vrl")), fileBytes(recording));
    EXPECT_EQ(asNobody({"add", recording}, &told), 1);
    EXPECT_EQ(told.count('\n'), 1) << told.toStdString();
    EXPECT_TRUE(told.contains("readonly database")) << told.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              QStringList({"archive.sqlite", "январь.vrl"}));
}

TEST(ArchiveConnection, TriesAgainOnlyWhatAnotherProgramHeldUp) {
    const ArchiveLocation sqliteFile;
    ArchiveLocation server;
    server.server = true;
    const struct {
        const ArchiveLocation* location;
        const char* code;
        bool again;
    } cases[] = {
        {&sqliteFile, "5", true},   // SQLITE_BUSY
        {&sqliteFile, "517", true}, // SQLITE_BUSY_SNAPSHOT
        {&sqliteFile, "6", true},   // SQLITE_LOCKED
        {&sqliteFile, "8", false},  // SQLITE_READONLY
        {&sqliteFile, "14", false}, // SQLITE_CANTOPEN
        {&server, "40P01", true},   // deadlock_detected
        {&server, "40001", true},   // serialization_failure
        {&server, "42501", false},  // insufficient_privilege
        {&server, "23505", false},  // unique_violation
    };
    for (const auto& c : cases) {
        ArchiveConnection connection(*c.location, true);
        EXPECT_EQ(connection.transient(QSqlError({}, {}, QSqlError::StatementError, c.code)),
                  c.again)
            << c.code;
    }
}

// The program itself, twice at once on one folder.
TEST_P(Archive, TwoProgramsAddingOneFolderAtOnceStoreEachReadingOnce) {
    constexpr int kReadings = 150;
    for (int i = 0; i < kReadings; ++i) {
        Reading r = kJanuary;
        const QByteArray recorder = QStringLiteral("РП-%1").arg(i / 10).toUtf8();
        r.recorder = recorder.constData();
        r.motorMinutes = 1000 + 60 * static_cast<std::uint32_t>(i);
        write(reading(r), QStringLiteral("парк/%1.vrl").arg(i));
    }
    ASSERT_TRUE(open());
    QProcess programs[2];
    for (QProcess& p : programs)
        p.start(ZURVAL_PROGRAM,
                {"--archive-db", location, "--archive", "add", dir.filePath("парк")});
    int added = 0, known = 0;
    for (QProcess& p : programs) {
        ASSERT_TRUE(p.waitForFinished(120000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        const QJsonObject out = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
        added += out["added"].toInt();
        known += out["known"].toInt();
    }
    EXPECT_EQ(added, kReadings);
    EXPECT_EQ(known, kReadings);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM readings"), kReadings);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM cranes"), kReadings / 10);
}

INSTANTIATE_TEST_SUITE_P(Databases, Archive,
                         ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& info) {
                             return info.param == Backend::SQLite ? "SQLite" : "PostgreSQL";
                         });

TEST(ArchiveCommand, PrintsJsonOrWritesAFileAndEndsWithTheExitCodeOfEachOutcome) {
    QTemporaryDir dir;
    const QString db = dir.filePath("a.sqlite");
    const QString good = dir.filePath("январь.vrl");
    const QString bad = dir.filePath("плохой.vrl");
    ASSERT_TRUE(reading(kJanuary).write(good));
    ASSERT_TRUE(reading(kOther).resize(1000).write(bad));
    const QString sha = QString::fromLatin1(imageSha256(fileBytes(good)));
    const QString csv = dir.filePath("out.csv");
    const QString back = dir.filePath("back.vrl");
    const QString unwritable = dir.filePath("no/such/out.csv");
    const QString mistyped = dir.filePath("arhive.sqlite");
    // The user's own archive, which only adding makes.
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath("data")));
    using Options = QMap<QString, QString>;
    const struct {
        QStringList positional;
        Options options;
        int exitCode;
        QString printed; // the start of stdout
    } cases[] = {
        {{"list"}, {{"--archive-db", mistyped}}, 2, ""}, // refused, and nothing made
        {{"crane", "РП-0001"}, {}, 2, ""},
        {{"get", sha}, {{"--archive-db", mistyped}, {"--out", back}}, 2, ""},
        {{"add", good}, {{"--archive-db", db}}, 0, "{\n    \"added\": 1,\n    \"created\": true"},
        {{"add", good, bad},
         {{"--archive-db", db}},
         2,
         "{\n    \"added\": 0,\n    \"created\": false"},
        {{"list"},
         {{"--archive-db", db}},
         0,
         "{\n    \"cranes\": [\n        {\n            \"characteristic_number\": 1000,"},
        {{"crane", "РП-0001"},
         {{"--archive-db", db}, {"--csv", csv}, {"--csv-style", "point"}},
         0,
         ""},
        {{"get", sha.toUpper()}, {{"--archive-db", db}, {"--out", back}}, 0, ""},
        {{"get", QString(64, 'c')}, {{"--archive-db", db}, {"--out", back}}, 2, ""},
        {{"get", sha}, {{"--archive-db", db}}, 2, ""},
        {{"crane", "РП-0009"}, {{"--archive-db", db}}, 2, ""},
        {{"list"}, {{"--archive-db", db}, {"--csv", unwritable}}, 1, ""},
        {{"list"}, {{"--archive-db", dir.filePath("no/such/a.sqlite")}}, 2, ""},
        {{"add", good}, {{"--archive-db", dir.filePath("no/such/a.sqlite")}}, 1, ""},
        {{"list"}, {{"--archive-db", "postgresql://localhost:1/db?connect_timeout=2"}}, 1, ""},
        {{"list"}, {{"--archive-db", "postgresql://localhost/db?sslmod=require"}}, 1, ""},
        {{"list"}, {{"--archive-db", db}, {"--csv-style", "tab"}}, 2, ""},
        {{"list", "x"}, {{"--archive-db", db}}, 2, ""},
        {{"add"}, {{"--archive-db", db}}, 2, ""},
        {{"crane"}, {{"--archive-db", db}}, 2, ""},
        {{"remove"}, {{"--archive-db", db}}, 2, ""},
    };
    for (const auto& c : cases) {
        QString printed;
        QTextStream out(&printed);
        EXPECT_EQ(runArchiveCommand({c.positional, c.options, {}}, out), c.exitCode)
            << c.positional.join(' ').toStdString();
        EXPECT_EQ(printed.left(c.printed.size()), c.printed) << printed.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(mistyped));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("data/zurval")));
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(fileBytes(back), fileBytes(good));
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split("\r\n");
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[1].startsWith(
        "КБ-403,101,РП-0001,2026-01-10,оператор,Оператор,A4,A1,U0,Q1,1000.00,63000,16:40:00,,"))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[1].endsWith(",в архиве," + sha)) << lines[1].toStdString();
}

// The program's documents of the archive, written as a user asks for them and read back. With
// ZURVAL_TEST_KEEP_PDF naming a folder, the PDFs stay there to be looked at.
TEST(ArchiveDocuments, TheHistoryAndTheFleetTableReadBackWithEveryReadingTheForecastAndMethod) {
    QTemporaryDir dir;
    const QString kept = qEnvironmentVariable("ZURVAL_TEST_KEEP_PDF");
    const QDir out(kept.isEmpty() ? dir.path() : kept);
    const QString db = dir.filePath("a.sqlite");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<Reading> readings = {
        // 10000 every 60 days: 63000 on 25.09.2026; one number missing, one reading undated.
        {"КБ-403", 101, "РП-0001", 3, 20000, 15999, {}, 1000, {110, 130}, "10.01.2026"},
        {"КБ-403", 101, "РП-0001", 3, 30000, 15999, {}, 1500, {110, 130, 140}, "11.03.2026"},
        {"КБ-403", 101, "РП-0001", 3, nan, 15999, {}, 1700, {110, 130, 140}, "01.04.2026"},
        {"КБ-403", 101, "РП-0001", 3, 40000, 15999, {}, 2000, {110, 130, 140, 150}, "10.05.2026"},
        {"КБ-403", 101, "РП-0001", 3, 45000, 15999, {}, 2200, {110, 130, 140, 150}, ""},
        // The counters reset before the third.
        {"КБ-474", 22, "РП-0033", 4, 90000, 0, {}, 0, {}, "11.02.2025"},
        {"КБ-474", 22, "РП-0033", 4, 104000, 0, {}, 0, {}, "14.05.2025"},
        {"КБ-474", 22, "РП-0033", 4, 8000, 0, {}, 0, {}, "20.08.2025"},
        {"КБ-474", 22, "РП-0033", 4, 15500, 0, {}, 0, {}, "25.11.2025"},
        // One reading, a line from the installation date on 15.01.2025.
        {"КС-55713", 3, "РП-0003", 3, 9000, 0, {}, 0, {}, "12.02.2026"},
    };
    std::vector<std::string> names;
    for (int k = 1; k <= 17; ++k) // one reading each, no installation date: no forecast
        names.push_back(QStringLiteral("РП-1%1").arg(k, 2, 10, QChar('0')).toStdString());
    for (int k = 0; k < 17; ++k)
        readings.push_back({"КБ-405",
                            k + 1,
                            names[k].c_str(),
                            3,
                            1000.0f * (k + 1),
                            0,
                            {},
                            static_cast<std::uint32_t>(60 * k),
                            {},
                            "01.03.2026"});
    QDir().mkpath(dir.filePath("vrl"));
    for (std::size_t k = 0; k < readings.size(); ++k) {
        RecordingBuilder b = reading(readings[k]);
        // Installed on 15.01.2025; the undated reading keeps no frame date either.
        const int crane = readings[k].craneNumber;
        if (crane == 3 || (crane == 101 && *readings[k].readingDate))
            b = withDates(std::move(b));
        ASSERT_TRUE(b.write(dir.filePath(QStringLiteral("vrl/%1.vrl").arg(k))));
    }
    QString printed;
    QTextStream stdoutText(&printed);
    ASSERT_EQ(
        runArchiveCommand({{"add", dir.filePath("vrl")}, {{"--archive-db", db}}, {}}, stdoutText),
        0);

    auto zurval = [&db](const QStringList& arguments) {
        QProcess program;
        program.start(ZURVAL_PROGRAM, QStringList{"--archive-db", db, "--archive"} + arguments);
        EXPECT_TRUE(program.waitForFinished(60000));
        return program.exitCode();
    };
    // The text as one line, wherever pdftotext broke it.
    auto read = [](const QString& path) { return pdfFileText(path).simplified(); };
    const struct {
        QStringList arguments;
        int exitCode;
        QString pdf;
        QStringList text; // in this order
    } cases[] = {
        {{"report", "РП-0001"},
         0,
         out.filePath("история пять.pdf"),
         {"История крана",
          "КБ-403",
          "101",
          "РП-0001",
          "15.01.2025",
          "A4",
          "63000",
          "10.01.2026",
          "оператор",
          "20000",
          "11.03.2026",
          "30000",
          "10000",
          "01.04.2026",
          "недостоверно",
          "10.05.2026",
          "40000",
          "без даты",
          "45000",
          "Прогноз экспертизы 25.09.2026",
          "считывания № 1–4 (3)",
          "в год",
          "методом наименьших квадратов",
          "Страница 1"}},
        {{"report", "РП-0033"},
         0,
         out.filePath("история сброс.pdf"),
         {"КБ-474", "104000", "8000", "сброс", "15500", "7500", "считывания № 3–4 (2)",
          "после последнего сброса"}},
        {{"report", "РП-0003"},
         0,
         out.filePath("история одно.pdf"),
         {"КС-55713", "15.01.2025", "12.02.2026", "9000", "считывание № 1 и дата установки",
          "от даты установки"}},
        {{"list"},
         0,
         out.filePath("парк.pdf"),
         {"Парк кранов", "* КБ-403 101 РП-0001 10.05.2026", "25.09.2026", "КБ-405 17 РП-117",
          "нет данных", "КС-55713", "Страница 1"}},
        {{"report", "РП-9999"}, 2, out.filePath("нет такого.pdf"), {}},
        {{"report", "РП-0001"}, 1, dir.filePath("no/such/folder.pdf"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pdf.toStdString());
        QFile::remove(c.pdf);
        EXPECT_EQ(zurval(c.arguments + QStringList{"--pdf", c.pdf}), c.exitCode);
        EXPECT_EQ(QFileInfo::exists(c.pdf), c.exitCode == 0);
        if (!c.text.isEmpty()) {
            EXPECT_TRUE(inOrder(read(c.pdf), c.text));
        }
    }
    // The fleet's twenty cranes, the one-reading ones without a forecast unmarked.
    const QString fleet = read(out.filePath("парк.pdf"));
    for (const std::string& name : names)
        EXPECT_TRUE(fleet.contains(QString::fromStdString(name))) << name;
    EXPECT_FALSE(fleet.contains("* КБ-405"));
    EXPECT_EQ(zurval({"report", "РП-0001"}), 2); // no --pdf
}

TEST(ArchiveLocation, IsShownAndKeptWithoutItsPassword) {
    const struct {
        QString given;
        QString shown;
    } cases[] = {
        {"postgresql://engineer:s3cret@depot:5433/zurval?sslmode=verify-full",
         "postgresql://engineer@depot:5433/zurval?sslmode=verify-full"},
        {"postgresql://engineer@depot/zurval?password=s3cret&sslpassword=k3y&sslmode=require",
         "postgresql://engineer@depot/zurval?sslmode=require"},
        {"/home/engineer/archive.sqlite", "/home/engineer/archive.sqlite"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withoutPassword(c.given), c.shown);
}
