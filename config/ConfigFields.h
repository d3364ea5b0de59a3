#pragma once
// Every field of a configuration by a stable key ("slave.address",
// "outputs[3].type", "inputs[12].namur"), its page and caption, its typed value
// and, where a page lets the user change it, how a typed value is stored, with
// the page's ranges and refusals. kevcfg's JSON, get and set use it.

#include "base/UserError.h"
#include "config/Workspace.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kev::fields {

// Raised with the version of the JSON that lists these fields.
inline constexpr int SchemaVersion = 1;

enum class Type {
    Integer, // a number; none (an empty external input) is null
    Boolean,
    Choice, // the stored code and the page's text for it
    Text,   // bytes no control owns, as the report shows them
};

struct Value {
    std::optional<long long> number; // Integer, Boolean (0 or 1), Choice (the stored code)
    std::string text;                // as the pages show it
};

struct Field {
    std::string key;
    std::string page;
    std::string caption;
    Type type;
    std::function<Value(const Workspace&)> get;
    // Stores what the user typed, or raises UserError with the refusal and
    // changes nothing. Empty for a field no page lets the user change.
    std::function<void(Workspace&, const std::string&)> set;
    // The value as set takes it back, where that is not its number: "window:5".
    std::function<std::string(const Value&)> settable = {};
};

// The value as set takes it back: a number, true or false, a choice's code, a text.
std::string SettableText(const Field& field, const Workspace& ws);
// The field of a key in this workspace, the external network's records included.
std::optional<Field> FieldOf(const std::string& key, const Workspace& ws);

// In the pages' order.
const std::vector<Field>& AllFields();
// The external network's tables as they stand in one workspace (their records
// come and go with their counts): read only.
std::vector<Field> ExternalNetFields(const Workspace& ws);
// Nothing for a key no field has.
const Field* FindField(const std::string& key);

} // namespace kev::fields
