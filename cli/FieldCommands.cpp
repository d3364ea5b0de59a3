#include "cli/FieldCommands.h"

#include "cli/FileCommands.h"
#include "config/ConfigFields.h"

#include <ostream>

namespace kev::cli {

namespace {

const fields::Field& Known(const std::string& key) {
    const fields::Field* field = fields::FindField(key);
    if (!field)
        throw UsageError("неизвестный ключ «" + key + "»");
    return *field;
}

// What set takes back: the number, the flag, or the text.
std::string Settable(const fields::Field& f, const fields::Value& v) {
    switch (f.type) {
    case fields::Type::Boolean:
        return v.number.value_or(0) != 0 ? "true" : "false";
    case fields::Type::Text:
        return v.text;
    case fields::Type::Integer:
    case fields::Type::Choice:
        break;
    }
    return v.number ? std::to_string(*v.number) : "";
}

Workspace Opened(const file::OpenedFile& opened) {
    Workspace ws;
    ws.image = opened.image;
    ws.DeviceFamily = opened.family;
    return ws;
}

} // namespace

int GetCommand(const Args& a, std::ostream& out, const DeviceRunOptions& o) {
    if (a.positional.size() < 2)
        throw UsageError("нужны файл и хотя бы один ключ", a.command);
    std::vector<const fields::Field*> asked;
    for (std::size_t i = 1; i < a.positional.size(); ++i)
        asked.push_back(&Known(a.positional[i]));
    const Workspace ws = Opened(OpenForReading(a.positional[0], o));
    for (const fields::Field* f : asked)
        out << Settable(*f, f->get(ws)) << "\n";
    return 0;
}

int SetCommand(const Args& a, std::ostream& out, const DeviceRunOptions& o) {
    if (a.positional.size() < 2)
        throw UsageError("нужны файл и хотя бы одно KEY=VALUE", a.command);
    std::vector<std::pair<const fields::Field*, std::string>> changes;
    for (std::size_t i = 1; i < a.positional.size(); ++i) {
        const std::string& change = a.positional[i];
        const std::size_t equals = change.find('=');
        if (equals == std::string::npos)
            throw UsageError("«" + change + "»: нужно KEY=VALUE");
        changes.emplace_back(&Known(change.substr(0, equals)), change.substr(equals + 1));
    }
    const std::string& path = a.positional[0];
    const file::OpenedFile opened = OpenForReading(path, o);
    const std::string output = a.Value("--output", path);
    // As in the window: a file of version 1.60 is imported, never written over.
    if (opened.imported && output == path)
        throw UserError("Файл версии 1.60 программа импортирует, а не меняет: укажите --output");
    Workspace ws = Opened(opened);
    for (const auto& [field, value] : changes) {
        if (!field->set)
            throw UserError(field->key + ": поле только для чтения");
        try {
            field->set(ws, value);
        } catch (const UserError& e) {
            throw UserError(field->key + ": " + e.what());
        }
    }
    SaveTo(ws, output, out);
    return 0;
}

} // namespace kev::cli
