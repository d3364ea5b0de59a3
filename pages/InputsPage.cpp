/*
 * Builds the inputs page and keeps two sets of controls in step with the document's configuration
 * image. One set is the visible discrete rows, each a type button, a number panel and a blue N
 * marker. The other is the hidden page's buttons and panels for all inputs. Getters read input
 * types, NAMUR marks and the Modbus master option from the image and repaint, while clicks, double
 * clicks and fill-menu actions write through EditImage or FillImage. Changes made elsewhere arrive
 * through the document subscription, which calls Get. NAMUR mode decides whether the visible marks
 * show, can be toggled and are highlighted.
 */
#include "pages/InputsPage.h"
#include "config/NewConfiguration.h"
#include "pages/PageEdits.h"

#include "config/DeviceOptions.h"
#include "config/InputTypes.h"
#include "config/NamurMarks.h"
#include "pages/BottomCaptionBox.h"
#include "pages/FillButton.h"
#include "pages/HiddenInputsPage.h"
#include "pages/ImageList.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

using namespace kev;

namespace {

const char* const DiscreteCaption = " Дискретные ";
const char* const DiscreteNamurCaption = " Дискретные + NAMUR ";
const QColor NamurBlue(0, 0, 255);

// Built once, on the first call, and shared by every button afterwards.
QIcon ContactIcon(bool normallyClosed) {
    static const QIcon open = MakeWindowImage(NormallyOpenImage);
    static const QIcon closed = MakeWindowImage(NormallyClosedImage);
    return normallyClosed ? closed : open;
}

QFont BoldFont(int points) {
    QFont font = QApplication::font();
    font.setPointSize(points);
    font.setBold(true);
    return font;
}

QLabel* NumberPanel(const QString& caption, QWidget* parent, const QFont& font) {
    auto* panel = new QLabel(caption, parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setAlignment(Qt::AlignCenter);
    panel->setFont(font);
    panel->setAutoFillBackground(true);
    return panel;
}

} // namespace

// Changes whose origin is this page are skipped, since the edit handlers repaint their own
// control; any other change that Touches reports for blocks 0, 2 or NamurBlock refreshes the whole
// page.
InputsPage::InputsPage(Document& doc, QWidget* parent)
    : QWidget(parent), doc_(doc), hidden_(new HiddenInputsPage(this)),
      following_(doc, [this](const DocumentChange& change) {
          // The hidden page's Modbus group follows the master option of block 0.
          if (change.origin != this && Touches(change, {0, 2, NamurBlock}))
              Get();
      }) {
    hidden_->hide(); // until the window takes it onto its own tab
    discreteBox = new BottomCaptionBox(DiscreteCaption, this);
    discreteBox->setObjectName("discreteBox");
    discreteBox->setMouseTracking(true);
    // Filtered so that a mouse move over the box's empty area clears the panel highlight (see
    // eventFilter).
    discreteBox->installEventFilter(this);

    typeFillButton = new QToolButton(this);
    typeFillButton->setObjectName("typeFillButton");
    typeFillButton->setIcon(MakeFillButtonImage());
    typeFillButton->setFont(BoldFont(8));
    QPalette blue = typeFillButton->palette();
    blue.setColor(QPalette::ButtonText, NamurBlue);
    typeFillButton->setPalette(blue);
    typeFillButton->resize(40, 25);

    // Kept hidden: it only carries the font that CreateInputRows copies to every visible number
    // panel, so it must exist before the rows are made.
    fontPanel = NumberPanel("1", this, BoldFont(8));
    fontPanel->setObjectName("fontPanel");
    fontPanel->setGeometry(0, 0, 26, 21);
    fontPanel->hide();

    // The menu must exist before AttachFillMenu; the same menu serves both fill buttons, and a
    // right click opens it too.
    BuildMenu();
    AttachFillMenu(typeFillButton, typeFillMenu, true);
    AttachFillMenu(hidden_->hiddenTypeFillButton, typeFillMenu, true);
    for (QToolButton* button : hidden_->typeButtons)
        connect(button, &QToolButton::clicked, this, [this, button] { FlipType(button); });
    // Hidden panels are filtered only for double clicks, which toggle their NAMUR mark.
    for (QLabel* panel : hidden_->numberPanels)
        panel->installEventFilter(this);

    // The GetInputNamur2 call inside BuildMenu found no rows yet, so the two getters below set the
    // new rows' icons and markers; the hidden page waits for Get.
    CreateInputRows();
    GetInputType2();
    GetInputNamur2();
}

void InputsPage::BuildMenu() {
    typeFillMenu = new QMenu(this);
    typeFillMenu->setObjectName("typeFillMenu");
    // Each action's data is the value it writes, 0 or 1, which FillTypes and FillMarks read back
    // as closed or NAMUR.
    auto item = [this](const char* name, const QString& text, int tag) {
        QAction* action = typeFillMenu->addAction(text);
        action->setObjectName(name);
        action->setData(tag);
        return action;
    };
    normallyOpenAction = item("normallyOpenAction", " Н.Р.", 0);
    normallyOpenAction->setIcon(ContactIcon(false));
    normallyClosedAction = item("normallyClosedAction", " Н.З.", 1);
    normallyClosedAction->setIcon(ContactIcon(true));
    namurSeparator = typeFillMenu->addSeparator();
    namurSeparator->setObjectName("namurSeparator");
    dryContactAction = item("dryContactAction", "Сухой контакт", 0);
    namurAction = item("namurAction", "NAMUR", 1);
    for (QAction* type : {normallyOpenAction, normallyClosedAction})
        connect(type, &QAction::triggered, this, [this, type] { FillTypes(type); });
    for (QAction* mark : {dryContactAction, namurAction})
        connect(mark, &QAction::triggered, this, [this, mark] { FillMarks(mark); });
    FollowNamurMode();
}

// The tag is the zero-based input index, so input k has tag k − 1; a missing property reads as 0.
int InputsPage::Tag(const QObject* widget) {
    return widget->property("tag").toInt();
}

void InputsPage::CreateInputRows() {
    // A second call replaces the rows rather than adding another set.
    if (!InputRows.empty())
        DeleteInputRows();
    const QFont numberFont = fontPanel->font();
    QFont markerFont = BoldFont(8);
    for (int i = 0; i < inputs::DiscreteInputCount; ++i) {
        // Two columns of 16 set 87 pixels apart: i = 19 gives x = 57 + 87 = 144 and y = 16 + 21 ·
        // 3 = 79.
        const int x = 57 + 87 * (i / 16), y = 16 + 21 * (i % 16);
        InputRow row{};
        row.marker = new QLabel("N", discreteBox);
        row.marker->setObjectName(QString("marker%1").arg(i + 1));
        row.marker->setFont(markerFont);
        QPalette blue = row.marker->palette();
        blue.setColor(QPalette::WindowText, NamurBlue);
        row.marker->setPalette(blue);
        row.marker->move(x - 38, y + 4);
        row.marker->adjustSize();
        row.marker->setMouseTracking(true); // a move over it reaches the box beneath
        row.marker->hide();                 // shown by GetInputNamur2

        row.typeButton = new QToolButton(discreteBox);
        row.typeButton->setObjectName(QString("typeButton%1").arg(i + 1));
        row.typeButton->setAutoRaise(true);
        row.typeButton->setGeometry(x - 29, y, 32, 22);
        row.typeButton->setIconSize(QSize(16, 16));
        row.typeButton->setProperty("tag", i);
        row.typeButton->setMouseTracking(true);
        row.typeButton->installEventFilter(this);
        QToolButton* button = row.typeButton;
        connect(button, &QToolButton::clicked, this, [this, button] { FlipType(button); });

        row.numberPanel = NumberPanel(QString::number(i + 1), discreteBox, numberFont);
        row.numberPanel->setObjectName(QString("numberPanel%1").arg(i + 1));
        row.numberPanel->setGeometry(x + 4, y, 26, 21);
        row.numberPanel->setProperty("tag", i);
        row.numberPanel->setMouseTracking(true);
        row.numberPanel->installEventFilter(this);
        // Shown explicitly because rows rebuilt after the box is visible would otherwise stay
        // hidden, as Qt leaves children added to a shown parent hidden.
        button->show();
        row.numberPanel->show();
        InputRows.push_back(row);
    }
    discreteBox->setGeometry(20, 20, 190, 380);
    typeFillButton->move(230, 20);
}

void InputsPage::DeleteInputRows() {
    for (const InputRow& row : InputRows) {
        delete row.numberPanel;
        delete row.typeButton;
        delete row.marker;
    }
    InputRows.clear();
    // The highlighted panel may have been one of those just deleted.
    HoveredPanel = nullptr;
}

void InputsPage::GetInputType() {
    // Reads the types once and indexes them by each button's tag; the Modbus group and the wide
    // fill-button position follow the master option.
    const inputs::InputTypes types = inputs::ReadInputTypes(doc_.Image());
    for (QToolButton* button : hidden_->typeButtons)
        button->setIcon(ContactIcon(types.normallyClosed[Tag(button)]));
    const bool master = device::ReadDeviceOptions(doc_.Image()).mbusMaster;
    hidden_->modbusGroup->setVisible(master);
    hidden_->hiddenTypeFillButton->move(master ? HiddenInputsPage::FillButtonLeftWide
                                               : HiddenInputsPage::FillButtonLeftNarrow,
                                        hidden_->hiddenTypeFillButton->y());
}

void InputsPage::GetInputType2() {
    const inputs::InputTypes types = inputs::ReadInputTypes(doc_.Image());
    for (const InputRow& row : InputRows)
        row.typeButton->setIcon(ContactIcon(types.normallyClosed[Tag(row.typeButton)]));
}

void InputsPage::DefaultInputType() {
    FillImage(doc_, "Входы", [](ConfigImage& image) { inputs::DefaultInputTypes(image); });
}

void InputsPage::FlipType(QToolButton* button) {
    inputs::InputTypes types = inputs::ReadInputTypes(doc_.Image());
    const int n = Tag(button);
    types.normallyClosed.flip(n);
    // This page is passed as the origin, so the subscription ignores this change.
    EditImage(doc_, "Входы: вход " + std::to_string(n + 1), this,
              [&types](ConfigImage& image) { inputs::StoreInputTypes(image, types); });
    // Only this button is repainted; the other page follows at its next getter.
    button->setIcon(ContactIcon(types.normallyClosed[n]));
}

void InputsPage::FillTypes(QAction* item) {
    // Data 1 fills every input as normally closed and data 0 as normally open.
    const bool closed = item->data().toInt() == 1;
    FillImage(doc_, "Входы: заполнение",
              [closed](ConfigImage& image) { inputs::FillInputTypes(image, closed); });
}

void InputsPage::GetNamurInputs() {
    const namur::NamurMarks marks = namur::ReadNamurMarks(doc_.Image());
    for (int t = 0; t < namur::MarkCount; ++t)
        ShowMark(hidden_->numberPanels[t], marks.namur[t]);
}

void InputsPage::ShowMark(QLabel* panel, bool namur) {
    const int t = Tag(panel);
    // For example, tag 4 with a mark reads "5 N" in blue and widens to 35 pixels; without a mark
    // it reads "5" in black at 26 pixels.
    panel->setText(namur ? QString("%1 N").arg(t + 1) : QString::number(t + 1));
    QPalette pal = panel->palette();
    pal.setColor(QPalette::WindowText, namur ? NamurBlue : QColor(Qt::black));
    panel->setPalette(pal);
    panel->resize(namur ? 35 : 26, panel->height());
}

void InputsPage::GetInputNamur2() {
    const namur::NamurMarks marks = namur::ReadNamurMarks(doc_.Image());
    for (const InputRow& row : InputRows)
        row.marker->setVisible(doc_.NamurMode() && marks.namur[Tag(row.numberPanel)]);
}

void InputsPage::DefaultNamurInputs() {
    FillImage(doc_, "Входы: NAMUR", [](ConfigImage& image) { namur::DefaultNamurMarks(image); });
}

void InputsPage::FillMarks(QAction* item) {
    const bool namur = item->data().toInt() == 1;
    FillImage(doc_, "Входы: заполнение NAMUR",
              [namur](ConfigImage& image) { namur::FillNamurMarks(image, namur); });
}

void InputsPage::FlipNamurMark(QLabel* panel) {
    // Outside NAMUR mode a double click on a visible panel changes nothing.
    if (!doc_.NamurMode())
        return;
    namur::NamurMarks marks = namur::ReadNamurMarks(doc_.Image());
    const int n = Tag(panel);
    marks.namur.flip(n);
    EditImage(doc_, "Входы: NAMUR, вход " + std::to_string(n + 1), this,
              [&marks](ConfigImage& image) { namur::StoreNamurMarks(image, marks); });
    // Rows were pushed in tag order, so the tag indexes InputRows; the mode is on here, which
    // matches what GetInputNamur2 would show.
    InputRows[static_cast<std::size_t>(n)].marker->setVisible(marks.namur[n]);
}

// Unlike FlipNamurMark, it works in any NAMUR mode, and it shows the mark as text on the panel
// instead of as a separate marker.
void InputsPage::FlipHiddenNamurMark(QLabel* panel) {
    namur::NamurMarks marks = namur::ReadNamurMarks(doc_.Image());
    const int n = Tag(panel);
    marks.namur.flip(n);
    EditImage(doc_, "Входы: NAMUR, вход " + std::to_string(n + 1), this,
              [&marks](ConfigImage& image) { namur::StoreNamurMarks(image, marks); });
    ShowMark(panel, marks.namur[n]);
}

void InputsPage::Paint(QLabel* panel, const QColor& colour) {
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, colour);
    panel->setPalette(pal);
}

// Moves the highlight: the previous panel goes back to the button colour before the new one is
// painted.
void InputsPage::Highlight(QLabel* panel) {
    if (!doc_.NamurMode())
        return;
    if (HoveredPanel)
        Paint(HoveredPanel, palette().color(QPalette::Button));
    HoveredPanel = panel;
    Paint(panel, HighlightColour);
}

void InputsPage::ClearHighlight() {
    if (HoveredPanel)
        Paint(HoveredPanel, palette().color(QPalette::Button));
    HoveredPanel = nullptr;
}

void InputsPage::FollowNamurMode() {
    const bool on = doc_.NamurMode();
    // A hidden separator must really be gone, not only collapsed.
    for (QAction* item : {namurSeparator, dryContactAction, namurAction})
        item->setVisible(on);
    GetInputNamur2();
    discreteBox->SetCaption(on ? DiscreteNamurCaption : DiscreteCaption);
    hidden_->discreteGroup->setTitle(on ? DiscreteNamurCaption : DiscreteCaption);
    if (!on) // no panel stays highlighted once the mode is off
        ClearHighlight();
}

// The hidden page's controls are set before the visible rows, types before marks, and each getter
// reads the image afresh.
void InputsPage::Get() {
    GetInputType();
    GetInputType2();
    GetNamurInputs();
    GetInputNamur2();
}

void InputsPage::Default() {
    doc_.Change("Входы", DefaultInputs, ChangeKind::Fill);
}

bool InputsPage::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Only mouse moves and double clicks are handled here; every other event goes on to the usual
    // filtering.
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonDblClick)
        return QWidget::eventFilter(watched, event);
    auto* panel = qobject_cast<QLabel*>(watched);
    // Panels whose parent is not the discrete box belong to the hidden page.
    const bool hiddenPanel = panel && panel->parentWidget() != discreteBox;
    if (type == QEvent::MouseButtonDblClick) {
        // A double click on a type button or on the box itself is left to Qt.
        if (!panel)
            return false;
        hiddenPanel ? FlipHiddenNamurMark(panel) : FlipNamurMark(panel);
        return true;
    }
    // Moves over hidden panels never highlight them.
    if (hiddenPanel)
        return false;
    if (panel)
        Highlight(panel);
    else
        ClearHighlight();    // the group box or a type button
    return panel != nullptr; // a panel's move must not reach the box beneath
}
