/*
 * Builds MainWindow over a workspace and its document, scripted dialogs and a Modbus link, and
 * checks what the user meets: the start state, the texts of lists, toolbar and menus, keyboard
 * access, the fixed size, New, closing and Exit, the tab strip, the exchange log and help. Tests
 * that send keys show and activate the window first and wait until it is active. The scripted
 * dialogs record every message, answer and file dialog, so the tests can check what was asked
 * without a real box.
 */
#include "app/MainWindow.h"
#include "app/ExchangeLogWindow.h"
#include "app/GuideWindow.h"
#include "app/SidePager.h"
#include "app/Translations.h"
#include "config/NewConfiguration.h"
#include "link/TModbus.h"
#include "pages/DevicePage.h"
#include "pages/ExternalNetPage.h"
#include "pages/HiddenInputsPage.h"
#include "pages/OutputsPage.h"
#include "pages/SystemPage.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// Members are built in declaration order, so ws and doc exist before the window that takes them.
struct MainWindowTest : ::testing::Test {
    kev::Workspace ws;
    kev::Document doc{ws};
    ScriptedDialogs dialogs;
    kev::TModbus link;
    MainWindow window{doc, dialogs, link};
};

// Returns the list's item texts in their order.
QStringList Items(const QComboBox* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

// Counts from first to last inclusive; Seconds(5, 60, 5) gives "5 с" to "60 с", twelve items.
QStringList Seconds(int first, int last, int step) {
    QStringList items;
    for (int s = first; s <= last; s += step)
        items << QString::number(s) + " с"; // U+0441, the Cyrillic es
    return items;
}

} // namespace

TEST_F(MainWindowTest, StartsWithTheDefaultsOnTheConfigurationPage) {
    EXPECT_EQ(window.windowTitle(), "KEV Configuration tool");
    EXPECT_EQ(window.ApplicationTitle(), "KEV Configuration tool");
    EXPECT_EQ(window.findChild<SidePager*>()->ActivePage(), window.findChild<DevicePage*>());
    EXPECT_EQ(window.StatusText(), " ver 1.70 R24");
    EXPECT_FALSE(ws.FileNameKnown);

    kev::Workspace fresh;
    kev::NewConfiguration(fresh);
    EXPECT_EQ(ws.image, fresh.image);
    EXPECT_EQ(ws.DeviceFamily, 0);
}

TEST_F(MainWindowTest, TimeoutListsAreFilledWithSecondsInCyrillic) {
    const QComboBox* line =
        window.findChild<DevicePage*>()->findChild<QComboBox*>("lineTimeoutList");
    const QComboBox* receipt =
        window.findChild<DevicePage*>()->findChild<QComboBox*>("receiptTimeoutList");
    EXPECT_EQ(Items(line), Seconds(1, 60, 1));
    // Index 4 of the line list is "5 с", and index 0 of the receipt list is also "5 с".
    EXPECT_EQ(line->currentIndex(), 4);
    EXPECT_EQ(Items(receipt), Seconds(5, 60, 5));
    EXPECT_EQ(receipt->currentIndex(), 0);
    // The expected texts come from Seconds, so this also catches a Latin letter there that looks
    // the same.
    EXPECT_FALSE(Items(receipt).join("").contains('c')) << "a Latin c crept in";
}

TEST_F(MainWindowTest, NamurCheckBoxStandsUncheckedOnTheToolbar) {
    EXPECT_EQ(window.findChild<QCheckBox*>("namurSwitch")->parentWidget(),
              window.findChild<QWidget*>("toolbar"));
    // The box sits at a fixed point on the toolbar rather than in a layout slot.
    EXPECT_EQ(window.findChild<QCheckBox*>("namurSwitch")->pos(), QPoint(250, 8));
    EXPECT_FALSE(window.findChild<QCheckBox*>("namurSwitch")->isChecked());
    EXPECT_FALSE(ws.NamurMode);
    EXPECT_EQ(window.findChild<QCheckBox*>("namurSwitch")->text(), "NAMUR");
    EXPECT_TRUE(window.findChild<QCheckBox*>("namurSwitch")->font().bold());
}

TEST_F(MainWindowTest, HiddenTabsAreAbsentFromTheStrip) {
    EXPECT_EQ(
        window.findChild<SidePager*>()->VisibleCaptions(),
        (QStringList{"Конфигурация", "ModBus", "Входы", "Выходы", "Структура", "Сигнализация"}));
    // The system, hidden inputs and external network pages exist as children but have no tab.
    EXPECT_FALSE(window.findChild<SidePager*>()->IsTabVisible(window.findChild<SystemPage*>()));
    EXPECT_FALSE(
        window.findChild<SidePager*>()->IsTabVisible(window.findChild<HiddenInputsPage*>()));
    EXPECT_FALSE(
        window.findChild<SidePager*>()->IsTabVisible(window.findChild<ExternalNetPage*>()));
}

TEST_F(MainWindowTest, ToolbarAndMenuCarryTheirTexts) {
    EXPECT_EQ(window.findChild<QToolButton*>("newButton")->toolTip(),
              "Новая конфигурация (Ctrl+N)");
    EXPECT_EQ(window.findChild<QToolButton*>("openButton")->toolTip(), "Открыть (Ctrl+O)");
    EXPECT_EQ(window.findChild<QToolButton*>("saveButton")->toolTip(), "Сохранить (Ctrl+S)");
    EXPECT_EQ(window.findChild<QToolButton*>("linkButton")->toolTip(), "Параметры связи");
    EXPECT_EQ(window.findChild<QToolButton*>("readButton")->toolTip(), "Считать конфигурацию");
    EXPECT_EQ(window.findChild<QToolButton*>("writeButton")->toolTip(), "Записать конфигурацию");
    EXPECT_EQ(window.findChild<QToolButton*>("applyButton")->toolTip(), "Применить изменения");
    EXPECT_EQ(window.findChild<QLineEdit*>("deviceAddressField")->text(), "1");
    EXPECT_EQ(window.findChild<QLineEdit*>("deviceAddressField")->toolTip(),
              "Адрес устройства в сети");

    QStringList menus;
    for (QAction* a : window.menuBar()->actions())
        menus << a->text();
    EXPECT_EQ(menus, (QStringList{"&Файл", "&Конфигурация", "&Связь", "&Инфо", "Спр&авка"}));
    // Collects the visible items of one menu, with "-" for each separator; menu 3, "&Инфо", is not
    // checked.
    const auto items = [this](int menu) {
        QStringList texts;
        for (QAction* a : window.menuBar()->actions()[menu]->menu()->actions())
            if (a->isVisible())
                texts << (a->isSeparator() ? "-" : a->text());
        return texts;
    };
    EXPECT_EQ(items(0), (QStringList{"&Открыть", "&Сохранить", "Сохранить &как...", "-",
                                     "&Печать...", "&Экспорт в PDF...", "-", "&Выход"}));
    EXPECT_EQ(items(1), (QStringList{"&Считать", "&Записать", "&Применить", "-", "&Новая", "-",
                                     "&Отменить", "&Повторить"}));
    EXPECT_EQ(items(2), (QStringList{"&Параметры связи...", "&Журнал обмена...",
                                     "По&иск панелей...", "-", "&Сравнить с панелью",
                                     "Сравнивать перед записью", "Проверять после записи"}));
    EXPECT_EQ(items(4), (QStringList{"&Руководство", "&О программе"}));
}

// Guards against a window the keyboard cannot work: the file commands have their
// keys, F10 and Alt with an underlined letter open the menus.
TEST_F(MainWindowTest, TheKeyboardReachesTheCommandsAndMenus) {
    window.show();
    window.activateWindow();
    // Key clicks reach the window's shortcuts only once it is the active window.
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == &window; }));
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString dialog;
    } files[] = {{Qt::Key_O, Qt::ControlModifier, "open"},
                 {Qt::Key_S, Qt::ControlModifier, "save:"},
                 {Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, "save:"}};
    for (const auto& f : files) {
        dialogs.fileDialogs.clear();
        QTest::keyClick(&window, Qt::Key(f.key), f.modifiers);
        EXPECT_EQ(dialogs.fileDialogs, QStringList{f.dialog}) << f.dialog.toStdString();
    }
    QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(window.windowTitle(), "[New] - KEV Configuration tool");

    const QList<QAction*> menus = window.menuBar()->actions();
    const struct {
        Qt::Key key;
        QString text;
        Qt::KeyboardModifiers modifiers;
        QAction* menu;
    } opens[] = {{Qt::Key_F10, "", Qt::NoModifier, menus[0]},
                 {Qt::Key(0x0421), "с", Qt::AltModifier, menus[2]}}; // Alt+С: "Связь"
    for (const auto& o : opens) {
        QTest::sendKeyEvent(QTest::Click, &window, o.key, o.text, o.modifiers);
        EXPECT_TRUE(QTest::qWaitFor([&o] { return o.menu->menu()->isVisible(); }))
            << o.menu->text().toStdString();
        // The menu is closed and the bar's active action cleared, so the next key starts with no
        // menu open.
        o.menu->menu()->close();
        window.menuBar()->setActiveAction(nullptr);
    }
}

TEST_F(MainWindowTest, WindowHasTheFixedClientArea) {
    window.show();
    EXPECT_EQ(window.width(), 692);
    // The status bar is counted with the central widget, so their total height is fixed at 482.
    EXPECT_EQ(window.centralWidget()->height() + window.statusBar()->height(), 482);
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
}

// "Новая" from the user sets the title and makes the file name unknown again;
// at start-up the same procedure keeps the plain title.
TEST_F(MainWindowTest, NewFromTheButtonResetsImageAndSetsTheTitle) {
    // Every byte is marked with 0x11 so that the bytes New resets, and those it keeps, can be told
    // apart.
    ws.image.fill(0x11);
    ws.FileNameKnown = true;
    ws.CurrentFileName = "/tmp/panel.cfg";
    window.SetStatusText("something else");
    window.findChild<SidePager*>()->SetActivePage(window.findChild<OutputsPage*>());

    // The changed image raises the save question, and No discards it.
    dialogs.saveAnswers = {Dialogs::Answer::No}; // the changed image is not saved
    QTest::mouseClick(window.findChild<QToolButton*>("newButton"), Qt::LeftButton);

    EXPECT_EQ(window.windowTitle(), "[New] - KEV Configuration tool");
    EXPECT_EQ(window.ApplicationTitle(), "[New] - KEV Configuration tool");
    EXPECT_EQ(window.findChild<SidePager*>()->ActivePage(), window.findChild<DevicePage*>());
    EXPECT_EQ(window.StatusText(), " ver 1.70 R24");
    EXPECT_FALSE(ws.FileNameKnown);
    // The old name is kept as the suggestion for the next save while FileNameKnown is false.
    EXPECT_EQ(ws.CurrentFileName, "/tmp/panel.cfg");
    EXPECT_EQ(ws.image[0], 2);
    EXPECT_EQ(ws.image[300], 0x11); // the external network is not reset
}

TEST_F(MainWindowTest, NamurModeFollowsTheCheckBoxIntoANewConfiguration) {
    // Byte 482 is set to a value the new configuration must clear when NAMUR is checked.
    ws.image[482] = 0xFF;
    QTest::mouseClick(window.findChild<QCheckBox*>("namurSwitch"), Qt::LeftButton);
    EXPECT_TRUE(ws.NamurMode);
    dialogs.saveAnswers = {Dialogs::Answer::No};
    window.findChild<QAction*>("newAction")->trigger();
    EXPECT_EQ(ws.image[482], 0x00);
    EXPECT_EQ(window.windowTitle(), "[New] - KEV Configuration tool");
}

TEST_F(MainWindowTest, ClosingAsksAndCancelKeepsTheWindow) {
    window.show();
    dialogs.answers = {false};
    // close returns false because the refused question keeps the window open.
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].caption, "KEV Configuration tool");
    EXPECT_EQ(dialogs.shown[0].text, "Завершить работу программы?");
    EXPECT_EQ(dialogs.shown[0].icon, Dialogs::Icon::Warning);
    EXPECT_TRUE(dialogs.shown[0].question);

    dialogs.answers = {true};
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
}

TEST_F(MainWindowTest, ExitEndsTheLoopWithoutAsking) {
    // The exit is triggered from inside exec, so the loop ends with code 0 and no question.
    QTimer::singleShot(0, &window, [this] { window.findChild<QAction*>("exitAction")->trigger(); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(dialogs.shown.empty());
}

// With the service tab shown as well, every tab still fits on the strip.
TEST_F(MainWindowTest, EveryTabFitsWhenTheServiceTabIsShown) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Showing the service page makes seven tabs; each must end inside the strip and keep at least
    // the minimum height.
    window.findChild<SidePager*>()->SetTabVisible(window.findChild<SystemPage*>(), true);
    QApplication::processEvents();
    int shown = 0;
    for (const SideTab* tab : window.findChild<SidePager*>()->findChildren<SideTab*>()) {
        if (!tab->isVisible())
            continue;
        ++shown;
        EXPECT_LE(tab->geometry().bottom(), tab->parentWidget()->height())
            << tab->text().toStdString();
        EXPECT_GE(tab->height(), SidePager::MinimumTabHeight);
    }
    EXPECT_EQ(shown, 7);
}

// The exchange log keeps its newest 10 000 lines; its window shows them when opened.
TEST_F(MainWindowTest, TheExchangeLogKeepsItsNewestLines) {
    for (int i = 0; i < 10050; ++i)
        window.Log.Status(QString::number(i));
    ASSERT_EQ(window.Log.Lines().size(), 10000u);
    EXPECT_TRUE(window.Log.Lines().front().endsWith("  линия  50"));
    EXPECT_TRUE(window.Log.Lines().back().endsWith("  линия  10049"));
    window.findChild<QAction*>("logAction")->trigger();
    EXPECT_TRUE(window.findChild<ExchangeLogWindow*>()->isVisible());
    EXPECT_EQ(window.findChild<ExchangeLogWindow*>()
                  ->findChild<QPlainTextEdit*>("logLines")
                  ->blockCount(),
              10000);
    // A message line is marked "!!" where a status line carries "линия", and it reaches the open
    // window at once.
    window.Log.Message("Ошибка I/O.");
    EXPECT_TRUE(window.findChild<ExchangeLogWindow*>()
                    ->findChild<QPlainTextEdit*>("logLines")
                    ->toPlainText()
                    .endsWith("  !!  Ошибка I/O."));
    // Clearing empties both the kept lines and the view.
    window.findChild<ExchangeLogWindow*>()->ClearClick();
    EXPECT_TRUE(window.Log.Lines().empty());
    EXPECT_TRUE(window.findChild<ExchangeLogWindow*>()
                    ->findChild<QPlainTextEdit*>("logLines")
                    ->toPlainText()
                    .isEmpty());
    window.findChild<ExchangeLogWindow*>()->close();
}

TEST_F(MainWindowTest, TheExchangeLogIsSavedAsText) {
    TempDir temp;
    window.Log.Status("Сбой приема");
    const std::string path = (temp.path / "log.txt").string();
    dialogs.fileNames = {QString::fromStdString(path)};
    // The log is written as plain text to the name given in the "savelog" dialog.
    window.findChild<ExchangeLogWindow*>()->SaveClick();
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    EXPECT_NE(line.find("  линия  Сбой приема"), std::string::npos) << line;
    EXPECT_EQ(dialogs.fileDialogs.back(), "savelog");
}

// Qt's own texts speak Russian once its translations are loaded.
TEST(Translations, QtsOwnButtonsSpeakRussian) {
    // The button texts are compared without '&', since Qt marks the mnemonic letter with it.
    ASSERT_TRUE(LoadQtTranslations(*QCoreApplication::instance()));
    QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Open);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().remove('&'), "Отмена");
    EXPECT_EQ(box.button(QDialogButtonBox::Open)->text().remove('&'), "Открыть");
}

// Guards against a guide that is not shipped inside the program, and an
// "О программе" without what a bug report needs.
TEST_F(MainWindowTest, HelpShowsTheGuideAndAboutTheProgram) {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == &window; }));
    // F1 opens the guide, which must hold a section on each of the listed topics.
    QTest::keyClick(&window, Qt::Key_F1);
    auto* guide = window.findChild<GuideWindow*>();
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->isVisible());
    EXPECT_EQ(guide->windowTitle(), "Руководство");
    for (const char* topic :
         {"Страницы", "Чтение", "Запись", "Поиск панелей", "Журнал обмена", "kevcfg write --port"})
        EXPECT_TRUE(guide->Text().contains(topic)) << topic;

    window.findChild<QAction*>("aboutAction")->trigger();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].caption, "О программе");
    const QString about = dialogs.shown[0].text;
    EXPECT_TRUE(about.startsWith("KEV Configuration tool\n")) << about.toStdString();
    // The About text must name the version, the license, the Qt version in use at run time and the
    // build.
    for (const QString& part : {QString("Версия 1.70 R24"), QString("Лицензия: MIT"),
                                QString("Qt ") + qVersion(), QString("Сборка ")})
        EXPECT_TRUE(about.contains(part)) << part.toStdString();
}
