// A number typed into a grid cell and not yet entered, when a command comes:
// it never reaches another configuration, and what is saved or written holds it.

#include "app/ConnectionPopup.h"
#include "app/MainWindow.h"
#include "app/SidePager.h"
#include "config/ConfigFile.h"
#include "config/Product.h"
#include "link/PortAnnouncements.h"
#include "pages/DevicePage.h"
#include "pages/OutputsPage.h"
#include "pages/StructurePage.h"
#include "sim/SimOptions.h"
#include "support/ScriptedDialogs.h"
#include "support/SimulatedPanel.h"
#include "support/TempDir.h"
#include "support/WindowBesidePanel.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using namespace kev;

namespace {

constexpr std::size_t AssignmentOf = 40;  // input i's code at 40 + i
constexpr std::size_t UnsetInputOf = 156; // output n's reset input at 156 + n

// The panel holds a configuration of its own: input 24 lights window 23, output
// 4 is reset by input 10.
sim::PanelState Panel() {
    sim::PanelState s;
    s.image = sim::FactoryImage();
    s.image[AssignmentOf + 24] = 22;
    s.image[UnsetInputOf + 4] = 9;
    return s;
}

struct OpenEditorTest : WindowBesidePanel {
    OpenEditorTest() : WindowBesidePanel(Panel()) {}

    void SetUp() override {
        ASSERT_EQ(window.findChild<ConnectionPopup*>()->PortName(), panel.server.PortName());
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // The number editor open in the grid; closed ones may wait to be deleted.
    static QLineEdit* OpenNumber(QTableWidget& grid) {
        for (QLineEdit* number : grid.findChildren<QLineEdit*>())
            if (number->isVisible())
                return number;
        return nullptr;
    }
    // Opens the cell's editor with a click and types into it, without Enter.
    QLineEdit* TypeWithoutEnter(QWidget* page, QTableWidget& grid, int row, int column,
                                const QString& text) {
        window.findChild<SidePager*>()->SetActivePage(page);
        QApplication::processEvents();
        grid.scrollTo(grid.model()->index(row, column));
        const QRect cell = grid.visualRect(grid.model()->index(row, column));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
        QLineEdit* number = OpenNumber(grid);
        if (!number)
            return nullptr;
        number->selectAll();
        QTest::keyClicks(number, text);
        return number;
    }
    QLineEdit* TypeStructureNumber(int input, const QString& text) {
        return TypeWithoutEnter(
            window.findChild<StructurePage*>(),
            *window.findChild<StructurePage*>()->findChild<QTableWidget*>("structureGrid"),
            input - 1, StructurePage::NumberColumn, text);
    }
    QLineEdit* TypeOutputReset(int output, const QString& text) {
        return TypeWithoutEnter(
            window.findChild<OutputsPage*>(),
            *window.findChild<OutputsPage*>()->findChild<QTableWidget*>("outputsGrid"), output + 1,
            OutputsPage::UnsetInputColumn, text);
    }
    // What ends an editor at last in the old code: another page, a click.
    void LeaveAndComeBack() {
        window.findChild<SidePager*>()->SetActivePage(window.findChild<DevicePage*>());
        QApplication::processEvents();
        window.findChild<SidePager*>()->SetActivePage(window.findChild<StructurePage*>());
        QTest::mouseClick(window.findChild<StructurePage*>(), Qt::LeftButton, {}, QPoint(5, 400));
        QApplication::processEvents();
    }
    std::vector<std::uint8_t> SavedImage(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        if (bytes.size() != file::FileSize)
            return {};
        return std::vector<std::uint8_t>(bytes.begin() + file::HeaderSize, bytes.end());
    }
};

} // namespace

// Guards against a typed number outliving the configuration it was typed into:
// after "Новая", "Открыть", "Считать" or a fill, it is gone, never stored.
TEST_F(OpenEditorTest, ATypedNumberNeverReachesTheNextConfiguration) {
    const std::string other = (files.path / "other.cfg").string();
    {
        Workspace saved;
        saved.image = Panel().image;
        file::SaveConfiguration(saved, other);
    }
    const struct {
        const char* command;
        std::function<void(MainWindow&, ScriptedDialogs&)> run;
    } commands[] = {
        {"Новая",
         [](MainWindow& w, ScriptedDialogs&) { w.findChild<QToolButton*>("newButton")->click(); }},
        {"Открыть",
         [&other](MainWindow& w, ScriptedDialogs& d) {
             d.fileNames = {QString::fromStdString(other)};
             w.findChild<QAction*>("openAction")->trigger();
         }},
        {"Считать",
         [](MainWindow& w, ScriptedDialogs&) { w.findChild<QToolButton*>("readButton")->click(); }},
        {"С ModBus",
         [](MainWindow& w, ScriptedDialogs&) {
             w.findChild<StructurePage*>()
                 ->findChild<QMenu*>("structureFillMenu")
                 ->actions()[1]
                 ->trigger();
         }},
    };
    for (const auto& c : commands) {
        for (bool structure : {true, false}) {
            SCOPED_TRACE(std::string(c.command) + (structure ? ", structure" : ", outputs"));
            dialogs.saveAnswers = {Dialogs::Answer::No};
            window.findChild<QToolButton*>("newButton")->click();
            dialogs.shown.clear();
            dialogs.saveAnswers.clear();
            ASSERT_TRUE(structure ? TypeStructureNumber(24, "5") != nullptr
                                  : TypeOutputReset(4, "21") != nullptr);
            c.run(window, dialogs);
            EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown.back().text.toStdString();
            const ConfigImage after = ws.image;
            LeaveAndComeBack();
            EXPECT_EQ(ws.image, after);
            EXPECT_EQ(OpenNumber(*window.findChild<StructurePage*>()->findChild<QTableWidget*>(
                          "structureGrid")),
                      nullptr);
            EXPECT_EQ(OpenNumber(*window.findChild<OutputsPage*>()->findChild<QTableWidget*>(
                          "outputsGrid")),
                      nullptr);
        }
    }
}

// Guards against a save or a write leaving out the number being typed: it is
// entered as Enter would, and a number Enter refuses stops the command.
TEST_F(OpenEditorTest, SaveAndWriteTakeTheNumberBeingTyped) {
    const std::string path = (files.path / "typed.cfg").string();
    dialogs.fileNames = {QString::fromStdString(path)};
    window.findChild<QAction*>("saveAsAction")->trigger();
    ASSERT_TRUE(ws.FileNameKnown);

    QLineEdit* number = TypeStructureNumber(5, "7");
    ASSERT_NE(number, nullptr);
    QTest::keyClick(number, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(SavedImage(path).at(AssignmentOf + 5), 6);
    EXPECT_EQ(window.StatusText(), kev::VersionText);

    number = TypeStructureNumber(6, "40");
    ASSERT_NE(number, nullptr);
    QTest::keyClick(number, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(SavedImage(path).at(AssignmentOf + 6), 5) << "nothing saved";
    EXPECT_EQ(window.StatusText(), " Окно вне диапазона 1 - 32");
    EXPECT_EQ(window.findChild<StructurePage*>()
                  ->Cell(6, StructurePage::NumberColumn)
                  ->background()
                  .color(),
              StructurePage::Yellow);

    // A write: the refused number stops it before the question; a good one goes.
    number = TypeStructureNumber(6, "33");
    ASSERT_NE(number, nullptr);
    window.findChild<QAction*>("writeAction")->trigger();
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(panel.Received().empty());
    number = TypeOutputReset(4, "12");
    ASSERT_NE(number, nullptr);
    dialogs.answers = {true};
    window.findChild<QToolButton*>("writeButton")->click();
    ASSERT_EQ(dialogs.shown.size(), 1u) << dialogs.shown.back().text.toStdString();
    EXPECT_EQ(dialogs.shown[0].text, "Передать данные программирования?");
    EXPECT_EQ(panel.State().image[UnsetInputOf + 4], 11);
}
