/*
 * Drives the fixture's window through its toolbar buttons and actions to create, save, open and
 * import configuration files, with the scripted dialogs handing back queued file names and
 * answers. Each test then checks the workspace image, FileNameKnown and CurrentFileName, the
 * window title and the messages shown. Files are written into a temporary folder and some are
 * altered in place with fstream, to test import and damage detection. Files made outside the
 * window are written with SaveConfiguration and read back with ReadConfigFile, so the window's
 * bytes can be compared with the core's.
 */
#include "config/CheckWords.h"
#include "config/ConfigFile.h"
#include "config/NewConfiguration.h"
#include "pages/DevicePage.h"
#include "pages/SlavePage.h"
#include "support/MainWindowFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <fstream>
#include <functional>

namespace {

struct FileCommandsTest : MainWindowFixture {
    QTemporaryDir dir;
    // Every file lives in this test's temporary folder, so tests cannot see each other's files.
    QString Path(const QString& name) const { return dir.filePath(name); }

    void SaveAs(const QString& path) {
        // The scripted save dialog hands back this name, so it must be queued before the command
        // is triggered.
        dialogs.fileNames = {path};
        window.findChild<QAction*>("saveAsAction")->trigger();
    }
    void Open(const QString& path) {
        dialogs.fileNames = {path};
        window.findChild<QToolButton*>("openButton")->click();
    }
};

} // namespace

// What the pages showed comes back after a save and an open; the pending
// controls (time-outs, slave settings) are stored by the save.
TEST_F(FileCommandsTest, EditedPagesSurviveSaveAndOpen) {
    DevicePage& dev = *window.findChild<DevicePage*>();
    dev.findChild<QComboBox*>("variantList")->setCurrentIndex(4);
    // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the signal
    // is emitted by hand to let the page react as it would to a click.
    emit dev.findChild<QComboBox*>("variantList")->activated(4);
    dev.findChild<QCheckBox*>("lineControlBox")->click();
    // The line list holds 1 to 60 seconds, so index 9 is "10 с"; byte 5 of the image must then be
    // 10 after the save.
    dev.findChild<QComboBox*>("lineTimeoutList")->setCurrentIndex(9);
    dev.findChild<QCheckBox*>("autoUnsetBox")->click();
    window.findChild<SlavePage*>()->findChild<QLineEdit*>("addressField")->setText("17");
    window.findChild<SlavePage*>()->findChild<QComboBox*>("speedList")->setCurrentIndex(5);

    SaveAs(Path("edited.cfg"));
    EXPECT_EQ(window.windowTitle(), "[edited.cfg] - KEV Configuration tool");
    EXPECT_TRUE(ws.FileNameKnown);
    // Byte 5 holds the line time-out and byte 22 the slave address typed above, both stored only
    // by the save.
    EXPECT_EQ(ws.image[5], 10);
    EXPECT_EQ(ws.image[22], 17);
    const kev::ConfigImage saved = ws.image;

    // New brings the variant back to "КЕВ-07", so the later checks prove the open restored the
    // page and not that it stayed unchanged.
    window.findChild<QToolButton*>("newButton")->click();
    EXPECT_EQ(dev.findChild<QComboBox*>("variantList")->currentText(), "КЕВ-07");
    Open(Path("edited.cfg"));
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown.front().text.toStdString();
    EXPECT_EQ(ws.image, saved);
    EXPECT_EQ(window.windowTitle(), "[edited.cfg] - KEV Configuration tool");
    EXPECT_EQ(window.ApplicationTitle(), window.windowTitle());
    EXPECT_EQ(dev.findChild<QComboBox*>("variantList")->currentText(), "КЕВ-07-06");
    EXPECT_TRUE(dev.findChild<QCheckBox*>("lineControlBox")->isChecked());
    EXPECT_EQ(dev.findChild<QComboBox*>("lineTimeoutList")->currentText(), "10 с");
    EXPECT_TRUE(dev.findChild<QCheckBox*>("autoUnsetBox")->isChecked());
    EXPECT_EQ(window.findChild<SlavePage*>()->findChild<QLineEdit*>("addressField")->text(), "17");
    EXPECT_EQ(window.findChild<SlavePage*>()->findChild<QComboBox*>("speedList")->currentIndex(),
              5);
    // An open also brings the strip back to the configuration page.
    EXPECT_EQ(window.findChild<SidePager*>()->ActivePage(), window.findChild<DevicePage*>());
}

// Guards against a save rewriting values the pages cannot show: opened and saved,
// they stay; a changed control changes its own byte only.
TEST_F(FileCommandsTest, ValuesTheListsLackSurviveOpenAndSave) {
    kev::Workspace odd;
    kev::NewConfiguration(odd);
    // 61 lies past the line list's 60 seconds and 7 is not a multiple of 5 in the receipt list, so
    // neither value can be selected on the page.
    odd.image[5] = 61; // line time-out
    odd.image[6] = 7;  // receipt time-out
    odd.image[23] = 9; // speed code
    kev::file::SaveConfiguration(odd, Path("odd.cfg").toStdString());
    DevicePage& dev = *window.findChild<DevicePage*>();
    // Reads a saved file back through the core reader and returns bytes 5, 6 and 23 in that order.
    const auto bytes = [this](const QString& name) {
        const auto saved =
            kev::file::ReadConfigFile(Path(name).toStdString(), [] { return false; });
        return std::vector<int>{saved.image[5], saved.image[6], saved.image[23]};
    };
    // Each case changes at most one control, and only that control's byte may differ from 61, 7,
    // 9; choosing speed index 0, for example, writes 47 to byte 23 alone.
    const struct {
        std::function<void()> change;
        std::vector<int> expected;
    } cases[] = {
        {[] {}, {61, 7, 9}},
        {[&dev] {
             dev.findChild<QComboBox*>("lineTimeoutList")
                 ->setCurrentIndex(dev.findChild<QComboBox*>("lineTimeoutList")->findText("10 с"));
         },
         {10, 7, 9}},
        {[&dev] {
             dev.findChild<QComboBox*>("receiptTimeoutList")
                 ->setCurrentIndex(
                     dev.findChild<QComboBox*>("receiptTimeoutList")->findText("15 с"));
         },
         {61, 15, 9}},
        {[this] {
             window.findChild<SlavePage*>()->findChild<QComboBox*>("speedList")->setCurrentIndex(0);
         },
         {61, 7, 47}},
    };
    for (const auto& c : cases) {
        // The odd file is opened again before each case, so one case's change does not carry into
        // the next.
        Open(Path("odd.cfg"));
        c.change();
        SaveAs(Path("saved.cfg"));
        EXPECT_EQ(bytes("saved.cfg"), c.expected);
    }
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(FileCommandsTest, SaveAsksForANameOnlyWhenNoneIsKnown) {
    window.findChild<QToolButton*>("saveButton")
        ->click(); // right after start: the dialog, cancelled
    // No file name is queued, so the dialog is cancelled; each entry records the dialog kind and
    // the suggested name, empty at start.
    EXPECT_EQ(dialogs.fileDialogs, QStringList{"save:"});
    EXPECT_FALSE(ws.FileNameKnown);
    EXPECT_EQ(window.windowTitle(), "KEV Configuration tool");

    dialogs.fileNames = {Path("a.cfg")};
    window.findChild<QToolButton*>("saveButton")->click();
    EXPECT_EQ(dialogs.fileDialogs.size(), 2);
    // Once a name is known, Save writes to it without asking.
    window.findChild<QToolButton*>("saveButton")->click(); // known now: silent
    EXPECT_EQ(dialogs.fileDialogs.size(), 2);

    window.findChild<QAction*>("newAction")
        ->trigger(); // a new configuration asks again, with the last name
    window.findChild<QAction*>("saveAction")->trigger();
    // After New the question comes back, and the name last used is offered again.
    EXPECT_EQ(dialogs.fileDialogs.last(), "save:" + Path("a.cfg"));
}

TEST_F(FileCommandsTest, ImportAsksAndCancelIsSilent) {
    kev::Workspace old;
    kev::NewConfiguration(old);
    old.image[0] = 1;
    kev::file::SaveConfiguration(old, Path("v160.cfg").toStdString());
    {
        std::fstream f(Path("v160.cfg").toStdString(),
                       std::ios::in | std::ios::out | std::ios::binary);
        // Only the first byte of the file is replaced, so the body still holds image byte 0 set to
        // 1.
        f.put(char(160)); // version 160, the rest of the file as it was
    }
    const kev::ConfigImage before = ws.image;
    SaveAs(Path("current.cfg"));
    const QString title = window.windowTitle();

    // Declining the import question must leave the title and the image as they were.
    dialogs.answers = {false};
    Open(Path("v160.cfg"));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "  Импортировать файл версии 1.60?     ");
    EXPECT_EQ(dialogs.shown[0].caption, "KEV Configuration tool") << "not the window's title";
    EXPECT_EQ(dialogs.shown[0].icon, Dialogs::Icon::Question);
    EXPECT_EQ(dialogs.shown[0].button, Dialogs::Default::Ok);
    EXPECT_EQ(window.windowTitle(), title);
    EXPECT_EQ(ws.image[0], before[0]);

    dialogs.answers = {true};
    Open(Path("v160.cfg"));
    // The two shown boxes are the two import questions; a third would be an error.
    EXPECT_EQ(dialogs.shown.size(), 2u) << "an error was shown";
    EXPECT_EQ(window.windowTitle(), "[Import] - KEV Configuration tool");
    EXPECT_EQ(ws.image[0], 1);
    EXPECT_FALSE(ws.FileNameKnown);
    // The imported file's name is not taken over: the name stays that of the last save while
    // FileNameKnown is false, so the next Save asks.
    EXPECT_EQ(ws.CurrentFileName, Path("current.cfg").toStdString());

    window.findChild<QToolButton*>("saveButton")
        ->click(); // asks for a name and writes the current format
    EXPECT_EQ(dialogs.fileDialogs.last().left(5), "save:");
}

TEST_F(FileCommandsTest, DamagedFileIsReportedAndChangesNothing) {
    SaveAs(Path("good.cfg"));
    {
        std::fstream f(Path("good.cfg").toStdString(),
                       std::ios::in | std::ios::out | std::ios::binary);
        // One byte past a 32-byte offset is overwritten, so the file no longer matches its own
        // check.
        f.seekp(32 + 3);
        f.put(char(0x7E));
    }
    window.findChild<QAction*>("newAction")->trigger();
    const kev::ConfigImage before = ws.image;
    Open(Path("good.cfg"));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Файл конфигурации поврежден.");
    EXPECT_EQ(dialogs.shown[0].icon, Dialogs::Icon::Error);
    // Unlike the import question, the damage message takes the window's current title as its
    // caption.
    EXPECT_EQ(dialogs.shown[0].caption, "[New] - KEV Configuration tool");
    EXPECT_EQ(window.windowTitle(), "[New] - KEV Configuration tool");
    EXPECT_EQ(ws.image, before);
    EXPECT_FALSE(ws.FileNameKnown);
}

TEST_F(FileCommandsTest, CancelledOpenChangesNothing) {
    window.findChild<QToolButton*>("openButton")->click();
    // The cancelled open dialog is recorded with no suggested name, and nothing else follows.
    EXPECT_EQ(dialogs.fileDialogs, QStringList{"open"});
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(window.windowTitle(), "KEV Configuration tool");
}

// kevcfg new writes what the window saves right after start: the same core
// defaults, with the pending controls stored as they stand at start.
TEST_F(FileCommandsTest, SaveRightAfterStartIsTheNewConfiguration) {
    SaveAs(Path("start.cfg"));
    kev::Workspace fresh;
    kev::NewConfiguration(fresh);
    // The window's save writes check words into the image, so the fresh defaults need them too
    // before the two can be equal.
    kev::PutCheckWords(fresh.image);
    const auto opened =
        kev::file::ReadConfigFile(Path("start.cfg").toStdString(), [] { return false; });
    EXPECT_EQ(opened.image, fresh.image);
    EXPECT_EQ(opened.family, 0);
}

// A file named on the command line opens as "Открыть" would, with its checks.
TEST_F(FileCommandsTest, AFileFromTheCommandLineOpensLikeOpen) {
    kev::Workspace other;
    kev::NewConfiguration(other);
    other.image[22] = 99;
    kev::file::SaveConfiguration(other, Path("given.cfg").toStdString());
    // OpenConfigurationFile skips the file dialog but runs the same reading and checks as the
    // button.
    window.OpenConfigurationFile(Path("given.cfg"));
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(ws.image[22], 99);
    EXPECT_EQ(window.windowTitle(), "[given.cfg] - KEV Configuration tool");
    EXPECT_TRUE(dialogs.fileDialogs.isEmpty()) << "no dialog asked for it";

    std::fstream damage(Path("given.cfg").toStdString(),
                        std::ios::in | std::ios::out | std::ios::binary);
    // A byte is overwritten at offset 40 of the file the window just opened, so the same path now
    // fails its check and the image stays as it was.
    damage.seekp(40);
    damage.put('\x7F');
    damage.close();
    const kev::ConfigImage before = ws.image;
    window.OpenConfigurationFile(Path("given.cfg"));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Файл конфигурации поврежден.");
    EXPECT_EQ(ws.image, before);
}
