#pragma once
// Everything that passed between the tool and a panel: a header when a command
// opens the line, every frame sent and received with what it is, the link's
// status texts with the causes of failures, and the messages the commands
// showed, each with its date and time to the millisecond. The newest lines are
// kept; nothing else is done while no window shows them.

#include <QObject>
#include <QStringList>

#include <deque>
#include <span>

class ExchangeLog : public QObject {
    Q_OBJECT
public:
    static constexpr std::size_t Capacity = 10000;

    using QObject::QObject;

    // The line a command opened: port, speed, parity, stop bits, address.
    void Header(const QString& text);
    // A frame's bytes, and beside them what it is: the request, or the request
    // a received frame answers.
    void Frame(bool sent, std::span<const std::uint8_t> bytes);
    void Status(const QString& text);
    void Message(const QString& text);
    void Clear();

    const std::deque<QString>& Lines() const { return lines_; }
    QString Text() const; // one line each, in order

signals:
    void LineAdded(const QString& line);
    void Cleared();

private:
    void Add(const QString& kind, const QString& text);

    std::deque<QString> lines_;
    QString lastRequest_; // what the frames received answer
};

// What a request frame asks, in the log's words ("чтение блока 3"); empty for
// bytes that are no request of the panel.
QString RequestName(std::span<const std::uint8_t> frame);
