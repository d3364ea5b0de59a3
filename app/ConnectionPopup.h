#pragma once
// The connection pop-up: port, speed, stop bits and parity, hanging under the
// toolbar's connection button. A frameless tool window, not a grabbing popup: it
// closes when it loses activation, so the click that takes the focus elsewhere
// still reaches what it was aimed at. Every device command opens the link through
// Connect and closes it through Disconnect. The choices last until the program
// ends and are never saved.

#include "link/PanelConnection.h"
#include "pages/LineFormatControls.h"

#include <QElapsedTimer>
#include <QFrame>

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
    // Lists the ports there are now, keeping the choice (a typed one too).
    void RefreshPortList();
    void FormShow();
    void FormDeactivate();
    void FormClose();
    // True when the key closes the pop-up.
    bool FormKeyDown(int key);

    kev::TModbus& link_;
    QLineEdit* address_;
    QToolButton* anchor_ = nullptr;
    bool wasActive_ = false;          // active since it was shown
    QElapsedTimer lostActivation_;    // since the pop-up last closed by losing activation
    bool closedUnderPointer_ = false; // and the pointer was on its button then
};
