#include "app/ExchangeLog.h"

#include "link/TModbus.h"

#include <QTime>

void ExchangeLog::Add(const QString& kind, const QString& text) {
    const QString line = QTime::currentTime().toString("hh:mm:ss.zzz") + "  " + kind + "  " + text;
    lines_.push_back(line);
    if (lines_.size() > Capacity)
        lines_.pop_front();
    emit LineAdded(line);
}

void ExchangeLog::Frame(bool sent, std::span<const std::uint8_t> bytes) {
    Add(sent ? "->" : "<-", QString::fromStdString(kev::HexBytes(bytes)));
}

void ExchangeLog::Status(const QString& text) {
    Add("L4", text);
}

void ExchangeLog::Message(const QString& text) {
    Add("!!", text);
}

void ExchangeLog::Clear() {
    lines_.clear();
    emit Cleared();
}

QString ExchangeLog::Text() const {
    QString text;
    for (const QString& line : lines_)
        text += line + '\n';
    return text;
}
