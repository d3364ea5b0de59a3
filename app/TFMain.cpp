/*
 * The main window: a fixed-height toolbar strip above a SidePager of editor pages, with a status
 * line below. The constructor builds the pages, the toolbar and the menu in that order, then
 * FormCreate wires the link's callbacks, the log window and the connection pop-up. File commands
 * first pass through SaveChangesFirst, which copies the pages into the document with SetPages
 * before it checks Modified. Saving runs CommitEdits before writing, and errors from file work are
 * shown through RunCommand. The Undo and Redo actions follow the document's history through
 * following_, which calls FollowHistory on every change.
 */
#include "app/TFMain.h"

#include "app/Dialogs.h"
#include "app/ExchangeLogWindow.h"
#include "app/ScanDialog.h"
#include "app/SidePager.h"
#include "app/TFMBParam.h"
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
#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A flat 16-pixel-icon button at a fixed position in the toolbar row; left is its x, and it is 24
// wide unless the caller says otherwise.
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
    // PortableText spells the keys as "Ctrl+O" on every platform.
    return hint + " (" + keys.toString(QKeySequence::PortableText) + ")";
}

QString FileTitle(const std::string& path) {
    // The file's base name in brackets, followed by the program title.
    return "[" + QString::fromStdString(kev::file::BaseName(path)) + "] - " + kev::AppTitle;
}

} // namespace

// Exchange gets the title through a callback, so it always reads the current title rather than the
// one at construction.
TFMain::TFMain(kev::Document& doc, Dialogs& dialogs, kev::TModbus& link, QWidget* parent)
    : QMainWindow(parent), Exchange(dialogs, [this] { return ApplicationTitle(); }), doc_(doc),
      following_(doc, [this](const kev::DocumentChange&) { FollowHistory(); }), link_(link),
      dialogs_(dialogs) {
    // These flags leave out the maximize button, to match the fixed size below.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    PTop = new QWidget(central);
    PTop->setObjectName("PTop");
    PTop->setFixedHeight(ToolbarHeight);
    AdvOfficePager = new SidePager(central);
    column->addWidget(PTop);
    column->addWidget(AdvOfficePager, 1);
    setCentralWidget(central);

    statusLine_ = new QLabel(this);
    statusLine_->setObjectName("StatusBar");
    statusBar()->setSizeGripEnabled(false);
    statusBar()->addWidget(statusLine_, 1);

    // All three come before FormCreate, which moves the Namur box from the device page onto the
    // toolbar, gives the address field to the pop-up and relies on the menu actions.
    BuildPages();
    BuildToolbar();
    BuildMenu();

    // A fixed window: the client area below the menu bar is 692 × 482.
    setFixedSize(ClientWidth, ClientHeight + menuBar()->sizeHint().height());
    setToolTipDuration(-1);

    FormCreate();
    SetTitle(kev::AppTitle);
    // Qt adds a display name to every window's caption; an empty one adds nothing,
    // so each box and dialog shows exactly its own caption.
    QGuiApplication::setApplicationDisplayName(QString());
}

TFMain::~TFMain() {
    // An edit still open would be entered while the window is half gone.
    for (PageOperations* page : editorPages_)
        page->DiscardEdit();
    // The link's callbacks capture this window, so they are cleared before it goes.
    link_.SetStatus({});
    link_.SetBeep({});
    link_.SetTrace({});
}

void TFMain::BuildPages() {
    AdvOfficePage1 = new SystemPage;
    AdvOfficePage2 = new DevicePage(doc_);
    AdvOfficePage3 = new SlavePage(doc_);
    AdvOfficePage9 = new InputsPage(doc_);
    // The hidden input page is obtained from the inputs page rather than created here.
    AdvOfficePage5 = AdvOfficePage9->Hidden();
    AdvOfficePage4 = new OutputsPage(doc_);
    AdvOfficePage7 = new StructurePage(doc_);
    AdvOfficePage6 = new SignallingPage(doc_);
    AdvOfficePage8 = new ExternalNetPage(doc_);

    using tabicons::Make;
    using tabicons::Picture;
    SidePager* p = AdvOfficePager;
    p->AddPage(AdvOfficePage1, "SYSTEM", Make(Picture::System));
    p->AddPage(AdvOfficePage2, "Конфигурация", Make(Picture::Device));
    p->AddPage(AdvOfficePage3, "ModBus", Make(Picture::Slave));
    // Both input pages get the caption "Входы"; the hidden page's tab is hidden and disabled
    // below, so only one shows.
    p->AddPage(AdvOfficePage5, "Входы", Make(Picture::Inputs));
    p->AddPage(AdvOfficePage9, "Входы", Make(Picture::Inputs));
    p->AddPage(AdvOfficePage4, "Выходы", Make(Picture::Outputs));
    p->AddPage(AdvOfficePage7, "Структура", Make(Picture::Structure));
    p->AddPage(AdvOfficePage6, "Сигнализация", Make(Picture::Signalling));
    p->AddPage(AdvOfficePage8, "Внешняя сеть", Make(Picture::Network));
    // The hidden input page has no tab for the whole run.
    p->SetTabVisible(AdvOfficePage5, false);
    p->SetTabEnabled(AdvOfficePage5, false);

    ComposePages();

    // The box belongs to the device page until FormCreate moves it onto the toolbar.
    CBNamurMode = AdvOfficePage2->CBNamurMode;
    connect(CBNamurMode, &QCheckBox::clicked, this, [this] { CBNamurModeChangeClick(); });
}

void TFMain::ComposePages() {
    // Set, CommitEdit and DiscardEdit run over these pages in this order; the system page and the
    // hidden input page are not among them.
    editorPages_ = {AdvOfficePage2, AdvOfficePage3, AdvOfficePage9, AdvOfficePage7,
                    AdvOfficePage4, AdvOfficePage6, AdvOfficePage8};
    // The pages follow the document on their own; only their status texts come here.
    connect(AdvOfficePage7, &StructurePage::ShowStatus, this, &TFMain::SetStatusText);
    connect(AdvOfficePage4, &OutputsPage::ShowStatus, this, &TFMain::SetStatusText);
}

void TFMain::SetPages() {
    for (PageOperations* page : editorPages_)
        page->Set();
}

bool TFMain::CommitEdits() {
    // The loop stops at the first page that refuses, and the pages after it are not committed.
    for (PageOperations* page : editorPages_)
        if (!page->CommitEdit())
            return false;
    return true;
}

void TFMain::BuildToolbar() {
    QWidget* bar = PTop;
    // The buttons are laid out at 25-pixel steps (2, 27, 52), then a bevel at 80, the 38-wide link
    // button from 88 to 126, read at 128, write at 153, a bevel at 181 and apply at 189.
    SBNewConfig = IconButton(bar, "SBNewConfig", QStyle::SP_FileIcon,
                             WithKeys("Новая конфигурация", NewKeys), 2);
    SBLoadFile = IconButton(bar, "SBLoadFile", QStyle::SP_DialogOpenButton,
                            WithKeys("Открыть", OpenKeys), 27);
    SBSaveFile = IconButton(bar, "SBSaveFile", QStyle::SP_DialogSaveButton,
                            WithKeys("Сохранить", SaveKeys), 52);
    Bevel(bar, 80);
    SBMBusParameters =
        IconButton(bar, "SBMBusParameters", QStyle::SP_DriveNetIcon, "Параметры связи", 88, 38);
    SBReadConfig =
        IconButton(bar, "SBReadConfig", QStyle::SP_ArrowDown, "Считать конфигурацию", 128);
    SBWriteConfig =
        IconButton(bar, "SBWriteConfig", QStyle::SP_ArrowUp, "Записать конфигурацию", 153);
    Bevel(bar, 181);
    SBApplyConfig =
        IconButton(bar, "SBApplyConfig", QStyle::SP_DialogApplyButton, "Применить изменения", 189);

    Label1 = new QLabel("Адрес устройства", bar);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label1->adjustSize();
    EDeviceAddr = new QLineEdit("1", bar);
    EDeviceAddr->setObjectName("EDeviceAddr");
    EDeviceAddr->setToolTip("Адрес устройства в сети");
    // Right-anchored: the window has a fixed width, so fixed positions stay anchored.
    EDeviceAddr->setGeometry(ClientWidth - 8 - 40, 6, 40, 21);
    Label1->move(EDeviceAddr->x() - 8 - Label1->width(), 9);

    connect(SBNewConfig, &QToolButton::clicked, this, [this] { SBNewConfigClick(SBNewConfig); });
    connect(SBLoadFile, &QToolButton::clicked, this, [this] { SBLoadFileClick(); });
    connect(SBSaveFile, &QToolButton::clicked, this, [this] { SBSaveFileClick(SBSaveFile); });
    AttachSlaveAddressHandlers(EDeviceAddr);

    connect(SBMBusParameters, &QToolButton::clicked, this,
            [this] { FMBParam->ToggleBelow(SBMBusParameters); });
}

void TFMain::BuildMenu() {
    // Alt and the underlined letter open a menu or pick an item; F10 opens "Файл".
    QMenuBar* bar = menuBar();
    QMenu* file = bar->addMenu("&Файл");
    NOpen = file->addAction("&Открыть");
    NOpen->setShortcut(OpenKeys);
    NSave = file->addAction("&Сохранить");
    NSave->setShortcut(SaveKeys);
    NSaveAs = file->addAction("Сохранить &как...");
    NSaveAs->setShortcut(SaveAsKeys);
    file->addSeparator();
    N7 = file->addAction("&Выход");
    N7->setObjectName("N7");

    QMenu* config = bar->addMenu("&Конфигурация");
    N8 = config->addAction("&Считать");
    N8->setObjectName("N8");
    N9 = config->addAction("&Записать");
    N9->setObjectName("N9");
    N10 = config->addAction("&Применить");
    N10->setObjectName("N10");
    config->addSeparator();
    NNew = config->addAction("&Новая");
    NNew->setShortcut(NewKeys);
    config->addSeparator();
    NUndo = config->addAction("&Отменить");
    NUndo->setShortcut(QKeySequence::Undo);
    NRedo = config->addAction("&Повторить");
    NRedo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});

    QMenu* link = bar->addMenu("&Связь");
    NLink = link->addAction("&Параметры связи...");
    NLog = link->addAction("&Журнал обмена...");
    NScan = link->addAction("По&иск панелей...");
    N20 = bar->addAction("&Инфо");
    N20->setObjectName("N20");

    auto* menuKey = new QAction(this);
    menuKey->setShortcut(Qt::Key_F10);
    addAction(menuKey);
    // F10 makes "Файл" the menu bar's active action, which opens it.
    connect(menuKey, &QAction::triggered, this,
            [bar, file] { bar->setActiveAction(file->menuAction()); });

    connect(N7, &QAction::triggered, this, [this] { N7Click(); });
    connect(NNew, &QAction::triggered, this, [this] { SBNewConfigClick(NNew); });
    connect(NUndo, &QAction::triggered, this, [this] { Undo(); });
    connect(NRedo, &QAction::triggered, this, [this] { Redo(); });
    // Sets the starting enabled state of the actions; later updates arrive through following_.
    FollowHistory();
    connect(NOpen, &QAction::triggered, this, [this] { SBLoadFileClick(); });
    connect(NSave, &QAction::triggered, this, [this] { SBSaveFileClick(NSave); });
    connect(NSaveAs, &QAction::triggered, this, [this] { SBSaveAsFileClick(NSaveAs); });
    connect(NLink, &QAction::triggered, this, [this] { SBMBusParametersClick(); });
    connect(NScan, &QAction::triggered, this, [this] { NScanClick(); });
    connect(NLog, &QAction::triggered, this, [this] {
        LogWindow->show();
        LogWindow->raise();
    });
}

void TFMain::FormCreate() {
    // The SYSTEM and "Внешняя сеть" tabs are hidden at the start; their pages stay in the stack.
    AdvOfficePager->SetTabVisible(AdvOfficePage1, false);
    AdvOfficePager->SetTabVisible(AdvOfficePage8, false);
    AdvOfficePager->SetActivePage(AdvOfficePage2);
    // With no sender there is no save question and no title change, and the history is cleared.
    SBNewConfigClick(nullptr);
    SetStatusText(kev::VersionText);
    AdvOfficePage2->FillTimeoutLists();
    CBNamurMode->setParent(PTop);
    CBNamurMode->move(250, 8);
    CBNamurMode->adjustSize();
    CBNamurMode->show();
    // setChecked emits no clicked signal, so the change handler is called directly to pass the
    // mode on to the pages.
    CBNamurMode->setChecked(doc_.NamurMode());
    CBNamurModeChangeClick();

    link_.SetStatus([this](const std::string& text) {
        // Each status text goes both to the system page's label and to the exchange log.
        AdvOfficePage1->L4->setText(QString::fromStdString(text));
        Log.Status(QString::fromStdString(text));
    });
    link_.SetTrace(
        [this](bool sent, std::span<const std::uint8_t> frame) { Log.Frame(sent, frame); });
    Exchange.Shown = [this](const QString& message) { Log.Message(message); };
    LogWindow = new ExchangeLogWindow(Log, dialogs_, this);
    link_.SetBeep([] { QApplication::beep(); });
    // The pop-up needs the address field, which BuildToolbar has already created.
    FMBParam = new TFMBParam(link_, EDeviceAddr, this);
    ConnectDeviceCommands();
}

void TFMain::SBNewConfigClick(QObject* sender) {
    // With a sender, the user can still cancel at the save question.
    if (sender && !SaveChangesFirst())
        return;
    doc_.NewConfiguration();
    doc_.MarkSaved(); // an untouched new configuration has nothing to lose
    if (sender)
        SetTitle(QString("[New] - ") + kev::AppTitle);
    else
        doc_.ForgetHistory(); // the start is no step to undo
    AdvOfficePager->SetActivePage(AdvOfficePage2);
    SetStatusText(kev::VersionText);
    doc_.ForgetFileName(); // the next "Сохранить" asks; the old name is kept
}

bool TFMain::SaveChangesFirst() {
    SetPages(); // what waits in the controls counts too
    if (!doc_.Modified())
        return true;
    // The name shown in the question, or "Без имени" when the document has no file yet.
    const QString name = doc_.FileNameKnown()
                             ? QString::fromStdString(kev::file::BaseName(doc_.FileName()))
                             : QString("Без имени");
    switch (dialogs_.AskYesNoCancel(kev::AppTitle, "Сохранить изменения в «" + name + "»?")) {
    case Dialogs::Answer::Yes:
        // Yes saves, asking for a name only when none is known; a cancelled or failed save returns
        // false, so the caller stops.
        return Save(SBSaveFile, !doc_.FileNameKnown());
    case Dialogs::Answer::No:
        return true;
    case Dialogs::Answer::Cancel:
        break;
    }
    return false;
}

void TFMain::Undo() {
    // The label is read first, because after Undo it would name a different step.
    const std::string label = doc_.UndoLabel();
    if (doc_.Undo())
        SetStatusText("Отменено: " + QString::fromStdString(label));
}

void TFMain::Redo() {
    const std::string label = doc_.RedoLabel();
    if (doc_.Redo())
        SetStatusText("Повторено: " + QString::fromStdString(label));
}

void TFMain::FollowHistory() {
    // The actions do not exist yet while the menu is still being built.
    if (!NUndo)
        return;
    NUndo->setEnabled(doc_.CanUndo());
    NRedo->setEnabled(doc_.CanRedo());
}

void TFMain::RunCommand(const std::function<void()>& body) {
    // Errors thrown by body come back in the outcome and are shown in a box titled with the
    // current window title.
    if (const CommandOutcome outcome = Attempt(body); outcome.error)
        ShowError(dialogs_, ApplicationTitle(), *outcome.error);
}

void TFMain::SBLoadFileClick() {
    if (!SaveChangesFirst())
        return;
    const QString path = dialogs_.OpenFileName();
    // An empty path means the file dialog was cancelled.
    if (!path.isEmpty())
        OpenConfigurationFile(path);
}

void TFMain::OpenConfigurationFile(const QString& path) {
    RunCommand([this, path] {
        // The callback lets Open ask the user before it imports an older file.
        const auto opened = doc_.Open(path.toStdString(), [this] {
            return dialogs_.Ask(kev::AppTitle, "  Импортировать файл версии 1.60?     ",
                                Dialogs::Icon::Question, Dialogs::Default::Ok);
        });
        AdvOfficePager->SetActivePage(AdvOfficePage2);
        // An imported file gets "[Import]" in the title instead of its own name.
        if (opened.imported)
            SetTitle(QString("[Import] - ") + kev::AppTitle);
        else
            SetTitle(FileTitle(doc_.FileName()));
        SetStatusText(kev::VersionText);
    });
}

void TFMain::SBSaveAsFileClick(QObject* sender) {
    // A null sender saves under the known name; any sender asks for one.
    Save(sender, sender != nullptr);
}

bool TFMain::Save(QObject*, bool askForName) {
    if (!CommitEdits())
        return false;
    bool saved = false;
    // saved is set only at the end of the body, so a cancelled dialog or an error leaves it false.
    RunCommand([this, askForName, &saved] {
        if (askForName) {
            // The dialog starts from the last name chosen in it.
            const QString chosen = dialogs_.SaveFileName(saveDialogName_);
            if (chosen.isEmpty())
                return;
            saveDialogName_ = chosen;
        } else {
            saveDialogName_ = QString::fromStdString(doc_.FileName());
        }
        // The committed edits are copied into the document before it is written.
        SetPages();
        doc_.Save(saveDialogName_.toStdString());
        SetTitle(FileTitle(doc_.FileName()));
        saved = true;
    });
    return saved;
}

void TFMain::SBSaveFileClick(QObject* sender) {
    // A known name saves without a dialog; otherwise the sender is passed on, so the user is asked
    // for a name.
    SBSaveAsFileClick(doc_.FileNameKnown() ? nullptr : sender);
}

void TFMain::CBNamurModeChangeClick() {
    // The mode is the program's, not the configuration's: it writes no byte.
    doc_.SetNamurMode(CBNamurMode->isChecked());
    // Auto receipt can be switched only while Namur mode is off.
    AdvOfficePage2->CBAutoReceipt->setEnabled(!doc_.NamurMode());
    AdvOfficePage9->FollowNamurMode();
}

void TFMain::N7Click() {
    // "Выход" ends the program without the close question, unless there are
    // changes to save.
    if (SaveChangesFirst())
        QCoreApplication::exit(0);
}

void TFMain::NScanClick() {
    // A modal dialog on the stack; the ShowScan hook, when set, runs the dialog instead of exec.
    ScanDialog dialog(*FMBParam, *EDeviceAddr, this);
    if (ShowScan)
        ShowScan(dialog);
    else
        dialog.exec();
}

void TFMain::SBMBusParametersClick() {
    FMBParam->ShowBelow(SBMBusParameters);
}

void TFMain::SetTitle(const QString& title) {
    title_ = title;
    setWindowTitle(title);
}

QString TFMain::ApplicationTitle() const {
    return title_;
}

void TFMain::SetStatusText(const QString& text) {
    statusLine_->setText(text);
    emit StatusChanged(text);
}

void TFMain::ShowProgress(const QString& text) {
    lastProgress_ = text;
    SetStatusText(text);
    // Repainting at once makes the text visible during long work, before control returns to the
    // event loop.
    statusLine_->repaint();
}

QString TFMain::StatusText() const {
    return statusLine_->text();
}

void TFMain::closeEvent(QCloseEvent* event) {
    SetPages();
    // With changes to save, the Yes/No/Cancel save question decides; otherwise a plain
    // confirmation decides, with Cancel as its default.
    const bool close = doc_.Modified()
                           ? SaveChangesFirst()
                           : dialogs_.Ask(kev::AppTitle, "Завершить работу программы?",
                                          Dialogs::Icon::Warning, Dialogs::Default::Cancel);
    if (close)
        event->accept();
    else
        event->ignore();
}

void TFMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The window is centred on its screen's available area only on its first show; later shows
    // keep wherever the user has moved it.
    if (centred_)
        return;
    centred_ = true;
    if (QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}
