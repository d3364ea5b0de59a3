// The window's device commands end to end against the simulated panel.

#include "app/ConnectionPopup.h"
#include "app/MainWindow.h"
#include "app/SidePager.h"
#include "config/Product.h"
#include "link/PortAnnouncements.h"
#include "pages/DevicePage.h"
#include "pages/InputsPage.h"
#include "pages/OutputsPage.h"
#include "pages/SlavePage.h"
#include "pages/StructurePage.h"
#include "pages/SystemPage.h"
#include "sim/SimOptions.h"
#include "support/InputsPageProbe.h"
#include "support/ScriptedDialogs.h"
#include "support/SimulatedPanel.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace kev;
using kev::sim::Fault;
using kev::sim::FaultPlan;
using kev::sim::PanelState;
using kev::sim::RequestKind;

namespace {

// PanelAddressAt is the offset of the panel's slave address inside ConfigImage.
constexpr std::size_t PanelAddressAt = 22; // the panel's own slave address, block 1

// A panel holding a new configuration with its own slave address, 42.
PanelState Panel(int family = 0) {
    // Starts from the factory image, then sets the address and the fill below.
    PanelState s;
    s.family = family;
    s.image = sim::FactoryImage();
    s.image[PanelAddressAt] = 42;
    // The 0x5A fill is 255 bytes, from 233 to 487. It lets the read tests tell bytes that a read
    // fetched from bytes the workspace kept.
    for (std::size_t i = 233; i < 488; ++i) // blocks 7..10 and their check words
        s.image[i] = 0x5A;
    return s;
}

struct DeviceCommandsTest : ::testing::Test {
    DeviceCommandsTest() { ::setenv("KEV_SIM_DIR", announcements.path.c_str(), 1); }
    ~DeviceCommandsTest() override {
        ::unsetenv("KEV_SIM_DIR");
        // Clearing QSettings stops the write switches set by one test from carrying over to the
        // next.
        QSettings().clear(); // the switches a test turned stay with it
    }

    // The simulator runs before the window, so the pop-up lists it; it is chosen.
    void Start(PanelState state = Panel(), FaultPlan plan = {}) {
        // Assigning a new panel destroys the simulator from the previous call, if any. The loop
        // tests reset the window before calling Start again.
        panel = std::make_unique<SimulatedPanel>(state, std::move(plan));
        AnnouncePort(panel->server.PortName());
        window = std::make_unique<MainWindow>(doc, dialogs, link);
        window->findChild<ConnectionPopup*>()->SelectPort(panel->server.PortName());
        // An ASSERT inside a helper only ends the helper, not the test. The check still records a
        // failure when the port could not be chosen.
        ASSERT_EQ(window->findChild<ConnectionPopup*>()->PortName(), panel->server.PortName());
    }
    QString linkStatus() const {
        return window->findChild<SystemPage*>()->findChild<QLabel*>("linkStatus")->text();
    }
    // The two switches of a write in "Связь", as the user sets them.
    void WriteChecks(bool compareBefore, bool verifyAfter) {
        window->findChild<QAction*>("compareBeforeWriteAction")->setChecked(compareBefore);
        window->findChild<QAction*>("verifyAfterWriteAction")->setChecked(verifyAfter);
    }
    // Returns an empty string when no box was shown, so tests can compare it with an expected
    // message directly.
    QString LastMessage() const { return dialogs.shown.empty() ? "" : dialogs.shown.back().text; }
    TempDir announcements;
    Workspace ws;
    Document doc{ws};
    ScriptedDialogs dialogs;
    // Fault tests need not wait out whole seconds; the program keeps 1000 ms.
    TModbus link{{}, std::chrono::milliseconds(200)};
    std::unique_ptr<SimulatedPanel> panel;
    std::unique_ptr<MainWindow> window;
};

} // namespace

TEST_F(DeviceCommandsTest, AReadReplacesTheImageAndShowsIt) {
    // NAMUR mode uses a family-1 panel and turns on namurSwitch before reading.
    for (bool namur : {false, true}) {
        SCOPED_TRACE(namur);
        PanelState state = Panel(namur ? 1 : 0);
        state.image[31] = 0x05;  // inputs 1 and 3 normally closed
        state.image[41] = 9;     // input 1 lights window 10
        state.image[141] = 0x3D; // output 1 a control output
        Start(state);
        if (namur)
            window->findChild<QCheckBox*>("namurSwitch")->click();
        // FileNameKnown is set first so the test can see that a read clears it.
        ws.FileNameKnown = true;
        // A copy of the image before the read, used to show which bytes the read leaves alone.
        const ConfigImage before = ws.image;
        window->ReadDataFromDevice(window->findChild<QToolButton*>("readButton"));

        EXPECT_TRUE(dialogs.shown.empty()) << LastMessage().toStdString();
        // A read asks for blocks 0 to 6, and in NAMUR mode also block 10.
        std::vector<int> expected{0, 1, 2, 3, 4, 5, 6};
        if (namur)
            expected.push_back(10);
        EXPECT_EQ(panel->BlockRequests(1), expected);
        EXPECT_EQ(ws.DeviceFamily, namur ? 1 : 0);
        EXPECT_EQ(window->findChild<SlavePage*>()->findChild<QLineEdit*>("addressField")->text(),
                  "42")
            << "the pages show the panel";
        EXPECT_EQ(window->windowTitle(), "[Readed] - KEV Configuration tool");
        EXPECT_EQ(window->ApplicationTitle(), "[Readed] - KEV Configuration tool");
        EXPECT_FALSE(ws.FileNameKnown);
        EXPECT_TRUE(window->Exchange.ReadIdle);
        EXPECT_FALSE(link.IsOpen());
        // What a read does not transfer keeps its bytes.
        EXPECT_TRUE(std::equal(before.begin() + 233, before.begin() + 482, ws.image.begin() + 233));
        // Byte 482 takes the panel's 0x5A only when block 10 was read, that is, only in NAMUR
        // mode.
        EXPECT_EQ(ws.image[482] == 0x5A, namur) << "block 10 only in NAMUR mode";
        const InputsPage& inputs = *window->findChild<InputsPage*>();
        EXPECT_TRUE(ShowsContact(inputs.findChild<QToolButton*>("typeButton1"), true));
        EXPECT_TRUE(ShowsContact(inputs.findChild<QToolButton*>("typeButton2"), false));
        EXPECT_EQ(!inputs.findChild<QLabel*>("marker2")->isHidden(), namur) << "0x5A marks input 2";
        EXPECT_EQ(window->findChild<StructurePage*>()->Cell(1, StructurePage::NumberColumn)->text(),
                  "10");
        EXPECT_EQ(window->findChild<OutputsPage*>()
                      ->findChild<QTableWidget*>("outputsGrid")
                      ->item(2, OutputsPage::TypeColumn)
                      ->text(),
                  "  Управление");
        // The window is destroyed before the next round, and Start replaces the panel.
        window.reset();
    }
}

// Guards against the click that closes the connection pop-up being lost: with the
// pop-up open, a click on "Считать" reads the panel.
TEST_F(DeviceCommandsTest, AClickOnReadWithThePopupOpenReads) {
    Start();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // ShowLinkSettings opens the pop-up, which must become the active window before the main
    // window is activated.
    window->ShowLinkSettings();
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return QApplication::activeWindow() == window->findChild<ConnectionPopup*>(); }));
    // As the window system does on a click: the main window is activated, then the click arrives.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == window.get(); }));
    EXPECT_FALSE(window->findChild<ConnectionPopup*>()->isVisible());
    QToolButton* read = window->findChild<QToolButton*>("readButton");
    // The click is sent through the window handle at the read button's centre, mapped to window
    // coordinates, the way a click from the window system arrives.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      read->mapTo(window.get(), read->rect().center()));
    EXPECT_EQ(panel->BlockRequests(1), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(dialogs.shown.empty()) << LastMessage().toStdString();
}

TEST_F(DeviceCommandsTest, AnUndefinedBoardRevealsTheSystemPage) {
    PanelState state = Panel();
    // Board 0xFF is the case the tool refuses. The read stops before any block request and brings
    // up the System page.
    state.board = 0xFF;
    Start(state);
    const ConfigImage before = ws.image;
    const QString title = window->windowTitle();
    window->ReadDataFromDevice(window->findChild<QAction*>("readAction"));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Задайте тип платы устройства.");
    EXPECT_EQ(dialogs.shown[0].icon, Dialogs::Icon::Error);
    EXPECT_TRUE(panel->BlockRequests(1).empty());
    EXPECT_TRUE(window->findChild<SidePager*>()->IsTabVisible(window->findChild<SystemPage*>()));
    EXPECT_EQ(window->findChild<SidePager*>()->ActivePage(), window->findChild<SystemPage*>());
    EXPECT_EQ(ws.image, before);
    EXPECT_EQ(window->windowTitle(), title);
    EXPECT_TRUE(window->Exchange.ReadIdle);
    EXPECT_FALSE(link.IsOpen());
}

TEST_F(DeviceCommandsTest, AReadFailingAtTheFourthBlockChangesNothing) {
    // The panel gives no reply to read request index 3, the fourth block. Blocks 0 to 2 have
    // already been read by then.
    Start(Panel(), FaultPlan{{{Fault::NoReply, RequestKind::ReadBlock, 3}}});
    const ConfigImage before = ws.image;
    window->ReadDataFromDevice(window->findChild<QToolButton*>("readButton"));
    EXPECT_EQ(LastMessage(), "Ошибка I/O.");
    EXPECT_EQ(linkStatus(), "Block: 3");
    // The three blocks read before the failure do not reach the workspace, so the image, title and
    // pages stay as they were.
    EXPECT_EQ(ws.image, before);
    EXPECT_EQ(window->windowTitle(), "KEV Configuration tool");
    EXPECT_EQ(window->findChild<SlavePage*>()->findChild<QLineEdit*>("addressField")->text(), "1");
}

TEST_F(DeviceCommandsTest, CancelAtTheWriteQuestionSendsNothing) {
    Start();
    WriteChecks(false, false);
    window->findChild<SlavePage*>()
        ->findChild<QLineEdit*>("addressField")
        ->setText("77"); // stored only by SetMBusSettings
    // With no answer queued, the question is treated as cancelled.
    const ConfigImage before = ws.image;
    window->WriteDataToDevice(window->findChild<QToolButton*>("writeButton"));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Передать данные программирования?");
    EXPECT_EQ(dialogs.shown[0].caption, "KEV Configuration tool");
    EXPECT_EQ(dialogs.shown[0].icon, Dialogs::Icon::Question);
    EXPECT_EQ(dialogs.shown[0].button, Dialogs::Default::Cancel);
    EXPECT_TRUE(panel->Received().empty()) << "the port is never opened";
    EXPECT_EQ(ws.image, before);
}

TEST_F(DeviceCommandsTest, AWriteStoresThePagesAndSendsTheBlocks) {
    Start();
    ws.FileNameKnown = true;
    ws.CurrentFileName = "/tmp/panel.cfg";
    window->SetTitle("[panel.cfg] - KEV Configuration tool");
    window->findChild<SlavePage*>()->findChild<QLineEdit*>("addressField")->setText("77");
    // A single true answers the write question. dialogs.shown then holds only that question,
    // because no error box is expected.
    dialogs.answers = {true};
    window->WriteDataToDevice(window->findChild<QAction*>("writeAction"));
    EXPECT_EQ(dialogs.shown.size(), 1u) << LastMessage().toStdString();
    // The address typed on the page is stored into the image before the blocks are sent.
    EXPECT_EQ(ws.image[PanelAddressAt], 77);
    EXPECT_EQ(panel->BlockRequests(2), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    const ConfigImage held = panel->State().image;
    // The first 20 bytes must match between the workspace and what the panel now holds.
    EXPECT_TRUE(std::equal(ws.image.begin(), ws.image.begin() + 20, held.begin()));
    EXPECT_EQ(held[PanelAddressAt], 77);
    // The title loses the file name after a write, while FileNameKnown stays true.
    EXPECT_EQ(window->windowTitle(), "KEV Configuration tool");
    EXPECT_TRUE(ws.FileNameKnown) << "\"Сохранить\" still writes to the open file";
    EXPECT_TRUE(window->Exchange.WriteIdle);
}

TEST_F(DeviceCommandsTest, AWriteToAPanelThatStaysBusyFails) {
    FaultPlan plan;
    // A busyPolls of -1 keeps the panel busy for good, so the write stops after sending block 0.
    plan.busyPolls = -1;
    Start(Panel(), plan);
    dialogs.answers = {true};
    window->WriteDataToDevice(window->findChild<QToolButton*>("writeButton"));
    EXPECT_EQ(LastMessage(), "Ошибка I/O.");
    EXPECT_EQ(panel->BlockRequests(2), (std::vector<int>{0}));
    EXPECT_TRUE(window->Exchange.WriteIdle);
}

// Guards against a silent "Применить": a success is said in the status line, a
// failure in its box.
TEST_F(DeviceCommandsTest, ApplyReportsItsOutcome) {
    // Each case gives the panel's answer to apply, a fault plan and the expected message. An empty
    // message means success.
    struct Case {
        int answer;
        FaultPlan plan;
        QString message;
    };
    // Answer 0 succeeds. Answer 1 gives the "not started" message. A missing reply to the apply
    // request gives the I/O error.
    const std::vector<Case> cases{
        {0, {}, ""},
        {1, {}, "Программирование не запускалось."},
        {0, FaultPlan{{{Fault::NoReply, RequestKind::Apply}}}, "Ошибка I/O."}};
    for (const Case& c : cases) {
        PanelState state = Panel();
        state.applyAnswer = static_cast<std::uint8_t>(c.answer);
        Start(state, c.plan);
        // The shown boxes are cleared after Start, so only boxes from this apply are counted.
        dialogs.shown.clear();
        window->ApplyOnPanel(window->findChild<QToolButton*>("applyButton"));
        EXPECT_EQ(LastMessage(), c.message) << c.answer;
        EXPECT_EQ(window->StatusText() == "Конфигурация применена", c.message.isEmpty())
            << "the status line says a success";
        // The panel counts one apply request in every case, including the one where it sends no
        // reply.
        EXPECT_EQ(panel->State().applyCount, 1);
        EXPECT_FALSE(link.IsOpen());
        window.reset();
    }
}

TEST_F(DeviceCommandsTest, InfoShowsThePanel) {
    // The hardware revision appears as hex, or as "Undefined" for board 0xFF.
    for (auto [board, last] : {std::pair{0xAA, "0xAA"}, {0xFF, "Undefined"}}) {
        PanelState state = Panel();
        state.board = static_cast<std::uint8_t>(board);
        Start(state);
        dialogs.shown.clear();
        window->ShowPanelInfo(window->findChild<QAction*>("infoAction"));
        ASSERT_EQ(dialogs.shown.size(), 1u);
        const auto& box = dialogs.shown[0];
        // The caption puts the port name in parentheses and ends with a space.
        EXPECT_EQ(box.caption, QString::fromStdString("Информация об устройстве №1  (" +
                                                      panel->server.PortName() + ") "));
        EXPECT_EQ(box.text, QString(" —  Тип прибора:           КЕВ-07     \n"
                                    " —  Firmware version:     1.7\n"
                                    " —  Hardware revision:    ") +
                                last);
        EXPECT_EQ(box.icon, Dialogs::Icon::Information);
        EXPECT_FALSE(box.question);
        window.reset();
    }
}

// Guards against the window's title leaking into other captions: each box shows its own.
TEST_F(DeviceCommandsTest, EveryCaptionIsExactlyItsOwn) {
    Start();
    window->SetTitle("[t1.cfg] - KEV Configuration tool");
    EXPECT_EQ(window->ApplicationTitle(), window->windowTitle());
    // An empty display name keeps Qt from appending text to every caption.
    EXPECT_TRUE(QGuiApplication::applicationDisplayName().isEmpty())
        << "Qt appends a display name to every caption";
    window->WriteDataToDevice(window->findChild<QAction*>("writeAction")); // cancelled
    window->ShowPanelInfo(window->findChild<QAction*>("infoAction"));
    window->close(); // cancelled
    const QString port = QString::fromStdString(panel->server.PortName());
    QStringList captions;
    for (const auto& box : dialogs.shown)
        captions << box.caption;
    // The three captions in order come from the write question, the info box and the close
    // question.
    EXPECT_EQ(captions,
              (QStringList{"KEV Configuration tool", "Информация об устройстве №1  (" + port + ") ",
                           "KEV Configuration tool"}));
}

// Guards against a variant set for good without a question, and against a silent
// success: the question names the variant, Cancel sends nothing, OK reports it.
TEST_F(DeviceCommandsTest, ActivateAsksThenSendsTheChosenVariant) {
    // UNDEFINED is refused at the question, and 48_WIDE is accepted. Each round builds a fresh
    // panel and window.
    for (auto [variant, answer] : {std::pair{"UNDEFINED", false}, {"48_WIDE", true}}) {
        SCOPED_TRACE(variant);
        Start();
        dialogs.shown.clear();
        dialogs.answers = {answer};
        window->findChild<SystemPage*>()
            ->findChild<QComboBox*>("boardVariantList")
            ->setCurrentText(variant);
        window->ActivateBoard(
            window->findChild<SystemPage*>()->findChild<QPushButton*>("activateButton"));
        ASSERT_EQ(dialogs.shown.size(), 1u) << LastMessage().toStdString();
        const auto& question = dialogs.shown[0];
        EXPECT_EQ(question.text, QString("Установить вариант платы ") + variant + "?");
        EXPECT_EQ(question.caption, "KEV Configuration tool");
        EXPECT_EQ(question.icon, Dialogs::Icon::Question);
        EXPECT_EQ(question.button, Dialogs::Default::Cancel);
        // A copy of the panel's state after the command.
        const auto state = panel->State();
        // The service block is written only when the answer is OK.
        EXPECT_EQ(state.serviceBlockWritten, answer);
        if (answer) {
            EXPECT_EQ(state.serviceBlock, (std::array<std::uint8_t, 8>{0x02, 0x02, 0x03, 0x04, 0x05,
                                                                       0x06, 0x07, 0x08}));
            // Activation also sends one apply.
            EXPECT_EQ(state.applyCount, 1);
            EXPECT_EQ(window->StatusText(), "Вариант платы активирован");
        } else {
            EXPECT_TRUE(panel->Received().empty()) << "the port is never opened";
            // After a cancel, the status line still shows the version text.
            EXPECT_EQ(window->StatusText(), " ver 1.70 R24");
        }
        window.reset();
    }
}

TEST_F(DeviceCommandsTest, NamurBlockThroughTheHiddenControls) {
    PanelState state = Panel();
    // Bytes 482 to 485 hold the NAMUR marks, and the read shows them as 0x0000000F.
    state.image[482] = 0x0F;
    state.image[483] = state.image[484] = state.image[485] = 0;
    Start(state);
    SystemPage* system = window->findChild<SystemPage*>();
    window->ReadNamurBlock(system->findChild<QPushButton*>("readNamurButton"));
    EXPECT_EQ(system->findChild<QLineEdit*>("namurMarksField")->text(), "0x0000000F");

    // 4294967295 is 0xFFFFFFFF, the largest 32-bit unsigned value. It must be stored as the four
    // bytes 0xFF at 482 to 485.
    system->findChild<QLineEdit*>("namurMarksField")->setText("4294967295");
    window->WriteNamurBlock(system->findChild<QPushButton*>("writeNamurButton"));
    EXPECT_TRUE(dialogs.shown.empty()) << LastMessage().toStdString();
    const auto held = panel->State().image;
    EXPECT_EQ(std::vector<int>(held.begin() + 482, held.begin() + 486),
              (std::vector<int>{0xFF, 0xFF, 0xFF, 0xFF}));
    // These controls are not visible, yet reading and writing through them still work.
    EXPECT_FALSE(system->findChild<QLineEdit*>("namurMarksField")->isVisible());
    EXPECT_FALSE(system->findChild<QPushButton*>("readNamurButton")->isVisible());

    // Text that is not an integer is rejected with a message naming the text.
    system->findChild<QLineEdit*>("namurMarksField")->setText("many");
    window->WriteNamurBlock(system->findChild<QPushButton*>("writeNamurButton"));
    EXPECT_EQ(LastMessage(), "«many» не является целым числом.");
}

// The status line follows a read and a write block by block, then gives the
// line back; the exchange log holds every frame, status text and message.
TEST_F(DeviceCommandsTest, ProgressAndTheExchangeLog) {
    Start();
    QStringList shown;
    // Records every status text emitted, in order, so the progress can be checked step by step.
    QObject::connect(window.get(), &MainWindow::StatusChanged,
                     [&shown](const QString& text) { shown << text; });
    window->ReadDataFromDevice(window->findChild<QToolButton*>("readButton"));
    QStringList expected;
    for (int k = 1; k <= 7; ++k)
        expected << QString("Чтение: блок %1 из 7").arg(k);
    EXPECT_EQ(shown.mid(0, 7), expected);
    // When the read ends, the status line goes back to the version text.
    EXPECT_EQ(shown.back(), " ver 1.70 R24");
    // The generic lambda accepts either a QString or a QRegularExpression, since QString::contains
    // has overloads for both.
    const auto has = [this](const auto& part) {
        for (const QString& line : window->Log.Lines())
            if (line.contains(part))
                return true;
        return false;
    };
    EXPECT_TRUE(has("  ->  01 11 C0 2C"));
    EXPECT_TRUE(has("  <-  01 11 03 20 07 32"));
    EXPECT_TRUE(has("  ->  01 46 00 02 01 06")) << "the read of block 6";
    // Each command starts with its line settings; each frame says what it is.
    EXPECT_TRUE(has("  ==  Порт " + QString::fromStdString(panel->server.PortName()) +
                    ", 9600 бод, паритет: Отсутствует, стоп-биты: Два, адрес 1"));
    EXPECT_TRUE(has("  ->  01 11 C0 2C  — идентификация"));
    EXPECT_TRUE(
        has(QRegularExpression("  ->  01 46 00 02 01 06( [0-9A-F]{2}){2}  — чтение блока 6$")));
    EXPECT_TRUE(has(QRegularExpression("  <-  01 46 .*  — ответ: чтение блока 6$")));
    // The prefix is 10 characters of date, a space, 12 of time with milliseconds and two spaces,
    // 25 in all. The next test strips exactly that with mid(25).
    EXPECT_EQ(window->Log.Lines().front().indexOf(
                  QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}  ")),
              0);

    shown.clear();
    dialogs.answers = {true};
    WriteChecks(false, false);
    // "before" is set, and the list is cleared after it, so shown holds only the texts from the
    // write.
    window->SetStatusText("before");
    shown.clear();
    window->WriteDataToDevice(window->findChild<QAction*>("writeAction"));
    // Each block gives two texts, writing and then waiting for readiness. Block k appears at
    // indices 2(k−1) and 2(k−1)+1, so block 7 is at 12 and 13.
    ASSERT_GE(shown.size(), 14);
    EXPECT_EQ(shown[0], "Запись: блок 1 из 7");
    EXPECT_EQ(shown[1], "Запись: блок 1 из 7, ожидание готовности");
    EXPECT_EQ(shown[12], "Запись: блок 7 из 7");
    EXPECT_EQ(shown[13], "Запись: блок 7 из 7, ожидание готовности");
    EXPECT_TRUE(has(QRegularExpression("  ->  01 46 .*  — запись блока 3$")));
    EXPECT_TRUE(has(QRegularExpression("  ->  .*  — опрос готовности$")));
    // Once the write ends, the status line gets back the text that was there before it.
    EXPECT_EQ(window->StatusText(), "before") << "the line is given back";
}

TEST_F(DeviceCommandsTest, TheLogNamesAFailingBlockAndItsCause) {
    Start(Panel(), FaultPlan{{{Fault::NoReply, RequestKind::ReadBlock, 3}}});
    window->ReadDataFromDevice(window->findChild<QToolButton*>("readButton"));
    QStringList tail;
    for (const QString& line : window->Log.Lines())
        tail << line.mid(25); // without the date and time
    EXPECT_TRUE(tail.contains("линия  нет ответа")) << tail.join("\n").toStdString();
    EXPECT_TRUE(tail.contains("линия  Сбой приема"));
    EXPECT_TRUE(tail.contains("линия  Block: 3"));
    // The log ends with the message box text shown to the user.
    EXPECT_EQ(tail.back(), "!!  Ошибка I/O.");
    // The failed read still leaves the status line on the version text, with no progress text left
    // behind.
    EXPECT_EQ(window->StatusText(), " ver 1.70 R24") << "no progress text left behind";
}
