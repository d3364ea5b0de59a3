/*
 * Keeps a bounded, time-stamped log of the exchange with the panel, emitting each line as it is
 * added. A sent frame's decoded request name is remembered, so the reply that follows is labelled
 * as its answer or refusal; a header forgets it, so no name carries over between commands.
 */
#include "app/ExchangeLog.h"

#include "link/RtuFrames.h"
#include "link/TModbus.h"

#include <QDateTime>

namespace {
const QString Beside = "  — ";
}

QString RequestName(std::span<const std::uint8_t> frame) {
    const auto request = kev::rtu::DecodeRequest(frame);
    if (!request)
        return {};
    // The index is formatted for every decoded request, but only the block read, write and
    // service-block names use it.
    const QString block = QString::number(request->index);
    using Kind = kev::rtu::RequestKind;
    switch (request->kind) {
    case Kind::ReportSlaveId:
        return "идентификация";
    case Kind::PollReady:
        return "опрос готовности";
    case Kind::DeviceInfo:
        return "сведения об устройстве";
    case Kind::ReadBlock:
        return "чтение блока " + block;
    case Kind::WriteBlock:
        return "запись блока " + block;
    case Kind::Apply:
        return "применение конфигурации";
    case Kind::WriteServiceBlock:
        return "запись служебного блока " + block;
    }
    return {};
}

void ExchangeLog::Add(const QString& kind, const QString& text) {
    const QString line = QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss.zzz") + "  " +
                         kind + "  " + text;
    lines_.push_back(line);
    // Once there are more than Capacity lines the oldest is dropped, so at most Capacity lines are
    // kept.
    if (lines_.size() > Capacity)
        lines_.pop_front();
    emit LineAdded(line);
}

void ExchangeLog::Header(const QString& text) {
    lastRequest_.clear();
    Add("==", text);
}

void ExchangeLog::Frame(bool sent, std::span<const std::uint8_t> bytes) {
    QString text = QString::fromStdString(kev::HexBytes(bytes));
    if (sent) {
        lastRequest_ = RequestName(bytes);
        if (!lastRequest_.isEmpty())
            text += Beside + lastRequest_;
    } else if (!lastRequest_.isEmpty()) {
        // A received frame gets no name when no request was remembered, as after a header or a
        // sent frame that did not decode.
        text += Beside + (kev::rtu::IsException(bytes) ? "отказ: " : "ответ: ") + lastRequest_;
    }
    Add(sent ? "->" : "<-", text);
}

void ExchangeLog::Status(const QString& text) {
    Add("линия", text);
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
