#pragma once
// "Поиск панелей": the panels on a line, found by address and line setting.
// The scan runs on a thread of its own with a link of its own, so the window
// stays responsive; the dialog is modal, so nothing else uses the port
// meanwhile. Choosing a panel puts its port, line settings and address into
// the connection pop-up and the toolbar, so that "Считать" reads it next.

#include "link/BusScan.h"

#include <QDialog>

#include <atomic>
#include <thread>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;
class ConnectionPopup;

class ScanDialog : public QDialog {
    Q_OBJECT
public:
    ScanDialog(ConnectionPopup& connection, QLineEdit& address, QWidget* parent = nullptr);
    ~ScanDialog() override;

    // What the controls ask for.
    kev::ScanSettings Settings() const;
    void StartClick();
    void StopClick();
    // Puts the found panel of that row into the pop-up and the address field.
    void Choose(int row);
    bool Running() const { return worker_.joinable(); }
    const std::vector<kev::FoundPanel>& Found() const { return found_; }

    // Tests shorten the wait of a probe; the program keeps what each speed needs.
    std::optional<std::chrono::milliseconds> Wait;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    QComboBox* scanPortList;
    QListWidget* speedsList;
    QCheckBox* noParityBox;
    QCheckBox* evenParityBox;
    QCheckBox* oddParityBox;
    QCheckBox* oneStopBitBox;
    QSpinBox* fromField;
    QSpinBox* toField;
    QPushButton* startButton;
    QPushButton* stopButton;
    QPushButton* chooseButton;
    QProgressBar* progressBar;
    QLabel* probeLabel;
    QTableWidget* panelsTable;

    void ShowProgress(const kev::ScanProgress& p);
    void AddPanel(const kev::FoundPanel& p);
    void Finished(const QString& error);
    void StopAndJoin();

    ConnectionPopup& connection_;
    QLineEdit& address_;
    std::thread worker_;
    std::atomic<bool> stop_{false};
    std::vector<kev::FoundPanel> found_;
};
