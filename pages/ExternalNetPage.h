#pragma once
// "Внешняя сеть": blocks 7..9, the requests the panel sends as a Modbus master
// and the acknowledge and reset addresses of the polled devices. The tab stays
// hidden; the blocks travel only in files. Nothing on this page writes the image.

#include "config/Document.h"
#include "pages/PageOperations.h"

#include <QWidget>

class QTableWidget;
class QToolButton;
class QPushButton;
class RequestEditor;

class ExternalNetPage : public QWidget, public PageOperations {
    Q_OBJECT
public:
    static constexpr int HeaderRows = 2; // request k + 1 stands in row k + 2
    static inline const QColor InputColumnColour{0xE2, 0xE4, 0xF5};

    ExternalNetPage(kev::Document& doc, QWidget* parent = nullptr);

    void BuildGrid();
    // The rows of the requests in use; the rest are empty.
    void GetExternalNet();
    // A new configuration keeps the request lists: nothing is written.
    void DefaultExternalNet() { GetExternalNet(); }
    // Only the rows of requests in use can be selected.
    bool CanSelectCell(int column, int row) const;
    void EditRequestAt(int row, int column);

    void Get() override { GetExternalNet(); }
    void Default() override { DefaultExternalNet(); }

private:
    QTableWidget* requestsGrid;
    QToolButton* addRequestButton;
    QToolButton* deleteRequestButton;
    QToolButton* requestUpButton;
    QToolButton* requestDownButton;
    QPushButton* testButton; // "TEST"
    QPushButton* getButton;  // "Get"
    RequestEditor* requestEditor;

    int RequestsInUse() const;

    kev::Document& doc_;
    kev::Subscription following_;
};
