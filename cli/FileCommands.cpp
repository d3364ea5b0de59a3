/*
 * Implements the file commands and the read and save helpers that other commands share.
 * OpenForReading and SaveTo treat a path that IsStandardStream accepts as a stream: they read
 * bytes from the given input or std::cin, and write the built file bytes to out. Any other path
 * goes to the file layer. Reports go through PrintReport, which uses DescribeConfiguration for
 * text and PrintFieldsJson for JSON. The JSON lists AllFields first, then the Workspace's external
 * fields.
 */
#include "cli/FileCommands.h"

#include "cli/Json.h"
#include "config/CheckWords.h"
#include "config/ConfigFields.h"
#include "config/ConfigFile.h"
#include "config/ConfigReport.h"
#include "config/NewConfiguration.h"
#include "ports/PortList.h"

#include <cstdio>
#include <iostream>

namespace kev::cli {

void PrintReport(const Workspace& ws, bool json, std::ostream& out) {
    if (json) {
        PrintFieldsJson(ws, out);
        return;
    }
    std::string page;
    for (const ReportField& f : DescribeConfiguration(ws.image, ws.DeviceFamily)) {
        if (f.page != page) {
            // A blank line separates pages, but none goes before the first page, because the
            // previous page name starts out empty.
            out << (page.empty() ? "" : "\n") << "[" << f.page << "]\n";
            page = f.page;
        }
        out << f.name << ": " << f.value << "\n";
    }
}

std::string FieldValueJson(const fields::Field& f, const fields::Value& v) {
    using fields::Type;
    // number is the text "null" when the value has none, so every branch that emits it still
    // writes valid JSON.
    const std::string number = v.number ? std::to_string(*v.number) : "null";
    switch (f.type) {
    case Type::Boolean:
        return "\"value\": " + std::string(v.number.value_or(0) != 0 ? "true" : "false");
    case Type::Text:
        return "\"value\": " + JsonString(v.text);
    case Type::Integer:
        // An integer prints as a bare number only when its text is exactly the number's digits.
        // Otherwise, for example number 5 with text "05", it falls through and emits both value
        // and text, as a choice does.
        if (v.number && v.text == number)
            return "\"value\": " + number;
        [[fallthrough]];
    case Type::Choice:
        break;
    }
    return "\"value\": " + number + ", \"text\": " + JsonString(v.text);
}

void PrintFieldsJson(const Workspace& ws, std::ostream& out) {
    out << "{\n  \"schema\": " << fields::SchemaVersion << ",\n  \"fields\": {";
    bool first = true;
    const auto print = [&](const fields::Field& f) {
        out << (first ? "\n" : ",\n") << "    " << JsonString(f.key)
            << ": {\"page\": " << JsonString(f.page) << ", \"caption\": " << JsonString(f.caption)
            << ", " << FieldValueJson(f, f.get(ws)) << "}";
        first = false;
    };
    for (const fields::Field& f : fields::AllFields())
        print(f);
    for (const fields::Field& f : fields::ExternalNetFields(ws))
        print(f);
    out << "\n  }\n}\n";
}

file::OpenedFile OpenForReading(const std::string& path, const DeviceRunOptions& o) {
    const auto importing = [] { return true; };
    if (!IsStandardStream(path))
        return file::ReadConfigFile(path, importing);
    std::istream& in = o.input ? *o.input : std::cin;
    // One byte more than any file this program writes tells a longer one apart.
    std::vector<std::uint8_t> bytes(file::FileSize + 1);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The buffer is cut to what was actually read, so an empty, short or over-long stream reaches
    // ParseConfigFile with its true size and is judged there.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return file::ParseConfigFile(bytes.data(), bytes.size(), importing);
}

void SaveTo(Workspace& ws, const std::string& path, std::ostream& out) {
    if (!IsStandardStream(path)) {
        file::SaveConfiguration(ws, path);
        return;
    }
    // The image's check words are updated before its bytes are built, so the bytes written to out
    // carry them.
    PutCheckWords(ws.image);
    const file::FileBytes bytes =
        file::BuildConfigFile(ws.image, ws.DeviceFamily, file::SavedAtNow());
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.flush();
}

int NewCommand(const Args& a, std::ostream& out) {
    Need(a, 0);
    const auto output = a.options.find("--output");
    // An --output given with an empty value is refused just like a missing one.
    if (output == a.options.end() || output->second.empty())
        throw UsageError("нужен параметр --output FILE");
    Workspace ws;
    NewConfiguration(ws);
    SaveTo(ws, output->second, out);
    return 0;
}

int CheckCommand(const Args& a, std::ostream& out, const DeviceRunOptions& o) {
    Need(a, 1);
    // The file is only parsed: an unreadable one throws from OpenForReading, and a readable one
    // that was not imported prints nothing.
    if (OpenForReading(a.positional[0], o).imported)
        out << a.positional[0] << ": файл версии 1.60, программа импортирует его\n";
    return 0;
}

int ShowCommand(const Args& a, std::ostream& out, const DeviceRunOptions& o) {
    Need(a, 1);
    const file::OpenedFile opened = OpenForReading(a.positional[0], o);
    Workspace ws;
    ws.image = opened.image;
    ws.DeviceFamily = opened.family;
    PrintReport(ws, a.Has("--json"), out);
    return 0;
}

int PortsCommand(const Args& a, std::ostream& out) {
    Need(a, 0);
    for (const std::string& name : SerialPortNames())
        out << name << "\n";
    return 0;
}

} // namespace kev::cli
