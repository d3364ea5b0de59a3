/*
 * Implements get and set on configuration files by field key. Both commands check every key before
 * the file is opened, so a bad key fails as a bad call whatever the file holds. They accept any
 * key FindField knows, or any key beginning with "external.", whose existence is settled only once
 * the file's Workspace exists. The file becomes a Workspace holding its image and family. get
 * prints each field's settable text, and set applies the changes to the Workspace and saves only
 * after every one of them has gone through.
 */
#include "cli/FieldCommands.h"

#include "cli/FileCommands.h"
#include "config/ConfigFields.h"

#include <ostream>

namespace kev::cli {

namespace {

// Throws UsageError, a bad call, when the key names no field of this Workspace, so an "external."
// key that passed the early check can still fail here.
fields::Field Known(const std::string& key, const Workspace& ws) {
    std::optional<fields::Field> field = fields::FieldOf(key, ws);
    if (!field)
        throw UsageError("неизвестный ключ «" + key + "»");
    return *field;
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
    // The keys first: a bad one is a bad call whatever the file.
    for (std::size_t i = 1; i < a.positional.size(); ++i)
        if (!fields::FindField(a.positional[i]) && a.positional[i].rfind("external.", 0) != 0)
            throw UsageError("неизвестный ключ «" + a.positional[i] + "»");
    const Workspace ws = Opened(OpenForReading(a.positional[0], o));
    for (std::size_t i = 1; i < a.positional.size(); ++i)
        out << fields::SettableText(Known(a.positional[i], ws), ws) << "\n";
    return 0;
}

int SetCommand(const Args& a, std::ostream& out, const DeviceRunOptions& o) {
    if (a.positional.size() < 2)
        throw UsageError("нужны файл и хотя бы одно KEY=VALUE", a.command);
    std::vector<std::pair<std::string, std::string>> changes;
    for (std::size_t i = 1; i < a.positional.size(); ++i) {
        const std::string& change = a.positional[i];
        // Only the first '=' splits the argument: "k=a=b" gives key "k" and value "a=b", and "k="
        // gives an empty value.
        const std::size_t equals = change.find('=');
        if (equals == std::string::npos)
            throw UsageError("«" + change + "»: нужно KEY=VALUE");
        const std::string key = change.substr(0, equals);
        if (!fields::FindField(key) && key.rfind("external.", 0) != 0)
            throw UsageError("неизвестный ключ «" + key + "»");
        changes.emplace_back(key, change.substr(equals + 1));
    }
    const std::string& path = a.positional[0];
    const file::OpenedFile opened = OpenForReading(path, o);
    const std::string output = a.Value("--output", path);
    // As in the window: a file of version 1.60 is imported, never written over.
    if (opened.imported && output == path)
        throw UserError("Файл версии 1.60 программа импортирует, а не меняет: укажите --output");
    Workspace ws = Opened(opened);
    for (const auto& [key, value] : changes) {
        const fields::Field field = Known(key, ws);
        // What get printed goes back unchanged, also where no page could change it.
        if (value == fields::SettableText(field, ws))
            continue;
        if (!field.set)
            throw UserError(field.key + ": поле только для чтения");
        try {
            // Prefixing the refusal with the key tells which of several changes failed. SaveTo
            // runs only after this loop, so a throw here leaves the file unwritten.
            field.set(ws, value);
        } catch (const UserError& e) {
            throw UserError(field.key + ": " + e.what());
        }
    }
    SaveTo(ws, output, out);
    return 0;
}

} // namespace kev::cli
