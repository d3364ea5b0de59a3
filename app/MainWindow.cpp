/*
 * Builds and runs the program's main window, which is fixed in size. It has a toolbar of widgets
 * placed at absolute positions, a side pager of configuration pages, a menu bar and a status line,
 * all acting on one shared kev::Document. The file commands for a new configuration, open, save, a
 * recent file or a dropped .cfg file go through SaveChangesFirst. SaveChangesFirst has the pages
 * Set the document from their controls before it asks whether to save. Document commands run
 * inside RunCommand, which shows an error with the window's current caption. FormCreate points the
 * link's status, trace and beep callbacks at this window and the exchange log, and the destructor
 * empties them.
 */
#include "app/MainWindow.h"

#include "app/AboutText.h"
#include "app/ConnectionPopup.h"
#include "app/Dialogs.h"
#include "app/ExchangeLogWindow.h"
#include "app/GuideWindow.h"
#include "app/ScanDialog.h"
#include "app/SidePager.h"
#include "app/SystemFileNames.h"
#include "app/TabIcons.h"
#include "config/ConfigFile.h"
#include "config/Product.h"
#include "pages/AddressField.h"
#include "pages/DevicePage.h"
#include "pages/ExternalNetPage.h"
#include "pages/HiddenInputsPage.h"
#include "pages/InputsPage.h"
#include "pages/OutputsPage.h"
#include "pages/SignallingPage.h"
#include "pages/SlavePage.h"
#include "pages/StructurePage.h"
#include "pages/SystemPage.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QDropEvent>
#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <filesystem>

namespace {

// Each tool button is placed by absolute geometry at y 4, 24 pixels tall; the caller gives the
// left edge and, if needed, a wider width.
QToolButton* IconButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon,
                        const QString& hint, int left, int width = 24) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setIconSize(QSize(16, 16));
    b->setAutoRaise(true);
    b->setToolTip(hint);
    b->setGeometry(left, 4, width, 24);
    return b;
}

void Bevel(QWidget* parent, int left) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(left, 4, 4, 24);
}

const QKeySequence NewKeys(Qt::CTRL | Qt::Key_N);
const QKeySequence OpenKeys(Qt::CTRL | Qt::Key_O);
const QKeySequence SaveKeys(Qt::CTRL | Qt::Key_S);
const QKeySequence SaveAsKeys(Qt::CTRL | Qt::SHIFT | Qt::Key_S);

// "Открыть (Ctrl+O)": a tool tip names the keys that do the same.
QString WithKeys(const QString& hint, const QKeySequence& keys) {
    return hint + " (" + keys.toString(QKeySequence::PortableText) + ")";
}

// The caption for an opened or saved file puts only its base name in brackets before the program
// title.
QString FileTitle(const std::string& path) {
    return "[" + ShownPath(kev::file::BaseName(path)) + "] - " + kev::AppTitle;
}

// The one local file a drag carries, as the system's bytes; empty for anything else.
std::string DroppedFile(const QMimeData* data) {
    // Two or more URLs, or a single remote URL, give an empty string, which eventFilter treats as
    // a drag it does not take.
    if (!data || !data->hasUrls() || data->urls().size() != 1 ||
        !data->urls().front().isLocalFile())
        return {};
    // The URL keeps a name's bytes percent-encoded, even those that are not UTF-8.
    const QByteArray path =
        QByteArray::fromPercentEncoding(data->urls().front().path(QUrl::FullyEncoded).toLatin1());
    // The decoded bytes are kept as they are, so the path names the same file even where file
    // names are not UTF-8.
    return path.toStdString();
}

} // namespace

// Exchange reads the caption through a callback, so its messages use whatever title the window has
// at that moment. following_ calls FollowHistory on every document change, which is why
// FollowHistory checks for a null undoAction.
MainWindow::MainWindow(kev::Document& doc, Dialogs& dialogs, kev::TModbus& link, QWidget* parent)
    : QMainWindow(parent), Exchange(dialogs, [this] { return ApplicationTitle(); }), doc_(doc),
      following_(doc, [this](const kev::DocumentChange&) { FollowHistory(); }), link_(link),
      dialogs_(dialogs) {
    // The hints give a title, a system menu, a minimize button and a close button, with no
    // maximize button, which suits the fixed size set below.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    toolbar = new QWidget(central);
    toolbar->setObjectName("toolbar");
    toolbar->setFixedHeight(ToolbarHeight);
    pager = new SidePager(central);
    column->addWidget(toolbar);
    column->addWidget(pager, 1);
    setCentralWidget(central);

    statusLine_ = new QLabel(this);
    statusLine_->setObjectName("statusLine");
    statusBar()->setSizeGripEnabled(false);
    statusBar()->addWidget(statusLine_, 1);

    // BuildPages puts namurSwitch on the toolbar created above. BuildMenu's FollowHistory needs
    // the undo and redo actions it has just made. FormCreate then uses all of these.
    BuildPages();
    BuildToolbar();
    BuildMenu();

    // A fixed window: the client area below the menu bar is 692 × 482.
    setFixedSize(ClientWidth, ClientHeight + menuBar()->sizeHint().height());
    // A duration of -1 lets Qt time each tool tip by the length of its text.
    setToolTipDuration(-1);

    // NewConfiguration is called from FormCreate with no sender, so it sets no caption; SetTitle
    // gives the first caption here.
    FormCreate();
    SetTitle(kev::AppTitle);
    // Qt adds a display name to every window's caption; an empty one adds nothing,
    // so each box and dialog shows exactly its own caption.
    QGuiApplication::setApplicationDisplayName(QString());
}

MainWindow::~MainWindow() {
    // Settings are written first, while the address field and the log window still exist.
    RememberSettings();
    // Removing the filter stops eventFilter from running for drags while the window is torn down.
    QApplication::instance()->removeEventFilter(this);
    // An edit still open would be entered while the window is half gone.
    for (PageOperations* page : editorPages_)
        page->DiscardEdit();
    // The link's callbacks capture this; emptying them stops the link from calling into a
    // destroyed window.
    link_.SetStatus({});
    link_.SetBeep({});
    link_.SetTrace({});
}

void MainWindow::BuildPages() {
    systemPage = new SystemPage;
    devicePage = new DevicePage(doc_);
    slavePage = new SlavePage(doc_);
    inputsPage = new InputsPage(doc_);
    // The hidden input page comes from inputsPage rather than being built here, yet it is added to
    // the pager as a page of its own.
    hiddenInputsPage = inputsPage->Hidden();
    outputsPage = new OutputsPage(doc_);
    structurePage = new StructurePage(doc_);
    signallingPage = new SignallingPage(doc_);
    externalNetPage = new ExternalNetPage(doc_);

    using tabicons::Make;
    using tabicons::Picture;
    SidePager* p = pager;
    p->AddPage(systemPage, "SYSTEM", Make(Picture::System));
    p->AddPage(devicePage, "Конфигурация", Make(Picture::Device));
    p->AddPage(slavePage, "ModBus", Make(Picture::Slave));
    // Both input pages carry the same name and picture, and the hidden one is added first.
    p->AddPage(hiddenInputsPage, "Входы", Make(Picture::Inputs));
    p->AddPage(inputsPage, "Входы", Make(Picture::Inputs));
    p->AddPage(outputsPage, "Выходы", Make(Picture::Outputs));
    p->AddPage(structurePage, "Структура", Make(Picture::Structure));
    p->AddPage(signallingPage, "Сигнализация", Make(Picture::Signalling));
    p->AddPage(externalNetPage, "Внешняя сеть", Make(Picture::Network));
    // The hidden input page has no tab for the whole run.
    p->SetTabVisible(hiddenInputsPage, false);
    p->SetTabEnabled(hiddenInputsPage, false);

    ComposePages();

    // The NAMUR box sits on the toolbar although it is built with the pages; FormCreate places it,
    // sizes it and shows it.
    namurSwitch = new QCheckBox("NAMUR", toolbar);
    namurSwitch->setObjectName("namurSwitch");
    QFont bold = namurSwitch->font();
    bold.setBold(true);
    namurSwitch->setFont(bold);
    // A click from the user calls FollowNamurSwitch through clicked. The programmatic setChecked
    // in FormCreate does not emit clicked, so FormCreate calls FollowNamurSwitch directly.
    connect(namurSwitch, &QCheckBox::clicked, this, [this] { FollowNamurSwitch(); });
}

void MainWindow::ComposePages() {
    // The list's order is the order in which edits are committed and pages Set; systemPage and
    // hiddenInputsPage are not in it.
    editorPages_ = {devicePage,  slavePage,      inputsPage,     structurePage,
                    outputsPage, signallingPage, externalNetPage};
    // The pages follow the document on their own; only their status texts come here.
    connect(structurePage, &StructurePage::ShowStatus, this, &MainWindow::SetStatusText);
    connect(outputsPage, &OutputsPage::ShowStatus, this, &MainWindow::SetStatusText);
}

void MainWindow::SetPages() {
    // HasUnsavedChanges and Save call this before they read or write the document.
    for (PageOperations* page : editorPages_)
        page->Set();
}

// Stops at the first page that refuses its edit, so later pages keep theirs and Save gives up.
bool MainWindow::CommitEdits() {
    for (PageOperations* page : editorPages_)
        if (!page->CommitEdit())
            return false;
    return true;
}

void MainWindow::BuildToolbar() {
    QWidget* bar = toolbar;
    // The buttons step by 25 pixels for a width of 24: 2, 27 and 52. The link button is wider at
    // 38 (88 to 126), so the read button starts at 128.
    newButton = IconButton(bar, "newButton", QStyle::SP_FileIcon,
                           WithKeys("Новая конфигурация", NewKeys), 2);
    openButton = IconButton(bar, "openButton", QStyle::SP_DialogOpenButton,
                            WithKeys("Открыть", OpenKeys), 27);
    saveButton = IconButton(bar, "saveButton", QStyle::SP_DialogSaveButton,
                            WithKeys("Сохранить", SaveKeys), 52);
    Bevel(bar, 80);
    linkButton = IconButton(bar, "linkButton", QStyle::SP_DriveNetIcon, "Параметры связи", 88, 38);
    readButton = IconButton(bar, "readButton", QStyle::SP_ArrowDown, "Считать конфигурацию", 128);
    writeButton = IconButton(bar, "writeButton", QStyle::SP_ArrowUp, "Записать конфигурацию", 153);
    Bevel(bar, 181);
    applyButton =
        IconButton(bar, "applyButton", QStyle::SP_DialogApplyButton, "Применить изменения", 189);

    addressLabel = new QLabel("Адрес устройства", bar);
    addressLabel->setObjectName("addressLabel");
    QFont bold = addressLabel->font();
    bold.setBold(true);
    addressLabel->setFont(bold);
    addressLabel->adjustSize();
    deviceAddressField = new QLineEdit("1", bar);
    deviceAddressField->setObjectName("deviceAddressField");
    deviceAddressField->setToolTip("Адрес устройства в сети");
    // Right-anchored: the window has a fixed width, so fixed positions stay anchored.
    deviceAddressField->setGeometry(ClientWidth - 8 - 40, 6, 40, 21);
    addressLabel->move(deviceAddressField->x() - 8 - addressLabel->width(), 9);

    // Passing the button as sender makes NewConfiguration ask about unsaved changes first. For
    // save, the sender lets SaveFile ask for a name when the document has none.
    connect(newButton, &QToolButton::clicked, this, [this] { NewConfiguration(newButton); });
    connect(openButton, &QToolButton::clicked, this, [this] { OpenFile(); });
    connect(saveButton, &QToolButton::clicked, this, [this] { SaveFile(saveButton); });
    AttachSlaveAddressHandlers(deviceAddressField);

    // connectionPopup is read at click time because it is created later, in FormCreate.
    connect(linkButton, &QToolButton::clicked, this,
            [this] { connectionPopup->ToggleBelow(linkButton); });
}

namespace {

// A check item of a menu, on unless the user turned it off at an earlier start.
QAction* RememberedSwitch(QMenu* menu, const QString& text, const QString& key) {
    QAction* action = menu->addAction(text);
    action->setCheckable(true);
    // The setting defaults to true, so the item is checked on a first start. Each toggle writes
    // the setting at once.
    action->setChecked(QSettings().value(key, true).toBool());
    QObject::connect(action, &QAction::toggled, action,
                     [key](bool on) { QSettings().setValue(key, on); });
    return action;
}

} // namespace

void MainWindow::BuildMenu() {
    // Alt and the underlined letter open a menu or pick an item; F10 opens "Файл".
    QMenuBar* bar = menuBar();
    QMenu* file = bar->addMenu("&Файл");
    fileMenu = file;
    openAction = file->addAction("&Открыть");
    openAction->setObjectName("openAction");
    openAction->setShortcut(OpenKeys);
    saveAction = file->addAction("&Сохранить");
    saveAction->setObjectName("saveAction");
    saveAction->setShortcut(SaveKeys);
    saveAsAction = file->addAction("Сохранить &как...");
    saveAsAction->setObjectName("saveAsAction");
    saveAsAction->setShortcut(SaveAsKeys);
    file->addSeparator();
    printAction = file->addAction("&Печать...");
    printAction->setObjectName("printAction");
    printAction->setShortcut(QKeySequence::Print);
    exportPdfAction = file->addAction("&Экспорт в PDF...");
    exportPdfAction->setObjectName("exportPdfAction");
    file->addSeparator();
    // recentEnd marks where the recent-file items go. ShowRecentFiles inserts them before it,
    // between the two separators, and hides it when the list is empty.
    recentEnd = file->addSeparator();
    exitAction = file->addAction("&Выход");
    exitAction->setObjectName("exitAction");

    QMenu* config = bar->addMenu("&Конфигурация");
    readAction = config->addAction("&Считать");
    readAction->setObjectName("readAction");
    writeAction = config->addAction("&Записать");
    writeAction->setObjectName("writeAction");
    applyAction = config->addAction("&Применить");
    applyAction->setObjectName("applyAction");
    config->addSeparator();
    newAction = config->addAction("&Новая");
    newAction->setObjectName("newAction");
    newAction->setShortcut(NewKeys);
    config->addSeparator();
    undoAction = config->addAction("&Отменить");
    undoAction->setObjectName("undoAction");
    undoAction->setShortcut(QKeySequence::Undo);
    redoAction = config->addAction("&Повторить");
    redoAction->setObjectName("redoAction");
    // Redo answers both Ctrl+Shift+Z and Ctrl+Y.
    redoAction->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});

    QMenu* link = bar->addMenu("&Связь");
    linkAction = link->addAction("&Параметры связи...");
    linkAction->setObjectName("linkAction");
    logAction = link->addAction("&Журнал обмена...");
    logAction->setObjectName("logAction");
    scanAction = link->addAction("По&иск панелей...");
    scanAction->setObjectName("scanAction");
    link->addSeparator();
    compareAction = link->addAction("&Сравнить с панелью");
    compareAction->setObjectName("compareAction");
    compareBeforeWriteAction = RememberedSwitch(link, "Сравнивать перед записью", "write/compare");
    compareBeforeWriteAction->setObjectName("compareBeforeWriteAction");
    verifyAfterWriteAction = RememberedSwitch(link, "Проверять после записи", "write/verify");
    verifyAfterWriteAction->setObjectName("verifyAfterWriteAction");
    infoAction = bar->addAction("&Инфо");
    infoAction->setObjectName("infoAction");
    QMenu* help = bar->addMenu("Спр&авка");
    guideAction = help->addAction("&Руководство");
    guideAction->setObjectName("guideAction");
    guideAction->setShortcut(QKeySequence::HelpContents);
    aboutAction = help->addAction("&О программе");
    aboutAction->setObjectName("aboutAction");
    connect(guideAction, &QAction::triggered, this, [this] { ShowGuide(); });
    connect(aboutAction, &QAction::triggered, this, [this] { ShowAbout(); });
    // This needs fileMenu and recentEnd, which exist only from this point.
    ShowRecentFiles();

    auto* menuKey = new QAction(this);
    menuKey->setShortcut(Qt::Key_F10);
    addAction(menuKey);
    connect(menuKey, &QAction::triggered, this,
            [bar, file] { bar->setActiveAction(file->menuAction()); });

    connect(exitAction, &QAction::triggered, this, [this] { Exit(); });
    connect(printAction, &QAction::triggered, this, [this] { PrintSheet(); });
    connect(exportPdfAction, &QAction::triggered, this, [this] { ExportSheet(); });
    connect(newAction, &QAction::triggered, this, [this] { NewConfiguration(newAction); });
    connect(undoAction, &QAction::triggered, this, [this] { Undo(); });
    connect(redoAction, &QAction::triggered, this, [this] { Redo(); });
    // Sets the first enabled state of undo and redo; later changes arrive through following_.
    FollowHistory();
    connect(openAction, &QAction::triggered, this, [this] { OpenFile(); });
    connect(saveAction, &QAction::triggered, this, [this] { SaveFile(saveAction); });
    connect(saveAsAction, &QAction::triggered, this, [this] { SaveAs(saveAsAction); });
    connect(linkAction, &QAction::triggered, this, [this] { ShowLinkSettings(); });
    connect(scanAction, &QAction::triggered, this, [this] { ScanForPanels(); });
    connect(compareAction, &QAction::triggered, this, [this] { CompareWithPanel(); });
    connect(logAction, &QAction::triggered, this, [this] {
        // The same log window is shown each time, and its showEvent refills it from the log.
        logWindow->show();
        logWindow->raise();
    });
}

void MainWindow::FormCreate() {
    // The system and external-net tabs start hidden. NewConfiguration(nullptr) starts without the
    // save question and drops the undo history.
    pager->SetTabVisible(systemPage, false);
    pager->SetTabVisible(externalNetPage, false);
    pager->SetActivePage(devicePage);
    NewConfiguration(nullptr);
    SetStatusText(kev::VersionText);
    devicePage->FillTimeoutLists();
    namurSwitch->move(250, 8);
    namurSwitch->adjustSize();
    namurSwitch->show();
    // The box mirrors the document's NAMUR mode, and the call below applies that mode to the
    // device and input pages.
    namurSwitch->setChecked(doc_.NamurMode());
    FollowNamurSwitch();

    // Each status text from the link goes both to the system page and to the exchange log.
    link_.SetStatus([this](const std::string& text) {
        systemPage->ShowLinkStatus(QString::fromStdString(text));
        Log.Status(QString::fromStdString(text));
    });
    link_.SetTrace(
        [this](bool sent, std::span<const std::uint8_t> frame) { Log.Frame(sent, frame); });
    Exchange.Shown = [this](const QString& message) { Log.Message(message); };
    // The log window is a child of this window and starts hidden. Until it is shown it only keeps
    // its place in the log's signals.
    logWindow = new ExchangeLogWindow(Log, dialogs_, this);
    link_.SetBeep([] { QApplication::beep(); });
    // The popup shares the toolbar's address field. Each time it opens the line, Opening writes a
    // header to the log.
    connectionPopup = new ConnectionPopup(link_, deviceAddressField, this);
    connectionPopup->Opening = [this](const QString& header) { Log.Header(header); };
    ConnectDeviceCommands();
    RestoreSettings();
    // Children take drops of their own (a path typed into a field); a
    // configuration file is the window's wherever it lands.
    setAcceptDrops(true);
    // Installed on the application, so drag events for every child widget pass through eventFilter
    // before the child sees them.
    QApplication::instance()->installEventFilter(this);
}

void MainWindow::RestoreSettings() {
    const QSettings settings;
    // A missing or empty stored address leaves the field's default "1".
    if (const QString address = settings.value("connection/address").toString(); !address.isEmpty())
        deviceAddressField->setText(address);
}

void MainWindow::RememberSettings() const {
    QSettings settings;
    settings.setValue("connection/address", deviceAddressField->text());
    if (centred_) // only a window that was shown has a place worth keeping
        settings.setValue("window/geometry", saveGeometry());
    if (logWindow->isVisible()) // "Выход" leaves it open
        logWindow->RememberPlace();
}

void MainWindow::ChoosePort(const QString& name) {
    connectionPopup->ChoosePortForThisRun(name.toStdString());
}

// A null sender means the start-up call: there is no save question and no caption change, and the
// undo history is dropped. With a sender, the user is asked first and the caption becomes "[New]".
void MainWindow::NewConfiguration(QObject* sender) {
    if (sender && !SaveChangesFirst())
        return;
    doc_.NewConfiguration();
    origin_ = "новая конфигурация";
    doc_.MarkSaved(); // an untouched new configuration has nothing to lose
    if (sender)
        SetTitle(QString("[New] - ") + kev::AppTitle);
    else
        doc_.ForgetHistory(); // the start is no step to undo
    pager->SetActivePage(devicePage);
    SetStatusText(kev::VersionText);
    doc_.ForgetFileName(); // the next "Сохранить" asks; the old name is kept
}

bool MainWindow::HasUnsavedChanges() {
    // This writes into the document, which is why the method is not const.
    SetPages(); // what waits in the controls counts too
    return doc_.Modified();
}

bool MainWindow::SaveChangesFirst() {
    // True lets the caller go on. That happens when nothing is unsaved, the user saved
    // successfully, or the user declined to save.
    return !HasUnsavedChanges() || OfferToSave();
}

bool MainWindow::OfferToSave() {
    const QString name = doc_.FileNameKnown()
                             ? QString::fromStdString(kev::file::BaseName(doc_.FileName()))
                             : QString("Без имени");
    switch (dialogs_.AskYesNoCancel(kev::AppTitle, "Сохранить изменения в «" + name + "»?")) {
    case Dialogs::Answer::Yes:
        // Yes asks for a name only when the document has none. A failed or cancelled save returns
        // false, so the caller stops.
        return Save(!doc_.FileNameKnown());
    case Dialogs::Answer::No:
        return true;
    case Dialogs::Answer::Cancel:
        break;
    }
    return false;
}

void MainWindow::Undo() {
    // The label is taken before the step so the status names the step that was undone.
    const std::string label = doc_.UndoLabel();
    if (doc_.Undo())
        SetStatusText("Отменено: " + QString::fromStdString(label));
}

void MainWindow::Redo() {
    const std::string label = doc_.RedoLabel();
    if (doc_.Redo())
        SetStatusText("Повторено: " + QString::fromStdString(label));
}

void MainWindow::FollowHistory() {
    if (!undoAction)
        return;
    undoAction->setEnabled(doc_.CanUndo());
    redoAction->setEnabled(doc_.CanRedo());
}

void MainWindow::RunCommand(const std::function<void()>& body) {
    // An error carried by the outcome is shown with the current caption; success shows nothing.
    if (const CommandOutcome outcome = Attempt(body); outcome.error)
        ShowError(dialogs_, ApplicationTitle(), *outcome.error);
}

void MainWindow::OpenFile() {
    if (!SaveChangesFirst())
        return;
    const QString path = dialogs_.OpenFileName();
    if (!path.isEmpty())
        OpenConfigurationFile(path);
}

void MainWindow::OpenConfigurationFile(const QString& path) {
    OpenSystemFile(SystemPath(path));
}

void MainWindow::OpenSystemFile(const std::string& path) {
    RunCommand([this, path] {
        // Open is given a question to ask about importing a version 1.60 file.
        const auto opened = doc_.Open(path, [this] {
            return dialogs_.Ask(kev::AppTitle, "  Импортировать файл версии 1.60?     ",
                                Dialogs::Icon::Question, Dialogs::Default::Ok);
        });
        pager->SetActivePage(devicePage);
        origin_ = (opened.imported ? "файл версии 1.60 " : "файл ") + ShownPath(path);
        // An imported file gets "[Import]" instead of its name in the caption, yet its path still
        // enters the recent list.
        if (opened.imported)
            SetTitle(QString("[Import] - ") + kev::AppTitle);
        else
            SetTitle(FileTitle(doc_.FileName()));
        SetStatusText(kev::VersionText);
        AddRecentFile(path);
    });
}

void MainWindow::OpenRecentFile(const std::string& path) {
    std::error_code error;
    // An error while checking existence counts as missing. The file is then dropped from the list
    // and reported, without asking about unsaved changes.
    if (!std::filesystem::exists(path, error)) {
        recent_.Remove(path);
        ShowRecentFiles();
        dialogs_.Tell(kev::AppTitle,
                      "Файл «" + ShownPath(path) +
                          "» не найден и убран из списка последних файлов.",
                      Dialogs::Icon::Warning);
        return;
    }
    if (SaveChangesFirst())
        OpenSystemFile(path);
}

void MainWindow::AddRecentFile(const std::string& path) {
    recent_.Add(path);
    ShowRecentFiles();
}

// Rebuilds the recent items from scratch. Each path gets &N and Alt+N, the home prefix is shown as
// ~/, and & is doubled so it is not read as a mnemonic. For example, with home /home/u the second
// path /home/u/a&b.cfg becomes "&2 ~/a&&b.cfg" with Alt+2.
void MainWindow::ShowRecentFiles() {
    for (QAction* action : recentActions_)
        delete action;
    recentActions_.clear();
    const QString home = QDir::homePath() + '/';
    int number = 0;
    for (const std::string& path : recent_.Paths()) {
        ++number;
        QString shown = ShownPath(path);
        if (shown.startsWith(home))
            shown = "~/" + shown.mid(home.size());
        shown.replace('&', "&&");
        auto* action = new QAction(QString("&%1 %2").arg(number).arg(shown), fileMenu);
        action->setObjectName(QString("recentFileAction%1").arg(number));
        action->setShortcut(QKeySequence(Qt::ALT | (Qt::Key_0 + number)));
        connect(action, &QAction::triggered, this, [this, path] { OpenRecentFile(path); });
        fileMenu->insertAction(recentEnd, action);
        recentActions_.push_back(action);
    }
    recentEnd->setVisible(!recentActions_.empty());
}

void MainWindow::SaveAs(QObject* sender) {
    // Any non-null sender asks for a name; a null sender saves to the document's current file
    // name.
    Save(sender != nullptr);
}

bool MainWindow::Save(bool askForName) {
    // Edits are committed before anything is asked, and a refused edit returns false with nothing
    // saved.
    if (!CommitEdits())
        return false;
    bool saved = false;
    RunCommand([this, askForName, &saved] {
        std::string target = doc_.FileName();
        if (askForName) {
            const QString chosen = dialogs_.SaveFileName(saveDialogName_);
            // A cancelled name dialog leaves saved false, so OfferToSave also stops its caller.
            if (chosen.isEmpty())
                return;
            // The chosen name is kept to open the next save dialog.
            saveDialogName_ = chosen;
            target = SystemPath(chosen);
        } else {
            saveDialogName_ = ShownPath(target);
        }
        // This runs after the dialog, so the document carries the controls' latest values when it
        // is written.
        SetPages();
        doc_.Save(target);
        SetTitle(FileTitle(doc_.FileName()));
        AddRecentFile(doc_.FileName());
        saved = true;
    });
    return saved;
}

void MainWindow::SaveFile(QObject* sender) {
    // A known file name saves in place. Otherwise the sender makes SaveAs ask for a name; with a
    // null sender and no known name, Save gets askForName false and saves to doc_.FileName().
    SaveAs(doc_.FileNameKnown() ? nullptr : sender);
}

void MainWindow::FollowNamurSwitch() {
    // The mode is the program's, not the configuration's: it writes no byte.
    doc_.SetNamurMode(namurSwitch->isChecked());
    devicePage->FollowNamurMode(doc_.NamurMode());
    inputsPage->FollowNamurMode();
}

void MainWindow::Exit() {
    // "Выход" ends the program without the close question, unless there are
    // changes to save.
    if (SaveChangesFirst())
        QCoreApplication::exit(0);
}

void MainWindow::ScanForPanels() {
    ScanDialog dialog(*connectionPopup, *deviceAddressField, this);
    // When ShowScan is set it is handed the dialog in place of the modal exec.
    if (ShowScan)
        ShowScan(dialog);
    else
        dialog.exec();
}

void MainWindow::ShowLinkSettings() {
    connectionPopup->ShowBelow(linkButton);
}

void MainWindow::SetTitle(const QString& title) {
    title_ = title;
    setWindowTitle(title);
}

QString MainWindow::ApplicationTitle() const {
    return title_;
}

void MainWindow::SetStatusText(const QString& text) {
    statusLine_->setText(text);
    emit StatusChanged(text);
}

void MainWindow::ShowProgress(const QString& text) {
    lastProgress_ = text;
    SetStatusText(text);
    // repaint paints the new text at once instead of at the next pass of the event loop.
    statusLine_->repaint();
}

QString MainWindow::StatusText() const {
    return statusLine_->text();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // With unsaved changes the save question decides. Otherwise the user must confirm quitting,
    // with Cancel as the default.
    const bool close = HasUnsavedChanges()
                           ? OfferToSave()
                           : dialogs_.Ask(kev::AppTitle, "Завершить работу программы?",
                                          Dialogs::Icon::Warning, Dialogs::Default::Cancel);
    if (close)
        event->accept();
    else
        event->ignore();
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // After the first show, later shows return here and keep whatever place the window has.
    if (centred_)
        return;
    centred_ = true;
    // Where the last run left it; centred the first time.
    if (restoreGeometry(QSettings().value("window/geometry").toByteArray()))
        return;
    // Centres the window on its screen's available area when no stored geometry could be restored.
    if (QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Only drag enter, drag move and drop are examined; every other event passes on unchanged.
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return QMainWindow::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    auto* drop = static_cast<QDropEvent*>(event);
    const std::string path = DroppedFile(drop->mimeData());
    // Widgets in another top-level window, such as the log window, are left alone, as are drags
    // that are not a single local .cfg file.
    if (!widget || widget->window() != this || path.empty() ||
        !QString::fromStdString(path).endsWith(".cfg", Qt::CaseInsensitive))
        return QMainWindow::eventFilter(watched, event);
    drop->setDropAction(Qt::CopyAction);
    // Accepting and returning true takes the event from the child, so a field's own drop handling
    // does not see a configuration file.
    drop->accept();
    // Opened once the drop is over: the source of the drag waits until then.
    if (type == QEvent::Drop)
        QTimer::singleShot(0, this, [this, path] {
            if (SaveChangesFirst())
                OpenSystemFile(path);
        });
    return true;
}

void MainWindow::ShowGuide() {
    // The guide window is created on first use and reused after that.
    if (!guideWindow)
        guideWindow = new GuideWindow(this);
    guideWindow->show();
    guideWindow->raise();
    guideWindow->activateWindow();
}

void MainWindow::ShowAbout() {
    dialogs_.Tell("О программе", AboutText(), Dialogs::Icon::Information);
}
