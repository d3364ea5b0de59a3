#pragma once
// The main window: toolbar, menu, the editor pages on left tabs, the title and
// the status line. It owns no data of its own beyond the controls: the image and
// its companions live in the Workspace it is given.

#include "app/DeviceExchange.h"
#include "app/ExchangeLog.h"
#include "app/RecentFiles.h"
#include "config/Document.h"
#include "sheet/CommissioningSheet.h"

#include <QMainWindow>
#include <functional>
#include <vector>

class Dialogs;
class DevicePage;
class ExchangeLogWindow;
class GuideWindow;
class QMenu;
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
class ConnectionPopup;
namespace kev {
class TModbus;
}

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 692;
    static constexpr int ClientHeight = 482; // below the menu bar
    static constexpr int ToolbarHeight = 33;

    // link: the one serial link; its status texts go to the hidden linkStatus.
    MainWindow(kev::Document& doc, Dialogs& dialogs, kev::TModbus& link, QWidget* parent = nullptr);
    // The link outlives the window: it stops reporting here.
    ~MainWindow() override;

    // The new-configuration procedure; sender is null at start-up, which keeps the title.
    void NewConfiguration(QObject* sender);
    void FollowNamurSwitch();
    void OpenFile();
    // Opens path with every check and message of "Открыть".
    void OpenConfigurationFile(const QString& path);
    // The same for a path as the system's bytes.
    void OpenSystemFile(const std::string& path);
    // One of "Файл"'s recent files; a file that is gone leaves the list with a message.
    void OpenRecentFile(const std::string& path);
    // The recent files as "Файл" lists them, newest first.
    const std::vector<std::string>& RecentPaths() const { return recent_.Paths(); }
    // Chooses the port every device command opens, as --port names it; the
    // port remembered for the next start stays.
    void ChoosePort(const QString& name);
    // "Руководство" and "О программе" in "Справка".
    void ShowGuide();
    void ShowAbout();
    // With a sender the user picks the file; without one it is CurrentFileName.
    void SaveAs(QObject* sender);
    void SaveFile(QObject* sender);
    void Exit();
    // "Отменить" and "Повторить": one step of the configuration back or again.
    void Undo();
    void Redo();
    // Hangs the connection pop-up under its toolbar button.
    void ShowLinkSettings();
    // "Поиск панелей...": the scan dialog, modal, so nothing else uses the port.
    void ScanForPanels();
    // How the scan dialog is shown; tests drive it instead of waiting on it.
    std::function<void(ScanDialog&)> ShowScan;

    // The device commands; each opens the link through the pop-up and closes it at the end.
    void ReadDataFromDevice(QObject* sender);
    void WriteDataToDevice(QObject* sender);
    void CompareWithPanel();
    // The commissioning sheet of the configuration in the window.
    void PrintSheet();
    void ExportSheet();
    kev::Workspace SheetWorkspace() const;
    kev::sheet::SheetSource SheetSourceNow();
    struct PanelComparison;
    PanelComparison ReadAndCompare(DeviceExchange::Guard guard);
    void ApplyOnPanel(QObject* sender);
    void ShowPanelInfo(QObject* sender);
    void ActivateBoard(QObject* sender);
    void ReadNamurBlock(QObject* sender);
    void WriteNamurBlock(QObject* sender);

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

signals:
    // Every text the status line takes, in order.
    void StatusChanged(const QString& text);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // A configuration file dropped anywhere on the window opens as "Открыть" would.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Toolbar
    QToolButton* newButton;
    QToolButton* openButton;
    QToolButton* saveButton;
    QToolButton* linkButton;
    QToolButton* readButton;
    QToolButton* writeButton;
    QToolButton* applyButton;
    QLabel* addressLabel;
    QLineEdit* deviceAddressField;
    QWidget* toolbar;
    // Menu items other code refers to
    QAction* newAction;
    QAction* undoAction = nullptr; // "Отменить"
    QAction* redoAction = nullptr; // "Повторить"
    QAction* openAction;
    QAction* saveAction;
    QAction* saveAsAction;
    QAction* printAction;     // "Печать..."
    QAction* exportPdfAction; // "Экспорт в PDF..."
    QAction* exitAction;      // "Выход"
    QAction* recentEnd;       // the separator after the recent files
    QAction* guideAction;     // "Руководство" in "Справка"
    QAction* aboutAction;     // "О программе" in "Справка"
    QAction* readAction;      // "Считать"
    QAction* writeAction;     // "Записать"
    QAction* applyAction;     // "Применить"
    QAction* infoAction;      // "Инфо"
    QAction* linkAction;      // "Параметры связи..." in "Связь"
    QAction* logAction;       // "Журнал обмена..." in "Связь"
    QAction* scanAction;      // "Поиск панелей..." in "Связь"
    QAction* compareAction;   // "Сравнить с панелью" in "Связь"
    // Remembered switches in "Связь": a write shows what it will change, and
    // reads the panel back afterwards.
    QAction* compareBeforeWriteAction;
    QAction* verifyAfterWriteAction;
    ConnectionPopup* connectionPopup; // the connection pop-up
    ExchangeLogWindow* logWindow;
    GuideWindow* guideWindow = nullptr; // made when first asked for
    QMenu* fileMenu;
    std::vector<QAction*> recentActions_;
    // Pages, in tab order
    SidePager* pager;
    SystemPage* systemPage;
    DevicePage* devicePage;
    SlavePage* slavePage;
    HiddenInputsPage* hiddenInputsPage; // the hidden input page, never shown
    InputsPage* inputsPage;
    OutputsPage* outputsPage;
    StructurePage* structurePage;
    SignallingPage* signallingPage;
    ExternalNetPage* externalNetPage;
    QCheckBox* namurSwitch;

    void BuildToolbar();
    void BuildMenu();
    void BuildPages();
    // The pages in one list, and their status texts into the status line.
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

    // Saves the configuration, asking for a name first when askForName; false
    // when nothing was saved.
    bool Save(bool askForName);
    // The image, with what waits in the controls, differs from what was last
    // saved, opened, read or written.
    bool HasUnsavedChanges();
    // "Сохранить изменения в «…»?": false when the command must stop.
    bool OfferToSave();
    // Before a command that replaces the configuration: with changes not yet
    // saved, asks whether to save them first. False when the command must stop.
    bool SaveChangesFirst();
    void FollowHistory();
    // Lists the recent files in "Файл", Alt+1 the newest.
    void ShowRecentFiles();
    // Puts path first among them, and in the menu.
    void AddRecentFile(const std::string& path);
    // Where the last run left the window and the address, and keeping them.
    void RestoreSettings();
    void RememberSettings() const;

    kev::Document& doc_;
    kev::Subscription following_;
    kev::TModbus& link_;
    // The editor pages, in tab order.
    std::vector<PageOperations*> editorPages_;
    Dialogs& dialogs_;
    QLabel* statusLine_;
    bool centred_ = false;
    QString saveDialogName_; // the save dialog opens with the name last given to it
    QString lastProgress_;
    // Where the configuration in the window came from, for the sheet's header.
    QString origin_ = "новая конфигурация";
    QString title_;
    RecentFiles recent_;
};
