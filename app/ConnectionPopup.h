#pragma once
// The connection pop-up: port, speed, stop bits and parity, hanging under the
// toolbar's connection button. A frameless tool window, not a grabbing popup: it
// closes when it loses activation, so the click that takes the focus elsewhere
// still reaches what it was aimed at. Every device command opens the link through
// Connect and closes it through Disconnect. The choices are remembered for the
// next start; a remembered port that is gone is shown as it is, never replaced.

#include "link/PanelConnection.h"
#include "pages/LineFormatControls.h"

#include <QElapsedTimer>
#include <QFrame>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

class ConnectionPopup : public QFrame, public kev::PanelConnection, public LineFormatControls {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 175;
    static constexpr int ClientHeight = 226;

    // address: the field whose text is the slave address of every request.
    ConnectionPopup(kev::TModbus& link, QLineEdit* address, QWidget* parent = nullptr);
    ~ConnectionPopup() override;

    // Replaces the box's items with the ports a user can choose.
    static void FillPortList(QComboBox* box);

    // Opens the link with the chosen settings and identifies the panel: its family
    // index. Raises UserError; the link may be left open, Disconnect closes it.
    kev::ConnectedPanel Connect(bool checkVersion) override;
    bool Disconnect() override;
    kev::TModbus& Link() override { return link_; }
    // The chosen item's port name, without the description the list shows beside
    // it; a typed name or device path as typed.
    std::string PortName() const override;
    // Chooses the port of that name; false when the list has none.
    bool SelectPort(const std::string& name);
    // Chooses the port of that name, typed as it is when the list has none.
    void ChoosePort(const std::string& name);
    // The same for a port named at start: chosen for this run, and not kept
    // for the next one unless the user chooses it again.
    void ChoosePortForThisRun(const std::string& name);
    // Hears what a command opens the line with, for the exchange log's header.
    std::function<void(const QString&)> Opening = [](const QString&) {};

    kev::LinkSettings Settings() const;
    // Chooses a speed and a line format (the link's codes), as a panel found by
    // the scan answered.
    void ChooseLine(int baud, int stopBits, kev::Parity parity);
    // Shows the pop-up with its top-left corner on the last pixel row of button.
    void ShowBelow(QToolButton* button);
    // The toolbar button's click: opens the pop-up, or leaves it closed when the
    // press on the button is what closed it (the button toggles it).
    void ToggleBelow(QToolButton* button);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* portLabel;
    QComboBox* portList;
    QLabel* speedLabel;
    QComboBox* speedList;

    void FormCreate();
    // The choices of the last run, and keeping them for the next.
    void Restore();
    void Remember() const;
    // Lists the ports there are now, keeping the choice (a typed one too).
    void RefreshPortList();
    void FormShow();
    void FormDeactivate();
    void FormClose();
    // True when the key closes the pop-up.
    bool FormKeyDown(int key);

    kev::TModbus& link_;
    QLineEdit* address_;
    std::string portNamedAtStart_;
    QToolButton* anchor_ = nullptr;
    bool wasActive_ = false;          // active since it was shown
    QElapsedTimer lostActivation_;    // since the pop-up last closed by losing activation
    bool closedUnderPointer_ = false; // and the pointer was on its button then
};
