// An engineer's work in the window: every page follows the configuration
// without being told, every change can be undone, and nothing unsaved is
// replaced or closed without a question.

#include "app/ConnectionPopup.h"
#include "app/MainWindow.h"
#include "app/SidePager.h"
#include "config/ConfigFile.h"
#include "config/NewConfiguration.h"
#include "link/PortAnnouncements.h"
#include "pages/DevicePage.h"
#include "pages/HiddenInputsPage.h"
#include "pages/InputsPage.h"
#include "pages/OutputsPage.h"
#include "pages/SignallingPage.h"
#include "pages/StructurePage.h"
#include "sim/SimOptions.h"
#include "support/ScriptedDialogs.h"
#include "support/SimulatedPanel.h"
#include "support/TempDir.h"
#include "support/WindowBesidePanel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QMenu>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using namespace kev;

namespace {

constexpr std::size_t RelaysOf = 166; // input i's relays at 166 + i

sim::PanelState Panel() {
    sim::PanelState s;
    s.image = sim::FactoryImage();
    s.image[22] = 42; // the panel's own slave address
    s.image[RelaysOf + 20] = 0x81;
    return s;
}

struct UnsavedWorkTest : WindowBesidePanel {
    UnsavedWorkTest() : WindowBesidePanel(Panel()) {}

    // A change a user makes: a relay cell of the structure clicked.
    void Edit() {
        emit window.findChild<StructurePage*>()
            ->findChild<QTableWidget*>("structureGrid")
            ->cellClicked(2, 4);
    }
    const QString Question = "Сохранить изменения в «Без имени»?";
    bool Asked(const QString& text) const {
        for (const auto& shown : dialogs.shown)
            if (shown.text == text)
                return true;
        return false;
    }
};

} // namespace

// Guards against pages kept in step by hand: a change in one page, and its
// undo, reach every page that shows the same field.
TEST_F(UnsavedWorkTest, EveryPageFollowsTheFieldsItShows) {
    DevicePage& device = *window.findChild<DevicePage*>();
    SignallingPage& signalling = *window.findChild<SignallingPage*>();
    device.findChild<QComboBox*>("variantList")->setCurrentIndex(4); // КЕВ-07-06: 24 wide windows
    emit device.findChild<QComboBox*>("variantList")->activated(4);
    EXPECT_EQ(signalling.findChild<QStackedWidget*>("frontStack")->currentWidget(),
              signalling.findChild<QWidget*>("wideFront"));
    EXPECT_EQ(signalling.findChild<QStackedWidget*>("frontStack")->height(), 218);
    window.findChild<QAction*>("undoAction")->trigger();
    EXPECT_EQ(device.findChild<QComboBox*>("variantList")->currentText(), "КЕВ-07");
    EXPECT_EQ(signalling.findChild<QStackedWidget*>("frontStack")->currentWidget(),
              signalling.findChild<QWidget*>("normalFront"));
    EXPECT_EQ(signalling.findChild<QStackedWidget*>("frontStack")->height(), 160);

    // The hidden input page shows the Modbus inputs while the master option is on.
    HiddenInputsPage& hidden = *window.findChild<HiddenInputsPage*>();
    EXPECT_TRUE(hidden.findChild<QGroupBox*>("modbusGroup")->isHidden());
    device.findChild<QCheckBox*>("modbusMasterBox")->click();
    EXPECT_FALSE(hidden.findChild<QGroupBox*>("modbusGroup")->isHidden());

    // A structure fill shows, on the outputs page, the inputs it names; an undo
    // shows what block 5 stores again.
    ws.image[40 + 7] = 100; // input 7 acknowledges relay 1
    ws.image[149] = 2;      // output 1's acknowledge input byte: input 3
    doc.Change("test", [](Workspace&) {});
    window.findChild<OutputsPage*>()->GetOutDataBase();
    QTableWidget& outputs =
        *window.findChild<OutputsPage*>()->findChild<QTableWidget*>("outputsGrid");
    EXPECT_EQ(outputs.item(2, OutputsPage::ReceiptInputColumn)->text(), "3");
    window.findChild<StructurePage*>()
        ->findChild<QMenu*>("structureFillMenu")
        ->actions()[1]
        ->trigger(); // "С ModBus"
    EXPECT_EQ(outputs.item(2, OutputsPage::ReceiptInputColumn)->text(), "");
    window.findChild<QAction*>("undoAction")->trigger();
    EXPECT_EQ(outputs.item(2, OutputsPage::ReceiptInputColumn)->text(), "3");
}

// Undo and redo of an edit, a fill, "Новая" and a read give the images before
// and after byte for byte; the status line names the step.
TEST_F(UnsavedWorkTest, UndoAndRedoTakeEveryKindOfStep) {
    std::vector<ConfigImage> images{ws.image};
    const std::vector<std::pair<const char*, std::function<void()>>> steps{
        {"Структура: вход 3, реле 3", [this] { Edit(); }},
        {"Структура: заполнение",
         [this] {
             window.findChild<StructurePage*>()
                 ->findChild<QMenu*>("structureFillMenu")
                 ->actions()[2]
                 ->trigger();
         }},
        {"Новая",
         [this] {
             dialogs.saveAnswers = {Dialogs::Answer::No};
             window.findChild<QToolButton*>("newButton")->click();
         }},
        {"Считать",
         [this] {
             dialogs.saveAnswers = {Dialogs::Answer::No};
             window.findChild<QToolButton*>("readButton")->click();
         }},
    };
    for (const auto& [label, run] : steps) {
        run();
        images.push_back(ws.image);
        EXPECT_NE(images.back(), images[images.size() - 2]) << label;
    }
    EXPECT_EQ(ws.image[22], 42) << "the panel was read";
    for (int step = 3; step >= 0; --step) {
        window.findChild<QAction*>("undoAction")->trigger();
        EXPECT_EQ(ws.image, images[step]) << step;
        EXPECT_EQ(window.StatusText(), QString("Отменено: ") + steps[step].first);
    }
    EXPECT_FALSE(window.findChild<QAction*>("undoAction")->isEnabled());
    for (int step = 1; step <= 4; ++step) {
        window.findChild<QAction*>("redoAction")->trigger();
        EXPECT_EQ(ws.image, images[step]) << step;
        EXPECT_EQ(window.StatusText(), QString("Повторено: ") + steps[step - 1].first);
    }
    EXPECT_FALSE(window.findChild<QAction*>("redoAction")->isEnabled());
    EXPECT_EQ(window.findChild<QAction*>("undoAction")->shortcut(), QKeySequence("Ctrl+Z"));
    EXPECT_EQ(window.findChild<QAction*>("redoAction")->shortcuts(),
              (QList<QKeySequence>{QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")}));
    EXPECT_EQ(window.findChild<StructurePage*>()->Cell(20, 2)->background().color(),
              StructurePage::Orange)
        << "the pages show the image after a redo";
}

// Each command that replaces the configuration, and closing, asks with unsaved
// changes; "Отмена" leaves everything as it was, the panel unasked.
TEST_F(UnsavedWorkTest, UnsavedChangesAreAskedAboutAndCancelKeepsThem) {
    const std::string other = (files.path / "other.cfg").string();
    {
        Workspace w;
        NewConfiguration(w);
        file::SaveConfiguration(w, other);
    }
    window.show();
    const struct {
        const char* command;
        std::function<void()> run;
    } commands[] = {
        {"Новая", [this] { window.findChild<QToolButton*>("newButton")->click(); }},
        {"Открыть",
         [&] {
             dialogs.fileNames = {QString::fromStdString(other)};
             window.findChild<QAction*>("openAction")->trigger();
         }},
        {"Считать", [this] { window.findChild<QAction*>("readAction")->trigger(); }},
        {"закрытие", [this] { window.close(); }},
    };
    Edit();
    const ConfigImage edited = ws.image;
    const QString title = window.windowTitle();
    for (const auto& c : commands) {
        SCOPED_TRACE(c.command);
        dialogs.shown.clear();
        c.run();
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].text, Question);
        EXPECT_EQ(dialogs.shown[0].caption, "KEV Configuration tool");
        EXPECT_EQ(ws.image, edited);
        EXPECT_EQ(window.windowTitle(), title);
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(dialogs.fileDialogs.isEmpty()) << "no file dialog after Отмена";
        dialogs.fileNames.clear();
    }
    EXPECT_TRUE(panel.Received().empty());

    // "Нет" goes on without saving; with nothing unsaved nobody asks.
    dialogs.shown.clear();
    dialogs.saveAnswers = {Dialogs::Answer::No};
    window.findChild<QToolButton*>("newButton")->click();
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(window.windowTitle(), "[New] - KEV Configuration tool");
    for (const auto& c : commands) {
        SCOPED_TRACE(c.command);
        dialogs.shown.clear();
        dialogs.fileNames = {QString::fromStdString(other)};
        dialogs.answers = {false}; // closing asks its own question, answered Cancel
        c.run();
        EXPECT_FALSE(Asked(Question));
    }
    EXPECT_TRUE(Asked("Завершить работу программы?"));
    EXPECT_TRUE(window.isVisible());
}

// "Да" saves first, under the known name, and then the command goes on.
TEST_F(UnsavedWorkTest, YesSavesFirst) {
    const std::string path = (files.path / "mine.cfg").string();
    dialogs.fileNames = {QString::fromStdString(path)};
    window.findChild<QAction*>("saveAsAction")->trigger();
    Edit();
    const ConfigImage edited = ws.image;
    dialogs.saveAnswers = {Dialogs::Answer::Yes};
    window.findChild<QToolButton*>("newButton")->click();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Сохранить изменения в «mine.cfg»?");
    const file::OpenedFile saved = file::ReadConfigFile(path, [] { return true; });
    EXPECT_TRUE(
        std::equal(saved.image.begin() + 167, saved.image.begin() + 231, edited.begin() + 167));
    EXPECT_EQ(window.windowTitle(), "[New] - KEV Configuration tool");

    // A save refused (its dialog cancelled) stops the command.
    Edit();
    const ConfigImage again = ws.image;
    dialogs.saveAnswers = {Dialogs::Answer::Yes};
    dialogs.fileNames.clear();
    window.findChild<QToolButton*>("newButton")->click();
    EXPECT_EQ(ws.image, again);
}
