#include "AppTestSupport.h"
#include "FakeClock.h"
#include "FirstSchema.h"
#include "FleetReadings.h"
#include "automation/StateDump.h"
#include "core/archive/ArchiveTexts.h"
#include "core/archive/FleetArchive.h"
#include "widgets/archive/ArchiveMenu.h"
#include "widgets/archive/CraneChart.h"
#include "widgets/archive/FleetArchiveWindow.h"
#include "widgets/common/PanelStatusBar.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QPushButton>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTimer>

using namespace zurval;
using namespace zurval::testing;

namespace {

// Three readings of one crane on a straight line, one of another crane, a damaged file.
const Reading kJanuary = {"КБ-403", 101, "РП-0001", 3, 20000, 15999, {}, 1000, {}, "10.01.2026"};
const Reading kMarch = {"КБ-403", 101, "РП-0001", 3, 30000, 15999, {}, 2000, {}, "11.03.2026"};
const Reading kMay = {"КБ-403", 101, "РП-0001", 3, 40000, 15999, {}, 3000, {}, "10.05.2026"};
const Reading kOther = {"КБМ-401П", 7, "РП-0002", 4, 5000, 40000, {}, 300, {}, "01.03.2026"};

// A main window whose archive is an SQLite file of the test's own.
struct ArchiveWindow : WindowFixture {
    void SetUp() override {
        ArchiveOpening opening;
        ASSERT_TRUE(
            FleetArchive::open(dir.filePath("archive.sqlite"), ArchiveAccess::Create, &opening));
        window->archive().useLocation(dir.filePath("archive.sqlite"));
    }

    QString folderOfReadings() {
        const QString folder = dir.filePath(QStringLiteral("краны"));
        QDir().mkpath(folder);
        write(reading(kJanuary), QStringLiteral("краны/01.vrl"));
        write(reading(kMarch), QStringLiteral("краны/03.vrl"));
        write(reading(kMay), QStringLiteral("краны/05.vrl"));
        write(reading(kOther), QStringLiteral("краны/другой.vrl"));
        RecordingBuilder damaged = reading(kOther);
        damaged.breakBlock(filemap::kBank1 + bankmap::kWorkingCycles, 42).fixImageSum();
        write(damaged, QStringLiteral("краны/плохой.vrl"));
        return folder;
    }
    void addFolder(const QString& folder) {
        prompts.queueFileName(folder);
        click("Menu_ArchiveAddFolder");
        window->archive().waitUntilAdded();
    }
    // Types location into "База архива" once it shows and presses "Ok"; cancels it should it
    // stay open.
    static void answerLocationDialog(const QString& location) {
        QTimer::singleShot(0, [location] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->findChild<QLineEdit*>("Edit_ArchiveDb")->setText(location);
            dialog->findChild<QPushButton*>("Button_ArchiveDbOk")->click();
            if (dialog->isVisible())
                dialog->reject();
        });
    }
    QStringList lines(std::size_t message) const {
        return prompts.shown().at(message).text.split('\n');
    }
};

TEST_F(ArchiveWindow, AddingTheFileShownIsOfferedWhileOneIsShown) {
    QAction* add = find<QAction>("Menu_ArchiveAdd");
    EXPECT_FALSE(add->isEnabled());
    ASSERT_TRUE(window->openFile(write(reading(kJanuary))));
    EXPECT_TRUE(add->isEnabled());
    click("Menu_ArchiveAdd");
    window->archive().waitUntilAdded();
    EXPECT_EQ(lines(0).first(), "Добавлено в архив: 1");
    click("Menu_Clear");
    EXPECT_FALSE(add->isEnabled());
}

TEST_F(ArchiveWindow, ChoicesAreKeptInTheSettingsButALocationForTheRunIsNot) {
    QSettings settings(dir.filePath("zurval.ini"), QSettings::IniFormat);
    window->useSettings(&settings);
    click("Menu_ArchiveAddRead");
    const QString kept = dir.filePath("kept.sqlite");
    answerLocationDialog(kept);
    find<QAction>("Menu_ArchiveDb")->trigger();
    EXPECT_TRUE(QFileInfo::exists(kept)); // made as it was opened
    window->useSettings(nullptr);

    TForm_Main next(prompts);
    next.useSettings(&settings);
    EXPECT_TRUE(next.findChild<QAction*>("Menu_ArchiveAddRead")->isChecked());
    EXPECT_EQ(next.archive().location(), kept);
    next.archive().useLocation(dir.filePath("given.sqlite"));
    EXPECT_EQ(settings.value("archive/location").toString(), kept);
}

TEST_F(ArchiveWindow, RecordingsSavedFromADeviceAreAddedOnlyWhenChosen) {
    const QString saved = write(reading(kJanuary));
    window->archive().recordingSaved(saved);
    window->archive().waitUntilAdded();
    EXPECT_TRUE(prompts.shown().empty());
    click("Menu_ArchiveAddRead");
    window->archive().recordingSaved(saved);
    window->archive().waitUntilAdded();
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(lines(0).first(), "Добавлено в архив: 1");
}

TEST_F(ArchiveWindow, AddingAFolderTellsTheOutcomeAndRefreshesTheFleet) {
    const QString folder = folderOfReadings();
    addFolder(folder);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].kind, ScriptedPrompts::Kind::Information);
    const QStringList told = lines(0);
    ASSERT_EQ(told.size(), 4);
    EXPECT_EQ(told.mid(0, 3),
              QStringList({"Добавлено в архив: 4", "Уже были в архиве: 0", "Не добавлены: 1"}));
    EXPECT_TRUE(told[3].startsWith(QStringLiteral("плохой.vrl: "))) << told[3];

    click("Menu_Fleet");
    FleetArchiveWindow* fleet = window->archive().fleetWindow();
    ASSERT_NE(fleet, nullptr);
    auto* grid = find<QTableWidget>("Grid_Fleet");
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->item(0, 0)->text(), "КБ-403");

    write(reading({"КС-55713", 3, "РП-0003", 0, 100, 0, {}, 0, {}, "20.05.2026"}),
          QStringLiteral("краны/новый.vrl"));
    addFolder(folder);
    EXPECT_EQ(lines(1).mid(0, 2), QStringList({"Добавлено в архив: 1", "Уже были в архиве: 4"}));
    EXPECT_EQ(grid->rowCount(), 3);
}

TEST_F(ArchiveWindow, DoubleClickShowsTheCranesReadingsAndItsForecastChart) {
    addFolder(folderOfReadings());
    click("Menu_Fleet");
    FleetArchiveWindow* fleet = window->archive().fleetWindow();
    auto* grid = find<QTableWidget>("Grid_Fleet");
    grid->sortItems(0, Qt::DescendingOrder); // КБМ-401П first
    emit grid->cellDoubleClicked(1, 2);

    ASSERT_NE(fleet->craneWindow(), nullptr);
    EXPECT_TRUE(fleet->craneWindow()->isVisible());
    EXPECT_EQ(find<QTableWidget>("Grid_CraneReadings")->rowCount(), 3);
    const FleetRow& crane = fleet->rows().front();
    ASSERT_EQ(crane.crane.craneNumber, 101);
    const QJsonObject chart = fleet->craneWindow()->chart()->describeState();
    EXPECT_EQ(chart["points"].toArray(),
              QJsonArray({QJsonArray{"10.01.2026", 20000}, QJsonArray{"11.03.2026", 30000},
                          QJsonArray{"10.05.2026", 40000}}));
    // The line runs from the first reading to the forecast date, where it meets the
    // normative number: 10000 every 60 days, 63000 on 25.09.2026.
    const QJsonArray line = chart["line"].toArray();
    ASSERT_EQ(line.size(), 2);
    EXPECT_EQ(line[0].toArray()[0].toString(), "10.01.2026");
    EXPECT_NEAR(line[0].toArray()[1].toDouble(), 20000, 1e-6);
    EXPECT_EQ(line[1].toArray()[0].toString(), "25.09.2026");
    EXPECT_NEAR(line[1].toArray()[1].toDouble(), 63000, 1e-6);
    EXPECT_EQ(chart["normative"].toDouble(), 63000);
    EXPECT_EQ(chart["forecast"].toString(), "25.09.2026");
}

TEST_F(ArchiveWindow, AReadingOpensFromTheArchivesCopyAsItsFileWouldAndTheCraneWindowPrints) {
    addFolder(folderOfReadings());
    const QString march = dir.filePath("краны/03.vrl");
    std::size_t before = prompts.shown().size();
    QJsonObject fromFile;
    {
        TForm_Main reference(prompts); // as fresh as the window the archive opens it in
        ASSERT_TRUE(reference.openFile(march));
        fromFile = dumpControls(reference.centralWidget());
    }
    const QJsonArray toldForFile = dumpMessages(prompts, before);
    ASSERT_TRUE(QFile::remove(march)); // the archive's copy is what opens

    click("Menu_Fleet");
    FleetArchiveWindow* fleet = window->archive().fleetWindow();
    std::vector<report::Document> previewed;
    fleet->setReportPreview(
        [&previewed](const report::Document& pages, QWidget*) { previewed.push_back(pages); });
    FakeClock clock;
    clock.setToday(QDate(2026, 9, 1));
    fleet->useClock(clock);
    fleet->showCrane(0);
    before = prompts.shown().size();
    emit find<QTableWidget>("Grid_CraneReadings")->cellDoubleClicked(1, 0);
    EXPECT_EQ(dumpControls(window->centralWidget()), fromFile);
    EXPECT_EQ(dumpMessages(prompts, before), toldForFile);
    EXPECT_EQ(find<PanelStatusBar>("StatusBar_Main")->panelText(1), "архив: РП-0001, 11.03.2026");
    EXPECT_FALSE(find<QAction>("Menu_ArchiveAdd")->isEnabled()); // it is in the archive already
    click("Menu_Parametr_Bank0"); // from the same bytes, not from a file of that name
    EXPECT_EQ(prompts.shown().size(), before + toldForFile.size());
    EXPECT_TRUE(checked("Menu_Parametr_Bank0"));
    prompts.queueFileName(dir.filePath("frames.csv"));
    click("Menu_ExportFrames"); // its name makes a file's name
    EXPECT_EQ(prompts.fileDialogs().back().fileName, "архив_РП-0001_11.03.2026_кадры.csv");

    click("Button_CranePrint");
    click("Button_FleetPrint");
    ASSERT_EQ(previewed.size(), 2u);
    EXPECT_EQ(previewed[0].format.orientation, QPageLayout::Portrait);
    EXPECT_EQ(previewed[1].format.orientation, QPageLayout::Landscape);
    // The fleet table counts its twelve months from the program's clock.
    const auto& items = previewed[1].pages.at(0).items;
    EXPECT_TRUE(std::any_of(items.begin(), items.end(), [](const report::Item& item) {
        const auto* t = std::get_if<report::Text>(&item);
        return t && t->text == "Парк кранов на 01.09.2026";
    }));
    const QString pdf = dir.filePath("история.pdf");
    prompts.queueFileName(pdf);
    click("Button_CraneSavePdf");
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);
}

TEST_F(ArchiveWindow, AReadingKeptByItsPathOnlyOpensFromThereOrIsSaidNotToBeInTheArchive) {
    addFolder(folderOfReadings());
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "path only");
        db.setDatabaseName(dir.filePath("archive.sqlite"));
        ASSERT_TRUE(db.open());
        for (const char* s : {"DELETE FROM recordings", "UPDATE readings SET recording_kept = 0"})
            ASSERT_TRUE(QSqlQuery(db).exec(s)) << s;
        db.close();
    }
    QSqlDatabase::removeDatabase("path only");
    click("Menu_Fleet");
    window->archive().fleetWindow()->showCrane(0);
    auto* grid = find<QTableWidget>("Grid_CraneReadings");
    emit grid->cellDoubleClicked(2, 0);
    EXPECT_EQ(window->currentFileName(), dir.filePath("краны/05.vrl"));
    ASSERT_TRUE(QFile::remove(dir.filePath("краны/03.vrl")));
    const std::size_t before = prompts.shown().size();
    emit grid->cellDoubleClicked(1, 0);
    ASSERT_EQ(prompts.shown().size(), before + 1);
    EXPECT_EQ(prompts.shown().back().kind, ScriptedPrompts::Kind::Error);
    EXPECT_TRUE(prompts.shown().back().text.contains("не хранится в архиве"));
    EXPECT_EQ(window->currentFileName(), dir.filePath("краны/05.vrl"));
}

TEST_F(ArchiveWindow, TheChartSetsReadingsBeforeAResetApartAndTellsAForecastOfOneReading) {
    const Reading readings[] = {
        {"КБ-474", 22, "РП-0033", 4, 90000, 0, {}, 0, {}, "11.02.2025"},
        {"КБ-474", 22, "РП-0033", 4, 104000, 0, {}, 0, {}, "14.05.2025"},
        {"КБ-474", 22, "РП-0033", 4, 8000, 0, {}, 0, {}, "20.08.2025"}, // counters reset
        {"КБ-474", 22, "РП-0033", 4, 15500, 0, {}, 0, {}, "25.11.2025"},
        {"КС-55713", 3, "РП-0003", 3, 9000, 0, {}, 0, {}, "12.02.2026"},
    };
    QDir().mkpath(dir.filePath("f"));
    for (const Reading& r : readings)
        write(reading(r), QStringLiteral("f/%1.vrl").arg(QString::fromUtf8(r.readingDate)));
    addFolder(dir.filePath("f"));
    click("Menu_Fleet");
    FleetArchiveWindow* fleet = window->archive().fleetWindow();

    fleet->showCrane(0);
    const QJsonObject chart = fleet->craneWindow()->chart()->describeState();
    EXPECT_EQ(chart["earlier"].toArray().size(), 2);
    EXPECT_EQ(chart["points"].toArray().size(), 2);
    EXPECT_EQ(chart["line"].toArray()[0].toArray()[0].toString(), "20.08.2025");
    fleet->showCrane(1);
    EXPECT_TRUE(text("Label_CraneForecast").endsWith(QStringLiteral("(по одному считыванию)")))
        << text("Label_CraneForecast");
}

TEST_F(ArchiveWindow, AnArchiveThatCannotBeOpenedIsToldAndNotUsed) {
    const QString unusable = write(reading(kJanuary)) + "/archive.sqlite"; // under a file
    const QString before = window->archive().location();
    answerLocationDialog(unusable);
    find<QAction>("Menu_ArchiveDb")->trigger();
    EXPECT_EQ(window->archive().location(), before);

    window->archive().useLocation(unusable);
    click("Menu_Fleet");
    EXPECT_EQ(window->archive().fleetWindow(), nullptr);
    // Each time asked whether to make one there, then told it cannot be made.
    ASSERT_EQ(prompts.shown().size(), 4u);
    for (std::size_t k : {1u, 3u}) {
        EXPECT_EQ(prompts.shown()[k].kind, ScriptedPrompts::Kind::Error);
        EXPECT_TRUE(prompts.shown()[k].text.startsWith(QStringLiteral("Архив ") + unusable))
            << prompts.shown()[k].text;
    }
}

TEST_F(ArchiveWindow, MakesAnArchiveWhereThereIsNoneOnlyWhenTheUserSaysSo) {
    const QString elsewhere = dir.filePath("новый.sqlite");
    window->archive().useLocation(elsewhere);
    prompts.queueAnswer(false);
    click("Menu_Fleet");
    EXPECT_EQ(prompts.shown().at(0).kind, ScriptedPrompts::Kind::Confirm);
    EXPECT_FALSE(QFileInfo::exists(elsewhere));
    EXPECT_EQ(prompts.shown().size(), 1u);
    click("Menu_Fleet");
    EXPECT_TRUE(QFileInfo::exists(elsewhere));
    EXPECT_NE(window->archive().fleetWindow(), nullptr);
}

TEST_F(ArchiveWindow, KeepsNoPasswordInTheSettingsAndShowsNone) {
    const QString settingsFile = dir.filePath("zurval.ini");
    {
        QSettings old(settingsFile, QSettings::IniFormat);
        old.setValue("archive/location", "postgresql://engineer:s3cret@depot/zurval");
    }
    QSettings settings(settingsFile, QSettings::IniFormat);
    window->useSettings(&settings);
    EXPECT_EQ(window->archive().location(), "postgresql://engineer@depot/zurval");
    // A password typed serves this run: the archive is an SQLite file here, so none is used.
    answerLocationDialog(dir.filePath("archive.sqlite"));
    find<QAction>("Menu_ArchiveDb")->trigger();
    settings.sync();
    window->useSettings(nullptr);
    QFile kept(settingsFile);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_FALSE(kept.readAll().contains("s3cret"));
}

TEST_F(ArchiveWindow, AnArchiveOfAnEarlierVersionIsBroughtUpToDateOnlyWhenTheUserSaysSo) {
    const QString old = dir.filePath("old.sqlite");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "old");
        db.setDatabaseName(old);
        ASSERT_TRUE(db.open());
        for (const QString& s : firstSchema(false))
            ASSERT_TRUE(QSqlQuery(db).exec(s)) << s.toStdString();
        db.close();
    }
    QSqlDatabase::removeDatabase("old");
    window->archive().useLocation(old);
    for (const bool yes : {false, true}) {
        prompts.queueAnswer(yes);
        click("Menu_Fleet");
        EXPECT_EQ(window->archive().fleetWindow() != nullptr, yes);
        EXPECT_EQ(prompts.shown().back().kind, ScriptedPrompts::Kind::Confirm);
        EXPECT_TRUE(prompts.shown().back().text.contains(QStringLiteral("прежней версии")));
    }
    const std::size_t asked = prompts.shown().size();
    click("Menu_Fleet"); // up to date now
    EXPECT_EQ(prompts.shown().size(), asked);
}

} // namespace
