// "Записать" shows what it will change before it sends anything and reads the
// panel back afterwards; "Сравнить с панелью" shows the same list alone.

#include "config/SlaveSettings.h"
#include "pages/SlavePage.h"
#include "sim/SimOptions.h"
#include "support/WindowBesidePanel.h"

#include <QAction>
#include <QLineEdit>
#include <QSettings>
#include <QTest>
#include <QToolButton>

using namespace kev;

namespace {

constexpr std::size_t PanelAddressAt = 22; // the panel's own slave address, block 1

// A panel holding a new configuration with its own slave address, 42.
sim::PanelState Panel() {
    sim::PanelState s;
    s.image = sim::FactoryImage();
    s.image[PanelAddressAt] = 42;
    return s;
}

struct WriteChecksTest : WindowBesidePanel {
    WriteChecksTest() : WindowBesidePanel(Panel()) {}
    // The two switches persist in QSettings, as the last test shows; clearing them keeps a switch
    // unchecked here from changing the defaults the next test expects.
    ~WriteChecksTest() override { QSettings().clear(); }

    QAction* Action(const char* name) { return window.findChild<QAction*>(name); }
    void ClickWrite() {
        QTest::mouseClick(window.findChild<QToolButton*>("writeButton"), Qt::LeftButton);
    }
    // Counts the block write requests the panel received; BlockRequests(1) counts block reads in
    // the same way.
    int BlocksWritten() { return static_cast<int>(panel.BlockRequests(2).size()); }
};

} // namespace

TEST_F(WriteChecksTest, TheWriteQuestionListsWhatTheWriteWillChange) {
    EXPECT_TRUE(Action("compareBeforeWriteAction")->isChecked()) << "on by default";
    EXPECT_TRUE(Action("verifyAfterWriteAction")->isChecked()) << "on by default";
    // The address is only typed into the field, yet the preview already lists it.
    window.findChild<SlavePage*>()->findChild<QLineEdit*>("addressField")->setText("7");

    // No answer is queued, so the scripted question is answered Cancel and nothing is sent.
    ClickWrite(); // answered Cancel
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Передать данные программирования?");
    EXPECT_EQ(dialogs.shown[0].button, Dialogs::Default::Cancel);
    EXPECT_EQ(dialogs.shown[0].lines, QStringList{"ModBus — Сетевой адрес: 42 → 7"})
        << "the address typed counts: it is what the write sends";
    EXPECT_EQ(BlocksWritten(), 0);
    EXPECT_EQ(panel.State().image[PanelAddressAt], 42);

    dialogs.answers = {true};
    ClickWrite();
    EXPECT_EQ(dialogs.shown.size(), 2u) << "no error after the write";
    EXPECT_EQ(panel.State().image[PanelAddressAt], 7);
    // Requests add up over both clicks: seven block reads for the cancelled click's preview, seven
    // for this click's preview and seven read back after the write.
    EXPECT_EQ(panel.BlockRequests(1).size(), 3u * 7) << "read before, read back after";

    ClickWrite();
    // Panel and program now both hold address 7, so the preview finds nothing; with no answer left
    // this write is cancelled again.
    EXPECT_EQ(dialogs.shown.back().lines, QStringList{"Панель уже хранит эту конфигурацию"});
}

TEST_F(WriteChecksTest, APanelThatKeepsItsOldBlockFailsTheWrite) {
    sim::FaultPlan ignoring;
    // The panel answers writes of block 1 but keeps its old bytes, so the read-back still finds
    // address 42 where 7 was sent.
    ignoring.ignoredWriteBlock = 1;
    panel.SetPlan(ignoring);
    Action("compareBeforeWriteAction")->setChecked(false);
    window.findChild<SlavePage*>()->findChild<QLineEdit*>("addressField")->setText("7");
    dialogs.answers = {true};
    ClickWrite();
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].text, "Передать данные программирования?");
    EXPECT_TRUE(dialogs.shown[0].lines.isEmpty()) << "no preview when it is off";
    EXPECT_EQ(dialogs.shown[1].text, "Панель хранит не то, что записано.");
    EXPECT_EQ(dialogs.shown[1].icon, Dialogs::Icon::Error);
    // Here each line runs from what was written to what the panel holds.
    EXPECT_EQ(dialogs.shown[1].lines, QStringList{"ModBus — Сетевой адрес: 7 → 42"});
    EXPECT_TRUE(doc.Modified()) << "the panel does not hold the configuration";
}

TEST_F(WriteChecksTest, AFailedPreviewOffersToWriteWithoutIt) {
    // The preview's read gets no reply at block 3.
    panel.SetPlan(sim::FaultPlan{{{sim::Fault::NoReply, sim::RequestKind::ReadBlock, 3}}});
    Action("verifyAfterWriteAction")->setChecked(false);
    dialogs.answers = {true};
    ClickWrite();
    ASSERT_GE(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text.toStdString(),
              "Не удалось прочитать панель для сравнения: Ошибка I/O (нет ответа, блок 3).\n"
              "Передать данные программирования без сравнения?");
    EXPECT_EQ(dialogs.shown[0].icon, Dialogs::Icon::Warning);
    // With verify off, the answer Yes sends all seven blocks without any comparison.
    EXPECT_EQ(BlocksWritten(), 7);
}

TEST_F(WriteChecksTest, CompareWithPanelShowsTheListAndChangesNothing) {
    window.findChild<SlavePage*>()->findChild<QLineEdit*>("addressField")->setText("9");
    const ConfigImage before = panel.State().image;
    Action("compareAction")->trigger();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Сравнение с панелью (в панели → в программе):");
    EXPECT_EQ(dialogs.shown[0].lines, QStringList{"ModBus — Сетевой адрес: 42 → 9"});
    EXPECT_EQ(panel.State().image, before);
    EXPECT_EQ(BlocksWritten(), 0);
}

// The switches are remembered for the next start.
TEST_F(WriteChecksTest, TheSwitchesAreRemembered) {
    Action("verifyAfterWriteAction")->setChecked(false);
    // A second window on the same document and link reads the switches back when it is built.
    MainWindow next{doc, dialogs, link};
    EXPECT_FALSE(next.findChild<QAction*>("verifyAfterWriteAction")->isChecked());
    EXPECT_TRUE(next.findChild<QAction*>("compareBeforeWriteAction")->isChecked());
}
