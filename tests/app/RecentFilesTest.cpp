// The files "Файл" lists as recent, a file dropped on the window, and file
// names that are not valid UTF-8: each opens as "Открыть" would.

#include "config/ConfigFile.h"
#include "config/NewConfiguration.h"
#include "pages/SlavePage.h"
#include "support/MainWindowFixture.h"
#include "support/TempDir.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSettings>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <filesystem>

namespace {

struct RecentFilesTest : ::testing::Test {
    RecentFilesTest() { QSettings().remove("files/recent"); }

    // A configuration file whose slave address tells it apart, named by bytes.
    std::string Make(const std::string& name, int address) {
        kev::Workspace file;
        kev::NewConfiguration(file);
        file.image[22] = static_cast<std::uint8_t>(address);
        const std::string path = (dir.path / name).string();
        kev::file::SaveConfiguration(file, path);
        return path;
    }
    static QString Shown(const std::string& path) {
        return QFile::decodeName(QByteArray::fromStdString(path));
    }
    // The recent items of "Файл", as the menu shows them.
    static QStringList RecentItems(MainWindow& window) {
        QStringList items;
        for (QAction* a : window.menuBar()->actions()[0]->menu()->actions())
            if (a->isVisible() && a->objectName().startsWith("recentFileAction"))
                items << a->text();
        return items;
    }
    static void Drop(QWidget* target, QMimeData* data) {
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        QApplication::processEvents();
    }

    TempDir dir;
};

using Window = ProgramStart;

} // namespace

// Guards against a list that forgets, repeats or grows without end, and
// against a recent item that opens something else.
TEST_F(RecentFilesTest, OpenedAndSavedFilesAreListedNewestFirst) {
    const std::string a = Make("a.cfg", 11), b = Make("b.cfg", 22);
    Window w;
    w.dialogs.fileNames = {Shown(a)};
    w.window.findChild<QToolButton*>("openButton")->click();
    w.dialogs.fileNames = {Shown(b)};
    w.window.findChild<QAction*>("saveAsAction")->trigger(); // a saved again as b
    EXPECT_EQ(w.window.RecentPaths(), (std::vector<std::string>{b, a}));
    EXPECT_EQ(RecentItems(w.window), (QStringList{"&1 " + Shown(b), "&2 " + Shown(a)}));

    // The second item opens a; Alt+1 then opens b, a's own address gone.
    w.window.findChild<QAction*>("recentFileAction2")->trigger();
    EXPECT_EQ(w.ws.image[22], 11);
    EXPECT_EQ(w.window.RecentPaths(), (std::vector<std::string>{a, b}));
    w.window.show();
    w.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &w.window; }));
    QTest::keyClick(&w.window, Qt::Key_2, Qt::AltModifier);
    EXPECT_EQ(w.window.windowTitle(), "[b.cfg] - KEV Configuration tool");
    EXPECT_TRUE(w.dialogs.shown.empty());

    // Eight at most; the next start lists the same.
    for (int i = 0; i < 9; ++i)
        w.window.OpenConfigurationFile(Shown(Make("more" + std::to_string(i) + ".cfg", 1)));
    ASSERT_EQ(w.window.RecentPaths().size(), 8u);
    EXPECT_EQ(w.window.RecentPaths().front(), (dir.path / "more8.cfg").string());
    Window next;
    EXPECT_EQ(next.window.RecentPaths(), w.window.RecentPaths());
    EXPECT_EQ(RecentItems(next.window).size(), 8);
}

// Guards against a stale item that fails with an error box and stays listed.
TEST_F(RecentFilesTest, AFileThatIsGoneLeavesTheListWithAMessage) {
    const std::string a = Make("a.cfg", 11), gone = Make("gone.cfg", 22);
    Window w;
    w.window.OpenConfigurationFile(Shown(gone));
    w.window.OpenConfigurationFile(Shown(a));
    std::filesystem::remove(gone);
    w.window.findChild<QAction*>("recentFileAction2")->trigger();
    ASSERT_EQ(w.dialogs.shown.size(), 1u);
    EXPECT_EQ(w.dialogs.shown[0].text,
              "Файл «" + Shown(gone) + "» не найден и убран из списка последних файлов.");
    EXPECT_EQ(w.window.RecentPaths(), std::vector<std::string>{a});
    EXPECT_EQ(RecentItems(w.window), QStringList{"&1 " + Shown(a)});
    EXPECT_EQ(w.ws.image[22], 11) << "the configuration in the window stays";
}

// Guards against a drop that lands in a field as text, or that opens a file
// that is not a configuration.
TEST_F(RecentFilesTest, AConfigurationFileDroppedOnTheWindowOpens) {
    const std::string a = Make("dropped.cfg", 33);
    Window w;
    w.window.show();
    auto* field = w.window.findChild<SlavePage*>()->findChild<QLineEdit*>("addressField");
    const QString before = field->text();

    QMimeData text;
    text.setUrls({QUrl::fromLocalFile(dir.path.c_str() + QString("/notes.txt"))});
    Drop(&w.window, &text);
    EXPECT_EQ(w.ws.image[22], 1) << "only a .cfg file is taken";

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(Shown(a))});
    Drop(field, &data);
    EXPECT_EQ(w.ws.image[22], 33);
    EXPECT_EQ(w.window.windowTitle(), "[dropped.cfg] - KEV Configuration tool");
    EXPECT_EQ(field->text(), "33") << "the path is not typed into the field";
    EXPECT_NE(before, field->text());
    EXPECT_EQ(w.window.RecentPaths().front(), a);
}

// Guards against "No such file or directory" for a name the system allows:
// the file dialog and a drop give the name as text with replacement characters.
TEST_F(RecentFilesTest, ANameThatIsNotUtf8Opens) {
    const std::string raw = Make("\xff\xfe-\xe9t\xe9.cfg", 44);
    Window w;
    w.dialogs.fileNames = {Shown(raw)};
    ASSERT_TRUE(Shown(raw).contains(QChar::ReplacementCharacter));
    w.window.findChild<QToolButton*>("openButton")->click();
    ASSERT_TRUE(w.dialogs.shown.empty()) << w.dialogs.shown[0].text.toStdString();
    EXPECT_EQ(w.ws.image[22], 44);
    EXPECT_EQ(w.ws.CurrentFileName, raw);
    EXPECT_EQ(w.window.RecentPaths().front(), raw);

    // Saved under the same bytes, not under a new name.
    w.window.findChild<SlavePage*>()->findChild<QLineEdit*>("addressField")->setText("45");
    w.window.findChild<QToolButton*>("saveButton")->click();
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path),
                            std::filesystem::directory_iterator()),
              1);

    // A file manager's drop carries the bytes percent-encoded.
    Window other;
    QMimeData data;
    data.setUrls({QUrl::fromEncoded(QUrl::fromLocalFile(dir.path.c_str()).toEncoded() +
                                    "/%FF%FE-%E9t%E9.cfg")});
    Drop(&other.window, &data);
    EXPECT_EQ(other.ws.image[22], 45);
    EXPECT_TRUE(other.dialogs.shown.empty());
}
