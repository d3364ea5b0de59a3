// The real file dialogs of the configuration files, driven while they are open.

#include "app/Dialogs.h"
#include "app/MainWindow.h"
#include "config/ConfigFile.h"
#include "config/NewConfiguration.h"
#include "link/TModbus.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

namespace {

struct FileDialogsTest : ::testing::Test {
    FileDialogsTest() { dialogs.SetParent(&window); }

    // Runs command; act meets the file dialog it opens and must close it.
    void WithFileDialog(const std::function<void()>& command,
                        const std::function<void(QFileDialog&)>& act) {
        // A zero timer fires only once an event loop runs; here that loop is the modal one of the
        // dialog the command opens, so the active modal widget is that dialog.
        bool met = false;
        QTimer::singleShot(0, &window, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            // An ASSERT in this lambda leaves only the lambda, so met stays false and the check
            // after the command reports it.
            ASSERT_NE(dialog, nullptr);
            met = true;
            act(*dialog);
        });
        command();
        // If the command opened no dialog, the timer never ran inside it and met is still false.
        EXPECT_TRUE(met);
    }

    kev::Workspace ws;

    // Members are built in declaration order, so ws must come before doc and doc before window,
    // which take them by reference.
    kev::Document doc{ws};
    QtDialogs dialogs;
    kev::TModbus link;
    MainWindow window{doc, dialogs, link};
};

} // namespace

// Guards against the window's title being added to a file dialog's caption.
TEST_F(FileDialogsTest, CaptionsAreExactlyTheirOwn) {
    // A title is set first, so a caption that copied it would differ from the expected one.
    window.SetTitle("[t1.cfg] - KEV Configuration tool");
    const std::pair<QAction*, QString> cases[] = {
        {window.findChild<QAction*>("openAction"), "Открыть"},
        {window.findChild<QAction*>("saveAsAction"), "Сохранить как"}};
    for (const auto& [action, caption] : cases) {
        QString seen;
        WithFileDialog([action] { action->trigger(); },
                       [&seen](QFileDialog& d) {
                           seen = d.windowTitle();
                           d.reject();
                       });
        EXPECT_EQ(seen, caption);
    }
    // An empty application display name keeps Qt from adding one to any window title.
    EXPECT_TRUE(QGuiApplication::applicationDisplayName().isEmpty());
}

// Guards against ".cfg" being added to a name that exists as typed, and against
// "Все файлы (*.*)" hiding names without a dot; a new name still gets the ending.
TEST_F(FileDialogsTest, ATypedNameIsTakenAsItIsWhenItExists) {
    QTemporaryDir dir;
    kev::Workspace file;
    kev::NewConfiguration(file);
    // Three files: "panel" has no dot at all, while "panel.cfg" and "other.cfg" share the usual
    // ending.
    for (const char* name : {"panel", "panel.cfg", "other.cfg"})
        kev::file::SaveConfiguration(file, dir.filePath(name).toStdString());
    const struct {
        QString typed;
        QString opened;
    } cases[] = {{"panel", "panel"}, {"other", "other.cfg"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        QString chosen;
        WithFileDialog([&] { chosen = dialogs.OpenFileName(); },
                       [&](QFileDialog& d) {
                           d.setDirectory(dir.path());
                           auto* view = d.findChild<QListView*>("listView");
                           auto* types = d.findChild<QComboBox*>("fileTypeCombo");
                           ASSERT_TRUE(view && types);
                           // Scans the view's rows under its root index for a row whose text
                           // equals the name exactly.
                           const auto listed = [view](const char* name) {
                               const QAbstractItemModel* rows = view->model();
                               for (int r = 0; r < rows->rowCount(view->rootIndex()); ++r)
                                   if (rows->index(r, 0, view->rootIndex()).data() == name)
                                       return true;
                               return false;
                           };
                           // The dialog's file model fills the list asynchronously, so the test
                           // waits for the rows to appear.
                           EXPECT_TRUE(QTest::qWaitFor([&] { return listed("panel.cfg"); }));
                           EXPECT_FALSE(listed("panel"));
                           // Key_Down moves the type list from its first filter to the second.
                           QTest::keyClick(types, Qt::Key_Down);
                           EXPECT_EQ(types->currentText(), "Все файлы (*.*)");
                           EXPECT_TRUE(QTest::qWaitFor([&] { return listed("panel"); }))
                               << "a name without a dot is a file too";
                           auto* name = d.findChild<QLineEdit*>("fileNameEdit");
                           ASSERT_NE(name, nullptr);
                           name->setText(c.typed);
                           QTest::keyClick(name, Qt::Key_Return);
                       });
        EXPECT_EQ(chosen, dir.filePath(c.opened));
    }
}

// Guards against "File not found" for a name the system allows but Qt shows
// with replacement characters, and against a dialog that forgets its folder.
TEST_F(FileDialogsTest, ANameThatIsNotUtf8IsFoundAndTheFolderIsRemembered) {
    QTemporaryDir dir;
    kev::Workspace file;
    kev::NewConfiguration(file);
    // The file name is built from raw bytes that are not valid UTF-8, so it exists on disk but Qt
    // cannot show it as it is.
    const std::string raw = QFile::encodeName(dir.path()).toStdString() + "/\xff\xfe.cfg";
    kev::file::SaveConfiguration(file, raw);
    // decodeName gives the QString Qt uses for those bytes; this form is both typed into the
    // dialog and expected as the result.
    const QString shown = QFile::decodeName(QByteArray::fromStdString(raw));

    QString chosen;
    WithFileDialog([&] { chosen = dialogs.OpenFileName(); },
                   [&](QFileDialog& d) {
                       d.setDirectory(dir.path());
                       auto* name = d.findChild<QLineEdit*>("fileNameEdit");
                       ASSERT_NE(name, nullptr);
                       name->setText(QFileInfo(shown).fileName());
                       QTest::keyClick(name, Qt::Key_Return);
                   });
    EXPECT_EQ(chosen, shown) << "no box said the file is not there";

    // Qt lists no such name, so it would replace the file without a word.
    QString asked;
    WithFileDialog([&] { chosen = dialogs.SaveFileName(shown); },
                   [&](QFileDialog& d) {
                       // This timer fires inside the overwrite question's own modal loop, reads
                       // its text and answers No.
                       QTimer::singleShot(0, &d, [&] {
                           auto* box =
                               qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                           ASSERT_NE(box, nullptr);
                           asked = box->text();
                           box->button(QMessageBox::No)->click();
                       });
                       auto* name = d.findChild<QLineEdit*>("fileNameEdit");
                       ASSERT_NE(name, nullptr);
                       // Return on the offered name, which exists, must bring up the overwrite
                       // question.
                       QTest::keyClick(name, Qt::Key_Return);
                       EXPECT_TRUE(d.isVisible()) << "a No leaves the dialog open";
                       d.reject();
                   });
    EXPECT_TRUE(asked.contains(QFileInfo(shown).fileName())) << asked.toStdString();
    EXPECT_TRUE(chosen.isEmpty());

    QString folder;
    // The log dialog must open in the folder used by the file dialogs before it.
    WithFileDialog([&] { dialogs.SaveLogFileName(); },
                   [&](QFileDialog& d) {
                       folder = d.directory().absolutePath();
                       d.reject();
                   });
    EXPECT_EQ(folder, QDir(dir.path()).absolutePath());
}
