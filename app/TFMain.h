#pragma once
// The main window: toolbar, menu, the editor pages on left tabs, the title and
// the status line. It owns no data of its own beyond the controls: the image and
// its companions live in the Workspace it is given.

#include "app/DeviceExchange.h"
#include "app/ExchangeLog.h"
#include "config/Document.h"

#include <QMainWindow>
#include <functional>
#include <vector>

class Dialogs;
class DevicePage;
class ExchangeLogWindow;
class ScanDialog;
class ExternalNetPage;
class HiddenInputsPage;
class InputsPage;
class OutputsPage;
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class PageOperations;
class QToolButton;
class SidePager;
class SignallingPage;
class SlavePage;
class StructurePage;
class SystemPage;
class TFMBParam;
namespace kev {
class TModbus;
}

class TFMain : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 692;
    static constexpr int ClientHeight = 482; // below the menu bar
    static constexpr int ToolbarHeight = 33;

    // link: the one serial link; its status texts go to the hidden L4.
    TFMain(kev::Document& doc, Dialogs& dialogs, kev::TModbus& link, QWidget* parent = nullptr);
    // The link outlives the window: it stops reporting here.
    ~TFMain() override;

    // The new-configuration procedure; sender is null at start-up, which keeps the title.
    void SBNewConfigClick(QObject* sender);
    void CBNamurModeChangeClick();
    void SBLoadFileClick();
    // Opens path with every check and message of "Открыть".
    void OpenConfigurationFile(const QString& path);
    // With a sender the user picks the file; without one it is CurrentFileName.
    void SBSaveAsFileClick(QObject* sender);
    void SBSaveFileClick(QObject* sender);
    void N7Click();
    // "Отменить" and "Повторить": one step of the configuration back or again.
    void Undo();
    void Redo();
    // Hangs the connection pop-up under its toolbar button.
    void SBMBusParametersClick();
    // "Поиск панелей...": the scan dialog, modal, so nothing else uses the port.
    void NScanClick();
    // How the scan dialog is shown; tests drive it instead of waiting on it.
    std::function<void(ScanDialog&)> ShowScan;

    // The device commands; each opens the link through the pop-up and closes it at the end.
    void ReadDataFromDevice(QObject* sender);
    void WriteDataToDevice(QObject* sender);
    void SBApplyConfigClick(QObject* sender);
    void N20Click(QObject* sender);
    void Button2Click(QObject* sender);
    void BReadNamurClick(QObject* sender);
    void BWriteNamurClick(QObject* sender);

    // The window's title; ApplicationTitle is the same text, the caption of error boxes.
    void SetTitle(const QString& title);
    QString ApplicationTitle() const;
    void SetStatusText(const QString& text);
    QString StatusText() const;
    // A device command's progress: shown and painted at once, without letting
    // any input through while the exchange blocks.
    void ShowProgress(const QString& text);

    DeviceExchange Exchange;
    ExchangeLog Log;

    // Toolbar
    QToolButton* SBNewConfig;
    QToolButton* SBLoadFile;
    QToolButton* SBSaveFile;
    QToolButton* SBMBusParameters;
    QToolButton* SBReadConfig;
    QToolButton* SBWriteConfig;
    QToolButton* SBApplyConfig;
    QLabel* Label1;
    QLineEdit* EDeviceAddr;
    QWidget* PTop;

    // Menu items other code refers to
    QAction* NNew;
    QAction* NUndo = nullptr; // "Отменить"
    QAction* NRedo = nullptr; // "Повторить"
    QAction* NOpen;
    QAction* NSave;
    QAction* NSaveAs;
    QAction* N7;    // "Выход"
    QAction* N8;    // "Считать"
    QAction* N9;    // "Записать"
    QAction* N10;   // "Применить"
    QAction* N20;   // "Инфо"
    QAction* NLink; // "Параметры связи..." in "Связь"
    QAction* NLog;  // "Журнал обмена..." in "Связь"
    QAction* NScan; // "Поиск панелей..." in "Связь"

    TFMBParam* FMBParam; // the connection pop-up
    ExchangeLogWindow* LogWindow;

    // Pages, in tab order
    SidePager* AdvOfficePager;
    SystemPage* AdvOfficePage1;
    DevicePage* AdvOfficePage2;
    SlavePage* AdvOfficePage3;
    HiddenInputsPage* AdvOfficePage5; // the hidden input page, never shown
    InputsPage* AdvOfficePage9;
    OutputsPage* AdvOfficePage4;
    StructurePage* AdvOfficePage7;
    SignallingPage* AdvOfficePage6;
    ExternalNetPage* AdvOfficePage8;

    QCheckBox* CBNamurMode;

signals:
    // Every text the status line takes, in order.
    void StatusChanged(const QString& text);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildToolbar();
    void BuildMenu();
    void BuildPages();
    // The one place where pages meet: their order and their cross-page hooks.
    void ComposePages();
    // The window's sequences over its pages.
    void SetPages();

    // Ends an edit in progress on the pages as Enter would; false when a page
    // refused the typed value, which then stops the command that takes the image.
    bool CommitEdits();
    void FormCreate();
    // Runs a command that talks to no panel; its failure goes to the error box.
    void RunCommand(const std::function<void()>& body);
    void ConnectDeviceCommands();
    // The slave address in the toolbar field, read once at the start of a command.
    int SlaveAddress() const;
    // The clean-up of a device command: closes the link and takes a progress
    // text off the status line (a read's own text stays).
    void FinishExchange(const QString& statusBefore);

    // Saves as "Сохранить" does (sender: the user picks a name when none is
    // known); false when nothing was saved.
    bool Save(QObject* sender, bool askForName);
    // Before a command that replaces the configuration: with changes not yet
    // saved, asks whether to save them first. False when the command must stop.
    bool SaveChangesFirst();
    void FollowHistory();

    kev::Document& doc_;
    kev::Subscription following_;
    kev::TModbus& link_;
    // The editor pages in the order every sequence runs them: the structure
    // comes before the outputs, whose external inputs follow it.
    std::vector<PageOperations*> editorPages_;
    Dialogs& dialogs_;
    QLabel* statusLine_;
    bool centred_ = false;
    QString saveDialogName_; // the save dialog opens with the name last given to it
    QString lastProgress_;
    QString title_;
};
